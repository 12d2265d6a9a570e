// The window-command interpreter on a fake frame that records every call.
#include "sitebuilder/frame/WinCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/testing/TempDir.h"

namespace {

// The ordered actions go into calls, so a test compares one exact sequence. Log lines, answers,
// the user folder, panel 3 and the database fields are kept apart from it; QuickEditDB and
// SetGamenKoumoku leave no trace there either.
struct FakeFrame : TCommandFrame {
    // Outcomes the test sets.
    bool saveOk = true, clientOk = true, startOk = true, importOk = true, quickOk = true, imageRow = false;
    // What happened, in order.
    std::vector<std::string> calls, logs, answers;
    // The starting text of panel3 tells a panel that was not written from one written with an
    // empty text, which several cases expect.
    std::string panel3 = "(untouched)", userDir, site, importEntry, importLayout;
    TQuickEditDB db;
    bool dbFilled = false;

    void Log(const std::string& line) override { logs.push_back(line); }
    std::string SysRoot() override { return "/r"; }
    void SetUserDir(const std::string& d) override { userDir = d; }
    void ChooseSite(const std::string& s) override { site = s; calls.push_back("site"); }
    void ToEntryMode() override { calls.push_back("entryMode"); }
    // The arguments are recorded before the outcome is chosen, so a failing import still shows
    // what it was asked for.
    bool WizardImport(const std::string& entry, const std::string& layout, std::string& m) override {
        importEntry = entry;
        importLayout = layout;
        calls.push_back("import");
        m = importOk ? "取込完了" : "取込失敗";
        return importOk;
    }
    bool QuickEditDB(const TQuickEditDB& d, std::string&) override {
        db = d;
        dbFilled = true;
        return true;
    }
    void ShowMessage(const std::string& t) override { calls.push_back("box:" + t); }
    void SetPanel3(const std::string& t) override { panel3 = t; }
    void SendGuide(const std::string& p, const std::string& e) override { answers.push_back(p + ":" + e + "!OK"); }
    void StartGuideFocus() override { calls.push_back("focus"); }
    bool KanniEntryHozon(std::string& m) override {
        calls.push_back("kanni");
        m = quickOk ? "保存完了" : "";
        return quickOk;
    }
    void ResetLayout() override { calls.push_back("reset"); }
    void QuickEditBack() override { calls.push_back("quickBack"); }
    bool EntrySave(std::string& m) override {
        calls.push_back("save");
        m = saveOk ? "保存しました" : "保存できません";
        return saveOk;
    }
    bool SaveClientAP(std::string& m) override {
        calls.push_back("client");
        m = clientOk ? "作成しました" : "作成できません";
        return clientOk;
    }
    std::string CurrentEntryName() override { return "Order"; }
    // The message is set on failure alone; after a successful start it stays as the caller passed
    // it.
    bool StartClient(std::string& m) override {
        calls.push_back("merrow");
        if (!startOk) m = "起動できません: Merrow";
        return startOk;
    }
    void EndAfterCommand() override { calls.push_back("end"); }
    bool SetGamenKoumoku() override { return imageRow; }

    // rfind with position 0 compares at the start of the line only, so this is a prefix test and a
    // match further in does not count.
    bool Logged(const std::string& start) const {
        for (const std::string& l : logs)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }
};

using Calls = std::vector<std::string>;

// Runs each row on a fresh FakeFrame. The rows fix the order of steps: for code 13 a failed save
// stops before the client is made, while for code 12 the layout is reset even when the quick-edit
// save fails. No answer goes to the guide after a failure or with "/BACK".
TEST(ShireiJikkou, CodesAnswersAndBackSteps) {
    struct Case {
        const char* text;
        std::function<void(FakeFrame&)> setup;
        Calls calls;
        std::vector<std::string> answers;
        bool error;          // " Error :" logged
        const char* panel3;  // nullptr: untouched
    } cases[] = {
        {"13!x", {}, {"save", "client"}, {"Brannock:SaveLayout!OK"}, false, "作成しました"},
        {"13!x", [](FakeFrame& f) { f.saveOk = false; }, {"save"}, {}, true, "保存できません"},
        {"13!x", [](FakeFrame& f) { f.clientOk = false; }, {"save", "client"}, {}, true, "作成できません"},
        {"13!x/BACK", {}, {"save", "client"}, {}, false, "作成しました"},
        {"11!anything/BACK", {}, {}, {}, false, nullptr},
        {"12!x", {}, {"kanni", "reset"}, {"Brannock:SaveEntry!OK"}, false, "保存完了"},
        {"12!x", [](FakeFrame& f) { f.quickOk = false; }, {"kanni", "reset"}, {}, true, ""},
        {"12!x/BACK", {}, {"quickBack"}, {}, false, nullptr},
        {"14!x", {}, {"merrow", "end"}, {"Brannock:Merrow!OK"}, false, ""},
        {"14!x", [](FakeFrame& f) { f.startOk = false; }, {"merrow"}, {}, true, "起動できません: Merrow"},
        {"23!x", {}, {}, {}, false, nullptr},
        {"23!x", [](FakeFrame& f) { f.imageRow = true; }, {}, {"Brannock:GazouEdit!OK"}, false, ""},
        {"abc!x", {}, {}, {}, true, ""},
        {"99", {}, {}, {}, true, ""},
    };
    for (const Case& c : cases) {
        FakeFrame f;
        if (c.setup) c.setup(f);
        ShireiJikkou(c.text, f);
        EXPECT_EQ(c.calls, f.calls) << c.text;
        EXPECT_EQ(c.answers, f.answers) << c.text;
        EXPECT_EQ(c.error, f.Logged(" Error :")) << c.text;
        EXPECT_EQ(c.panel3 ? c.panel3 : "(untouched)", f.panel3) << c.text;
        EXPECT_TRUE(f.Logged(".ShireiJikkou:")) << c.text;
    }
}

// Points the settings at a temporary folder while a test runs, so the stored values come from
// Store and not from the settings of the account running it.
struct HandOver : ::testing::Test {
    kel::TempDir tmp;
    std::string saved;
    void SetUp() override {
        if (const char* c = std::getenv("KELVODRA_CONFIG_DIR")) saved = c;
        setenv("KELVODRA_CONFIG_DIR", tmp.path().c_str(), 1);
    }
    void TearDown() override { setenv("KELVODRA_CONFIG_DIR", saved.c_str(), 1); }
    // Leaves the values a hand-over reads. The password goes in sealed by ProtectText, the form
    // the hand-over has to open again before it fills the dialog.
    void Store(const std::string& layout, const std::string& password) {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setting", "fmWizard.EditLayout", layout);
        r.WriteString("Setting", "fmDataDB.EditServerName", "localhost");
        r.WriteString("Setting", "fmDataDB.EditDatabase", "/r/User/Demo/DB/Goods.fdb");
        r.WriteString("Setting", "fmDataDB.EditDBUser", "SYSDBA");
        std::string sealed, err;
        ASSERT_TRUE(sec::ProtectText(password, sealed, err)) << err;
        r.WriteString("Setting", "fmDataDB.EditPassword", sealed);
    }
};

// The argument splits at "/" into program Tolvane, user Demo, entry Goods, site ユーザー and number 4.
// With SysRoot "/r" the user's folder is "/r/User/Demo". The layout file comes from the stored
// setting, not from the argument.
TEST_F(HandOver, DatabaseLayoutFillsTheQuickEditAnswersAndStartsTheFocus) {
    Store("/r/User/Demo/DB/Goods.mst", "秘密pw");
    FakeFrame f;
    ShireiJikkou("11!Tolvane/Demo/Goods/ユーザー/4", f);
    EXPECT_EQ("/r/User/Demo", f.userDir);
    EXPECT_EQ("ユーザー", f.site);
    EXPECT_EQ((Calls{"site", "entryMode", "import", "focus"}), f.calls);
    EXPECT_EQ("Goods", f.importEntry);
    EXPECT_EQ("/r/User/Demo/DB/Goods.mst", f.importLayout);
    ASSERT_TRUE(f.dbFilled);
    EXPECT_EQ("localhost", f.db.server);
    EXPECT_EQ("/r/User/Demo/DB/Goods.fdb", f.db.database);
    EXPECT_EQ("SYSDBA", f.db.user);
    EXPECT_EQ("秘密pw", f.db.password);
    // The opened password may reach the dialog's field but no log line.
    for (const std::string& l : f.logs) EXPECT_EQ(std::string::npos, l.find("秘密pw")) << l;
    EXPECT_EQ((std::vector<std::string>{"Brannock:Brannock!OK"}), f.answers);
    EXPECT_EQ("完了 ", f.panel3);
}

// "_text" in the stored layout name marks a text import: the database fields stay unfilled, yet
// the guide still gets its one answer. A failed import ends the sequence with the message box,
// with neither focus nor answer.
TEST_F(HandOver, TextLayoutLeavesTheDatabaseFieldsAndFailuresShowTheirMessage) {
    Store("/r/User/Demo/DB/Goods_text.mst", "pw");
    FakeFrame f;
    ShireiJikkou("11!Tolvane/Demo/Goods/ユーザー/4", f);
    EXPECT_FALSE(f.dbFilled);
    EXPECT_EQ(1u, f.answers.size());

    FakeFrame failed;
    failed.importOk = false;
    ShireiJikkou("11!Tolvane/Demo/Goods/ユーザー/4", failed);
    EXPECT_EQ((Calls{"site", "entryMode", "import", "box:取込失敗"}), failed.calls);
    EXPECT_TRUE(failed.answers.empty());

    // Names that are not bare names reach nothing.
    for (const char* text : {"11!Tolvane/../x/Goods/S/1", "11!Tolvane/Demo/../S/1", "11!Tolvane//Goods/S/1"}) {
        // The texts have ".." as user, ".." as entry and an empty user. Each must stop before the
        // user folder is set, so the one recorded call is the message box.
        FakeFrame bad;
        ShireiJikkou(text, bad);
        ASSERT_EQ(1u, bad.calls.size()) << text;
        EXPECT_EQ(0u, bad.calls[0].rfind("box:", 0)) << text;
        EXPECT_TRUE(bad.userDir.empty()) << text;
        EXPECT_TRUE(bad.answers.empty()) << text;
    }
}

TEST_F(HandOver, APasswordNotInProtectedFormStaysOutOfTheField) {
    Store("/r/User/Demo/DB/Goods.mst", "pw");
    reg::TRegIniFile(reg::RegKey::Kelvodra).WriteString("Setting", "fmDataDB.EditPassword", "plain");
    FakeFrame f;
    std::string message;
    // Calls the hand-over directly, so the argument has no "11!" in front. A password that cannot
    // be opened does not fail the hand-over; the field is left empty.
    EXPECT_TRUE(FromDataToEntry("Tolvane/Demo/Goods/S/0", f, message));
    ASSERT_TRUE(f.dbFilled);
    EXPECT_EQ("", f.db.password);
    for (const std::string& l : f.logs) EXPECT_EQ(std::string::npos, l.find("plain")) << l;
}

}  // namespace
