#pragma once
// Drags of site-tree members between the frame's trees, its "◆" buttons and
// the entry windows, and any other drag of the frame, through one starter.
#include <QtCore/qnamespace.h>
#include <functional>

class QMimeData;
class QWidget;

// The site trees' drag format: tag and record of the source ("-1": the entry
// window's "◆", "-2": the member panel's "◆").
extern const char* const kSiteDragMime;
QMimeData* NewSiteDragData(int tag, int record);
// False for data of another format.
bool ReadSiteDragData(const QMimeData* data, int& tag, int& record);
// Drags the data of `tag`/`record` from `source` (the trees and both "◆"
// buttons) and returns when the drag has ended. The starter runs the drag;
// by default QDrag, a test puts in one that drops the data where it wants.
using TSiteDragStarter = std::function<void(QWidget* source, QMimeData* data)>;
void StartSiteDrag(QWidget* source, int tag, int record);
void SetSiteDragStarter(TSiteDragStarter starter);  // nullptr: QDrag
// Any drag of the frame and its windows through the same starter: `data`
// (taken over) dragged from `source` with `actions`; returns when it ends.
void RunDrag(QWidget* source, QMimeData* data, Qt::DropActions actions);
