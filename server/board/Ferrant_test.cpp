/*
 * Creates thread files with chosen change times and an index file, runs the thread table through
 * its command line and compares the HTML, mostly as a whole. Expected pages are put together from
 * a fixed head, one Row per visible thread and the closing tag. A thread's place in the time order
 * depends on its file time, so the Thread helper sets that explicitly.
 */
#include "server/board/Ferrant.h"

#include <gtest/gtest.h>

#include "server/board/BoardFixture.h"
#include "shared/core/NumConv.h"

namespace {

// Kept apart from the rows because some failures leave the head alone in the output.
const std::string kHead =
    "<TABLE width=\"95%\" bgcolor=\"#FFFFFF\">\r\n"
    "<TBODY>\r\n"
    "<TR>\r\n"
    "<TD><b>No</b></td><td><b>表題</b></td><td><b>作成者</b></td><td><b>最新時刻</b></td><td><b>件数</b></td>\r\n"
    "</TR>\r\n";

// The arguments go in unchanged, so a caller passes text that is already HTML-escaped. The link is
// fixed to user u and the board named Board, and the first line ends in CR CR LF as the program
// writes it.
std::string Row(const std::string& nnnn, const std::string& title, const std::string& author,
                const std::string& time, const std::string& count) {
    return "<TR>\r\r\n<TD nowrap>\r\n" + nnnn +
           "</td><td><a href=\"/bn/Mordaunt.exe?Parm=u!BoardInfo&Val=DATA!Board" + nnnn + "\">" + title +
           "</a></TD><td>" + author + "</td><td>" + time + "</td><td>" + count + " 件</td></tr>\r\n</TR>\r\n";
}

class FerrantTest : public BoardFixture {
protected:
    // The output file is replaced by each run, so a test can call this repeatedly and see only the
    // latest page.
    std::string Run(const std::string& order, const std::string& user = "u",
                    const std::string& board = "Board") {
        FerrantCommandLine({Out(), "", user, board, order});
        return Read(Out());
    }
    // The time is set after the content, because writing the file would change it again. The day
    // is one of June 2009.
    void Thread(int n, const std::string& posts, int d, int h, int mi, int s) {
        const std::string path = data + "/Board" + ZeroPad(n, 4) + ".dat";
        Write(path, posts);
        SetTime(path, 2009, 6, d, h, mi, s);
    }
};

TEST_F(FerrantTest, BothOrders) {
    Thread(1, "1\t0\r\n2\t1\r\n3\t1\r\n", 15, 10, 0, 30);
    // Two lines but a count of 7, since the highest key counts and x is no number.
    Thread(2, "7\t0\r\nx\t7\r\n", 15, 10, 0, 10);  // same minute as thread 1
    Thread(3, "", 15, 11, 0, 0);                   // newest, no posts
    Thread(4, "1\t0\r\n", 14, 9, 0, 0);            // no index line
    Thread(5, "1\t0\r\n", 13, 9, 0, 0);            // empty title
    Write(data + "/Board.dat",
          "1\tFirst <b>thread</b>\tU\"1\r\n"
          "2\tSecond\tU2\textra\r\n"
          "3\t三番目\t\r\n"
          "5\t\tU5\r\n"
          "99999999999\tHuge\tX\r\n"
          "-1\tNeg\tX\r\n"
          "1000\tToo high\tX\r\n");
    const std::string r1 = Row("0001", "First &lt;b&gt;thread&lt;/b&gt;", "U&quot;1", "2009/06/15 10:00", "3");
    const std::string r2 = Row("0002", "Second", "U2", "2009/06/15 10:00", "7");
    const std::string r3 = Row("0003", "三番目", "", "2009/06/15 11:00", "0");

    // Threads 4 and 5 have no row: one lacks an index line, the other has an empty title.
    EXPECT_EQ(Run("INDEX"), kHead + r3 + r2 + r1 + "</Table>\r\n");
    // Thread 3 is newest at 11:00. Threads 1 and 2 differ only in seconds, which the key ignores,
    // so the lower number comes first.
    EXPECT_EQ(Run(""), kHead + r3 + r1 + r2 + "</Table>\r\n");
    // Lower case is not the exact word INDEX, so the time order applies.
    EXPECT_EQ(Run("index"), kHead + r3 + r1 + r2 + "</Table>\r\n");

    // The log is rewritten by each run, so it holds the last one, with the argument "index".
    const std::string log = Read(root + "/Log/Fennick.log");
    EXPECT_NE(log.find("06/15 12:30:05 Param[5]:index\r\n"), std::string::npos);
    EXPECT_NE(log.find(" kensuu:3\r\n"), std::string::npos);
}

TEST_F(FerrantTest, ScanStopsAfterThirtyOneMissingNumbers) {
    Write(data + "/Board.dat", "1\tOne\tA\r\n32\tThirty-two\tB\r\n33\tThirty-three\tC\r\n");
    Thread(1, "1\t0\r\n", 15, 10, 0, 0);
    Thread(33, "1\t0\r\n", 15, 10, 0, 0);  // 31 numbers missing before it
    std::string out = Run("INDEX");
    // Thread 33 has a title in the index, so its absence comes from the scan stopping.
    EXPECT_EQ(out.find("Board0033"), std::string::npos);
    EXPECT_NE(out.find("Board0001"), std::string::npos);

    Thread(32, "1\t0\r\n", 15, 10, 0, 0);  // 30 missing: found, and 33 after it
    out = Run("INDEX");
    // The highest number stands first, so the positions rise from 33 over 32 to 1.
    EXPECT_LT(out.find("Board0033"), out.find("Board0032"));
    EXPECT_LT(out.find("Board0032"), out.find("Board0001"));
}

TEST_F(FerrantTest, TitlesAreCutAtWholeCharacters) {
    // The single-byte start puts the double-byte characters at odd offsets, so the limit of 100
    // bytes falls inside one: 1 + 49 * 2 is 99, and the next would need 101.
    std::string title = "a";
    for (int i = 0; i < 75; ++i) title += "あ";  // 151 bytes
    Write(data + "/Board.dat", "1\t" + title + "\tA\r\n");
    Thread(1, "1\t0\r\n", 15, 10, 0, 0);
    std::string cut = "a";
    for (int i = 0; i < 49; ++i) cut += "あ";  // 99 bytes: the 50th would end at byte 101
    EXPECT_EQ(Run("INDEX"), kHead + Row("0001", cut, "A", "2009/06/15 10:00", "1") + "</Table>\r\n");
}

TEST_F(FerrantTest, Failures) {
    // Without thread files the message stands alone, with no table head before it.
    EXPECT_EQ(Run("INDEX"), "データファイル　Not Found \r\n");

    Thread(1, "1\t0\r\n", 15, 10, 0, 0);
    EXPECT_EQ(Run("INDEX"), kHead + "\r\n");  // no index file

    Write(data + "/Board.dat", "1\tOne\tA\r\n");
    {
        pfs::File writer;  // the index held by a writer
        ASSERT_EQ(writer.Open(data + "/Board.dat", pfs::OpenMode::ReadWrite), pfs::OpenResult::Ok);
        // The held index is found by its date but cannot be opened, so the head is followed by the
        // busy message, not by a blank line.
        EXPECT_EQ(Run("INDEX"), kHead + "ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : " + data + "/Board.dat\r\n");
    }

    for (const auto& [user, board] : std::vector<std::pair<std::string, std::string>>{
             {"..", "Board"}, {"u", "../Data/Board"}, {"u/Data", "Board"}, {"u", ""}, {"", "Board"}}) {
        const std::string out = Run("INDEX", user, board);
        EXPECT_EQ(out.rfind("名前が正しくありません : ", 0), 0u) << user << " " << board << ": " << out;
        // No tag at all means the name was refused before the table was begun.
        EXPECT_EQ(out.find('<'), std::string::npos);
    }
}

}  // namespace
