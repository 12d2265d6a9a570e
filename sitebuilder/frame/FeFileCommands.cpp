// The frame's file commands: new and opened entry windows, saving under a
// new name and saving everything, the browser button, and files dropped on
// the frame.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"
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

// The record array the member views show, else the current tree's.
int CurrentArray(const TSiteShow& show, const TSiteTrees& trees) {
    // Either index counts as set in the range 0 to 9. curSX is already an array number, while
    // curTG is a tree tag that GetSx turns into one. With neither set the result is -1, which the
    // caller must test before it asks the model.
    if (show.curSX >= 0 && show.curSX < 10) return show.curSX;
    return trees.curTG >= 0 && trees.curTG < 10 ? GetSx(trees.curTG) : -1;
}

}  // namespace

// The new window takes over the user of the window that was current, so that user is copied before
// NewEntryWindow is called. The counter goes up before the window is made and stays up if that
// fails.
void TFormMenu::ShinkiClick() {
    TEntryWindow* previous = slots_.Current();
    const std::string user = previous ? previous->User() : user_;
    ++glMaxFM;
    WriteLog("★glMaxFM:" + std::to_string(glMaxFM));
    std::string message;
    TEntryWindow* w = NewEntryWindow(message);
    if (!w) {
        SetPanel(3, message);
        return;
    }
    w->SetUser(user);
    // A template that cannot be read is reported, but the window still opens for the user.
    if (!w->ReadEntryOf(kTemplateUser, kTemplateEntry, message)) {
        WriteLog(message);
        SetPanel(3, message);
    }
    w->SetStatus(user);
    w->Widget()->show();
    if (QWidget* sub = w->Widget()->parentWidget()) sub->setFocus();
}

// The chooser starts at the current window's user and writes the choice into both variables.
// Cancelling leaves before the counter is raised.
void TFormMenu::OpenNewEntryClick() {
    TEntryWindow* previous = slots_.Current();
    std::string user = previous ? previous->User() : user_, entry;
    if (!ChooseEntryFromList(user, entry)) return;
    ++glMaxFM;
    WriteLog(" ReadEntry");
    ShowEntry(user, entry);
}

void TFormMenu::SaveAsClick() {
    TEntryWindow* w = slots_.Current();
    TEntryDesignerPort* port = EntryDesignerPort();
    if (!w || !port) {
        SetPanel(3, "エントリ画面がありません");
        return;
    }
    std::string path = pbUserDir_ + "/Entry/" + w->Entry();
    if (!Dialogs().SaveFileName("名前を付けて保存", path, "ENTRY (*.ent)", path)) return;
    // Just the file name of the chosen path counts. The folder picked in the dialog is dropped,
    // since SaveEntryAs takes a name: ".../Order.ent" is saved as "Order".
    std::string name = pfs::BaseName(path);
    // The length test keeps a bare ".ent" from turning into an empty name. The comparison is
    // case-sensitive, so "A.ENT" keeps its ending.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ent") == 0) name.resize(name.size() - 4);
    if (!pfs::IsBareName(name)) {
        ShowMessage("エントリ名が正しくありません: " + name);
        return;
    }
    std::string message;
    port->SaveEntryAs(name, message);
    SetPanel(3, message);
}

// Saves the entry windows, then the site lists, then the client program, and goes on after a
// failure so that one bad window does not keep the others from being saved. The panel ends up with
// the last failure's text; window failures also show a box each.
void TFormMenu::AllSaveClick() {
    WriteLog("cntFormMake:" + std::to_string(slots_.cntFormMake));
    TEntryDesignerPort* port = EntryDesignerPort();
    bool ok = true;
    std::string message;
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i) {
        // A slot counts when its alive flag and its pointer are both set; the pointer is
        // dereferenced below.
        if (!slots_.arFMAlive[i] || !slots_.arFormMake[i]) continue;
        // Preset for the case that there is no port, where nobody else would fill in a message.
        std::string m = "エントリ画面がありません";
        if (!port || !port->SaveEntryWindow(*slots_.arFormMake[i], m)) {
            ok = false;
            message = m;
            ShowMessage(m);
        }
    }
    std::string m;
    if (!SaveAllSiteList(m)) {
        ok = false;
        message = m;
    }
    if (port && slots_.Current()) {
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
    } else if (TEntryWindow* w = slots_.Current(); w && setup) {
        address = MakeEntryURL(setup->Model().EditHostRoot, setup->Model().EditPGMEntry, w->User(), w->Entry());
    }
    // The address is still empty when entry mode has no current window or no settings window. The
    // order of the tests keeps ExecBrowser from being called without a settings window.
    if (address.empty() || !setup || !setup->ExecBrowser(address)) SetPanel(3, "ブラウザで開けません: " + address);
}

void TFormMenu::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormMenu::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    // dragEnterEvent lets any URL in, so web links are sorted out here. If nothing local remains,
    // FilesDropped gets an empty list and just logs.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(FromQt(u.toLocalFile()));
    e->acceptProposedAction();
    FilesDropped(paths);
}

// Adds the first dropped file to the current tree as a new member; further files are ignored. Each
// check that fails leaves the model unchanged and puts its reason into the panel.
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
    // Record 0 serves as the parent when nothing is selected, so an array without records has no
    // place to add to.
    if (model.Count(a) == 0) {
        SetPanel(3, "追加先のツリーがありません");
        return;
    }
    // The new member goes below the selected folder, or after the selected
    // member; the selected record itself is left as it is.
    const int selected = TSiteTrees::NodeRecord(tree->currentItem());
    std::string user = user_, message;
    // The selected record's user goes before the frame's user, so the file joins the user it is
    // dropped on.
    if (selected >= 0 && model.Rec(a, selected).AcUser[0]) user = model.Rec(a, selected).AcUser;
    TArCommon rec;
    if (!DroppedMember(model, a, file, user, rec, message)) {
        WriteLog(message);
        SetPanel(3, message);
        return;
    }
    WriteLog("AcType:" + std::to_string(rec.AcType));
    // Nothing selected (negative) and record 0 both count as a folder, whatever AcFolder says.
    // With -1 the file becomes the last child of record 0; with member 5 it becomes the last
    // sibling of 5.
    const bool intoFolder = selected <= 0 || model.Rec(a, selected).AcFolder;
    const int i = model.AddAt(a, rec, intoFolder ? kLastChild : kLastSibling, selected < 0 ? 0 : selected);
    if (i < 0) {
        SetPanel(3, "追加できません: " + file);
        return;
    }
    siteTrees_->Refresh(a);
    // The selection is found again by record number, because node pointers from before the Refresh
    // may no longer hold.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == selected) tree->setCurrentItem(*it);
}

void TFormMenu::BuildHTMLButtons() {
    QWidget* tab = findChild<QWidget*>("TabEdHTML");
    if (!tab || !tab->layout()) return;
    // The folder "HTMLで保存" writes to; empty: the user's HTML folder.
    auto* folder = new QLineEdit(tab);
    folder->setObjectName("EditFolder");
    tab->layout()->addWidget(folder);
    const std::pair<const char*, void (TFormMenu::*)()> buttons[] = {{"ﾌｧｲﾙ名", &TFormMenu::FileNameClick},
                                                                     {"HTMLで保存", &TFormMenu::SaveHTMLClick}};
    for (const auto& [caption, click] : buttons) {
        auto* b = new QPushButton(ToQt(caption), tab);
        // SaveHTMLClick and FileNameClick find their fields by object name, and the buttons get
        // theirs from the handler, so a new row in the table needs its own name here.
        b->setObjectName(click == &TFormMenu::FileNameClick ? "BtFileName" : "BtSaveHTML");
        connect(b, &QPushButton::clicked, this, click);
        tab->layout()->addWidget(b);
    }
}

// Shows the chosen page at once, then tries to add it to the site as the last child of record 0.
// The page stays on show even when it cannot become a member; the panel then says why.
void TFormMenu::FileNameClick() {
    WriteLog(" -----------");
    auto* field = findChild<QLineEdit*>("EditHTMLFile");
    std::string path;
    if (!Dialogs().OpenFileName("HTMLファイル", pfs::DirName(FromQt(field->text())), "HTMLファイル (*.htm *.html)",
                                path))
        return;
    field->setText(ToQt(path));
    siteShow_->ShowHTMLBrowser(path);
    TSiteModel& model = siteTrees_->model;
    const int a = CurrentArray(*siteShow_, *siteTrees_);
    std::string message;
    TArCommon rec;
    if (a < 0 || model.Count(a) == 0) {
        message = "追加先のツリーがありません";
    } else if (DroppedMember(model, a, path, std::string(), rec, message)) {
        // Type 1 is the one accepted here; a file DroppedMember gives another type ends in the
        // message below.
        if (rec.AcType == 1) {
            StrToFixedBuf(rec.AcName, rec.AcTitle);
            const int i = model.AddAt(a, rec, kLastChild, 0);
            // curIX is one half of the pair curSX and curIX by which SaveHTMLClick finds its
            // member.
            siteShow_->curIX = i;
            WriteLog(" sx:" + std::to_string(a) + " curIx:" + std::to_string(i) + "  " + rec.AcName);
            siteTrees_->Refresh(a);
            return;
        }
        message = "HTMLファイルではありません: " + path;
    }
    WriteLog(message);
    SetPanel(3, message);
}

void TFormMenu::SaveHTMLClick() {
    std::string text = FromQt(findChild<QPlainTextEdit*>("MemoText")->toPlainText());
    if (text.empty()) {
        ShowMessage("エントリがブラウザ上に表示されていません");
        return;
    }
    auto* field = findChild<QLineEdit*>("EditFolder");
    // The default is written into the field, so the user sees where the file goes and the next
    // save uses the same folder.
    if (FromQt(field->text()).empty()) field->setText(ToQt(pbUserDir_ + "/HTML"));
    const std::string folder = FromQt(field->text());
    WriteLog("dir:" + folder);
    const TSiteModel& model = siteTrees_->model;
    const int a = siteShow_->curSX, i = siteShow_->curIX;
    // The member names the file; a folder part in its name is never followed.
    const std::string name = a >= 0 && a < 10 && i >= 0 && i < model.Count(a) ? pfs::BaseName(model.Rec(a, i).AcName)
                                                                               : std::string();
    if (!pfs::IsBareName(name)) {
        SetPanel(3, "保存するメンバーがありません");
        return;
    }
    const std::string file = folder + "/" + name + ".htm";
    WriteLog(" fname:" + file);
    // The editor's text ends its lines with a bare "\n", so each becomes "\r\n" exactly once.
    ReplaceAll("\n", "\r\n", text);
    std::string err;
    // The file is not tried when the folder cannot be made, so err tells of the first step that
    // failed.
    const bool ok = pfs::MakeDirs(folder, &err) && pfs::WriteFileAtomic(file, text, &err);
    if (!ok) WriteLog(err);
    SetPanel(3, (ok ? "保存完了 :" : "保存失敗 :") + file);
}
