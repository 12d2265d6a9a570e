/*
 * Moves an entry's settings and items between its document and a set of dialog boxes with three
 * item lists. EntryKaiseki fills the boxes and lists, ShowRow copies a row into its page's edit
 * area, and the EditToList methods copy the area back. Two values kept per page tie these steps
 * together: listIndex names the list row and editing the item number behind it. Some edits reach
 * the item table at once, while row order, cleared lists and the remaining columns wait for
 * ExecRemake, which renumbers items by list position. ExecHanei runs the applying steps in their
 * order.
 */
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/designer/model/QuickEditModel.h"

#include <algorithm>

#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuTable.h"

// Entry 0 is the fallback for a mark that is not in the table, so it must stay the empty pair and
// stay first.
const TKeyMark kKeyMarks[6] = {{"", ""},
                               {"#AUTO", "自動採番"},
                               {"#KEY", "文字列"},
                               {"#2ND", "２次キー"},
                               {"#MATCH", "ﾏｯﾁﾝｸﾞ ｷｰ"},
                               {"#KEYWORD", "検索ｷｰﾜｰﾄﾞ"}};

// The search starts at 1 because 0 is the answer for "not found". The result can therefore index
// kKeyMarks without a check, and an unknown mark shows as an empty key box.
int GetInputKey(const std::string& mark) {
    for (int k = 1; k < 6; ++k)
        if (mark == kKeyMarks[k].mark) return k;
    return 0;
}

namespace {

const char* const kDataTypes[3] = {"TEXT", "FIREBIRD", "EXCEL"};
// The order is that of the mail array: EntryKaiseki and SetMailProperty pair the two by index, so
// both must change together.
const char* const kMailRows[9] = {"From(Mail)", "FromName", "To", "Cc", "Bcc", "ReplyTo", "Subject", "Header", "Footer"};
const char* const kDataRows[3] = {"保存ファイル名１", "保存ファイル名２", "保存ファイル名３"};
// Paired by index with the boxes arrays of LoadSettings and SaveSettings. Both treat index 5, the
// password, apart from the rest.
const char* const kSettingNames[7] = {"EditEtEntry", "EditEtUser", "EditDBServer", "EditDatabase",
                                      "EditDBUser", "EditDBPass", "EditDBTable"};

std::string On(bool b) { return b ? "on" : ""; }

// Text that is not a number gives 0. For item numbers that reads as "no item", since items count
// from 1.
int Number(const std::string& text) {
    int n = 0;
    return TryStrToInt(text, n) ? n : 0;
}

// The key box's text as the option column: the mark of a display text,
// anything else as it stands.
std::string KeyMarkOf(const std::string& text) {
    for (const TKeyMark& k : kKeyMarks)
        if (text == k.text) return k.mark;
    return text;
}

// The code depends on the item's kind as well as on the text, so callers that pass an item's
// FM_TYPE must have set that column first.
std::string AttributeCode(const std::string& keyword, const std::string& text) {
    std::string code;
    GetZokuseiCode(GetTypeNumber(keyword), text, code);
    return code;
}

// AddItem and EditToListInput take an empty result to mean that the display text names no known
// kind.
std::string Keyword(const std::string& display) {
    std::string keyword;
    GetTypeFromName(display, keyword);
    return keyword;
}

std::string DisplayOf(const char* keyword) {
    int code = 0;
    std::string display;
    GetTypeName(keyword, code, display);
    return display;
}

// The row at `index` of `list`, a new row at its end when `index` is past it.
TQuickRow* RowToWrite(TQuickList& list, int& index, const std::string& caption) {
    // -1 means that no row was shown or written yet, so there is nothing to update.
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(list.size())) {
        // index is a reference to the page's listIndex, so the new row becomes the remembered one.
        // With 3 rows, an index of 3 or more becomes 3, the position of the row appended next.
        index = static_cast<int>(list.size());
        list.emplace_back();
        list.back().caption = caption;
    }
    return &list[static_cast<std::size_t>(index)];
}

// What "更新" writes into the item of a list row: the attribute code for the
// item's own kind and columns 3, 4, 5, 12, 13, 11 from list columns 1, 2, 3,
// 7, 8, 6.
void RowToItem(const TQuickRow& r, TArFormData& it) {
    const auto& c = r.col;
    // Uses the item's FM_TYPE as it is now, so a changed kind has to be stored before this call.
    // Row, column, FM_CONT and FM_FILE are not written here.
    it[FM_ZOKUSEI] = AttributeCode(it[FM_TYPE], c[5]);
    it[FM_OPTION] = c[1];
    it[FM_VALUE] = c[2];
    it[FM_INIT] = c[3];
    it[FM_LINK] = c[7];
    it[FM_HIDE] = c[8];
    it[FM_KANREN] = c[6];
}

// The row's "ix" := the edited item (a row read from a system entry keeps its
// own); the item row "更新" writes, nullptr when there is none.
TArFormData* EditedItem(TQuickRow& r, int item, TEntryDoc& doc) {
    // Runs before the range check, so a row without an item gets "0" here, which later reads treat
    // as "no item".
    if (!r.fromSys) r.col[12] = std::to_string(item);
    if (item < 1 || item > doc.Model().glCount) return nullptr;
    return &doc.Model().arForm[static_cast<std::size_t>(item)];
}

// Looks for the digits 1 to 3 anywhere in the column: "2;3;" gives false, true, true.
void FileButtons(const std::string& column, bool (&file)[3]) {
    for (int k = 0; k < 3; ++k) file[k] = column.find(static_cast<char>('1' + k)) != std::string::npos;
}

}  // namespace

void TQuickEditModel::Initial() {
    memberRebuild = false;
    for (TQuickList& l : lists) l.clear();
    label = TLabelArea{};
    input = TInputArea{};
    submit = TSubmitArea{};
    std::fill(std::begin(listIndex), std::end(listIndex), -1);
    std::fill(std::begin(editing), std::end(editing), 0);
    std::fill(std::begin(canUpdate), std::end(canUpdate), false);
}

void TQuickEditModel::EraseGamen() {
    title.clear();
    html.clear();
    pageColor.clear();
    tableColor.clear();
    headColor.clear();
    oddColor.clear();
    evenColor.clear();
    kumikomi = ichiran = false;
    for (std::string& d : data) d.clear();
    for (std::string& m : mail) m.clear();
    // Initial clears the flag as well. It is set by the window command and not by the entry's
    // contents, so it has to survive a reload of the entry.
    const bool rebuild = memberRebuild;
    Initial();
    memberRebuild = rebuild;
}

void TQuickEditModel::EntryKaiseki(const TEntryDoc& doc) {
    // Must come first: it empties the lists and edit areas, so that no row number or pending edit
    // of the previous entry stays behind.
    EraseGamen();
    const TPropertyRows& p = doc.Model().props;
    // EraseGamen leaves this one alone. Without the reset, an entry that has no password of its
    // own would take over the one of the entry read before.
    entryPassword.clear();
    title = p.Value(2, "<TITLE>");
    html = p.Value(2, "組込HTML");
    // The tick box has no row of its own; it follows from the text. HaneiEntryInfo writes an empty
    // text when the box is off, which reads back here as off.
    kumikomi = !html.empty();
    pageColor = p.Value(2, "<BODY>Color");
    headColor = p.Value(3, "HeadColor");
    oddColor = p.Value(3, "TwoTone1");
    evenColor = p.Value(3, "TwoTone2");
    ichiran = !headColor.empty() || !oddColor.empty() || !evenColor.empty();
    tableColor = p.Value(3, "BGColor");
    for (int k = 0; k < 3; ++k) data[k] = p.Value(1, kDataRows[k]);
    const std::string& kind = p.Value(1, "種別");
    // A new entry (no kind yet) keeps its records in a text file.
    if (kind == "TEXT" || kind.empty()) {
        dataType = 0;
        radioData = 0;
    } else if (kind == "EXCEL") {
        dataType = 2;
        radioData = 4;
    } else {
        // Any other kind is treated as a Firebird database, not just "FIREBIRD".
        dataType = 1;
        radioData = 2;
        SplitDatabaseDir(p.Value(1, "保存ディレクトリ"), db.server, db.database);
        // The first data-file row holds table, user and, if present, password, parted by slashes.
        // "ORDERS/SYSDBA" gives table ORDERS and user SYSDBA and leaves rest empty, so the
        // password store is asked. A password in the row wins over the stored one.
        std::string rest = data[0];
        db.table = GetToken("/", rest);
        db.user = GetToken("/", rest);
        std::string stored;
        if (!rest.empty())
            entryPassword = rest;
        else if (ReadDBPassword(doc.User(), doc.EntryName(), stored))
            entryPassword = stored;
    }
    SortIntoQuickLists(doc.Model().arForm, doc.Model().glCount, lists);
    for (int k = 0; k < 9; ++k) mail[k] = p.Value(4, kMailRows[k]);
    nsEntry = p.Value(1, "認証(エントリ)");
    dataFile = p.Value(1, "データファイル");
    kigen = Number(p.Value(1, "保存期限"));
    group = p.Value(1, "ＩＤ名称");
}

void TQuickEditModel::IchiranChecked() {
    if (!headColor.empty() || !oddColor.empty() || !evenColor.empty()) return;
    headColor = "Orange";
    oddColor = "LightBlue";
    evenColor = "LightCyan";
}

// The same list column means different things on each page: column 7 is the link of a label but
// the required flag of an input or button, and column 3 is a size, a length or a message. The
// EditToList methods must use the same mapping in reverse.
bool TQuickEditModel::ShowRow(int page, int index) {
    if (page < 0 || page > 2 || index < 0 || index >= static_cast<int>(lists[page].size())) return false;
    const TQuickRow& r = lists[page][static_cast<std::size_t>(index)];
    const auto& c = r.col;
    if (page == kQuickLabel) {
        label.attribute = c[5];
        label.fontColor = c[1];
        label.text = c[2];
        // A size that is not a number shows as 4, the same default that TLabelArea has.
        label.size = StrToIntDef(c[3], 4);
        label.link = c[7];
        label.relation = c[6];
        label.hidden = c[8] == "on";
        label.row = c[10];
        label.column = c[11];
    } else if (page == kQuickInput) {
        input.kind = r.caption;
        input.attribute = c[5];
        // Only text items keep a key mark in the option column. For other kinds the column is
        // shown unchanged, and EditToListInput makes the same distinction on the way back.
        input.key = KindOfDisplay(r.caption) == KIND_TEXT ? kKeyMarks[GetInputKey(c[1])].text : c[1];
        input.relation = c[6];
        input.value = c[2];
        input.row = c[10];
        input.column = c[11];
        input.length = c[3];
        input.max = c[4];
        FileButtons(c[9], input.file);
        input.required = c[7] == "on";
        input.hidden = c[8] == "on";
        // The cookie box is no column of its own but the special value "$COOKIE", which stays
        // visible in the value box too.
        input.cookie = c[2] == "$COOKIE";
    } else {
        submit.attribute = c[5];
        submit.linkage = c[1];
        submit.parameter = c[4];
        submit.relation = c[6];
        submit.value = c[2];
        submit.message = c[3];
        FileButtons(c[9], submit.file);
        submit.required = c[7] == "on";
        submit.hidden = c[8] == "on";
    }
    listIndex[page] = index;
    // A row from a system entry carries a number that does not belong to this document's items. 0
    // keeps an update from overwriting an unrelated item; only the list row changes then.
    editing[page] = r.fromSys ? 0 : Number(c[12]);
    canUpdate[page] = true;
    return true;
}

void TQuickEditModel::InputKindChosen(const std::string& kind) {
    input.kind = kind;
    // Replaces the length and max boxes only; the rest of the edit area keeps what was typed.
    KindLengthDefaults(kind, input.length, input.max);
}

void TQuickEditModel::EditToListLabel(TEntryDoc& doc) {
    TQuickRow* r = RowToWrite(lists[kQuickLabel], listIndex[kQuickLabel], DisplayOf("Label"));
    if (!r) return;
    auto& c = r->col;
    c[5] = label.attribute;
    c[1] = label.fontColor;
    c[2] = label.text;
    c[3] = std::to_string(label.size);
    c[7] = label.link;
    c[6] = label.relation;
    c[8] = On(label.hidden);
    // Row and column stop at the list row, because RowToItem does not copy them. The item gets
    // them when ExecRemake runs.
    c[10] = label.row;
    c[11] = label.column;
    if (TArFormData* it = EditedItem(*r, editing[kQuickLabel], doc)) RowToItem(*r, *it);
}

void TQuickEditModel::EditToListInput(TEntryDoc& doc) {
    TQuickRow* r = RowToWrite(lists[kQuickInput], listIndex[kQuickInput], input.kind);
    if (!r) return;
    auto& c = r->col;
    // The kind may have been changed in the edit area, and ExecRemake derives the item's type from
    // this caption.
    r->caption = input.kind;
    c[5] = input.attribute;
    c[1] = KindOfDisplay(input.kind) == KIND_TEXT ? KeyMarkOf(input.key) : input.key;
    // A ticked cookie box overrides whatever the value box holds.
    c[2] = input.cookie ? "$COOKIE" : input.value;
    c[6] = input.relation;
    c[10] = input.row;
    c[11] = input.column;
    c[3] = input.length;
    c[4] = input.max;
    c[8] = On(input.hidden);
    c[7] = On(input.required);
    // With no file button pressed the column becomes "1"; with the second and third pressed it
    // becomes "2;3;".
    c[9] = FileNumberText(input.file);
    TArFormData* target = EditedItem(*r, editing[kQuickInput], doc);
    if (!target) return;
    TArFormData& it = *target;
    const std::string keyword = Keyword(input.kind);
    // Has to precede RowToItem, which looks up the attribute code by the item's type. A kind that
    // is not known leaves the old type in place.
    if (!keyword.empty()) it[FM_TYPE] = keyword;
    RowToItem(*r, it);
    it[FM_CONT] = c[4];
    it[FM_FILE] = c[9];
}

void TQuickEditModel::EditToListSubmit(TEntryDoc& doc) {
    TQuickRow* r = RowToWrite(lists[kQuickButton], listIndex[kQuickButton], DisplayOf("Submit"));
    if (!r) return;
    auto& c = r->col;
    c[5] = submit.attribute;
    c[1] = submit.linkage;
    c[2] = submit.value;
    // The parameter reaches only the list row here, as RowToItem does not copy column 4;
    // ExecRemake later puts it into FM_CONT.
    c[4] = submit.parameter;
    c[3] = submit.message;
    c[6] = submit.relation;
    c[7] = On(submit.required);
    c[8] = On(submit.hidden);
    if (TArFormData* it = EditedItem(*r, editing[kQuickButton], doc)) RowToItem(*r, *it);
}

bool TQuickEditModel::AddItem(int page, TEntryDoc& doc, std::string& message) {
    if (page != kQuickInput && page != kQuickButton) return false;
    const std::string kind = page == kQuickInput ? Keyword(input.kind) : "Submit";
    if (kind.empty()) {
        message = "種類が正しくありません: " + input.kind;
        return false;
    }
    message.clear();
    // A new item takes a row of its own below the table, so the page shows it
    // (the side area, row 0, is the designer's alone).
    int rows = 0, columns = 0;
    // Finds how far the table reaches. If the items go down to row 2, the new one is placed at row
    // 3, column 1.
    GyouRetsuKeisan(&doc.Model().arForm[0], doc.Model().glCount, doc.Model().arForm, rows, columns);
    if (!TItemEditor(doc).TsuikaItem(doc.Model().glCount, 0, 1, kind, nullptr, message)) return false;
    // Read again because TsuikaItem has raised the count; the new item is the last one.
    const int item = doc.Model().glCount;
    doc.Model().arForm[static_cast<std::size_t>(item)][FM_GYOU] = std::to_string(rows + 1);
    doc.Model().arForm[static_cast<std::size_t>(item)][FM_RETSU] = "1";
    // EditToListInput copies these boxes into the list row, and ExecRemake takes the item's place
    // from that row. With the old box values the item would move there on applying.
    if (page == kQuickInput) input.row = std::to_string(rows + 1), input.column = "1";
    editing[page] = item;
    // One past the last row makes RowToWrite append a row, while the item number set above makes
    // EditedItem link that row to the new item.
    listIndex[page] = static_cast<int>(lists[page].size());
    canUpdate[page] = true;
    if (page == kQuickInput) {
        EditToListInput(doc);
    } else {
        EditToListSubmit(doc);
        // The button page has no row and column boxes: its list row keeps
        // the item's place for the rebuild of the item table.
        TQuickRow& r = lists[page][static_cast<std::size_t>(listIndex[page])];
        r.col[10] = std::to_string(rows + 1);
        r.col[11] = "1";
    }
    return true;
}

void TQuickEditModel::ShiftAfter(int deleted) {
    // Only fills the last argument of ShiftAfterDelete; the numbers under edit are adjusted page
    // by page in the loop below.
    int none = 0;
    ShiftAfterDelete(lists, deleted, none);
    for (int page = 0; page < 3; ++page) {
        // All three pages are checked, since each can have an item open. After item 3 is deleted,
        // an edit area on item 5 belongs to item 4, and one on item 3 loses its update button.
        if (editing[page] == deleted) {
            editing[page] = 0;
            canUpdate[page] = false;
        } else if (editing[page] > deleted) {
            --editing[page];
        }
    }
}

bool TQuickEditModel::DeleteRow(int page, TEntryDoc& doc, std::string& message) {
    TQuickList& l = lists[page];
    const int index = listIndex[page];
    if (index < 0 || index >= static_cast<int>(l.size())) {
        message = "アイテムが選択されていません";
        return false;
    }
    // A copy, because the row is erased next and its item number is still needed afterwards.
    const TQuickRow row = l[static_cast<std::size_t>(index)];
    l.erase(l.begin() + index);
    // Deleting the last row moves the selection up to the new last one; an emptied list gives -1,
    // which means no selection.
    if (listIndex[page] >= static_cast<int>(l.size())) listIndex[page] = static_cast<int>(l.size()) - 1;
    message.clear();
    const int item = row.fromSys ? 0 : Number(row.col[12]);
    // A row without an item in this document, such as one from a system entry, only leaves the
    // list.
    if (item < 1 || item > doc.Model().glCount) return true;
    // SakujoItem is given no item number; this mark tells it which item to remove.
    doc.Model().arForm[static_cast<std::size_t>(item)][TBLNUM] = "on";
    if (!TItemEditor(doc).SakujoItem({}, false, message)) return false;
    // Only after the item is gone do the later items have their lower numbers, which the rows and
    // edit areas now have to follow.
    ShiftAfter(item);
    return true;
}

// Changes the list order only. The items take the new order, and with it their new numbers, in
// ExecRemake.
bool TQuickEditModel::MoveRow(int page, bool up) { return MoveQuickRow(lists[page], listIndex[page], up); }

// Unlike DeleteRow, this leaves the item table alone. The items behind the cleared rows disappear
// at the next ExecRemake, which keeps only listed items and those that belong to no list.
void TQuickEditModel::AllErase(int page) {
    lists[page].clear();
    listIndex[page] = -1;
    editing[page] = 0;
    canUpdate[page] = false;
    if (page == kQuickInput) input = TInputArea{};
}

void TQuickEditModel::MailExample() {
    // Clears what the user had entered, so Cc, Bcc and ReplyTo (3 to 5), which the example does
    // not fill, end up empty.
    for (std::string& m : mail) m.clear();
    mail[0] = "order@example.jp";
    mail[1] = "メール転送(Kelvodra)";
    mail[2] = "$MAIL";
    mail[6] = "オーダー";
    mail[7] = "受付完了しました";
    mail[8] = "$LINKENTRY";
}

bool TQuickEditModel::HaneiEntryInfo(TEntryDoc& doc, std::string& message) {
    TPropertyRows& p = doc.Model().props;
    p.SetValue(2, "<TITLE>", title);
    p.SetValue(2, "組込HTML", kumikomi ? html : std::string());
    p.SetValue(2, "<BODY>Color", pageColor);
    p.SetValue(3, "BGColor", tableColor);
    p.SetValue(3, "HeadColor", headColor);
    p.SetValue(3, "TwoTone1", oddColor);
    p.SetValue(3, "TwoTone2", evenColor);
    for (int k = 0; k < 3; ++k) p.SetValue(1, kDataRows[k], data[k]);
    // A value outside the combo box's range is saved as "FIREBIRD".
    const int type = dataType >= 0 && dataType < 3 ? dataType : 1;
    p.SetValue(1, "種別", kDataTypes[type]);
    message.clear();
    if (radioData == 2) {
        p.SetValue(1, "保存ディレクトリ", JoinDatabaseDir(db.server, db.database));
        const std::string tableUser = db.table + "/" + db.user;
        const std::string password = DBPassword();
        // The password is put into the row only for a moment, so that MoveDBPassword can take it
        // from there into the store. "ORDERS/SYSDBA" is what remains in the row.
        p.SetValue(1, "保存ファイル名１", password.empty() ? tableUser : tableUser + "/" + password);
        if (!MoveDBPassword(p, etUser, etEntry, message)) {
            // If the store refuses, the row is written again without the password, so that it does
            // not stay readable in the entry's properties.
            p.SetValue(1, "保存ファイル名１", tableUser);
            return false;
        }
    } else if (radioData == 0) {
        // A text file has no database directory, so a value left from an earlier Firebird setting
        // is emptied. The other kinds leave this row as it is.
        p.SetValue(1, "保存ディレクトリ", "");
        p.SetValue(1, "保存ファイル名１", data[0]);
    }
    return true;
}

bool TQuickEditModel::ExecRemake(TEntryDoc& doc, std::string& message) {
    TEntryModel& m = doc.Model();
    const int oldCount = m.glCount;
    // The items no list holds stay, after the buttons.
    std::vector<int> unlisted;
    for (int i = 1; i <= oldCount; ++i)
        if (QuickListOf(m.arForm[static_cast<std::size_t>(i)]) < 0) unlisted.push_back(i);
    const std::size_t listed = lists[0].size() + lists[1].size() + lists[2].size();
    const int count = static_cast<int>(listed + unlisted.size());
    // Checked before anything is changed, so a refusal leaves the document as it was.
    if (count > kMaxItems) {
        message = "MAX Item Over";
        return false;
    }
    auto oldNumber = [&](const TQuickRow& r) {
        const int ix = r.fromSys ? 0 : Number(r.col[12]);
        return ix >= 1 && ix <= oldCount ? ix : 0;
    };
    // The table is refilled in place and rows may have moved either way, so the sources are read
    // from a copy; otherwise an item could be overwritten before it is moved.
    const TArForm old = m.arForm;
    // Maps old item numbers to new ones. An entry that stays 0 marks an item that is gone.
    std::vector<int> conv(static_cast<std::size_t>(std::max(oldCount, 0)) + 1, 0);
    if (static_cast<int>(m.arForm.size()) < count + 3) m.arForm.resize(static_cast<std::size_t>(count) + 3);
    int n = 0;
    for (int page = 0; page < 3; ++page) {
        int owner = 0;  // the nearest RdGrp or Select above, by its new number (0 none)
        for (TQuickRow& r : lists[page]) {
            ++n;
            const int from = oldNumber(r);
            TArFormData& it = m.arForm[static_cast<std::size_t>(n)];
            // Starting from the old item keeps the columns that the lists do not carry. A row
            // without an item starts empty.
            it = from ? old[static_cast<std::size_t>(from)] : TArFormData{};
            const auto& c = r.col;
            it[FM_NO] = ZeroPad(n, 3);
            it[FM_TYPE] = Keyword(r.caption);
            const TItemKind kind = KindOf(it[FM_TYPE]);
            // Pattern items keep the attribute text itself; for other kinds the list's text is
            // turned into a code, which needs the type set just above.
            it[FM_ZOKUSEI] = kind == KIND_PATTERN ? c[5] : AttributeCode(it[FM_TYPE], c[5]);
            const int columns[10] = {FM_OPTION, FM_VALUE, FM_INIT, FM_CONT, FM_GYOU, FM_RETSU,
                                     FM_KANREN, FM_LINK, FM_HIDE, FM_FILE};
            // Read in step with the array above: the fifth pair, for example, puts list column 10
            // into FM_GYOU.
            const int fromList[10] = {1, 2, 3, 4, 10, 11, 6, 7, 8, 9};
            for (int k = 0; k < 10; ++k) it[columns[k]] = c[fromList[k]];
            if (page == kQuickInput) {
                if (IsGroupKind(kind)) {
                    // A group carries its own item number in FM_OPTION, so the value just copied
                    // from the list is out of date after renumbering and is replaced.
                    it[FM_OPTION] = std::to_string(n);
                    owner = n;
                } else if (owner != 0 && IsMemberKind(kind)) {
                    // Members belong to the nearest group above them in the list, so moving a row
                    // past a group changes its owner. If the group is now item 7, the options
                    // below it get "7". A member above the first group keeps the value it had.
                    it[FM_HAICHI] = std::to_string(owner);
                }
            }
            if (from) conv[static_cast<std::size_t>(from)] = n;
        }
    }
    for (int from : unlisted) {
        ++n;
        m.arForm[static_cast<std::size_t>(n)] = old[static_cast<std::size_t>(from)];
        m.arForm[static_cast<std::size_t>(n)][FM_NO] = ZeroPad(n, 3);
        conv[static_cast<std::size_t>(from)] = n;
    }
    // When the table has shrunk, the rows past the new end still hold old items and are emptied.
    for (int i = n + 1; i <= oldCount; ++i) m.arForm[static_cast<std::size_t>(i)] = TArFormData{};
    m.glCount = n;

    // IrekaeTDMember over every cell record: each number through the map,
    // "0" for one without a new number; breaks kept; whole tokens dropped at
    // the size limit.
    TEditNotes notes;
    for (int cell = 0; cell < static_cast<int>(m.arTDParm.size()); ++cell) {
        std::vector<std::string> tokens;
        for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember))) {
            int old = 0;
            if (t == "-") {
                // With old item 3 moved to 1, 250 to 249, 255 to 259 and item 5 removed,
                // "3;250;5;-;255;" becomes "1;249;0;-;259;". A token that is neither a break nor a
                // non-zero number is left out, so that 0 vanishes at the next rebuild.
                tokens.push_back(t);
            } else if (TryStrToInt(t, old) && old != 0) {
                const int to = old > 0 && old <= oldCount ? conv[static_cast<std::size_t>(old)] : 0;
                tokens.push_back(std::to_string(to));
            }
        }
        StoreMembers(m, cell, tokens, notes);
    }

    // The lists now stand for the new items.
    int k = 0;
    for (int page = 0; page < 3; ++page) {
        for (TQuickRow& r : lists[page]) {
            // Counts through the pages in the same order as the rebuild above, so each row gets
            // the number its item now has. Without this, a second apply or an update would reach
            // the wrong items.
            r.col[12] = std::to_string(++k);
            r.fromSys = false;
        }
        const int at = listIndex[page];
        editing[page] = at >= 0 && at < static_cast<int>(lists[page].size())
                            ? Number(lists[page][static_cast<std::size_t>(at)].col[12])
                            : 0;
    }
    // A successful rebuild can still return a message: the last note from storing the member
    // lists.
    message = notes.lines.empty() ? std::string() : notes.lines.back();
    return true;
}

void TQuickEditModel::SetMailProperty(TEntryDoc& doc) const {
    for (int k = 0; k < 9; ++k) doc.Model().props.SetValue(4, kMailRows[k], mail[k]);
}

void TQuickEditModel::SetToNinshouProperty(TEntryDoc& doc) const {
    TPropertyRows& p = doc.Model().props;
    p.SetValue(1, "認証(エントリ)", nsEntry);
    p.SetValue(1, "データファイル", dataFile);
    // The period is kept as a number, so a row that was empty or not numeric is written back as
    // "0".
    p.SetValue(1, "保存期限", std::to_string(kigen));
    p.SetValue(1, "ＩＤ名称", group);
}

bool TQuickEditModel::ExecHanei(TEntryDoc& doc, bool& rebuild, std::string& message) {
    rebuild = false;
    std::string info;
    // A password that could not be stored does not stop the apply. The items, mail and
    // authentication rows are still written, and the failure is reported at the end.
    const bool infoOk = HaneiEntryInfo(doc, info);
    // Returning here leaves memberRebuild set, so the next successful apply still asks for the
    // member rebuild.
    if (!ExecRemake(doc, message)) return false;
    SetMailProperty(doc);
    SetToNinshouProperty(doc);
    rebuild = memberRebuild;
    memberRebuild = false;
    if (!infoOk) message = info;
    return infoOk;
}

void TQuickEditModel::LoadSettings(reg::TRegIniFile& r) {
    std::string* boxes[7] = {&etEntry, &etUser, &db.server, &db.database, &db.user, &db.password, &db.table};
    for (int k = 0; k < 7; ++k) {
        // The password goes to rememberedPassword and not to its box, so the box stays empty and a
        // loaded password is not taken for a typed one.
        if (k == 5) continue;
        *boxes[k] = r.ReadString("Setting", std::string("fmEntry.") + kSettingNames[k], *boxes[k]);
    }
    rememberedPassword = sec::ReadPasswordSetting("Setting", "fmEntry.EditDBPass");
}

// Since the entry's own password comes right after the box, applying with an empty box writes that
// password back instead of dropping it.
std::string TQuickEditModel::DBPassword() const {
    if (!db.password.empty()) return db.password;
    if (!entryPassword.empty()) return entryPassword;
    if (!rememberedPassword.empty()) return rememberedPassword;
    return sec::DefaultDBPassword();
}

bool TQuickEditModel::SaveSettings(reg::TRegIniFile& r, std::string& message) const {
    const std::string* boxes[7] = {&etEntry, &etUser, &db.server, &db.database, &db.user, &db.password, &db.table};
    bool ok = true;
    for (int k = 0; k < 7; ++k) {
        std::string value = *boxes[k];
        if (k == 5) {
            if (value.empty()) continue;  // a box left empty keeps the remembered password
            std::string err;
            const std::string plain = value;
            if (!sec::ProtectText(plain, value, err)) {
                message = "パスワードを保存できません: " + err;
                ok = false;
                // Only the password is skipped when it cannot be protected, and it is never
                // written in plain form. The other boxes are still saved, and the result is false.
                continue;
            }
        }
        r.WriteString("Setting", std::string("fmEntry.") + kSettingNames[k], value);
    }
    return ok;
}
