#pragma once
// The item dialog's logic, free of widgets: the page of each kind, which
// fields a page shows and how it captions them, the page controls of an item
// (font group, key option, special choice, file buttons, link targets, group
// choices, linkage list), the "modified" mark with StartUpdate and
// DoneUpdate, and every change that goes back into the item at once. The
// dialog is bound to one entry window and one item: whatever it applies goes
// to that window's item, and it forgets both when it is cleared. The window
// TFormItem shows it. Texts are Shift_JIS.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuTable.h"

// ---- Pages ----------------------------------------------------------------------------

// One page per kind the designer offers: page p shows DesignerKind(p)
// (ItemKinds.h; 0 "ラベル" .. 12 "モジュール").
constexpr int kItemPages = kDesignerKindCount;
extern const char* const kPageCaption[];  // one per page

// SetPageType's table: the page of a kind keyword (Label 0, Text 1, Memo 2,
// Submit 3, Check 4, RdGrp 5, Radio 6, Select 7, Option 8, Output 9, Image 10,
// Pattern 11, Module 12), "Table" kItemPages, anything else 0.
int PageOfKind(const std::string& kind);

// The fields whose visibility depends on the page.
enum class TItemField {
    FileGroup,      // "ファイル保存" and SpFileNo
    Value,          // "値" caption and box
    OptionCaption,  // "オプション" caption
    OptionBox,      // "オプション" box
    Member,         // ComboMember
    Len,            // "表示長" caption and box
    Max,            // "入力長" caption and box
    InitCheck,      // "初期チェック"
    Haichi,         // "配置（表）" group
    Kanren,         // "関連（識別）" caption and box
    Hissu,          // "必須入力"
    Hide,           // "非表示"
    GyouRetsu,      // "行" and "列"
    FieldNo,        // "FieldNo" and SpFieldNo
};
// Whether `field` is shown on `page` (a page outside 0..12 shows what the
// Label page shows).
bool FieldVisible(int page, TItemField field);

// The captions and the place of the second length box on a page.
struct TPageCaptions {
    std::string len = "表示長";
    std::string max = "入力長";
    std::string option = "オプション";
    int maxTop = 202;        // top of the "入力長" box
    bool fontGroup = false;  // Label and Output
};
TPageCaptions CaptionsOf(int page);

// The attribute list of a page: the display texts of the kind's table
// (Submit without its first row); Pattern the pattern names, Module an empty
// line and the module names; Option and "Table" the Option table and none.
std::vector<std::string> AttributeList(int page, const std::vector<std::string>& patterns,
                                       const std::vector<std::string>& modules);

// ---- Page controls -----------------------------------------------------------------------

constexpr int kStyles = 10;
extern const char* const kStyleCaption[kStyles];  // "太字" .. "段落"
extern const char* const kStyleCode[kStyles];     // "B" .. "P"
// The style boxes column 6 checks (codes compared in upper case).
std::array<bool, kStyles> StylesOf(const std::string& column6);
// The ";"-separated codes of the checked boxes in table order.
std::string StyleList(const std::array<bool, kStyles>& checked);

// The size list of the font group: an empty line, "1".."7", "-2", "-1", "+1".."+4".
const std::vector<std::string>& FontSizes();

constexpr int kKeyOptions = 7;
extern const char* const kKeyOptionCaption[kKeyOptions];  // "なし" .. "キーワード"
extern const char* const kKeyOptionValue[kKeyOptions];    // "" .. "#KEYWORD"
// The key option of column 3: 0 (none) for any text not in the table.
int KeyOptionOf(const std::string& column3);

constexpr int kSpecials = 3;
extern const char* const kSpecialCaption[kSpecials];  // "最初に動く", "最後に動く", "呼出リンク"
extern const char* const kSpecialValue[kSpecials];    // "%START", "%LAST", "%CALL"
// "特殊指定" as DisplayItem shows it: 0 for "%START", 1 for "%LAST", -1 otherwise.
int SpecialOf(const std::string& column11);

// The file buttons "1", "2", "3" pressed by the ";"-separated column 14, and
// back: the pressed numbers joined by ";" (empty when none).
std::array<bool, 3> FileButtonsOf(const std::string& column14);
std::string FileButtonText(const std::array<bool, 3>& pressed);

// The link controls are shown for the attributes "リンク" and "メニュー項目".
bool IsLinkAttribute(const std::string& attributeText);
// The caption beside the second length box: "制限 KB 数" for "アップロード".
std::string MaxNote(const std::string& attributeText);

// Column 12 split at its first blank: the link and the target (no blank: all
// of it is the link).
void SplitLink(const std::string& column12, std::string& link, std::string& target);
// The line of the target lists for an HTML target: 0 the blank line, 1..4
// "_self", "_parent", "_top", "_blank"; -1 for any other target (shown raw).
int TargetLineOf(const std::string& target);
// The caption of line 0..4 of the target lists.
std::string TargetCaption(int line);
// The HTML target of a line (empty for 0 or a line outside 0..4).
std::string TargetWord(int line);

// The group choices of a Select or RdGrp: the values of its member items
// (Option or Radio whose column 10 equals the group's column 10, in item
// order) and the chosen one: the last member with "on" in column 5 (the
// first when none; -1 without members).
struct TGroupChoices {
    std::vector<std::string> values;
    int selected = -1;
};
TGroupChoices GroupChoices(const TEntryModel& m, int item);

// ---- The dialog -----------------------------------------------------------------------

// The controls of the page of the item shown.
struct TItemPageState {
    std::array<bool, kStyles> styles{};
    int keyOption = 0;
    int special = -1;
    std::array<bool, 3> fileButtons{};
    bool linkVisible = false;
    std::string maxNote = "（入力文字数)";
    int targetLine = 0;
    std::string rawTarget;  // shown when the target is none of the four
    TGroupChoices choices;
    int maxMember = 5;      // "１列に表示する選択肢の数"
    bool initCheck = false;  // "初期チェック"
    std::vector<TRendouLine> linkage;
};

class TItemDialog {
public:
    // The fields: f.column[k] is the box of column k, f.attribute[code] the
    // attribute list of a kind, f.index is SpIndex (0: no item).
    TItemFields f;
    TItemPageState s;
    int page = 0;         // current page
    int current = -1;     // current item (the item last shown)
    bool allTabs = false;  // "全表示(&A)"
    bool shousai = false;  // "詳細(&S)"

    // The window the dialog is bound to (nullptr: none); set by Show.
    TEntryDoc* doc = nullptr;
    // The immediate write-back of one column of the bound item (the layout's
    // DirectUpdate); true when written.
    std::function<bool(int item, int column, const std::string& value)> direct;
    // After KoushinItem: the window shows the changed row and layout.
    std::function<void()> applied;
    std::function<void(const std::string&)> log;
    // The dialog is showing: the immediate write-backs apply only then.
    bool active = false;

    bool Modified() const { return f.modified; }

    // Forgets window and item: SpIndex 0, every column field and the group
    // choices empty.
    void Clear();
    // ShowItem and DisplayItem: item `item` of `d` into the fields and page
    // controls. Showing the current item again fills the attribute list and
    // the group choices and keeps the rest.
    void Show(TEntryDoc& d, int item);
    // PageConChange's mark: cleared.
    void PageConChange();
    // Column `column` of item `item` changed outside the dialog (a layout
    // command's DirectUpdate with show, a move to another cell): when the
    // dialog shows that item, its field and the page control that mirrors
    // the column take the item's value, so that applying the dialog keeps
    // it. The other fields keep what the user has typed.
    void ShowColumn(int item, int column);

    void StartUpdate();
    // Applies every field to the bound item when an item is shown and the
    // mark is set (KoushinItem); true when applied.
    bool DoneUpdate();

    // ---- What the user does ----
    // An attribute list's text changed (a non-empty text): link visibility,
    // then column 7 (as its code) at once.
    void AttributeChanged(const std::string& text);
    // The "値" box (Enter): column 4 at once.
    void ValueEntered(const std::string& text);
    void HideClicked(bool on);
    // "必須" (required): the link column "on" or empty, written at once while an item is shown.
    void HissuClicked(bool on);
    void MaxMemberChanged(int n);
    void InitCheckClicked(bool on);
    // A style box (or the frame's bold, italic, underline button).
    void StyleClicked(int index, bool on);
    void SpecialChosen(int index);
    void FileButtonClicked(int index, bool on);
    // A target line chosen (line -1: `typed` is the target).
    void TargetChosen(int line, const std::string& typed);
    // The link dialog's result for column 12.
    void LinkChosen(const std::string& column12);
    // The key option: the column 3 field (no write-back by itself).
    void KeyOptionChosen(int index);
    // The column 12 field's mirror: "on" is the "必須入力" mark, another text
    // sets the target lists.
    void Column12Changed(const std::string& text);

    // Column 14 from the file buttons / the "SpFileNo" mirror.
    void SetFileText(const std::string& text);

    // ---- Sizes and places ----
    int Width() const { return shousai || allTabs ? 633 : 250; }
    int LinkWidth() const { return shousai || allTabs ? 328 : 173; }
    // The tops of the Label page's attribute list and of ComboMember.
    int AttributeTop() const { return allTabs ? 75 : 93; }
    int MemberTop() const { return allTabs ? 118 : 100; }

private:
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    bool Direct(int column, const std::string& value);
    void DisplayItem(int item);
    void ShowTarget();
    void LinkVisibility(const std::string& text);
};
