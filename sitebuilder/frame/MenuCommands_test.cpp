// The frame's menu commands with logic of their own.
#include "sitebuilder/frame/MenuCommands.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/site/SiteModel.h"

namespace {

// Items count from 1 and slot 0 is a placeholder, so kind i stands in items[i + 1]. Label, Option,
// Radio and Submit get no name. Text is the first to qualify and becomes the key, then Select is
// 002, RdGrp 003, Pattern 004 and Memo 005, which makes 5 named items out of 9.
TEST(MenuCommands, FirebirdNamingSkipsOptionsRadiosAndNonData) {
    const char* kinds[] = {"Label", "Text", "Select", "Option", "Radio", "RdGrp", "Pattern", "Memo", "Submit"};
    TArForm items(1);
    for (const char* k : kinds) {
        TArFormData row;
        row[FM_TYPE] = k;
        items.push_back(row);
    }
    EXPECT_EQ(5, FirebirdNaming(items, 9));
    const char* want[] = {"", "%FLD_KEY", "%FLD_002", "", "", "%FLD_003", "%FLD_004", "%FLD_005", ""};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(want[i], items[static_cast<std::size_t>(i + 1)][FM_KANREN]) << kinds[i];
}

// Starts from a zeroed record, so fields that a test does not set are zero or empty. Type and
// extent get the same number.
TArCommon Member(int folder, int type, const std::string& name, const std::string& path) {
    TArCommon r = ZeroRecord();
    r.AcFolder = static_cast<std::uint8_t>(folder);
    r.AcType = r.AcExtent = type;
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(path, r.AcPath);
    return r;
}

// The lines follow the order of the children, not of their types: Entry, HTML, Images, Data. The
// children's stored paths differ in form, and none of them appears in a line.
TEST(MenuCommands, UploadLinesOfAnAPFolderNameNoLocalFolders) {
    TSiteModel m;
    m.AddAt(0, Member(1, 0, "site", ""), kLastChild, -1);
    const int ap = m.AddAt(0, Member(1, 8, "app", ""), kLastChild, 0);
    m.AddAt(0, Member(0, 3, "Order", "$SYSROOT/User/Guest/Entry"), kLastChild, ap);
    m.AddAt(0, Member(0, 1, "index.htm", "/site/pages"), kLastChild, ap);
    // Type 5 has no kind word, so this child gives no line and its name must turn up in the log
    // instead.
    m.AddAt(0, Member(0, 5, "other", ""), kLastChild, ap);
    m.AddAt(0, Member(0, 2, "logo.gif", "/site/img"), kLastChild, ap);
    const int data = m.AddAt(0, Member(0, 4, "Order.dat", "x"), kLastChild, ap);
    std::vector<std::string> lines, log;
    const auto toLog = [&log](const std::string& l) { log.push_back(l); };
    ASSERT_TRUE(SiteUploadLines(m, 0, ap, lines, toLog));
    EXPECT_EQ((std::vector<std::string>{"Entry/Order", "HTML/index.htm", "Images/logo.gif", "Data/Order.dat"}), lines);
    bool skipped = false;
    for (const std::string& l : log) skipped = skipped || l.find("other") != std::string::npos;
    EXPECT_TRUE(skipped);
    // The seeded line shows that a refused member leaves the caller's list alone instead of
    // clearing it. The data child has type 4, and index 99 lies beyond the members added above.
    lines = {"kept"};
    EXPECT_FALSE(SiteUploadLines(m, 0, data, lines, toLog));
    EXPECT_EQ(std::vector<std::string>{"kept"}, lines);
    EXPECT_FALSE(SiteUploadLines(m, 0, 99, lines, toLog));
}

// Each case drops one file on a site whose base folder itself lies below the system root. The site
// is tried first: base/pages is stored as "pages", and just a folder outside the site gets the
// "$SYSROOT" form.
TEST(MenuCommands, ADroppedFileBecomesAMemberInTheStoredPathForms) {
    kel::TempDir tmp;
    const std::string root = tmp / "root", base = root + "/site";
    TSiteModel m;
    m.sysRoot = root;
    m.AddAt(0, Member(1, 0, base, ""), kLastChild, -1);
    // The title is 30 two-byte characters, 60 bytes in Shift_JIS. The expected text keeps 24 of
    // them, 48 bytes, with no half character at the end.
    const std::string longTitle(30, 'T'), kanji = "ページ見出しページ見出しページ見出しページ見出しページ見出し";
    kel::WriteBytes(base + "/pages/a.htm", "<html><title>Seite Eins</title></html>");
    kel::WriteBytes(base + "/pages/k.html", "<title>" + kanji + "</title>");
    kel::WriteBytes(root + "/User/Guest/HTML/logo.PNG", "png");
    // These files really exist, so their refusals come from the kind, the length or the folder.
    // The one refused for being absent is missing.htm, which is not written.
    for (const std::string& f : {base + "/Order.dat", base + "/notes.txt", base + "/" + std::string(81, 'n') + ".htm",
                                 base + "/" + std::string(81, 'f') + "/a.htm", tmp / "elsewhere/a.htm"})
        kel::WriteBytes(f, "x");
    struct Case {
        std::string file;
        bool ok;
        int type;
        std::string name, path, title;
    } cases[] = {
        {base + "/pages/a.htm", true, 1, "a.htm", "pages", "Seite Eins"},
        {base + "/pages/k.html", true, 1, "k.html", "pages", "ページ見出しページ見出しページ見出しページ見出し"},
        {root + "/User/Guest/HTML/logo.PNG", true, 2, "logo.PNG", "$SYSROOT/User/Guest/HTML", "logo.PNG"},
        {base + "/Order.dat", true, 4, "Order.dat", "", "Order.dat"},
        {base + "/notes.txt", false, 0, "", "", ""},
        {base + "/" + std::string(81, 'n') + ".htm", false, 0, "", "", ""},
        {base + "/" + std::string(81, 'f') + "/a.htm", false, 0, "", "", ""},
        {tmp / "elsewhere/a.htm", false, 0, "", "", ""},
        {base + "/pages/missing.htm", false, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        // The record starts with a known name, so a refused file can be shown to leave it
        // untouched.
        TArCommon rec = Member(0, 7, "unchanged", "");
        std::string message;
        ASSERT_EQ(c.ok, DroppedMember(m, 0, c.file, "Guest", rec, message)) << c.file << " " << message;
        if (!c.ok) {
            EXPECT_FALSE(message.empty());
            EXPECT_STREQ("unchanged", rec.AcName);
            continue;
        }
        EXPECT_EQ(c.type, rec.AcType) << c.file;
        EXPECT_EQ(c.name, rec.AcName);
        EXPECT_EQ(c.path, rec.AcPath);
        EXPECT_EQ(c.title, rec.AcTitle);
        EXPECT_STREQ("Guest", rec.AcUser);
        EXPECT_STREQ("HTML", rec.AcComment);
    }
}

}  // namespace
