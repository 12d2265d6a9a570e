/*
 * Carries one run from the positional arguments to a single output file. RunQuillet loads the
 * settings, GetParameters fills the run state, and MainProcess opens the output, checks the names,
 * loads the entry and lets the sorted or plain list fill HtmlBuffer, which is written at the end.
 * The output is opened before the later stages so that their failures can be reported in it as one
 * line. HtmlBuffer, ItemBuffer and MessageText lie outside the run state and are therefore cleared
 * at the start of a run.
 */
#include "server/entry/Quillet.h"

#include <cstdio>
#include <exception>

#include "platform/fs/Fs.h"
#include "server/entry/EntCommon.h"
#include "server/entry/HtmlAttr.h"
#include "server/entry/ListTable.h"
#include "server/entry/RecCommon.h"
#include "server/entry/RecordEngine.h"
#include "server/entry/SortedList.h"
#include "server/entry/Tag.h"
#include "shared/core/Hensuu.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace quillet {
namespace {

std::string Arg(const TRunState& rs, int n) {
    // Counts from 1, so argument 1 is argv[0]. A number outside the list, such as 0 or 18 with 17
    // arguments, gives an empty string, which spares callers a length check.
    return n >= 1 && n <= static_cast<int>(rs.argv.size()) ? rs.argv[n - 1] : std::string();
}

void Fault(const TRunState& rs, const std::string& text) {
    if (rs.reportFault) rs.reportFault(text);
}

// The red failure line of the page.
std::string RedLine(const std::string& caption, const std::string& name) {
    // Both parts go in as they are, so a name meant for the page has to pass through EscapeHtml
    // first.
    return "<br><font color=red><b>" + caption + "</b></font> :" + name;
}

// Writes `line` and CR LF as the whole output file. False when it could not
// be written (logged).
bool WriteOutFile(TRunState& rs, const std::string& line) {
    std::string err;
    // The chain stops at the first failure, so Commit runs only after both writes succeeded and a
    // half-written line is not put in place. Only Commit fills err; a failed Write is logged
    // without a reason.
    bool ok = rs.outWriter && rs.outWriter->Write(line) && rs.outWriter->Write("\r\n") &&
              rs.outWriter->Commit(&err);
    if (!ok) LogLine("ERROR WriteOutFile:" + rs.outFile + " " + err);
    // Dropping the writer marks the output as finished: a second call fails at the null test
    // instead of writing again.
    rs.outWriter.reset();
    return ok;
}

// Writes the one failure line as the output file, logs the full text and
// closes the log. `page` is what the visitor sees (no server path in it).
void WriteFailure(TRunState& rs, const std::string& page, const std::string& full) {
    // The log is closed last because WriteOutFile may still add an error line to it.
    LogLine(full);
    WriteOutFile(rs, page);
    CloseLog();
}

// Ends a run that an exception broke off: the exception's text goes to the
// log and the fault report, and the output file (when it was opened) holds
// one failure line instead of what the run had made so far.
void EndWithException(TRunState& rs, const std::string& what) {
    const std::string full = "ERROR (Quillet) exception: " + what;
    Fault(rs, "Quillet: " + full);
    HtmlBuffer().clear();
    ItemBuffer().clear();
    // The writer exists only between OpenOutFile and WriteOutFile. An exception outside that span
    // has no open file to report in, so it is only logged and sent to the fault report.
    if (rs.outWriter) {
        WriteFailure(rs, "<br><font color=red><b>処理中にエラーが発生しました</b></font>", full);
    } else {
        LogLine(full);
        CloseLog();
    }
}

// The text with the full path shown as its bare name.
std::string HidePath(const std::string& text, const std::string& path) {
    std::string t = text;
    // With the path "/u/taro/Entry/shop.ext", a message naming that path shows just "shop.ext".
    if (!path.empty()) ReplaceAll(path, pfs::BaseName(path), t);
    return t;
}

// Arguments that name a user folder, an entry or a data file must be bare
// names; the user is required.
bool CheckNames(const TRunState& rs, std::string& bad) {
    // By now GetParameters has cut a ";" or "@" suffix off the entry, so only the file name part
    // is tested. The first name that fails is handed back in bad.
    struct Name {
        const std::string* text;
        bool required;
    } names[] = {
        {&rs.user, true}, {&rs.dirArg, false}, {&rs.entry, false},
        {&rs.dataFileArg, false}, {&rs.linkEntry, false},
    };
    for (const auto& n : names) {
        if (!n.required && n.text->empty()) continue;
        if (!pfs::IsBareName(*n.text)) {
            bad = *n.text;
            return false;
        }
    }
    return true;
}

}  // namespace

void SetKeyword(TRunState& rs, const std::string& text) {
    LogLine("SetKeyword " + text);
    if (text.empty()) return;
    std::string rest = text;
    while (!rest.empty()) {
        std::string piece = GetToken(",", rest);
        if (piece.empty()) break;
        // The count is raised before it is used as an index, so slot 0 stays unfilled and the
        // highest index is kMaxKeywords - 1. For "a,b,,c" slots 1 and 2 get a and b, and the empty
        // piece ends the list before c.
        if (rs.keywordCount + 1 >= kMaxKeywords) break;
        rs.keywords[++rs.keywordCount] = piece;
    }
}

bool ReadRecordFile(TRunState& rs, const std::string& name, std::string& message) {
    LogLine(".ReadRecordFile " + name);
    // Reset before any check, so a failed read leaves one blank row and no values from an earlier
    // read.
    rs.recFirst.assign(1, 0);
    rs.recSecond.assign(1, 0);
    rs.recValue.assign(1, std::string());
    std::string why;
    if (!pfs::IsBareName(name, &why) || rs.ROOT.empty()) {
        message = "Cannot Read " + name;
        LogLine("  " + why);
        return false;
    }
    const std::string path = rs.ROOT + "/Tmp/" + name;
    pfs::FileInfo info;
    // LStat looks at the name itself, so a symbolic link shows up as a link and is refused below
    // instead of being followed.
    if (!pfs::LStat(path, info)) return false;
    if (info.isLink || !info.isFile || info.size > kMaxRecordFileSize) {
        message = "Cannot Read " + name;
        LogLine(info.isLink || !info.isFile ? "  not a plain file: " + path : "  too large: " + path);
        return false;
    }
    std::string data;
    if (!pfs::ReadFile(path, data)) {
        message = "Cannot Read " + name;
        return false;
    }
    const std::vector<std::string> lines = SplitLines(data);
    // Row i belongs to line i, counted from 0. A line without the "rec:" mark keeps its row at 0
    // and empty, as does the extra row at the end.
    rs.recFirst.assign(lines.size() + 1, 0);
    rs.recSecond.assign(lines.size() + 1, 0);
    rs.recValue.assign(lines.size() + 1, std::string());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (JPos("rec:", JLowerCase(lines[i])) == 0) continue;
        std::string rest = lines[i];
        // "REC:3-2", a tab and "abc" split into first 3, second 2 and value "abc".
        GetToken("REC:", rest);
        std::string first = GetToken("-", rest);
        std::string second = GetToken("\t", rest);
        // A posted value: text, as a record's value is.
        rs.recValue[i] = DataText(rest);
        int a = 0, b = 0;
        // The second number is kept only when the first one is valid, while the value is stored
        // either way.
        if (TryStrToInt(first, a)) {
            rs.recFirst[i] = a;
            if (TryStrToInt(second, b)) rs.recSecond[i] = b;
        }
    }
    std::string err;
    // The contents are already in the tables, so a failed delete is logged and the read still
    // counts as a success.
    if (!pfs::RemoveFile(path, &err)) LogLine("  ERROR Delete " + path + " " + err);
    return true;
}

bool GetParameters(TRunState& rs, std::string& message) {
    for (int n = 1; n <= kArgCount; ++n) LogLine("Parm[" + std::to_string(n) + "]:" + Arg(rs, n));
    rs.cgiPath = Arg(rs, 1);
    rs.user = Arg(rs, 2);
    rs.dirArg = Arg(rs, 3);
    rs.entry = Arg(rs, 4);
    rs.outFileArg = Arg(rs, 5);
    rs.dataFileArg = Arg(rs, 6);
    rs.linkEntry = Arg(rs, 7);
    rs.nextPageName = Arg(rs, 8);
    rs.fileNo = Arg(rs, 9);
    rs.sys_key = Arg(rs, 10);
    rs.recOrder = Arg(rs, 13);
    rs.keywordArg = Arg(rs, 14);
    rs.recordFileArg = Arg(rs, 15);
    rs.arg16 = Arg(rs, 16);
    rs.arg17 = Arg(rs, 17);
    rs.curFileNo = 1;

    LogLine("recOrder:" + rs.recOrder);
    // "-0" means not given, here and for the record file argument below.
    if (rs.keywordArg == "-0") rs.keywordArg.clear();
    if (rs.sys_key == "-1" && rs.recOrder == ATTR_ASCENDING) rs.sys_key = "99999";
    LogLine("sys_key[curFileNo]:" + rs.sys_key);

    // The suffix must come off before the entry is used as a file name. "shop;0012" gives entry
    // "shop" and glRecord "0012"; "shop@x" gives entry "shop" and glRecord "SYSSUB", and the "x"
    // is dropped. When both marks occur, ";" decides.
    if (JPos(";", rs.entry) > 0) {
        std::string rest = rs.entry;
        rs.entry = GetToken(";", rest);
        rs.glRecord = rest;
        rs.sys_key = "99999";
        LogLine("  レコード展開 glRecord:" + rs.glRecord);
    } else if (JPos("@", rs.entry) > 0) {
        std::string rest = rs.entry;
        rs.entry = GetToken("@", rest);
        rs.glRecord = "SYSSUB";
        rs.sys_key = "99999";
        LogLine("  サブマスター処理 glRecord :" + rs.glRecord);
    }

    LogLine("sys_key[curFileNo]:" + rs.sys_key + " recFile:" + rs.recordFileArg);
    // A record file that cannot be read does not stop the run; the list is made without its
    // values.
    if (rs.recordFileArg != "-0" && !rs.recordFileArg.empty()) {
        std::string msg;
        if (!ReadRecordFile(rs, rs.recordFileArg, msg)) LogLine(" ERROR ReadRecordFile");
    }

    // Field 0 means unsorted, which is how MainProcess picks between the two list routines. The
    // second field is read only when the first is a number.
    rs.sortField1 = rs.sortField2 = 0;
    int v = 0;
    if (TryStrToInt(Arg(rs, 11), v)) {
        rs.sortField1 = v;
        if (TryStrToInt(Arg(rs, 12), v)) rs.sortField2 = v;
    }

    SetKeyword(rs, rs.keywordArg);

    if (rs.outFileArg.empty()) {
        message = "パラメータが指定されていません";
        return false;
    }
    return true;
}

bool OpenOutFile(TRunState& rs, const std::string& arg, std::string& message) {
    // With ROOT "/srv", "Tmp/out.htm" becomes "/srv/Tmp/out.htm"; an absolute path is taken as
    // given and has to pass the same checks.
    rs.outFile = (!arg.empty() && arg[0] == '/') ? arg : rs.ROOT + "/" + arg;
    LogLine("OpenOutFile :" + rs.outFile);
    const std::string tmp = pfs::Normalize(rs.ROOT + "/Tmp");
    const std::string out = pfs::Normalize(rs.outFile);
    // The two checks catch different things: LiesBelow works on the normalized text and so stops
    // "..", while LiesBelowReal resolves the folders and stops one that links out of Tmp. Tmp
    // itself is refused too.
    if (rs.ROOT.empty() || out == tmp || !pfs::LiesBelow(tmp, out) || !pfs::LiesBelowReal(tmp, out)) {
        message = "output file outside " + tmp + ": " + rs.outFile;
        return false;
    }
    pfs::FileInfo info;
    // A file that does not exist yet makes LStat fail, which is the normal case and passes.
    if (pfs::LStat(out, info) && (info.isLink || !info.isFile)) {
        message = "output file is no plain file: " + rs.outFile;
        return false;
    }
    // The normalized path replaces the given one, so the file opened is exactly the one checked.
    rs.outFile = out;
    // Read once by the front program and deleted: no need to wait for the disk.
    rs.outWriter = std::make_shared<pfs::AtomicWriter>(false);
    if (!rs.outWriter->Open(out, &message)) {
        // Without this, later code would take a writer that failed to open for a usable output.
        rs.outWriter.reset();
        return false;
    }
    return true;
}

void SetParmValue(TRunState& rs, int item) {
    TArFormData& row = rs.arForm[item];
    const std::string& value = row[FM_VALUE];
    if (value.empty() || value[0] != '&') return;
    int n = 0;
    // "&14" takes argument 14 and "&99" gives an empty value, as Arg returns nothing for it. Text
    // that is no number leaves the item unchanged.
    if (!TryStrToInt(value.substr(1), n)) {
        LogLine("Error パラメータ変数 " + LogSafeValue(rs, item, value));
        return;
    }
    row[FM_VALUE] = DataText(Arg(rs, n));
    row[FM_REQ] = row[FM_VALUE];
}

bool GetMessageItem(const TRunState& rs, std::string& text) {
    // Both limits are needed: glCount counts the items, and the size test keeps the index inside
    // the table should the two differ.
    for (int i = 1; i <= rs.glCount && i < static_cast<int>(rs.arForm.size()); ++i) {
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_MESSAGE) {
            text = rs.arForm[i][FM_VALUE];
            return true;
        }
    }
    return false;
}

void ExistsTBLValid(TRunState& rs) {
    for (int i = 1; i <= rs.glCount && i < static_cast<int>(rs.arForm.size()); ++i) {
        // The flag is only ever switched on here; without a matching item it keeps the value it
        // had.
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_TABLE_COLOR && rs.arForm[i][FM_KANREN] == "on") {
            rs.TBL_ALL_VALID = true;
            LogLine(" Exists TBLValid");
            break;
        }
    }
    LogLine(rs.TBL_ALL_VALID ? "TBL_ALL_VALID:True" : "TBL_ALL_VALID:False");
}

bool ReadEntryText(TRunState& rs, const std::string& path, std::string& message) {
    return LoadEntryText(rs, path, message);
}

bool MainProcess(TRunState& rs, std::string& message) {
    // Pads the user to eight characters for aligned log lines, so "taro" gets four spaces. The
    // size test matters because 8 - size is unsigned and would wrap to a huge count for a longer
    // name.
    LogLine("User:" + rs.user + std::string(rs.user.size() < 8 ? 8 - rs.user.size() : 0, ' ') +
            " 【" + rs.entry + "】 ＜" + rs.linkEntry + "＞ outfile:" + rs.outFileArg);
    SetUpEntryDir(rs, rs.user, rs.entryDir, rs.dataDir);

    // There is no file to hold a failure line yet, so this failure goes to the log and the fault
    // report instead of through WriteFailure.
    if (!OpenOutFile(rs, rs.outFileArg, message)) {
        LogLine("ERROR OpenOutFile:" + message);
        Fault(rs, "Quillet: ERROR OpenOutFile:" + message);
        CloseLog();
        return false;
    }

    std::string bad;
    // Has to come before the steps below, which build file paths from these names and open them.
    if (!CheckNames(rs, bad)) {
        message = RedLine("パラメータが正しくありません", EscapeHtml(bad));
        WriteFailure(rs, message, message);
        return false;
    }

    LogLine("エントリ読込");
    rs.entryTextFile = rs.entryDir + "/" + rs.linkEntry + ".ext";
    LogLine("EntryFile:" + rs.entryTextFile);
    if (rs.linkEntry.empty() || !pfs::IsFile(rs.entryTextFile)) {
        message = RedLine("エントリが指定されていません", EscapeHtml(rs.linkEntry + ".ext"));
        // The page names only the bare file, while the log gets the full path.
        WriteFailure(rs, message, RedLine("エントリが指定されていません", rs.entryTextFile));
        return false;
    }

    LogLine("ReadFormEntry");  // sizes the item table to the entry's lines
    std::string readMsg;
    if (rs.entry.empty() || !ReadFormEntry(rs, readMsg, ".ext", rs.entry, rs.dirArg)) {
        if (rs.entry.empty()) readMsg = "エントリが見つかりません " + rs.entryDir + "/.ext";
        const std::string full = "(Quillet)" + rs.entry + readMsg;
        // The path is shortened before escaping: the other way round, a path with a character such
        // as "&" would no longer match the text being searched.
        message = EscapeHtml(HidePath(full, rs.entryDir + "/" + rs.entry + ".ext"));
        WriteFailure(rs, message, full);
        return false;
    }
    LogLine("glCount=" + std::to_string(rs.glCount));
    // Depends on the items just read, and is set before SetParmValue, which may log an item's
    // value.
    rs.logHidesValues = HasAuthGroup(rs);

    ExistsTBLValid(rs);

    rs.dataFile = rs.dataDir + "/" + rs.dataFileArg;
    LogLine("DataFile:" + rs.dataFile);
    if (rs.dataFileArg.empty() || !pfs::IsFile(rs.dataFile)) {
        LogLine("Not Found " + rs.dataFile);
        // The entry's own message item takes precedence over the fixed text.
        if (!GetMessageItem(rs, message)) message = "<font color=red><b>データが存在しません</b></font>";
        WriteFailure(rs, message, message);
        return false;
    }

    LogLine(" End DataFile");
    for (int i = 1; i <= rs.glCount; ++i) {
        SetTableFormat(rs, rs.arForm[i][FM_ZOKUSEI], rs.arForm[i][FM_VALUE]);
        SetParmValue(rs, i);
    }

    rs.glTgOption = GetTarget(rs);
    LogLine(" extent:.ext etfile:" + rs.entryTextFile);
    LogLine(" glTgOption:" + rs.glTgOption);

    LogLine("ReadEntryTextFile:" + rs.entryTextFile);
    std::string etMsg;
    if (!ReadEntryText(rs, rs.entryTextFile, etMsg)) {
        message = EscapeHtml(HidePath(etMsg, rs.entryTextFile));
        WriteFailure(rs, message, etMsg);
        return false;
    }

    LogLine("KaisekiEntryData");
    KaisekiEntryData(rs);
    // The page starts here: anything earlier stages left in the buffer is dropped, and the list
    // below fills it.
    HtmlBuffer().clear();
    // "SYSSUB" is the mark GetParameters sets for an "@" entry, not a record to expand. When
    // expansion fails, the reason is logged and the list is still made from the data file alone.
    if (!rs.glRecord.empty() && rs.glRecord != "SYSSUB") {
        std::string tenkaiMsg;
        if (YobidashiDataFile(rs, rs.dirArg, tenkaiMsg)) rs.expanded = true;
        else LogLine(tenkaiMsg);
    }
    rs.kinshiLevel = GetKinshiTagLevel(rs);
    std::string listMsg;
    // A false result from the plain list counts as no record, not as a failed run: whatever the
    // buffer holds is still written as the page.
    if (rs.sortField1 != 0) {
        SortDataFile(rs, rs.dataFile, listMsg);
    } else if (!ReadDataFile(rs, rs.dataFile, listMsg)) {
        LogLine(" No Record");
    }

    // The result is kept because the log must stay open until after the write, which may report an
    // error in it.
    const bool written = WriteOutFile(rs, HtmlBuffer());
    WriteLogLine("  Normal End");
    CloseLog();
    return written;
}

int RunQuillet(TRunState& rs) {
    if (rs.clock) SetClock(rs.clock);
    // These buffers outlive a run, so a second run in the same process, as in the tests, would
    // otherwise start with the first one's text.
    HtmlBuffer().clear();
    ItemBuffer().clear();
    MessageText().clear();

    std::string message;
    const bool settings = FormInitial(rs, 1, "Quillet.log", message);
    // ROOT and USERDIR are tested apart from the return value. Without ROOT no output path can be
    // checked, so the fault report is the only way to tell the caller.
    if (!settings || rs.ROOT.empty() || rs.USERDIR.empty()) {
        Fault(rs, "Quillet: " + (settings ? std::string("Setup.dat の ROOT または USERDIR がないか、絶対パスではありません") : message));
        CloseLog();
        if (rs.clock) SetClock(nullptr);
        return 0;
    }
    // Settings that loaded with a message do not end the run: the text is kept in MessageText and
    // reported, and the run goes on.
    if (!message.empty()) {
        MessageText() = message;
        Fault(rs, "Quillet: " + message);
    }
    WriteLogLine("******* Quillet **************************************");
    rs.pageSize = kDefaultPageSize;
    rs.programName = "Quillet.com";
    rs.tableLayout = true;

    message.clear();
    // Nothing in the run throws by design; should a fault throw all the same,
    // the run ends as a failure instead of with part of a page.
    try {
        // False means that no output file was named, so the reason can only go to the log.
        if (!GetParameters(rs, message)) {
            LogLine(message);
            CloseLog();
        } else {
            MainProcess(rs, message);
        }
    } catch (const std::exception& e) {
        EndWithException(rs, e.what());
    }
    // Reached after an exception as well, so a clock set for this run does not stay in force for
    // the next one.
    if (rs.clock) SetClock(nullptr);
    return 0;
}

}  // namespace quillet
