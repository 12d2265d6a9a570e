/*
 * Builds an HTML box of a board's most recently changed threads, taking the order from the
 * modification times of the thread files. The entry point checks the user and board names, then
 * the scan turns each thread file it finds into a text line of sort key, number and time. The
 * sorted lines go to the table writer, which reads the titles from the board's index file and has
 * ten cells formatted by list position. That tab-separated line is the format shared by scan and
 * cell writer, so a change to one needs the other. HTML gathers in one `out` string, while failure
 * texts come back through `message`.
 */
#include "server/board/Gisbourne.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "server/board/BoardCommon.h"
#include "shared/core/BoardFiles.h"
#include "shared/core/CompareText.h"
#include "shared/core/DateTime.h"
#include "shared/core/FileUtil.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

std::string SetTableLine(std::size_t position, const std::string& linkPrefix,
                         const std::vector<std::string>& list,
                         const std::vector<std::string>& titles, int dateBytes) {
    LogLine(".SetTableLine");
    if (position >= list.size()) return "■ </TD><td>&nbsp;</td>";
    const std::string& entry = list[position];
    LogLine("line:" + entry);
    // The fields are cut off the front one by one, so this works on a copy and leaves the caller's
    // list intact.
    std::string rest = entry;
    GetToken("\t", rest);  // the sort key
    const int number = StrToIntDef(GetToken("\t", rest), 0);
    std::string time = GetToken("\t", rest);
    const std::size_t ix = static_cast<std::size_t>(number);
    // A thread without an index line still gets its link, with an empty title. The cut to 48 bytes
    // comes before the escaping, so it can't split an entity such as &lt; in half.
    const std::string title(ix < titles.size() ? CutBytes(titles[ix], 48) : "");
    // Keeps the part before the space, then at most dateBytes of it: "06/15 10:00" gives "06/15",
    // or "06" with a limit of 2.
    const std::string date(CutBytes(GetToken(" ", time), dateBytes));
    // The number is padded to four digits, 7 becoming 0007, and the quote after it closes the href
    // that linkPrefix leaves open.
    return Fmt("■ %s%4.4d\">%s</a></TD><td>%s</td>", linkPrefix.c_str(), number,
               HtmlEscape(title).c_str(), HtmlEscape(date).c_str());
}

bool WriteFileList(const std::vector<std::string>& list, const std::string& root,
                   const std::string& user, const std::string& board, const std::string& width,
                   int dateBytes, std::string& out, std::string& message) {
    LogLine(".WriteFileList");
    const std::string widthText = width.empty() ? "" : " width=\"" + HtmlEscape(width) + "\"";
    OutLine(out, "<TABLE " + widthText + " bgcolor=\"#FFFFFF\" border=1>");
    OutLine(out, "<TBODY>");
    OutLine(out, "<TR>");
    OutLine(out, "<TD colspan=\"4\" bgcolor=\"#FFCCCC\"><A name=\"top\"><B>⇒&nbsp;新着スレッド(10件)</b>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp(月/日)</A></TD>");
    OutLine(out, "</TR>");

    const std::string indexPath = BoardDataDir(root, user) + "/" + BoardIndexName(board);
    LogLine("fmain:" + indexPath);
    TDateTime indexDate = 0;
    // The index is looked up after the table head is already in `out`, so this failure leaves an
    // unclosed table and no text to show.
    if (!GetFileDate(indexPath, indexDate)) {
        message.clear();
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadIndexLines(indexPath, lines, message)) {
        LogLine(message);
        return false;
    }

    LogLine(Fmt(" len:%d", static_cast<int>(list.size())));
    // Numbers 1 to kMaxBoardThread only: the table never grows past the thread files.
    std::vector<std::string> titles(list.size() + 1);
    for (const std::string& line : lines) {
        std::string rest;
        const int number = IndexLineNumber(line, rest);
        // Zero marks an index line that gives no thread number; slot 0 of the titles stays unused.
        if (number == 0) continue;
        const std::string title = GetToken("\t", rest);
        const std::size_t ix = static_cast<std::size_t>(number);
        // The first size fits threads numbered without gaps. With three files there are slots 0 to
        // 3, and an index line for thread 12 grows the vector to 13.
        if (ix >= titles.size()) {
            titles.resize(ix + 1);
            LogLine(Fmt(" SetLegnth(Again):%d", number));
        }
        // When two index lines carry the same number, the later title wins.
        titles[ix] = title;
        LogLine(Fmt("arTitle[%d]:%s", number, title.c_str()));
    }

    const std::string linkPrefix =
        Fmt("<a href=\"/bn/Mordaunt.exe?Parm=%s!%sInfo&Val=DATA!%s", HtmlEscape(user).c_str(),
            HtmlEscape(board).c_str(), HtmlEscape(board).c_str());
    // The list runs down the columns: row r shows positions r and r + 5, so the five newest
    // threads stand on the left.
    for (std::size_t r = 0; r < 5; ++r) {
        OutLine(out, "<TR>\r");
        OutLine(out, "<TD nowrap width=\"250\">");
        OutLine(out, SetTableLine(r, linkPrefix, list, titles, dateBytes));
        OutLine(out, "<TD nowrap width=\"250\">");
        OutLine(out, SetTableLine(r + 5, linkPrefix, list, titles, dateBytes));
        OutLine(out, "</TR>");
    }
    OutLine(out, "</Table>");
    return true;
}

bool GetNewThreadList(const std::string& root, const std::string& user, const std::string& board,
                      const std::string& width, int dateBytes, std::string& out,
                      std::string& message) {
    const std::string base = BoardDataDir(root, user) + "/" + board;
    LogLine("fbase:" + base);
    std::vector<std::string> list;
    std::string path;
    int gap = 0;
    for (int n = 1; n <= kMaxBoardThread; ++n) {
        path = ThreadFilePath(base, n);
        LogLine("fname:" + path);
        TDateTime mtime = 0;
        if (!GetFileDate(path, mtime)) {
            // Deleted threads leave holes in the numbering, so up to 30 missing numbers in a row
            // are stepped over and the 31st ends the scan. A file that is found starts the count
            // again.
            if (++gap > 30) break;
            continue;
        }
        gap = 0;
        // Newest minute first; then the thread number's text in ascending
        // order, through the TAB that follows it.
        std::string key;
        // Each digit is replaced by its complement to 9, which makes an ascending text sort run
        // from new to old. 2009-06-15 10:00 is 200906151000 and becomes 799093848999; the fixed
        // width keeps text order equal to number order.
        for (const char c : FormatDateTime("yyyymmddhhnn", mtime)) key += static_cast<char>('9' - (c - '0'));
        list.push_back(key + "\t" + std::to_string(n) + "\t" + FormatDateTime("mm/dd hh:nn", mtime));
    }
    std::sort(list.begin(), list.end(), TextLessCI());
    if (list.empty()) {
        // The visitor's page names the file only; the log has the whole path.
        LogLine("データファイル　Not Found :" + path);
        message = "データファイル　Not Found :" + pfs::BaseName(path);
        return false;
    }
    return WriteFileList(list, root, user, board, width, dateBytes, out, message);
}

int GisbourneCommandLine(const std::vector<std::string>& args) {
    return RunBoardProgram(args, "Halvard.log",
                           [](const std::string& root, const std::vector<std::string>& a, std::string& out) {
                               std::string message;
                               const std::string user = BoardArg(a, 3);
                               const std::string board = BoardArg(a, 4);
                               const int dateBytes = StrToIntDef(BoardArg(a, 6), 48);
                               // Both names become parts of file paths, so they are checked before
                               // the first path is built. The second check is skipped when the
                               // first fails, which keeps the first message.
                               bool ok = CheckBoardName(user, message) && CheckBoardName(board, message);
                               if (ok) {
                                   ok = GetNewThreadList(root, user, board, BoardArg(a, 5), dateBytes, out,
                                                         message);
                               }
                               // Added after whatever the table writer has already put out; an
                               // empty message adds just a line end.
                               if (!ok) OutLine(out, HtmlEscape(message));
                           });
}
