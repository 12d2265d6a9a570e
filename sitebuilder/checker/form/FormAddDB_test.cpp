// The index folder list and the connection viewer, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/checker/form/FormAddDB.h"
#include "sitebuilder/checker/form/FormArHTTP.h"
#include "sitebuilder/checker/form/SiteChecker.h"

namespace {

// The button is found by its object name, so a renamed button fails here at run time, not at
// compile time. The click is a real mouse event: a disabled button would swallow it and no handler
// would run.
void Click(QWidget* w, const char* name) { QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton); }

// One form goes through all steps, each starting from the list the step before left: a, b, c; then
// b becomes b2; b2 is deleted; d is appended. Reordering the steps changes the expected values
// below.
TEST(FormAddDB, ListCommandsUpdateAndSave) {
    kel::TempDir tmp;
    // The last argument 1 replaces a value already in the environment, so the directory of an
    // earlier test is not used again.
    setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    // Three lines, each ended by CRLF, must give three items: the last CRLF adds no empty fourth
    // one.
    kel::WriteBytes(tmp / "Site/SaveHTML.mst", "/srv/a\r\n/srv/b\r\n/srv/c\r\n");
    RegisterSiteChecker();
    std::string message;
    EXPECT_FALSE(SiteCheckerPort().ShowAddDB(tmp / "None/", message));
    EXPECT_NE(std::string::npos, message.find(tmp / "None/"));
    ASSERT_TRUE(SiteCheckerPort().ShowAddDB(tmp / "Site/", message));
    TFormAddDB* f = EnsureFormAddDB();
    EXPECT_EQ("検索ＤＢ　作成（更新）", FromQt(f->windowTitle()));
    auto* list = f->findChild<QListWidget*>("ListDir");
    auto* edit = f->findChild<QLineEdit*>("EditDir");
    ASSERT_EQ(3, list->count());

    // A click remembers the item; "変更(&U)" replaces it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ("/srv/b", FromQt(edit->text()));
    edit->setText("/srv/b2");
    Click(f, "BtChange");
    EXPECT_EQ("/srv/b2", FromQt(list->item(1)->text()));
    // After a delete nothing is remembered: "変更(&U)" changes nothing.
    Click(f, "BtDelete");
    ASSERT_EQ(2, list->count());
    edit->setText("/srv/x");
    Click(f, "BtChange");
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"/srv/a", "/srv/c"}), f->List().dirs);
    // "ﾃﾞｨﾚｸﾄﾘ" appends the folder of the chosen file.
    TScriptedDialogs dialogs;
    // The answer is queued before the click, because the handler asks for the path while the click
    // is being delivered.
    dialogs.PathNext("/srv/d/index.html");
    Click(f, "BtDir");
    EXPECT_EQ("/srv/d", FromQt(list->item(2)->text()));

    // "ＤＢ更新(&G)" over every item ("全選択") stops at the failing one.
    std::vector<int> modes;
    std::vector<std::string> built;
    f->setMode = [&](int mode) { modes.push_back(mode); };
    f->build = [&](const std::string& folder, std::string& msg) {
        built.push_back(folder);
        msg = "failed";
        // Of a, c and d the build fails at c, so d must not appear in the built folders.
        return folder != "/srv/c";
    };
    QTest::mouseClick(f->findChild<QCheckBox*>("CheckAll"), Qt::LeftButton);
    Click(f, "BtUpdate");
    EXPECT_EQ((std::vector<std::string>{"/srv/a", "/srv/c"}), built);
    // With nothing selected the second click still sets the mode but builds no folder: the count
    // stays 2.
    list->clearSelection();
    Click(f, "BtUpdate");
    // The mode is set once for each click, not for each folder: the first click built two folders
    // and added one 3.
    EXPECT_EQ((std::vector<int>{3, 3}), modes);
    EXPECT_EQ(2u, built.size());

    // "終了(&C)" writes the list; a close otherwise does not.
    Click(f, "BtEnd");
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ("/srv/a\r\n/srv/c\r\n/srv/d\r\n", kel::ReadBytes(tmp / "Site/SaveHTML.mst"));
    // The form's two callbacks hold references to locals of this test, so the form goes before
    // they do.
    delete f;
    SetSiteCheckerPort(nullptr);
}

TEST(FormArHTTP, MemosShareThePageHeightAndTakeTextsBySlot) {
    kel::TempDir tmp;
    setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
    TFormArHTTP* f = EnsureFormArHTTP();
    EXPECT_EQ("ArHTTP", FromQt(f->windowTitle()));
    f->ArrangeMemos(400);
    for (int i = 0; i < 7; ++i) {
        // 400 / 8 = 50. The loop stops at slot 6, since the eighth memo has no fixed height.
        EXPECT_EQ(50, f->MemoHead(i)->height()) << i;
        EXPECT_EQ(50, f->MemoBody(i)->maximumHeight()) << i;
    }
    // Shown and resized, the memos follow the page control's height.
    f->resize(600, 640);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    const int h = f->PageControl()->height() / 8;
    EXPECT_EQ(h, f->MemoHead(0)->height());
    EXPECT_EQ(h, f->MemoBody(6)->maximumHeight());
    // The last memo keeps Qt's default maximum, so it can grow into the remaining space.
    EXPECT_NE(h, f->MemoBody(7)->maximumHeight());
    // Texts go to the memo of their connection; other numbers are dropped.
    f->SetHead(7, "HTTP/1.1 200 OK");
    f->SetBody(0, "<title>本文</title>");
    f->SetBody(8, "lost");
    f->AddList("(処理条件)");
    // Slots count from 0 and object names from 1: slot 7 is "MemoHead8" and slot 0 is "MemoBody1".
    EXPECT_EQ("HTTP/1.1 200 OK", FromQt(f->findChild<QPlainTextEdit*>("MemoHead8")->toPlainText()));
    EXPECT_EQ("<title>本文</title>", FromQt(f->findChild<QPlainTextEdit*>("MemoBody1")->toPlainText()));
    EXPECT_EQ("(処理条件)", FromQt(f->MemoList()->toPlainText()));
    delete f;
}

}  // namespace
