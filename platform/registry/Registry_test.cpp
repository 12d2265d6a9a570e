/*
 * Checks the INI-backed settings store through its public calls, working on real files in a
 * temporary folder. The fixture points KELVODRA_CONFIG_DIR at that folder, so an object built
 * afterwards uses files that the test can also write and read directly. Typed reads are compared
 * with hand-written file contents, writes with the exact text left on disk, and failures with the
 * message they leave. The tests with two programs fork child processes, which inherit the variable
 * and so share the parent's files.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/encoding/Encoding.h"
#include "shared/testing/TempDir.h"

namespace {

// Google Test builds a new fixture object for each test, so `dir` exists before SetUp names it and
// no test sees another's settings.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override { setenv("KELVODRA_CONFIG_DIR", dir.path().c_str(), 1); }
    std::string Ini() const { return dir / "Kelvodra.ini"; }
    kel::TempDir dir;
};

TEST_F(RegistryTest, TypedReadsTakeTheCallersDefaultForMissingAndMalformedValues) {
    // The literals are turned into UTF-8 first because the store expects that on disk, while its
    // reads hand back CP932. Names in the file differ in case from those asked for below, and the
    // lines end in CR LF, which must not end up in the values.
    kel::WriteBytes(Ini(), enc::ToUtf8Lossy(
                    "; a comment\r\n"
                    "[Window]\r\n"
                    "fmWinMake.OldTD=12\r\n"
                    "fmBad=12a\r\n"
                    "fmBlank= 5\r\n"
                    "fmNeg=-40\r\n"
                    "fmHuge=99999999999\r\n"
                    "[Setting]\r\n"
                    "fmSetting.CheckProxy=1\r\n"
                    "fmFwSetup.CheckGazouDir=7\r\n"
                    "fmFwSetup.Head=6\r\n"
                    "fmFwSetup.Base=1\r\n"
                    "fmEntryKanri.SaveSite1=ユーザー\r\n"
                    "fmPath=C:\\Namazu\r\n"
                    "fmBool=2\r\n"));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    struct IntCase { const char* sec; const char* name; int def; int want; };
    // Integers are taken strictly: "12a" and " 5" give the default 33 rather than 12 or 5, and
    // 99999999999, which does not fit an int, gives 4 rather than a wrapped number.
    const IntCase ints[] = {
        {"Window", "fmWinMake.oldTD", 0, 12},    // names without regard to case
        {"WINDOW", "FMWINMAKE.OLDTD", 0, 12},    // sections too
        {"Window", "fmMissing", 33, 33},
        {"Window", "fmBad", 33, 33},
        {"Window", "fmBlank", 33, 33},
        {"Window", "fmNeg", 0, -40},
        {"Window", "fmHuge", 4, 4},
        {"Setting", "fmWinMake.OldTD", 9, 9},    // the other section does not count
        {"Nowhere", "fmNeg", 8, 8},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(c.want, r.ReadInteger(c.sec, c.name, c.def)) << c.sec << " " << c.name;

    struct CheckCase { const char* name; int on; int def; bool want; };
    // The stored code is compared for equality, not for being non-zero: Base holds 1, so with
    // on-code 6 it is off. A missing value goes through the same comparison, so defCode 6 with
    // onCode 6 gives true and defCode 7 gives false.
    const CheckCase checks[] = {
        {"fmSetting.CheckProxy", 1, 7, true},
        {"fmFwSetup.CheckGazouDir", 1, 7, false},
        {"fmFwSetup.Head", 6, 7, true},
        {"fmFwSetup.Base", 6, 7, false},         // 1 is not the on-code 6
        {"fmFwSetup.Missing", 6, 6, true},       // the default code is used
        {"fmFwSetup.Missing", 6, 7, false},
    };
    for (const CheckCase& c : checks)
        EXPECT_EQ(c.want, r.ReadCheck("Setting", c.name, c.on, c.def)) << c.name;

    // The stored number is 2, which shows that any non-zero integer counts as true, not just 1.
    EXPECT_TRUE(r.ReadBool("Setting", "fmBool", false));
    EXPECT_FALSE(r.ReadBool("Setting", "fmFwSetup.Missing", false));
    EXPECT_EQ("ユーザー", r.ReadString("setting", "FMENTRYKANRI.SAVESITE1", ""));
    // The file holds a single backslash before "N". That pair is no escape, so the reader must
    // keep it as it stands.
    EXPECT_EQ("C:\\Namazu", r.ReadString("Setting", "fmPath", ""));
    EXPECT_EQ("既定", r.ReadString("Setting", "fmNone", "既定"));
}

TEST_F(RegistryTest, WriteChangesOneValueAndKeepsTheRest) {
    kel::WriteBytes(Ini(), "# kept\n[Window]\nfmWinMake.oldTD=1\nother=x\n\n[Form]\nsys_ROOT=/r\n");
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ASSERT_TRUE(r.WriteInteger("window", "fmWinMake.OldTD", 5)) << r.LastError();
    // This value holds a backslash, a CR and a LF, so it covers each escape in one write;
    // unescaped, it would break into two lines.
    ASSERT_TRUE(r.WriteString("Window", "fmNew", "値\\a\r\nb")) << r.LastError();
    ASSERT_TRUE(r.WriteCheck("Kaiseki", "fmFwSetup.Head", true, 6)) << r.LastError();
    ASSERT_TRUE(r.WriteCheck("Setting", "fmSetting.CheckProxy", false, 1));

    // The changed line takes the caller's spelling of the name, while the header keeps "[Window]"
    // although "window" was passed. A new value goes after the section's last value, before the
    // blank line, and a missing section is appended at the end behind a blank line.
    EXPECT_EQ("# kept\n[Window]\nfmWinMake.OldTD=5\nother=x\nfmNew=値\\\\a\\r\\nb\n\n[Form]\n"
              "sys_ROOT=/r\n\n[Kaiseki]\nfmFwSetup.Head=6\n\n[Setting]\nfmSetting.CheckProxy=7\n",
              enc::FromUtf8Lossy(kel::ReadBytes(Ini())));
    EXPECT_EQ("値\\a\r\nb", r.ReadString("Window", "fmnew", ""));
    EXPECT_EQ(std::vector<std::string>({"fmWinMake.OldTD", "other", "fmNew"}), r.ReadSection("Window"));

    ASSERT_TRUE(r.DeleteKey("Window", "other"));
    EXPECT_FALSE(r.ValueExists("Window", "other"));
    EXPECT_TRUE(r.ValueExists("Form", "sys_ROOT"));
}

TEST_F(RegistryTest, BadNamesAndAMissingFolderFailWithAMessage) {
    reg::TRegIniFile r(reg::RegKey::Common);
    // A name with "=" would be split at the wrong place when read back, so it is refused, as is an
    // empty section name.
    EXPECT_FALSE(r.WriteString("Window", "a=b", "1"));
    EXPECT_FALSE(r.LastError().empty());
    EXPECT_FALSE(r.WriteString("", "a", "1"));

    // A regular file stands where a parent folder would have to be, so the folder cannot be made
    // whatever rights the test runs with. Reads must still give the default.
    kel::WriteBytes(dir / "file", "x");
    setenv("KELVODRA_CONFIG_DIR", (dir / "file/sub").c_str(), 1);
    reg::TRegIniFile blocked(reg::RegKey::Common);
    EXPECT_FALSE(blocked.WriteString("Window", "a", "1"));
    EXPECT_FALSE(blocked.LastError().empty());
    EXPECT_EQ(5, blocked.ReadInteger("Window", "a", 5));
}

// Runs `body` in a child process and returns its exit status.
template <class F>
pid_t Fork(F body) {
    const pid_t pid = fork();
    // The child leaves through _exit, so it never returns into the test runner or flushes output
    // buffers copied from the parent.
    if (pid == 0) _exit(body());
    return pid;
}

// Gives -1 when the child did not end normally, for instance by a signal; this cannot be mistaken
// for an exit status, which is 0 to 255.
int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Both children start without a file and write 60 distinct names each into one section, so they
// also compete to create it. An update lost between one child's read and its replacement of the
// file shows up as a missing value among the 120.
TEST_F(RegistryTest, TwoProgramsWritingAtOnceKeepEachOthersValues) {
    constexpr int kValues = 60;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = Fork([k] {
            reg::TRegIniFile r(reg::RegKey::Kelvodra);
            for (int i = 0; i < kValues; ++i)
                if (!r.WriteInteger("Window", "p" + std::to_string(k) + "." + std::to_string(i), i))
                    return 1;
            return 0;
        });
    }
    for (pid_t p : kids) ASSERT_EQ(0, WaitExit(p));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The default -1 is never written, so a lost value cannot pass for a stored one.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kValues; ++i)
            EXPECT_EQ(i, r.ReadInteger("Window", "p" + std::to_string(k) + "." + std::to_string(i), -1));
}

TEST_F(RegistryTest, AReadSeesWhatAnotherProgramWroteSince) {
    reg::TRegIniFile mine(reg::RegKey::Common);
    ASSERT_TRUE(mine.WriteString("Setting", "mine", "a"));
    EXPECT_EQ("", mine.ReadString("Setting", "theirs", ""));
    // `mine` stays alive throughout. The second round matters: a copy cached after the first would
    // still give "1" when the file says "2".
    for (const char* v : {"1", "2"}) {
        ASSERT_EQ(0, WaitExit(Fork([v] {
            reg::TRegIniFile theirs(reg::RegKey::Common);
            return theirs.WriteString("Setting", "theirs", v) ? 0 : 1;
        })));
        EXPECT_EQ(v, mine.ReadString("Setting", "theirs", ""));
    }
    EXPECT_EQ("a", mine.ReadString("Setting", "mine", ""));
}

}  // namespace
