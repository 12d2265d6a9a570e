// The frame's file commands: new and opened entry windows, saving under a
// new name and saving everything, the browser button, and files dropped on
// the frame.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// The template every new entry starts from.
constexpr const char* kTemplateUser = "Model";
constexpr const char* kTemplateEntry = "Init";

}  // namespace

void TFormMenu::ShinkiClick() {
    TEntryWindow* previous = Slots.Current();
    const std::string user = previous ? previous->User() : User;
    ++glMaxFM;
    WriteLog("★glMaxFM:" + std::to_string(glMaxFM));
    TEntryWindow* w = CreateEntryWindow();
    if (!w) return;
    w->SetUser(user);
    std::string message;
    if (!w->ReadEntryOf(kTemplateUser, kTemplateEntry, message)) {
        WriteLog(message);
        SetPanel(3, message);
    }
    w->SetStatus(user);
    w->Widget()->show();
    if (QWidget* sub = w->Widget()->parentWidget()) sub->setFocus();
}

void TFormMenu::OpenNewEntryClick() {
    TEntryWindow* previous = Slots.Current();
    std::string user = previous ? previous->User() : User, entry;
    if (!ChooseEntryFromList(user, entry)) return;
    ++glMaxFM;
    WriteLog(" ReadEntry");
    ShowEntry(user, entry);
}

void TFormMenu::SaveAsClick() {
    TEntryWindow* w = Slots.Current();
    TEntryDesignerPort* port = EntryDesignerPort();
    if (!w || !port) {
        SetPanel(3, "エントリ画面がありません");
        return;
    }
    std::string path = pbUserDir + "/Entry/" + w->Entry();
    if (!Dialogs().SaveFileName("名前を付けて保存", path, "ENTRY (*.ent)", path)) return;
    std::string name = pfs::BaseName(path);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ent") == 0) name.resize(name.size() - 4);
    if (!pfs::IsBareName(name)) {
        ShowMessage("エントリ名が正しくありません: " + name);
        return;
    }
    std::string message;
    port->SaveEntryAs(name, message);
    SetPanel(3, message);
}

void TFormMenu::AllSaveClick() {
    WriteLog("cntFormMake:" + std::to_string(Slots.cntFormMake));
    TEntryDesignerPort* port = EntryDesignerPort();
    bool ok = true;
    std::string message;
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i) {
        if (!Slots.arFMAlive[i] || !Slots.arFormMake[i]) continue;
        std::string m = "エントリ画面がありません";
        if (!port || !port->SaveEntryWindow(*Slots.arFormMake[i], m)) {
            ok = false;
            message = m;
            ShowMessage(m);
        }
    }
    std::string m;
    if (saveAllSiteList && !saveAllSiteList(m)) {
        ok = false;
        message = m;
    }
    if (port && Slots.Current()) {
        m.clear();
        if (!port->SaveClientAP(m)) {
            ok = false;
            message = m;
        }
    }
    SetPanel(3, ok ? "全保存完了" : message);
}

void TFormMenu::BrowserClick() {
    // Site mode: the page the browser pane shows; entry mode: the current
    // window's entry on the web server. Both through the settings window's
    // browser rule.
    std::string address;
    TFormSetup* setup = FormSetupWindow();
    if (SiteMode()) {
        address = siteShow_->BrowserURL();
    } else if (TEntryWindow* w = Slots.Current(); w && setup) {
        address = MakeEntryURL(setup->Model().EditHostRoot, setup->Model().EditPGMEntry, w->User(), w->Entry());
    }
    if (address.empty() || !setup || !setup->ExecBrowser(address)) SetPanel(3, "ブラウザで開けません: " + address);
}

void TFormMenu::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormMenu::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(FromQt(u.toLocalFile()));
    e->acceptProposedAction();
    FilesDropped(paths);
}

void TFormMenu::FilesDropped(const std::vector<std::string>& paths) {
    WriteLog("Dropped file");
    if (paths.empty()) return;
    const std::string& file = paths.front();
    SetPanel(3, file);
    WriteLog(".SetSozaiDragDrop:" + file);
    const int tag = siteTrees_->curTG;
    if (tag < 0 || tag >= 10) {
        SetPanel(3, "追加先のツリーがありません");
        return;
    }
    QTreeWidget* tree = siteTrees_->Tree(tag);
    TSiteModel& model = siteTrees_->model;
    const int a = GetSx(tag);
    if (model.Count(a) == 0) {
        SetPanel(3, "追加先のツリーがありません");
        return;
    }
    // The new member goes below the selected folder, or after the selected
    // member; the selected record itself is left as it is.
    const int selected = TSiteTrees::NodeRecord(tree->currentItem());
    std::string user = User, message;
    if (selected >= 0 && model.Rec(a, selected).AcUser[0]) user = model.Rec(a, selected).AcUser;
    TArCommon rec;
    if (!DroppedMember(model, a, file, user, rec, message)) {
        WriteLog(message);
        SetPanel(3, message);
        return;
    }
    WriteLog("AcType:" + std::to_string(rec.AcType));
    const bool intoFolder = selected <= 0 || model.Rec(a, selected).AcFolder;
    const int i = model.AddAt(a, rec, intoFolder ? kLastChild : kLastSibling, selected < 0 ? 0 : selected);
    if (i < 0) {
        SetPanel(3, "追加できません: " + file);
        return;
    }
    siteTrees_->Refresh(a);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == selected) tree->setCurrentItem(*it);
}
