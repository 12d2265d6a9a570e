/*
 * Checks the text file slots against real files in a temporary directory: the three open modes,
 * the line ends both readers accept, and how WaitOpen tells a missing file from a locked one. The
 * tests work on the program-wide slots, so the fixture closes them after each test and sets a
 * short retry policy. The lock test needs a second process, which it forks and steers through two
 * pipes.
 */
#include "shared/core/WaitOpen.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TextFileRetries.h"

namespace {

using namespace std::chrono_literals;

class WaitOpenTest : public testing::Test {
protected:
    // The slots outlive a test, so one left open would carry its file into the next. TearDown runs
    // before the members are destroyed, so the files are closed while t still exists.
    void TearDown() override {
        for (int i = 0; i < 7; ++i) TextSlot(i).Close();
    }
    kel::TextFileRetries retries{3, 10ms};
    kel::TempDir t;
};

TEST_F(WaitOpenTest, ModesReadWriteAppend) {
    const std::string path = t / "表.txt";
    std::string msg;
    // Mode 3 on a missing file creates it.
    ASSERT_TRUE(WaitOpen(3, 3, path, msg)) << msg;
    TextSlot(3).WriteLn("一行目");
    ASSERT_TRUE(TextSlot(3).Close());
    ASSERT_TRUE(WaitOpen(3, 3, path, msg));
    TextSlot(3).WriteLn("two");
    TextSlot(3).Close();
    // The name is given here as UTF-8 bytes, while the content must be the Shift_JIS bytes of the
    // first line: 88 EA, 8D 73, 96 DA.
    EXPECT_EQ(kel::ReadBytes(t / reinterpret_cast<const char*>(u8"表.txt")),
              std::string("\x88\xea\x8d\x73\x96\xda\r\ntwo\r\n"));

    // Readers take CR LF and LF alone, and a last line without an end.
    kel::WriteBytes(t / "mixed.txt", "a\r\nb\nc\r\n\r\nd");
    ASSERT_TRUE(WaitOpen(5, 1, t / "mixed.txt", msg));
    std::vector<std::string> lines;
    std::string line;
    while (TextSlot(5).ReadLn(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));

    // Slot 5 is still open for reading here; Open closes it before rewriting the file.
    ASSERT_TRUE(WaitOpen(5, 2, t / "mixed.txt", msg));  // rewrite
    TextSlot(5).Write("x");
    TextSlot(5).Close();
    EXPECT_EQ(kel::ReadBytes(t / "mixed.txt"), "x");
}

TEST_F(WaitOpenTest, ReadLinesEndsLinesAsReadLn) {
    // CR LF, LF and CR alone, empty lines, a lone CR before CR LF, and a last
    // line without an end; after one line read with ReadLn, and from the start.
    const std::string text = "first\r\na\nb\rc\r\r\nd\n\n\r\ne\tf\r\n\rlast";
    kel::WriteBytes(t / "ends.txt", text);
    std::string msg;
    ASSERT_TRUE(WaitOpen(5, 1, t / "ends.txt", msg)) << msg;
    std::vector<std::string> byReadLn;
    std::string line;
    while (TextSlot(5).ReadLn(line)) byReadLn.push_back(line);
    const std::vector<std::string> expected{"first", "a", "b", "c", "", "d", "", "", "e\tf", "", "last"};
    EXPECT_EQ(byReadLn, expected);

    // With skipFirst, ReadLines has to join buffered bytes to the rest of the file; without it the
    // buffer is empty and the whole text comes from ReadAll.
    for (const bool skipFirst : {true, false}) {
        ASSERT_TRUE(WaitOpen(5, 1, t / "ends.txt", msg)) << msg;
        if (skipFirst) {
            ASSERT_TRUE(TextSlot(5).ReadLn(line));
        }
        std::string all;
        std::vector<std::string_view> views;
        ASSERT_TRUE(TextSlot(5).ReadLines(all, views));
        const std::vector<std::string> got(views.begin(), views.end());
        EXPECT_EQ(got, std::vector<std::string>(byReadLn.begin() + (skipFirst ? 1 : 0), byReadLn.end()));
    }
}

TEST_F(WaitOpenTest, MissingFileFailsAtOnce) {
    // Three waits would take 90 s against the bound of 10 s below.
    SetWaitOpenRetry(3, 30s);  // a single retry wait would far exceed the bound
    std::string msg;
    const kel::Stopwatch watch;
    EXPECT_FALSE(WaitOpen(1, 1, t / "none.txt", msg));
    EXPECT_EQ(msg, "ファイルがありません : " + (t / "none.txt"));
    EXPECT_FALSE(WaitOpen(1, 2, t / "no/folder.txt", msg));
    EXPECT_EQ(msg, "ファイルがありません : " + (t / "no/folder.txt"));
    EXPECT_LT(watch.Ms(), 10000);
}

TEST_F(WaitOpenTest, WriteLockOfAnotherProcessIsBusy) {
    const std::string path = t / "data.txt";
    kel::WriteBytes(path, "x\r\n");
    // ready tells the parent that the child has the file open; done keeps the child holding it
    // until the parent has seen Busy.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        std::string m;
        char c = WaitOpen(0, 3, path, m) ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        // _exit ends the child without running destructors or exit handlers, which belong to the
        // parent's test run.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::string msg;
    EXPECT_FALSE(WaitOpen(1, 1, path, msg));
    EXPECT_EQ(msg, "ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : " + path);
    (void)!write(done[1], "x", 1);
    // Waiting for the child to end makes sure its lock is gone before the last open.
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(WaitOpen(1, 1, path, msg)) << msg;
}

}  // namespace
