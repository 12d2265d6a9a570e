/*
 * Carries a chosen, dropped or stored picture between the input panel, the viewer window and the
 * record database. Hook routes the panel's events here; a button click or a drop ends in
 * BtGazouClick, which loads the file, shows it and records its path in the box's TPictureState.
 * GazouToBlob later hands that state to the function that writes the row. The viewer follows the
 * boxes only while viewerShown_ is set, which PictureClick does and the viewer's closing undoes.
 */
#include "client/ClientPictures.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/FmConst.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"

TClientPictures::TClientPictures(TPictureHost& host, const TCltDef& def, TCltPanel& panel, std::string& openDir,
                                 QLineEdit* dataEdit, QTimer* displayTimer)
    : host_(host), def_(def), panel_(panel), openDir_(openDir), dataEdit_(dataEdit), displayTimer_(displayTimer) {}

// The hooks capture this object, so it must live as long as the panel can still call them. A
// second call replaces the whole set.
void TClientPictures::Hook() {
    TPictureHooks h;
    h.buttonClick = [this](int b) { BtGazouClick(b); };
    h.pictureClick = [this](int p) { PictureClick(p); };
    h.clearClick = [this](int p) { GazouShoukyo(p); };
    h.partnerChanged = [this](int p) { EditGazouChange(p); };
    h.rowPictureShown = [this](int p) { RowPictureShown(p); };
    h.gazouToBlob = [this](int item, const std::string& key) { return GazouToBlob(item, key); };
    panel_.SetPictureHooks(std::move(h));
}

void TClientPictures::RowPictureShown(int picture) {
    if (!viewerShown_) return;
    TFormImage* f = EnsureFormImage();
    f->SetPicture(QPixmap::fromImage(panel_.ShownPicture(picture)));
    // The viewer's panel fits the last picture box.
    if (QLabel* last = panel_.PictureLabel(panel_.PictureCount() - 1))
        FitImagePanel(f->Image1(), host_.Stretch(), f->PanelImage(), last->width(), last->height(), true);
}

bool TClientPictures::GazouToBlob(int item, const std::string& key) {
    const TArKoumoku& k = def_.items[static_cast<std::size_t>(item)];
    // Picture() indexes its vector unchecked, so the number is tested here first.
    if (k.picture < 0 || k.picture >= panel_.PictureCount()) return false;
    const TGazouFolders folders = host_.GazouFolders();
    std::string kept;
    // Partner 0 means no partner. A path for a kept JPEG is built only when the partner's
    // attribute is 901; otherwise `kept` stays empty.
    if (k.partner > 0 && def_.zokusei[static_cast<std::size_t>(k.partner)] == 901) {
        kept = KeptJpegPath(folders, panel_.ItemValue(k.partner), key);
        if (kept.empty()) WriteLog(" 901: 画像ファイル名が不正です " + panel_.ItemValue(k.partner));
    }
    std::string message;
    return ::GazouToBlob(panel_.Picture(k.picture), k.field, kept, folders, host_.Database().TblDB, message,
                         WriteLog);
}

void TClientPictures::BtGazouClick(int tag) {
    WriteLog(".BtGazouClick " + std::to_string(tag));
    const bool drop = tag < 0;
    // A drop has no button of its own and acts as button 0; its path was left in status panel 3 by
    // DropFiles.
    const int button = drop ? 0 : tag;
    std::string file = drop ? host_.PanelText(3) : std::string();
    if (button >= static_cast<int>(def_.popBtn.size())) return;
    const TPopBtn& b = def_.popBtn[static_cast<std::size_t>(button)];
    if (b.target < 0) return;
    // LineEdit gives nullptr when the target item is not a one-line input, so such buttons fall
    // back to dataEdit_ too.
    QLineEdit* control = b.kind == KIND_TEXT ? panel_.LineEdit(b.targetItem) : nullptr;
    if (!control) control = dataEdit_;
    if (!drop) {
        // The dialog starts in the folder of the path already entered, else in the last folder
        // used. Cancelling returns before anything has changed.
        const std::string current = FromQt(control->text());
        const std::string dir = !current.empty() ? pfs::DirName(current) : openDir_;
        if (!Dialogs().OpenFileName("画像", dir, "画像 (*.jpg *.jpeg *.gif *.png *.bmp);;すべて (*)", file)) return;
        openDir_ = pfs::DirName(file);
    }
    // The button's own picture box, else the first one.
    const int picture = b.picture >= 0 ? b.picture : 0;
    // Both ways out below start displayTimer_, which turns the record display back on; a new early
    // return must do the same.
    panel_.recordDisplay = false;
    // If this input is a picture's partner, its textChanged signal runs EditGazouChange at once,
    // before the load below.
    control->setText(ToQt(file));
    std::string err;
    // A missing box takes the same error path as an unreadable file, so `box` below is not null.
    const QImage image = panel_.PictureLabel(picture) ? LoadPicture(file, &err) : QImage();
    if (image.isNull()) {
        WriteLog(" Not 画像 " + file + (err.empty() ? "" : " (" + err + ")"));
        host_.SetPanel(3, "表示エラー " + file);
        displayTimer_->start(1000);
        return;
    }
    panel_.pictureChanged = true;
    QLabel* box = panel_.PictureLabel(picture);
    TPictureState& st = panel_.Picture(picture);
    // Reset first, so that nothing from an earlier choice or a clearing survives beside the new
    // path.
    st = TPictureState();
    st.path = file;
    st.ext = GetExtent(file);
    st.width = box->width();
    st.height = box->height();
    // The partner is skipped when it is the input already filled above.
    if (QLineEdit* partner = panel_.PartnerEdit(picture); partner && partner != control)
        partner->setText(ToQt(file));
    panel_.ShowPicture(picture, image, host_.Stretch());
    if (viewerShown_) EnsureFormImage()->SetPicture(QPixmap::fromImage(image));
    displayTimer_->start(1000);
}

void TClientPictures::EditGazouChange(int picture) {
    const std::string file = panel_.PartnerFile(picture, host_.GazouFolders().imagesDir);
    QImage image;
    if (!file.empty() && pfs::IsFile(file)) image = LoadPicture(file);
    // A missing or unreadable file leaves `image` null, which empties the box, while an open
    // viewer keeps its last picture. The picture's state is not touched.
    panel_.ShowPicture(picture, image, host_.Stretch());
    if (viewerShown_ && !image.isNull()) EnsureFormImage()->SetPicture(QPixmap::fromImage(image));
}

void TClientPictures::GazouShoukyo(int picture) {
    if (!panel_.PictureLabel(picture)) {
        host_.SetPanel(3, "Error");
        return;
    }
    panel_.ShowPicture(picture, QImage(), host_.Stretch());
    TPictureState& st = panel_.Picture(picture);
    st = TPictureState();
    // Set after the reset, which would otherwise overwrite it.
    st.cleared = true;
    panel_.pictureChanged = true;
    host_.SetPanel(3, "画像消去完了");
}

void TClientPictures::PictureClick(int picture) {
    TFormImage* f = EnsureFormImage();
    f->PanelEdit()->hide();
    f->SetPicture(QPixmap::fromImage(panel_.ShownPicture(picture)));
    f->onClosed = [this] { viewerShown_ = false; };
    f->show();
    f->raise();
    viewerShown_ = true;
}

bool TClientPictures::DropFiles(const std::vector<std::string>& files) {
    if (files.empty()) return false;
    // BtGazouClick(-1) reads the path back from this panel, so it must be written before that
    // call. Only the first file counts.
    host_.SetPanel(3, files[0]);
    if (!IsPictureFileName(files[0]) || def_.Count(TCtl::PicButton) == 0) return false;
    BtGazouClick(-1);
    host_.BringToFront();
    return true;
}

bool TClientPictures::GazouIchiranHyouji(std::string& message) {
    // The progress callback below runs the event loop, so this method could be entered again while
    // it is still writing; the flag turns that call away.
    if (writingPictures_) return false;
    const std::string table = host_.TableName();
    const std::string images = host_.GazouFolders().imagesDir;
    if (images.empty() || table.empty()) {
        message = "テーブル名が指定されていません";
        return false;
    }
    host_.SetPanel(3, PictureFolder(images, table));
    if (FirstPictureField(def_).empty()) {
        message = " 画像フィールド Not Found";
        ShowMessage(message);
        return false;
    }
    TDM& dm = host_.Database();
    if (dm.TblDB.TableName() != table) dm.TblDB.SetTableName(table);
    writingPictures_ = true;
    const bool ok = ::GazouIchiranHyouji(def_, dm.TblDB, images, message, [this](const std::string& file) {
        host_.SetPanel(2, file);
        // Lets the window repaint between files while keyboard and mouse input waits in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    writingPictures_ = false;
    return ok;
}
