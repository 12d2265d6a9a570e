/*
 * Packs a tag and a record number into mime data, reads them back, and runs drags through one
 * replaceable function. StartSiteDrag builds the data and RunDrag passes it to the installed
 * starter or, with none set, to QDrag.
 */
#include "sitebuilder/frame/SiteNodeDrag.h"

#include <QByteArray>
#include <QDrag>
#include <QList>
#include <QMimeData>
#include <memory>

const char* const kSiteDragMime = "application/x-kelvodra-sitenode";

QMimeData* NewSiteDragData(int tag, int record) {
    auto* d = new QMimeData;
    d->setData(kSiteDragMime, QByteArray::number(tag) + "\t" + QByteArray::number(record));
    return d;
}

bool ReadSiteDragData(const QMimeData* data, int& tag, int& record) {
    if (!data || !data->hasFormat(kSiteDragMime)) return false;
    const QList<QByteArray> parts = data->data(kSiteDragMime).split('\t');
    bool ok1 = false, ok2 = false;
    if (parts.size() != 2) return false;
    tag = parts[0].toInt(&ok1);
    record = parts[1].toInt(&ok2);
    // "3\t12" gives tag 3, record 12; tag 10 is refused. The record's range is not checked, and
    // both outputs may be overwritten even when this returns false.
    return ok1 && ok2 && tag >= -2 && tag < 10;
}

namespace {
TSiteDragStarter& DragStarter() {
    static TSiteDragStarter starter;
    return starter;
}
}  // namespace

void SetSiteDragStarter(TSiteDragStarter starter) { DragStarter() = std::move(starter); }

void RunDrag(QWidget* source, QMimeData* data, Qt::DropActions actions) {
    if (DragStarter()) {
        // The starter only borrows the data, which is deleted on return, and does not receive
        // `actions`; QDrag below takes ownership through setMimeData.
        std::unique_ptr<QMimeData> owned(data);
        DragStarter()(source, owned.get());
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->exec(actions);
}

void StartSiteDrag(QWidget* source, int tag, int record) {
    RunDrag(source, NewSiteDragData(tag, record), Qt::CopyAction | Qt::MoveAction);
}
