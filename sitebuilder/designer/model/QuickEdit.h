#pragma once
// The quick-edit dialog's item lists, free of widgets, and the generators
// that fill them from ready-made sources: the system user's button entries,
// a field layout file, the columns of a data file, the model management
// entry and the image items of the guide. Nothing here touches the entry:
// the dialog writes its lists back when it applies. Texts are Shift_JIS.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"
#include "sitebuilder/designer/model/DataLayout.h"

// One row of the label, input or button list: the kind's display name and
// columns 1..12 (index 0 unused). Columns 1..11 hold item columns 3, 4, 5, 6,
// the attribute's display text, 11, 12, 13, 14, 8 and 9; column 12 ("ix")
// the item's number in the item table when it was listed.
struct TQuickRow {
    std::string caption;
    std::array<std::string, 13> col;
    // Read from a system button entry: column 12 is the line number there,
    // not an item of the edited entry (never deleted, renumbered or shifted).
    bool fromSys = false;
};
using TQuickList = std::vector<TQuickRow>;

// The list row of an item row, column 12 := `ix`.
TQuickRow ItemToQuickRow(const TArFormData& item, int ix);

// The list an item goes to: 0 labels ("Label", an "Image" whose relation does
// not begin with "%"), 1 inputs (the input kinds and the other images), 2
// buttons ("Submit", "Pattern"), -1 none ("Module", "System", ...).
int QuickListOf(const TArFormData& item);

// The three lists of items 1..count, in row order, "ix" the item number.
void SortIntoQuickLists(const TArForm& items, int count, TQuickList (&lists)[3]);

// After item `deleted` went from the item table: every "ix" above it of a
// row that stands for an entry item goes down by one, in all three lists,
// and so does `editing` (the item shown in the edit area); `editing` := 0
// when it was the deleted one.
void ShiftAfterDelete(TQuickList (&lists)[3], int deleted, int& editing);

// "↑" (`up`) or "↓": row `index` changes place with its neighbour. False,
// nothing moved, for the first row up, the last down or no row; else
// `index` follows the row.
bool MoveQuickRow(TQuickList& list, int& index, bool up);

// The file-number column of the three file buttons: "1;" "2;" "3;" joined for
// each pressed one, "1" when none is.
std::string FileNumberText(const bool (&pressed)[3]);

// The kind of a kind's display name ("テキスト項目" KIND_TEXT); KIND_NONE
// for any other text.
TItemKind KindOfDisplay(const std::string& display);

// The length boxes after choosing a kind by its display name: "メモエリア"
// fills 6 and 40 unless both hold text, "画像" 30 and 30 when either is
// empty; other kinds leave them.
void KindLengthDefaults(const std::string& kind, std::string& length, std::string& max);

// The list colours' setting text: "0=<head>;1=<odd>;2=<even>;", the parts of
// empty colours left out.
std::string ListColorText(const std::string& head, const std::string& odd, const std::string& even);

// The data-file folder row of a Firebird table: "<server>:<database>", or the
// database alone when there is no server.
std::string JoinDatabaseDir(const std::string& server, const std::string& database);
// The reverse: split at the first ":" unless the row starts with "/".
void SplitDatabaseDir(const std::string& dir, std::string& server, std::string& database);

// ---- Button patterns ------------------------------------------------------------

// The choices of the pattern sub-page's radio groups; 0 is "不要" in each.
struct TButtonPatterns {
    int koushin = 0;     // 1 "登録専用", 2 "更新（ﾊﾟｽﾜｰﾄﾞ無)", 3 "更新（ﾊﾟｽﾜｰﾄﾞ有)"
    int dataHyouji = 0;  // 1 "一覧表示", 2 "出力編集"
    int mail = 0;        // 1 "転送を行う"
    int kensaku = 0;     // 1 "検索", 2 "検索 ＆ 条件", 3 "ソート表示"
    bool tsuika = false; // "追加モード": keep the rows already in the list
};

// The system button entry of the update group's choice (empty for "不要").
std::string SysButtonKoushin(int choice);

// Reads <user root>/Sys/Entry/<name>.ent into `scratch` (rows from 1, the
// entry reader's line format, up to the cell block); `count` := the rows
// read. A missing file gives "Not Found " + path, an unreadable one
// "Not Found : " + path, each with false.
bool ReadSysUserEntry(const std::string& name, TArForm& scratch, int& count, std::string& message);

// "パターンを反映": unless `tsuika`, the button list is emptied; the chosen
// system entries of the update, data-display, mail and search groups are
// appended in that order (column 12 the line number there). The mail
// button's name (the relation of the mail entry's first row without its
// "%") joins the linkage of every "登録" row. `status` := the message of the
// last failed update, data-display or search read (a failed mail read is
// silent); empty when none failed.
void ReflectButtonPatterns(const TButtonPatterns& choice, TQuickList& buttons, std::string& status);

// "調整": a relation without "%" moves to an empty parameter; each non-zero
// number of a linkage list names the first row whose column 12 is that
// number, which gets a name by its attribute ("Erase", "Mail", "Set" + its
// 0-based position, "Etc") as its relation "%name"; the number is replaced
// by the name. Parts that are no number, or name no row, stay as they are;
// the list is read up to its first empty part.
void AdjustButtonLinks(TQuickList& buttons);

// ---- Generated label and input rows ------------------------------------------------

// The Firebird boxes of the data page.
struct TDbBoxes {
    std::string server, database, user, password, table;
};

// Reads a field layout file: "#" lines set the boxes by their key (SERVER,
// DATABASE, USER, PASS, TABLE; the PASS value in protected form is turned
// back here, a value that cannot be turned back leaves the box as it was);
// every line with "on" in its 2nd TAB field adds a "Label" and a "Text" row,
// `columns` pairs to a row. False with "Cannot READ  " + file, the lists
// untouched, when the file cannot be read; else true with
// "設定読込完了 :" + file.
bool GenerateByLayout(const std::string& file, int columns, TQuickList& labels,
                      TQuickList& inputs, TDbBoxes& db, std::string& message);

// Empties the two lists and fills them from the checked columns of the
// data-file dialog, `columns` pairs to a row ("No" with key "#AUTO" first
// when `serial`). Returns one flag per column, true for the unchecked ones
// (left out of the data).
std::vector<bool> SetInputToEntry(const std::vector<TDataColumn>& data, bool serial, int columns,
                                  TQuickList& labels, TQuickList& inputs);

// The image items of the guide: the first label "パス" gets the relation
// "FLD_PATH"; the first input with relation "%FLD_IMAGE" gets the caption
// "画像" and option "FLD_PATH". False when there is no such input.
bool SetGamenKoumoku(TQuickList& labels, TQuickList& inputs);

// ---- The model management entry ---------------------------------------------------

// Copies Demo's "NinshouDT" (".ent", ".ext", ".ess") to the entry `name` of
// `user`. `confirm` is asked before any existing file is replaced (false:
// nothing is copied); `log` gets each copy's paths. False with a message for
// an empty or not bare name, a refusal, or a failed copy ("コピー失敗 " and
// the source); else true with "管理用エントリ作成完了 [user / name]".
bool MakeMailKanriEntry(const std::string& user, const std::string& name,
                        const std::function<bool(const std::string& question)>& confirm,
                        const std::function<void(const std::string&)>& log, std::string& message);
