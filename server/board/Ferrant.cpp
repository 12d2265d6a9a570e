/*
 * Builds the HTML table of a board's threads from two sources: the numbered thread files give
 * number, last change and post count, and the board's index file gives title and author. The
 * command line checks the names, then the scan turns each thread file into one TAB-separated entry
 * that starts with a sort key. The sorted entries go to the table writer, which loads the index
 * into two tables addressed by thread number and asks for one row per entry. All text collects in
 * `out`, so a failure message lands after whatever was already appended.
 */
#include "server/board/Ferrant.h"

#include <algorithm>

#include "server/board/BoardCommon.h"
#include "shared/core/BoardFiles.h"
#include "shared/core/CompareText.h"
#include "shared/core/DateTime.h"
#include "shared/core/FileUtil.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

namespace {

// Ascending text order of this key puts the newest minute first.
std::string NewestFirstKey(const std::string& yyyymmddhhnn) {
    // Each digit is replaced by its difference from 9 and the separators are dropped: "2009/06/15
    // 10:00" becomes 799093848999. This reverses the order only because the times all have the
    // same number of digits.
    std::string key;
    for (const char c : yyyymmddhhnn) {
        if (c >= '0' && c <= '9') key += static_cast<char>('9' - (c - '0'));
    }
    return key;
}

}  // namespace

// The count is the highest key and not the number of lines: keys 7 and x give 7, as x counts as 0.
// A file that stays busy also gives 0, and its thread is still listed.
int GetRecordCount(const std::string& path) {
    std::string message;
    if (!WaitOpen(1, 1, path, message)) return 0;
    TTextFile& f = TextSlot(1);
    int count = 0;
    std::string line;
    while (f.ReadLn(line)) {
        std::string rest = line;
        const int key = StrToIntDef(GetToken("\t", rest), 0);
        if (key > count) count = key;
    }
    // Gives the shared slot 1 back before the scan opens the next thread file.
    f.Close();
    return count;
}

// Takes the entry apart in the order in which GetThreadFileList joined it; a change to one side
// needs the same change to the other.
bool SetListLine(std::size_t position, const std::string& linkPrefix,
                 const std::vector<std::string>& list, const std::vector<std::string>& titles,
                 const std::vector<std::string>& authors, std::string& out, std::string& row) {
    const std::string& entry = list[position];
    LogLine("line:" + entry);
    std::string rest = entry;
    GetToken("\t", rest);  // the sort key
    const std::string nnnn = GetToken("\t", rest);
    const std::string time = GetToken("\t", rest);
    const std::string count = GetToken("\t", rest);
    const int number = StrToIntDef(nnnn, 0);
    // The thread number itself is the index into both tables, so "0012" reads element 12.
    const std::size_t ix = static_cast<std::size_t>(number);
    // A thread numbered beyond the index tables gets an empty title and so no row. The cut comes
    // before the HTML escaping below, otherwise it could split an entity such as &lt; in two.
    const std::string title(ix < titles.size() ? CutBytes(titles[ix], 100) : "");
    const std::string author = ix < authors.size() ? authors[ix] : "";
    LogLine(Fmt("Title[%d]:%s", number, title.c_str()));
    // Leaves before anything is appended, so a thread without a title adds no half row.
    if (title.empty()) return false;
    // The text's own CR and the CR LF of OutLine make this line end in CR CR LF; the tests compare
    // these bytes.
    OutLine(out, "<TR>\r");
    OutLine(out, "<TD nowrap>");
    // The link prefix ends with the board name, so the four-digit number completes it, as in
    // Board0001, and the quote after it closes the attribute.
    row = Fmt("%s</td><td>%s%4.4d\">%s</a></TD><td>%s</td><td>%s</td><td>%s 件</td></tr>",
              nnnn.c_str(), linkPrefix.c_str(), number, HtmlEscape(title).c_str(),
              HtmlEscape(author).c_str(), time.c_str(), count.c_str());
    return true;
}

bool WriteThreadTable(const std::vector<std::string>& list, const std::string& root,
                      const std::string& user, const std::string& board, std::string& out,
                      std::string& message) {
    // The head goes out before the index is looked for, so a failure below leaves it standing with
    // the message after it.
    OutLine(out, "<TABLE width=\"95%\" bgcolor=\"#FFFFFF\">");
    OutLine(out, "<TBODY>");
    OutLine(out, "<TR>");
    OutLine(out, "<TD><b>No</b></td><td><b>表題</b></td><td><b>作成者</b></td><td><b>最新時刻</b></td><td><b>件数</b></td>");
    OutLine(out, "</TR>");

    const std::string dir = BoardDataDir(root, user);
    const std::string indexPath = dir + "/" + BoardIndexName(board);
    LogLine("fmain:" + indexPath);
    TDateTime indexDate = 0;
    if (!GetFileDate(indexPath, indexDate)) {
        // With no message the caller still appends a line, which is then blank.
        message.clear();
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadIndexLines(indexPath, lines, message)) return false;

    LogLine(Fmt("flist.count:%d", static_cast<int>(list.size())));
    // Numbers 1 to kMaxBoardThread only: the tables never grow past the thread files.
    std::vector<std::string> titles(list.size() + 3), authors(list.size() + 3);
    for (const std::string& line : lines) {
        LogLine(line);
        std::string rest;
        const int number = IndexLineNumber(line, rest);
        // Number 0 marks a line to pass over, so element 0 of the tables stays unused.
        if (number == 0) continue;
        const std::string title = GetToken("\t", rest);
        const std::string author = GetToken("\t", rest);
        const std::size_t ix = static_cast<std::size_t>(number);
        // With two threads the tables start with 5 elements; an index line numbered 7 grows them
        // to 9. Both are resized together because one index serves both.
        if (ix >= titles.size()) {
            titles.resize(ix + 2);
            authors.resize(ix + 2);
        }
        // If a number occurs twice in the index, the later line wins.
        titles[ix] = title;
        authors[ix] = author;
        LogLine(Fmt("arTitle[%d]:%s  ID:%s", number, title.c_str(), author.c_str()));
    }

    const std::string linkPrefix =
        Fmt("<a href=\"/bn/Mordaunt.exe?Parm=%s!%sInfo&Val=DATA!%s", HtmlEscape(user).c_str(),
            HtmlEscape(board).c_str(), HtmlEscape(board).c_str());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string row;
        if (SetListLine(i, linkPrefix, list, titles, authors, out, row)) {
            OutLine(out, row);
            OutLine(out, "</TR>");
        }
    }
    OutLine(out, "</Table>");
    return true;
}

bool GetThreadFileList(const std::string& root, bool indexOrder, const std::string& user,
                       const std::string& board, std::string& out, std::string& message) {
    const std::string base = BoardDataDir(root, user) + "/" + board;
    LogLine("fbase:" + base);
    std::vector<std::string> list;
    // Counts missing numbers in a row, not in total.
    int gap = 0;
    for (int n = 1; n <= kMaxBoardThread; ++n) {
        const std::string path = ThreadFilePath(base, n);
        TDateTime mtime = 0;
        // Latest activity is the file's change time; the dates inside the posts are not read.
        if (!GetFileDate(path, mtime)) {
            LogLine(" Cannot GetData :" + path);
            // The 31st miss ends the scan: with thread 1 present and 2 to 32 missing, 33 is not
            // reached, whereas a file at 32 resets the count.
            if (++gap > 30) break;
            continue;
        }
        gap = 0;
        const int count = GetRecordCount(path);
        LogLine(Fmt(" kensuu:%d", count));
        const std::string time = FormatDateTime("yyyy/mm/dd hh:nn", mtime);
        // Both keys have a fixed width, so text order equals number order. Index order turns 1
        // into 9999 and 999 into 9001, highest thread first. The time key is exact to the minute
        // only; the appended number puts the lower thread first within one minute.
        const std::string key = indexOrder ? ZeroPad(10000 - n, 4)
                                           : NewestFirstKey(time) + ZeroPad(n, 4);
        list.push_back(key + "\t" + ZeroPad(n, 4) + "\t" + time + "\t" + std::to_string(count));
        LogLine(" flist.Add :" + key);
    }
    // Whole entries are compared, but each key contains the thread number and is unique, so the
    // fields after it do not affect the order.
    std::sort(list.begin(), list.end(), TextLessCI());
    // Nothing has been appended yet, so the output consists of this message alone.
    if (list.empty()) {
        message = "データファイル　Not Found ";
        return false;
    }
    return WriteThreadTable(list, root, user, board, out, message);
}

int FerrantCommandLine(const std::vector<std::string>& args) {
    return RunBoardProgram(args, "Fennick.log",
                           [](const std::string& root, const std::vector<std::string>& a, std::string& out) {
                               std::string message;
                               const std::string user = BoardArg(a, 3);
                               const std::string board = BoardArg(a, 4);
                               // Both names become parts of file paths, so they are checked before
                               // the first file access. The user comes first, and its message is
                               // kept if both are bad.
                               bool ok = CheckBoardName(user, message) && CheckBoardName(board, message);
                               if (ok) {
                                   ok = GetThreadFileList(root, BoardArg(a, 5) == "INDEX", user, board,
                                                          out, message);
                               }
                               // The message can contain a name from the arguments or a path, so
                               // it is escaped like the other text in the page.
                               if (!ok) OutLine(out, HtmlEscape(message));
                           });
}
