/*
 * Runs the program in process on a board folder supplied by the fixture and compares the complete
 * HTML page with text put together by small helpers. A test creates thread files with chosen
 * modification times, writes the index file if it needs titles, and then runs the program with its
 * arguments. The expected cells are listed from newest to oldest and laid out in two columns. The
 * last test starts the built executables and holds their output against that of the in-process
 * calls.
 */
#include "server/board/Gisbourne.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/process/Process.h"
#include "server/board/BoardFixture.h"
#include "server/board/Ferrant.h"
#include "shared/core/NumConv.h"

namespace {

// widthText brings its own leading space, so a table without a width has two spaces after TABLE
// and one with a width has three altogether before and after it.
std::string Head(const std::string& widthText) {
    return "<TABLE " + widthText + " bgcolor=\"#FFFFFF\" border=1>\r\n<TBODY>\r\n<TR>\r\n"
           "<TD colspan=\"4\" bgcolor=\"#FFCCCC\"><A name=\"top\"><B>⇒&nbsp;新着スレッド(10件)</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp(月/日)</A></TD>\r\n"
           "</TR>\r\n";
}

const std::string kEmpty = "■ </TD><td>&nbsp;</td>";

// User "u" and board "Board" are fixed in the link, which matches the defaults of Run. Title and
// date must be passed as they appear on the page, already cut and escaped.
std::string Cell(int n, const std::string& title, const std::string& date) {
    return "■ <a href=\"/bn/Mordaunt.exe?Parm=u!BoardInfo&Val=DATA!Board" + ZeroPad(n, 4) + "\">" + title +
           "</a></TD><td>" + date + "</td>";
}

// Takes the cells in list order and fills the free places with kEmpty. The doubled \r after <TR>
// is part of the expected bytes: one comes from the row text, the other from the line end.
std::string Rows(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t r = 0; r < 5; ++r) {
        out += "<TR>\r\r\n<TD nowrap width=\"250\">\r\n" + (r < cells.size() ? cells[r] : kEmpty) +
               "\r\n<TD nowrap width=\"250\">\r\n" + (r + 5 < cells.size() ? cells[r + 5] : kEmpty) +
               "\r\n</TR>\r\n";
    }
    return out + "</Table>\r\n";
}

class GisbourneTest : public BoardFixture {
protected:
    std::string Run(const std::string& width = "", const std::string& bytes = "",
                    const std::string& user = "u", const std::string& board = "Board") {
        GisbourneCommandLine({Out(), "", user, board, width, bytes});
        return Read(Out());
    }
    // The time is set after the write, because writing the file would give it the current time.
    // Year and month are fixed, so tests differ by day and time.
    void Thread(int n, int d, int h, int mi, int s = 0) {
        const std::string path = data + "/Board" + ZeroPad(n, 4) + ".dat";
        Write(path, "1\t0\r\n");
        SetTime(path, 2009, 6, d, h, mi, s);
    }
};

// Days 15, 14 and 13 give the order 2, 1, 3. Thread 3 has no index line and shows an empty title,
// and the index line for 5000 leaves no trace.
TEST_F(GisbourneTest, ThreeThreads) {
    Thread(1, 14, 9, 0);
    Thread(2, 15, 10, 0);
    Thread(3, 13, 8, 0);
    Write(data + "/Board.dat", "1\tOne\tA\r\n2\t<i>Two</i>\tB\r\n5000\tHuge\tX\r\n");
    EXPECT_EQ(Run(), Head("") + Rows({Cell(2, "&lt;i&gt;Two&lt;/i&gt;", "06/15"), Cell(1, "One", "06/14"),
                                      Cell(3, "", "06/13")}));
    EXPECT_NE(Read(root + "/Log/Halvard.log").find("Param[1]:" + Out()), std::string::npos);
}

TEST_F(GisbourneTest, TwelveThreadsShowTheTenNewest) {
    std::string index;
    for (int n = 1; n <= 12; ++n) {
        Thread(n, 1 + n, 10, 0);  // thread n on June n+1: 12 is the newest
        index += std::to_string(n) + "\tT" + std::to_string(n) + "\t\r\n";
    }
    // Threads 9 and 10 in one minute: "10" comes before "9" as text.
    Thread(9, 20, 7, 0, 10);
    // The sort key stops at the minute, so seconds 10 and 50 give both threads the same key.
    Thread(10, 20, 7, 0, 50);
    Write(data + "/Board.dat", index);
    // Threads 1 and 2, the oldest of the twelve, fall off the end of the ten cells.
    EXPECT_EQ(Run("90%", "5"),
              Head(" width=\"90%\"") + Rows({Cell(10, "T10", "06/20"), Cell(9, "T9", "06/20"),
                                             Cell(12, "T12", "06/13"), Cell(11, "T11", "06/12"),
                                             Cell(8, "T8", "06/09"), Cell(7, "T7", "06/08"),
                                             Cell(6, "T6", "06/07"), Cell(5, "T5", "06/06"),
                                             Cell(4, "T4", "06/05"), Cell(3, "T3", "06/04")}));
}

TEST_F(GisbourneTest, WidthAndDateLength) {
    Thread(1, 15, 10, 0);
    std::string title;
    // Each of these characters takes three bytes in UTF-8, so the 48 bytes kept are 16 whole
    // characters.
    for (int i = 0; i < 30; ++i) title += "あ";  // 60 bytes, cut to 48
    Write(data + "/Board.dat", "1\t" + title + "\r\n");
    const std::string cut = title.substr(0, 48);
    // A limit that is no number ("x") falls back to 48 and shows the whole date, while 0 and -3
    // leave the date cell empty. The width with quotes and brackets must arrive escaped inside its
    // attribute.
    struct Case {
        std::string width, bytes, widthText, date;
    } cases[] = {
        {"", "", "", "06/15"},
        {"300", "2", " width=\"300\"", "06"},
        {"90%", "0", " width=\"90%\"", ""},
        {"\"><script>", "x", " width=\"&quot;&gt;&lt;script&gt;\"", "06/15"},
        {"", "-3", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.width, c.bytes), Head(c.widthText) + Rows({Cell(1, cut, c.date)}))
            << c.width << " " << c.bytes;
    }
}

TEST_F(GisbourneTest, Failures) {
    Thread(32, 15, 10, 0);  // beyond the 31st missing number
    EXPECT_EQ(Run(), "データファイル　Not Found :Board0031.dat\r\n");

    Thread(1, 15, 10, 0);
    // Thread 1 lets the scan succeed, so the run gets as far as the table head; the empty message
    // then adds the bare line end.
    EXPECT_EQ(Run(), Head("") + "\r\n");  // no index file

    // Covers a parent folder as user, a path as board, an empty board and a tab inside the user
    // name.
    for (const auto& [user, board] : std::vector<std::pair<std::string, std::string>>{
             {"..", "Board"}, {"u", "../../u/Data/Board"}, {"u", ""}, {"a\tb", "Board"}}) {
        const std::string out = Run("", "", user, board);
        EXPECT_EQ(out.rfind("名前が正しくありません : ", 0), 0u) << user << " " << board << ": " << out;
    }
}

}  // namespace

namespace {

// The built programs give what the in-process runs give.
TEST_F(GisbourneTest, BuiltProgramsWriteTheirTables) {
    Thread(1, 15, 10, 0);
    Write(data + "/Board.dat", "1\tOne\tA\r\n");
    const std::string gisbourne = Run("90%", "");
    FerrantCommandLine({Out(), "", "u", "Board", "INDEX"});
    const std::string ferrant = Read(Out());
    for (const auto& [program, args, expected] :
         std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
             {"Gisbourne", {Out(), "", "u", "Board", "90%", ""}, gisbourne},
             {"Ferrant", {Out(), "", "u", "Board", "INDEX"}, ferrant}}) {
        // Removes the page left by the in-process run; otherwise a program that wrote nothing
        // would still pass the comparison.
        pfs::RemoveFile(Out());
        std::vector<std::string> argv{std::string(KEL_BINDIR) + "/" + program};
        argv.insert(argv.end(), args.begin(), args.end());
        pproc::Process p;
        std::string err;
        ASSERT_TRUE(pproc::Spawn(argv, {}, &p, &err)) << err;
        int code = -1;
        ASSERT_TRUE(p.Wait(20000, code));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Read(Out()), expected) << program;
    }
}

}  // namespace
