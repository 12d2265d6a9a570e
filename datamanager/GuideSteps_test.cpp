/*
 * Tests the guide's command parser, step table and running guard against a recording set of
 * actions, then the site list and the hand-over to the site builder. The list tests work on real
 * files in a temporary folder and read them back through the tree line parser. The last test uses
 * a real window for sending but replaces the program start, so no site builder is launched.
 */
#include "datamanager/GuideSteps.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/TreeLine.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/WinCmdPeer.h"

namespace {

using tolvane::TGuideStepActions;

// Covers a missing "!", a step that is no number, an empty parameter, and text after "/BACK",
// which is dropped: "22!a/BACKb" leaves just "a".
TEST(GuideSteps, CommandText) {
    struct Case { const char* text; int step; const char* param; bool back; } cases[] = {
        {"2!FIREBIRD", 2, "FIREBIRD", false}, {"2!FIREBIRD/BACK", 2, "FIREBIRD", true},
        {"10!", 10, "", false},               {"x!y", 0, "y", false},
        {"7", 7, "", false},                  {"22!a/BACKb", 22, "a", true},
    };
    for (const Case& c : cases) {
        const tolvane::TGuideCommand g = tolvane::ParseGuideCommand(c.text);
        EXPECT_EQ(c.step, g.step) << c.text;
        EXPECT_EQ(c.param, g.param) << c.text;
        EXPECT_EQ(c.back, g.back) << c.text;
    }
}

// Notes every action; `fail` makes the actions report failure.
struct Actions : TGuideStepActions {
    std::vector<std::string> done;
    bool fail = false;
    std::function<void()> during;  // runs inside the analysis (a nested command)
    // The action is recorded even when it is told to fail, so a test can tell a failed action from
    // one that was not called.
    bool Note(const std::string& s) {
        done.push_back(s);
        return !fail;
    }
    // Records nothing, as it runs for each command and would otherwise appear in every expected
    // list.
    void ShowWindow() override {}
    bool Bunseki() override {
        // Runs while the runner is still inside step 1, before "Bunseki" is recorded.
        if (during) during();
        return Note("Bunseki");
    }
    void ClearSourceList() override { Note("ClearSourceList"); }
    bool Zenken(bool fb) override { return Note(fb ? "Zenken firebird" : "Zenken text"); }
    void HideImport() override { Note("HideImport"); }
    bool TableLayout() override { return Note("TableLayout"); }
    bool EntryLayout() override { return Note("EntryLayout"); }
    void ActivateImportPage() override { Note("ActivateImportPage"); }
    bool Connect(bool on) override { return Note(on ? "Connect" : "Disconnect"); }
    bool CreateTable() override { return Note("CreateTable"); }
    bool OpenTable(bool open) override { return Note(open ? "Open" : "Close"); }
    bool Import(bool tb) override { return Note(tb ? "Import text" : "Import table"); }
    bool FieldDisplay(bool fw) override { return Note(fw ? "Hyouji" : "ViewPage"); }
    bool SaveDisplay() override { return Note("Hannei"); }
    bool HandOver() override { return Note("HandOver"); }
    void CloseWindow() override { Note("Close window"); }
    bool AddImageField() override { return Note("AddImageField"); }
    bool AddPathName() override { return Note("AddPathName"); }
};

// Each row gives a command, the actions expected in order and the events reported. The pairs
// "2!firebird" and "3!firebird" pin down the different handling of case; "21!/BACK" shows that the
// direction is ignored there; "99!x" shows that an unknown step is accepted and does nothing.
TEST(GuideSteps, StepTableForwardsAndBackwards) {
    struct Case { const char* text; std::vector<std::string> done; std::vector<std::string> reports; } cases[] = {
        {"1!x", {"Bunseki"}, {"FormShow"}},
        {"1!x/BACK", {"ClearSourceList"}, {}},
        {"2!firebird", {"Zenken firebird"}, {}},
        {"2!TextBase", {"Zenken text"}, {}},
        {"2!FIREBIRD/BACK", {"HideImport"}, {}},
        {"3!Firebird", {"TableLayout"}, {}},
        {"3!firebird", {"EntryLayout"}, {}},
        {"3!x/BACK", {"ActivateImportPage"}, {}},
        {"4!", {"Connect"}, {}},
        {"4!/BACK", {"Disconnect"}, {}},
        {"5!", {"CreateTable"}, {"CreateTable"}},
        {"5!/BACK", {}, {}},
        {"6!", {"Open"}, {}},
        {"6!/BACK", {"Close"}, {}},
        {"7!TextBase", {"Import text"}, {}},
        {"7!Firebird", {"Import table"}, {}},
        {"8!", {"Hyouji"}, {}},
        {"8!/BACK", {"ViewPage"}, {}},
        {"9!", {"Hannei"}, {}},
        {"10!", {"HandOver", "Close window"}, {}},
        {"10!/BACK", {}, {}},
        {"21!/BACK", {"AddImageField"}, {"ImageField"}},
        {"22!", {"AddPathName"}, {"LabelPath"}},
        {"99!x", {}, {}},
    };
    for (const Case& c : cases) {
        // A fresh recorder and runner for each row, so nothing carries over from the row before.
        Actions a;
        std::vector<std::string> reports;
        tolvane::TGuideStepRunner r(a, [&](const std::string& e) { reports.push_back(e); }, nullptr);
        EXPECT_TRUE(r.ShireiJikkouGuide(c.text));
        EXPECT_EQ(c.done, a.done) << c.text;
        EXPECT_EQ(c.reports, reports) << c.text;
    }
    // A failed action reports nothing, and the window stays after a failed hand-over.
    for (const char* text : {"1!x", "5!", "10!", "21!", "22!"}) {
        Actions a;
        a.fail = true;
        std::vector<std::string> reports;
        tolvane::TGuideStepRunner r(a, [&](const std::string& e) { reports.push_back(e); }, nullptr);
        r.ShireiJikkouGuide(text);
        EXPECT_TRUE(reports.empty()) << text;
        // One action each: for "10!" this means HandOver was tried and "Close window" did not
        // follow.
        EXPECT_EQ(1u, a.done.size()) << text;
    }
}

// Sends a second command from inside the first one's action, as can happen when a step lets window
// messages through.
TEST(GuideSteps, ACommandDuringARunningStepIsRefused) {
    Actions a;
    std::vector<std::string> log;
    // The empty report function is fine: the runner tests it before calling.
    tolvane::TGuideStepRunner r(a, nullptr, [&](const std::string& s) { log.push_back(s); });
    // Starts as true, so the later check fails if the nested command was never sent.
    bool nested = true;
    a.during = [&] { nested = r.ShireiJikkouGuide("2!FIREBIRD"); };
    EXPECT_TRUE(r.ShireiJikkouGuide("1!x"));
    EXPECT_FALSE(nested);
    // Only the outer step left a trace; the refused command reached no action.
    EXPECT_EQ(std::vector<std::string>{"Bunseki"}, a.done);
    // The refusal is the last line logged and quotes the refused command.
    EXPECT_NE(std::string::npos, log.back().find("2!FIREBIRD"));
    EXPECT_TRUE(r.ShireiJikkouGuide("2!FIREBIRD"));  // runs once the step has ended
}

// The parsed fields the tests compare, copied out of the record into strings.
struct Node {
    int position;
    std::string name, user, title;
    int type, parent;
};
// Reads the list back in file order. Lines that do not parse are left out, so the node count also
// shows whether the written lines are readable.
std::vector<Node> ReadNodes(const std::string& path) {
    std::vector<Node> out;
    for (const std::string& line : SplitLines(kel::ReadBytes(path))) {
        TArCommon rec;
        int position = -1, parent = -1;
        if (ParseTreeLine(line, rec, position, parent))
            out.push_back({position, rec.AcName, rec.AcUser, rec.AcTitle, rec.AcType, parent});
    }
    return out;
}

// Gives each test its own temporary root with an empty site list for the user Guest.
class HandOver : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string list = root + "/User/Guest/Site/USER_0.tre";
    std::string msg;
    int n = -1;
    // The list has to exist beforehand: EntryHenshuu fills an empty file but fails on a missing
    // one.
    void SetUp() override { kel::WriteBytes(list, ""); }
};

// Starting from an empty file, the first entry brings the site record with it: index 0 with parent
// -1, then "Shop" at index 1 under parent 0.
TEST_F(HandOver, EmptySiteListGetsTheUserSiteAndOneNode) {
    ASSERT_TRUE(tolvane::EntryHenshuu(root, "Guest", "Shop", n, msg, nullptr)) << msg;
    EXPECT_EQ(1, n);
    EXPECT_EQ("追加完了 : " + list, msg);
    const std::vector<Node> nodes = ReadNodes(list);
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ(0, nodes[0].position);
    EXPECT_EQ("USER", nodes[0].title);
    // $SYSROOT is stored literally in the file, not replaced by the temporary root.
    EXPECT_EQ("$SYSROOT/User/Guest", nodes[0].name);
    EXPECT_EQ(-1, nodes[0].parent);
    EXPECT_EQ(1, nodes[1].position);
    EXPECT_EQ("Shop", nodes[1].name);
    EXPECT_EQ("Shop", nodes[1].title);
    EXPECT_EQ("Guest", nodes[1].user);
    EXPECT_EQ(3, nodes[1].type);
    EXPECT_EQ(0, nodes[1].parent);
    // Checks the raw bytes as well: the two lines are separated by CR LF, and the index is written
    // with four digits.
    EXPECT_NE(std::string::npos, kel::ReadBytes(list).find("\r\n0001\t\t\t3\t0\t3\t0\t0\t"));
    EXPECT_EQ("Tolvane/Guest/Shop/ユーザー/1", tolvane::SiteMasterParameter("Guest", "Shop", n));

    // A name met anywhere in the list adds nothing and hands over its node.
    ASSERT_TRUE(tolvane::EntryHenshuu(root, "Guest", "Other", n, msg, nullptr));
    // Two lines are in the list by now, so the next free index is 2.
    EXPECT_EQ(2, n);
    const std::string before = kel::ReadBytes(list);
    ASSERT_TRUE(tolvane::EntryHenshuu(root, "Guest", "Shop", n, msg, nullptr));
    EXPECT_EQ(1, n);
    // Asking for "Shop" again returns its index 1 and leaves the file the same byte for byte.
    EXPECT_EQ(before, kel::ReadBytes(list));
}

// Refused names must leave the existing list untouched, while a valid user without a list gets the
// open error instead.
TEST_F(HandOver, RefusedNamesAndAMissingList) {
    // A parent folder, a name with a separator and an empty name: none of them is a bare name.
    for (const char* user : {"..", "a/b", ""}) {
        EXPECT_FALSE(tolvane::EntryHenshuu(root, user, "Shop", n, msg, nullptr)) << user;
        EXPECT_FALSE(msg.empty());
    }
    EXPECT_FALSE(tolvane::EntryHenshuu(root, "Guest", "../Shop", n, msg, nullptr));
    // Still empty after four refusals, so not even the site record was written.
    EXPECT_EQ("", kel::ReadBytes(list));
    EXPECT_FALSE(tolvane::EntryHenshuu(root, "Nobody", "Shop", n, msg, nullptr));
    EXPECT_EQ("Cannot Open :" + root + "/User/Nobody/Site/USER_0.tre", msg);
}

// Runs the same call three times: with the window present, with it gone, and with a start that
// fails.
TEST(SiteMasterKidou, SendsToTheSiteBuilderOrStartsIt) {
    std::vector<std::string> started;
    tolvane::TSiteBuilderPort port = tolvane::RealSiteBuilderPort();
    // Only the start is replaced; find and send remain the system's own, so they meet the test
    // window below.
    port.exec = [&](const std::string& program, const std::vector<std::string>& args) {
        started.push_back(program);
        started.insert(started.end(), args.begin(), args.end());
        return true;
    };
    std::string msg;
    {
        // Lives only in this block. Once it ends the window is gone, and the next call has to take
        // the start path.
        kel::WinCmdPeer site;
        std::string err;
        ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
        ASSERT_TRUE(tolvane::SiteMasterKidou(port, "Guest", "Shop", 1, msg, nullptr));
        EXPECT_EQ("呼出完了", msg);
        EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Shop/ユーザー/1"}, site.Received());
        // With the window found, the program must not be started as well.
        EXPECT_TRUE(started.empty());
    }
    ASSERT_TRUE(tolvane::SiteMasterKidou(port, "Guest", "Shop", 1, msg, nullptr));
    // The parameter arrives as one argument and without the "11!" that goes before it in the
    // window command.
    EXPECT_EQ((std::vector<std::string>{"Brannock", "Tolvane/Guest/Shop/ユーザー/1"}), started);
    port.exec = [](const std::string&, const std::vector<std::string>&) { return false; };
    // The window is still missing and the start now fails, so the call returns false and the
    // message holds the whole command line.
    EXPECT_FALSE(tolvane::SiteMasterKidou(port, "Guest", "Shop", 1, msg, nullptr));
    EXPECT_EQ("Exec 失敗 Brannock Tolvane/Guest/Shop/ユーザー/1", msg);
}

}  // namespace
