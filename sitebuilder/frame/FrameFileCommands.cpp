/*
 * Carries out the frame's file actions: opening entry windows, saving entries and site lists,
 * sending pages to the browser, and turning a dropped or chosen file into a record of a site tree.
 * Entry saving goes through the designer's port, while site work changes the tree's model first
 * and refreshes the tree afterwards. Outcomes are mostly told in panel 3, some also in the log or
 * a message box. BuildHTMLButtons has to run before the save folder is read or set, because it
 * creates the box that holds it.
 */
#include "sitebuilder/frame/FrameFileCommands.h"

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/HtmlEditTab.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/SourcePage.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// The template every new entry starts from.
constexpr const char* kTemplateUser = "Model";
constexpr const char* kTemplateEntry = "Init";

// The record array the member views show, else the current tree's.
int CurrentArray(const TSiteShow& show, const TSiteTrees& trees) {
    // The view's array wins when it lies in 0 to 9; otherwise the tree's tag is mapped through
    // GetSx, as a tag is not itself an array number. With CurSX -1 and curTG 3 the result is
    // GetSx(3); with both out of range it is -1, which the caller must test before indexing.
    if (show.CurSX() >= 0 && show.CurSX() < 10) return show.CurSX();
    return trees.curTG >= 0 && trees.curTG < 10 ? GetSx(trees.curTG) : -1;
}

}  // namespace

void TFrameFileCommands::ShinkiClick() {
    TEntryWindow* previous = frame_.Slots().Current();
    // Taken before the new window is made, so that the new entry gets the user of the window that
    // was current until now; with no window, the frame's user.
    const std::string user = previous ? previous->User() : frame_.User();
    ++glMaxFM;
    WriteLog("★glMaxFM:" + std::to_string(glMaxFM));
    std::string message;
    TEntryWindow* w = frame_.NewEntryWindow(message);
    if (!w) {
        frame_.SetPanel(3, message);
        return;
    }
    w->SetUser(user);
    // A failed template read is reported but does not end the method: the window exists by now and
    // is still shown under the user set above.
    if (!w->ReadEntryOf(kTemplateUser, kTemplateEntry, message)) {
        WriteLog(message);
        frame_.SetPanel(3, message);
    }
    w->SetStatus(user);
    w->Widget()->show();
    if (QWidget* sub = w->Widget()->parentWidget()) sub->setFocus();
}

void TFrameFileCommands::OpenNewEntryClick() {
    TEntryWindow* previous = frame_.Slots().Current();
    std::string user = previous ? previous->User() : frame_.User(), entry;
    // A refused choice returns before the counter goes up, so nothing has changed by then.
    if (!ChooseEntryFromList(user, entry)) return;
    ++glMaxFM;
    WriteLog(" ReadEntry");
    frame_.ShowEntry(user, entry);
}

void TFrameFileCommands::SaveAsClick() {
    TEntryWindow* w = frame_.Slots().Current();
    TEntryDesignerPort& port = EntryDesignerPort();
    // The port reference can be had without a designer, so HasEntryDesigner decides whether it may
    // be used.
    if (!w || !HasEntryDesigner()) {
        frame_.SetPanel(3, kNoEntryWindow);
        return;
    }
    std::string path = frame_.pbUserDir() + "/Entry/" + w->Entry();
    if (!Dialogs().SaveFileName("名前を付けて保存", path, "ENTRY (*.ent)", path)) return;
    std::string name = pfs::BaseName(path);
    // The ending is cut only when something stands before it: "Top.ent" becomes "Top", while
    // ".ent" alone, just 4 characters long, stays. The comparison is case-sensitive, so "Top.ENT"
    // stays too.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ent") == 0) name.resize(name.size() - 4);
    if (!pfs::IsBareName(name)) {
        ShowMessage("エントリ名が正しくありません: " + name);
        return;
    }
    std::string message;
    port.SaveEntryAs(name, message);
    frame_.SetPanel(3, message);
}

void TFrameFileCommands::AllSaveClick() {
    WriteLog("cntFormMake:" + std::to_string(frame_.Slots().cntFormMake));
    TEntryDesignerPort& port = EntryDesignerPort();
    bool ok = true;
    std::string message;
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i) {
        // A slot counts only when it is flagged alive and also holds a window, since the pointer
        // is dereferenced below.
        if (!frame_.Slots().arFMAlive[i] || !frame_.Slots().arFormMake[i]) continue;
        // Filled beforehand so that the box has a text even if the port fails without setting one.
        std::string m = kNoEntryWindow;
        if (!port.SaveEntryWindow(*frame_.Slots().arFormMake[i], m)) {
            ok = false;
            message = m;
            ShowMessage(m);
        }
    }
    std::string m;
    // Runs whatever the entries gave; one failure does not keep the other parts from being saved.
    if (!frame_.SaveAllSiteList(m)) {
        ok = false;
        message = m;
    }
    // Without a designer or a current window this step is skipped and does not count as a failure.
    if (HasEntryDesigner() && frame_.Slots().Current()) {
        m.clear();
        if (!port.SaveClientAP(m)) {
            ok = false;
            message = m;
        }
    }
    // The panel has room for the last failure only. If an entry and the site list both fail, it
    // shows the site list's message, the entry's having had its own box.
    frame_.SetPanel(3, ok ? "全保存完了" : message);
}

void TFrameFileCommands::BrowserClick() {
    // Site mode: the page the browser pane shows; entry mode: the current
    // window's entry on the web server. Both through the settings window's
    // browser rule.
    std::string address;
    TFormSetup* setup = FormSetupWindow();
    if (frame_.SiteMode()) {
        address = frame_.SiteShow()->BrowserURL();
    } else if (TEntryWindow* w = frame_.Slots().Current(); w && setup) {
        address = MakeEntryURL(setup->Model().EditHostRoot, setup->Model().EditPGMEntry, w->User(), w->Entry());
    }
    // An empty address, no settings window and a refused start all end in the same message; setup
    // is tested before it is used.
    if (address.empty() || !setup || !setup->ExecBrowser(address)) frame_.SetPanel(3, "ブラウザで開けません: " + address);
}

void TFrameFileCommands::FilesDropped(const std::vector<std::string>& paths) {
    WriteLog("Dropped file");
    if (paths.empty()) return;
    const std::string& file = paths.front();
    frame_.SetPanel(3, file);
    WriteLog(".SetSozaiDragDrop:" + file);
    const int tag = frame_.SiteTrees()->curTG;
    if (tag < 0 || tag >= 10) {
        frame_.SetPanel(3, "追加先のツリーがありません");
        return;
    }
    QTreeWidget* tree = frame_.SiteTrees()->Tree(tag);
    TSiteModel& model = frame_.SiteTrees()->model;
    const int a = GetSx(tag);
    // An empty array is refused because record 0 is the anchor when nothing is selected.
    if (model.Count(a) == 0) {
        frame_.SetPanel(3, "追加先のツリーがありません");
        return;
    }
    // The new member goes below the selected folder, or after the selected
    // member; the selected record itself is left as it is.
    const int selected = TSiteTrees::NodeRecord(tree->currentItem());
    std::string user = frame_.User(), message;
    // A selected record that names its own user passes it on to the new member; otherwise the
    // frame's user stays.
    if (selected >= 0 && model.Rec(a, selected).AcUser[0]) user = model.Rec(a, selected).AcUser;
    TArCommon rec;
    if (!DroppedMember(model, a, file, user, rec, message)) {
        WriteLog(message);
        frame_.SetPanel(3, message);
        return;
    }
    WriteLog("AcType:" + std::to_string(rec.AcType));
    // Nothing selected (-1) and record 0 both lead to a last child of record 0. A selected record
    // 5 that is no folder gives a last sibling of 5. Testing selected first also keeps Rec from
    // being read at -1.
    const bool intoFolder = selected <= 0 || model.Rec(a, selected).AcFolder;
    const int i = model.AddAt(a, rec, intoFolder ? kLastChild : kLastSibling, selected < 0 ? 0 : selected);
    if (i < 0) {
        frame_.SetPanel(3, "追加できません: " + file);
        return;
    }
    frame_.SiteTrees()->Refresh(a);
    // The selection is found again by record number, so no item pointer from before the refresh is
    // needed.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == selected) tree->setCurrentItem(*it);
}

void TFrameFileCommands::BuildHTMLButtons(QWidget* tab) {
    // The folder "HTMLで保存" writes to; empty: the user's HTML folder.
    folder_ = new QLineEdit(tab);
    folder_->setObjectName("EditFolder");
    // The tab must already have its layout, which is used here without a test.
    tab->layout()->addWidget(folder_);
    const std::pair<const char*, void (TFrameFileCommands::*)()> buttons[] = {{"ﾌｧｲﾙ名", &TFrameFileCommands::FileNameClick},
                                                                     {"HTMLで保存", &TFrameFileCommands::SaveHTMLClick}};
    for (const auto& [caption, click] : buttons) {
        auto* b = new QPushButton(ToQt(caption), tab);
        b->setObjectName(click == &TFrameFileCommands::FileNameClick ? "BtFileName" : "BtSaveHTML");
        connect(b, &QPushButton::clicked, this, click);
        tab->layout()->addWidget(b);
    }
}

std::string TFrameFileCommands::SaveFolder() const { return FromQt(folder_->text()); }
void TFrameFileCommands::SetSaveFolder(const std::string& folder) { folder_->setText(ToQt(folder)); }

void TFrameFileCommands::FileNameClick() {
    WriteLog(" -----------");
    THtmlEditTab& tab = frame_.SiteShow()->HtmlEdit();
    std::string path;
    if (!Dialogs().OpenFileName("HTMLファイル", pfs::DirName(tab.File()), "HTMLファイル (*.htm *.html)", path))
        return;
    // The file is set and shown before the tree is looked at, so the page appears even when it
    // cannot become a member.
    tab.SetFile(path);
    frame_.SiteShow()->ShowHTMLBrowser(path);
    TSiteModel& model = frame_.SiteTrees()->model;
    const int a = CurrentArray(*frame_.SiteShow(), *frame_.SiteTrees());
    std::string message;
    TArCommon rec;
    if (a < 0 || model.Count(a) == 0) {
        message = "追加先のツリーがありません";
    } else if (DroppedMember(model, a, path, std::string(), rec, message)) {
        // Only type 1 is added, always under record 0; another type is refused with the message
        // below.
        if (rec.AcType == 1) {
            StrToFixedBuf(rec.AcName, rec.AcTitle);
            const int i = model.AddAt(a, rec, kLastChild, 0);
            frame_.SiteShow()->SetCurIX(i);
            WriteLog(" sx:" + std::to_string(a) + " curIx:" + std::to_string(i) + "  " + rec.AcName);
            frame_.SiteTrees()->Refresh(a);
            return;
        }
        message = "HTMLファイルではありません: " + path;
    }
    // Only the refusals get here, as the added member has returned above.
    WriteLog(message);
    frame_.SetPanel(3, message);
}

void TFrameFileCommands::SaveHTMLClick() {
    std::string text = FromQt(frame_.SiteShow()->Source()->toPlainText());
    if (text.empty()) {
        ShowMessage("エントリがブラウザ上に表示されていません");
        return;
    }
    // The default is written into the box itself, so it is visible there and serves the next save
    // too.
    if (SaveFolder().empty()) SetSaveFolder(frame_.pbUserDir() + "/HTML");
    const std::string folder = SaveFolder();
    WriteLog("dir:" + folder);
    const TSiteModel& model = frame_.SiteTrees()->model;
    // Both numbers are checked before Rec is read: for a = 2 and i = 7, array 2 must hold at least
    // 8 records.
    const int a = frame_.SiteShow()->CurSX(), i = frame_.SiteShow()->CurIX();
    // The member names the file; a folder part in its name is never followed.
    const std::string name = a >= 0 && a < 10 && i >= 0 && i < model.Count(a) ? pfs::BaseName(model.Rec(a, i).AcName)
                                                                               : std::string();
    if (!pfs::IsBareName(name)) {
        frame_.SetPanel(3, "保存するメンバーがありません");
        return;
    }
    const std::string file = folder + "/" + name + ".htm";
    WriteLog(" fname:" + file);
    // The memo's plain text separates lines with a single line feed; the file gets CR LF.
    ReplaceAll("\n", "\r\n", text);
    std::string err;
    // The folder is made first, and if that fails the write is not tried, so err tells of the step
    // that failed.
    const bool ok = pfs::MakeDirs(folder, &err) && pfs::WriteFileAtomic(file, text, &err);
    if (!ok) WriteLog(err);
    frame_.SetPanel(3, (ok ? "保存完了 :" : "保存失敗 :") + file);
}
