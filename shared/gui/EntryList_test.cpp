// The entry list: its model on fixture entry files with set times, and the
// window offscreen with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <ctime>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/EntryListModel.h"
#include "shared/gui/FeEntList.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

// A file time at noon local time, well away from midnight, so the listed date is the one given.
// The tm structure counts years from 1900 and months from 0: January 2024 is 124 and 0. With
// tm_isdst at -1, mktime works out summer time itself.
std::time_t Noon(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// A user root with the entries of "Owner" and of the tutorial user "Samp",
// each ".ent" with its own time, and the entry routines set to that root.
struct TEntries {
    // Must come first, since the two paths below are built from it as the members are initialised.
    kel::TempDir tmp;
    std::string userRoot = tmp / "User";
    std::string moduleDir = tmp / "User/Sys/Module";
    TEntries() {
        pfs::MakeDirs(tmp / "config");
        // The last argument makes setenv overwrite, so each new fixture replaces the folder of the
        // one before it in the same process.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        SetEntryRoots(tmp.path(), userRoot, moduleDir);
        // The dates run against the names: "alpha" is first by name but oldest, and "order_sub" is
        // last by name but newest, so the two orders cannot be confused. Its underscore also makes
        // it the module to leave out.
        Put("Owner", "order", Noon(2024, 1, 10), "注文フォーム");
        Put("Owner", "order_sub", Noon(2024, 3, 1), "");
        Put("Owner", "alpha", Noon(2023, 12, 31), "最初");
        Put("Samp", "tutorial", Noon(2024, 2, 2), "");
    }
    void Put(const std::string& user, const std::string& entry, std::time_t when, const std::string& comment) {
        const std::string base = userRoot + "/" + user + "/Entry/" + entry;
        kel::WriteBytes(base + ".ent", "001\tLabel\r\n");
        // The comment is the fourth tab-separated field, which is where the listing finds it.
        kel::WriteBytes(base + ".ess", "001\t220\tT\t" + comment + "\r\n");
        kel::WriteBytes(base + ".ext", "001\tLabel\r\n");
        // Set after the write, which would otherwise leave the current time. Only the ".ent" needs
        // a set time, because the listing takes its date from that file.
        pfs::SetMTime(base + ".ent", when);
    }
    std::string File(const std::string& entry, const char* ext) const {
        return userRoot + "/Owner/Entry/" + entry + ext;
    }
};

// Reduces the lines to their names, so a test can compare order and content without dates and
// comments.
std::vector<std::string> Entries(const TEntryListModel& m) {
    std::vector<std::string> out;
    for (const TEntryListLine& l : m.Lines()) out.push_back(l.entry);
    return out;
}

TEST(EntryListModel, ListsByNameOrNewestFirstAndLeavesModulesOut) {
    TEntries t;
    TEntryListModel m;
    m.User = "Owner";
    ASSERT_TRUE(m.ListEntryFiles()) << m.Status;
    EXPECT_EQ((std::vector<std::string>{"alpha", "order", "order_sub"}), Entries(m));
    // "order" has 5 letters and is padded to 12, and one more space follows, so 8 spaces stand
    // before the comment.
    EXPECT_EQ("24/01/10  order        注文フォーム", m.Lines()[1].line);
    EXPECT_EQ("24/03/01  order_sub    ", m.Lines()[2].line);  // an empty comment still names its entry
    EXPECT_EQ("order_sub.ent", m.Status);  // the last file listed
    // Changing an option alone does nothing to the lines; the next listing applies it.
    m.RadioHyouji = 1;
    m.ListEntryFiles();
    EXPECT_EQ((std::vector<std::string>{"order_sub", "order", "alpha"}), Entries(m));
    m.CheckModule = true;
    m.ListEntryFiles();
    // The order by date is still on, so the remaining two come newest first.
    EXPECT_EQ((std::vector<std::string>{"order", "alpha"}), Entries(m));

    m.User = TEntryListModel::BuiltInUser(2);
    m.ListEntryFiles();
    EXPECT_EQ((std::vector<std::string>{"tutorial"}), Entries(m));

    // A user that is no bare name lists nothing and makes no folder.
    m.User = "../x";
    EXPECT_FALSE(m.ListEntryFiles());
    EXPECT_TRUE(m.Lines().empty());
    EXPECT_NE(std::string::npos, m.Status.find("../x"));
    EXPECT_FALSE(pfs::Exists(t.tmp / "x"));
    // A new user's folder is made and is empty.
    m.User = "Fresh";
    EXPECT_TRUE(m.ListEntryFiles());
    EXPECT_TRUE(pfs::IsDir(t.userRoot + "/Fresh/Entry"));
    // With no file to name, the status line keeps the folder.
    EXPECT_EQ(t.userRoot + "/Fresh/Entry", m.Status);
}

TEST(EntryListModel, DeletesCountsAndRegistersModules) {
    TEntries t;
    TEntryListModel m;
    m.User = "Owner";
    m.ListEntryFiles();
    std::string box;
    EXPECT_FALSE(m.RegisterModule(t.moduleDir, box));  // a listing chooses nothing
    EXPECT_EQ("エントリ名を指定してください", box);
    m.Choose(1);
    EXPECT_EQ("order", m.Status);
    EXPECT_TRUE(m.RegisterModule(t.moduleDir, box));
    EXPECT_EQ("登録完了 order", m.Status);
    EXPECT_EQ("001\tLabel\r\n", kel::ReadBytes(t.moduleDir + "/order.ent"));

    // Deleting nothing still lists again and reports a count of 0.
    EXPECT_EQ(0, m.SakujoEntryList({}));
    EXPECT_EQ("削除完了 0 件 ", m.Status);
    pfs::RemoveFile(t.File("alpha", ".ent"));  // gone since the listing: not counted
    EXPECT_EQ(1, m.SakujoEntryList({0, 2}));
    EXPECT_EQ("削除完了 1 件 ", m.Status);
    for (const char* ext : {".ent", ".ess", ".ext"}) EXPECT_FALSE(pfs::Exists(t.File("order_sub", ext))) << ext;
    // The other files are removed only after the ".ent", so those of "alpha" are still there.
    EXPECT_TRUE(pfs::Exists(t.File("alpha", ".ess")));
    EXPECT_EQ((std::vector<std::string>{"order"}), Entries(m));
}

// The window, made afresh for each test.
struct TEntryListWindow : TEntries {
    TScriptedDialogs dialogs;
    TFormEntryList w;
    QListWidget* list = w.findChild<QListWidget*>("ListEntry");
    TEntryListWindow() {
        w.Model().User = "Owner";
        w.ModelToControls();
        w.show();
    }
    void ClickLine(int row) {
        // The item's rectangle is in viewport coordinates, and the viewport is the widget that
        // receives the list's mouse events, so the click goes there.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST(FormEntryList, TheTutorialChoiceListsSampAndDeleteAsksFirst) {
    TEntryListWindow t;
    ASSERT_EQ(3, t.list->count());
    auto* combo = t.w.findChild<QComboBox*>("ComboUser");
    // Emitted directly, because changing the index from code does not emit activated; it stands
    // for the user picking the third item.
    emit combo->activated(2);
    EXPECT_EQ("Samp", t.w.Model().User);
    ASSERT_EQ(1, t.list->count());
    EXPECT_NE(-1, t.list->item(0)->text().indexOf("tutorial"));

    emit combo->activated(0);  // the empty item is the user "Form"
    EXPECT_EQ("Form", t.w.Model().User);
    // The choice above changed the user to "Form", so the fixture's user is put back and listed
    // again before the deletion.
    t.w.Model().User = "Owner";
    t.w.ModelToControls();
    t.w.ListEntryFiles();
    t.list->item(0)->setSelected(true);
    t.list->item(1)->setSelected(true);
    // The first answer is No, and the file must survive it. The selection stays, so the menu
    // action below asks about the same two entries and deletes them on Yes.
    t.dialogs.AnswerNext(idNo);
    t.w.findChild<QPushButton*>("BtDelete")->click();
    EXPECT_TRUE(pfs::Exists(t.File("alpha", ".ent")));
    t.dialogs.AnswerNext(idYes);
    t.w.findChild<QAction*>("PopDelete")->trigger();
    EXPECT_FALSE(pfs::Exists(t.File("alpha", ".ent")));
    EXPECT_FALSE(pfs::Exists(t.File("order", ".ent")));
    EXPECT_EQ("削除完了 2 件 ", t.w.StatusText());
    // One question for each attempt; the text shows the number of selected entries.
    ASSERT_EQ(2u, t.dialogs.Shown().size());
    EXPECT_EQ("削除|選択したエントリ 2 件を削除しますか？", t.dialogs.Shown()[0]);

    // Ctrl+Delete asks too, and takes ".mst" with the others.
    kel::WriteBytes(t.File("order_sub", ".mst"), "x");
    // Only "order_sub" is left, so it is in row 0.
    t.list->setCurrentRow(0);
    t.dialogs.AnswerNext(idYes);
    QTest::keyClick(t.list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(0, t.list->count());
    for (const char* ext : {".ent", ".mst", ".ess", ".ext"}) EXPECT_FALSE(pfs::Exists(t.File("order_sub", ext))) << ext;
    // Every dialog the window opened had a queued answer, so no extra question went by unnoticed.
    EXPECT_TRUE(t.dialogs.Unexpected().empty());
}

TEST(FormEntryList, AsAChooserEndsWithOneAndTheEntryInTheStatusLine) {
    TEntryListWindow t;
    // exec() shows the window itself as modal, so the one the fixture has shown is hidden first.
    t.w.hide();
    t.w.Model().Mode = 5;
    int result = -1;
    // exec() blocks until the window closes, so the clicks are queued beforehand and run inside
    // its event loop.
    QTimer::singleShot(0, [&] {
        t.ClickLine(1);
        t.w.findChild<QPushButton*>("Button1")->click();
    });
    result = t.w.exec();
    EXPECT_EQ(1, result);
    EXPECT_EQ("order", t.w.ChosenEntry());
    EXPECT_EQ("order", t.w.StatusText());

    // With "ブラウザ" a double click opens the entry's address in the browser.
    std::vector<std::string> opened;
    // These hooks supply the parts of the address and record the call, so no browser is started.
    t.w.links.host = [] { return std::string("example.com"); };
    t.w.links.entryProgram = [] { return std::string("/bn/Mordaunt.exe"); };
    t.w.links.execBrowser = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    t.w.show();
    t.w.findChild<QWidget*>("RadioPGM_0")->setProperty("checked", true);
    // A plain click chooses the first line, "alpha", before the double click opens it.
    t.ClickLine(0);
    const QRect r = t.list->visualItemRect(t.list->item(0));
    QTest::mouseDClick(t.list->viewport(), Qt::LeftButton, {}, r.center());
    // The query joins the user and the entry with an exclamation mark.
    EXPECT_EQ((std::vector<std::string>{"http://example.com/bn/Mordaunt.exe?Parm=Owner!alpha"}), opened);
    // Opening in the browser leaves the window up, while the button in the chooser run closed it
    // with result 1.
    EXPECT_TRUE(t.w.isVisible());
}

}  // namespace
