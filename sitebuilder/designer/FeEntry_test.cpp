// The quick-edit dialog offscreen over the front program's demo entry
// Guest/Order, opened through the frame's port as the frame's quick-edit
// command opens it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/PopRendou.h"
#include "sitebuilder/frame/FeWizard.h"

namespace {

// Fixture for the tests below: a started demo designer, the entry window w on Guest/Order and the
// quick-edit dialog d filled from it. Both are plain pointers looked up after the program made the
// windows, and the tests never delete them.
class QuickEditWindow : public TDemoDesigner {
protected:
    // The window that was current when the dialog opened. The dialog keeps it as its target even
    // when a test brings another entry window to the front.
    TFormMake* w = nullptr;
    TFormEntry* d = nullptr;

    // The checks are fatal ones, so a missing window ends the test here and no test body runs with
    // a null w or d. FindFormEntry comes last because ShowQuickEdit has to have made the dialog
    // first.
    void SetUp() override {
        StartOn({"Order.ent", "Order.ess", "Order.ext", "Inquiry.ent", "Inquiry.ess", "Inquiry.ext"});
        w = CurrentFormMake();
        ASSERT_NE(nullptr, w);
        std::string message;
        ASSERT_TRUE(EntryDesignerPort().ShowQuickEdit("Guest", "Order", message)) << message;
        d = FindFormEntry();
        ASSERT_NE(nullptr, d);
    }
    QTreeWidget* List(const char* name) { return Child<QTreeWidget>(d, name); }
    void Select(const char* list, int row) {
        QTreeWidget* l = List(list);
        l->setCurrentItem(l->topLevelItem(row));
    }
    // setText does not send returnPressed, so filling the entry box this way does not start the
    // reload that Enter would.
    void Type(const char* box, const char* text) { Child<QLineEdit>(d, box)->setText(ToQt(text)); }
    std::string Box(const char* box) { return FromQt(Child<QLineEdit>(d, box)->text()); }
    // The owner turns to a page (and a sub-page) before using its controls.
    void Page(const char* tabs, const char* page) {
        Child<QTabWidget>(d, tabs)->setCurrentWidget(Child<QWidget>(d, page));
    }
};

// Follows item numbers through an apply. Items in arForm count from 1; before the apply they stand
// in the entry window's own order, afterwards in list order: labels 1 to 3, inputs 4 to 10,
// buttons 11 to 13.
TEST_F(QuickEditWindow, TheDemoEntryIsShownAndAppliedBackIntoTheEntryWindow) {
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Box("EditTitle"), "ご注文");
    EXPECT_EQ(Box("EditListHeader"), "#dde6f0");
    EXPECT_TRUE(Child<QCheckBox>(d, "CheckIchiran")->isChecked());
    EXPECT_EQ(List("LvLabel")->topLevelItemCount(), 3);
    EXPECT_EQ(List("LvInput")->topLevelItemCount(), 7);
    EXPECT_EQ(List("LvSubmit")->topLevelItemCount(), 3);
    // Column 12 carries the item's number in arForm. The second input is item 4 here, which is why
    // its update below is looked for in arForm[4].
    EXPECT_EQ(FromQt(List("LvInput")->topLevelItem(1)->text(12)), "4");

    // "更新" on a label and an input reaches the entry window's items at once.
    Page("PageControl1", "TabLabel");
    Select("LvLabel", 2);
    EXPECT_EQ(Box("EditLabel"), "注文番号を押すと、お問い合わせ掲示板が開きます。");
    Type("EditLabel", "番号を押してください");
    // The third label is still item 13 at this point, so the update has to follow the stored
    // number and not the row.
    Click(d, "BtLabelUpdate");
    EXPECT_EQ(w->Model().arForm[13][FM_VALUE], "番号を押してください");
    Page("PageControl1", "TabInput");
    Select("LvInput", 1);
    EXPECT_EQ(Box("EditKanren"), "%name");
    Type("EditLen", "20");
    Click(d, "BtUpdate");
    // The length typed in EditLen is kept in the FM_INIT column of an input item.
    EXPECT_EQ(w->Model().arForm[4][FM_INIT], "20");

    // "反映(&G)": the title row, the items in list order, the layout again.
    Type("EditTitle", "注文票");
    // Renumbers everything: the label from item 13 becomes item 3, and the input from item 4
    // becomes item 5. The checks below use the new numbers.
    Click(d, "Button5");
    const TEntryModel& m = w->Model();
    EXPECT_EQ(m.props.Value(2, "<TITLE>"), "注文票");
    // 3 labels, 7 inputs and 3 buttons make 13.
    ASSERT_EQ(m.glCount, 13);
    EXPECT_EQ(m.arForm[3][FM_VALUE], "番号を押してください");
    EXPECT_EQ(m.arForm[5][FM_KANREN], "%name");
    EXPECT_EQ(m.arForm[5][FM_INIT], "20");
    // Cell members are renumbered along with the items: item 2 is the second label and item 4 the
    // first input.
    EXPECT_EQ(FixedText(m.arTDParm[4].sMember), "2;4;");
    // The dialog's list has to take over the new number too, or the next update would write to the
    // wrong item.
    EXPECT_EQ(FromQt(List("LvInput")->topLevelItem(1)->text(12)), "5");
    auto* tabs = w->findChild<QTabWidget*>("PageItemCon");
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(tabs->currentWidget(), w->LayoutTab());
    EXPECT_FALSE(w->LayoutTab()->Layout().Result().controls.empty());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// The output page lists the data items with their element names and writes
// an edited name back as the item's relation, once per listing.
TEST_F(QuickEditWindow, TheOutputPageWritesElementNamesBackOncePerListing) {
    Page("PageControl1", "TabOutEntry");
    auto* names = Child<QPlainTextEdit>(d, "MemoKanren");
    auto* back = Child<QPushButton>(d, "BtHannei");
    // Nothing has been listed yet, so there is nothing to write back.
    EXPECT_FALSE(back->isEnabled());
    Click(d, "BtSaihyouji");
    ASSERT_GT(Child<QListWidget>(d, "CListItem")->count(), 0);
    const std::string first = FromQt(Child<QListWidget>(d, "CListItem")->item(0)->text());
    // A row starts with the item number in its first two characters, so a row starting with "05"
    // gives 5. That number is the index into arForm checked below.
    const int item = std::stoi(first.substr(0, 2));
    QStringList lines = names->toPlainText().split('\n');
    EXPECT_EQ(FromQt(lines[0]), "key");
    lines[0] = "kunde";
    names->setPlainText(lines.join('\n'));
    ASSERT_TRUE(back->isEnabled());
    Click(d, "BtHannei");
    // The memo shows the bare name, while the relation is stored with a leading percent sign:
    // "kunde" becomes "%kunde".
    EXPECT_EQ(w->Model().arForm[static_cast<std::size_t>(item)][FM_KANREN], "%kunde");
    EXPECT_FALSE(back->isEnabled());
}

TEST_F(QuickEditWindow, SaveStaysOpenWhenTheSaveFailsAndClosesWhenItWorks) {
    const std::string entryDir = userDir + "/Entry";
    const std::string aside = userDir + "/Entry.aside";
    ASSERT_TRUE(pfs::Rename(entryDir, aside));
    // A plain file now has the folder's name, so nothing can be written below it and the save has
    // to fail.
    kel::WriteBytes(entryDir, "not a folder");
    Type("EditTitle", "注文票");
    Click(d, "BtSave");
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->StatusText().empty());
    // Applying comes before saving, so the new title is in the entry window although the save
    // failed.
    EXPECT_EQ(w->Model().props.Value(2, "<TITLE>"), "注文票");

    // The file has to go first, since the folder cannot take its name back while the file holds
    // it.
    ASSERT_TRUE(pfs::RemoveFile(entryDir));
    ASSERT_TRUE(pfs::Rename(aside, entryDir));
    // Queued before the click because the question is asked while the click is still being
    // handled.
    dialogs.AnswerNext(idYes);  // overwrite the entry
    Click(d, "BtSave");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(w->StatusText(), "保存完了 Order");
    EXPECT_NE(kel::ReadBytes(entryDir + "/Order.ess").find("注文票"), std::string::npos);
}

TEST_F(QuickEditWindow, AnotherEntryWindowIsNeverRebuiltFromTheseLists) {
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Inquiry"));
    TFormMake* other = CurrentFormMake();
    ASSERT_NE(w, other);
    // A copy, not a reference; otherwise the comparison below would compare the model with itself.
    const TEntryModel before = other->Model();
    Type("EditTitle", "注文票");
    Click(d, "Button5");
    EXPECT_EQ(d->StatusText(), "反映完了");
    // The other window is the current one, yet the apply went to w, the window the dialog was
    // filled from.
    EXPECT_TRUE(other->Model() == before);
    EXPECT_EQ(w->Model().props.Value(2, "<TITLE>"), "注文票");
    // Starting again fills the dialog from the window now current.
    Type("EditEtEntry", "Inquiry");
    Click(d, "Button7");
    Click(d, "Button5");
    EXPECT_EQ(d->StatusText(), "反映完了");
}

TEST_F(QuickEditWindow, ClosingRemembersTheBoxesWithThePasswordProtected) {
    Type("EditDBServer", "srv");
    Type("EditDBPass", "geheim");
    Click(d, "Close1");
    EXPECT_FALSE(d->isVisible());
    // Opened after the close, since closing is what writes these values.
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(r.ReadString("Setting", "fmEntry.EditEtEntry", ""), "Order");
    EXPECT_EQ(r.ReadString("Setting", "fmEntry.EditEtUser", ""), "Guest");
    EXPECT_EQ(r.ReadString("Setting", "fmEntry.EditDBServer", ""), "srv");
    const std::string stored = r.ReadString("Setting", "fmEntry.EditDBPass", "");
    EXPECT_TRUE(sec::IsProtected(stored)) << stored;
    EXPECT_EQ(FormMenu()->EntryRireki().items.front(), "Guest/Order");
}

// Both dialogs run inside the click that opens them. Each zero timer is therefore set before its
// click and fires in the dialog's own event loop; set afterwards, it would never be reached.
TEST_F(QuickEditWindow, DataImportAndButtonLinkageGoThroughTheirDialogs) {
    const std::string data = tmp / "Goods.txt";
    kel::WriteBytes(data, "code\tname\tprice\r\nA1\tりんご\t100\r\n");
    QTimer::singleShot(0, [&] {
        TFormLayout* l = EnsureFormLayout();
        // With no data name in the boxes, the import is preset with the entry name.
        EXPECT_EQ(FromQt(l->findChild<QLineEdit*>("EditData")->text()), "Order");
        EXPECT_TRUE(l->DropInFile(data)) << l->StatusText();
        auto* columns = l->findChild<QListWidget*>("CkListLabel");
        // The count is checked first so that a failed drop shows as a failed expectation and not
        // as a null item. The code still goes on to the OK button, because returning early would
        // leave the dialog open and the click waiting.
        if (columns->count() == 3) columns->item(1)->setCheckState(Qt::Unchecked);
        l->findChild<QCheckBox*>("CheckRenban")->setChecked(false);
        QTest::mouseClick(l->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    });
    Page("PageControl1", "TabInput");
    Click(d, "Button12");
    // Three columns less the unticked "name" leave "code" and "price", so row 1 is "%price".
    ASSERT_EQ(List("LvInput")->topLevelItemCount(), 2);
    EXPECT_EQ(FromQt(List("LvInput")->topLevelItem(1)->text(6)), "%price");
    EXPECT_EQ(FromQt(List("LvLabel")->topLevelItem(0)->text(2)), "code");
    // Columns count from 0, so index 1 is "name": it stays in the model, marked as left out.
    EXPECT_TRUE(EnsureFormLayout()->Model().columns[1].leftOut);

    // "連動" on the first button ("登録"): ticking "変更" links it.
    Page("PageControl1", "TabButton");
    Page("PageButton", "TabKobetsu");
    Select("LvSubmit", 0);
    QTimer::singleShot(0, [&] {
        TFormRendou* r = EnsureFormRendou();
        auto* lines = r->findChild<QListWidget*>("CkListSubmit");
        if (lines->count() > 0) lines->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(r->findChild<QPushButton*>("BtKanryou"), Qt::LeftButton);
    });
    Click(d, "Button27");
    EXPECT_FALSE(Box("EditBtOption").empty());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// The data manager's hand-over on the real frame, wizard and designer: the
// dialog takes the database fields and the new entry's name, and "反映" and
// "編集完了" go to the new entry while the copied one stays as it was.
TEST_F(QuickEditWindow, TheDataManagersHandOverEditsTheNewEntryOnly) {
    pfs::MakeDirs(userDir + "/DB");
    // Two field rows, name and price, which become the two input items expected below.
    kel::WriteBytes(userDir + "/DB/Goods.mst", "#\tTABLE\tGOODS\r\n1\ton\tname\t\t0\t\t品名\r\n"
                                              "2\ton\tprice\t\t5\t6\t単価\r\n");
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setting", "fmWizard.EditLayout", "Goods");
        r.WriteString("Setting", "fmDataDB.EditServerName", "dbhost");
        r.WriteString("Setting", "fmDataDB.EditDBUser", "SYSDBA");
        // The registry holds the password sealed, and the dialog's box must show it in clear after
        // the hand-over.
        std::string sealed, err;
        ASSERT_TRUE(sec::ProtectText("合言葉42", sealed, err)) << err;
        r.WriteString("Setting", "fmDataDB.EditPassword", sealed);
    }
    // The settings above give no database path, so this text has to survive the hand-over.
    Type("EditDatabase", "/db/keep.fdb");
    TFormWizard* wizard = EnsureFormWizard();
    Child<QLineEdit>(wizard, "EditOrgUser")->setText("Guest");
    Child<QLineEdit>(wizard, "EditOrgEntry")->setText("Order");
    // Read before the hand-over, to compare byte for byte after the new entry is saved.
    const std::string order = kel::ReadBytes(userDir + "/Entry/Order.ent");
    // Hidden first, so that its being visible later proves the hand-over showed it.
    d->hide();

    std::string err;
    ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "11!Tolvane/Guest/Goods/", err)) << err;
    // The hand-over goes on in the event loop after the command is sent, so the test waits up to
    // five seconds for the guide to end.
    QTRY_VERIFY_WITH_TIMEOUT(!FormMenu()->GuideFlag(), 5000);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Box("EditEtEntry"), "Goods");
    EXPECT_EQ(Box("EditDBServer"), "dbhost");
    EXPECT_EQ(Box("EditDatabase"), "/db/keep.fdb");
    EXPECT_EQ(Box("EditDBUser"), "SYSDBA");
    EXPECT_EQ(Box("EditDBPass"), "合言葉42");
    EXPECT_EQ(Box("EditDBTable"), "Goods");
    EXPECT_EQ(List("LvInput")->topLevelItemCount(), 2);

    Click(d, "Button5");
    // The same window w now holds the new entry; no second one is needed.
    EXPECT_EQ(w->Doc().EntryName(), "Goods");
    Click(d, "BtSave");
    EXPECT_FALSE(d->isVisible()) << d->StatusText();
    EXPECT_TRUE(pfs::IsFile(userDir + "/Entry/Goods.ent"));
    EXPECT_EQ(kel::ReadBytes(userDir + "/Entry/Order.ent"), order);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

}  // namespace
