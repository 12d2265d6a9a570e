/*
 * Runs the chooser window around one TDirSelectModel: the controls write folder, mask and mode
 * into the model, and the file list and the thumbnail grid are filled from it. A folder change
 * goes through FolderChanged, which refills the list and, when the model says so, has the grid
 * built again. Building the grid runs pending events between pictures, so two flags steer it:
 * built_ marks the grid as current, building_ turns away a second build and a close. A picked file
 * is kept in the model by Choose, and a modal caller reads it there once the dialog has ended.
 */
#include "sitebuilder/designer/FeDirSelect.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFormLayout>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

// One thumbnail: a square panel with the picture in it; its caption is a
// label of the view below it.
class TThumb : public QLabel {
public:
    // `index` is the thumbnail's position in the owner's lists thumbs_, names_ and captions_. The
    // mouse handlers only pass it back; the owner checks it against the present size and does the
    // work.
    TThumb(TFormDir* owner, int index, QWidget* parent) : QLabel(parent), owner_(owner), index_(index) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setToolTip("9");
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        pressAt_ = e->position().toPoint();
        pressed_ = true;
        // The file is chosen on the press already, before it is known whether a click, a drag or a
        // double click follows.
        owner_->ThumbClick(index_);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A press becomes a drag only when the mouse has moved far enough, counted as |dx| + |dy|
        // from pressAt_. With a start distance of 10, a move of 4 and 5 makes 9 and starts
        // nothing.
        if (!pressed_ || (e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return;
        // Cleared before the owner is called, because the drag runs its own event loop there and
        // the release may not come back to this label; a pressed_ left on would start another drag
        // at the next move.
        pressed_ = false;
        owner_->ThumbPress(index_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { pressed_ = false; }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Cleared first, so moving the mouse with the button still down after the second press
        // starts no drag.
        pressed_ = false;
        if (e->button() == Qt::LeftButton) owner_->ThumbDoubleClick(index_);
    }

private:
    TFormDir* owner_;
    int index_;
    QPoint pressAt_;
    bool pressed_ = false;
};

namespace {

// The folder tree's icons and type texts: the tree lists folders only, so a
// file gets neither, and reading a folder of many files looks up no file's
// kind (its content type and themed icon).
class TFolderIcons : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        return info.isDir() ? QAbstractFileIconProvider::icon(info) : QIcon();
    }
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QAbstractFileIconProvider::type(info) : QString();
    }
};

}  // namespace

TFormDir::TFormDir(QWidget* owner) : QDialog(owner) {
    setObjectName("FormDir");
    setWindowTitle(ToQt("ファイル選択"));
    auto* box = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    QWidget* left = BuildFolderSide(split);
    BuildPages(split);
    split->addWidget(left);
    split->addWidget(pages_);
    // Pane 1, the pages, takes the extra width when the window grows.
    split->setStretchFactor(1, 1);
    box->addWidget(split, 1);
    box->addLayout(BuildBottomRow());
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    box->addWidget(status_);
    // The settings go into the controls before ConnectControls, so filling them sets off none of
    // the handlers.
    LoadSettings();
    ConnectControls();
    dirList_->installEventFilter(this);
    fileEdit_->installEventFilter(this);
    regrid_ = new QTimer(this);
    regrid_->setSingleShot(true);
    // Starting the timer again while it runs restarts the wait: with resizes at 0, 100 and 200 ms
    // the grid is built once, at about 350 ms.
    regrid_->setInterval(150);
    connect(regrid_, &QTimer::timeout, this, [this] {
        if (thumbs_.empty() || !isVisible()) return;
        // ShowImage would return at once during a build and the new size would be lost, so the
        // timer tries again 150 ms later.
        if (building_) {
            regrid_->start();
            return;
        }
        built_ = false;
        ShowImage();
    });
    // SetMode also goes to a folder the model names for the mode; the start folder is set after it
    // and so is the one left showing, if it exists.
    SetMode(m_.imageMode);
    // The start folder is shown; the remembered folders stay as they were read.
    const std::string html = m_.dirHTML, image = m_.dirImage;
    SetFolder(m_.StartFolder(FromQt(QDir::currentPath())));
    m_.dirHTML = html;
    m_.dirImage = image;
}

QWidget* TFormDir::BuildFolderSide(QSplitter* split) {
    auto* left = new QWidget(split);
    auto* lbox = new QVBoxLayout(left);
    lbox->setContentsMargins(0, 0, 0, 0);
    dirs_ = new QFileSystemModel(this);
    // The model keeps only a pointer to the icon provider and does not own it, so the provider is
    // static and outlives each model.
    static TFolderIcons icons;
    dirs_->setIconProvider(&icons);
    // Each folder is listed as read when the tree first opens it; the tree
    // does not watch the folders it lists, as a change anywhere in a watched
    // folder of thousands of entries (a temporary folder) would have the
    // window thread merge all of them again, also while the grid is built.
    dirs_->setOption(QFileSystemModel::DontWatchForChanges);
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    dirs_->setRootPath("/");
    dirList_ = new QTreeView(left);
    dirList_->setObjectName("DirListBox");
    dirList_->setModel(dirs_);
    // Column 0 is the folder's name; the size, type and date columns are hidden.
    for (int c = 1; c < dirs_->columnCount(); ++c) dirList_->hideColumn(c);
    dirList_->setHeaderHidden(true);
    dirList_->setContextMenuPolicy(Qt::CustomContextMenu);
    lbox->addWidget(dirList_, 1);
    auto* modes = new QHBoxLayout;
    btHTML_ = AddButton(left, modes, "BtHTML", "HTML文書");
    btImage_ = AddButton(left, modes, "BtImage", "画像");
    // The two buttons are not grouped. A click toggles one of them, then SetMode sets both, so
    // exactly one ends up down and a click on the active mode's button leaves it down.
    btHTML_->setCheckable(true);
    btImage_->setCheckable(true);
    lbox->addLayout(modes);
    checkStandard_ = AddCheck(left, lbox, "CheckStandard", "標準ディレクトリ");
    return left;
}

// The order of the tabs is fixed: 0 is the thumbnails, 1 the list, 2 the System page. SetMode,
// ToggleSystemPage and the signal handlers address the pages by these numbers.
void TFormDir::BuildPages(QSplitter* split) {
    pages_ = new QTabWidget(split);
    pages_->setObjectName("PageDir");
    scroll_ = new QScrollArea(pages_);
    scroll_->setObjectName("TabImage");
    scroll_->verticalScrollBar()->setSingleStep(8);
    view_ = new QWidget;
    view_->setObjectName("PanelView");
    scroll_->setWidget(view_);
    // The scroll area does not size the view; ShowImage does so itself once it knows how far down
    // the grid reaches.
    scroll_->setWidgetResizable(false);
    pages_->addTab(scroll_, ToQt("画像"));
    fileList_ = new QListWidget(pages_);
    fileList_->setObjectName("FileList");
    fileList_->setContextMenuPolicy(Qt::CustomContextMenu);
    pages_->addTab(fileList_, ToQt("リスト"));
    system_ = new QWidget(pages_);
    system_->setObjectName("TabSystem");
    auto* sys = new QFormLayout(system_);
    // The handler keeps `to`, a pointer into m_, by value, which holds as long as the dialog
    // lives; the references are used only during this call. A new value is stored at once but
    // shows with the next build of the grid.
    const auto addSpin = [&](const char* name, int value, int* to) {
        auto* s = new QSpinBox(system_);
        s->setObjectName(name);
        s->setRange(0, 200);
        s->setValue(value);
        sys->addRow(QString::fromLatin1(name), s);
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [to](int v) { *to = v; });
    };
    addSpin("SpMargin", m_.margin, &m_.margin);
    addSpin("SpCap", m_.capHeight, &m_.capHeight);
    addSpin("SpHei", m_.capGap, &m_.capGap);
    pages_->addTab(system_, "System");
    pages_->setTabVisible(2, false);
}

QHBoxLayout* TFormDir::BuildBottomRow() {
    auto* bottom = new QHBoxLayout;
    filter_ = new QComboBox(this);
    filter_->setObjectName("FilterComboBox");
    const char* const filters[][2] = {{"All Files", "*.*"},       {"JPEG", "*.jpg;*.jpeg"},
                                      {"PNG", "*.png"},           {"JPEG,PNG,GIF", "*.jpg;*.jpeg;*.gif;*.png"},
                                      {"HTML", "*.htm;*.html"},   {"BMP", "*.bmp"},
                                      {"GIF", "*.gif"}};
    // The item's data holds the mask and its text only the caption: picking "PNG" puts "*.png"
    // into the mask box.
    for (const auto& f : filters) filter_->addItem(QString::fromLatin1(f[0]), QString::fromLatin1(f[1]));
    bottom->addWidget(filter_);
    fileEdit_ = AddEdit(this, bottom, "FileEdit");
    divLabel_ = new QLabel(ToQt("列"), this);
    bottom->addWidget(divLabel_);
    spDiv_ = new QSpinBox(this);
    spDiv_->setObjectName("SpDiv");
    spDiv_->setRange(1, 20);
    bottom->addWidget(spDiv_);
    checkStretch_ = AddCheck(this, bottom, "CheckStretch", "伸縮表示");
    bottom->addStretch(1);
    QPushButton* show = AddButton(this, bottom, "BtShowImage", "画像表示");
    QPushButton* closeButton = AddButton(this, bottom, "BtClose", "閉じる(&C)");
    QPushButton* cancel = AddButton(this, bottom, "BtCancel", "キャンセル");
    connect(show, &QPushButton::clicked, this, [this] {
        // Without this ShowImage would only bring the page to the front when the grid is already
        // built.
        built_ = false;
        ShowImage();
    });
    connect(closeButton, &QPushButton::clicked, this, [this] { CloseClick(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseClick(false); });

    return bottom;
}

void TFormDir::LoadSettings() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    m_.Load(r);
    ReadWinPlace(this, "fmDirect", false, QRect(160, 100, 0, 0));
    resize(r.ReadInteger("Window", "fmDirect.Width", 720), r.ReadInteger("Window", "fmDirect.Height", 480));
    btImage_->setChecked(m_.imageMode);
    btHTML_->setChecked(!m_.imageMode);
    spDiv_->setValue(m_.columns);
    checkStretch_->setChecked(m_.stretch);
    fileEdit_->setText(ToQt(m_.mask));
}

void TFormDir::ConnectControls() {
    // `clicked` comes from a real click and not from setChecked, so SetMode can set both buttons
    // without being called again.
    connect(btHTML_, &QPushButton::clicked, this, [this] { SetMode(false); });
    connect(btImage_, &QPushButton::clicked, this, [this] { SetMode(true); });
    connect(checkStandard_, &QCheckBox::clicked, this, [this](bool on) { SetStandard(on); });
    connect(dirList_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        // SetFolder moves the tree's current row itself and then calls FolderChanged, so the
        // signal is passed over meanwhile and the folder is not handled twice.
        if (!settingFolder_) FolderChanged(FromQt(dirs_->filePath(i)));
    });
    // The folder tree fills in the background: the current folder is shown
    // once its parents are read.
    connect(dirs_, &QFileSystemModel::directoryLoaded, this, [this](const QString&) { ShowFolderInTree(); });
    // A double click on a folder reads its pictures anew, but only with the thumbnail page in
    // front.
    connect(dirList_, &QTreeView::doubleClicked, this, [this] {
        if (pages_->currentIndex() == 0) {
            built_ = false;
            ShowImage();
        }
    });
    connect(dirList_, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* refresh = menu.addAction(ToQt("リフレッシュ"));
        // exec returns null when the menu is dismissed, so only the command itself refreshes.
        if (menu.exec(dirList_->viewport()->mapToGlobal(at)) == refresh) RefreshList();
    });
    connect(fileEdit_, &QLineEdit::returnPressed, this, [this] {
        // The mask reaches the model on Enter; text typed without it leaves the list as it is.
        m_.mask = FromQt(fileEdit_->text());
        RefreshList();
    });
    // `activated` comes even when the entry already selected is picked again, so a mask typed over
    // in the box can be brought back.
    connect(filter_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        fileEdit_->setText(filter_->itemData(i).toString());
        m_.mask = FromQt(fileEdit_->text());
        RefreshList();
    });
    // The new column count is only stored; it takes effect the next time the grid is built.
    connect(spDiv_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) { m_.columns = n; });
    connect(checkStretch_, &QCheckBox::clicked, this, [this](bool on) {
        m_.stretch = on;
        // The pictures were decoded for the former setting, so they have to be read again.
        built_ = false;
        if (isVisible()) ShowImage();
    });
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // Fills the grid when its page comes to the front while still empty. ShowImage changes the
        // page itself, so this handler can run inside it.
        if (page == 0 && thumbs_.empty() && m_.imageMode && isVisible()) ShowImage();
    });
    connect(fileList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which is passed over: a refill does not drop the file
        // chosen before.
        if (row >= 0) m_.Choose(FromQt(fileList_->item(row)->text()));
    });
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { ListDoubleClick(); });
    connect(fileList_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* del = menu.addAction(ToQt("削除"));
        if (menu.exec(fileList_->viewport()->mapToGlobal(at)) == del) DeleteListFile();
    });
}

void TFormDir::SetFolder(const std::string& dir) {
    // An empty or missing folder changes nothing: tree, list and grid stay on the present one.
    if (dir.empty() || !pfs::IsDir(dir)) return;
    settingFolder_ = true;
    dirList_->setCurrentIndex(dirs_->index(ToQt(dir)));
    settingFolder_ = false;
    ShowFolderInTree();
    FolderChanged(dir);
}

void TFormDir::ShowFolderInTree() {
    if (m_.folder.empty()) return;
    const QModelIndex i = dirs_->index(ToQt(m_.folder));
    // Opens the parents from the nearest up to the root: for /a/b/c these are /a/b, /a and /. The
    // folder itself stays closed. Opening a parent may start a background read, whose
    // directoryLoaded signal calls this method again, so the right row is found once the levels
    // are there.
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) dirList_->expand(p);
    // The folders read since the last sort take their sorted rows first, so
    // the folder is scrolled to the row it keeps.
    dirs_->sort(0);
    dirList_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

// The model takes the folder first, because RefreshList asks it for the files. Its answer tells
// whether the grid has to follow; that is built at once only when it is in view, and otherwise
// just marked as out of date.
void TFormDir::FolderChanged(const std::string& dir) {
    const bool rebuild = m_.FolderChanged(dir);
    RefreshList();
    if (rebuild) {
        built_ = false;
        if (pages_->currentIndex() == 0 && isVisible()) ShowImage();
    }
}

void TFormDir::SetMode(bool image) {
    // The model switches first: it returns the folder to show, and m_.mask, copied into the box
    // below, is read after the switch.
    const std::string folder = m_.SetMode(image);
    btImage_->setChecked(image);
    btHTML_->setChecked(!image);
    pages_->setTabVisible(0, image);
    checkStretch_->setVisible(image);
    spDiv_->setVisible(image);
    divLabel_->setVisible(image);
    fileEdit_->setText(ToQt(m_.mask));
    // In HTML mode page 0 is hidden, so the list comes to the front. In image mode the page in
    // front stays.
    if (!image) pages_->setCurrentIndex(1);
    // Comes last, so that the list is filled when mode, mask and page are already settled.
    SetFolder(folder);
}

void TFormDir::SetStandard(bool on) {
    m_.standard = on;
    checkStandard_->setChecked(on);
    // The folder passes through SetFolder, so an empty or missing one leaves the present folder
    // showing.
    SetFolder(m_.RuleFolder());
}

void TFormDir::RefreshList() {
    const int row = fileList_->currentRow();
    const int scroll = fileList_->verticalScrollBar()->value();
    fileList_->clear();
    for (const std::string& f : m_.FileList()) fileList_->addItem(ToQt(f));
    // The selection is kept by row number, not by name. When row 2 of 5 is deleted, the file that
    // moves up into row 2 is selected and, through the signal, chosen; when the last row, 4, is
    // deleted, only 4 rows are left and none is selected.
    if (row >= 0 && row < fileList_->count()) fileList_->setCurrentRow(row);
    // Set after the row, since selecting a row may scroll the list by itself.
    fileList_->verticalScrollBar()->setValue(scroll);
}

std::string TFormDir::StatusText() const { return FromQt(status_->text()); }

// The three lists are emptied together, so that one index always means the same picture in each of
// them.
void TFormDir::ClearThumbs() {
    for (QLabel* t : thumbs_) delete t;
    for (QLabel* c : captions_) delete c;
    thumbs_.clear();
    names_.clear();
    captions_.clear();
}

void TFormDir::ShowImage() {
    WriteLog("ShowImage(FormDir)");
    // The events run during a build can lead back here from a click, a timer or a folder change;
    // such a call ends at once.
    if (building_) return;
    status_->setText(ToQt("画像表示中 "));
    pages_->setCurrentWidget(scroll_);
    // Bringing the page to the front can run ShowImage through currentChanged when the grid was
    // empty. That inner call has then done the work, and this one ends here.
    if (built_) return;
    // Set at the start, not at the end: when a folder change clears it during the build it stays
    // cleared, and the next call builds again.
    built_ = true;
    building_ = true;
    ClearThumbs();
    // Room for the vertical scroll bar the grid will need.
    const int width = std::max(100, scroll_->width() - scroll_->verticalScrollBar()->sizeHint().width() - 10);
    // With many columns in a narrow window a cell still keeps 16 pixels.
    const int cell = std::max(16, m_.CellSize(width));
    bool full = false;
    const std::vector<std::string> pictures = TDirSelectModel::Thumbnails(m_.FileList(), full);
    int bottom = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        status_->setText(status_->text() + ToQt("・"));
        // Lets the window paint the progress dots and the thumbnails made so far. It also lets
        // input and timers through, which is why building_ guards this loop.
        QCoreApplication::processEvents();
        AddThumb(static_cast<int>(i), pictures[i], cell);
        // Ends as the lower edge of the last thumbnail, and stays 0 when there is no picture.
        bottom = thumbs_.back()->y() + thumbs_.back()->height();
    }
    if (full) {
        WriteLog("Max Gif Image");
        status_->setText("Max Gif Image");
    } else {
        status_->setText(ToQt("画像表示完了"));
    }
    if (thumbs_.empty()) {
        // A folder without pictures shows its file list instead of an empty page.
        pages_->setCurrentWidget(fileList_);
    } else {
        // A caption ends m_.capHeight below its panel, so this height holds the last caption with
        // 100 pixels to spare: caption height 20 and bottom 500 give 620.
        view_->resize(width, m_.capHeight + bottom + 100);
    }
    building_ = false;
}

void TFormDir::AddThumb(int index, const std::string& name, int cell) {
    const TThumbPlace at = ThumbPlace(index, m_.columns, cell, m_.capHeight);
    auto* t = new TThumb(this, index, view_);
    t->setObjectName(QString("Thumb%1").arg(index));
    t->setGeometry(at.left, at.top, cell, cell);
    // The picture's side without the margins: a cell of 120 with margin 4 leaves 112. A margin
    // larger than half the cell would give a negative size, hence at least 1.
    const int inner = std::max(1, cell - 2 * m_.margin);
    const std::string path = m_.folder + "/" + name;
    QImageReader reader(ToQt(path));
    // The size is asked of the reader before decoding. It is invalid for a format that can't tell
    // it, and then the picture is decoded whole. A stretched picture fills the square without
    // keeping its proportions.
    const QSize natural = reader.size();
    // Decoded at the cell's size: scaled for a stretched picture, only the
    // visible corner for one at its own size.
    if (m_.stretch)
        reader.setScaledSize(QSize(inner, inner));
    else if (natural.isValid())
        reader.setClipRect(QRect(0, 0, std::min(inner, natural.width()), std::min(inner, natural.height())));
    const QImage image = reader.read();
    // A picture that can't be read still gets its panel and caption, so the indexes and the places
    // in the grid stay in step with the names.
    if (image.isNull()) {
        status_->setText(ToQt("読込失敗" + path));
        WriteLog("  Error MakeJpeg : " + path);
    } else {
        t->setPixmap(QPixmap::fromImage(image));
        t->setContentsMargins(m_.margin, m_.margin, 0, 0);
    }
    // A child made after its parent is on screen stays hidden until it is shown.
    t->show();
    auto* caption = new QLabel(ToQt(name), view_);
    // The caption starts m_.capGap below the panel and takes what is left of the caption height:
    // height 20 and gap 2 leave 18.
    caption->setGeometry(at.left + 4, at.top + cell + m_.capGap, cell - 4, m_.capHeight - m_.capGap);
    caption->show();
    thumbs_.push_back(t);
    names_.push_back(name);
    captions_.push_back(caption);
}

void TFormDir::ThumbClick(int index) {
    // The grid may have been emptied or rebuilt since the thumbnail was made, so the index is
    // checked before the name is read.
    if (index < 0 || index >= static_cast<int>(thumbs_.size())) return;
    m_.Choose(names_[static_cast<std::size_t>(index)]);
}

void TFormDir::ThumbPress(int index) {
    if (index < 0 || index >= static_cast<int>(thumbs_.size())) return;
    // Chosen first, because the drag below carries m_.chosenPath.
    m_.Choose(names_[static_cast<std::size_t>(index)]);
    status_->setText(ToQt(m_.chosenPath));
    TDesignerDrag d{"Image", m_.chosenPath, {}};
    std::string data;
    // When the data can't be encoded no drag starts, but the file stays chosen.
    if (!EncodeDesignerDrag(d, data)) return;
    auto* mime = new QMimeData;
    mime->setData(kDesignerDragMime, QByteArray::fromStdString(data));
    // The drag object takes over the mime data, and Qt disposes of the drag object itself when the
    // drag is over.
    auto* drag = new QDrag(thumbs_[static_cast<std::size_t>(index)]);
    drag->setMimeData(mime);
    if (const QPixmap p = thumbs_[static_cast<std::size_t>(index)]->pixmap(); !p.isNull())
        drag->setPixmap(p.scaled(48, 48, Qt::KeepAspectRatio));
    drag->exec(Qt::CopyAction);
}

void TFormDir::ThumbDoubleClick(int index) {
    WriteLog(".Image1DblClick");
    if (index < 0 || index >= static_cast<int>(thumbs_.size())) return;
    m_.Choose(names_[static_cast<std::size_t>(index)]);
    // Mode 6 is set by PrepareImageChooser for a modal caller: the double click only returns the
    // file. It is reset at once, so it counts for one answer.
    if (m_.callerMode == 6) {
        m_.callerMode = -1;
        if (m_.modal) accept();
        return;
    }
    TEntryView* w = CurrentEntryView();
    // Otherwise the picture goes onto the layout of the current entry window, provided there is
    // one and a cell is current there (a number of 0 or more).
    if (w && w->LayoutTab()->Layout().GlGnum() >= 0) {
        const int gnum = w->LayoutTab()->Layout().GlGnum();
        for (const TCellPanel& c : w->LayoutTab()->Layout().Result().cells) {
            // The current cell is looked up by its number among the laid-out cells; if it is not
            // among them, no picture is placed.
            if (c.cell != gnum) continue;
            auto* pic = new QLabel(w->LayoutTab()->View()->PanelBase());
            pic->setObjectName(QString("Picture%1").arg(index));
            pic->setProperty("kelThumb", index);
            pic->setToolTip("2");
            pic->setAttribute(Qt::WA_TranslucentBackground);
            QPixmap p(ToQt(m_.chosenPath));
            if (p.isNull()) w->SetStatus("ERROR " + m_.chosenName);
            pic->setPixmap(p);
            pic->adjustSize();
            // Placed 10 pixels inside the cell's corner: a cell at 40, 60 gets its picture at 50,
            // 70.
            pic->move(c.rect.left + 10, c.rect.top + 10);
            pic->show();
            pic->raise();
            break;
        }
    }
    if (m_.modal) accept();
}

void TFormDir::ListDoubleClick() {
    QListWidgetItem* item = fileList_->currentItem();
    if (!item) return;
    m_.Choose(FromQt(item->text()));
    TFormImage* viewer = EnsureFormImage();
    // The viewer takes over this window's stretch setting before the picture is loaded.
    viewer->CheckStretch()->setChecked(m_.stretch);
    const bool ok = viewer->LoadPicture(m_.chosenPath);
    status_->setText(ToQt((ok ? "OK " : "読込失敗") + m_.chosenPath));
    // A picture that can't be loaded does not bring the viewer up; only the status line tells of
    // it.
    if (ok) {
        viewer->show();
        viewer->raise();
    }
    if (m_.modal) accept();
}

void TFormDir::ToggleSystemPage() {
    const bool show = !pages_->isTabVisible(2);
    pages_->setTabVisible(2, show);
    if (show) pages_->setCurrentWidget(system_);
}

bool TFormDir::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == fileEdit_ && key == Qt::Key_F6) {
            ToggleSystemPage();
            return true;
        }
        // In the tree, Enter and Escape end the dialog, modal or not. The key is swallowed, so
        // that neither the tree nor the dialog acts on it as well.
        if (o == dirList_ && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (key == Qt::Key_Escape)
                reject();
            else
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormDir::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The cells follow the view's width: the grid is built again once the
    // size stops changing.
    if (!thumbs_.empty()) regrid_->start();
}

bool TFormDir::DeleteListFile() {
    QListWidgetItem* item = fileList_->currentItem();
    if (!item) return false;
    const std::string name = FromQt(item->text());
    std::string err;
    // Only a name without a folder part is accepted, so the file removed lies directly in the
    // folder shown. The test comes first: a refused name never reaches RemoveFile, and `err` holds
    // the reason of whichever step failed.
    if (!pfs::IsBareName(name, &err) || !pfs::RemoveFile(m_.folder + "/" + name, &err)) {
        status_->setText(ToQt("削除できません: " + name + " " + err));
        return false;
    }
    RefreshList();
    // The grid is only marked as out of date; the deleted picture leaves it with the next build.
    built_ = false;
    return true;
}

// A modal showing ends with a result through done(); a modeless one is closed through closeEvent,
// and there `ok` makes no difference.
void TFormDir::CloseClick(bool ok) {
    if (m_.modal) {
        if (ok)
            accept();
        else
            reject();
        return;
    }
    close();
}

bool TFormDir::ShowChooser() {
    // The flag is read before exec, as done() clears it when the dialog ends.
    if (m_.modal) return exec() == QDialog::Accepted;
    show();
    raise();
    return true;
}

void TFormDir::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Queued, so that it runs when the window is on screen and its layout has settled; the grid
    // below needs this too, since it measures the scroll area's width.
    QMetaObject::invokeMethod(this, [this] { ShowFolderInTree(); }, Qt::QueuedConnection);
    if (m_.imageMode && pages_->currentIndex() == 0) {
        // Each showing builds the grid again, because the folder's files may have changed while
        // the window was closed.
        built_ = false;
        QMetaObject::invokeMethod(this, [this] { ShowImage(); }, Qt::QueuedConnection);
    }
}

void TFormDir::SaveRegistry() {
    WriteWinPlace(this, "fmDirect", true);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    m_.Save(r);
}

void TFormDir::closeEvent(QCloseEvent* e) {
    // The loop in ShowImage is still adding to the lists ClearThumbs would empty, so the close is
    // refused until the build is over.
    if (building_) {
        e->ignore();
        return;
    }
    SaveRegistry();
    ClearThumbs();
    built_ = false;
    // QDialog's handler rejects a dialog that is still visible, which leads through done() as
    // well.
    QDialog::closeEvent(e);
}

void TFormDir::done(int r) {
    // During a build the request is dropped and the dialog stays open.
    if (building_) return;
    SaveRegistry();
    // The flag holds for one showing; the next caller sets it again in PrepareImageChooser.
    m_.modal = false;
    QDialog::done(r);
}

TFormDir* EnsureFormDir() { return EnsureFrameForm<TFormDir>(); }

namespace {

// Image mode on the user's standard folders: <user root>/<user>/HTML and
// the user's image folder.
TFormDir* PrepareImageChooser(const std::string& user, bool modal) {
    TFormDir* d = EnsureFormDir();
    TDirSelectModel& m = d->Model();
    m.stdHTML = FrameServices().UserRoot() + "/" + user + "/HTML";
    m.stdImage = UserImageDir(user);
    m.modal = modal;
    m.callerMode = modal ? 6 : -1;
    d->SetMode(true);
    return d;
}

}  // namespace

bool ChooseImageFile(const std::string& user, std::string& name) {
    TFormDir* d = PrepareImageChooser(user, true);
    // On cancel `name` keeps its value; OK with no file chosen empties it and returns false.
    if (!d->ShowChooser()) return false;
    name = d->Model().chosenName;
    return !name.empty();
}

void ShowImageFolder(const std::string& user) {
    PrepareImageChooser(user, false)->ShowChooser();
}
