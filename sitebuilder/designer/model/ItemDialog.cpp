/*
 * Holds the state behind a dialog that edits one item of an entry model. Constant tables and small
 * helpers decide which fields, captions and choices a page offers, and translate between a
 * column's text and its check marks, buttons or list lines. Show has the document fill the fields
 * f, then DisplayItem derives the page state s from the item's row. Click and change handlers go
 * the other way: they rewrite a column in f, and many pass it on at once through Direct.
 * DoneUpdate writes all of f back, but only after StartUpdate has marked an edit; current and
 * f.index tie both paths to the item on display.
 */
#include "sitebuilder/designer/model/ItemDialog.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

const char* const kPageCaption[] = {"ラベル", "テキスト入力", "メモ", "ボタン", "ﾁｪｯｸﾎﾞｯｸｽ",
                                    "ﾗｼﾞｵｸﾞﾙｰﾌﾟ", "ラジオボタン", "選択項目", "選択肢",
                                    "出力項目", "画像", "パターン", "モジュール"};
static_assert(std::size(kPageCaption) == kItemPages, "one caption per page");

namespace {

// The parts of a ";"-separated list.
std::vector<std::string> Parts(std::string text) {
    // The loop ends because GetToken takes each part off text, which is why text comes in by
    // value. An empty list gives no parts; blanks around a part are trimmed, so "B; I" gives "B"
    // and "I".
    std::vector<std::string> out;
    while (!text.empty()) out.push_back(JTrim(GetToken(";", text)));
    return out;
}

// Per field, one mark per page 0..12 ('1' shown).
constexpr std::string_view kVisible[] = {
    "1111110101111",  // FileGroup
    "1111111111110",  // Value
    "0111101001111",  // OptionCaption
    "0111111111111",  // OptionBox
    "0000010100000",  // Member
    "1111001001110",  // Len
    "0111010100110",  // Max
    "0000101010000",  // InitCheck
    "1111110101111",  // Haichi
    "1111111111111",  // Kanren
    "0111110101110",  // Hissu
    "1111111101111",  // Hide
    "1111111101111",  // GyouRetsu
    "0000000000000",  // FieldNo
};

// Runs at compile time. A row shorter than kItemPages would let FieldVisible read past its end for
// the last pages.
constexpr bool OneMarkPerPage() {
    for (const std::string_view marks : kVisible)
        if (marks.size() != kItemPages) return false;
    return true;
}
static_assert(OneMarkPerPage(), "every field needs one mark per page");

}  // namespace

// "Table" has no page of its own and gets kItemPages, one past the last page, so a caller must
// catch that value before using it as an index, as Show does. A kind with a negative designer
// index lands on page 0.
int PageOfKind(const std::string& kind) {
    return kind == "Table" ? kItemPages : std::max(0, DesignerIndexOf(KindOf(kind)));
}

// The field's number picks the row, so kVisible must keep the order of TItemField. Example: the
// Max row "0111010100110" shows the field on page 5 and hides it on page 6.
bool FieldVisible(int page, TItemField field) {
    if (page < 0 || page >= kItemPages) page = 0;
    return kVisible[static_cast<int>(field)][page] == '1';
}

TPageCaptions CaptionsOf(int page) {
    TPageCaptions c;
    switch (DesignerKind(page)) {
        case KIND_LABEL:
            c.len = "サイズ";
            c.fontGroup = true;
            break;
        case KIND_TEXT: c.max = "入力文字数"; break;
        case KIND_MEMO:
            c.len = "  縦";
            c.max = "　横";
            break;
        case KIND_SUBMIT: c.maxTop = 145; break;
        case KIND_RDGRP:
            c.max = "ﾃﾞｰﾀﾌｧｲﾙ";
            c.option = "グループ";
            break;
        case KIND_RADIO: c.option = "色"; break;
        case KIND_SELECT: c.max = "ﾃﾞｰﾀﾌｧｲﾙ"; break;
        case KIND_OUTPUT: c.fontGroup = true; break;
        // Len and Max change roles between two kinds: for an Image Len is the width and Max the
        // height, for a Memo Len is the height and Max the width.
        case KIND_IMAGE:
            c.len = "　横";
            c.max = "  縦";
            break;
        default: break;
    }
    return c;
}

// A page out of range gives an empty list here, whereas FieldVisible falls back to page 0.
std::vector<std::string> AttributeList(int page, const std::vector<std::string>& patterns,
                                       const std::vector<std::string>& modules) {
    if (page < 0 || page >= kItemPages) return {};
    const TItemKind kind = DesignerKind(page);
    if (kind == KIND_PATTERN) return patterns;
    std::vector<std::string> out;
    if (kind == KIND_MODULE) {
        out.push_back("");
        out.insert(out.end(), modules.begin(), modules.end());
        return out;
    }
    const TZokuseiTable t = ZokuseiTableOf(kind);
    for (int i = kind == KIND_SUBMIT ? 1 : 0; i < t.count; ++i) out.push_back(t.rows[i].text);
    return out;
}

// ---- Page controls ---------------------------------------------------------------------------

const char* const kStyleCaption[kStyles] = {"太字", "斜体", "下線", "打消", "当幅",
                                            "点滅", "上付", "下付", "改行", "段落"};
// The position is the style's number everywhere: it must match kStyleCaption, the flags in
// s.styles and the index given to StyleClicked.
const char* const kStyleCode[kStyles] = {"B", "I", "U", "S", "TT", "BLINK", "SUP", "SUB", "BR", "P"};

// Upper and lower case count as equal, and a part that is no known code is dropped.
std::array<bool, kStyles> StylesOf(const std::string& column6) {
    std::array<bool, kStyles> out{};
    for (const std::string& part : Parts(column6))
        for (int i = 0; i < kStyles; ++i)
            if (JLowerCase(part) == JLowerCase(kStyleCode[i]))
                out[static_cast<std::size_t>(i)] = true;
    return out;
}

// Writes the codes in table order, whatever order they were read in: "p;b" read by StylesOf comes
// back as "B;P".
std::string StyleList(const std::array<bool, kStyles>& checked) {
    std::string out;
    for (int i = 0; i < kStyles; ++i) {
        if (!checked[static_cast<std::size_t>(i)]) continue;
        if (!out.empty()) out += ";";
        out += kStyleCode[i];
    }
    return out;
}

const std::vector<std::string>& FontSizes() {
    static const std::vector<std::string> sizes = {"",   "1",  "2",  "3",  "4",  "5",  "6", "7",
                                                   "-2", "-1", "+1", "+2", "+3", "+4"};
    return sizes;
}

const char* const kKeyOptionCaption[kKeyOptions] = {"なし",   "文字列",         "数値（自動採番）", "2次キー",
                                                    "連続キー", "マッチングキー", "キーワード"};
const char* const kKeyOptionValue[kKeyOptions] = {"", "#KEY", "#AUTO", "#2ND", "#CONT", "#MATCH", "#KEYWORD"};

// The search starts at 1 because entry 0 is the empty value; a text that matches no entry also
// gives 0. The match is exact, so "#AUTO" gives 2 but "#auto" gives 0.
int KeyOptionOf(const std::string& column3) {
    for (int i = 1; i < kKeyOptions; ++i)
        if (column3 == kKeyOptionValue[i]) return i;
    return 0;
}

const char* const kSpecialCaption[kSpecials] = {"最初に動く", "最後に動く", "呼出リンク"};
const char* const kSpecialValue[kSpecials] = {"%START", "%LAST", "%CALL"};

int SpecialOf(const std::string& column11) {
    if (column11 == "%START") return 0;
    if (column11 == "%LAST") return 1;
    return -1;
}

// Button n sits at index n - 1: "1;3" presses the first and third. A part that is no number
// becomes 0 and is ignored, like any number outside 1 to 3.
std::array<bool, 3> FileButtonsOf(const std::string& column14) {
    std::array<bool, 3> out{};
    for (const std::string& part : Parts(column14)) {
        const int n = StrToIntDef(part, 0);
        if (n >= 1 && n <= 3) out[static_cast<std::size_t>(n - 1)] = true;
    }
    return out;
}

std::string FileButtonText(const std::array<bool, 3>& pressed) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (!pressed[static_cast<std::size_t>(i)]) continue;
        if (!out.empty()) out += ";";
        out += std::to_string(i + 1);
    }
    return out;
}

// Compares the attribute's displayed text, not its stored code, so these words must stay the same
// as the texts offered in the list.
bool IsLinkAttribute(const std::string& attributeText) {
    return attributeText == "リンク" || attributeText == "メニュー項目";
}

std::string MaxNote(const std::string& attributeText) {
    return attributeText == "アップロード" ? "制限 KB 数" : "（入力文字数)";
}

// Cuts at the first blank: "a.html main" gives link "a.html" and target "main"; later blanks stay
// in the target. link must not be the same string as column12, because it is assigned before the
// target is read from column12.
void SplitLink(const std::string& column12, std::string& link, std::string& target) {
    const std::size_t blank = column12.find(' ');
    link = column12.substr(0, blank);
    target = blank == std::string::npos ? std::string() : column12.substr(blank + 1);
}

// Gives 0 for no target, 1 to 4 for a line of LinkTargetTable, and -1 for a name the table lacks,
// which callers then keep as raw text.
int TargetLineOf(const std::string& target) {
    if (target.empty()) return 0;
    for (int line = 1; line < 5; ++line)
        if (target == LinkTargetTable[line][2]) return line;
    return -1;
}

std::string TargetCaption(int line) { return line >= 0 && line < 5 ? LinkTargetTable[line][1] : ""; }
std::string TargetWord(int line) { return line >= 0 && line < 5 ? LinkTargetTable[line][2] : ""; }

// Members are found by kind and by having the same FM_HAICHI as the group's head, not by their
// position, so the whole model is scanned from item 1. Changing FM_HAICHI of the head alone would
// separate it from its choices.
TGroupChoices GroupChoices(const TEntryModel& m, int item) {
    TGroupChoices c;
    if (item < 1 || item > m.glCount) return c;
    const TArFormData& head = m.arForm[static_cast<std::size_t>(item)];
    const TItemKind group = KindOf(head[FM_TYPE]);
    if (!IsGroupKind(group)) return c;
    const TItemKind member = MemberKindOf(group);
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& r = m.arForm[static_cast<std::size_t>(i)];
        if (KindOf(r[FM_TYPE]) != member || r[FM_HAICHI] != head[FM_HAICHI]) continue;
        // The size before the push is the index this member is about to get. If several members
        // are "on" the last one wins: with the second and third on, selected ends as 2.
        if (r[FM_INIT] == "on") c.selected = static_cast<int>(c.values.size());
        c.values.push_back(r[FM_VALUE]);
    }
    // With no member "on" the first counts as selected; a group without members keeps its initial
    // value.
    if (c.selected < 0 && !c.values.empty()) c.selected = 0;
    return c;
}

// ---- The dialog ----------------------------------------------------------------------------

void TItemDialog::Clear() {
    Log(" Erase(FmForm)");
    TItemFields empty;
    f = empty;
    s = TItemPageState{};
    // No item has this number, so the next DisplayItem cannot take its shortcut for an unchanged
    // item.
    current = -1;
    // Without a document ShowColumn, Direct and DoneUpdate return at once, until Show sets one
    // again.
    doc = nullptr;
}

void TItemDialog::PageConChange() {
    Log("PageConChange(FeItem)");
    // Values just loaded are no edit; left set, the flag would make DoneUpdate write them back.
    f.modified = false;
}

void TItemDialog::Show(TEntryDoc& d, int item) {
    if (item < 1 || item > d.Model().glCount) return;
    // The same item number in another document is another item, so DisplayItem must rebuild the
    // page state.
    if (doc != &d) current = -1;
    doc = &d;
    // Copied before ShowItem fills f, so that afterwards only the entry of f.page is taken from
    // the new item.
    const std::array<std::string, 16> attributes = f.attribute;
    d.ShowItem(item, f);
    // The other kinds' lists keep their texts.
    for (std::size_t k = 0; k < attributes.size(); ++k)
        if (static_cast<int>(k) != f.page) f.attribute[k] = attributes[k];
    page = PageOfKind(d.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE]);
    if (page == kItemPages) page = 0;  // "Table"
    PageConChange();
    DisplayItem(item);
    f.modified = false;
}

// Expects doc to be set and item to be in range, which Show checks. It also reads f.column through
// ShowTarget, so ShowItem must have filled f first.
void TItemDialog::DisplayItem(int item) {
    Log("▲DisplayItem  idx:" + std::to_string(item) + "  curIndex:" + std::to_string(current));
    const TArFormData& r = doc->Model().arForm[static_cast<std::size_t>(item)];
    const int code = GetTypeNumber(r[FM_TYPE]);
    // Comes before the test for an unchanged item, because a group's members can change while the
    // group itself stays on display.
    if (IsGroupKind(KindOf(r[FM_TYPE]))) s.choices = GroupChoices(doc->Model(), item);
    if (item == current) {
        Log("  idx = curIndex");
        return;
    }
    current = item;
    f.index = item;
    page = std::max(0, DesignerIndexOf(KindOf(r[FM_TYPE])));
    Log(" glShubetsu:" + std::to_string(code));
    // The type number doubles as the index into f.attribute; a number outside the array gives an
    // empty text, which hides the link part.
    LinkVisibility(code >= 0 && code < static_cast<int>(f.attribute.size()) ? f.attribute[static_cast<std::size_t>(code)]
                                                                           : std::string());
    PageConChange();
    if (code == KIND_RADIO || code == KIND_OPTION) s.initCheck = r[FM_INIT] == "on";
    s.fileButtons = FileButtonsOf(r[FM_FILE]);
    // The font group shows the item's own styles on both of its pages, so a
    // style click never writes another item's list.
    if (code == KIND_LABEL || code == KIND_OUTPUT) s.styles = StylesOf(r[FM_CONT]);
    if (code == KIND_TEXT) s.keyOption = KeyOptionOf(r[FM_OPTION]);
    // For these two kinds FM_INIT holds a count, not "on". With FM_KANREN filled, "8" gives 8 and
    // a text that is no number gives 5; with FM_KANREN empty it is 5 whatever FM_INIT says.
    if (code == KIND_RDGRP || code == KIND_SELECT) s.maxMember = r[FM_KANREN].empty() ? 5 : StrToIntDef(r[FM_INIT], 5);
    if (code == KIND_SUBMIT) {
        s.special = SpecialOf(r[FM_KANREN]);
        s.linkage = OptionRendou(doc->Model(), item);
    }
    // FM_LINK serves two purposes: "on" marks a required item, other text is a link with an
    // optional target.
    f.required = r[FM_LINK] == "on";
    ShowTarget();
    Log(" End DisplayItem");
}

// Takes over a single changed column from the model and leaves the other columns in f alone, so
// edits still waiting there survive. Calls for an item that is not on display are ignored.
void TItemDialog::ShowColumn(int item, int column) {
    if (!doc || item != current || f.index != item || item < 1 || item > doc->Model().glCount || column < 1 ||
        column > kListedItemColumns)
        return;
    const TArFormData& r = doc->Model().arForm[static_cast<std::size_t>(item)];
    f.column[static_cast<std::size_t>(column)] = r[static_cast<std::size_t>(column)];
    const int code = GetTypeNumber(r[FM_TYPE]);
    switch (column) {
    case FM_INIT:
        if (code == KIND_RADIO || code == KIND_CHECK || code == KIND_OPTION) s.initCheck = r[FM_INIT] == "on";
        if (code == KIND_RDGRP || code == KIND_SELECT) s.maxMember = r[FM_KANREN].empty() ? 5 : StrToIntDef(r[FM_INIT], 5);
        break;
    case FM_CONT:
        if (code == KIND_LABEL || code == KIND_OUTPUT) s.styles = StylesOf(r[FM_CONT]);
        break;
    case FM_OPTION:
        if (code == KIND_TEXT) s.keyOption = KeyOptionOf(r[FM_OPTION]);
        break;
    case FM_ZOKUSEI:
        if (code >= 0 && code < static_cast<int>(f.attribute.size())) {
            // Pattern and Module store the attribute's text itself; the other kinds store a code
            // that has to be turned into its name first.
            f.attribute[static_cast<std::size_t>(code)] =
                code == KIND_PATTERN || code == KIND_MODULE ? r[FM_ZOKUSEI] : GetZokuseiName(code, r[FM_ZOKUSEI]);
            LinkVisibility(f.attribute[static_cast<std::size_t>(code)]);
        }
        break;
    case FM_LINK:
        f.required = r[FM_LINK] == "on";
        ShowTarget();
        break;
    case FM_HIDE: f.hidden = r[FM_HIDE] == "on"; break;
    default: break;
    }
}

void TItemDialog::LinkVisibility(const std::string& text) {
    Log("● .SetLinkVisible :" + text);
    s.linkVisible = IsLinkAttribute(text);
    s.maxNote = MaxNote(text);
}

void TItemDialog::ShowTarget() {
    Log(".SetLinkTarget");
    std::string link, target;
    SplitLink(f.column[FM_LINK], link, target);
    s.targetLine = f.column[FM_LINK] == "on" ? 0 : TargetLineOf(target);
    // Filled only for a target the table lacks: for "a.html frame2" with no "frame2" line,
    // targetLine is -1 and rawTarget "frame2".
    s.rawTarget = s.targetLine < 0 ? target : std::string();
}

void TItemDialog::StartUpdate() {
    Log(".StartUpdate");
    // Index 0 means no item is loaded, so there is nothing an edit could belong to.
    if (f.index != 0) f.modified = true;
}

// Returns true only when something was written; without a marked edit, a document or a valid
// current item nothing is touched.
bool TItemDialog::DoneUpdate() {
    Log("DoneUpdate");
    if (f.index == 0 || !f.modified || !doc || current < 1 || current > doc->Model().glCount) return false;
    doc->SetSpPos(current);
    // Must come before the SpList test below, which decides by this row whether the list or only
    // the item is updated.
    doc->SetSpList(doc->ListRowOf(current));
    if (doc->SpList() >= 0) {
        doc->KoushinItem(f);
    } else {
        // A folded member has no row of its own: the item takes the fields.
        doc->EditToLView(current, -1, true, f);
        if (doc->Hooks()) doc->Hooks()->ItemUpdate(current);
    }
    // Cleared before applied runs, so a DoneUpdate called from that callback finds no edit and
    // does not write twice.
    f.modified = false;
    Log("(反映完了");
    doc->SetDispActive(true);
    if (applied) applied();
    return true;
}

// Sends one column of the current item to the direct callback without waiting for DoneUpdate;
// false when no document, item or callback is there.
bool TItemDialog::Direct(int column, const std::string& value) {
    if (!doc || f.index == 0 || !direct) return false;
    return direct(current, column, value);
}

void TItemDialog::AttributeChanged(const std::string& text) {
    Log("ComboLabelChange :" + text);
    if (text.empty() || f.index == 0) return;
    LinkVisibility(text);
    if (f.page >= 0 && f.page < static_cast<int>(f.attribute.size())) f.attribute[static_cast<std::size_t>(f.page)] = text;
    std::string code;
    GetZokuseiCode(f.page, text, code);
    // The column keeps the code while f.attribute keeps the displayed text; ShowColumn translates
    // back the other way.
    f.column[FM_ZOKUSEI] = code;
    if (active) Direct(FM_ZOKUSEI, code);
}

void TItemDialog::ValueEntered(const std::string& text) {
    f.column[FM_VALUE] = text;
    Direct(FM_VALUE, text);
}

void TItemDialog::HideClicked(bool on) {
    Log("CheckHideClick");
    f.hidden = on;
    f.column[FM_HIDE] = on ? "on" : "";
    if (!active) return;
    // Depends on active but not on f.modified, and runs before the new FM_HIDE value is passed on.
    if (!on && doc && doc->Hooks() && f.index != 0) doc->Hooks()->AddItemTDMember(current);
    // StartUpdate must have run before the click; otherwise the value stays in f and is not passed
    // on.
    if (f.modified) Direct(FM_HIDE, f.column[FM_HIDE]);
}

void TItemDialog::HissuClicked(bool on) {
    Log("CheckHissuClick");
    f.required = on;
    // Shares its column with the link, so either setting replaces a link and target held there.
    f.column[FM_LINK] = on ? "on" : "";
    if (active && f.modified) Direct(FM_LINK, f.column[FM_LINK]);
}

void TItemDialog::MaxMemberChanged(int n) {
    Log("SpMaxMemberChange");
    s.maxMember = n;
    f.column[FM_INIT] = std::to_string(n);
    if (active && f.modified) Direct(FM_INIT, f.column[FM_INIT]);
}

void TItemDialog::InitCheckClicked(bool on) {
    Log(" CheckInitClick");
    s.initCheck = on;
    f.column[FM_INIT] = on ? "on" : "";
    Direct(FM_INIT, f.column[FM_INIT]);
}

void TItemDialog::StyleClicked(int index, bool on) {
    if (index < 0 || index >= kStyles) return;
    s.styles[static_cast<std::size_t>(index)] = on;
    f.column[FM_CONT] = StyleList(s.styles);
    Log("CheckBClick :" + f.column[FM_CONT]);
    if (active) Direct(FM_CONT, f.column[FM_CONT]);
}

void TItemDialog::SpecialChosen(int index) {
    if (index < 0 || index >= kSpecials) return;
    s.special = index;
    f.column[FM_KANREN] = kSpecialValue[index];
    if (active) Direct(FM_KANREN, f.column[FM_KANREN]);
}

void TItemDialog::FileButtonClicked(int index, bool on) {
    if (index < 0 || index >= 3) return;
    s.fileButtons[static_cast<std::size_t>(index)] = on;
    // The index counts from 0, the text from 1: with the first and third pressed, index 1 switched
    // on gives "1;2;3".
    f.column[FM_FILE] = FileButtonText(s.fileButtons);
    if (active) Direct(FM_FILE, f.column[FM_FILE]);
}

// The reverse of FileButtonClicked: the text stays as typed and the buttons follow it. Nothing
// goes through Direct.
void TItemDialog::SetFileText(const std::string& text) {
    f.column[FM_FILE] = text;
    s.fileButtons = FileButtonsOf(text);
}

void TItemDialog::TargetChosen(int line, const std::string& typed) {
    f.modified = false;
    // A line above 0 takes the table's word, 0 means no target, and below 0 the typed text counts.
    const std::string target = line > 0 ? TargetWord(line) : line == 0 ? std::string() : JTrim(typed);
    std::string link, old;
    SplitLink(f.column[FM_LINK], link, old);
    // Without a target the link stands alone (no trailing blank).
    f.column[FM_LINK] = target.empty() ? link : link + " " + target;
    s.targetLine = line < 0 ? TargetLineOf(target) : line;
    s.rawTarget = s.targetLine < 0 ? target : std::string();
    if (active) Direct(FM_LINK, f.column[FM_LINK]);
}

void TItemDialog::LinkChosen(const std::string& column12) {
    f.column[FM_LINK] = column12;
    ShowTarget();
    if (active) Direct(FM_LINK, column12);
}

void TItemDialog::KeyOptionChosen(int index) {
    if (index < 0 || index >= kKeyOptions) return;
    s.keyOption = index;
    // Not passed to Direct; the value waits in f for DoneUpdate, which needs StartUpdate to have
    // marked the edit.
    f.column[FM_OPTION] = kKeyOptionValue[index];
}

// Follows a text entered for the shared column: "on" sets the required mark, an empty text removes
// it, and other text is split again into link and target. Only f and s change here.
void TItemDialog::Column12Changed(const std::string& text) {
    f.column[FM_LINK] = text;
    if (text == "on") {
        f.required = true;
        return;
    }
    if (text.empty()) f.required = false;
    ShowTarget();
}
