/*
 * Shows one picture in a label that sits on a panel inside a scroll area, so the panel's size
 * decides how much there is to scroll. LoadPicture reads a file, records its path in file_ and
 * hands the pixmap to SetPicture, which sizes label and panel itself or leaves that to
 * HanneiStretch while the stretch box is checked. The two buttons go through file_ and show the
 * status text it returns. The placement is read in the constructor and written on close.
 */
#include "shared/gui/FeImage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"

namespace {
// EnsureForm keeps a reference to this variable and empties it when the window is destroyed, so it
// has to outlive the window.
TFormImage* gFormImage = nullptr;
}

// A label without a pixmap leaves `picture` at 0 x 0, for which FitPanelSize returns the given
// size unchanged.
void FitImagePanel(QLabel* image, bool stretch, QWidget* panel, int width, int height, bool fit) {
    image->setScaledContents(stretch);
    TSize2 picture;
    const QPixmap pm = image->pixmap();
    if (!pm.isNull()) picture = {pm.width(), pm.height()};
    const TSize2 size = FitPanelSize(stretch, fit, width, height, picture);
    panel->resize(size.width, size.height);
    // Without stretch the label no longer scales its contents, so it needs the pixmap's own size
    // or the picture would be cut off.
    if (!stretch && !pm.isNull()) image->resize(pm.size());
    else image->resize(size.width, size.height);
}

// Qt::Window keeps this a window of its own even with an owner; without the flag it would be laid
// into the owner as a child.
TFormImage::TFormImage(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("FormImage");
    setWindowTitle(ToQt("画像表示"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* row = new QHBoxLayout(panel1);
    stretch_ = new QCheckBox(ToQt("伸縮表示"), panel1);
    stretch_->setObjectName("CheckStretch");
    panelEdit_ = new QWidget(panel1);
    panelEdit_->setObjectName("PanelEdit");
    auto* editRow = new QHBoxLayout(panelEdit_);
    editRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(ToQt("名称"), panelEdit_);
    fname_ = new QLineEdit(panelEdit_);
    fname_->setObjectName("EditFname");
    auto* rename = new QPushButton(ToQt("名称変更(&R)"), panelEdit_);
    rename->setObjectName("Button1");
    auto* del = new QPushButton(ToQt("削除(&D)"), panelEdit_);
    del->setObjectName("Button2");
    editRow->addWidget(label);
    editRow->addWidget(fname_, 1);
    editRow->addWidget(rename);
    editRow->addWidget(del);
    row->addWidget(stretch_);
    row->addWidget(panelEdit_, 1);

    auto* scroll = new QScrollArea(this);
    panelImage_ = new QWidget;
    panelImage_->setObjectName("PanelImage");
    image_ = new QLabel(panelImage_);
    image_->setObjectName("Image1");
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(panelImage_);
    // The scroll area must not resize the panel to its viewport, or the sizes set by SetPicture
    // and FitImagePanel would be lost.
    scroll->setWidgetResizable(false);

    status_ = new QStatusBar(this);
    status_->setObjectName("StatusBar");
    status_->setSizeGripEnabled(false);
    box->addWidget(panel1);
    box->addWidget(scroll, 1);
    box->addWidget(status_);

    // `clicked` comes from the user only, not from setChecked, so code that sets the box through
    // CheckStretch() has to call HanneiStretch itself.
    connect(stretch_, &QCheckBox::clicked, this, [this] { HanneiStretch(); });
    connect(rename, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(del, &QPushButton::clicked, this, [this] { Button2Click(); });

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setGeometry(r.ReadInteger("Window", "fmImage.Left", 100), r.ReadInteger("Window", "fmImage.Top", 100),
                r.ReadInteger("Window", "fmImage.Width", 471), r.ReadInteger("Window", "fmImage.Height", 280));
    // HanneiStretch takes the label's size as its box, so the label needs a usable size before the
    // first picture comes.
    panelImage_->resize(471, 200);
    image_->resize(471, 200);
}

// The picture is read before anything is changed: on failure the old picture, the name and the
// path in file_ stay, and only the status line tells of it.
bool TFormImage::LoadPicture(const std::string& path) {
    // The `::` picks the free function; without it the name would mean this method.
    const QImage picture = ::LoadPicture(path);
    if (picture.isNull()) {
        status_->showMessage(ToQt("画像を読めません " + path));
        return false;
    }
    const QPixmap pm = QPixmap::fromImage(picture);
    file_.SetShown(path);
    fname_->setText(ToQt(pfs::BaseName(path)));
    SetPicture(pm);
    return true;
}

void TFormImage::SetPicture(const QPixmap& picture) {
    image_->setPixmap(picture);
    if (!stretch_->isChecked()) {
        image_->resize(picture.size());
        panelImage_->resize(picture.size());
    } else {
        // The label still has the size of the picture before, and the new one is fitted into that.
        HanneiStretch();
    }
}

void TFormImage::HanneiStretch() {
    FitImagePanel(image_, stretch_->isChecked(), panelImage_, image_->width(), image_->height(), true);
}

void TFormImage::Button1Click() {
    std::string status;
    file_.Rename(FromQt(fname_->text()), status);
    status_->showMessage(ToQt(status));
}

void TFormImage::Button2Click() {
    std::string status;
    file_.Delete(status);
    status_->showMessage(ToQt(status));
}

// Ignoring the event and hiding instead keeps the object alive, so the next EnsureFormImage
// returns the same window with its picture. onClosed runs while the window is still visible.
void TFormImage::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmImage.Left", x());
    r.WriteInteger("Window", "fmImage.Top", y());
    r.WriteInteger("Window", "fmImage.Width", width());
    r.WriteInteger("Window", "fmImage.Height", height());
    if (onClosed) onClosed();
    hide();
    e->ignore();
}

TFormImage* EnsureFormImage() { return EnsureForm(gFormImage, true); }
