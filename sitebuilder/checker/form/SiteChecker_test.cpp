// The command-line search of the built site builder, run with no display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "shared/gui/Forms.h"
#include "shared/testing/TestEnv.h"
#include "sitebuilder/checker/KensakuFixture.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include "sitebuilder/frame/MainModel.h"

// Runs the built program's command-line search as a child process and judges it by exit status,
// result files and captured log. The first test checks argument counts in-process. The second
// builds a fixture site, stores a searcher folder in the settings the child will read, then goes
// through accepted and refused argument sets. The last calls the checker object directly with the
// fixture's roots in place. The child's environment is copied from environ, declared here because
// the test filters it entry by entry.
extern char** environ;

namespace {

// Runs the built Brannock with `args` and no display variables; its exit
// status (-1 when it did not end in time).
int RunBrannock(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<std::string> argv{std::string(KEL_BINDIR) + "/Brannock"};
    argv.insert(argv.end(), args.begin(), args.end());
    pproc::SpawnOptions so;
    // The child gets just the entries copied below; without replacing the environment, the display
    // variables skipped in the loop could still be inherited.
    so.replaceEnv = true;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        std::string value;
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM") continue;
        // An entry that does not convert from UTF-8 is left out of the child's environment without
        // failing the test.
        if (enc::FromUtf8(entry, value)) so.env.push_back(value);
    }
    so.nullInput = true;
    // Both streams share one file, so a failed expectation can print all the child's output with a
    // single Read.
    so.stdoutFile = errFile;
    so.stderrFile = errFile;
    pproc::Process p;
    std::string err;
    if (!pproc::Spawn(argv, so, &p, &err)) {
        ADD_FAILURE() << err;
        return -1;
    }
    int code = -1;
    // A failed spawn and a run that did not end in time both give -1, which differs from the 0 and
    // 1 the tests expect.
    return pproc::WaitOrStop(p, 120000, 50, nullptr, code) ? code : -1;
}

// The read's result is ignored, so a missing file is not reported here; tests that care about
// absence ask pfs::Exists.
std::string Read(const std::string& path) {
    std::string text;
    pfs::ReadFile(path, text);
    return text;
}

// The search resumes one byte after each match, so overlapping matches count: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(KensakuCommandLine, OnlySixOrSevenArgumentsEnterIt) {
    std::vector<std::string> args;
    // The list grows at the end of each pass, so args holds exactly n entries when checked: n = 2
    // tests {"Ann", "Menu"}.
    for (std::size_t n = 0; n <= 8; ++n) {
        EXPECT_EQ(IsKensakuCommandLine(args), n == 6 || n == 7) << n;
        if (n <= 2) {
            // The frame's own starts: a user and an entry.
            std::vector<std::string> messages;
            const TStartArgs a = ParseCommandLine(args, messages);
            EXPECT_EQ(a.user, n >= 1 ? "Ann" : "") << n;
            EXPECT_TRUE(messages.empty()) << n;
        }
        args.push_back(n == 0 ? "Ann" : n == 1 ? "Menu" : "x");
    }
}

TEST(KensakuCommandLine, BuiltProgramWithoutDisplay) {
    TKensakuFixture f;
    ASSERT_TRUE(f.Build());
    // A stand-in searcher that only leaves a mark: no refused run may start it.
    const std::string fake = f.root + "/fake";
    ASSERT_TRUE(pfs::MakeDirs(fake + "/bin"));
    ASSERT_TRUE(pfs::WriteFileAtomic(fake + "/bin/namazu", "#!/bin/sh\ntouch '" + f.root + "/started'\n"));
    chmod((fake + "/bin/namazu").c_str(), 0755);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string tmp = f.root + "/Tmp/";
    const std::string err = f.root + "/err.txt";

    // Results from the real searcher.
    ASSERT_TRUE(r.WriteString("Setting", "fmFwSetup.EditNamazu", "/usr"));
    EXPECT_EQ(RunBrannock({tmp + "r1.htm", "", "Guest", "s1", "カタログ", "リスト"}, err), 0) << Read(err);
    const std::string table = Read(tmp + "r1.htm");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(table.rfind("<Table bgcolor=LightYellow border=1>\r\n", 0), 0u) << table;
    EXPECT_EQ(Count(table, "<tr><td align=right>"), 3);
    EXPECT_EQ(Count(table, "<a href=\"/bn/Mordaunt.exe?Parm=user1!form1\"> 申込 </a>"), 1);
    EXPECT_NE(Read(err).find(enc::ToUtf8Lossy("Param[5]:カタログ")), std::string::npos) << Read(err);

    // With a seventh argument the list form splits its output: the summary goes to argument 1's
    // file and the hits to argument 7's, one CRLF-ended line each, hence 3 for 3 hits.
    EXPECT_EQ(RunBrannock({tmp + "r2.htm", "", "Guest", "s1", "カタログ", "リスト", tmp + "r2.txt"}, err), 0);
    EXPECT_EQ(Read(tmp + "r2.htm"), "検索完了 :3 件\r\n");
    EXPECT_EQ(Count(Read(tmp + "r2.txt"), "\r\n"), 3);

    // The map form drops argument 7.
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp + "r3.txt", "old"));
    EXPECT_EQ(RunBrannock({tmp + "r3.htm", "", "Guest", "s1", "カタログ", "マップ", tmp + "r3.txt"}, err), 0);
    EXPECT_FALSE(pfs::Exists(tmp + "r3.txt"));
    const std::string page = Read(tmp + "r3.htm");
    EXPECT_NE(page.find("サイト内検索結果"), std::string::npos) << page;
    EXPECT_NE(page.find("★(<b>"), std::string::npos) << page;

    // Refused runs: nothing starts the searcher.
    ASSERT_TRUE(r.WriteString("Setting", "fmFwSetup.EditNamazu", fake));
    ASSERT_TRUE(pfs::MakeDirs(f.root + "/Other"));
    // Status 1 goes with an argument 1 outside Tmp, where not even a message is written; the
    // second case gets there through "..". The other refusals have a usable argument 1, so they
    // end with 0 and explain themselves in that file.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;  // the start of argument 1's file; nullptr: no file
    } cases[] = {
        {{f.root + "/Other/r.htm", "", "Guest", "s1", "k", "リスト"}, 1, nullptr},
        {{tmp + "../Other/r.htm", "", "Guest", "s1", "k", "リスト"}, 1, nullptr},
        {{tmp + "r.htm", "", "Guest", "s1", "k", "リスト", f.root + "/Other/l.txt"}, 0, "引数7のファイルは "},
        {{tmp + "r.htm", "", "../x", "s1", "k", "リスト"}, 0, "ユーザー名が正しくありません: ../x"},
        {{tmp + "r.htm", "", "Guest", "a/b", "k", "マップ"}, 0, "サイト識別子が正しくありません: a/b"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's output, which could otherwise pass for this one's.
        pfs::RemoveFile(tmp + "r.htm");
        EXPECT_EQ(RunBrannock(c.args, err), c.status) << c.args[0] << " " << Read(err);
        if (c.message) {
            EXPECT_EQ(Read(tmp + "r.htm").rfind(c.message, 0), 0u) << Read(tmp + "r.htm");
        } else {
            EXPECT_FALSE(pfs::Exists(tmp + "r.htm"));
            EXPECT_FALSE(pfs::Exists(f.root + "/Other/r.htm"));
        }
        EXPECT_FALSE(pfs::Exists(f.root + "/Other/l.txt"));
        EXPECT_FALSE(pfs::Exists(f.root + "/started"));
    }
}

// The frame's search through the registered checker: the roots and the
// stored searcher folder of the program, the hits for the result tree.
TEST(KensakuCommandLine, FrameSearchThroughTheChecker) {
    TKensakuFixture f;
    ASSERT_TRUE(f.Build());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ASSERT_TRUE(r.WriteString("Setting", "fmFwSetup.EditNamazu", "/usr"));
    // The roots are shared by the whole process, so they are kept here and put back at the end for
    // later tests.
    const TSysRoots saved = SysRoots();
    SetSysRoots({f.root, f.root + "/User", "Guest"});
    TSiteChecker checker;
    std::string message;
    EXPECT_TRUE(checker.KensakuExec(1, 0, message, "", "申込", "s1", f.web + "_NZ")) << message;
    EXPECT_EQ(message, "検索完了 :1 件");
    // A fatal check, because the next line indexes the first hit.
    ASSERT_EQ(checker.KensakuKekka().size(), 1u);
    EXPECT_EQ(checker.KensakuKekka()[0].file, f.web + "/user1!form1.htm");
    SetSysRoots(saved);
}
