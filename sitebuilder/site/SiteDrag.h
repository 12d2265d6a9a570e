#pragma once
// Copying, moving and deleting tree members without a display: what the
// frame's drag and drop, its keys and its delete command do to the records.
// Moved and copied records are appended to the target array; the records a
// move or a delete leaves keep their slot with the deleted flag.
#include <string>

#include "sitebuilder/site/SiteModel.h"

// GetTsuikaMode: a drop on a folder (AcFolder), an AP folder (type 8) or a
// record of type 0 adds as its last child, any other drop before it.
int GetTsuikaMode(const TSiteModel& m, int a, int dropRecord);

// A drop of record `sr` of array `sa` on record `dropRecord` of array `ta`
// (MoveResource): the member with its subtree is copied from a snapshot
// taken before anything is added; with `reown` (a site whose kind is not
// "管理用") an entry of another user is copied to the current user first;
// unless `keepSource` (copy mode, or a drop on another tree) the dragged
// member is deleted afterwards. Refused: a drop on the member itself or into
// its own subtree. The new record, or -1 with a message.
int MoveResource(TSiteModel& m, int sa, int sr, int ta, int dropRecord, bool reown, bool keepSource,
                 std::string& message);

// DragEntry: the entry of the entry window as a member (type 3) at the drop.
int DragEntry(TSiteModel& m, int tag, int dropRecord, const std::string& user, const std::string& entry,
              const std::string& title, std::string& message);

// DragSozai: the member shown in the member panel copied to the drop (no
// re-own).
int DragSozai(TSiteModel& m, int sa, int sr, int ta, int dropRecord, std::string& message);

// SakujoRecord: the member and its subtree are no longer part of the tree.
bool SakujoRecord(TSiteModel& m, int tag, int record);
