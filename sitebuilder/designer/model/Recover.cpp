/*
 * Keeps one undo step as two sets of buffers, rc for the recorded state and sv for the state an
 * undo replaced. RecoverIn copies model rows into rc under their own indexes; Undo and Redo then
 * have RecoverOut exchange the model with one side while saving the present values to the other.
 * Mode chooses the direction, so it must be set before RecoverOut runs, and RecoverOut returns it
 * to 0.
 */
#include "sitebuilder/designer/model/Recover.h"

#include <algorithm>

#include "shared/core/EntryRead.h"
#include "sitebuilder/designer/model/EntryDoc.h"

namespace {

// Columns 0 to 19 of an item row are the snapshot's; column 20 is not.
constexpr int kSnapColumns = 20;

// Column 20 of the target is left as it is, so its present value survives an undo or redo.
void CopyColumns(const TArFormData& from, TArFormData& to) {
    for (int c = 0; c < kSnapColumns; ++c) to[static_cast<std::size_t>(c)] = from[static_cast<std::size_t>(c)];
}

}  // namespace

void TRecover::RecoverIn(TEntryDoc& doc, int mode, int snapItem) {
    Log("▽▽●.RecoverIn");
    // A recording made during a swap would overwrite the very buffers being read.
    if (Mode == 2 || Mode == 3) return;
    TEntryModel& m = doc.Model();
    Mode = 1;
    level = mode;
    owner_ = &doc;
    rcCount = m.glCount;
    rcTDNumber = m.curTDNumber;
    item = snapItem;
    // Rows 0 to rcCount plus one blank spare: three items give five rows. If a fourth item is then
    // added, undo finds a blank row 4 to put in its place.
    rcForm.assign(static_cast<std::size_t>(rcCount) + 2, TArFormData{});
    rcPos.assign(static_cast<std::size_t>(rcCount) + 2, TArPos{});
    const int rows = static_cast<int>(m.arForm.size());
    // A document may have no positions; counting them as 0 skips the position copies below.
    const int posRows = doc.Positions() ? static_cast<int>(doc.Positions()->size()) : 0;
    if (mode == 2 && snapItem >= 0 && snapItem < rows && snapItem < static_cast<int>(rcForm.size())) {
        Log("▽▽＝.RecInItemNo " + std::to_string(snapItem));
        CopyColumns(m.arForm[static_cast<std::size_t>(snapItem)], rcForm[static_cast<std::size_t>(snapItem)]);
    } else if (mode == 3 && snapItem >= 0 && snapItem < posRows && snapItem < static_cast<int>(rcPos.size())) {
        Log("▽▽＊＊＊.RecInPosition");
        rcPos[static_cast<std::size_t>(snapItem)] = (*doc.Positions())[static_cast<std::size_t>(snapItem)];
    } else if (mode == 1) {
        Log("▽▽●.RecInAll");
        // The upper bound is inclusive because row 0 is the entry row and the items start at 1.
        for (int i = 0; i <= rcCount && i < rows; ++i) {
            CopyColumns(m.arForm[static_cast<std::size_t>(i)], rcForm[static_cast<std::size_t>(i)]);
            if (i < posRows) rcPos[static_cast<std::size_t>(i)] = (*doc.Positions())[static_cast<std::size_t>(i)];
        }
        rcTDParm = m.arTDParm;
    }
    // The entry row keeps the table size the items need.
    int tableRows = 0, tableColumns = 0;
    // Runs after the copy, so a level 1 snapshot keeps the entry row's earlier size. Row 0 must
    // exist at every level.
    GyouRetsuKeisan(&m.arForm[0], m.glCount, m.arForm, tableRows, tableColumns);
    m.arForm[0][FM_GYOU] = std::to_string(tableRows);
    m.arForm[0][FM_RETSU] = std::to_string(tableColumns);
    undo_ = true;
    // A new recording ends the chance to redo what was undone before it.
    redo_ = false;
    Changed();
}

bool TRecover::Undo(TEntryDoc& doc) {
    if (!CanUndo(&doc)) return false;
    Mode = 2;
    RecoverOut(doc);
    // The flags change places, so the next step on this snapshot can only be a redo. The listener
    // is told last and sees the finished state.
    undo_ = false;
    redo_ = true;
    Changed();
    return true;
}

bool TRecover::Redo(TEntryDoc& doc) {
    if (!CanRedo(&doc)) return false;
    Mode = 3;
    RecoverOut(doc);
    undo_ = true;
    redo_ = false;
    Changed();
    return true;
}

// A null or foreign document changes nothing, so closing one window cannot lose another window's
// snapshot.
void TRecover::Drop(const TEntryDoc* doc) {
    if (!doc || doc != owner_) return;
    owner_ = nullptr;
    undo_ = redo_ = false;
    Mode = 0;
    rcForm.clear();
    svForm.clear();
    rcPos.clear();
    svPos.clear();
    rcTDParm.clear();
    svTDParm.clear();
    Changed();
}

// The swap of one element: on undo the present value goes to the sv side and
// the rc value takes its place; on redo the reverse.
void TRecover::SwapItem(TEntryDoc& doc, int i) {
    TArForm& from = Mode == 3 ? svForm : rcForm;
    TArForm& to = Mode == 3 ? rcForm : svForm;
    // The model may hold fewer rows than the larger of the two counts; such an index is logged and
    // skipped.
    if (i < 0 || i >= static_cast<int>(doc.Model().arForm.size())) {
        Log(" ERROR(RecOutItemNo) " + std::to_string(i));
        return;
    }
    const std::size_t k = static_cast<std::size_t>(i);
    // A row the source side lacks is added blank, so the swap then clears columns 0 to 19 of the
    // model row.
    if (from.size() <= k) from.resize(k + 1);
    if (to.size() <= k) to.resize(k + 1);
    // The present row must be saved before it is overwritten, or the opposite step would have
    // nothing to restore.
    CopyColumns(doc.Model().arForm[k], to[k]);
    CopyColumns(from[k], doc.Model().arForm[k]);
}

void TRecover::SwapPosition(TEntryDoc& doc, int i) {
    if (!doc.Positions() || i < 0 || i >= static_cast<int>(doc.Positions()->size())) return;
    std::vector<TArPos>& from = Mode == 3 ? svPos : rcPos;
    std::vector<TArPos>& to = Mode == 3 ? rcPos : svPos;
    const std::size_t k = static_cast<std::size_t>(i);
    if (from.size() <= k) from.resize(k + 1);
    if (to.size() <= k) to.resize(k + 1);
    // Unlike an item row, a position is copied whole.
    to[k] = (*doc.Positions())[k];
    (*doc.Positions())[k] = from[k];
}

void TRecover::RecoverOut(TEntryDoc& doc) {
    TEntryModel& m = doc.Model();
    Log("□□×.RecoverOut Mode:" + std::to_string(Mode) + " level:" + std::to_string(level) +
        " ix:" + std::to_string(item) + " group:" + std::to_string(rcTDNumber));
    if (level == 1) {
        if (Mode == 3) {
            rcCount = m.glCount;
            m.glCount = svCount;
            rcTDNumber = m.curTDNumber;
            m.curTDNumber = svTDNumber;
        } else {
            svCount = m.glCount;
            m.glCount = rcCount;
            svTDNumber = m.curTDNumber;
            m.curTDNumber = rcTDNumber;
        }
        Log("glCount:" + std::to_string(m.glCount) + " rcCount:" + std::to_string(rcCount) +
            " svCount:" + std::to_string(svCount));
        // The larger count makes the loop reach rows that exist in one state only: with 3 recorded
        // and 5 present, rows 0 to 5 are swapped, and rows 4 and 5 are saved for redo as they are
        // cleared.
        const int n = std::max(svCount, rcCount);
        Log("□□▲.RecOutAll: count:" + std::to_string(n));
        for (int i = 0; i <= n; ++i) {
            SwapItem(doc, i);
            SwapPosition(doc, i);
        }
        // Every cell record goes back (the table may have grown or shrunk).
        std::vector<TTDParm>& from = Mode == 3 ? svTDParm : rcTDParm;
        std::vector<TTDParm>& to = Mode == 3 ? rcTDParm : svTDParm;
        // The present records are saved first because the next line may replace them; with
        // differing sizes they stay in the model.
        to = m.arTDParm;
        if (from.size() == m.arTDParm.size()) m.arTDParm = from;
        // The maximum only grows, so it covers the group numbers of both states.
        m.maxTDNumber = std::max({m.maxTDNumber, rcTDNumber, svTDNumber});
    } else if (level == 2) {
        Log("□□●.RecOutItemNo ix:" + std::to_string(item));
        SwapItem(doc, item);
    } else if (level == 3) {
        Log("□□＊＊＊.RecOutPosition ix:" + std::to_string(item));
        SwapPosition(doc, item);
    }
    Mode = 0;
}

TRecover& ProgramRecover() {
    // Built on the first call and shared by all callers until the program ends.
    static TRecover recover;
    return recover;
}
