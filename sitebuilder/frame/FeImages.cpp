#include "sitebuilder/frame/FeImages.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"
#include "sitebuilder/frame/FuImages.h"

TImageGrid::TImageGrid(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName("PanelView");
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] { FillNext(); });
}

bool TImageGrid::Filling() const { return timer_->isActive(); }

void TImageGrid::DisplayImageView(const std::string& folder) {
    if (log) log(".DisplayImageView :" + folder);
    const std::vector<std::string> list = ImageFolderList(folder);
    if (log) log(" kensuu:" + std::to_string(list.size()));
    ShowImage(folder, list);
}

void TImageGrid::ShowImage(const std::string& folder, const std::vector<std::string>& list) {
    if (log) log(".ShowImage(FuImages)");
    timer_->stop();
    hide();
    for (TCell& c : cells_) {
        delete c.panel;
        delete c.label;
    }
    cells_.clear();
    folder_ = folder;
    next_ = 0;
    done_ = 0;
    std::vector<std::string> files;
    for (const std::string& name : list) {
        if (log) log(" fname: " + name);
        if (!IsGridPicture(name)) {
            if (log) log("  Not 画像: " + name);
            continue;
        }
        files.push_back(GridFilePath(folder, name));
    }
    const int labelHeight = fontMetrics().height();
    const TImageGridLayout grid = MakeImageGrid(static_cast<int>(files.size()), columns, cellSize, labelHeight, stretch);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TImageCell& g = grid.cells[i];
        TCell c;
        c.file = files[i];
        c.panel = new QWidget(this);
        c.panel->setObjectName(QString("Cell%1").arg(i));
        c.panel->setGeometry(g.left, g.top, cellSize, cellSize);
        c.picture = new QLabel(c.panel);
        c.picture->setObjectName(QString("Picture%1").arg(i));
        c.picture->setGeometry(g.picLeft, g.picTop, cellSize - 4, cellSize - 4);
        c.picture->setAlignment(Qt::AlignCenter);
        c.picture->installEventFilter(this);
        c.picture->setProperty("cell", static_cast<int>(i));
        c.label = new QLabel(ToQt(pfs::BaseName(c.file)), this);
        c.label->setGeometry(g.labelLeft, g.labelTop, cellSize - 4, labelHeight);
        cells_.push_back(c);
    }
    resize(std::max(width(), columns * cellSize), grid.panelHeight);
    if (log) log(" panelview.height:" + std::to_string(grid.panelHeight));
    show();
    if (setStatus) setStatus("画像表示中 0/" + std::to_string(cells_.size()));
    if (cells_.empty()) {
        if (setStatus) setStatus("OK_DISP_GAZOU");
        emit filled();
        return;
    }
    timer_->start();
}

void TImageGrid::FillNext() {
    if (next_ >= cells_.size()) {
        timer_->stop();
        return;
    }
    TCell& c = cells_[next_++];
    if (log) log("MakeImages : " + c.file);
    std::string err;
    // Only a copy scaled to the cell is kept, never the full picture.
    const QImage image = LoadPicture(c.file, &err, QSize(cellSize - 4, cellSize - 4));
    if (image.isNull()) {
        if (log) log("ERR_CANNOT_LOAD :" + c.file);
        c.label->setStyleSheet("color: red");
    } else {
        c.picture->setPixmap(QPixmap::fromImage(image));
    }
    ++done_;
    if (setStatus) setStatus("画像表示中 " + std::to_string(done_) + "/" + std::to_string(cells_.size()));
    if (next_ >= cells_.size()) {
        timer_->stop();
        if (setStatus) setStatus("OK_DISP_GAZOU");
        emit filled();
    }
}

bool TImageGrid::eventFilter(QObject* watched, QEvent* event) {
    const QVariant cell = watched->property("cell");
    if (!cell.isValid()) return QWidget::eventFilter(watched, event);
    const std::size_t i = static_cast<std::size_t>(cell.toInt());
    if (i >= cells_.size()) return false;
    const std::string& file = cells_[i].file;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pictureClicked) pictureClicked(file);
            break;
        case QEvent::MouseButtonDblClick:
            if (pictureDoubleClicked) pictureDoubleClicked(file);
            break;
        case QEvent::ContextMenu:
            if (pictureMenu) pictureMenu(file, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default: break;
    }
    return false;
}
