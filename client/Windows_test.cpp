// The record client started as the program starts it, offscreen, on a
// temporary system root with its own settings folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <cstdlib>

#include "client/FeClient.h"
#include "client/FeSettei.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/pgTextDB.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

const std::string kDemoGuest = KEL_TESTDATA "/../../server/front/testdata/demo/User/Guest";

class Merrow : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(tmp / "config");
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    }
    void TearDown() override { EndMerrow(); }

    void CopyGuest() {
        for (const char* f : {"DB/Order.clt", "Data/Order.dat", "Entry/Order.ent"})
            kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(kDemoGuest + "/" + f));
    }
    TFormClient* Start(const std::vector<std::string>& args) {
        TFormClient* c = StartMerrow(home, args);
        QCoreApplication::processEvents();
        return c;
    }
    template <class W>
    W* Find(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
};

TEST_F(Merrow, WithoutUserOrEntryTheFirstDisplayOpensTheFileDialog) {
    TFormClient* c = Start({});
    EXPECT_EQ(ToQt("Kelvodra クライアント　アプリケーション"), c->windowTitle());
    EXPECT_EQ("", c->User());
    EXPECT_EQ("", c->Entry());
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ("開く", dialogs.Shown()[0]);
}

TEST_F(Merrow, ArgumentsWinOverAutoDatAndTheCloseWritesThem) {
    kel::WriteBytes(home + "/Auto.dat", "u2\te2\r\n");
    TFormClient* c = Start({"u1", "e1"});
    EXPECT_EQ("u1", c->User());
    EXPECT_EQ("e1", c->Entry());
    EXPECT_EQ(root + "/User/u1", c->UserDir);
    EXPECT_EQ("Cannot Read " + root + "/User/u1/DB/e1.clt", c->PanelText(3));
    c->close();
    EXPECT_EQ("u1\te1\r\n", kel::ReadBytes(home + "/Auto.dat"));
}

TEST_F(Merrow, PasswordAndHistoryInTheRegistry) {
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setup", "fmClientMenuRireki0", "a");
        r.WriteString("Setup", "fmClientMenuRireki1", "b");
    }
    TFormClient* c = Start({});
    std::vector<QString> shown;
    int hidden = 0;
    for (int i = 0; i < 10; ++i) {
        QAction* a = c->findChild<QAction*>(QString("MenuRireki%1").arg(i));
        ASSERT_NE(nullptr, a);
        if (a->isVisible()) shown.push_back(a->text());
        else ++hidden;
    }
    EXPECT_EQ((std::vector<QString>{ToQt("1    a"), ToQt("2    b")}), shown);
    EXPECT_EQ(8, hidden);
    Find<QLineEdit>(c, "EditPassword")->setText("topsecret");
    c->close();
    const std::string ini = kel::ReadBytes(reg::IniPath(reg::RegKey::Kelvodra));
    EXPECT_EQ(std::string::npos, ini.find("topsecret"));
    EXPECT_NE(std::string::npos, ini.find("fmEntry.EditPassword=KS1:"));
}

TEST_F(Merrow, SettingsWindowOptions) {
    SetTextDBFileOrder(0);
    Start({});
    TFormSettei* s = FormSetteiWindow();
    ASSERT_NE(nullptr, s);
    for (const char* name : {"CheckAuto", "CheckZokusei", "CkZenken", "CkAfterDel", "CkWakusen", "CkStretch",
                             "CkMuseigen", "CkFileOrder", "CkDispOrder"})
        EXPECT_TRUE(Find<QCheckBox>(s, name)->isChecked()) << name;
    EXPECT_FALSE(Find<QCheckBox>(s, "CkMail")->isEnabled());
    EXPECT_EQ(1, TextDBFileOrder());
    // "無制限" hides the page size.
    s->show();
    EXPECT_TRUE(Find<QSpinBox>(s, "SpKen")->isHidden());
    Find<QCheckBox>(s, "CkMuseigen")->click();
    EXPECT_FALSE(Find<QSpinBox>(s, "SpKen")->isHidden());
    EXPECT_FALSE(Find<QLabel>(s, "LabelKen")->isHidden());
    // "降順" of the file order off and cancelled: this run writes ascending...
    Find<QCheckBox>(s, "CkFileOrder")->click();
    Find<QPushButton>(s, "Button2")->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(0, TextDBFileOrder());
    EndMerrow();
    // ...the next run descending again, as nothing was saved.
    Start({});
    EXPECT_EQ(1, TextDBFileOrder());
    EXPECT_TRUE(Find<QCheckBox>(FormSetteiWindow(), "CkFileOrder")->isChecked());
    // Saved, the change holds in the next run.
    Find<QCheckBox>(FormSetteiWindow(), "CkDispOrder")->click();
    Find<QPushButton>(FormSetteiWindow(), "Button1")->click();
    EndMerrow();
    Start({});
    EXPECT_FALSE(Find<QCheckBox>(FormSetteiWindow(), "CkDispOrder")->isChecked());
}

// The sample entry: the input panel at the designer's geometry and, with the
// text source and the automatic start, the first page of its records.
TEST_F(Merrow, SampleEntryBuildsItsPanelAndListsItsRecords) {
    CopyGuest();
    TFormClient* c = Start({"Guest", "Order"});
    EXPECT_TRUE(dialogs.Unexpected().empty());
    EXPECT_EQ(root + "/User/Guest/Data/Order.dat", c->DataFile());
    QWidget* body = Find<QWidget>(c, "PanelBody");
    QLineEdit* name = qobject_cast<QLineEdit*>(c->Panel().ItemWidget(2));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(body, name->parentWidget());
    EXPECT_EQ(QRect(130, 38, 240, 22), name->geometry());
    EXPECT_EQ(2, name->property("tag").toInt());
    auto* item = qobject_cast<QComboBox*>(c->Panel().ItemWidget(3));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(5, item->count());
    QLineEdit* caption = Find<QLineEdit>(body, "Caption1");
    EXPECT_EQ(ToQt("お名前"), caption->text());
    EXPECT_TRUE(caption->isReadOnly());
    EXPECT_EQ(ToQt("ご注文"), Find<QLabel>(c, "PanelTitle")->text());
    // The list: first page, one column per "disp" line.
    QTreeWidget* list = Find<QTreeWidget>(c, "LView");
    EXPECT_EQ(0, Find<QStackedWidget>(c, "Notebook")->currentIndex());
    EXPECT_EQ(6, list->columnCount());
    ASSERT_EQ(2, list->topLevelItemCount());
    EXPECT_EQ(ToQt("山田太郎"), list->topLevelItem(0)->text(1));
    EXPECT_EQ(ToQt("お名前"), list->headerItem()->text(1));
    // Action codes 1, 18 and 8 are kept; the record commands come later.
    EXPECT_TRUE(c->Definition().buttons.sakujo);
    EXPECT_TRUE(Find<QLineEdit>(c, "EditPassword")->isHidden());
    // The history holds the layout.
    EXPECT_EQ(ToQt("1    Guest    / Order"), c->findChild<QAction*>("MenuRireki0")->text());
    // The log window has no suppression item.
    EXPECT_EQ(nullptr, EnsureFormMemo()->MenuLogStop());
}

TEST_F(Merrow, OpenDialogReadsTheChosenLayoutAndShowsThePasswordEdit) {
    kel::WriteBytes(root + "/User/u1/DB/Shop.clt", kel::ReadBytes(KEL_TESTDATA "/Writer.clt"));
    kel::WriteBytes(root + "/User/u1/Data/shop.dat", "0001\tpic.jpg\r\n");
    kel::WriteBytes(home + "/Auto.dat", "u1\t\r\n");
    dialogs.PathNext(root + "/User/u1/DB/Shop.clt");
    TFormClient* c = Start({});
    EXPECT_EQ(root + "/User/u1/DB", dialogs.LastDir());
    EXPECT_EQ("Shop", c->Entry());
    c->show();
    // Code 20 shows the password edit.
    EXPECT_FALSE(Find<QLineEdit>(c, "EditPassword")->isHidden());
    // The hidden Text item and the Output live on the hidden system panel;
    // item 1 is the key edit.
    QWidget* system = Find<QWidget>(c, "PanelSystem");
    EXPECT_EQ(system, c->Panel().ItemWidget(7)->parentWidget());
    EXPECT_EQ(Find<QLineEdit>(c, "EditKEY"), c->Panel().ItemWidget(1));
    EXPECT_EQ(1, Find<QTreeWidget>(c, "LView")->topLevelItemCount());
    // A name from the dialog that is no bare name reads nothing.
    dialogs.PathNext(root + "/User/u1/DB/..clt");
    c->BtOpenClick();
    EXPECT_EQ("Shop", c->Entry());
    ASSERT_FALSE(dialogs.Shown().empty());
}

}  // namespace
