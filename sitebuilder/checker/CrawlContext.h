#pragma once
// The state of one crawl without a display: the settings the crawl window and
// the exploration dialog hold (a snapshot the window keeps current, so a
// change applies from the next link on), the values the crawl start derives,
// the result list that is both the work queue and the result, the counters,
// the slots' rows and the status texts. Texts are Shift_JIS; local paths use
// "/".
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sitebuilder/checker/PathTable.h"

// ---- Result list ---------------------------------------------------------------

// The caption and the ten columns of a row.
enum TResultCol : int {
    kColURL = 0,    // "URL": the link
    kColDepth,      // "深さ"
    kColNo,         // "No": row number from 1
    kColTitle,      // "タイトル"
    kColState,      // "状態"
    kColDate,       // "作成日時": the anchor text
    kColThread,     // "Thread": slot number
    kColOya,        // "親": the parent's row number
    kColFrame,      // "ﾌﾚｰﾑ"
    kColComment,    // "コメント": the kind name
    kColSaveName,   // "SaveName"
    kResultCols
};
extern const char* const kResultHeadings[kResultCols];
extern const int kResultWidths[kResultCols];  // -1: the default width

// Row states.
extern const char* const kStWait;     // "wait.."
extern const char* const kStStop;     // "中止"
extern const char* const kStDup;      // "重複"
extern const char* const kStGetting;  // "取得中"
extern const char* const kStEnd;      // "終了"
extern const char* const kStDone;     // "完了"
extern const char* const kStFail;     // "失敗"
extern const char* const kStError;    // "エラー"
extern const char* const kStRefused;  // "----"

struct TResultRow {
    std::string col[kResultCols];
    std::string& operator[](int c) { return col[c]; }
    const std::string& operator[](int c) const { return col[c]; }
};

struct TResultList {
    std::vector<TResultRow> rows;
    // Counters of status panel 1 and the crawl log.
    int CtURL = 0, CtKanryou = 0, CtShippai = 0, CtSkip = 0;
    int CtMail = 0, CtHTTP = 0, CtHost = 0, CtMailTotal = 0;

    // "並べ替え": rows ordered by "親" read as a number (0 when it is none),
    // rows of the same parent keeping their order.
    void SortByOya();
    // The index of the first row whose "No" is `no`; -1 when there is none.
    int FindNo(const std::string& no) const;
};

// ---- Settings ----------------------------------------------------------------------

// The kind boxes of the crawl window by kind index (10 and 15 have none).
constexpr int kKinds = 16;

struct TCrawlSettings {
    // Crawl window.
    int TansakuMode = 1;  // 0 folder crawl, 1 URL crawl
    std::string EditStartURL;
    std::string EditTarget;                 // "基準": crawl root
    std::string EditJogai = "SiteMap.htm";  // "除外"
    std::string EditSaveHTML;               // "保存HTML名"
    std::string EditInterval = "100";
    // Page "IdHTTP": the fetch engine's settings.
    std::string EditThreadMax = "8";  // "スレッド数"
    std::string EditKeika = "30";     // "経過(秒)"
    std::string EditTimeOut = "300";  // "タイムアウト"
    int ScPri = 4;                    // "優先度" (no effect here)
    int ScrollSpeed = 6;              // "探索速度" (shown only)
    std::vector<std::string> MemoNoSave = {"TC!SelOrder", "TC!BuyOrder", "TC!Soudan&Init"};
    bool CheckUrlOnly = true;       // "URLの下層のみ"
    bool CheckTopPageOnly = false;  // "Top Page のみ"
    bool CheckCGITenkai = false;    // "CGI を展開する"
    bool CheckSiteMap = true;       // "サイトマップ自体は展開しない"
    bool CheckState = false;        // "詳細"
    int ScMaxLink = 100;            // 0: no limit
    int ScMaxDepth = 10;            // 0: no limit
    bool KindBox[kKinds] = {true, false, false, false, true, false, false, false,
                            true, false, false, false, false, false, false, false};
    // Exploration dialog.
    bool CheckGazouDL = false;     // "画像のダウンロード"
    bool CheckHTMLDL = false;      // "HTMLのダウンロード"
    bool CheckGazouExist = false;  // "画像存在チェック"
    bool CheckJouchou = false;     // "冗長指定"
    bool CheckPath = false;        // "仮想パスを変換する"
    std::string EditPath;          // base URL of a folder crawl
    std::string EditHost;          // host of "/" links
    std::string EditRoot;          // base folder
    int SiteType = 0;              // 0 "ﾌｫﾙﾀﾞｰ", 1 "HTML", 2 "URL"
    std::string SiteId;            // site identifier
    // Settings window.
    std::string EditHostRoot;
    std::string EditEditor;
};

// ---- Context ---------------------------------------------------------------------------

// What a slot works on (the engine's per-slot values).
struct TSlotState {
    int index = 0;   // glThIndex: the row taken
    int memo = -1;   // glThMemo
    int depth = 0;   // glThDepth: folder depth of that row
    std::string style;  // glThStyle
    // The address the row's page came from when a redirect on the site led
    // there (its links are read against it); empty otherwise.
    std::string base;
};

constexpr int kSlots = 9;

struct TCrawlContext {
    TCrawlSettings s;

    std::string LabelDomain;   // "http://" + host of the start URL
    std::string glStartDir;    // the start URL up to its last "/"
    std::string curPath;       // folder crawls: folder of the page analysed
    std::string glSiteDir;     // save folder of the site
    std::string glTansakuDir;  // folder whose empty sub-folders the end removes
    std::string glBaseURL;     // folder crawls: lower-cased base URL ending in "/"
    std::string glServerRoot;  // local folder of the site's "/"
    std::vector<std::string> VisitedList;  // folder crawls: lower-cased full names
    std::set<std::string> visitedSet;
    bool flgKaiseki = false;
    bool flgLinkAdd = false;
    bool stopEnabled = true;  // "中止" enabled: a crawl step may go on
    int fetchInterval = 100;  // the fetch timer's interval

    TResultList list;
    TSlotState th[kSlots];
    std::string status[4];  // status panels 0 to 3
    // Folders the save rules created, each once: the crawl end removes only
    // these (when empty).
    std::vector<std::string> createdDirs;
    // The path table for "仮想パスを変換する" (nullptr: no conversion).
    TPathTable* paths = nullptr;

    std::function<void(const std::string&)> log;
    std::function<void()> pump;  // lets the window run pending events

    void Log(const std::string& line) const {
        if (log) log(line);
    }
    // Status panel 1 := "URL数:%d  完了:%d  失敗:%d  SKIP:%d", then pending
    // events run.
    void DisplaySiteStatus();
    // Empties the list, clears the four counters and curPath, empties
    // status panels 0 and 1.
    void ClearResults();
    // EditInterval as a number, `otherwise` when it is none.
    int Interval(int otherwise = 100) const;
    // Creates a folder (one level) when missing and remembers it when it was
    // made here; false when it cannot be made.
    bool MakeDirOnce(const std::string& dir);
};
