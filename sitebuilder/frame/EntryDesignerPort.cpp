#include "sitebuilder/frame/EntryDesignerPort.h"

#include <QMimeData>

namespace {

TEntryDesignerPort* gPort = nullptr;
TFrameServices gNoServices;
TFrameServices* gServices = nullptr;

bool NotYet(std::string& message, const char* what) {
    message = std::string(what) + "はまだ使えません";
    return false;
}

}  // namespace

TEntryDesignerPort* EntryDesignerPort() { return gPort; }
void SetEntryDesignerPort(TEntryDesignerPort* port) { gPort = port; }

bool TEntryDesignerPort::ReadEntryInWindow(const std::string&, const std::string&, bool, std::string& m) {
    return NotYet(m, "エントリの読込");
}
std::string TEntryDesignerPort::CurrentUser() { return std::string(); }
std::string TEntryDesignerPort::CurrentEntry() { return std::string(); }
std::string TEntryDesignerPort::CurrentTitle() { return std::string(); }
bool TEntryDesignerPort::StartEntryDrag() { return false; }
bool TEntryDesignerPort::StartToolDrag(int, QWidget*) { return false; }
bool TEntryDesignerPort::EntrySave(std::string& m) { return NotYet(m, "エントリの保存"); }
bool TEntryDesignerPort::SaveAllEntries(std::string& m) { return NotYet(m, "全エントリの保存"); }
bool TEntryDesignerPort::SaveEntryWindow(TEntryWindow&, std::string& m) { return NotYet(m, "エントリの保存"); }
bool TEntryDesignerPort::SaveEntryAs(const std::string&, std::string& m) { return NotYet(m, "名前を付けて保存"); }
bool TEntryDesignerPort::SaveClientAP(std::string& m) { return NotYet(m, "クライアント定義"); }
bool TEntryDesignerPort::MakeFieldTeigi(std::string& m) { return NotYet(m, "フィールド定義"); }
std::string TEntryDesignerPort::FirebirdFieldName(int) { return std::string(); }
bool TEntryDesignerPort::ShowDataLayout(std::string& m) { return NotYet(m, "データ取込"); }
bool TEntryDesignerPort::SetGamenFromEntry(std::string& m) { return NotYet(m, "簡易編集"); }
bool TEntryDesignerPort::GenerateByLayout(const std::string&, std::string& m) { return NotYet(m, "簡易編集"); }
bool TEntryDesignerPort::SetGamenKoumoku(std::string& m) { return NotYet(m, "簡易編集"); }
void TEntryDesignerPort::SetMemberRebuild(bool) {}
bool TEntryDesignerPort::KanniEntryHozon(std::string& m) { return NotYet(m, "簡易編集"); }
bool TEntryDesignerPort::ShowQuickEdit(const std::string&, const std::string&, std::string& m, TEntryWindow*) {
    return NotYet(m, "簡易編集");
}
bool TEntryDesignerPort::RaiseQuickEdit(std::string& m) { return NotYet(m, "簡易編集"); }
bool TEntryDesignerPort::QuickEditDB(const TQuickEditDB&, std::string& m) { return NotYet(m, "簡易編集"); }
bool TEntryDesignerPort::QuickEditImport(const TQuickEditImport&, std::vector<std::string>&, std::string& m) {
    return NotYet(m, "簡易編集");
}
bool TEntryDesignerPort::Designlayout(int) { return false; }
const TEntryModel* TEntryDesignerPort::CurrentModel() { return nullptr; }
int TEntryDesignerPort::CurrentItem() { return 0; }
bool TEntryDesignerPort::InsertItem(const std::string&, std::string& m) { return NotYet(m, "アイテムの追加"); }
bool TEntryDesignerPort::MakeRadioGroup(std::string& m) { return NotYet(m, "ラジオ・グループの作成"); }
bool TEntryDesignerPort::DirectUpdate(bool, bool, int, const std::string&) { return false; }
bool TEntryDesignerPort::ShowItemDialog() { return false; }
bool TEntryDesignerPort::ItemFontStyle(int, bool) { return false; }
bool TEntryDesignerPort::CopyButton(bool, bool, bool, int&, std::string&) { return false; }
bool TEntryDesignerPort::TensouValue(TEntryWindow*, int, const std::string&, const std::string&, std::string& m) {
    return NotYet(m, "値の設定");
}
bool TEntryDesignerPort::ChooseColor(std::string&) { return false; }
bool TEntryDesignerPort::ShowKaiseki(bool, std::string& message) {
    message = "HTML解析はまだ使えません";
    return false;
}
bool TEntryDesignerPort::ShowHTTP(std::string& m) { return NotYet(m, "HTTP"); }
bool TEntryDesignerPort::DevDump(int) { return false; }
bool TEntryDesignerPort::WindowCommand(const std::string&, std::string& m) { return NotYet(m, "エントリ画面のコマンド"); }
bool TEntryDesignerPort::ShowWindowPage(int, std::string& m) { return NotYet(m, "エントリ画面のページ"); }
bool TEntryDesignerPort::ShowImageChooser(const std::string&, std::string& m) { return NotYet(m, "画像選択"); }

TFrameServices& FrameServices() { return gServices ? *gServices : gNoServices; }
void SetFrameServices(TFrameServices* services) { gServices = services; }

bool TFrameServices::Available() const { return false; }
bool TFrameServices::ChooseEntry(int, std::string&, std::string&) { return false; }
void TFrameServices::ShowHelp(int, const std::string&, const std::string&) {}
void TFrameServices::ShowWizard() {}
void TFrameServices::KanniHenshuu(const std::string&, const std::string&, TEntryWindow*) {}
bool TFrameServices::SaveAllSiteList(std::string& m) { return NotYet(m, "サイトの保存"); }
bool TFrameServices::DownloadEntry(const std::string&, const std::string&, std::string& m) {
    return NotYet(m, "エントリのダウンロード");
}
void TFrameServices::SetIndexJouken(bool) {}
void TFrameServices::SetFontStyles(bool, bool, bool) {}
void TFrameServices::ShowLayout() {}
void TFrameServices::WizardStatus(const std::string&) {}
void TFrameServices::ShowToolBars(bool) {}
bool TFrameServices::GuideValue(TEntryWindow*, int, int, const std::string&, std::string&) { return false; }
TSetupModel* TFrameServices::Settings() { return nullptr; }
void TFrameServices::ShowSettingsUserTab() {}
void TFrameServices::ShowSettingsKaisekiTab() {}
void TFrameServices::SetSettingsStatus(const std::string&) {}
void TFrameServices::OpenBrowser(const std::string&, bool) {}
void TFrameServices::TransferEntryChanged(const std::string&) {}
std::string TFrameServices::UserRoot() { return std::string(); }
std::string TFrameServices::User() { return std::string(); }
void TFrameServices::UserChanged(const std::string&) {}
TColorList* TFrameServices::Colors() { return nullptr; }
QWidget* TFrameServices::Owner() { return nullptr; }
TEntryWindow* TFrameServices::CurrentWindow() { return nullptr; }
TEntryWindow* TFrameServices::SlotWindow(int) { return nullptr; }
void TFrameServices::SetCurrentSlot(int) {}
void TFrameServices::ShowMainCaption() {}
bool TFrameServices::ShowEntry(const std::string&, const std::string&, std::string& m) {
    m = "フレームがありません";
    return false;
}
TEntryWindow* TFrameServices::NewEntryWindow(std::string& m) {
    NotYet(m, "エントリ画面");
    return nullptr;
}
void TFrameServices::RememberEntry(const std::string&, const std::string&) {}
void TFrameServices::SetPanel(int, const std::string&) {}
void TFrameServices::ShowDebugButtons() {}
QToolBar* TFrameServices::ItemToolBar() { return nullptr; }
void TFrameServices::EnableColumnCopy(bool) {}
void TFrameServices::CloseFrame() {}
void TFrameServices::StartSiteDrag(QWidget*, int, int) {}
void TFrameServices::RunCopyDrag(QWidget*, QMimeData* data) { delete data; }
