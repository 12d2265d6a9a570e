/*
 * Checks the command lines, the locale and the failure messages of the indexer layer, mostly with
 * fake shell scripts in a temporary bin folder. A script writes what it was given to the file
 * named by KEL_NMZ_REPORT, a variable that reaches it through the environment the layer passes on,
 * and the test compares that file line by line. The last test runs the installed programs over a
 * small site, from building the index to searching it.
 */
#include "platform/namazu/Namazu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "platform/fs/Fs.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

// A fake program in <dir>/bin that writes LANG and its arguments, one a
// line, to $KEL_NMZ_REPORT, then runs `tail` (a shell line).
void FakeProgram(const kel::TempDir& dir, const std::string& name, const std::string& tail) {
    const std::string path = dir / ("bin/" + name);
    // The redirection covers only the braces, so what the tail prints still goes to the program's
    // own output. The quoted "$@" keeps an argument with blanks on one line.
    kel::WriteBytes(path, "#!/bin/sh\n{ echo \"LANG=$LANG\"; for a in \"$@\"; do echo \"$a\"; done; } > "
                          "\"$KEL_NMZ_REPORT\"\n" +
                              tail + "\n");
    // Without the execute bit ProgramPath would pass the script over and return the bare name, to
    // be looked for in PATH.
    chmod(path.c_str(), 0755);
}

// A line end at the close of the text adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(Namazu, FakeIndexerGetsItsArgumentsAndLocale) {
    kel::TempDir dir;
    FakeProgram(dir, "mknmz", "exit 0");
    kel::ScopedEnv report("KEL_NMZ_REPORT", dir / "report");
    kel::ScopedEnv lcAll("LC_ALL", "C.UTF-8");  // would win over LANG
    nmz::RunOptions opt;
    // The extra slash has to vanish; the check of the command line below expects a single one
    // before bin.
    opt.namazuDir = dir.path() + "/";
    struct Case {
        bool fromList;
        std::vector<std::string> args;
    } cases[] = {
        {true, {"LANG=ja_JP.eucJP", "-F", "/s/a b/HTML.LST", "-O", "/s/a b_NZ"}},
        {false, {"LANG=ja_JP.eucJP", "/s/a b", "-O", "/s/a b_NZ"}},
    };
    for (const Case& c : cases) {
        std::string line, message;
        const std::string source = c.fromList ? "/s/a b/HTML.LST" : "/s/a b";
        ASSERT_EQ(nmz::MakeIndex(opt, c.fromList, source, "/s/a b_NZ", line, message), nmz::Result::Ok) << message;
        EXPECT_EQ(Lines(kel::ReadBytes(dir / "report")), c.args);
        // 11 is the length of "/bin/mknmz " with its blank, so this compares exactly the program
        // part.
        EXPECT_EQ(line.substr(0, dir.path().size() + 11), dir.path() + "/bin/mknmz ");
    }
}

TEST(Namazu, FailuresNameTheCommandLine) {
    kel::TempDir dir;
    kel::ScopedEnv report("KEL_NMZ_REPORT", dir / "report");
    nmz::RunOptions opt;
    opt.namazuDir = dir.path();
    // 300 ms is shown as 1 s, since the message rounds up. With slices of 20 ms there is room for
    // about 15 pump calls, but the test asks for only one, as a busy machine may manage fewer.
    opt.limitMs = 300;
    opt.sliceMs = 20;
    int pumps = 0;
    opt.pump = [&](int) { ++pumps; };
    struct Case {
        std::string tail;
        nmz::Result result;
        std::string status;
    } cases[] = {
        {"echo broken page >&2; exit 3", nmz::Result::Failed, "(status 3) broken page"},
        {"exec sleep 60", nmz::Result::TimedOut, "(stopped after 1 s)"},
    };
    for (const Case& c : cases) {
        // Each case writes its script over the one before.
        FakeProgram(dir, "mknmz", c.tail);
        pumps = 0;
        std::string line, message;
        EXPECT_EQ(nmz::MakeIndex(opt, true, "/x/HTML.LST", "/x_NZ", line, message), c.result);
        // Building the expected text from the returned command line also shows that it is filled
        // in when the run fails.
        EXPECT_EQ(message, "Cannot Execute :" + line + " " + c.status);
        if (c.result == nmz::Result::TimedOut) {
            EXPECT_GT(pumps, 0);
        }
    }
    // Neither in the folder nor on PATH.
    kel::ScopedEnv path("PATH", dir / "none");
    std::string line, message;
    EXPECT_EQ(nmz::MakeIndex({}, false, "/x", "/x_NZ", line, message), nmz::Result::CannotStart);
    // Only the beginning is compared; the reason in the brackets comes from the failed start and
    // is not fixed here.
    EXPECT_EQ(message.rfind("Cannot Execute :mknmz /x -O /x_NZ (", 0), 0u) << message;
}

TEST(Namazu, KeywordsFollowTheEndOfOptionsUnchanged) {
    kel::TempDir dir;
    FakeProgram(dir, "namazu", "echo found");
    kel::ScopedEnv report("KEL_NMZ_REPORT", dir / "report");
    nmz::RunOptions opt;
    opt.namazuDir = dir.path();
    const std::string euc = "\xA5\xAB\xA5\xBF";  // EUC-JP bytes, no CP932 text
    std::string output, message;
    // The keyword "-x" looks like an option and the other is not valid in the encoding of the
    // paths; both have to arrive behind "--" byte for byte.
    ASSERT_EQ(nmz::Search(opt, {"-l", "-f", "/u/Site/s.rc"}, {"-x", euc}, output, message), nmz::Result::Ok)
        << message;
    EXPECT_EQ(output, "found\n");
    const std::vector<std::string> want{"LANG=ja_JP.eucJP", "-l", "-f", "/u/Site/s.rc", "--", "-x", euc};
    EXPECT_EQ(Lines(kel::ReadBytes(dir / "report")), want);
}

// The real indexer over two Shift_JIS pages, one with a Japanese file name;
// the searcher finds the page by an EUC-JP keyword through a configuration
// that names the index, and gives its path as on disk.
TEST(Namazu, RealIndexerAndSearcher) {
    kel::TempDir dir;
    const std::string site = dir.path() + "/site";
    const std::string page = site + "/日本語.html";
    auto html = [](const std::string& body) {
        return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"
               "<title>見本</title></head><body>" +
               body + "</body></html>\n";
    };
    // The index folder has to exist before MakeIndex is called.
    ASSERT_TRUE(pfs::MakeDirs(site + "_NZ") && pfs::MakeDirs(site));
    ASSERT_TRUE(pfs::WriteFileAtomic(page, html("新しいカタログのページです")));
    ASSERT_TRUE(pfs::WriteFileAtomic(site + "/plain.html", html("ほかの案内です")));
    // The list is read by the program itself, so nothing converts its lines on the way; the
    // Japanese name has to be written in its on-disk form.
    std::string diskPage;
    ASSERT_TRUE(pfs::ToDisk(page, diskPage));
    // No slash before the name: the list lies beside the site folder, not in it.
    ASSERT_TRUE(pfs::WriteFileAtomic(site + "HTML.LST", diskPage + "\n" + site + "/plain.html\n"));

    nmz::RunOptions opt;
    opt.namazuDir = "/usr";
    opt.limitMs = 120000;
    std::string line, message;
    ASSERT_EQ(nmz::MakeIndex(opt, true, site + "HTML.LST", site + "_NZ", line, message), nmz::Result::Ok)
        << message;
    ASSERT_TRUE(pfs::WriteFileAtomic(dir / "s.rc", "Index   " + site + "_NZ\n"));
    std::string output;
    const std::string katakana = "\xA5\xAB\xA5\xBF\xA5\xED\xA5\xB0";  // カタログ in EUC-JP
    ASSERT_EQ(nmz::Search(opt, {"-l", "-f", dir / "s.rc"}, {katakana}, output, message), nmz::Result::Ok)
        << message;
    // Exactly one line: the other page lacks the word. A hit also shows that the builder split the
    // word out of an unspaced sentence.
    EXPECT_EQ(Lines(output), std::vector<std::string>{diskPage});
}
