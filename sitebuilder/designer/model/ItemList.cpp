// The editing commands of an entry window's item list, its region copy and
// the run of the consistency check, on its TEntryDoc.
#include <algorithm>
#include <numeric>

#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/Recover.h"

namespace {

// The window whose buffer_ a paste reads, shared by the open windows so that a region can be
// pasted into another list. It is a plain pointer without ownership, so the destructor has to
// clear it.
TEntryDoc* gBufferWindow = nullptr;

const char kMaxOver[] = "MAX Item Over";
const char kNoPaste[] = "貼り付け不可";

bool IsGroupKind(const std::string& kind) { return kind == "Select" || kind == "RdGrp"; }
// Any kind other than RdGrp yields Option, so callers test IsGroupKind first where the row may be
// an ordinary item.
std::string MemberKindOf(const std::string& kind) { return kind == "RdGrp" ? "Radio" : "Option"; }

// The listed columns of an item row.
void CopyItemColumns(const TArFormData& from, TArFormData& to) {
    // Column 0 and the columns above kListedItemColumns keep what the target row already holds.
    for (int c = 1; c <= kListedItemColumns; ++c) to[static_cast<std::size_t>(c)] = from[static_cast<std::size_t>(c)];
}

}  // namespace

TEntryDoc::~TEntryDoc() {
    // Without this a later PasteRegion in another window would follow a pointer to a destroyed
    // document.
    if (gBufferWindow == this) gBufferWindow = nullptr;
}

TEntryDoc* TEntryDoc::BufferWindow() { return gBufferWindow; }

// Records the state for recovery, so callers place it before their first change to the rows. While
// commandDepth_ is above zero the first call records and sets recorded_, and later calls return at
// once. A command that runs another one, as PasteRegion does with TsuikaItem, therefore yields a
// single recovery step.
void TEntryDoc::Snapshot(int mode, int item) {
    if (commandDepth_ > 0 && recorded_) return;
    if (recover) recover->RecoverIn(*this, mode, item);
    if (commandDepth_ > 0) recorded_ = true;
}

// Carries a change of item numbers into everything that refers to items by number. conv is indexed
// by the old number and gives the new one. The notes the table collects on the way are shown as
// messages.
void TEntryDoc::Renumber(const std::vector<int>& conv) {
    TEditNotes notes;
    Table().Renumber(conv, notes);
    // The region copy keeps naming the items it picked.
    buffer_.Renumber(conv);
    for (const std::string& s : notes.lines) Message(s);
}

// order lists the old numbers of the rows to keep, in their new sequence; a number left out of it
// is a deleted row. Moving and deleting both go through here, so the references are renumbered in
// the same step.
std::vector<int> TEntryDoc::Reorder(const std::vector<int>& order) {
    const std::vector<int> conv = Table().Reorder(order);
    Renumber(conv);
    return conv;
}

// ---- Insertion -----------------------------------------------------------------------------

std::string TEntryDoc::SetDefaultValue(const std::string& kind, const std::string& valueBox) {
    // Kinds not named here, Option among them, start with an empty value.
    if (kind == "Label") return "ラベル";
    if (kind == "Submit") return "ボタン";
    if (kind == "Check") return "チェック";
    if (kind == "Radio") return "ラジオ";
    if (kind == "Image") return valueBox;
    return "";
}

// Turns an insertion point on a group item into one behind its last member, so that new rows do
// not split the group. With a Select at 3 and its Options at 4 and 5 sharing its FM_HAICHI,
// position 3 becomes 5. The result tells whether the row is a group item, even if position stayed;
// other rows and out-of-range positions leave it unchanged.
bool TEntryDoc::CheckInsert(int& position) const {
    if (position < 1 || position > model.glCount) return false;
    const TArFormData& boss = model.arForm[static_cast<std::size_t>(position)];
    if (!IsGroupKind(boss[FM_TYPE])) return false;
    int last = position;
    while (last + 1 <= model.glCount && model.arForm[static_cast<std::size_t>(last + 1)][FM_HAICHI] == boss[FM_HAICHI])
        ++last;
    // The run was gathered by FM_HAICHI alone, so the kind of its last row is checked before
    // position moves there.
    if (last != position && model.arForm[static_cast<std::size_t>(last)][FM_TYPE] == MemberKindOf(boss[FM_TYPE])) {
        Log(" BossItem => index:" + std::to_string(last));
        position = last;
    }
    return true;
}

// Counts the rows a group item stands for, itself included: a Select with two matching Options
// gives 3. Members must follow without a gap and share both kind and FM_HAICHI. With tenkai set,
// or for a number outside the list, the answer is 1.
int TEntryDoc::HyoukaGroupFromIndex(int item) const {
    if (tenkai || item < 1 || item > model.glCount) return 1;
    const TArFormData& head = model.arForm[static_cast<std::size_t>(item)];
    const std::string member = MemberKindOf(head[FM_TYPE]);
    int n = 1;
    while (item + n <= model.glCount) {
        const TArFormData& r = model.arForm[static_cast<std::size_t>(item + n)];
        if (r[FM_TYPE] != member || r[FM_HAICHI] != head[FM_HAICHI]) break;
        ++n;
    }
    Log("  Count:" + std::to_string(n));
    return n;
}

std::vector<int> TEntryDoc::OpenRows(int position, int count) {
    // Decided before the rows are opened. When they are appended at the end no existing item
    // changes its number, and the renumbering can be skipped.
    const bool moves = position < model.glCount;
    const std::vector<int> conv = Table().OpenRows(position, count);
    if (moves) Renumber(conv);
    return conv;
}

// Inserts count rows of one kind after position, where 0 means the front of the list. The rows are
// filled either from the dialog record or from the row copySource, with the dialog taking
// precedence. Refusals come before the snapshot, so they change nothing. CreateListItem,
// PasteRegion and Hannei all add their rows through it.
bool TEntryDoc::TsuikaItem(int position, int copySource, int count, const std::string& kind,
                           const TItemFields* dialog, std::string& message) {
    Log("TsuikaItem  ix:" + std::to_string(position) + " orgIx:" + std::to_string(copySource) +
        "  count:" + std::to_string(count) + "  List:" + std::to_string(SpList));
    if (count < 1) return false;
    if (model.glCount + count > kMaxItems) {
        message = kMaxOver;
        Message(message);
        return false;
    }
    Command cmd(*this);
    DispScope scope(*this);
    // CheckInsert accepts out-of-range positions and leaves them as they are, so the clamp that
    // follows is what makes the index valid.
    CheckInsert(position);
    position = std::clamp(position, 0, model.glCount);
    Snapshot(1, 0);

    // Has to be read before OpenRows, since the new rows count as items afterwards.
    const bool hadItems = model.glCount > 0;
    const std::vector<int> conv = OpenRows(position, count);
    // The source may have been shifted by the opened rows. With position 2 and count 3, a source
    // at 5 is found at 8 from here on.
    if (copySource > 0 && copySource < static_cast<int>(conv.size())) copySource = conv[static_cast<std::size_t>(copySource)];

    Log("  追加処理");
    const TArFormData& at = model.arForm[static_cast<std::size_t>(position)];
    std::string row = "1", column = "1", table = "1";
    // The new rows take the place and table of the row they follow. These are copied into strings
    // because the loop rewrites record 0, which is the row read here when position is 0. A dropRow
    // or dropColumn that is set overrides the inherited place.
    if (hadItems) row = at[FM_GYOU], column = at[FM_RETSU], table = at[TBLNUM];
    if (!dropRow.empty()) row = dropRow;
    if (!dropColumn.empty()) column = dropColumn;
    for (int k = 1; k <= count; ++k) {
        const int r = position + k;
        TArFormData& it = model.arForm[static_cast<std::size_t>(r)];
        it[FM_TYPE] = kind;
        if (kind == "Radio" || kind == "Option") {
            // A new member joins the group of the row just before it; from the second new row on,
            // that is the member added in the previous round. If no group is found there, or the
            // insertion is at the front, position itself becomes the group number.
            int group = 0, pos = 0;
            if (position != 0 && GetGroupNumber(model.arForm, r - 1, group, pos))
                it[FM_HAICHI] = std::to_string(group);
            else
                it[FM_HAICHI] = std::to_string(position);
        }
        it[FM_VALUE] = dialog ? valueBox : SetDefaultValue(kind, valueBox);
        it[FM_NO] = std::to_string(r);
        it[FM_GYOU] = row;
        it[FM_RETSU] = column;
        it[TBLNUM] = table;
        if (kind == "Image") {
            it[FM_INIT] = model.arForm[0][FM_INIT];
            it[FM_CONT] = model.arForm[0][FM_CONT];
        }
        // Record 0 is not an item; it keeps the number, kind and table of the row added last.
        model.arForm[0][FM_NO] = std::to_string(r);
        model.arForm[0][FM_TYPE] = kind;
        model.arForm[0][TBLNUM] = table;
        Log("arForm[" + std::to_string(r) + "][TBLNUM]:" + table + " 行:" + row + " 列:" + column);
        if (dialog) {
            // Works on a copy, so that setting the kind does not alter the caller's record.
            TItemFields f = *dialog;
            f.column[FM_TYPE] = kind;
            EditToLView(r, -1, false, f);
        } else if (copySource > 0 && copySource <= model.glCount && copySource != r) {
            Log(" コピー新規");
            // Kind, row, column and FM_KANREN are left out of the copy: the kind comes from the
            // argument and the place from the insertion point.
            const TArFormData& src = model.arForm[static_cast<std::size_t>(copySource)];
            for (int c = 1; c <= kListedItemColumns; ++c)
                if (c != FM_TYPE && c != FM_GYOU && c != FM_RETSU && c != FM_KANREN)
                    it[static_cast<std::size_t>(c)] = src[static_cast<std::size_t>(c)];
        }
    }
    Log("glCount = " + std::to_string(model.glCount));
    BangouFurinaoshi();
    Log(" End of TsuikaItem");
    return true;
}

bool TEntryDoc::CreateListItem(int copySource, int count, const std::string& kind, const TItemFields* dialog,
                               std::string& message) {
    Command cmd(*this);
    const int position = SpPos;
    // Read before the insertion makes glCount grow. If SpPos stood on item 5 of 5, it moves to the
    // new last item; otherwise it advances by count.
    const bool atEnd = position >= model.glCount;
    if (!TsuikaItem(position, copySource, count, kind, dialog, message)) return false;
    SeigouseiCheck();
    DisplayListView();
    SpPos = atEnd ? model.glCount : std::min(position + count, model.glCount);
    message = "追加完了";
    return true;
}

// ---- Deletion and numbers --------------------------------------------------------------------

std::vector<int> TEntryDoc::BangouFurinaoshi() {
    Log("BangouFurinaoshi glCount:" + std::to_string(model.glCount));
    DispScope scope(*this);
    // TBLNUM holding "on" is the deletion mark. Rows carrying it are left out of order and so
    // removed by Reorder, which means this method deletes as well as renumbers. DeleteOptionRadio
    // and PasteRegion set the mark and count on that.
    std::vector<int> order;
    for (int i = 1; i <= model.glCount; ++i)
        if (model.arForm[static_cast<std::size_t>(i)][TBLNUM] != "on") order.push_back(i);
    std::vector<int> conv;
    if (static_cast<int>(order.size()) != model.glCount) {
        conv = Reorder(order);
    } else {
        // Nothing was marked, so the map handed back is the identity, with entry 0 mapped to 0.
        // The numbers are still rewritten as three digits, item 7 as 007, because rows may have
        // been added or moved.
        conv.resize(static_cast<std::size_t>(model.glCount) + 1);
        std::iota(conv.begin(), conv.end(), 0);
        for (int i = 1; i <= model.glCount; ++i) model.arForm[static_cast<std::size_t>(i)][FM_NO] = ZeroPad(i, 3);
    }
    // A listed Option under the Select before it stands where the Select does.
    const TArFormData* select = nullptr;
    // Taken after the removal, so that the folded state is asked for with the new item numbers.
    const TItemListView list = ListView();
    for (int i = 1; i <= model.glCount; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(i)];
        // The pointer stays valid because this loop does not add or remove rows. Folded Options
        // keep their own row and column.
        if (r[FM_TYPE] == "Select") select = &r;
        if (r[FM_TYPE] == "Option" && !list.IsFolded(i) && select && r[FM_HAICHI] == (*select)[FM_HAICHI]) {
            r[FM_GYOU] = (*select)[FM_GYOU];
            r[FM_RETSU] = (*select)[FM_RETSU];
        }
    }
    Log(" End of 番号振り直し");
    return conv;
}

bool TEntryDoc::SakujoItem(const std::vector<int>& selected, bool withGroups, std::string& message) {
    Log("■SakujoItem■  " + std::to_string(SpPos));
    // Marks by old item number which rows go. With withGroups set, the selection decides, and a
    // group item takes the run of member rows behind it along. Otherwise the selection is ignored
    // and the rows marked "on" in TBLNUM go.
    std::vector<bool> gone(static_cast<std::size_t>(model.glCount) + 1, false);
    int n = 0;
    if (withGroups) {
        for (int item : selected) {
            if (item < 1 || item > model.glCount) continue;
            // n rises just when a row is newly marked, so overlaps count once: selecting a Select
            // at 2 and its Option at 3, with another Option at 4, gives 3.
            if (!gone[static_cast<std::size_t>(item)]) gone[static_cast<std::size_t>(item)] = true, ++n;
            const std::string& kind = model.arForm[static_cast<std::size_t>(item)][FM_TYPE];
            if (!IsGroupKind(kind)) continue;
            Log(" GROUP=======");
            const std::string member = MemberKindOf(kind);
            for (int k = item + 1; k <= model.glCount && model.arForm[static_cast<std::size_t>(k)][FM_TYPE] == member; ++k)
                if (!gone[static_cast<std::size_t>(k)]) gone[static_cast<std::size_t>(k)] = true, ++n;
        }
    } else {
        for (int i = 1; i <= model.glCount; ++i)
            if (model.arForm[static_cast<std::size_t>(i)][TBLNUM] == "on") gone[static_cast<std::size_t>(i)] = true, ++n;
    }
    // Leaves before the snapshot, so a call that deletes nothing does not create a recovery step.
    if (n == 0) {
        message = "アイテムが選択されていません";
        return false;
    }
    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    std::vector<int> order;
    for (int i = 1; i <= model.glCount; ++i)
        if (!gone[static_cast<std::size_t>(i)]) order.push_back(i);
    Reorder(order);
    BangouFurinaoshi();
    SeigouseiCheck();
    DisplayListView();
    status[1] = message = "削除完了:" + std::to_string(n) + "件";
    return true;
}

// Deletes the plain range from first on, without adding the members of a group item. A range
// running past the end is cut short: with 10 items, first 9 and count 5 remove two rows, and the
// message reports 2.
bool TEntryDoc::ItemSakujo(int first, int count, std::string& message) {
    Log("ItemSakujo delNum:" + std::to_string(first) + "  count:" + std::to_string(count));
    if (count <= 0 || first < 1 || first > model.glCount) {
        message = "アイテムが選択されていません";
        return false;
    }
    std::vector<int> selected;
    for (int i = first; i < first + count && i <= model.glCount; ++i) selected.push_back(i);
    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    std::vector<int> order;
    for (int i = 1; i <= model.glCount; ++i)
        if (i < first || i >= first + count) order.push_back(i);
    Reorder(order);
    SeigouseiCheck();
    DisplayListView();
    Log("End ItemSakujo");
    status[1] = message = "削除完了:" + std::to_string(selected.size()) + "件";
    return true;
}

// Marks the members behind item and leaves the rows in place; the next BangouFurinaoshi removes
// them. The item itself is not marked.
void TEntryDoc::DeleteOptionRadio(int item, const std::string& kind) {
    Log("DeleteOptionRadio ix:" + std::to_string(item) + "  tp:" + kind);
    if (item < 1 || item > model.glCount) return;
    // The detour through a number normalises the text, so an empty FM_HAICHI is compared as "0"
    // and "03" as "3".
    const std::string owner = std::to_string(StrToIntDef(model.arForm[static_cast<std::size_t>(item)][FM_HAICHI], 0));
    for (int i = item + 1; i <= model.glCount; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(i)];
        if (r[FM_HAICHI] != owner || r[FM_TYPE] != kind) break;
        r[TBLNUM] = "on";
        Log(" 削除対象(Radio)ix:" + std::to_string(i));
    }
}

// ---- Moving ----------------------------------------------------------------------------------

bool TEntryDoc::MoveItem(int from, int size, int to, std::string& message) {
    // Moves the block of size rows starting at from so that it follows item to, all in numbers
    // from before the move; to 0 means the front. With six items, from 2, size 2 and to 5 the new
    // order is 1 4 5 2 3 6.
    Log("MoveItem  From:" + std::to_string(from) + "  To:" + std::to_string(to) + "  Ct:" + std::to_string(size));
    if (to == from) return false;
    if (from < 1 || size < 1 || from + size - 1 > model.glCount || to < 0 || to > model.glCount) {
        message = "移動できません";
        return false;
    }
    // The loop below skips the rows of the block before it compares with to. A target inside the
    // block would therefore never be met, and the block would drop out of order, which Reorder
    // treats as deletion.
    if (to > from && to < from + size) {
        message = "グループの中へは移動できません";
        status[1] = message;
        return false;
    }
    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    std::vector<int> order;
    // The front needs its own step because the loop starts at item 1 and cannot meet 0.
    if (to == 0)
        for (int k = 0; k < size; ++k) order.push_back(from + k);
    for (int i = 1; i <= model.glCount; ++i) {
        if (i >= from && i < from + size) continue;
        order.push_back(i);
        if (i == to)
            for (int k = 0; k < size; ++k) order.push_back(from + k);
    }
    Reorder(order);
    BangouFurinaoshi();
    SeigouseiCheck();
    DisplayListView();
    message = "From:" + ZeroPad(from, 3) + "  To:" + ZeroPad(to, 3);
    status[1] = message;
    return true;
}

void TEntryDoc::SelectListForm(int item) {
    Log(" SelectListForm[" + std::to_string(item) + "] ");
    // An item without a list row leaves the selection as it was. Otherwise the list row and both
    // item numbers are set together so that they agree.
    const int row = ListRowOf(item);
    if (row < 0) return;
    SpList = row;
    SpPos = SpIndex = item;
}

// ---- Copy, cut and paste -----------------------------------------------------------------------

void TEntryDoc::CopyRegion(int mode, const std::vector<int>& selected) {
    Log("CopyRegion");
    // The buffer holds item numbers, not contents. PasteRegion reads the rows when it runs, so
    // edits made after the copy show up in the pasted items, and Renumber has to keep the numbers
    // current.
    buffer_.Clear();
    auto pick = [this](int item) {
        if (!buffer_.Pick(item)) return;
        Log("AddBuffer (arForm) arBuffer[" + std::to_string(buffer_.Count()) + "] :" + std::to_string(item));
    };
    for (int item : selected) {
        if (item < 1 || item > model.glCount) continue;
        // A group item brings its members along, unless tenkai makes HyoukaGroupFromIndex answer
        // 1.
        const int n = IsGroupKind(model.arForm[static_cast<std::size_t>(item)][FM_TYPE]) ? HyoukaGroupFromIndex(item) : 1;
        for (int k = 0; k < n; ++k) pick(item + k);
    }
    // A cut just marks the buffer here; the rows stay in the list until they are pasted.
    if (mode == 2) buffer_.MarkCut();
    // Picking nothing keeps the previous source window. If that is this window, its buffer is now
    // empty and a paste is refused.
    gBufferWindow = buffer_.Empty() ? gBufferWindow : this;
}

void TEntryDoc::ClearBuffer() { buffer_.Clear(); }

bool TEntryDoc::PasteRegion(std::string& message) {
    TEntryDoc* source = gBufferWindow;
    Log("PasteRegion list:[" + std::to_string(source ? source->glNumber : -1) + "]");
    if (!source || source->buffer_.Empty()) {
        message = kNoPaste;
        Message(message);
        return false;
    }
    const bool same = source == this;
    if (!same) Log("別リスト　  " + std::to_string(source->glNumber));
    // A copy of the numbers as they were before the paste. The steps below renumber buffer_, while
    // the saved list is still needed to mark the cut rows and to work out the new numbers.
    const std::vector<int> buffer = source->buffer_.Items();
    const int n = static_cast<int>(buffer.size());
    // All numbers are checked before the first change, so a stale one refuses the whole paste
    // instead of leaving it half done.
    for (int c : buffer) {
        if (c < 1 || c > source->model.glCount) {
            message = std::string(kNoPaste) + " arBuffer:" + std::to_string(c);
            Message(message);
            return false;
        }
    }
    // Cut rows are removed just when pasting into the window they came from; a cut pasted into
    // another list acts as a copy. The removed rows make room: 10 items with 3 cut and 3 pasted
    // stay at 10.
    const int cut = same ? buffer_.CutCount() : 0;
    if (model.glCount - cut + n > kMaxItems) {
        message = kMaxOver;
        Message(message);
        return false;
    }
    // The contents are saved before any row is deleted or shifted, since the saved numbers stop
    // matching the rows after that. Rows here count from 1, like the items.
    TArForm bfForm(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
        CopyItemColumns(source->model.arForm[static_cast<std::size_t>(buffer[static_cast<std::size_t>(i)])],
                        bfForm[static_cast<std::size_t>(i) + 1]);

    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    int target = SpPos;
    // TsuikaItem makes the same adjustment on its own copy of the position. It is needed here too,
    // because the rows filled below are counted from target.
    CheckInsert(target);
    target = std::clamp(target, 0, model.glCount);
    Log(" target:" + std::to_string(target));
    if (cut > 0) {
        Log(" アイテム削除  :" + std::to_string(cut));
        for (int c : buffer) model.arForm[static_cast<std::size_t>(c)][TBLNUM] = "on";
        // The target counts as the last kept item at or before it.
        int kept = 0;
        for (int i = 1; i <= target; ++i)
            if (model.arForm[static_cast<std::size_t>(i)][TBLNUM] != "on") ++kept;
        BangouFurinaoshi();
        target = kept;
        buffer_.CutDone();
    }
    std::vector<int> conv;
    {
        std::string m;
        // Opens n placeholder rows; the kind Radio is temporary, as the saved columns overwrite it
        // right after.
        TsuikaItem(target, 0, n, "Radio", nullptr, m);
    }
    Log("  セーブデータの戻し");
    for (int i = 1; i <= n; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(target + i)];
        CopyItemColumns(bfForm[static_cast<std::size_t>(i)], r);
        r[FM_NO] = ZeroPad(target + i, 3);
        r[FM_HIDE] = "on";
    }
    // The buffer follows what it names in this window: the copies after a
    // cut, the shifted originals after a copy.
    if (same) {
        std::vector<int> named(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const int c = buffer[static_cast<std::size_t>(i)];
            // After a cut the names become the pasted rows, so target 3 and two items give 4 and
            // 5. After a copy the originals are followed: with target 4 and two items pasted, item
            // 2 stays 2 and item 6 becomes 8.
            named[static_cast<std::size_t>(i)] = cut > 0 ? target + 1 + i : (c > target ? c + n : c);
        }
        buffer_.Replace(std::move(named));
    }
    BangouFurinaoshi();
    SeigouseiCheck();
    DisplayListView();
    SpPos = std::min(target + n, model.glCount);
    status[1] = message = "貼り付け完了:" + std::to_string(n) + "件";
    Log(" End PasteRegion");
    return true;
}

// ---- Kinds and groups -------------------------------------------------------------------------

int TEntryDoc::ChangeListAll(const std::vector<int>& selected, const std::string& value, int column) {
    Log("ChangeListAll " + value + " " + std::to_string(column));
    if (column < 1 || column > kListedItemColumns) return 0;
    // Counted ahead of the command, so that a selection without a valid item records and redraws
    // nothing. A number listed twice counts twice in the result.
    int n = 0;
    for (int item : selected)
        if (item >= 1 && item <= model.glCount) ++n;
    if (n == 0) return 0;
    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    for (int item : selected) {
        if (item < 1 || item > model.glCount) continue;
        model.arForm[static_cast<std::size_t>(item)][static_cast<std::size_t>(column)] = value;
        // Turning an item into a group item of the other sort also converts the members behind it,
        // so that their kind fits the new head.
        if (column == FM_TYPE && IsGroupKind(value)) ChangeMemberType(value, item + 1);
    }
    SeigouseiCheck();
    DisplayListView();
    return n;
}

// Takes the kind of the group item, not of the members. For Select the run of Radio rows from
// first on becomes Option, for RdGrp the reverse. The run ends at the first row that is not of the
// old kind, so members that already fit are left alone.
void TEntryDoc::ChangeMemberType(const std::string& kind, int first) {
    const std::string member = MemberKindOf(kind);
    const std::string old = member == "Radio" ? "Option" : "Radio";
    for (int i = first; i >= 1 && i <= model.glCount; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(i)];
        if (r[FM_TYPE] != old) break;
        r[FM_TYPE] = member;
    }
}

// Here kind is the member kind and is written as given. The run of Option and Radio rows behind
// item is bound to it: each takes the item's number as FM_HAICHI and its row and column.
void TEntryDoc::ChangeKouzokumember(int item, const std::string& kind) {
    Log("ChangeKouzokumember");
    if (item < 1 || item > model.glCount) return;
    TArFormData& boss = model.arForm[static_cast<std::size_t>(item)];
    // An item with the data file attribute keeps its own FM_HAICHI, while its members still get
    // the item's number below.
    if (boss[FM_ZOKUSEI] != ATTR_DATA_FILE) boss[FM_HAICHI] = std::to_string(item);
    for (int i = item + 1; i <= model.glCount; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(i)];
        if (r[FM_TYPE] != "Option" && r[FM_TYPE] != "Radio") break;
        r[FM_TYPE] = kind;
        r[FM_HAICHI] = std::to_string(item);
        r[FM_GYOU] = boss[FM_GYOU];
        r[FM_RETSU] = boss[FM_RETSU];
    }
}

void TEntryDoc::Radio1Click(int item) {
    if (item < 1 || item > model.glCount) return;
    const int owner = StrToIntDef(model.arForm[static_cast<std::size_t>(item)][FM_HAICHI], 0);
    Log("Radio1Click  ix:" + std::to_string(item) + " RgIx:" + std::to_string(owner));
    Command cmd(*this);
    Snapshot(1, 0);
    // Treats FM_HAICHI as the number of the group item and walks the radios right behind it, so
    // that one of them ends up on. For a group at 4 with radios 5 to 7, clicking 6 sets 6 and
    // clears 5 and 7.
    for (int i = owner + 1; i <= model.glCount; ++i) {
        TArFormData& r = model.arForm[static_cast<std::size_t>(i)];
        if (r[FM_TYPE] != "Radio") break;
        r[FM_INIT] = i == item ? "on" : "";
    }
    DisplayListView();
}

int TEntryDoc::MakeRadioGroup(std::string& message) {
    Log("MakeRadioGroup");
    // The groups needed: one per run of radios that no group item leads.
    int needed = 0;
    bool inside = false;
    for (int i = 1; i <= model.glCount; ++i) {
        const std::string& kind = model.arForm[static_cast<std::size_t>(i)][FM_TYPE];
        if (kind == "RdGrp") inside = true;
        else if (kind != "Radio") inside = false;
        else if (!inside) ++needed, inside = true;
    }
    if (needed > 0 && model.glCount + needed > kMaxItems) {
        message = kMaxOver;
        Message(message);
        return 0;
    }
    Command cmd(*this);
    DispScope scope(*this);
    int made = 0;
    // Each round handles the first leaderless run and then searches again from the top, because
    // the insertion shifts the rows behind it. The new RdGrp leads that run from then on, so the
    // number of loose runs falls and the loop ends.
    for (;;) {
        Log(".ExecMakeRadioGroup");
        int loose = 0;
        inside = false;
        for (int i = 1; i <= model.glCount && loose == 0; ++i) {
            const std::string& kind = model.arForm[static_cast<std::size_t>(i)][FM_TYPE];
            if (kind == "RdGrp") inside = true;
            else if (kind != "Radio") inside = false;
            else if (!inside) loose = i;
        }
        if (loose == 0) break;
        Log("  作成 : " + std::to_string(loose - 1));
        // Copied as strings, since OpenRows moves the radio from loose to loose + 1 and puts the
        // new, still unfilled row in its place.
        const std::string row = model.arForm[static_cast<std::size_t>(loose)][FM_GYOU];
        const std::string column = model.arForm[static_cast<std::size_t>(loose)][FM_RETSU];
        // Taken in the first round that finds a loose run, so a list without one records nothing.
        if (made == 0) Snapshot(1, 0);
        // The group item goes right before the radio.
        OpenRows(loose - 1, 1);
        TArFormData& g = model.arForm[static_cast<std::size_t>(loose)];
        g[FM_TYPE] = "RdGrp";
        g[FM_GYOU] = row;
        g[FM_RETSU] = column;
        g[TBLNUM] = model.arForm[static_cast<std::size_t>(loose + 1)][TBLNUM];
        BangouFurinaoshi();
        ++made;
    }
    SeigouseiCheck();
    DisplayListView();
    status[1] = message = "ラジオグループ作成 " + std::to_string(made) + " 件";
    return made;
}

// ---- Consistency ------------------------------------------------------------------------------

bool TEntryDoc::SeigouseiCheck() {
    Log("SeigouseiCheck");
    // With the check switched off nothing below runs. The result is true on both paths, so it does
    // not tell whether problems were found; those are reported through messageBox.
    if (!check.seigousei) return true;
    TEntryCheck checker = Checker();
    if (!check.noGroupHensei) {
        // The radio pass comes first because the group number it returns is where the pass over
        // the Select items continues from.
        int group = checker.HenseiRadioGroup();
        checker.HenseiSelectOption(group);
    }
    checker.ItemFieldClearValid();
    if (!check.noFileAuto) checker.FileAutohensei(true);
    DisplayListView();
    const std::string m = checker.CheckFMNumber();
    if (!m.empty() && messageBox) messageBox(m);
    std::string tabs;
    checker.TabCharCheck(tabs);
    Log("  End SeigouseiCheck");
    return true;
}

// ---- The choices editor ------------------------------------------------------------------------

bool TEntryDoc::Hannei(int item, const std::vector<std::string>& lines, TItemFields& f, std::string& message) {
    Log("●Hannei ");
    if (item < 1 || item > model.glCount || !IsGroupKind(model.arForm[static_cast<std::size_t>(item)][FM_TYPE])) {
        message = "選択項目またはラジオグループではありません";
        return false;
    }
    const std::string kind = model.arForm[static_cast<std::size_t>(item)][FM_TYPE];
    const std::string member = MemberKindOf(kind);
    // Empty lines do not become choices; each remaining line gives one member, in the order of the
    // lines.
    std::vector<std::string> values;
    for (const std::string& l : lines)
        if (!l.empty()) values.push_back(l);
    // Read along with the member count before any row is removed. Members are the unbroken run
    // behind the item that shares its FM_HAICHI and has the fitting kind.
    const std::string group = model.arForm[static_cast<std::size_t>(item)][FM_HAICHI];
    int members = 0;
    while (item + members + 1 <= model.glCount) {
        const TArFormData& r = model.arForm[static_cast<std::size_t>(item + members + 1)];
        if (r[FM_TYPE] != member || r[FM_HAICHI] != group) break;
        ++members;
    }
    // Tests the net size, as the old members are removed before the new ones are added.
    if (model.glCount - members + static_cast<int>(values.size()) > kMaxItems) {
        message = kMaxOver;
        Message(message);
        return false;
    }
    // f serves as the dialog record for the new members, so its value and relation are set aside.
    // The relation is cleared to keep it off the members, and both are put back before a
    // successful return.
    const std::string value = f.column[FM_VALUE], relation = f.column[FM_KANREN];
    f.column[FM_KANREN].clear();
    // The options of the item's own members, by position.
    std::vector<std::string> saved;
    for (int k = 1; k <= members; ++k) {
        saved.push_back(model.arForm[static_cast<std::size_t>(item + k)][FM_OPTION]);
        Log("arSaveOption[" + std::to_string(k - 1) + "]:" + saved.back());
    }
    Command cmd(*this);
    DispScope scope(*this);
    Snapshot(1, 0);
    if (members > 0) {
        std::vector<int> order;
        for (int i = 1; i <= model.glCount; ++i)
            if (i <= item || i > item + members) order.push_back(i);
        Reorder(order);
    }
    int position = item;
    // The members are added one at a time because each carries a different value. position moves
    // on with every row, which keeps them in the order of the lines.
    for (const std::string& v : values) {
        f.column[FM_VALUE] = v;
        std::string m;
        if (!TsuikaItem(position, 0, 1, member, &f, m)) break;
        ++position;
    }
    f.column[FM_KANREN] = relation;
    model.arForm[static_cast<std::size_t>(item)][FM_KANREN] = relation;
    if (member == "Radio") {
        // The group pass for the member kind runs here directly, so it does not depend on the
        // check settings that SeigouseiCheck obeys.
        Checker().HenseiRadioGroup();
    } else {
        int group = 0;
        Checker().HenseiSelectOption(group);
    }
    for (std::size_t k = 0; k < saved.size() && k < values.size(); ++k) {
        std::string& option = model.arForm[static_cast<std::size_t>(item) + 1 + k][FM_OPTION];
        option = saved[k];
        Log("★★arForm[" + std::to_string(item + 1 + static_cast<int>(k)) + "]:" + option);
    }
    DisplayListView();
    f.column[FM_VALUE] = value;
    message = "選択肢設定完了";
    return true;
}
