// The frame's and the settings' models, without windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SettingKeys.h"
#include "shared/testing/SettingRowsCheck.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/ItemEdit.h"
#include "sitebuilder/frame/MainModel.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/site/SiteModel.h"

namespace {

// KEL_TESTDATA must expand to a string literal, since it is joined to the next literal at compile
// time.
const std::string kShippedTrees = KEL_TESTDATA "/../../data/Setup/Site";

// A system root <tmp>/Kelvodra with the program folder Home, the model trees
// in Setup/Site and its own settings folder.
struct TRootFixture {
    // Must stay the first member: root and home are built from it, and members are initialised in
    // the order of their declaration. It is also destroyed last.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TRootFixture() {
        pfs::MakeDirs(home);
        pfs::MakeDirs(tmp / "config");
        // Must run before a test opens its TRegIniFile, so that settings are read and written in
        // the temporary folder. Tests therefore declare the fixture first.
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        pfs::MakeDirs(root + "/Setup/Site");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(kShippedTrees + "/" + n, root + "/Setup/Site/" + n);
    }
    TSetupModel Model() {
        // The personal folder is replaced by an empty answer, which means none is known. Results
        // then do not depend on the account that runs the tests; a test that needs such a folder
        // sets its own function.
        TSetupModel m(home);
        m.personalDir = [] { return std::string(); };
        return m;
    }
};

// A stored root is taken as it is, whatever the program folder. Otherwise the path is cut before a
// component that is exactly "Home": "/opt/Kelvodra/Home/bin" gives "/opt/Kelvodra", while "/home"
// in lower case and "Homes" do not match and leave the path whole.
TEST(BrannockRoots, StoredRootWinsElseCutBeforeHome) {
    struct Case {
        std::string stored, programDir, sysRoot;
    } cases[] = {
        {"/srv/kel", "/opt/Kelvodra/Home/bin", "/srv/kel"},
        {"", "/opt/Kelvodra/Home/bin", "/opt/Kelvodra"},
        {"", "/opt/Kelvodra/Home", "/opt/Kelvodra"},
        {"", "/home/alice/x", "/home/alice/x"},
        {"", "/home/alice/Homes/y", "/home/alice/Homes/y"},
    };
    for (const Case& c : cases) {
        const TBrannockRoots r = BrannockRoots(c.stored, c.programDir);
        EXPECT_EQ(c.sysRoot, r.sysRoot) << c.programDir;
        EXPECT_EQ(c.sysRoot + "/User", r.userRoot) << c.programDir;
    }
}

// Two forms are covered: separate arguments for user and entry, and one argument with slashes that
// carries program, user, site and number and is handed over. A refused part leaves its own field
// empty and adds one message, while the other fields keep their values: with ".." as user, the
// entry "Sample" still arrives. A number that does not parse, such as "x", reads as 0.
TEST(CommandLine, Table) {
    struct Case {
        std::vector<std::string> args;
        std::string program, user, entry, site;
        int number;
        bool handOver, refused;
    } cases[] = {
        {{}, "", "", "", "", 0, false, false},
        {{"Demo", "Sample"}, "", "Demo", "Sample", "", 0, false, false},
        {{"Demo"}, "", "Demo", "", "", 0, false, false},
        {{"Demo", "2/Menu;Order"}, "", "Demo", "2/Menu;Order", "", 0, false, false},
        {{"Tolvane/Demo/Goods/ユーザー/3"}, "Tolvane", "Demo", "", "ユーザー", 3, true, false},
        {{"Tolvane/Demo/Goods/ユーザー/x"}, "Tolvane", "Demo", "", "ユーザー", 0, true, false},
        {{"..", "Sample"}, "", "", "Sample", "", 0, false, true},
        {{"Demo", "../x"}, "", "Demo", "../x", "", 0, false, false},  // the list form, checked when opened
        {{"Demo", "a\tb"}, "", "Demo", "", "", 0, false, true},
        {{"Tolvane/../Goods/S/1"}, "Tolvane", "", "", "S", 1, true, true},
        {{"13!x"}, "", "", "", "", 0, false, true},
        {{"11!Tolvane/Demo/Goods/ユーザー/4"}, "", "", "", "", 0, false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        const TStartArgs a = ParseCommandLine(c.args, messages);
        // The first argument labels a failed row; the row without arguments needs a text of its
        // own, since args[0] does not exist there.
        const std::string at = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.program, a.program) << at;
        EXPECT_EQ(c.user, a.user) << at;
        EXPECT_EQ(c.entry, a.entry) << at;
        EXPECT_EQ(c.site, a.site) << at;
        EXPECT_EQ(c.number, a.number) << at;
        EXPECT_EQ(c.handOver, !a.handOver.empty()) << at;
        EXPECT_EQ(c.refused ? 1u : 0u, messages.size()) << at;
    }
}

// An empty entry gives the default "Menu" and a plain name gives itself. The list form has a count
// before the slash and names split by semicolons.
TEST(CommandLine, StartEntryList) {
    std::vector<std::string> messages;
    EXPECT_EQ(std::vector<std::string>{"Menu"}, StartEntryList("", messages));
    EXPECT_EQ(std::vector<std::string>{"Sample"}, StartEntryList("Sample", messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ((std::vector<std::string>{"Menu", "Order"}), StartEntryList("2/Menu;Order", messages));
    // The list form reports its count as a message even when it is accepted. The messages add up
    // over the calls, and the two before it added none.
    EXPECT_EQ(std::vector<std::string>{" ct:2"}, messages);
    messages.clear();
    EXPECT_EQ(std::vector<std::string>{"Menu"}, StartEntryList("2/Menu;..", messages));
    // One message more than for the accepted list: the name ".." is dropped and "Menu" remains.
    EXPECT_EQ(2u, messages.size());
}

// A check box is stored as a number, and each box has its own number that means on. Another stored
// number reads as off, so the same "1" switches CheckLayout on and CheckHead off.
TEST(SetupModel, OnCodesAndDefaults) {
    TRootFixture f;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TSetupModel m = f.Model();
    m.Load(r);
    EXPECT_TRUE(m.CheckLayout);  // default 1, on-code 1
    EXPECT_TRUE(m.CheckUpEntry);
    EXPECT_FALSE(m.CheckUpData);
    EXPECT_EQ(3000, m.SpMax);
    EXPECT_EQ("SYS", m.EditModule);
    EXPECT_EQ("Guest", m.EditUser);
    // The user root follows from the system root, so the module folder can be checked only after
    // this call.
    m.SetSysRoot(f.root);
    EXPECT_EQ(f.root + "/User/Sys/Module", m.GetModuleDir());  // the folder Sys, as the server reads it
    // Without a module owner the module folder falls back to that of EditUser, here Guest.
    m.EditModule.clear();
    EXPECT_EQ(f.root + "/User/Guest/Module", m.GetModuleDir());
    m.EditModule = "SYS";
    EXPECT_EQ("127.0.0.1", m.EditHostRoot);
    struct Case {
        const char* section;
        const char* name;
        const char* stored;
        bool TSetupModel::*field;
        bool on;
    } cases[] = {
        {"Setting", "fmFwSetup.CheckLayout", "7", &TSetupModel::CheckLayout, false},
        {"Setting", "fmFwSetup.CheckLayout", "6", &TSetupModel::CheckLayout, false},
        {"Setting", "fmFwSetup.CheckLayout", "1", &TSetupModel::CheckLayout, true},
        {"Kaiseki", "fmFwSetup.Head", "1", &TSetupModel::CheckHead, false},
        {"Kaiseki", "fmFwSetup.Head", "6", &TSetupModel::CheckHead, true},
        {"Setting", "fmFwSetup.CkUpEntry", "7", &TSetupModel::CheckUpEntry, false},
        {"Setting", "fmSetting.CheckProxy", "1", &TSetupModel::CheckProxy, true},
    };
    // The rows share one settings store and each write stays in place. That does no harm, because
    // a row writes its own key just before the load and looks at its own field alone.
    for (const Case& c : cases) {
        r.WriteString(c.section, c.name, c.stored);
        m.Load(r);
        EXPECT_EQ(c.on, m.*c.field) << c.name << "=" << c.stored;
    }
    r.WriteString("Kaiseki", "fmFwSetup.SpCount", "20");
    m.Load(r);
    // SpMax was 3000 with nothing stored as well, so 3000 is more than the default for a missing
    // key: the stored 20 is not taken over.
    EXPECT_EQ(3000, m.SpMax);
}

// Save opens the settings itself, so the test reads them back through a handle of its own.
// CheckHead is stored as 6 when on, and both CheckLayout and the untouched Base show 7 as the code
// for off.
TEST(SetupModel, SaveWritesOnCodesAndReadsHostBack) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    m.EditHostRoot = "www.example.com";
    m.EditSMTPHost = "mail.example.com";
    m.CheckHead = true;
    m.CheckLayout = false;
    std::string message;
    ASSERT_TRUE(m.Save(message)) << message;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("6", r.ReadString("Kaiseki", "fmFwSetup.Head", ""));
    EXPECT_EQ("7", r.ReadString("Setting", "fmFwSetup.CheckLayout", ""));
    EXPECT_EQ("7", r.ReadString("Kaiseki", "fmFwSetup.Base", ""));
    // A second model that has never held these values proves that they come from the store.
    TSetupModel again = f.Model();
    again.Load(r);
    EXPECT_EQ("www.example.com", again.EditHostRoot);
    EXPECT_EQ("mail.example.com", again.EditSMTPHost);
    EXPECT_TRUE(again.CheckHead);
    EXPECT_FALSE(again.CheckLayout);
}

// The check walks the row tables themselves, so a row added to SaveRows or CloseRows is covered
// without a change here.
TEST(SetupModel, EveryRowReadsBackWhatItWrites) {
    TRootFixture f;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TSetupModel m = f.Model();
    kel::SetOtherValues(TSetupModel::SaveRows(), m);
    kel::SetOtherValues(TSetupModel::CloseRows(), m);
    // Set after the helpers have filled the rows, so that this valid choice is the one that gets
    // written.
    m.RadioUser = 1;  // a choice there is: others read back as 0
    std::string message;
    // The two row sets are written by different calls, SaveRegistry and WriteAtClose. Both must
    // have run before the single Load below can bring everything back.
    ASSERT_TRUE(m.SaveRegistry(r, message)) << message;
    ASSERT_TRUE(m.WriteAtClose(r));
    TSetupModel back = f.Model();
    back.Load(r);
    kel::ExpectSameValues(TSetupModel::SaveRows(), m, back);
    kel::ExpectSameValues(TSetupModel::CloseRows(), m, back);
    // Two rows with the same section and name would overwrite each other in the store, so each key
    // may occur once across both tables.
    kel::ExpectUniqueKeys<TSetupModel>({TSetupModel::SaveRows(), TSetupModel::CloseRows()});
}

TEST(SetupModel, StoredEmptyTextsAndTheProgramPath) {
    TRootFixture f;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Form", "host_ROOT", "");
    r.WriteString("Form", "pgm_Entry", "/elsewhere");
    r.WriteString(kKeyUser.section, kKeyUser.name, "");
    r.WriteString("Setting", "fmFwSetup.EditSMTPPort", "");
    TSetupModel m = f.Model();
    // The fields get values before the load to tell two outcomes apart: a field reset to its
    // default and a field left alone. The host "h" is replaced, the port "2525" survives.
    m.EditHostRoot = "h";
    m.EditSMTPPort = "2525";
    m.Load(r);
    EXPECT_EQ(kDefaultHost, m.EditHostRoot);  // an empty host gives the default
    EXPECT_EQ("2525", m.EditSMTPPort);        // an empty SMTP value leaves the field
    EXPECT_EQ(kPgmEntry, m.EditPGMEntry);     // written, never read
    // An empty stored user counts as no user and gives the default name.
    EXPECT_EQ("Guest", m.EditUser);
}

TEST(MainSettings, EveryRowReadsBackWhatItWrites) {
    TRootFixture f;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TMainSettings s;
    // The first write uses a fresh object, whose entry is empty. It shows that the entry key is
    // left out altogether instead of being stored as an empty text.
    s.Write(r);
    EXPECT_FALSE(r.ValueExists("Setting", "fmVeskMain.Entry"));  // written only when set
    kel::SetOtherValues(TMainSettings::Rows(), s);
    s.Write(r);
    TMainSettings back;
    back.Read(r);
    kel::ExpectSameValues(TMainSettings::Rows(), s, back);
    kel::ExpectUniqueKeys<TMainSettings>({TMainSettings::Rows()});
}

// No system root is set here: it has to come from the program folder, as the part before Home. The
// run then covers what a first start leaves behind: settings, Setup.dat, the user's folders and
// the tree files.
TEST(SetupModel, FirstStartWritesEverythingOnce) {
    TRootFixture f;
    TSetupModel m = f.Model();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // Load comes before FirstStart, as the settings are still empty and the model has to start
    // from its defaults.
    m.Load(r);
    ASSERT_TRUE(m.IsFirstStart());
    std::string message;
    ASSERT_TRUE(m.FirstStart(message)) << message;
    EXPECT_EQ("設定保存完了 " + f.home + "/Setup.dat", message);
    EXPECT_EQ("Menu", m.CurrentEntry);

    EXPECT_EQ(f.root, r.ReadString("Form", "sys_ROOT", ""));
    EXPECT_EQ(f.root + "/User", r.ReadString("Form", "USER_ROOT", ""));
    EXPECT_EQ("127.0.0.1", r.ReadString("Form", "host_ROOT", "x"));
    // The fallback "x" would come back if the key were missing, so the empty result proves that an
    // empty text was really stored.
    EXPECT_EQ("", r.ReadString("Form", "CGI_ROOT", "x"));
    EXPECT_EQ("/bn/Mordaunt.exe", r.ReadString("Form", "pgm_Entry", ""));

    std::string expected = kel::ReadBytes(KEL_TESTDATA "/Setup.dat");
    // The expected file has "$ROOT" where the temporary root belongs; the 5 is the length of that
    // word. The loop ends because the inserted path does not contain the word itself.
    for (std::size_t p; (p = expected.find("$ROOT")) != std::string::npos;) expected.replace(p, 5, f.root);
    EXPECT_EQ(expected, kel::ReadBytes(f.home + "/Setup.dat"));

    const std::string guest = f.root + "/User/Guest";
    for (const char* d : {"Entry", "Data", "HTML", "Images", "Site", "XML"})
        EXPECT_TRUE(pfs::IsDir(guest + "/" + d)) << d;
    // The copies must match byte for byte, so line ends and encoding of the tree files may not
    // change on the way.
    for (const std::string& n : TSetupModel::ModelTreeNames())
        EXPECT_EQ(kel::ReadBytes(kShippedTrees + "/" + n), kel::ReadBytes(guest + "/Site/" + n)) << n;
    EXPECT_FALSE(m.IsFirstStart());

    // A later save keeps the user's own tree files.
    kel::WriteBytes(guest + "/Site/USER_0.tre", "changed\r\n");
    // One tree is changed and another removed, which tells copying what is absent from copying
    // nothing: after the save the changed file is still the user's, and the removed one is back.
    pfs::RemoveFile(guest + "/Site/SiteKinou_3.tre");
    ASSERT_TRUE(m.Save(message)) << message;
    EXPECT_EQ("changed\r\n", kel::ReadBytes(guest + "/Site/USER_0.tre"));
    EXPECT_TRUE(pfs::IsFile(guest + "/Site/SiteKinou_3.tre"));
    // Deleting "Setup.dat" makes the next start a first start again.
    pfs::RemoveFile(f.home + "/Setup.dat");
    // The settings written above are still there, so the test for a first start looks at the file
    // and not at the settings.
    EXPECT_TRUE(m.IsFirstStart());
}

// A good file is written first, so there is something to lose. Each bad host must then fail
// without changing a byte of it, which means that the values are checked before the old file is
// replaced.
TEST(SetupModel, SetupDatRefusesLineBreaksAndKeepsTheOldFile) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    std::string message;
    ASSERT_TRUE(m.WriteSetupDat(message));
    const std::string before = kel::ReadBytes(f.home + "/Setup.dat");
    for (const char* bad : {"a\tb", "a\rb", "a\nb"}) {
        m.EditHostRoot = bad;
        EXPECT_FALSE(m.WriteSetupDat(message));
        // Only the start of the message is compared, so more text may follow the path.
        EXPECT_EQ(0u, message.find("設定保存失敗 " + f.home + "/Setup.dat")) << message;
        EXPECT_EQ(before, kel::ReadBytes(f.home + "/Setup.dat"));
        // The bad host is still set, and a full Save must fail on it as well instead of reporting
        // success for the settings alone.
        EXPECT_FALSE(m.Save(message));
    }
}

// Two obstacles are tried: a read-only program folder, and a folder that occupies the name
// Setup.dat. The second also stops a run as root, for whom the permissions do not count.
TEST(SetupModel, UnwritableSetupDatFailsTheSave) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    std::string message;
    if (geteuid() != 0) {  // root writes into read-only folders
        chmod(f.home.c_str(), 0555);
        EXPECT_FALSE(m.Save(message));
        // The permissions must be back before the next step, which writes below this folder, and
        // before the temporary folder is removed.
        chmod(f.home.c_str(), 0755);
        EXPECT_EQ("設定保存失敗 " + f.home + "/Setup.dat", message);
    }
    // Writing a file below "Setup.dat" creates a folder of that name, so the name can no longer be
    // opened as a file.
    kel::WriteBytes(f.home + "/Setup.dat/keep", "a folder in the file's place");
    EXPECT_FALSE(m.Save(message));
    EXPECT_EQ("設定保存失敗 " + f.home + "/Setup.dat", message);
    EXPECT_FALSE(pfs::IsDir(f.root + "/User/Guest"));  // the steps after it did not run
}

// A plain file named User blocks the creation of the folders below it. Save must return false, and
// its message may not contain the word for completed.
TEST(SetupModel, UnwritableUserFolderFailsTheSave) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    kel::WriteBytes(f.root + "/User", "a file where the user root should be");
    std::string message;
    EXPECT_FALSE(m.Save(message));
    EXPECT_EQ(std::string::npos, message.find("完了")) << message;
    m.EditUser = "../x";
    // The obstacle from the first half is removed, so that the user name "../x" is the one
    // remaining reason for the second failure.
    pfs::RemoveFile(f.root + "/User");
    EXPECT_FALSE(m.Save(message));
}

// Choice 1 takes the personal folder and choice 0 the folder User below the system root. A later
// change of the system root moves the user folder under choice 0 and leaves it alone under choice
// 1.
TEST(SetupModel, UserRootChoice) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    m.ApplyRadioUser(1);  // no personal folder known: the standard one
    EXPECT_EQ(f.root + "/User", m.EditUserDir);
    // The function holds a reference to the fixture, which is declared before the model and so
    // outlives it.
    m.personalDir = [&] { return f.tmp / "Documents"; };
    m.ApplyRadioUser(1);
    EXPECT_EQ(f.tmp / "Documents/Kelvodra", m.EditUserDir);
    // Making the choice already creates the folder; no save is needed for it.
    EXPECT_TRUE(pfs::IsDir(m.EditUserDir));
    m.SetSysRoot("/elsewhere");  // the personal choice stays
    EXPECT_EQ(f.tmp / "Documents/Kelvodra", m.EditUserDir);
    m.ApplyRadioUser(0);
    EXPECT_EQ("/elsewhere/User", m.EditUserDir);
    m.SetSysRoot("/other");
    EXPECT_EQ("/other/User", m.EditUserDir);
}

// The personal choice splits a user's data over two places: working folders such as Entry go below
// the personal folder, while the tree files stay below the system root. Code that looks for trees
// under EditUserDir would miss them.
TEST(SetupModel, WithThePersonalUserFolderTheModelTreesStayBelowTheSystemRoot) {
    TRootFixture f;
    TSetupModel m = f.Model();
    m.SetSysRoot(f.root);
    m.personalDir = [&] { return f.tmp / "Documents"; };
    m.ApplyRadioUser(1);
    std::string message;
    ASSERT_TRUE(m.PrepareUserDir("Ann", TSetupModel::TreeCopy::Replace, message)) << message;
    EXPECT_TRUE(pfs::IsDir(f.tmp / "Documents/Kelvodra/Ann/Entry"));
    EXPECT_EQ(3u, m.ExistingTrees("Ann").size());
    // The site model reads them from the frame's user folder.
    TSiteModel site;
    site.sysRoot = f.root;
    // This path is spelled out and not taken from EditUserDir, which now points to the personal
    // folder, where no trees are.
    site.pbUserDir = f.root + "/User/Ann";
    std::string base;
    ASSERT_TRUE(site.ReadSiteList(3, "SiteKinou_3", true, base, message)) << message;
    EXPECT_EQ(f.root + "/User/Guest/HTML", base);
}

TEST(SetupModel, HostTrimAndHelpTopics) {
    EXPECT_EQ("www.example.com", TSetupModel::TrimHost("www.example.com/cgi-bin/x"));
    EXPECT_EQ("host", TSetupModel::TrimHost("host"));
    EXPECT_EQ("プロキシ・サーバー", TSetupModel::HelpTopic(27));
    // The numbers 0 and 30 have no topic and get the fixed text. Its opening bracket is full-width
    // and its closing one ASCII, and the comparison is exact.
    EXPECT_EQ("（NO HELP)", TSetupModel::HelpTopic(0));
    EXPECT_EQ("（NO HELP)", TSetupModel::HelpTopic(30));
    EXPECT_EQ("エントリコピー", TSetupModel::HelpTopic(29));
}

// The two functions record what would be started, so no browser runs. An address that cannot be
// opened has to be turned down before either of them is called.
TEST(SetupModel, BrowsersGetTheAddressAsOneArgument) {
    TRootFixture f;
    TSetupModel m = f.Model();
    std::vector<std::string> started, opened;
    m.startProgram = [&](const std::string& p, const std::string& a) {
        // Program and address arrive as two separate values; the bar joins them for the comparison
        // only. The false return for "/bin/missing" plays a program that does not start.
        started.push_back(p + "|" + a);
        return p != "/bin/missing";
    };
    m.shellOpen = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    std::string status, box;
    // A shell would split this address at the blank and run the part after the semicolon. It has
    // to arrive as one unchanged text.
    const std::string odd = "http://h/a b;rm -rf x";
    EXPECT_TRUE(m.ExecBrowser(odd, status, box));
    EXPECT_EQ(std::vector<std::string>{odd}, opened);
    EXPECT_FALSE(m.ExecBrowser("javascript:alert(1)", status, box));
    EXPECT_EQ(" NG: javascript:alert(1)", status);
    EXPECT_FALSE(m.ExecBrowser(f.root + "/none.htm", status, box));
    // Still one call, so neither the script address nor the missing local file reached the opener.
    EXPECT_EQ(1u, opened.size());

    // From here on EditBrowser1 is used instead of the system's opener. A missing setting is
    // reported in the box text, a failed start in the status text.
    m.CheckStandardBrowser = true;
    EXPECT_FALSE(m.ExecBrowser(odd, status, box));
    EXPECT_EQ("標準ブラウザーの場所を指定してください", box);
    m.EditBrowser1 = "/usr/bin/firefox";
    EXPECT_TRUE(m.ExecBrowser(odd, status, box));
    EXPECT_EQ("/usr/bin/firefox|" + odd, started.back());
    m.EditBrowser1 = "/bin/missing";
    EXPECT_FALSE(m.ExecBrowser(odd, status, box));
    EXPECT_EQ("ERROR /bin/missing " + odd, status);

    // EditBrowser1 is set at this point, so the refusal shows that the second browser does not
    // fall back to the first.
    EXPECT_FALSE(m.ExecBrowser2(odd, status, box));
    EXPECT_EQ("ブラウザー(2nd) を指定してください", box);
    m.EditBrowser2 = "/usr/bin/chromium";
    EXPECT_TRUE(m.ExecBrowser2(odd, status, box));
    EXPECT_EQ("/usr/bin/chromium|" + odd, started.back());
}

// The result counts changed cells, not occurrences. In "1ab2ab" the first "ab" alone is replaced,
// which counts 1, and the link column of item 2 makes it 2. Item 3 matches too but lies beyond the
// count of 2.
TEST(ItemEdit, ReplaceFirstOccurrencePerColumn) {
    TArForm items(4);
    items[1][FM_VALUE] = "1ab2ab";
    items[1][FM_TYPE] = "Text";
    items[2][FM_LINK] = "xabx";
    items[3][FM_VALUE] = "ab";  // beyond the count
    std::string message;
    EXPECT_EQ(2, ReplaceItemText(items, 2, "ab", "X", message));
    EXPECT_EQ("1X2ab", items[1][FM_VALUE]);
    EXPECT_EQ("xXx", items[2][FM_LINK]);
    EXPECT_EQ("ab", items[3][FM_VALUE]);
    EXPECT_EQ("置換完了 2 件", message);
    EXPECT_EQ(0, ReplaceItemText(items, 2, "zz", "X", message));
    EXPECT_EQ("対象該当なし zz", message);
    // An empty search text or an empty replacement is an error, -1, unlike 0 for no match. Text
    // can therefore not be deleted by replacing it with nothing.
    EXPECT_EQ(-1, ReplaceItemText(items, 2, "", "X", message));
    EXPECT_EQ("置換設定エラー", message);
    EXPECT_EQ(-1, ReplaceItemText(items, 2, "ab", "", message));
    EXPECT_EQ("置換設定エラー", message);
    // A trail byte never starts a match: "ソ" ends in 0x5C.
    items[1][FM_VALUE] = "ソ\\";
    EXPECT_EQ(1, ReplaceItemText(items, 1, "\\", "/", message));
    EXPECT_EQ("ソ/", items[1][FM_VALUE]);
}

// Hiding is read from the FM_HIDE column. A hidden item gets "0" as row and column and is counted,
// while the visible item 2 keeps its row 4.
TEST(ItemEdit, MoveHiddenItems) {
    TArForm items(4);
    items[1][FM_HIDE] = "on";
    items[1][FM_GYOU] = "3";
    items[1][FM_RETSU] = "2";
    items[2][FM_GYOU] = "4";
    std::string message;
    EXPECT_EQ(1, MoveHiddenItems(items, 3, message));
    EXPECT_EQ("0", items[1][FM_GYOU]);
    EXPECT_EQ("0", items[1][FM_RETSU]);
    EXPECT_EQ("4", items[2][FM_GYOU]);
    EXPECT_EQ("非表示アイテム　行・列　移動完了", message);
    items[1][FM_HIDE].clear();
    // With nothing hidden the count is 0 and the message is emptied, so the text of the earlier
    // call does not remain.
    EXPECT_EQ(0, MoveHiddenItems(items, 3, message));
    EXPECT_EQ("", message);
}

}  // namespace
