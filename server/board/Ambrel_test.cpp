/*
 * Puts small post files into a temporary board, runs the re-sort and compares the resulting files
 * byte for byte, so the order, a lost line and the TAB added at each line end show up in one
 * comparison. Most tests go through the command-line entry: they write the input, call Run, then
 * read the result file for the outcome and the post file for the data. One test calls the line
 * conversion directly, and the last one starts the built program as a separate process. The
 * folders, the fixed clock and the short open retries come from the base fixture.
 */
#include "server/board/Ambrel.h"

#include <gtest/gtest.h>

#include "platform/process/Process.h"
#include "server/board/BoardFixture.h"

namespace {

// The exit value is dropped here because it is 0 for failures too; a test learns the outcome from
// the result file at Out().
class AmbrelTest : public BoardFixture {
protected:
    // Runs Ambrel with the post file "Board.dat" re-sorted into `output`.
    void Run(const std::string& input = "Board.dat", const std::string& output = "Board.dat",
             const std::string& user = "u") {
        // The empty second argument is the unused one; it has to stay so that the user remains
        // argument 3.
        AmbrelCommandLine({Out(), "", user, input, output});
    }
    std::string Board() const { return data + "/Board.dat"; }
};

// Thread 1 leads because its reply 3 is dated 06/12, against 06/11 for thread 2 and 06/09 for
// thread 6. Reply 4, dated 06/01, does not pull thread 2 down, as only the newest post counts.
// Inside thread 1 the key decides, so 3 stands before 7 although 7 is older.
TEST_F(AmbrelTest, NewestThreadFirstPostsAscendingUndatedFirst) {
    Write(Board(),
          "1\t0\t2009/06/10 10:00:00\tthread one\r\n"
          "2\t0\t2009/06/11 10:00:00\tthread two\r\n"
          "3\t1\t2009/06/12 10:00:00\treply to one, newest\r\n"
          "4\t2\t2009/06/01 10:00:00\treply to two, older than its thread\r\n"
          "5\t0\tno date\tundated, no replies\r\n"
          "6\t\t2009/06/09 09:00:00\tthread three, oldest\r\n"
          "7\t1\t2009/06/05 10:00:00\told reply to one\r\n");
    Run();
    // Success is an empty line, not an empty file: the two bytes CR LF.
    EXPECT_EQ(Read(Out()), "\r\n");
    EXPECT_EQ(Read(Board()),
              "5\t0\tno date\tundated, no replies\t\r\n"
              "1\t0\t2009/06/10 10:00:00\tthread one\t\r\n"
              "3\t1\t2009/06/12 10:00:00\treply to one, newest\t\r\n"
              "7\t1\t2009/06/05 10:00:00\told reply to one\t\r\n"
              "2\t0\t2009/06/11 10:00:00\tthread two\t\r\n"
              "4\t2\t2009/06/01 10:00:00\treply to two, older than its thread\t\r\n"
              "6\t\t2009/06/09 09:00:00\tthread three, oldest\t\r\n");

    // The run is logged; every argument first.
    const std::string log = Read(root + "/Log/Ellory.log");
    // Searching backwards from position 0 makes this a test of how the log begins. The time stamp
    // is the fixture's fixed clock, and the empty argument 2 is logged as well.
    EXPECT_EQ(log.rfind("06/15 12:30:05 Param[1]:" + Out() + "\r\n06/15 12:30:05 Param[2]:\r\n", 0), 0u)
        << log.substr(0, 200);
    EXPECT_NE(log.find("Sort[4] (0005) Ref(0005) 1899/12/30 ★KEY:100000.000000-0005"), std::string::npos);
    EXPECT_NE(log.find(" End MakeOutData"), std::string::npos);
}

// Both threads have 06/12 10:00:00 as their newest time. Sorting by that time and then by post key
// alone would give 1, 2, 3, 4 and mix the threads; the thread has to be compared before the post
// key, which gives 1, 4, 2, 3.
TEST_F(AmbrelTest, ThreadsWithTheSameNewestDateStayApart) {
    Write(Board(),
          "1\t0\t2009/06/10 10:00:00\tthread one\r\n"
          "2\t0\t2009/06/10 10:00:00\tthread two\r\n"
          "3\t2\t2009/06/12 10:00:00\treply to two\r\n"
          "4\t1\t2009/06/12 10:00:00\treply to one, the same second\r\n");
    Run();
    EXPECT_EQ(Read(Board()),
              "1\t0\t2009/06/10 10:00:00\tthread one\t\r\n"
              "4\t1\t2009/06/12 10:00:00\treply to one, the same second\t\r\n"
              "2\t0\t2009/06/10 10:00:00\tthread two\t\r\n"
              "3\t2\t2009/06/12 10:00:00\treply to two\t\r\n");
}

TEST_F(AmbrelTest, OrphanReplyIsItsOwnThread) {
    Write(Board(),
          "1\t0\t2009/06/10 10:00:00\tfirst line\r\n"
          "2\t0\t2009/06/11 10:00:00\tthread two\r\n"
          "3\t99\t2009/06/12 10:00:00\treply to a post that is gone\r\n");
    Run();
    // Line 1 keeps its own date: the orphan does not lend it the newest one.
    EXPECT_EQ(Read(Board()),
              "3\t99\t2009/06/12 10:00:00\treply to a post that is gone\t\r\n"
              "2\t0\t2009/06/11 10:00:00\tthread two\t\r\n"
              "1\t0\t2009/06/10 10:00:00\tfirst line\t\r\n");
}

// Three first posts share key 1. The one of 06/12 comes first, and the two with equal key and date
// keep their input order, A before B. The blank last line of the input counts as undated, so it
// moves to the top, and it gets no TAB because it has no field.
TEST_F(AmbrelTest, DuplicateKeysAndLongLinesLoseNothing) {
    std::string longLine = "3\t0\t2009/06/01 10:00:00";
    // Together with the three fields above this makes a line of 24 fields.
    for (int f = 4; f <= 24; ++f) longLine += "\tf" + std::to_string(f);
    std::string longOut = longLine + "\t";
    Write(Board(),
          "1\t0\t2009/06/10 10:00:00\tsame key, same date, A\r\n"
          "1\t0\t2009/06/10 10:00:00\tsame key, same date, B\r\n"
          "1\t0\t2009/06/12 10:00:00\tsame key, newer date\r\n" +
              longLine + "\r\n\r\n");
    Run();
    // Field 12 f12 and field 13 f13 join as the attachment rule says; the
    // fields after the 20th stay.
    std::string expectedLong = longOut;
    // The searched text is five bytes long, both TABs included. As f12 has no extension, the
    // joined name ends in a bare dot: f12_f13.
    const std::size_t at = expectedLong.find("\tf12\t");
    expectedLong.replace(at, 5, "\tf12_f13.\t");
    EXPECT_EQ(Read(Board()),
              "\r\n"
              "1\t0\t2009/06/12 10:00:00\tsame key, newer date\t\r\n"
              "1\t0\t2009/06/10 10:00:00\tsame key, same date, A\t\r\n"
              "1\t0\t2009/06/10 10:00:00\tsame key, same date, B\t\r\n" +
                  expectedLong + "\r\n");
    EXPECT_NE(expectedLong.find("\tf24\t"), std::string::npos);
}

TEST_F(AmbrelTest, ConvOutLine) {
    // Builds a 14-field line without a closing TAB, which is why the expected texts below add one.
    auto line = [](const std::string& f12, const std::string& f13) {
        return "1\t0\td\t4\t5\t6\t7\t8\t9\t10\t11\t" + f12 + "\t" + f13 + "\t14";
    };
    // The name is split at its first dot, so a.tar.gz with U1 gives a_U1.tar.gz. Without a dot the
    // result still ends in one, as in readme_U123. When field 13 is missing it counts as empty:
    // p.gif becomes p_.gif, while .jpg has no base either and leaves field 12 empty.
    struct Case {
        std::string in, out;
    } cases[] = {
        {line("photo.jpg", "$ID"), line("photo_.jpg", "") + "\t"},
        {line("photo.jpg", "U123"), line("photo_U123.jpg", "U123") + "\t"},
        {line("readme", "U123"), line("readme_U123.", "U123") + "\t"},
        {line("", ""), line("", "") + "\t"},
        {line("", "$ID"), line("", "") + "\t"},
        {line("", "U123"), line("_U123.", "U123") + "\t"},
        {"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t.jpg", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t\t"},
        {"1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\tp.gif\t", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\tp_.gif\t"},
        {line("a.tar.gz", "U1"), line("a_U1.tar.gz", "U1") + "\t"},
        {line("写真.jpg", "U1"), line("写真_U1.jpg", "U1") + "\t"},
        {"1\t0\tx", "1\t0\tx\t"},    // a TAB added at the end
        {"1\t0\tx\t", "1\t0\tx\t"},  // already ending in one
        {"1\t\t\tx", "1\t\t\tx\t"},  // empty fields stay
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvOutLine(c.in), c.out) << c.in;
}

// Each step runs with its own input and output names, so a result can be told from what an earlier
// step left behind.
TEST_F(AmbrelTest, Failures) {
    // The input is missing: the result line names it; no output is made.
    Run("Missing.dat", "New.dat");
    EXPECT_EQ(Read(Out()), "NOT FOUND " + data + "/Missing.dat\r\n");
    EXPECT_FALSE(pfs::Exists(data + "/New.dat"));

    // The input is held by a writer: the busy message; the output untouched.
    Write(Board(), "1\t0\t2009/06/10 10:00:00\r\n");
    // The old content is a marker: if it is still there after the failed run, the output was not
    // touched.
    Write(data + "/Out.dat", "old\r\n");
    {
        // The writer holds the board only within this block, and the fixture's two short retries
        // let the run give up quickly.
        pfs::File writer;
        ASSERT_EQ(writer.Open(Board(), pfs::OpenMode::ReadWrite), pfs::OpenResult::Ok);
        Run("Board.dat", "Out.dat");
    }
    EXPECT_EQ(Read(Out()), "ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : " + Board() + "\r\n");
    EXPECT_EQ(Read(data + "/Out.dat"), "old\r\n");

    // An empty post file gives an empty output and an empty result line.
    Write(data + "/Empty.dat", "");
    // Out.dat still holds the marker text here, so reading nothing back proves that it was
    // replaced and not skipped.
    Run("Empty.dat", "Out.dat");
    EXPECT_EQ(Read(Out()), "\r\n");
    EXPECT_EQ(Read(data + "/Out.dat"), "");
}

// A refused name has to stop the run before a file is written, whether it is the user, the input
// or the output.
TEST_F(AmbrelTest, NamesAndPaths) {
    Write(Board(), "1\t0\t2009/06/10 10:00:00\r\n");
    pfs::MakeDirs(root + "/User/u/Entry");
    // This file exists next to the Data folder, so the paths leading to it are refused for where
    // they lie and not because nothing is there.
    Write(root + "/User/u/Entry/x.dat", "entry\r\n");
    // The refused paths differ in kind: a relative one with "/", a full one outside Data, and one
    // that begins with the Data folder's text but leaves it through "..". The users "..", "u/Data"
    // and "" fail as names, and so does an empty output name.
    struct Case {
        std::string user, input, output;
        bool ok;
    } cases[] = {
        {"u", data + "/Board.dat", data + "/Full.dat", true},  // full paths below Data
        {"u", "Board.dat", "../Entry/x.dat", false},
        {"u", "Board.dat", root + "/User/u/Entry/x.dat", false},
        {"u", "../Entry/x.dat", "Out.dat", false},
        {"u", "Board.dat", data + "/../Entry/x.dat", false},
        {"..", "u/Data/Board.dat", "Out.dat", false},
        {"u/Data", "Board.dat", "Out.dat", false},
        {"", "Board.dat", "Out.dat", false},
        {"u", "Board.dat", "", false},
    };
    for (const Case& c : cases) {
        Run(c.input, c.output, c.user);
        const std::string result = Read(Out());
        if (c.ok) {
            EXPECT_EQ(result, "\r\n") << c.user << " " << c.input << " " << c.output;
        } else {
            // Only the start of the message is compared, since the rest depends on the name that
            // was refused.
            EXPECT_EQ(result.rfind("名前が正しくありません : ", 0), 0u) << c.user << " " << c.input << " "
                                                                          << c.output << ": " << result;
        }
    }
    // The one accepted case did its work, with the TAB added; the two checks after it show that
    // the refused ones left no trace.
    EXPECT_EQ(Read(data + "/Full.dat"), "1\t0\t2009/06/10 10:00:00\t\r\n");
    EXPECT_EQ(Read(root + "/User/u/Entry/x.dat"), "entry\r\n");
    EXPECT_FALSE(pfs::Exists(data + "/Out.dat"));
}

TEST_F(AmbrelTest, NoResultFileMeansNothingIsDone) {
    // The older post stands first, so a run that went ahead would change the file: key 1 would
    // move up and both lines would gain a TAB.
    Write(Board(), "2\t0\t2009/06/10 10:00:00\r\n1\t0\t2009/06/11 10:00:00\r\n");
    const std::string before = Read(Board());
    const std::string cases[] = {
        root + "/Tmp/missing/out.htm",  // the result file cannot be created
        root + "/out.htm",              // not below a folder Tmp
        root + "/Tmp/../User/u/Data/out.htm",
        "Tmp/out.htm",                  // not a full path
        "/Tmp/out.htm",                 // no root before Tmp
    };
    for (const std::string& result : cases) {
        // Called directly because Run passes the valid result path Out() each time.
        AmbrelCommandLine({result, "", "u", "Board.dat", "Board.dat"});
        EXPECT_EQ(Read(Board()), before) << result;
        EXPECT_FALSE(pfs::Exists(result)) << result;
    }
    // A link in Tmp that leads out of it.
    pfs::MakeDirs(dir.path() + "/elsewhere");
    // As text the path lies below Tmp, but its real folder is elsewhere. The check has to follow
    // links to notice this.
    ASSERT_EQ(symlink((dir.path() + "/elsewhere").c_str(), (root + "/Tmp/link").c_str()), 0);
    AmbrelCommandLine({root + "/Tmp/link/out.htm", "", "u", "Board.dat", "Board.dat"});
    EXPECT_FALSE(pfs::Exists(dir.path() + "/elsewhere/out.htm"));
    EXPECT_EQ(Read(Board()), before);
}

// Covers what the in-process tests skip: the conversion of arguments from UTF-8 and of file names
// on disk. The child process does not share the clock and retry settings made in this one.
TEST_F(AmbrelTest, TheProgramRunsWithUtf8Arguments) {
    // Names in Shift_JIS here, UTF-8 on disk and on the command line.
    const std::string board = root + "/User/利用者/Data/掲示板.dat";
    ASSERT_TRUE(pfs::MakeDirs(root + "/User/利用者/Data"));
    ASSERT_TRUE(pfs::WriteFileAtomic(board, "2\t0\t2009/06/10 10:00:00\r\n1\t0\t2009/06/11 10:00:00\r\n"));
    pproc::Process p;
    std::string err;
    ASSERT_TRUE(pproc::Spawn({std::string(KEL_BINDIR) + "/Ambrel", Out(), "", "利用者", "掲示板.dat", "掲示板.dat"},
                             {}, &p, &err))
        << err;
    int code = -1;
    ASSERT_TRUE(p.Wait(20000, code));
    // The exit code is 0 even when the re-sort fails, so success is shown by the empty result line
    // and the sorted board below.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Read(Out()), "\r\n");
    std::string sorted;
    ASSERT_TRUE(pfs::ReadFile(board, sorted));
    EXPECT_EQ(sorted, "1\t0\t2009/06/11 10:00:00\t\r\n2\t0\t2009/06/10 10:00:00\t\r\n");
}

}  // namespace
