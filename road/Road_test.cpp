// The owner's road on a fresh root made by make-site: an entry designed with
// the designer's model (an auto-numbered key, a text field, a choice, a text
// area, a register button and a data list button, the last three in the
// layout's lower area) is saved; the front program and Quillet (CGI mode, as the web server runs
// them) show every item; a register stores every typed value in its field;
// the list shows the record; the record client and the data manager read the
// record file and show every field. The same road through the site builder's
// own windows, as a new owner walks it, and the site wizard's shipped model
// on the fresh root. On the same fresh root: the site checker crawls the
// site lighttpd serves and the site's tree survives a restart; Saffrey backs
// the user's folder up into Download with the real archiver; the guide's
// only theme shows its first step.
//
// With KEL_ROAD_LOOK set to a folder (scripts/look road), the root is
// <folder>/root and is kept, and the record client's and the data manager's
// windows are saved as Merrow.png and Tolvane.png in the folder (and the
// other roads' windows under their own names).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "client/MerrowStart.h"
#include "guide/FormGuide.h"
#include "guide/FormPopGuide.h"
#include "packagetool/TarvelMain.h"
#include "packagetool/Unlha32H.h"
#include "platform/browser/BrowserHost.h"
#include "platform/lha/Lha.h"
#include "platform/registry/Registry.h"
#include "shared/testing/DemoServer.h"
#include "sitebuilder/checker/SiteCrawl.h"
#include "sitebuilder/checker/form/FormSite.h"
#include "sitebuilder/checker/form/FormTansaku.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/SiteList.h"
#include "client/FeClient.h"
#include "client/CltPanel.h"
#include "datamanager/FeData.h"
#include "datamanager/FeKensaku.h"
#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/model/CellMembers.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/SiteTrees.h"
#include "sitebuilder/designer/model/FuClient.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/ItemEditor.h"

namespace {

// Lays the entry out and saves it as the designer's save does, asking nothing.
void LayOutAndSave(TEntryDoc& doc, TDesignLayout& layout) {
    ASSERT_TRUE(layout.Designlayout());
    TSaveContext ctx;
    ctx.noConfirm = true;
    std::string message;
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
}

// The one-time token of a rendered form, empty when it has none.
std::string FormToken(const std::string& form) {
    const std::string mark = "name=\"Token\" value=\"";
    const std::size_t at = form.find(mark);
    if (at == std::string::npos) return std::string();
    const std::size_t start = at + mark.size();
    return form.substr(start, form.find('"', start) - start);
}

class Road : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    std::string guest = root + "/User/Guest";
    TScriptedDialogs dialogs;

    std::string look;

    void SetUp() override {
        if (const char* folder = std::getenv("KEL_ROAD_LOOK")) {
            look = folder;
            root = look + "/root";
            home = root + "/Home";
            guest = root + "/User/Guest";
        }
        std::string err;
        int code = -1;
        pproc::Process make;
        ASSERT_TRUE(pproc::Spawn({"/bin/bash", KEL_MAKE_SITE, root, KEL_BINDIR}, {}, &make, &err)) << err;
        ASSERT_TRUE(make.Wait(120000, code));
        ASSERT_EQ(0, code);
        setenv("KELVODRA_CONFIG_DIR", (root + "/Settings").c_str(), 1);
        SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    }

    // The site builder a test started ends with the test, and no port stays
    // registered for the next one.
    void TearDown() override {
        if (FormMenu()) EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }

    // One run of the front program as the web server runs it: its output.
    std::string Cgi(const std::string& entry, const std::string& method, const std::string& body = "") {
        std::string out, err;
        EXPECT_TRUE(kel::RunFrontCgi(home + "/Mordaunt", {"KELVODRA_CONFIG_DIR=" + root + "/Settings"}, method,
                                     "Parm=Guest!" + entry, body, tmp.path(), out, err)) << err;
        return out;
    }
    template <class W>
    W* Find(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }

    // The data manager on Guest's text data of `entry`: the fields of its only
    // record and the window's width; with a look folder, a picture of it there.
    struct TolvaneRecord {
        std::vector<std::string> fields;
        int width = 0;
    };
    TolvaneRecord OnlyRecordInTolvane(const std::string& entry, const std::string& picture) {
        TolvaneRecord record;
        TFormData* dm = StartTolvane(home, {"Guest", entry});
        QCoreApplication::processEvents();
        struct End {
            ~End() { EndTolvane(); }
        } end;
        Find<QToolButton>(dm, "BtTextBase")->click();
        Find<QPushButton>(dm, "BtKensaku")->click();
        auto* records = Find<QListWidget>(dm, "ListIchiran");
        EXPECT_EQ(1, records->count()) << dm->PanelText(0);
        if (records->count() != 1) return record;
        records->setCurrentRow(0);
        auto* fields = Find<QListWidget>(dm, "ListEdit");
        for (int i = 0; i < fields->count(); ++i) record.fields.push_back(FromQt(fields->item(i)->text()));
        record.width = dm->frameGeometry().width();
        if (!look.empty()) {
            EXPECT_TRUE(dm->grab().save(ToQt(look + "/" + picture)));
        }
        return record;
    }
};

// The item dialog's edit of one item: its fields shown, changed, applied.
void EditItem(TEntryDoc& doc, int item, const std::function<void(TItemFields&)>& change) {
    TItemFields f;
    doc.ShowItem(item, f);
    change(f);
    doc.EditToLView(item, doc.ListRowOf(item), true, f);
}

// The item dialog's 関連 and 値 of an input item: the record field `field`
// ("%name") it stores and shows.
void NameField(TEntryDoc& doc, int item, const std::string& field) {
    EditItem(doc, item, [&](TItemFields& f) {
        f.column[FM_KANREN] = field;
        f.column[FM_VALUE] = field;
    });
}

// "追加" of one item of `kind` at the end; `row` the layout's drop row
// (empty: beside the last item).
int AddItem(TEntryDoc& doc, const std::string& kind, const std::string& row = "") {
    doc.SetDrop(row, row.empty() ? "" : "1");
    doc.SetSpPos(doc.Model().glCount);
    std::string m;
    EXPECT_TRUE(TItemEditor(doc).CreateListItem(0, 1, kind, nullptr, m)) << m;
    doc.SetDrop("", "");
    return doc.Model().glCount;
}

TEST_F(Road, DesignedEntryServedRegisteredAndReadByTheClientAndTheDataManager) {
    // ---- The designer ----
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("Toiawase");
    doc.SetCheck({true, false, false});
    const int key = AddItem(doc, "Text");
    EditItem(doc, key, [](TItemFields& f) {
        f.column[FM_OPTION] = "#AUTO";  // 数値（自動採番）
        f.attribute[KIND_TEXT] = "HIDDEN";
        f.column[FM_KANREN] = "%key";
        f.column[FM_VALUE] = "%key";
    });
    const int name = AddItem(doc, "Text");
    NameField(doc, name, "%name");
    const int choice = AddItem(doc, "Select");
    {
        TItemFields f;
        doc.ShowItem(choice, f);
        std::string m;
        ASSERT_TRUE(TItemEditor(doc).Hannei(choice, {"りんご", "みかん"}, f, m)) << m;
    }
    NameField(doc, choice, "%choice");
    const int memo = AddItem(doc, "Memo", "LAST");
    NameField(doc, memo, "%memo");
    const int submit = AddItem(doc, "Submit", "LAST");
    EditItem(doc, submit, [](TItemFields& f) {
        f.column[FM_VALUE] = "登録";
        f.attribute[KIND_SUBMIT] = "登録";
    });
    // The quick-edit dialog's data display "一覧表示": a data list button.
    const int listButton = AddItem(doc, "Submit", "LAST");
    EditItem(doc, listButton, [](TItemFields& f) {
        f.column[FM_VALUE] = "一覧表示";
        f.attribute[KIND_SUBMIT] = "データ一覧";
    });
    ASSERT_EQ("LAST", doc.Model().arForm[static_cast<std::size_t>(memo)][FM_GYOU]);
    ASSERT_EQ("LAST", doc.Model().arForm[static_cast<std::size_t>(submit)][FM_GYOU]);
    ASSERT_EQ("1", doc.Model().arForm[static_cast<std::size_t>(submit)][FM_ZOKUSEI]);

    TFixedMeasurer measurer;
    TDesignLayout layout(doc.Model(), measurer);
    ASSERT_NO_FATAL_FAILURE(LayOutAndSave(doc, layout));
    std::string message;
    ASSERT_TRUE(SaveClientAP(doc, layout.Result(), layout.MaxGnum(), message)) << message;
    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    // The saved entry has its record file.
    ASSERT_TRUE(pfs::IsFile(guest + "/Data/Toiawase.dat"));

    // ---- The web: every item on the page ----
    const std::string form = Cgi("Toiawase", "GET");
    const auto itemName = [&](const char* kind, int item) { return std::string(kind) + ":" + std::to_string(item); };
    for (const std::string& control : {"Name=\"" + itemName("Text", name) + "\"",
                                       "Name=\"" + itemName("Select", choice) + "\"",
                                       "name=\"" + itemName("Memo", memo) + "\"",
                                       "name=\"" + itemName("Submit", submit) + "\""})
        EXPECT_NE(std::string::npos, form.find(control)) << control << "\n" << form;
    EXPECT_NE(std::string::npos, form.find("りんご")) << form;
    EXPECT_NE(std::string::npos, form.find("value=\"登録\"")) << form;
    EXPECT_EQ(std::string::npos, form.find("データが存在しません")) << form;

    // ---- A register stores every typed value in its field ----
    const std::string token = FormToken(form);
    ASSERT_NE("", token);
    const std::string body = itemName("Text", name) + "=" + UrlEncode("山田花子") + "&" +
                             itemName("Select", choice) + "=" + UrlEncode("みかん") + "&" +
                             itemName("Memo", memo) + "=" + UrlEncode("午前中に\r\nお願いします") + "&" +
                             itemName("Submit", submit) + "=" + UrlEncode("登録") +
                             "&Token=" + token;
    const std::string answer = Cgi("Toiawase", "POST", body);
    EXPECT_NE(std::string::npos, answer.find("Done=1-0001")) << answer;
    EXPECT_EQ("0001\t山田花子\tみかん\t午前中に<BR>お願いします\r\n", kel::ReadBytes(guest + "/Data/Toiawase.dat"))
        << kel::ReadBytes(home + "/Tmp/Log/Quillet.log");

    // ---- The list shows the record ----
    const std::string list = Cgi("Toiawase", "GET");
    EXPECT_NE(std::string::npos, list.find("山田花子")) << list;
    EXPECT_NE(std::string::npos, list.find("午前中に")) << list;

    // ---- The record client: the designer's layout shows every field ----
    {
        TFormClient* c = StartMerrow(home, {"Guest", "Toiawase"});
        QCoreApplication::processEvents();
        struct End {
            ~End() { EndMerrow(); }
        } end;
        // No box shows a record field's name before a record is shown.
        for (QLineEdit* box : c->findChildren<QLineEdit*>())
            EXPECT_FALSE(box->text().startsWith('%')) << FromQt(box->objectName()) << " " << FromQt(box->text());
        auto* rows = Find<QTreeWidget>(c, "LView");
        ASSERT_EQ(1, rows->topLevelItemCount()) << c->PanelText(3);
        rows->setCurrentItem(rows->topLevelItem(0));
        const TCltPanel& panel = c->Panel();
        auto* nameBox = qobject_cast<QLineEdit*>(panel.ItemWidget(2));
        ASSERT_NE(nullptr, nameBox);
        EXPECT_EQ(ToQt("山田花子"), nameBox->text());
        auto* choiceBox = qobject_cast<QComboBox*>(panel.ItemWidget(3));
        ASSERT_NE(nullptr, choiceBox);
        EXPECT_EQ(ToQt("みかん"), choiceBox->currentText());
        auto* memoBox = qobject_cast<QPlainTextEdit*>(panel.ItemWidget(4));
        ASSERT_NE(nullptr, memoBox);
        EXPECT_EQ(ToQt("午前中に\nお願いします"), memoBox->toPlainText());
        if (!look.empty()) {
            EXPECT_TRUE(c->grab().save(ToQt(look + "/Merrow.png")));
        }
    }

    // ---- The data manager: the record with every field ----
    const TolvaneRecord record = OnlyRecordInTolvane("Toiawase", "Tolvane.png");
    EXPECT_EQ((std::vector<std::string>{"0001", "山田花子", "みかん", "午前中に<BR>お願いします"}), record.fields);
    EXPECT_LE(record.width, 1600);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// The owner's road through the site builder's own windows, as a new owner
// walks it: a new entry; a text field, a choice with three options, a text
// area and a register button added in the item list; their fields named in
// the quick edit, and a numbering key added there and moved first; saved. No layout command
// is used: every item is in the layout and on the served page; a register
// stores every value; the record client and the data manager show the record.
TEST_F(Road, TheOwnersRoadThroughTheWindows) {
    RegisterEntryDesigner();
    StartBrannock(home, {"Guest", "Shop"});
    QCoreApplication::processEvents();
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(0, w->Model().glCount);
    ASSERT_EQ("Shop", w->Entry());

    // ---- The item list: "追加" of each kind at the end ----
    auto* kinds = Find<QComboBox>(w, "ComboItem");
    auto* insert = Find<QPushButton>(w, "BtInsert");
    for (const char* kind : {"テキスト項目", "選択項目", "----選択肢", "----選択肢", "----選択肢", "メモエリア", "ボタン"}) {
        kinds->setCurrentText(ToQt(kind));
        ASSERT_EQ(ToQt(kind), kinds->currentText());
        QTest::mouseClick(insert, Qt::LeftButton);
    }
    ASSERT_EQ(7, w->Model().glCount);
    // Every added item is in the layout at once (an option is its choice's).
    for (int item : {1, 2, 6, 7})
        EXPECT_NE(nullptr, w->LayoutTab()->Layout().ControlOfItem(item)) << item;

    // ---- The quick edit names the fields ----
    QTest::mouseClick(Find<QPushButton>(w, "BtKanni"), Qt::LeftButton);
    TFormEntry* q = FindFormEntry();
    ASSERT_NE(nullptr, q);
    ASSERT_TRUE(q->isVisible());
    ASSERT_EQ(7, w->Model().glCount) << "the quick edit kept the window's items";
    Find<QTabWidget>(q, "PageControl1")->setCurrentWidget(Find<QWidget>(q, "TabInput"));
    auto* inputs = Find<QTreeWidget>(q, "LvInput");
    ASSERT_EQ(6, inputs->topLevelItemCount());
    const auto type = [&](const char* box, const std::string& text) { Find<QLineEdit>(q, box)->setText(ToQt(text)); };
    const struct {
        int row;
        const char* field;
        const char* value;
    } names[] = {{0, "%name", "%name"}, {1, "%choice", "%choice"}, {2, "", "りんご"},
                 {3, "", "みかん"},     {4, "", "ぶどう"},         {5, "%memo", "%memo"}};
    for (const auto& n : names) {
        inputs->setCurrentItem(inputs->topLevelItem(n.row));
        if (*n.field) type("EditKanren", n.field);
        type("EditValue", n.value);
        QTest::mouseClick(Find<QPushButton>(q, "BtUpdate"), Qt::LeftButton);
    }
    // A numbering key added in the quick edit.
    Find<QComboBox>(q, "ComboInputItem")->setCurrentText(ToQt("テキスト項目"));
    Find<QComboBox>(q, "ComboKEY")->setCurrentText(ToQt("自動採番"));
    type("EditKanren", "%key");
    type("EditValue", "%key");
    QTest::mouseClick(Find<QPushButton>(q, "Button4"), Qt::LeftButton);
    ASSERT_EQ(8, w->Model().glCount);
    EXPECT_NE(nullptr, w->LayoutTab()->Layout().ControlOfItem(8));
    // The key stands first (a record's key is its first input): "↑" to the top.
    for (int k = 0; k < 6; ++k) QTest::mouseClick(Find<QPushButton>(q, "Button19"), Qt::LeftButton);
    ASSERT_EQ(ToQt("%key"), inputs->topLevelItem(0)->text(6));
    // The register button.
    Find<QTabWidget>(q, "PageControl1")->setCurrentWidget(Find<QWidget>(q, "TabButton"));
    auto* buttons = Find<QTreeWidget>(q, "LvSubmit");
    ASSERT_EQ(1, buttons->topLevelItemCount());
    buttons->setCurrentItem(buttons->topLevelItem(0));
    Find<QComboBox>(q, "ComboBtZoku")->setCurrentText(ToQt("登録"));
    type("EditBtValue", "登録");
    QTest::mouseClick(Find<QPushButton>(q, "BtBtUpdate"), Qt::LeftButton);
    if (!look.empty()) {
        EXPECT_TRUE(q->grab().save(ToQt(look + "/QuickEdit.png")));
    }
    // "編集完了" applies and saves the entry.
    QTest::mouseClick(Find<QPushButton>(q, "BtSave"), Qt::LeftButton);
    if (!look.empty()) {
        w->findChild<QTabWidget*>("PageItemCon")->setCurrentWidget(w->LayoutTab());
        EXPECT_TRUE(FormMenu()->grab().save(ToQt(look + "/Brannock-layout.png")));
    }
    ASSERT_TRUE(pfs::IsFile(guest + "/Entry/Shop.ent")) << w->StatusText();
    // The frame's "全保存" writes the record client's layout too.
    for (QAction* a : FormMenu()->findChildren<QAction*>())
        if (a->text() == ToQt("全保存")) {
            a->trigger();
            break;
        }
    ASSERT_TRUE(pfs::IsFile(guest + "/DB/Shop.clt"));
    std::string message;
    ASSERT_TRUE(EntryDesignerPort().MakeFieldTeigi(message)) << message;

    // Every item is listed in a cell of the saved entry.
    const TEntryModel& m = w->Model();
    int text = 0, choice = 0, memo = 0, submit = 0, key = 0;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& it = m.arForm[static_cast<std::size_t>(i)];
        if (it[FM_TYPE] == "Option") continue;
        bool listed = false;
        for (const TTDParm& c : m.arTDParm) listed = listed || ExstsMember(i, FixedText(c.sMember));
        EXPECT_TRUE(listed) << i;
        if (it[FM_KANREN] == "%name") text = i;
        if (it[FM_KANREN] == "%choice") choice = i;
        if (it[FM_KANREN] == "%memo") memo = i;
        if (it[FM_KANREN] == "%key") key = i;
        if (it[FM_TYPE] == "Submit") submit = i;
    }
    ASSERT_TRUE(text && choice && memo && submit && key);

    // ---- The served page shows every item ----
    const std::string form = Cgi("Shop", "GET");
    const auto itemName = [&](const char* kind, int item) { return std::string(kind) + ":" + std::to_string(item); };
    for (const std::string& control : {"Name=\"" + itemName("Text", text) + "\"",
                                       "Name=\"" + itemName("Select", choice) + "\"",
                                       "name=\"" + itemName("Memo", memo) + "\"",
                                       "name=\"" + itemName("Submit", submit) + "\""})
        EXPECT_NE(std::string::npos, form.find(control)) << control << "\n" << form;
    for (const char* option : {"りんご", "みかん", "ぶどう"}) EXPECT_NE(std::string::npos, form.find(option)) << form;

    // ---- A register stores every value ----
    const std::string token = FormToken(form);
    ASSERT_NE("", token) << form;
    const std::string answer = Cgi("Shop", "POST",
                                   itemName("Text", text) + "=" + UrlEncode("山田花子") + "&" +
                                       itemName("Select", choice) + "=" + UrlEncode("ぶどう") + "&" +
                                       itemName("Memo", memo) + "=" + UrlEncode("午前中に") + "&" +
                                       itemName("Submit", submit) + "=" + UrlEncode("登録") + "&Token=" + token);
    const std::string data = kel::ReadBytes(guest + "/Data/Shop.dat");
    for (const char* value : {"0001", "山田花子", "ぶどう", "午前中に"})
        EXPECT_NE(std::string::npos, data.find(value)) << value << "\n" << data << "\n" << answer;

    // ---- The record client and the data manager show the record ----
    EndBrannock();
    {
        TFormClient* c = StartMerrow(home, {"Guest", "Shop"});
        QCoreApplication::processEvents();
        struct EndM {
            ~EndM() { EndMerrow(); }
        } endM;
        auto* rows = Find<QTreeWidget>(c, "LView");
        ASSERT_EQ(1, rows->topLevelItemCount()) << c->PanelText(3);
        rows->setCurrentItem(rows->topLevelItem(0));
        bool shown = false;
        for (QLineEdit* box : c->findChildren<QLineEdit*>()) shown = shown || box->text() == ToQt("山田花子");
        EXPECT_TRUE(shown);
        if (!look.empty()) {
            EXPECT_TRUE(c->grab().save(ToQt(look + "/Merrow-road.png")));
        }
    }
    const std::vector<std::string> fields = OnlyRecordInTolvane("Shop", "Tolvane-road.png").fields;
    EXPECT_NE(fields.end(), std::find(fields.begin(), fields.end(), "山田花子"));
}

// The site wizard on a fresh root: the shipped model 掲示板 copies the entry
// it names into an entry window and saves the new site's tree; a site made
// with "管理用のフォルダーのみを作成" keeps its root record after the program ends.
TEST_F(Road, TheWizardsShippedModelAndAFolderOnlySiteOnAFreshRoot) {
    RegisterEntryDesigner();
    TFormMenu* menu = StartBrannock(home, {"Guest", "Order"});
    ASSERT_NE(nullptr, menu);
    QCoreApplication::processEvents();
    std::string message;
    ASSERT_TRUE(menu->SiteTrees()->ReadKinou(8, message)) << message;
    TSiteModel& trees = menu->SiteTrees()->model;
    ASSERT_GE(trees.Count(8), 3);
    ASSERT_EQ("掲示板", std::string(trees.Rec(8, 1).AcName));

    TWizard& w = EnsureFormWizard()->Wizard();
    w.s.EditSiteName = "掲示板サイト";
    w.s.LabelShikibetsu = "BBS";
    w.s.LabelKijun = tmp / "bbs";
    w.s.RadioShori = 1;
    menu->SiteShow()->SetCurSX(8);
    menu->SiteShow()->SetCurWizard(1);
    ASSERT_TRUE(w.GenerateExec(message)) << message;
    EXPECT_EQ("生成完了", message);
    bool copied = false;
    for (int i = 0; i < menu->Slots().kSlots; ++i)
        if (menu->Slots().arFMAlive[i] && menu->Slots().arFormMake[i]->Entry() == "Board")
            copied = menu->Slots().arFormMake[i]->Model().glCount > 0;
    EXPECT_TRUE(copied);
    EXPECT_TRUE(pfs::IsFile(guest + "/Site/BBS_0.tre"));

    // The folders-only way: the root record alone, its tree file at once.
    w.s.EditSiteName = "管理サイト";
    w.s.LabelShikibetsu = "KANRI";
    w.s.LabelKijun = tmp / "kanri";
    w.s.page = 1;
    w.s.CkSiteTouroku = false;
    w.s.RadioSite2 = 3;
    bool closes = false;
    ASSERT_EQ(6, w.Exec(closes)) << w.s.status;
    const std::string tree = kel::ReadBytes(guest + "/Site/KANRI_0.tre");
    EXPECT_NE(std::string::npos, tree.find("KANRI")) << tree;
    EXPECT_TRUE(dialogs.Unexpected().empty()) << dialogs.Unexpected().front();
}

// An entry left at the designer's defaults names no record field: its page
// shows, and a register says why it stores nothing instead of "登録完了".
TEST_F(Road, ARegisterThatWouldStoreNothingSaysSo) {
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("Bare");
    const int name = AddItem(doc, "Text");
    const int submit = AddItem(doc, "Submit");
    EditItem(doc, submit, [](TItemFields& f) { f.attribute[KIND_SUBMIT] = "登録"; });
    TFixedMeasurer measurer;
    TDesignLayout layout(doc.Model(), measurer);
    ASSERT_NO_FATAL_FAILURE(LayOutAndSave(doc, layout));

    const std::string form = Cgi("Bare", "GET");
    const std::string token = FormToken(form);
    ASSERT_NE("", token) << form;
    const std::string answer = Cgi("Bare", "POST",
                                   "Text:" + std::to_string(name) + "=" + UrlEncode("山田花子") + "&Submit:" +
                                       std::to_string(submit) + "=x&Token=" + token);
    EXPECT_NE(std::string::npos, answer.find("保存する項目がありません")) << answer;
    EXPECT_EQ(std::string::npos, answer.find("Done=1")) << answer;
    EXPECT_EQ("", kel::ReadBytes(guest + "/Data/Bare.dat"));
}

// The site checker on the served demo site, registered as a URL site: the
// crawl window starts at the web server the settings name; the crawl's end
// writes the site's link tree, and after ファイル→終了 the next start of the
// site builder reads it back onto the site's link page.
TEST_F(Road, ACrawlOfTheServedSiteKeepsItsTreeAfterARestart) {
    pproc::Process server;
    int port = 0;
    std::string err;
    ASSERT_TRUE(kel::StartDemoLighttpd(KEL_SOURCE_DIR "/server/front/site/lighttpd-conf", root,
                                       home + "/lighttpd.conf", server, port, err))
        << err;
    struct Stop {
        pproc::Process& p;
        ~Stop() { kel::StopPeer(p); }
    } stop{server};
    const std::string host = "127.0.0.1:" + std::to_string(port);
    // make-site's host setting, as scripts/run writes it.
    reg::TRegIniFile(reg::RegKey::Kelvodra).WriteString("Form", "host_ROOT", host);

    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(home, {});
    QCoreApplication::processEvents();
    Find<QAction>(menu, "MenuSiteCheck")->trigger();
    TFormSite* site = EnsureFormSite();
    EXPECT_EQ("http://" + host + "/", site->Context().s.EditStartURL);
    // The site registered as the site list's "登録" registers it: a URL site.
    const std::string start = "http://" + host + "/bn/Mordaunt.exe?Parm=Guest!Order";
    {
        TSiteList& list = TSiteCommands::Sites();
        TAliasModel alias;
        alias.name = "デモサイト";
        alias.id = "demo";
        alias.type = 2;
        alias.startPage = start;
        std::string message;
        ASSERT_TRUE(list.CheckAlias(alias, -1, message)) << message;
        ASSERT_TRUE(list.ShutokuData(alias, message)) << message;
        ASSERT_TRUE(list.ShinkiSiteTouroku(true, message)) << message;
    }
    Find<QAction>(menu, "MenuTansaku")->trigger();
    TFormTansaku* dialog = EnsureFormTansaku();
    TTansakuValues& v = dialog->Values();
    v.siteId = "demo";
    v.siteType = 2;
    v.EditSaveDir = guest + "/Site";
    v.EditURL = start;
    v.PageCon = 1;
    v.SpKaisou = 2;
    v.CkNamazu = false;
    v.EditSiteName = "デモサイト";
    dialog->ValuesToControls();
    site->Crawl().w.CkAutoClose = false;
    ASSERT_TRUE(dialog->StartClick());
    ASSERT_TRUE(QTest::qWaitFor([&] { return site->Crawl().EndCount() == 1; }, 60000));
    EXPECT_GE(site->Context().list.CtKanryou, 1);
    // The crawl's log is written in the installation's Log folder.
    EXPECT_NE("", kel::ReadBytes(home + "/Log/MlSite.log"));
    for (const std::string& panel : site->Context().status) EXPECT_EQ(std::string::npos, panel.find("Cannot")) << panel;
    const std::string tree = kel::ReadBytes(guest + "/Site/demo_0.tre");
    EXPECT_NE(std::string::npos, tree.find("Mordaunt.exe")) << tree;
    if (!look.empty()) {
        EXPECT_TRUE(site->grab().save(ToQt(look + "/Checker-crawl.png")));
    }
    site->close();
    dialog->close();

    // ---- A restart: the site and its link tree are there ----
    Find<QAction>(menu, "MenuExit")->trigger();  // ファイル→終了
    EndBrannock();
    EXPECT_EQ(tree, kel::ReadBytes(guest + "/Site/demo_0.tre"));
    menu = StartBrannock(home, {});
    QCoreApplication::processEvents();
    auto* sites = Find<QComboBox>(menu, "ComboSite1");
    ASSERT_GE(sites->findText(ToQt("デモサイト")), 0);
    sites->setEditText(ToQt("デモサイト"));
    menu->SiteCommands()->ComboSiteSelect(0);
    auto* links = Find<QTreeWidget>(menu, "TrLink1");
    ASSERT_GT(links->topLevelItemCount(), 0);
    bool shown = false;
    for (QTreeWidgetItemIterator it(links); *it; ++it) shown = shown || (*it)->text(0).contains("Order");
    EXPECT_TRUE(shown) << tree;
    if (!look.empty()) {
        EXPECT_TRUE(menu->grab().save(ToQt(look + "/Brannock-site.png")));
    }
}

// Saffrey packs the user's folder, listed as a new package, into the
// root's Download folder with the real archiver; the list is kept.
TEST_F(Road, ABackupOfTheUsersFolderLandsInDownload) {
    std::string err, detail;
    ASSERT_TRUE(LoadUnlha32(err, detail)) << detail;
    TFormMain* m = StartSaffrey(home, {});
    struct End {
        ~End() { EndSaffrey(); }
    } end;
    m->TimerInit()->stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(ToQt(root + "/Download"), Find<QLineEdit>(m, "EditBackup")->text());
    const auto type = [&](const char* box, const std::string& text) { Find<QLineEdit>(m, box)->setText(ToQt(text)); };
    type("EditArc", "GUEST");
    type("EditComment", "ゲスト");
    type("EditPattern", "*.*");
    type("EditFolder", guest);
    Find<QAction>(m, "MenuAdd")->trigger();
    QTreeWidget* list = m->ListV();
    ASSERT_EQ(9, list->topLevelItemCount());
    const QRect row = list->visualItemRect(list->topLevelItem(8));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(ToQt("GUEST"), Find<QLineEdit>(m, "EditArc")->text());
    Find<QAction>(m, "MenuSaveRecord")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(pfs::IsFile(root + "/Download/GUEST.lzh") && m->menuBar()->isEnabled(), 120000);
    std::vector<std::string> members;
    std::string report;
    ASSERT_EQ(plha::Result::Ok, plha::List(root + "/Download/GUEST.lzh", members, report, {})) << report;
    bool order = false;
    for (const std::string& name : members) order = order || name.find("Order.ent") != std::string::npos;
    EXPECT_TRUE(order) << members.size();
    EXPECT_NE(std::string::npos, kel::ReadBytes(home + "/FmTarvel.dat").find("GUEST"));
    if (!look.empty()) {
        EXPECT_TRUE(m->grab().save(ToQt(look + "/Saffrey-backup.png")));
    }
    EXPECT_TRUE(dialogs.Unexpected().empty()) << dialogs.Unexpected().front();
}

// Pellin on the fresh root: "テーマ選択", its only theme and OK show the
// theme's first step page and 実行.
TEST_F(Road, TheGuidesOnlyThemeShowsItsFirstStep) {
    TFormGuide g(home);
    g.show();
    QCoreApplication::processEvents();
    TFormPopGuide* pop = g.PopGuide();
    ASSERT_EQ(1, pop->ListTheme()->count()) << FromQt(g.PanelText());
    EXPECT_EQ(ToQt("郵便番号データをサイトに載せる"), pop->ListTheme()->item(0)->text());
    QTimer::singleShot(0, [pop] {
        pop->ListTheme()->setCurrentRow(0);
        pop->BtOK()->click();
    });
    g.BtSentakuClick();
    EXPECT_TRUE(Find<QWidget>(&g, "PanelTejun")->isVisible()) << FromQt(g.PanelText());
    auto* jikkou = Find<QPushButton>(&g, "BtJikkou");
    EXPECT_TRUE(jikkou->isVisible());
    EXPECT_TRUE(jikkou->isEnabled());
    const std::string page = g.WebBr()->LocationURL();
    EXPECT_EQ(root + "/Home/Help/Wizard/Demo/Step1.htm", page);
    EXPECT_TRUE(pfs::IsFile(page));
    if (!look.empty()) {
        EXPECT_TRUE(g.grab().save(ToQt(look + "/Pellin-theme.png")));
    }
    EXPECT_TRUE(dialogs.Unexpected().empty()) << dialogs.Unexpected().front();
}

}  // namespace
