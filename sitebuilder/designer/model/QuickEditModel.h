#pragma once
// The quick-edit dialog "エントリ簡易編集" without widgets: its boxes, the
// three item lists with their edit areas, and the round trips between them,
// the entry window's document (property rows and item table) and the
// registry. The dialog TFormEntry only moves values between its controls and
// this model. Texts are Shift_JIS.
#include <string>

#include "sitebuilder/designer/model/QuickEdit.h"

class TEntryDoc;
namespace reg { class TRegIniFile; }

// The pages that own a list: labels, inputs, buttons.
enum : int { kQuickLabel = 0, kQuickInput = 1, kQuickButton = 2 };

// The key marks of input items: (mark, display text); the key box offers the
// first five display texts.
struct TKeyMark {
    const char* mark;
    const char* text;
};
extern const TKeyMark kKeyMarks[6];
// The index of a mark among the six, 0 (the empty pair) when it is not one.
int GetInputKey(const std::string& mark);

// The label page's edit area.
struct TLabelArea {
    std::string attribute, fontColor, text, link, relation, row, column;
    int size = 4;
    bool hidden = false;
};

// The input page's edit area. `key` is the key box's text: a display text of
// kKeyMarks for "テキスト項目", the option column as it stands otherwise.
struct TInputArea {
    std::string kind = "テキスト項目", attribute, key, value, relation, row, column, length, max;
    bool required = false, hidden = false, cookie = false;
    bool file[3] = {false, false, false};
};

// The individual button sub-page's edit area.
struct TSubmitArea {
    std::string attribute, value, relation, linkage, parameter, message;
    bool required = false, hidden = false;
    bool file[3] = {false, false, false};
};

class TQuickEditModel {
public:
    // ---- Boxes ----
    std::string etUser = "Demo", etEntry = "BBS-J";
    std::string title, html, pageColor, tableColor, headColor, oddColor, evenColor;
    bool kumikomi = false;  // "組込ＨＴＭＬを使用する"
    bool ichiran = false;   // "データ一覧表示"
    std::string data[3];
    // RadioData: 0 text file, 1 "Paradox", 2 Firebird, 3 "ODBCデータベース",
    // 4 "Excel形式". ComboDataType: 0 "TEXT", 1 "FIREBIRD", 2 "EXCEL".
    int radioData = 0;
    int dataType = 0;
    TDbBoxes db{"", "", "SYSDBA", "", ""};
    // The password box is never filled by the dialog: left empty, the entry's
    // own password stands (entryPassword, from its rows or the password
    // store), else the remembered one, else the configured default.
    std::string entryPassword, rememberedPassword;
    // From, FromName, To, Cc, Bcc, ReplyTo, Subject, Header, Footer.
    std::string mail[9];
    std::string group = "ID", nsEntry = "Ninshou", dataFile, kanriEntry = "KanriNinshou";
    int kigen = 0;
    int retsu = 2;  // "列数" of the output-entry page

    // ---- Lists and edit areas ----
    TQuickList lists[3];
    // Per page: the list row last shown or written (-1 none), the item shown
    // in its edit area (0: none, or a row read from a system entry), and
    // whether its "更新" is enabled.
    int listIndex[3] = {-1, -1, -1};
    int editing[3] = {0, 0, 0};
    bool canUpdate[3] = {false, false, false};
    TLabelArea label;
    TInputArea input;
    TSubmitArea submit;
    // Set by the window command "/BACK": applying also rebuilds the cells'
    // member lists from the items.
    bool memberRebuild = false;

    // Clears the flag, the lists and the edit areas.
    void Initial();
    // EntryKaiseki: every box and list from the entry window's document; the
    // Firebird boxes from the two data-file rows (the password, from the
    // row or the database password store, into entryPassword, not the box).
    void EntryKaiseki(const TEntryDoc& doc);
    // "データ一覧表示" ticked: the three list colours "Orange", "LightBlue"
    // and "LightCyan" when all three boxes are empty.
    void IchiranChecked();

    // A list row into its page's edit area (false for no such row).
    bool ShowRow(int page, int index);
    // ComboInputItem chose a kind: the length defaults of KindLengthDefaults.
    void InputKindChosen(const std::string& kind);

    // "更新": the edit area to the remembered list row and, when it stands
    // for an entry item, to that item row.
    void EditToListLabel(TEntryDoc& doc);
    void EditToListInput(TEntryDoc& doc);
    void EditToListSubmit(TEntryDoc& doc);
    // "追加(&I)" on the input (kQuickInput) or button page: a new item through
    // TsuikaItem at the end, row and column "0", then the edit area written
    // as a new list row. False with the refusal when nothing was added.
    bool AddItem(int page, TEntryDoc& doc, std::string& message);
    // "削除": the page's selected row leaves its list; an entry item behind it
    // is deleted from the item table at once and every later "ix" follows.
    bool DeleteRow(int page, TEntryDoc& doc, std::string& message);
    // "↑" / "↓".
    bool MoveRow(int page, bool up);
    // "全消去" on the input page (with the edit area) or the button page.
    void AllErase(int page);
    // The mail page's "設定例".
    void MailExample();

    // ---- Applying ----
    // HaneiEntryInfo: looks, data-file and Firebird values to their rows; the
    // password to the database password store. False with a message when
    // the store fails (the row then holds no password).
    bool HaneiEntryInfo(TEntryDoc& doc, std::string& message);
    // ExecRemake: the item table rebuilt from the lists (labels, inputs,
    // buttons), the items no list holds kept after them with their columns;
    // every item keeps the columns the lists do not carry; cell member lists
    // renumbered. False ("MAX Item Over") when they would pass 799 items.
    bool ExecRemake(TEntryDoc& doc, std::string& message);
    // The mail and authentication rows.
    void SetMailProperty(TEntryDoc& doc) const;
    // The authentication rows: entry, data file, days kept and ID name.
    void SetToNinshouProperty(TEntryDoc& doc) const;
    // ExecHanei up to the document: the steps above, then the window's user
    // and entry box. `rebuild` := the member-rebuild flag, which is cleared
    // (the caller rebuilds the member lists and lays the entry out).
    bool ExecHanei(TEntryDoc& doc, bool& rebuild, std::string& message);

    // ---- Registry ----
    // The seven remembered boxes ("fmEntry." + control name in "Setting"); the
    // password in protected form (a plain value is still read), read into
    // rememberedPassword, written only when the box holds one.
    void LoadSettings(reg::TRegIniFile& r);
    bool SaveSettings(reg::TRegIniFile& r, std::string& message) const;
    // The password a Firebird entry gets: the box's, else the entry's, the
    // remembered or the configured default one.
    std::string DBPassword() const;

private:
    // Empties every box and list of the dialog (the member-rebuild flag stays).
    void EraseGamen();
    void ShiftAfter(int deleted);
};
