#pragma once
// The program's single undo snapshot of an entry's layout: before a change
// the changing code records the part it touches (level 1 everything: item
// rows, item positions and cell records; level 2 one item row; level 3 one
// item position); undo and redo swap the recorded state with the present
// one, so they alternate on one snapshot.
//
// The snapshot belongs to the window that recorded it: undo and redo answer
// false for any other window, and the snapshot is dropped when its window
// closes (Drop). A recording while an undo or a redo is carried out is
// ignored.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"

class TRecover : public TSnapshotStore {
public:
    // 0 idle, 1 recorded, 2 an undo under way, 3 a redo under way.
    int Mode = 0;
    int level = 0;
    int item = 0;
    std::function<void(const std::string&)> log;
    // Told after every recording, undo, redo and drop (the buttons follow).
    std::function<void()> changed;

    // Records the snapshot of `doc` (level `mode`, item `item`).
    void RecoverIn(TEntryDoc& doc, int mode, int item) override;
    // Undo (BtUndoClick) and redo (BtRedoClick) on `doc`; false when the
    // button is not enabled for it.
    bool Undo(TEntryDoc& doc);
    bool Redo(TEntryDoc& doc);
    bool CanUndo(const TEntryDoc* doc) const { return doc && doc == owner_ && undo_; }
    bool CanRedo(const TEntryDoc* doc) const { return doc && doc == owner_ && redo_; }
    // The window of `doc` closes: its snapshot goes.
    void Drop(const TEntryDoc* doc);
    const TEntryDoc* Owner() const { return owner_; }
    // The developer dumps of the snapshot's cell records ("rcTDParm") and of
    // the other side's after an undo ("svTDParm"; no lines before the first
    // undo).
    std::vector<std::string> DumpRc() const;
    std::vector<std::string> DumpSv() const;

private:
    void RecoverOut(TEntryDoc& doc);
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    void Changed() const {
        if (changed) changed();
    }
    void SwapItem(TEntryDoc& doc, int item);
    void SwapPosition(TEntryDoc& doc, int item);

    const TEntryDoc* owner_ = nullptr;
    bool undo_ = false, redo_ = false;
    TArForm rcForm, svForm;
    std::vector<TArPos> rcPos, svPos;
    std::vector<TTDParm> rcTDParm, svTDParm;
    int rcCount = 0, svCount = 0;
    int rcTDNumber = 0, svTDNumber = 0;
};

// The program's one undo snapshot.
TRecover& ProgramRecover();
