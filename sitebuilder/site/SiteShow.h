#pragma once
// Showing a tree member without a display: the file a member names, its page
// title and date, the rows of the material list, the list's sort order, the
// tree menu's items for a member and what a search hit shows. The frame's
// views put these values into their widgets. Texts are Shift_JIS.
#include <string>
#include <vector>

#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SiteViews.h"

// GetHTMLFIleName: the file of record `r` of array `a` through the path
// resolver (base: record 0's name; a path from the site's "/" lies below
// `rootPath`, the base folder listed last). False with a message when the
// path is refused.
bool GetHTMLFIleName(const TSiteModel& m, int a, int r, const std::string& rootPath, std::string& file,
                     std::string& message);

// The file an HTML member shows: <system root>/User/<user>/HTML/<name> for a
// member with a user and no path, else GetHTMLFIleName. The user and the
// name must be bare names.
bool HyoujiHTMLFile(const TSiteModel& m, int a, int r, const std::string& rootPath, std::string& file,
                    std::string& message);

// The Images folder of a user: <system root>/User/<user's folder>/Images.
// False with a message for a user that is no bare name.
bool UserImageDir(const std::string& sysRoot, const std::string& user, std::string& dir, std::string& message);

// The picture an image member shows (GazouHyouji): in the link trees (tags 0
// and 5) the file of record `r` through the path resolver; in the others
// `file` when given, else the node's text in the user's Images folder (user
// and text bare names). Normalised; false with a message when refused.
bool GazouFile(const TSiteModel& m, int tag, int r, const std::string& rootPath, const std::string& user,
               const std::string& nodeText, const std::string& file, std::string& out, std::string& message);

// GetHTMLInfo: the page title (cut to 48 bytes) and, when the file exists,
// its date go into the record, which is marked as informed.
void GetHTMLInfo(TSiteModel& m, int a, int r, const std::string& rootPath);

// "yyyy/mm/dd" of a date, empty for 0.
std::string YmdText(TDateTime dt);

// One row of the material list "LvSozai".
struct TSozaiRow {
    std::string name;    // 名称
    std::string kind;    // 種類
    std::string title;   // タイトル (the node's text)
    std::string oyaNo;   // 親No (position of the parent node)
    std::string ymd;     // 更新日
    std::string sizeKB;  // ｻｲｽﾞ(KB), rounded up
    std::string folder;  // フォルダー (AcPath)
    std::string path;    // パス (empty)
    std::string no;      // No (position of the node)
    int record = -1;     // the member's record (-1 for a heading row)
};

// The check boxes of the material list.
struct TSozaiFilter {
    bool kind[6] = {false, true, true, true, true, true};  // kinds 1..5: HTML, 画像, エントリ, データ, その他
    bool zenken = false;                                   // "全件表示"
    bool http = false;                                     // "HTTP": no date and size
};

// SozaiIchiran: the rows for the node at position `p` of a tree given in
// tree order (parents before children, node data = record): its direct
// children, or every later node with "全件表示"; image-0 nodes and members
// whose kind is not checked are skipped. Files lie at the member's path
// below `rootPath`; date and size stay empty for a missing file. Kind labels
// are those of kinds 1.. in order.
std::vector<TSozaiRow> SozaiIchiran(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, int p,
                                    const TSozaiFilter& f, const std::string& rootPath,
                                    const std::vector<std::string>& kindLabels, const TLogFn& log = nullptr);

// The rows of an AP folder: a heading row with the node's text, then each
// child node whose image is neither 6 nor 0 (name, title, date).
std::vector<TSozaiRow> APFolderRows(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, int p);

// The list's compare: numbers when both texts are integers, else texts;
// negative, 0 or positive.
int SozaiCompare(const std::string& x, const std::string& y);

// The sort state of a list: a click on a new column sorts it ascending, a
// second click on the same column reverses the order.
struct TSortState {
    int column = -1;
    bool descending = false;
    void Click(int col);
};

// What the tree menu shows for the selected member (ChangePopMenuDesign).
struct TPopMenuDesign {
    bool newFolder = false;                   // 新しいﾌｫﾙﾀﾞｰの作成
    bool kanri = false, kanriChecked = false; // 管理フォルダー
    bool ap = false, apChecked = false;       // ＡＰフォルダー
    bool wizard = false;                      // ウィザード実行
    bool wizardTarget = false;                // the AP folder becomes the wizard's model node
    bool entry = false;                       // エントリ簡易編集, エントリ編集, (別ｳｨﾝﾄﾞｳ), エントリの解析
    bool editor = false;                      // エディターで編集
};
// For a tree tag, the selected node's image and its record's type (-1: no
// member); `editorShown` is the editor item's visibility before.
TPopMenuDesign ChangePopMenuDesign(int tag, int image, int type, bool editorShown);

// A search hit turned into what it shows.
struct TResultTarget {
    enum Kind { None, Data, Page, Entry, Outside } kind = None;
    std::string path;         // the data file or the local page
    std::string user, entry;  // of an entry's static page
};
// ShowResult: ".dat" shows the data; a local page in file-address form
// ("file://" or "/X|") or a plain absolute path opens in the page host; a
// name "<user>!<entry>..." is an entry's static page; an http address is
// outside. User and entry must be bare names.
TResultTarget ResultTarget(const std::string& fileOrAddress);

// ShowData: the file a data hit names (".dat" added to a name without ".").
std::string DataFileName(const std::string& file);

// CheckSeigousei: every member below an entry group node (image 6) must
// belong to the user the group names; false with the first difference
// "ユーザー不正 [<position>]:<user> <node text> parent:<parent text>".
bool CheckSeigousei(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, std::string& message);
