/*
 * Shows site pictures in two ways inside one scroll area: a folder as a grid of thumbnails, or a
 * single picture at full size or fitted to the view. The grid lays out its cells at once and then
 * loads one picture per timer tick, reporting progress through callbacks and a final signal. The
 * page chooses the view from the tree node, hides one view before using the other, and sizes the
 * scrolled area itself. Clicks in either view reach the same handlers, which feed the viewer
 * window, the picture clip and deletion; a change to a folder redraws its grid.
 */
#include "sitebuilder/frame/FeImages.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/site/SiteShow.h"

// A zero interval fires whenever the event loop has nothing else pending, so FillNext loads one
// picture per turn and the window stays usable while a large folder fills.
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

// Builds frames and captions synchronously, so the grid has its final size on return and the page
// can size its scroll area at once. Only the pictures come later, from FillNext.
void TImageGrid::ShowImage(const std::string& folderIn, const std::vector<std::string>& list) {
    if (log) log(".ShowImage(FuImages)");
    const std::string folder = folderIn;  // may be Folder() itself, which Clear empties
    Clear();
    folder_ = folder;
    std::vector<std::string> files;
    for (const std::string& name : list) {
        if (log) log(" fname: " + name);
        if (!IsGridPicture(name)) {
            if (log) log("  Not 画像: " + name);
            continue;
        }
        // Rejected names are dropped before the layout, so cell numbers have no gaps and the count
        // passed to MakeImageGrid matches the cells read below.
        files.push_back(GridFilePath(folder, name));
    }
    const int labelHeight = fontMetrics().height();
    const TImageGridLayout grid = MakeImageGrid(static_cast<int>(files.size()), columns, cellSize, labelHeight, stretch);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TImageCell& g = grid.cells[i];
        TCell c;
        c.file = files[i];
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        c.panel = frame;
        c.panel->setObjectName(QString("Cell%1").arg(i));
        c.panel->setGeometry(g.left, g.top, cellSize, cellSize);
        c.picture = new QLabel(c.panel);
        c.picture->setObjectName(QString("Picture%1").arg(i));
        c.picture->setGeometry(g.picLeft, g.picTop, cellSize - 4, cellSize - 4);
        c.picture->setAlignment(Qt::AlignCenter);
        c.picture->installEventFilter(this);
        // The index leads eventFilter from the label back to its cell. It stays valid because
        // cells_ is only emptied as a whole, together with the labels.
        c.picture->setProperty("cell", static_cast<int>(i));
        // The caption is a child of the grid, not of the cell's frame, so Clear has to delete it
        // separately.
        c.label = new QLabel(ToQt(pfs::BaseName(c.file)), this);
        c.label->setGeometry(g.labelLeft, g.labelTop, cellSize - 4, labelHeight);
        cells_.push_back(c);
    }
    // With 4 columns of 100 pixels the grid is 400 wide; a column count of 0 or less still gives
    // one column's width.
    resize(std::max(1, columns) * cellSize, grid.panelHeight);
    if (log) log(" panelview.height:" + std::to_string(grid.panelHeight));
    show();
    if (setStatus) setStatus("画像表示中 0/" + std::to_string(cells_.size()));
    // With no cells the timer never starts, so the end of filling is announced here; otherwise a
    // listener waiting for filled would never hear of it.
    if (cells_.empty()) {
        if (setStatus) setStatus("OK_DISP_GAZOU");
        emit filled();
        return;
    }
    timer_->start();
}

// The timer stops first so that no tick works on deleted cells. Deleting a frame also deletes the
// picture label inside it. Stopping halfway emits no filled signal, and the emptied folder makes
// the page's Refresh do nothing.
void TImageGrid::Clear() {
    timer_->stop();
    hide();
    for (TCell& c : cells_) {
        delete c.panel;
        delete c.label;
    }
    cells_.clear();
    folder_.clear();
    next_ = 0;
    done_ = 0;
}

// next_ moves on before loading, so an unreadable picture is not tried again; it gets a red
// caption and still counts as done. With 3 files the third tick reports 3/3, stops the timer and
// emits filled in the same call.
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

// Handles the picture labels, recognised by their "cell" property. The callbacks receive a
// reference into cells_, so a handler that rebuilds the grid must copy the path first. Only the
// context menu event is consumed; presses still reach the label.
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

// ---- The image page ------------------------------------------------------------------------

TImagePage::TImagePage(TSiteTrees& trees, const TEntryList& entries, QWidget* parent)
    : QWidget(parent), trees_(trees), entries_(entries) {
    setObjectName("PageImage");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    stretch_ = new QCheckBox(ToQt("伸縮表示"), this);
    stretch_->setObjectName("CheckStretch");
    spRetsu_ = new QSpinBox(this);
    spRetsu_->setObjectName("SpRetsu");
    spRetsu_->setRange(1, 20);
    spRetsu_->setValue(4);
    spSize_ = new QSpinBox(this);
    spSize_->setObjectName("SpSize");
    spSize_->setRange(40, 400);
    spSize_->setSingleStep(10);
    spSize_->setValue(100);
    row->addWidget(stretch_);
    row->addSpacing(12);
    row->addWidget(new QLabel(ToQt("列"), this));
    row->addWidget(spRetsu_);
    row->addWidget(new QLabel(ToQt("ｻｲｽﾞ"), this));
    row->addWidget(spSize_);
    row->addStretch(1);
    box->addLayout(row);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ScrollImage");
    // Holds both the single picture and the grid. As the scroll area does not resize its widget,
    // each display must set this widget's size itself, or the scroll bars would not match the
    // content.
    area_ = new QWidget;
    image_ = new QLabel(area_);
    image_->setObjectName("Image1");
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image_->installEventFilter(this);
    image_->hide();
    grid_ = new TImageGrid(area_);
    grid_->hide();
    scroll_->setWidget(area_);
    scroll_->setWidgetResizable(false);
    box->addWidget(scroll_, 1);

    grid_->log = [](const std::string& s) { WriteLog(s); };
    // quiet_ holds back only the grid's own progress texts, so that a refresh does not overwrite
    // the result of a paste or delete.
    grid_->setStatus = [this](const std::string& s) {
        if (!quiet_) SetPanel(3, s);
    };
    // Reset here and not at the end of Refresh, because the timer goes on filling after Refresh
    // has returned.
    connect(grid_, &TImageGrid::filled, this, [this] { quiet_ = false; });
    grid_->pictureClicked = [this](const std::string& f) { Image1Click(f); };
    grid_->pictureDoubleClicked = [this](const std::string& f) { Image1DblClick(f); };
    grid_->pictureMenu = [this](const std::string& f, const QPoint& at) { PopupMenu(f, at); };
    clip_.log = [](const std::string& s) { WriteLog(s); };

    menu_ = new QMenu(this);
    menu_->setObjectName("PopImage");
    QAction* copy = menu_->addAction(ToQt("コピー"));
    copy->setObjectName("MenuImageCopy");
    QAction* cut = menu_->addAction(ToQt("切り取り"));
    cut->setObjectName("MenuImageCut");
    paste_ = menu_->addAction(ToQt("貼付け"));
    paste_->setObjectName("MenuImagePaste");
    QAction* del = menu_->addAction(ToQt("削除"));
    del->setObjectName("MenuImageDelete");
    connect(copy, &QAction::triggered, this, [this] { CopyClick(menuFile_); });
    connect(cut, &QAction::triggered, this, [this] { CutClick(menuFile_); });
    connect(paste_, &QAction::triggered, this, [this] { PasteClick(); });
    connect(del, &QAction::triggered, this, [this] { DeleteClick(menuFile_); });

    // isHidden tells which view was chosen even while the page itself is not on screen. The grid
    // is rebuilt because stretching enters its layout; a single picture is only refitted.
    connect(stretch_, &QCheckBox::toggled, this, [this] {
        if (!grid_->isHidden() && !grid_->Folder().empty()) DisplayImageView(grid_->Folder());
        else FitImage1();
    });
}

// A node with a tag other than 1 and 6 sets curUser, and image number 10 or 0 then shows that
// user's folder as a grid. Everything else goes on to a single picture, with curUser left from an
// earlier call if it was not set here.
void TImagePage::GazouHyouji(int tag, int record, QTreeWidgetItem* node, const std::string& file) {
    WriteLog(".GazouHyouji :" + curUser + " " + file);
    const int image = node ? node->data(0, Qt::UserRole + 2).toInt() : -1;
    if (tag != 1 && tag != 6 && node) {
        const int parentData = node->parent() ? TSiteTrees::NodeRecord(node->parent()) : -1;
        curUser = GetNodeUser(image, FromQt(node->text(0)), parentData, entries_);
        if (image == 10 || image == 0) {
            std::string folder, message;
            if (!UserImageDir(trees_.model.sysRoot, curUser, folder, message)) {
                WriteLog(" imageDir Blank");
                SetPanel(3, message);
                return;
            }
            WriteLog("imageDir:" + folder);
            DisplayImageView(folder);
            return;
        }
    }
    // Ends any running fill before the single picture takes over the area.
    grid_->Clear();
    std::string path, message;
    const std::string nodeText = node ? FromQt(node->text(0)) : std::string();
    if (!GazouFile(trees_.model, tag, record, rootPath ? rootPath() : std::string(), curUser, nodeText, file, path,
                   message)) {
        SetPanel(3, message);
        return;
    }
    SetPanel(2, path);
    WriteLog("imgfile:" + path + ";");
    shown_ = path;
    std::string err;
    picture_ = LoadPicture(path, &err);
    if (picture_.isNull()) SetPanel(3, "ERROR : " + path);
    // Must come before FitImage1, which returns at once while the label is hidden.
    image_->show();
    FitImage1();
}

// Always scales from the full picture_, so repeated resizing loses no quality. Stretched into a
// 400x400 view, an 800x600 picture becomes 400x300 and a 100x50 one grows to 400x200. A null
// picture shrinks the area to nothing, which also removes the scroll bars.
void TImagePage::FitImage1() {
    if (image_->isHidden()) return;
    if (picture_.isNull()) {
        image_->clear();
        image_->resize(0, 0);
        area_->resize(0, 0);
        return;
    }
    const QSize page = scroll_->viewport()->size();
    const QImage shown = stretch_->isChecked()
                             ? picture_.scaled(page.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : picture_;
    image_->setPixmap(QPixmap::fromImage(shown));
    image_->setGeometry(0, 0, shown.width(), shown.height());
    area_->resize(shown.size());
}

// Only a stretched single picture depends on the size of the view; an unstretched one and the grid
// keep theirs.
void TImagePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!image_->isHidden() && stretch_->isChecked()) FitImage1();
}

void TImagePage::DisplayImageView(const std::string& folder) {
    if (!quiet_) SetPanel(3, "画像表示実行中.....");
    PrepareGrid();
    grid_->DisplayImageView(folder);
    area_->resize(grid_->size());
}

void TImagePage::ShowImageList(const std::string& folder, const std::vector<std::string>& list) {
    PrepareGrid();
    if (list.empty() && folder.empty()) {
        WriteLog(" imageDir Blank");
        grid_->Clear();
        return;
    }
    grid_->ShowImage(folder, list);
    area_->resize(grid_->size());
}

// Must run before the grid is filled, since the layout reads these settings; changed spin box
// values therefore take effect at the next display. It also drops the single picture and carries
// refreshing_ over into quiet_ for the whole fill.
void TImagePage::PrepareGrid() {
    quiet_ = refreshing_;
    image_->hide();
    shown_.clear();
    picture_ = QImage();
    grid_->columns = spRetsu_->value();
    grid_->cellSize = spSize_->value();
    grid_->stretch = stretch_->isChecked();
}

// Loads into the shared viewer without showing it, so a single click only changes the picture of a
// viewer that is already open.
void TImagePage::Image1Click(const std::string& path) {
    if (path.empty()) return;
    TFormImage* viewer = EnsureFormImage();
    if (!viewer->LoadPicture(path)) WriteLog(" ERROR:" + path);
}

void TImagePage::Image1DblClick(const std::string& path) {
    Image1Click(path);
    TFormImage* viewer = EnsureFormImage();
    viewer->show();
    viewer->raise();
}

// The path is copied because popup returns at once and the cell it came from may be gone when a
// command is chosen.
void TImagePage::PopupMenu(const std::string& file, const QPoint& global) {
    menuFile_ = file;
    paste_->setEnabled(clip_.Mode() != TPictureClip::kNone);
    menu_->popup(global);
}

void TImagePage::CopyClick(const std::string& file) {
    std::string status;
    clip_.Remember(TPictureClip::kCopy, file, curUser, status);
    SetPanel(3, status);
}

void TImagePage::CutClick(const std::string& file) {
    std::string status;
    clip_.Remember(TPictureClip::kCut, file, curUser, status);
    SetPanel(3, status);
}

// Uses curUser as it is now, which may differ from the user remembered at copy or cut. The status
// is written after Refresh, whose own display text would otherwise replace it.
void TImagePage::PasteClick() {
    clip_.sysRoot = trees_.model.sysRoot;
    std::string status, copied;
    if (clip_.Paste(curUser, status, copied) == TPictureClip::TPaste::Copied) Refresh();
    if (!status.empty()) SetPanel(3, status);
}

void TImagePage::DeleteClick(const std::string& file) {
    if (file.empty()) return;
    const std::string name = pfs::BaseName(file);
    if (!ConfirmYesNo(name + " を削除しますか？", "削除")) return;
    TImageFile f;
    f.SetShown(file);
    std::string status;
    if (f.Delete(status)) {
        // True only in the single view, as PrepareGrid empties shown_ for a grid. There Refresh
        // does nothing, because the grid has no folder, so the label is cleared here.
        if (file == shown_) {
            shown_.clear();
            picture_ = QImage();
            FitImage1();
        }
        Refresh();
    }
    SetPanel(3, status);
}

void TImagePage::Refresh() {
    // The folder shown again after a change, keeping the status the change
    // left in panel 3.
    if (grid_->Folder().empty()) return;
    // Rebuilding resizes the area, so the scroll position is kept and put back; setValue limits it
    // to the new range when the grid has become shorter.
    const int at = scroll_->verticalScrollBar()->value();
    refreshing_ = true;
    DisplayImageView(grid_->Folder());
    refreshing_ = false;
    scroll_->verticalScrollBar()->setValue(at);
}

// The single picture's counterpart of the grid's filter, passing shown_ to the same handlers.
// Without a picture path no menu opens, but the event is still consumed.
bool TImagePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != image_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Image1Click(shown_);
            break;
        case QEvent::MouseButtonDblClick: Image1DblClick(shown_); break;
        case QEvent::ContextMenu:
            if (!shown_.empty()) PopupMenu(shown_, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        default: break;
    }
    return false;
}
