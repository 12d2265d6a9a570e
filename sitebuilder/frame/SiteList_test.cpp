// The site lists and the site definition dialog's rules, without windows.
#include "sitebuilder/frame/SiteList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"

namespace {

// A system root holding the fixture lists: the system list and the user list
// of "Owner"; its own settings folder (the secret key lives there).
struct TSites {
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::vector<std::string> logged;
    TSiteList list;
    TSites() {
        pfs::MakeDirs(tmp / "config");
        setenv("KELVODRA_CONFIG_DIR", (tmp / "config").c_str(), 1);
        for (const char* f : {"Setup/SysSite.mst", "User/Owner/Site/UserSite.mst"}) {
            pfs::MakeDirs(pfs::DirName(root + "/" + f));
            pfs::CopyFile(std::string(KEL_TESTDATA "/Sites/") + f, root + "/" + f);
        }
        list.SysRoot = root;
        list.log = [this](const std::string& l) { logged.push_back(l); };
    }
    const TSiteDef& Row(const std::string& name) {
        const int i = list.FindSite(name);
        EXPECT_GE(i, 0) << name;
        return list.Rows()[i < 0 ? 0 : i];
    }
};

// The TAB-separated fields of each line of a file.
std::vector<std::vector<std::string>> Fields(const std::string& file) {
    std::vector<std::vector<std::string>> out;
    for (std::string line : SplitLines(kel::ReadBytes(file))) {
        std::vector<std::string> f;
        while (!line.empty()) f.push_back(GetToken("\t", line));
        out.push_back(f);
    }
    return out;
}

TEST(SiteList, MergesTheSystemListFirstEachRowWithItsFilesCategory) {
    TSites s;
    EXPECT_TRUE(s.list.LoadSiteInfo(0, "Owner"));
    std::vector<std::string> names;
    for (const TSiteDef& d : s.list.Rows()) names.push_back(d.name);
    // The comment is skipped; "ユーザー" of the user list is dropped.
    EXPECT_EQ((std::vector<std::string>{"ユーザー", "共有\x87\x9aサイト", "自分のサイト", "短い行"}), names);
    const TSiteDef& demo = s.Row("ユーザー");
    EXPECT_EQ("USER", demo.id);
    EXPECT_EQ("管理用", demo.kind);
    EXPECT_EQ(kSiteSystem, demo.category);
    EXPECT_EQ(kSiteUser, s.Row("自分のサイト").category);
    // A short line after a full one: its missing fields are empty.
    const TSiteDef& shortRow = s.Row("短い行");
    EXPECT_EQ("SHORT", shortRow.id);
    for (const std::string* f : {&shortRow.kind, &shortRow.type, &shortRow.basePath, &shortRow.startPage,
                                 &shortRow.server, &shortRow.user, &shortRow.password, &shortRow.folder})
        EXPECT_EQ("", *f);
    EXPECT_EQ(kSiteUser, shortRow.category);

    // Mode 1 adds the system list without clearing; a missing user list is
    // no failure of the load.
    EXPECT_TRUE(s.list.LoadSiteInfo(1, "Owner"));
    EXPECT_EQ(4u, s.list.Rows().size());
    EXPECT_TRUE(s.list.LoadSiteInfo(0, "Nobody"));
    EXPECT_EQ(2u, s.list.Rows().size());
    pfs::RemoveFile(s.root + "/Setup/SysSite.mst");
    EXPECT_FALSE(s.list.LoadSiteInfo(0, "Owner"));
    EXPECT_EQ(3u, s.list.Rows().size());
}

TEST(SiteList, EachSaveWritesOnlyItsOwnRows) {
    TSites s;
    s.list.LoadSiteInfo(0, "Owner");
    const std::string extra = s.tmp / "Extra.mst";
    kel::WriteBytes(extra, "No category\tNOCAT\r\n");
    std::string message;
    ASSERT_TRUE(s.list.AddListFromFile(extra, "", message));
    ASSERT_TRUE(s.list.SavePath(message)) << message;
    ASSERT_TRUE(s.list.SaveSystemSite(message)) << message;

    std::vector<std::string> user, system;
    for (const auto& f : Fields(s.root + "/User/Owner/Site/UserSite.mst")) user.push_back(f[0]);
    for (const auto& f : Fields(s.root + "/Setup/SysSite.mst")) system.push_back(f[0]);
    EXPECT_EQ((std::vector<std::string>{"自分のサイト", "短い行", "No category"}), user);
    EXPECT_EQ((std::vector<std::string>{"ユーザー", "共有\x87\x9aサイト"}), system);
    // Every line has eleven fields; a row of no category writes it empty.
    for (const std::string& line : SplitLines(kel::ReadBytes(s.root + "/User/Owner/Site/UserSite.mst")))
        EXPECT_EQ(10, std::count(line.begin(), line.end(), '\t')) << line;
    EXPECT_EQ('\t', SplitLines(kel::ReadBytes(s.root + "/User/Owner/Site/UserSite.mst")).back().back());
}

TEST(SiteList, WritesBackByteForByteButThePasswordWhichIsProtected) {
    TSites s;
    const std::string fixture = KEL_TESTDATA "/RoundTrip.mst";
    const std::string out = s.tmp / "Out.mst";
    std::string message;
    ASSERT_TRUE(s.list.AddListFromFile(fixture, kSiteUser, message));
    EXPECT_EQ("old-pass", s.list.Rows()[0].password);  // an old plain password is read as it is
    ASSERT_TRUE(s.list.SaveSiteFile(out, kSiteUser, message)) << message;

    const std::string written = kel::ReadBytes(out);
    std::vector<std::vector<std::string>> want = Fields(fixture), got = Fields(out);
    ASSERT_EQ(want.size(), got.size());
    ASSERT_EQ(11u, got[0].size());
    const std::string sealed = got[0][8];
    EXPECT_TRUE(sec::IsProtected(sealed));
    EXPECT_EQ(std::string::npos, written.find("old-pass"));
    got[0][8] = want[0][8];
    EXPECT_EQ(want, got);
    // Apart from that column the bytes are the fixture's, CR LF included.
    std::string expect = kel::ReadBytes(fixture);
    ReplaceAll("old-pass", sealed, expect);
    EXPECT_EQ(expect, written);

    // Read back: the password is the plain text again and is written
    // protected again; a sealed value that cannot be opened is kept as it is.
    TSiteList again;
    ASSERT_TRUE(again.AddListFromFile(out, kSiteUser, message));
    EXPECT_EQ("old-pass", again.Rows()[0].password);
    kel::WriteBytes(s.tmp / "Damaged.mst", "Damaged\tD\t\t\t\t\t\t\tKS1:bm90IGEgc2VhbA==\t\t\r\n");
    ASSERT_TRUE(again.AddListFromFile(s.tmp / "Damaged.mst", kSiteUser, message));
    EXPECT_EQ("", again.Rows()[2].password);
    ASSERT_TRUE(again.SaveSiteFile(out, kSiteUser, message));
    EXPECT_EQ("KS1:bm90IGEgc2VhbA==", Fields(out)[2][8]);
}

TEST(SiteList, NoPasswordReachesTheLog) {
    TSites s;
    s.list.LoadSiteInfo(0, "Owner");
    s.list.Select(s.list.FindSite("自分のサイト"));
    TAliasModel alias;
    s.list.HanneiData(alias);
    EXPECT_EQ("plain-secret", alias.password);
    alias.password = "new-secret";
    std::string message;
    ASSERT_TRUE(s.list.ShutokuData(alias, message));
    s.list.SetRowFromHeld(s.list.FindSite("自分のサイト"));
    ASSERT_TRUE(s.list.SavePath(message));
    s.list.LoadSiteInfo(0, "Owner");
    EXPECT_EQ("new-secret", s.Row("自分のサイト").password);
    ASSERT_FALSE(s.logged.empty());
    for (const std::string& l : s.logged) {
        EXPECT_EQ(std::string::npos, l.find("secret")) << l;
        EXPECT_EQ(std::string::npos, l.find("KS1:")) << l;
    }
}

TEST(SiteList, GetSiteNameComparesCanonicalFormsAndMapsTheTypeWords) {
    TSites s;
    s.list.LoadSiteInfo(0, "Owner");
    struct Case {
        std::string name;
        bool found;
        int type;  // the type index afterwards (starting from 7)
        std::string id;
    } cases[] = {
        {"共有\x81\xe6サイト", true, 0, "SHARE"},  // "∵" as the widget gives it
        {"ユーザー", true, 2, "USER"},
        {"自分のサイト", true, 1, "MINE"},
        {"短い行", true, 7, "SHORT"},  // no type word: the index stays
        {"ﾕｰｻﾞｰ", false, 7, ""},
        {"", false, 7, ""},
    };
    for (const Case& c : cases) {
        int type = 7;
        std::string base, start, id;
        EXPECT_EQ(c.found, s.list.GetSiteName(c.name, type, base, start, id)) << c.name;
        EXPECT_EQ(c.type, type) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
        if (c.found) {
            EXPECT_EQ(c.id, s.list.Held.id);
        }
    }
    // Byte for byte: the case of letters counts.
    kel::WriteBytes(s.tmp / "Latin.mst", "Home Page\tHP\r\n");
    std::string message;
    s.list.AddListFromFile(s.tmp / "Latin.mst", kSiteUser, message);
    EXPECT_GE(s.list.FindSite("Home Page"), 0);
    EXPECT_EQ(-1, s.list.FindSite("home page"));
}

TEST(SiteList, DialogRulesAndTheChecksAtOK) {
    TSites s;
    s.list.LoadSiteInfo(0, "Owner");
    const std::string userDir = s.root + "/User/Owner";
    TAliasModel a;
    a.name = "新しいサイト";
    a.id = "New_1";
    std::string message;
    EXPECT_TRUE(s.list.CheckAlias(a, -1, message)) << message;
    ASSERT_TRUE(s.list.ShutokuData(a, message));
    EXPECT_EQ(userDir + "/Site/New_1", s.list.Held.basePath);
    EXPECT_EQ("HTML", s.list.Held.type);
    EXPECT_EQ("公開用", s.list.Held.kind);
    ASSERT_TRUE(s.list.ShinkiSiteTouroku(false, message));
    EXPECT_EQ(kSiteUser, s.list.Rows().back().category);

    struct Refused {
        const char* why;
        TAliasModel alias;
        int editRow;
    };
    auto with = [](auto change) {
        TAliasModel m;
        m.name = "別のサイト";
        m.id = "Other";
        change(m);
        return m;
    };
    const int mine = s.list.FindSite("自分のサイト");
    const Refused refused[] = {
        {"duplicate of a new site", with([](TAliasModel& m) { m.name = "自分のサイト"; }), -1},
        {"renamed onto another row", with([](TAliasModel& m) { m.name = "ユーザー"; }), mine},
        {"identifier with a path", with([](TAliasModel& m) { m.id = "../x"; }), -1},
        {"identifier too long", with([](TAliasModel& m) { m.id = std::string(21, 'a'); }), -1},
        {"full-width identifier", with([](TAliasModel& m) { m.id = "ＡＢ"; }), -1},
        {"pasted TAB", with([](TAliasModel& m) { m.startPage = "http://a/\tb"; }), -1},
        {"line break in the password", with([](TAliasModel& m) { m.password = "a\r\nb"; }), -1},
        {"no name", with([](TAliasModel& m) { m.name.clear(); }), -1},
    };
    for (const Refused& r : refused) {
        message.clear();
        EXPECT_FALSE(s.list.CheckAlias(r.alias, r.editRow, message)) << r.why;
        EXPECT_FALSE(message.empty()) << r.why;
        EXPECT_EQ(std::string::npos, message.find("a\r\nb")) << r.why;
    }
    // Its own name is no duplicate of the row being edited.
    TAliasModel self = with([](TAliasModel& m) { m.name = "自分のサイト"; });
    EXPECT_TRUE(s.list.CheckAlias(self, mine, message)) << message;

    // A row read with an identifier that names no folder keeps its row, but
    // no base path is made from it.
    TAliasModel bad;
    bad.id = "../x";
    bad.type = 2;
    bad.ApplyType(userDir);
    EXPECT_EQ("", bad.basePath);
    EXPECT_FALSE(s.list.ShutokuData(bad, message));

    // The type rules.
    TAliasModel t;
    t.id = "T";
    t.basePath = "/srv/site/index.html";
    t.startPage = "http://x/";
    t.type = 0;
    t.ApplyType(userDir);
    EXPECT_FALSE(t.startPageShown);
    EXPECT_EQ("", t.startPage);
    EXPECT_EQ("/srv/site", t.basePath);
    t.ApplyType(userDir);
    EXPECT_EQ("/srv/site", t.basePath);  // a folder without "." stays
    t.type = 2;
    t.basePath.clear();
    t.ApplyType(userDir);
    EXPECT_TRUE(t.startPageShown);
    EXPECT_EQ(userDir + "/Site/T", t.basePath);
}

}  // namespace
