/*
 * Copies or cuts items of an entry window into that window's buffer and pastes the program's
 * buffer into a window. The buffer names items by number, so the rows are read from the source
 * table at paste time and the numbers must still fit it then. A paste checks first, saves the
 * rows, removes cut ones, inserts new rows after the target and fills them. Renumbering, the check
 * of the table and the redraw come last.
 */
#include "sitebuilder/designer/model/RegionCopy.h"

#include <algorithm>

#include "shared/core/EntryLines.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/ItemEditor.h"

namespace {

const char kNoPaste[] = "貼り付け不可";

// The listed columns of an item row.
void CopyItemColumns(const TArFormData& from, TArFormData& to) {
    for (int c = 1; c <= kListedItemColumns; ++c) to[static_cast<std::size_t>(c)] = from[static_cast<std::size_t>(c)];
}

}  // namespace

void TRegionCopy::CopyRegion(int mode, const std::vector<int>& selected) {
    doc_.Log("CopyRegion");
    doc_.Buffer().Clear();
    auto pick = [this](int item) {
        if (!doc_.Buffer().Pick(item)) return;
        doc_.Log("AddBuffer (arForm) arBuffer[" + std::to_string(doc_.Buffer().Count()) + "] :" + std::to_string(item));
    };
    for (int item : selected) {
        if (item < 1 || item > doc_.Model().glCount) continue;
        // A group brings its following rows along: if item 5 is a group and HyoukaGroupFromIndex
        // gives 3, items 5, 6 and 7 are picked.
        const int n = IsGroupKind(KindOf(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE])) ? TItemEditor(doc_).HyoukaGroupFromIndex(item) : 1;
        for (int k = 0; k < n; ++k) pick(item + k);
    }
    if (mode == 2) doc_.Buffer().MarkCut();
    doc_.OfferBuffer();
}

bool TRegionCopy::Pastable(const TEntryDoc* source, std::string& message) const {
    if (!source || source->Buffer().Empty()) {
        message = kNoPaste;
        doc_.Message(message);
        return false;
    }
    for (int c : source->Buffer().Items()) {
        if (c < 1 || c > source->Model().glCount) {
            message = std::string(kNoPaste) + " arBuffer:" + std::to_string(c);
            doc_.Message(message);
            return false;
        }
    }
    // Items cut in this same window leave before the insert, so they must not count twice: in a
    // full table, moving 3 items still fits while copying 3 does not.
    const int cut = source == &doc_ ? doc_.Buffer().CutCount() : 0;
    if (doc_.Model().glCount - cut + source->Buffer().Count() > kMaxItems) {
        message = kMaxItemOverMessage;
        doc_.Message(message);
        return false;
    }
    return true;
}

int TRegionCopy::RemoveCut(const std::vector<int>& buffer, int target) {
    doc_.Log(" アイテム削除  :" + std::to_string(doc_.Buffer().CutCount()));
    for (int c : buffer) doc_.Model().arForm[static_cast<std::size_t>(c)][TBLNUM] = "on";
    // The target counts as the last kept item at or before it.
    int kept = 0;
    // Counted while the marks are still in the rows, before the renumbering: with items 2 and 3
    // cut and target 4, items 1 and 4 remain and the result is 2.
    for (int i = 1; i <= target; ++i)
        if (doc_.Model().arForm[static_cast<std::size_t>(i)][TBLNUM] != "on") ++kept;
    TItemEditor(doc_).BangouFurinaoshi();
    doc_.Buffer().CutDone();
    return kept;
}

void TRegionCopy::FollowPaste(const std::vector<int>& buffer, int target, bool wasCut) {
    const int n = static_cast<int>(buffer.size());
    std::vector<int> named(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int c = buffer[static_cast<std::size_t>(i)];
        // With 2 items and target 3, the buffer 2, 5 becomes 2, 7 after a copy, since only rows
        // behind the target move, and 4, 5 after a cut.
        named[static_cast<std::size_t>(i)] = wasCut ? target + 1 + i : (c > target ? c + n : c);
    }
    doc_.Buffer().Replace(std::move(named));
}

bool TRegionCopy::PasteRegion(std::string& message) {
    TEntryDoc* source = TEntryDoc::BufferWindow();
    doc_.Log("PasteRegion list:[" + std::to_string(source ? source->Slot() : -1) + "]");
    if (!Pastable(source, message)) return false;
    const bool same = source == &doc_;
    if (!same) doc_.Log("別リスト　  " + std::to_string(source->Slot()));
    // Taken by value, because FollowPaste replaces the window's own buffer.
    const std::vector<int> buffer = source->Buffer().Items();
    const int n = static_cast<int>(buffer.size());
    const bool cut = same && doc_.Buffer().CutCount() > 0;
    TArForm bfForm(static_cast<std::size_t>(n) + 1);
    // The rows are saved before the table changes: within one window, the removal and the
    // insertion shift the rows these numbers name.
    for (int i = 0; i < n; ++i)
        CopyItemColumns(source->Model().arForm[static_cast<std::size_t>(buffer[static_cast<std::size_t>(i)])],
                        bfForm[static_cast<std::size_t>(i) + 1]);

    TEntryDoc::Command cmd(doc_);
    TEntryDoc::DispScope scope(doc_);
    doc_.Snapshot(1, 0);
    int target = doc_.SpPos();
    TItemEditor(doc_).CheckInsert(target);
    // Target 0 is valid and puts the rows before the first item.
    target = std::clamp(target, 0, doc_.Model().glCount);
    doc_.Log(" target:" + std::to_string(target));
    if (cut) target = RemoveCut(buffer, target);
    {
        std::string m;
        TItemEditor(doc_).TsuikaItem(target, 0, n, "Radio", nullptr, m);
    }
    doc_.Log("  セーブデータの戻し");
    for (int i = 1; i <= n; ++i) {
        TArFormData& r = doc_.Model().arForm[static_cast<std::size_t>(target + i)];
        CopyItemColumns(bfForm[static_cast<std::size_t>(i)], r);
        // Written after the columns, so the new number and the hidden mark win over the saved
        // values.
        r[FM_NO] = ZeroPad(target + i, 3);
        r[FM_HIDE] = "on";
    }
    if (same) FollowPaste(buffer, target, cut);
    TItemEditor(doc_).BangouFurinaoshi();
    doc_.SeigouseiCheck();
    doc_.DisplayListView();
    doc_.SetSpPos(std::min(target + n, doc_.Model().glCount));
    doc_.SetStatus(1, message = "貼り付け完了:" + std::to_string(n) + "件");
    doc_.Log(" End PasteRegion");
    return true;
}
