// The record client's pictures: picture buttons and dropped files, the
// partner inputs, "消去", the viewer, storing into a row and writing a
// table's pictures.
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "client/ConnectPage.h"
#include "client/FeClient.h"
#include "client/FeSettei.h"
#include "client/TextKensakuPage.h"
#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SPIBmp.h"

// Connects the input panel's picture boxes with picture files, the viewer window and the picture
// field of a database row. Button clicks and dropped files both go through BtGazouClick, which
// puts the file name in an edit, loads the image and records it in the box's TPictureState.
// GazouShoukyo replaces that state with a cleared one, and the gazouToBlob hook passes the state
// on to the database write. While viewerShown_ is set, newly loaded pictures go to the viewer too.
// GazouIchiranHyouji writes a whole table's pictures and refuses a second start while it runs.
TFormSettei* FormSetteiWindow();
TDM* ClientDM();

std::string TFormClient::ImagesDir() const { return UserDir.empty() ? std::string() : pfs::Join(UserDir, "Images"); }

TGazouFolders TFormClient::GazouFolders() const { return {pfs::Join(SysRoot, "Tmp"), ImagesDir()}; }

// Without a settings window pictures are stretched. With one, its live model decides, so a tick
// there counts before it is saved.
bool TFormClient::Stretch() const { return !FormSetteiWindow() || FormSetteiWindow()->Model().CkStretch; }

void TFormClient::SetPictureHooks() {
    TPictureHooks h;
    h.buttonClick = [this](int b) { BtGazouClick(b); };
    h.pictureClick = [this](int p) { PictureClick(p); };
    h.clearClick = [this](int p) { GazouShoukyo(p); };
    h.partnerChanged = [this](int p) { EditGazouChange(p); };
    // Leaves at once while the viewer is closed, so moving through the rows does not bring up a
    // viewer the user did not ask for.
    h.rowPictureShown = [this](int p) {
        if (!viewerShown_) return;
        TFormImage* f = EnsureFormImage();
        f->SetPicture(QPixmap::fromImage(panel_.ShownPicture(p)));
        // The viewer's panel fits the last picture box.
        if (QLabel* last = panel_.PictureLabel(panel_.PictureCount() - 1))
            FitImagePanel(f->Image1(), Stretch(), f->PanelImage(), last->width(), last->height(), true);
    };
    // `item` must be a valid index into def_.items, as it is not tested here; only the picture
    // number is. False means either that the item has no picture box or that GazouToBlob failed.
    h.gazouToBlob = [this](int item, const std::string& key) {
        const TArKoumoku& k = def_.items[static_cast<std::size_t>(item)];
        if (k.picture < 0 || k.picture >= panel_.PictureCount()) return false;
        std::string kept;
        // Partner 0 counts as none. For attribute 901 a file path is built from the partner's
        // value and the row key. An unusable name is only logged: `kept` is then empty and the
        // blob write still goes ahead.
        if (k.partner > 0 && def_.zokusei[static_cast<std::size_t>(k.partner)] == 901) {
            kept = KeptJpegPath(GazouFolders(), panel_.ItemValue(k.partner), key);
            if (kept.empty()) WriteLog(" 901: 画像ファイル名が不正です " + panel_.ItemValue(k.partner));
        }
        std::string message;
        return GazouToBlob(panel_.Picture(k.picture), k.field, kept, GazouFolders(), ClientDM()->TblDB, message,
                           WriteLog);
    };
    panel_.SetPictureHooks(std::move(h));
}

// A negative tag stands for a drop: -1 uses button 0 and takes the file from status panel 3, where
// DropFiles has put it. Tags from 0 up are button numbers and ask through the file dialog.
void TFormClient::BtGazouClick(int tag) {
    WriteLog(".BtGazouClick " + std::to_string(tag));
    const bool drop = tag < 0;
    const int button = drop ? 0 : tag;
    std::string file = drop ? PanelText(3) : std::string();
    // Also covers a drop on a definition without buttons: size 0 and button 0 give 0 >= 0.
    if (button >= static_cast<int>(def_.popBtn.size())) return;
    const TPopBtn& b = def_.popBtn[static_cast<std::size_t>(button)];
    if (b.target < 0) return;
    // Kind 2 fills the edit of its own target item. Other kinds, and a target without a line edit,
    // fall back to the text page's data edit.
    QLineEdit* control = b.kind == 2 ? panel_.LineEdit(b.targetItem) : nullptr;
    if (!control) control = textPage_->EditData();
    if (!drop) {
        const std::string current = FromQt(control->text());
        // The dialog starts in the folder of the file already named in the edit, else in the
        // folder of the last pick. Cancelling leaves the edit, the picture and the remembered
        // folder as they were.
        const std::string dir = !current.empty() ? pfs::DirName(current) : Settings.OpenPDLG;
        if (!Dialogs().OpenFileName("画像", dir, "画像 (*.jpg *.jpeg *.gif *.png *.bmp);;すべて (*)", file)) return;
        Settings.OpenPDLG = pfs::DirName(file);
    }
    // The button's own picture box, else the first one.
    const int picture = b.picture >= 0 ? b.picture : 0;
    // Goes off before setText, because textChanged handlers run inside that call and must already
    // see it false. The name stays in the edit even if the load below fails.
    panel_.recordDisplay = false;
    control->setText(ToQt(file));
    std::string err;
    // Without a picture box nothing is loaded; the null image then takes the same exit as an
    // unreadable file, with no reason in the log.
    const QImage image = panel_.PictureLabel(picture) ? LoadPicture(file, &err) : QImage();
    if (image.isNull()) {
        WriteLog(" Not 画像 " + file + (err.empty() ? "" : " (" + err + ")"));
        SetPanel(3, "表示エラー " + file);
        dispTimer_->start(1000);
        return;
    }
    panel_.pictureChanged = true;
    QLabel* box = panel_.PictureLabel(picture);
    TPictureState& st = panel_.Picture(picture);
    // The state is replaced whole, so a `cleared` mark or an old path cannot survive a new pick.
    // This comes after the load test: a file that fails to load leaves the earlier state alone.
    // Width and height are those of the box, not of the image.
    st = TPictureState();
    st.path = file;
    st.ext = GetExtent(file);
    st.width = box->width();
    st.height = box->height();
    if (QLineEdit* partner = panel_.PartnerEdit(picture); partner && partner != control)
        partner->setText(ToQt(file));
    // Comes after the setText calls, so the image loaded here has the last word over whatever
    // their change handlers draw.
    panel_.ShowPicture(picture, image, Stretch());
    if (viewerShown_) EnsureFormImage()->SetPicture(QPixmap::fromImage(image));
    dispTimer_->start(1000);
}

// An empty name or a missing file gives a null image, which is passed to the box, while the viewer
// keeps its last picture. Neither the picture state nor pictureChanged is touched here.
void TFormClient::EditGazouChange(int picture) {
    const std::string file = panel_.PartnerFile(picture, ImagesDir());
    QImage image;
    if (!file.empty() && pfs::IsFile(file)) image = LoadPicture(file);
    panel_.ShowPicture(picture, image, Stretch());
    if (viewerShown_ && !image.isNull()) EnsureFormImage()->SetPicture(QPixmap::fromImage(image));
}

void TFormClient::GazouShoukyo(int picture) {
    if (!panel_.PictureLabel(picture)) {
        SetPanel(3, "Error");
        return;
    }
    panel_.ShowPicture(picture, QImage(), Stretch());
    TPictureState& st = panel_.Picture(picture);
    // Reset first, then mark: the other way round the assignment would wipe `cleared`.
    st = TPictureState();
    st.cleared = true;
    panel_.pictureChanged = true;
    SetPanel(3, "画像消去完了");
}

void TFormClient::PictureClick(int picture) {
    TFormImage* f = EnsureFormImage();
    f->PanelEdit()->hide();
    f->SetPicture(QPixmap::fromImage(panel_.ShownPicture(picture)));
    // Resets the flag when the viewer closes, so that later picks and row changes stop being sent
    // to it.
    f->onClosed = [this] { viewerShown_ = false; };
    f->show();
    f->raise();
    viewerShown_ = true;
}

// Only the first file counts. Its name must be in panel 3 before BtGazouClick(-1), which reads it
// back from there. True means the drop was accepted, not that the image could be loaded.
bool TFormClient::DropFiles(const std::vector<std::string>& files) {
    if (files.empty()) return false;
    SetPanel(3, files[0]);
    if (!IsPictureFileName(files[0]) || def_.Count(TCtl::PicButton) == 0) return false;
    BtGazouClick(-1);
    raise();
    activateWindow();
    return true;
}

void TFormClient::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormClient::dropEvent(QDropEvent* e) {
    std::vector<std::string> files;
    for (const QUrl& u : e->mimeData()->urls()) {
        std::string path;
        // Web addresses and paths that FromDisk refuses are left out, so the first file is the
        // first usable one: a web link followed by a local a.jpg gives a.jpg.
        if (u.isLocalFile() && pfs::FromDisk(u.toLocalFile().toStdString(), path)) files.push_back(path);
    }
    if (DropFiles(files)) e->acceptProposedAction();
}

bool TFormClient::GazouIchiranHyouji(std::string& message) {
    if (writingPictures_) return false;
    const std::string table = FromQt(connect_->ComboTable()->currentText());
    if (ImagesDir().empty() || table.empty()) {
        message = "テーブル名が指定されていません";
        return false;
    }
    SetPanel(3, PictureFolder(ImagesDir(), table));
    if (FirstPictureField(def_).empty()) {
        message = " 画像フィールド Not Found";
        ShowMessage(message);
        return false;
    }
    TDM* dm = ClientDM();
    if (dm->TblDB.TableName() != table) dm->TblDB.SetTableName(table);
    // Must be set before the write starts: its progress callback runs the event loop, and a timer
    // firing there could otherwise enter this method again.
    writingPictures_ = true;
    const bool ok = ::GazouIchiranHyouji(def_, dm->TblDB, ImagesDir(), message, [this](const std::string& file) {
        // Lets the status bar repaint between files. Clicks and keys are held back by Qt and
        // delivered after the write, so no command starts in the middle of it.
        SetPanel(2, file);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    writingPictures_ = false;
    return ok;
}
