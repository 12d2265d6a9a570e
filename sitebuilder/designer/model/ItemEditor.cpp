/*
 * Edits the numbered item table of a TEntryDoc: inserts, deletes, moves, changes kinds, builds
 * radio groups and replaces a group's choices. Items are arForm[1..glCount], and members share the
 * FM_HAICHI value of their group item. An edit checks its arguments first, then typically opens a
 * Command, takes a Snapshot, changes the rows and refreshes the list. Deletions and moves are
 * written as a list of old item numbers in their new order, which Reorder applies before Renumber
 * passes the old-to-new numbers on. Rows marked "on" in TBLNUM stay until BangouFurinaoshi or
 * SakujoItem removes them.
 */
#include "sitebuilder/designer/model/ItemEditor.h"

#include <algorithm>
#include <numeric>

#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/EntryDoc.h"

// conv is indexed by the old item number and gives the new one. The table and the region copy must
// both get the same conv, or they would name different items; the notes are shown only after both
// are done.
void TItemEditor::Renumber(const std::vector<int>& conv) {
    TEditNotes notes;
    doc_.Table().Renumber(conv, notes);
    // The region copy keeps naming the items it picked.
    doc_.Buffer().Renumber(conv);
    for (const std::string& s : notes.lines) doc_.Message(s);
}

// order holds the old numbers of the items to keep, in their new sequence; an item left out of it
// is dropped. The returned conv lets a caller follow an item to its new number.
std::vector<int> TItemEditor::Reorder(const std::vector<int>& order) {
    const std::vector<int> conv = doc_.Table().Reorder(order);
    Renumber(conv);
    return conv;
}

// ---- Insertion -----------------------------------------------------------------------------

std::string TItemEditor::SetDefaultValue(const std::string& kind, const std::string& valueBox) {
    switch (KindOf(kind)) {
        case KIND_LABEL: return "ラベル";
        case KIND_SUBMIT: return "ボタン";
        case KIND_CHECK: return "チェック";
        case KIND_RADIO: return "ラジオ";
        // An image has no fixed caption, so it starts with what the value box holds; kinds not
        // listed here start empty.
        case KIND_IMAGE: return valueBox;
        default: return "";
    }
}

// Moves an insertion point that stands on a group item to the end of that group, so that a new
// item does not split it from its members. With a RdGrp at 3 and its radios at 4 to 6, position 3
// becomes 6. The result is false when the position is out of range or not on a group item, and
// position is then unchanged.
bool TItemEditor::CheckInsert(int& position) const {
    if (position < 1 || position > doc_.Model().glCount) return false;
    const TArFormData& boss = doc_.Model().arForm[static_cast<std::size_t>(position)];
    const TItemKind group = KindOf(boss[FM_TYPE]);
    if (!IsGroupKind(group)) return false;
    int last = position;
    while (last + 1 <= doc_.Model().glCount && doc_.Model().arForm[static_cast<std::size_t>(last + 1)][FM_HAICHI] == boss[FM_HAICHI])
        ++last;
    // A group without members keeps its position, and so does one whose run of equal FM_HAICHI
    // values ends in another kind.
    if (last != position && KindOf(doc_.Model().arForm[static_cast<std::size_t>(last)][FM_TYPE]) == MemberKindOf(group)) {
        doc_.Log(" BossItem => index:" + std::to_string(last));
        position = last;
    }
    return true;
}

// Counts the group item plus the members directly behind it, so a head at 3 with members at 4 and
// 5 gives 3. The count is 1 while Tenkai() is set or when the item number is out of range.
int TItemEditor::HyoukaGroupFromIndex(int item) const {
    if (doc_.Tenkai() || item < 1 || item > doc_.Model().glCount) return 1;
    const TArFormData& head = doc_.Model().arForm[static_cast<std::size_t>(item)];
    const TItemKind member = MemberKindOf(KindOf(head[FM_TYPE]));
    int n = 1;
    while (item + n <= doc_.Model().glCount) {
        const TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(item + n)];
        if (KindOf(r[FM_TYPE]) != member || r[FM_HAICHI] != head[FM_HAICHI]) break;
        ++n;
    }
    doc_.Log("  Count:" + std::to_string(n));
    return n;
}

std::vector<int> TItemEditor::OpenRows(int position, int count) {
    // Decided against the old item count, before the rows are opened. When the new rows go behind
    // the last item nothing shifts, so no renumbering is needed.
    const bool moves = position < doc_.Model().glCount;
    const std::vector<int> conv = doc_.Table().OpenRows(position, count);
    if (moves) Renumber(conv);
    return conv;
}

// Inserts count items of one kind behind position, filled from the dialog's fields, from a copied
// item or from defaults. CreateListItem and Hannei both build on it; it leaves the consistency
// check and the list display to them.
bool TItemEditor::TsuikaItem(int position, int copySource, int count, const std::string& kind,
                           const TItemFields* dialog, std::string& message) {
    doc_.Log("TsuikaItem  ix:" + std::to_string(position) + " orgIx:" + std::to_string(copySource) +
        "  count:" + std::to_string(count) + "  List:" + std::to_string(doc_.SpList()));
    if (count < 1) return false;
    // Tested before anything is touched, so a refused insertion leaves the items as they were.
    if (doc_.Model().glCount + count > kMaxItems) {
        message = kMaxItemOverMessage;
        doc_.Message(message);
        return false;
    }
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    // The result is not needed: position is either moved behind the group or left alone, and the
    // clamp below brings it into 0..glCount, where 0 means before the first item.
    CheckInsert(position);
    position = std::clamp(position, 0, doc_.Model().glCount);
    doc_.Snapshot(1, 0);

    // Has to be read before OpenRows, which makes room for the new items.
    const bool hadItems = doc_.Model().glCount > 0;
    const std::vector<int> conv = OpenRows(position, count);
    // A source behind the insertion point has moved: with two rows opened after 3, old item 5 is
    // now 7.
    if (copySource > 0 && copySource < static_cast<int>(conv.size())) copySource = conv[static_cast<std::size_t>(copySource)];

    doc_.Log("  追加処理");
    const TArFormData& at = doc_.Model().arForm[static_cast<std::size_t>(position)];
    std::string row = "1", column = "1", table = "1";
    // New items take cell and table from the item they follow; at position 0 that is row 0 of
    // arForm. A drop cell, when given, overrides row and column below but not the table.
    if (hadItems) row = at[FM_GYOU], column = at[FM_RETSU], table = at[TBLNUM];
    if (!doc_.DropRow().empty()) row = doc_.DropRow();
    if (!doc_.DropColumn().empty()) column = doc_.DropColumn();
    const TItemKind newKind = KindOf(kind);
    for (int k = 1; k <= count; ++k) {
        const int r = position + k;
        TArFormData& it = doc_.Model().arForm[static_cast<std::size_t>(r)];
        it[FM_TYPE] = kind;
        // A new Option or Radio joins the group found for the row before it. From the second new
        // item on, that row is the one just inserted, so the whole batch ends up in the same
        // group. Without a group, the insertion position itself becomes the group number.
        if (IsMemberKind(newKind)) {
            int group = 0, pos = 0;
            if (position != 0 && GetGroupNumber(doc_.Model().arForm, r - 1, group, pos))
                it[FM_HAICHI] = std::to_string(group);
            else
                it[FM_HAICHI] = std::to_string(position);
        }
        it[FM_VALUE] = dialog ? doc_.ValueBox() : SetDefaultValue(kind, doc_.ValueBox());
        it[FM_NO] = std::to_string(r);
        it[FM_GYOU] = row;
        it[FM_RETSU] = column;
        it[TBLNUM] = table;
        if (newKind == KIND_IMAGE) {
            it[FM_INIT] = doc_.Model().arForm[0][FM_INIT];
            it[FM_CONT] = doc_.Model().arForm[0][FM_CONT];
        }
        // Row 0 remembers number, kind and table of the newest item, so after the loop it
        // describes the last one inserted.
        doc_.Model().arForm[0][FM_NO] = std::to_string(r);
        doc_.Model().arForm[0][FM_TYPE] = kind;
        doc_.Model().arForm[0][TBLNUM] = table;
        doc_.Log("arForm[" + std::to_string(r) + "][TBLNUM]:" + table + " 行:" + row + " 列:" + column);
        if (dialog) {
            // A copy, so that the caller's fields stay as they are. The kind is set explicitly
            // because the fields may belong to another one: Hannei passes the group's fields while
            // inserting its members.
            TItemFields f = *dialog;
            f.column[FM_TYPE] = kind;
            doc_.EditToLView(r, -1, false, f);
        } else if (copySource > 0 && copySource <= doc_.Model().glCount && copySource != r) {
            doc_.Log(" コピー新規");
            const TArFormData& src = doc_.Model().arForm[static_cast<std::size_t>(copySource)];
            // Kind, cell and relation are left out of the copy, so the new item keeps the
            // requested kind and its own place and does not take over the source's relation.
            for (int c = 1; c <= kListedItemColumns; ++c)
                if (c != FM_TYPE && c != FM_GYOU && c != FM_RETSU && c != FM_KANREN)
                    it[static_cast<std::size_t>(c)] = src[static_cast<std::size_t>(c)];
        }
    }
    doc_.Log("glCount = " + std::to_string(doc_.Model().glCount));
    BangouFurinaoshi();
    doc_.Log(" End of TsuikaItem");
    return true;
}

bool TItemEditor::CreateListItem(int copySource, int count, const std::string& kind, const TItemFields* dialog,
                               std::string& message) {
    TEntryDoc::Command cmd(doc_);
    const int position = doc_.SpPos();
    // Must be read before the insertion changes the item count. At the end the selection goes to
    // the new last item; otherwise it moves on by count, so position 3 with two new items selects
    // 5.
    const bool atEnd = position >= doc_.Model().glCount;
    if (!TsuikaItem(position, copySource, count, kind, dialog, message)) return false;
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    doc_.SetSpPos(atEnd ? doc_.Model().glCount : std::min(position + count, doc_.Model().glCount));
    message = "追加完了";
    return true;
}

// ---- Deletion and numbers --------------------------------------------------------------------

std::vector<int> TItemEditor::BangouFurinaoshi() {
    // Drops the rows marked "on" in TBLNUM and closes the gaps; when none is marked, only the
    // numbers are rewritten, as three digits. With item 2 of 5 marked, the order is 1, 3, 4, 5.
    // The result maps old numbers to new ones in both cases.
    doc_.Log("BangouFurinaoshi glCount:" + std::to_string(doc_.Model().glCount));
    TEntryDoc::DispScope scope(doc_);
    std::vector<int> order;
    for (int i = 1; i <= doc_.Model().glCount; ++i)
        if (doc_.Model().arForm[static_cast<std::size_t>(i)][TBLNUM] != "on") order.push_back(i);
    std::vector<int> conv;
    if (static_cast<int>(order.size()) != doc_.Model().glCount) {
        conv = Reorder(order);
    } else {
        // Slot 0 is included so that conv can be indexed directly by item number; here each item
        // maps to itself.
        conv.resize(static_cast<std::size_t>(doc_.Model().glCount) + 1);
        std::iota(conv.begin(), conv.end(), 0);
        for (int i = 1; i <= doc_.Model().glCount; ++i) doc_.Model().arForm[static_cast<std::size_t>(i)][FM_NO] = ZeroPad(i, 3);
    }
    // A listed Option under the Select before it stands where the Select does.
    const TArFormData* select = nullptr;
    // Fetched after the reordering, because IsFolded is asked about the new item numbers below.
    const TItemListView list = doc_.ListView();
    for (int i = 1; i <= doc_.Model().glCount; ++i) {
        TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(i)];
        const TItemKind kind = KindOf(r[FM_TYPE]);
        if (kind == KIND_SELECT) select = &r;
        // The last Select seen stays in force past items of other kinds, so the group value must
        // match before an Option takes over its cell.
        if (kind == KIND_OPTION && !list.IsFolded(i) && select && r[FM_HAICHI] == (*select)[FM_HAICHI]) {
            r[FM_GYOU] = (*select)[FM_GYOU];
            r[FM_RETSU] = (*select)[FM_RETSU];
        }
    }
    doc_.Log(" End of 番号振り直し");
    return conv;
}

bool TItemEditor::SakujoItem(const std::vector<int>& selected, bool withGroups, std::string& message) {
    doc_.Log("■SakujoItem■  " + std::to_string(doc_.SpPos()));
    // Flags instead of a list, so an item that is selected twice, or both selected and a member of
    // a selected group, is counted and removed once.
    std::vector<bool> gone(static_cast<std::size_t>(doc_.Model().glCount) + 1, false);
    int n = 0;
    if (withGroups) {
        for (int item : selected) {
            if (item < 1 || item > doc_.Model().glCount) continue;
            if (!gone[static_cast<std::size_t>(item)]) gone[static_cast<std::size_t>(item)] = true, ++n;
            const TItemKind kind = KindOf(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE]);
            if (!IsGroupKind(kind)) continue;
            doc_.Log(" GROUP=======");
            const TItemKind member = MemberKindOf(kind);
            // The members are taken as the unbroken run of the member kind behind the group item;
            // the first item of another kind ends it.
            for (int k = item + 1; k <= doc_.Model().glCount && KindOf(doc_.Model().arForm[static_cast<std::size_t>(k)][FM_TYPE]) == member; ++k)
                if (!gone[static_cast<std::size_t>(k)]) gone[static_cast<std::size_t>(k)] = true, ++n;
        }
    } else {
        // Without groups the selection is not used at all: the rows marked "on" in TBLNUM are the
        // ones to go.
        for (int i = 1; i <= doc_.Model().glCount; ++i)
            if (doc_.Model().arForm[static_cast<std::size_t>(i)][TBLNUM] == "on") gone[static_cast<std::size_t>(i)] = true, ++n;
    }
    if (n == 0) {
        message = "アイテムが選択されていません";
        return false;
    }
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    std::vector<int> order;
    for (int i = 1; i <= doc_.Model().glCount; ++i)
        if (!gone[static_cast<std::size_t>(i)]) order.push_back(i);
    Reorder(order);
    BangouFurinaoshi();
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    doc_.SetStatus(1, message = "削除完了:" + std::to_string(n) + "件");
    return true;
}

// Deletes the run first..first + count - 1. A run that reaches past the end is cut: first 4 and
// count 5 in a list of 6 removes items 4 to 6 and reports 3.
bool TItemEditor::ItemSakujo(int first, int count, std::string& message) {
    doc_.Log("ItemSakujo delNum:" + std::to_string(first) + "  count:" + std::to_string(count));
    if (count <= 0 || first < 1 || first > doc_.Model().glCount) {
        message = "アイテムが選択されていません";
        return false;
    }
    std::vector<int> selected;
    for (int i = first; i < first + count && i <= doc_.Model().glCount; ++i) selected.push_back(i);
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    std::vector<int> order;
    for (int i = 1; i <= doc_.Model().glCount; ++i)
        if (i < first || i >= first + count) order.push_back(i);
    Reorder(order);
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    doc_.Log("End ItemSakujo");
    doc_.SetStatus(1, message = "削除完了:" + std::to_string(selected.size()) + "件");
    return true;
}

// Only marks the members that follow the item; the rows stay in the table until BangouFurinaoshi
// or SakujoItem without groups takes the marked ones out.
void TItemEditor::DeleteOptionRadio(int item, const std::string& kind) {
    doc_.Log("DeleteOptionRadio ix:" + std::to_string(item) + "  tp:" + kind);
    if (item < 1 || item > doc_.Model().glCount) return;
    // Goes through a number so that a zero-padded "003" compares equal to a member's "3"; text
    // that is no number becomes "0".
    const std::string owner = std::to_string(StrToIntDef(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_HAICHI], 0));
    for (int i = item + 1; i <= doc_.Model().glCount; ++i) {
        TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(i)];
        if (r[FM_HAICHI] != owner || r[FM_TYPE] != kind) break;
        r[TBLNUM] = "on";
        doc_.Log(" 削除対象(Radio)ix:" + std::to_string(i));
    }
}

// ---- Moving ----------------------------------------------------------------------------------

bool TItemEditor::MoveItem(int from, int size, int to, std::string& message) {
    doc_.Log("MoveItem  From:" + std::to_string(from) + "  To:" + std::to_string(to) + "  Ct:" + std::to_string(size));
    if (to == from) return false;
    if (from < 1 || size < 1 || from + size - 1 > doc_.Model().glCount || to < 0 || to > doc_.Model().glCount) {
        message = "移動できません";
        return false;
    }
    // A target within the moved block has no meaning, since those items leave their place. For a
    // block of 3 from item 4, targets 5 and 6 are refused.
    if (to > from && to < from + size) {
        message = "グループの中へは移動できません";
        doc_.SetStatus(1, message);
        return false;
    }
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    std::vector<int> order;
    if (to == 0)
        for (int k = 0; k < size; ++k) order.push_back(from + k);
    // The target is an old number and the block goes right behind it. Moving 2 items from 2 to 5
    // in a list of 6 gives the order 1, 4, 5, 2, 3, 6. Target 0 is handled above, as the loop
    // never reaches it.
    for (int i = 1; i <= doc_.Model().glCount; ++i) {
        if (i >= from && i < from + size) continue;
        order.push_back(i);
        if (i == to)
            for (int k = 0; k < size; ++k) order.push_back(from + k);
    }
    Reorder(order);
    BangouFurinaoshi();
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    message = "From:" + ZeroPad(from, 3) + "  To:" + ZeroPad(to, 3);
    doc_.SetStatus(1, message);
    return true;
}


// ---- Kinds and groups -------------------------------------------------------------------------

int TItemEditor::ChangeListAll(const std::vector<int>& selected, const std::string& value, int column) {
    doc_.Log("ChangeListAll " + value + " " + std::to_string(column));
    if (column < 1 || column > kListedItemColumns) return 0;
    int n = 0;
    // Counted ahead of the change so that no snapshot is taken when the selection holds no valid
    // item.
    for (int item : selected)
        if (item >= 1 && item <= doc_.Model().glCount) ++n;
    if (n == 0) return 0;
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    for (int item : selected) {
        if (item < 1 || item > doc_.Model().glCount) continue;
        doc_.Model().arForm[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)] = value;
        // A group item that changes kind takes its members along, otherwise a new RdGrp would be
        // left with Options.
        if (column == FM_TYPE && IsGroupKind(KindOf(value))) ChangeMemberType(value, item + 1);
    }
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    return n;
}

// Turns the run of items starting at first from the other member kind into the one that fits kind:
// for "RdGrp", Options become Radios. It stops at the first item that is not of the old kind, so
// members that already fit are left alone.
void TItemEditor::ChangeMemberType(const std::string& kind, int first) {
    const TItemKind member = MemberKindOf(KindOf(kind));
    const TItemKind old = member == KIND_RADIO ? KIND_OPTION : KIND_RADIO;
    for (int i = first; i >= 1 && i <= doc_.Model().glCount; ++i) {
        TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(i)];
        if (KindOf(r[FM_TYPE]) != old) break;
        r[FM_TYPE] = KeywordOf(member);
    }
}

void TItemEditor::Radio1Click(int item) {
    if (item < 1 || item > doc_.Model().glCount) return;
    // FM_HAICHI is read as the item number of the group, so the radios are expected right behind
    // it. Clicking 5 in a group at 3 with radios 4 to 6 sets 5 to "on" and empties 4 and 6.
    const int owner = StrToIntDef(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_HAICHI], 0);
    doc_.Log("Radio1Click  ix:" + std::to_string(item) + " RgIx:" + std::to_string(owner));
    TEntryDoc::Command cmd(doc_);
    doc_.Snapshot(1, 0);
    for (int i = owner + 1; i <= doc_.Model().glCount; ++i) {
        TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(i)];
        if (KindOf(r[FM_TYPE]) != KIND_RADIO) break;
        r[FM_INIT] = i == item ? "on" : "";
    }
    doc_.DisplayListView();
}

int TItemEditor::MakeRadioGroup(std::string& message) {
    doc_.Log("MakeRadioGroup");
    // The groups needed: one per run of radios that no group item leads.
    int needed = 0;
    // Stays true from a group item or a counted radio until another kind interrupts the run.
    // Label, Radio, Radio, Text, Radio therefore needs two groups. Counting first lets the limit
    // refuse the whole command before a row is changed.
    bool inside = false;
    for (int i = 1; i <= doc_.Model().glCount; ++i) {
        const TItemKind kind = KindOf(doc_.Model().arForm[static_cast<std::size_t>(i)][FM_TYPE]);
        if (kind == KIND_RDGRP) inside = true;
        else if (kind != KIND_RADIO) inside = false;
        else if (!inside) ++needed, inside = true;
    }
    if (needed > 0 && doc_.Model().glCount + needed > kMaxItems) {
        message = kMaxItemOverMessage;
        doc_.Message(message);
        return 0;
    }
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    int made = 0;
    // Each insertion shifts the items behind it, so the search starts over from item 1. It ends
    // because the new group item now leads the run that was found.
    for (;;) {
        doc_.Log(".ExecMakeRadioGroup");
        int loose = 0;
        inside = false;
        for (int i = 1; i <= doc_.Model().glCount && loose == 0; ++i) {
            const TItemKind kind = KindOf(doc_.Model().arForm[static_cast<std::size_t>(i)][FM_TYPE]);
            if (kind == KIND_RDGRP) inside = true;
            else if (kind != KIND_RADIO) inside = false;
            else if (!inside) loose = i;
        }
        if (loose == 0) break;
        doc_.Log("  作成 : " + std::to_string(loose - 1));
        // Copied as strings because OpenRows is about to shift the radio to the next row.
        const std::string row = doc_.Model().arForm[static_cast<std::size_t>(loose)][FM_GYOU];
        const std::string column = doc_.Model().arForm[static_cast<std::size_t>(loose)][FM_RETSU];
        // One snapshot before the first group covers the whole command, and none is taken when
        // there is nothing to group.
        if (made == 0) doc_.Snapshot(1, 0);
        // The group item goes right before the radio.
        OpenRows(loose - 1, 1);
        TArFormData& g = doc_.Model().arForm[static_cast<std::size_t>(loose)];
        g[FM_TYPE] = "RdGrp";
        g[FM_GYOU] = row;
        g[FM_RETSU] = column;
        // The radio that stood at loose is now one row further down.
        g[TBLNUM] = doc_.Model().arForm[static_cast<std::size_t>(loose + 1)][TBLNUM];
        BangouFurinaoshi();
        ++made;
    }
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    doc_.SetStatus(1, message = "ラジオグループ作成 " + std::to_string(made) + " 件");
    return made;
}

// ---- The choices editor ------------------------------------------------------------------------

bool TItemEditor::Hannei(int item, const std::vector<std::string>& lines, TItemFields& f, std::string& message) {
    // Replaces the members of a group item with one new member per non-empty line. The caller's
    // fields serve as the template for the new items; their value and relation are changed on the
    // way and put back before a successful return.
    doc_.Log("●Hannei ");
    if (item < 1 || item > doc_.Model().glCount || !IsGroupKind(KindOf(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE]))) {
        message = "選択項目またはラジオグループではありません";
        return false;
    }
    const TItemKind member = MemberKindOf(KindOf(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE]));
    std::vector<std::string> values;
    for (const std::string& l : lines)
        if (!l.empty()) values.push_back(l);
    const std::string group = doc_.Model().arForm[static_cast<std::size_t>(item)][FM_HAICHI];
    int members = 0;
    while (item + members + 1 <= doc_.Model().glCount) {
        const TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(item + members + 1)];
        if (KindOf(r[FM_TYPE]) != member || r[FM_HAICHI] != group) break;
        ++members;
    }
    // The old members are removed first, so they do not count: 10 items with 3 members and 5 new
    // values make 12.
    if (doc_.Model().glCount - members + static_cast<int>(values.size()) > kMaxItems) {
        message = kMaxItemOverMessage;
        doc_.Message(message);
        return false;
    }
    const std::string value = f.column[FM_VALUE], relation = f.column[FM_KANREN];
    // Emptied so that the new members do not inherit the relation, which belongs to the group
    // item.
    f.column[FM_KANREN].clear();
    // The options of the item's own members, by position.
    std::vector<std::string> saved;
    for (int k = 1; k <= members; ++k) {
        saved.push_back(doc_.Model().arForm[static_cast<std::size_t>(item + k)][FM_OPTION]);
        doc_.Log("arSaveOption[" + std::to_string(k - 1) + "]:" + saved.back());
    }
    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    if (members > 0) {
        std::vector<int> order;
        for (int i = 1; i <= doc_.Model().glCount; ++i)
            if (i <= item || i > item + members) order.push_back(i);
        Reorder(order);
    }
    int position = item;
    for (const std::string& v : values) {
        f.column[FM_VALUE] = v;
        std::string m;
        // The first member goes behind the group item and each further one behind the one before,
        // which keeps the order of the lines. A failed insertion ends the loop, but the steps
        // below still run.
        if (!TsuikaItem(position, 0, 1, KeywordOf(member), &f, m)) break;
        ++position;
    }
    f.column[FM_KANREN] = relation;
    doc_.Model().arForm[static_cast<std::size_t>(item)][FM_KANREN] = relation;
    if (member == KIND_RADIO) {
        doc_.Checker().HenseiRadioGroup();
    } else {
        int group = 0;
        doc_.Checker().HenseiSelectOption(group);
    }
    // Options return by position, not by value. With 3 old and 5 new members the first three get
    // the old options back and the other two keep what the insertion gave them; surplus old
    // options are dropped.
    for (std::size_t k = 0; k < saved.size() && k < values.size(); ++k) {
        std::string& option = doc_.Model().arForm[static_cast<std::size_t>(item) + 1 + k][FM_OPTION];
        option = saved[k];
        doc_.Log("★★arForm[" + std::to_string(item + 1 + static_cast<int>(k)) + "]:" + option);
    }
    doc_.DisplayListView();
    f.column[FM_VALUE] = value;
    message = "選択肢設定完了";
    return true;
}
