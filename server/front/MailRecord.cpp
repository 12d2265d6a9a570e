/*
 * Turns one tab-separated record into a mail and reports whether it went out. The settings and
 * both addresses are checked before anything is written, so a refusal there leaves no file behind.
 * The body and the parameters then go into two files that share one random stem, by which Corvick
 * is told where to find them. Success needs both a run that worked and a success mark in the log.
 */
#include "server/front/MailRecord.h"

#include "platform/fs/Fs.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/ServerProgram.h"
#include "shared/core/SetupDat.h"
#include "shared/core/TextUtil.h"

namespace front {

namespace {

// A plain address: text "@" text, no blank, control character, "," or
// angle bracket.
bool PlainAddress(const std::string& address) {
    const std::size_t at = address.find('@');
    // Needs text on both sides: "@x" fails with at 0, "x@" with at + 1 equal to the size 2, while
    // "a@b" passes.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
    // Bytes from 0x7F up are refused too, so an address holding Japanese text fails.
    for (unsigned char c : address)
        if (c <= 0x20 || c >= 0x7F || c == ',' || c == '<' || c == '>' || c == ';' || c == '"') return false;
    return true;
}

// One parameter line of Corvick: the index, a TAB, the value (a value never
// holds a line break).
std::string ParmLine(int index, std::string value) {
    // A line break left in a value would begin a further parameter line; each CR or LF becomes one
    // blank, so "a\r\nb" gets two.
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return std::to_string(index) + "\t" + value + "\r\n";
}

}  // namespace

bool MailRecord(const TServerSettings& settings, const TEntryInfo& info, const std::string& to,
                const std::string& subject, const std::string& line, std::string& message) {
    TSetupDat setup;
    setup.Read(settings.home);
    const std::string server = setup.Value("SMTP"), from = setup.Value("MAILFROM");
    const std::string name = setup.Value("MAILNAME").empty() ? std::string("Kelvodra") : setup.Value("MAILNAME");
    if (server.empty() || !PlainAddress(from)) {
        message = "メールの送信設定 (Setup.dat の SMTP と MAILFROM) がありません";
        return false;
    }
    if (!PlainAddress(to)) {
        message = "メールの宛先が正しくありません: " + to;
        return false;
    }
    const std::vector<std::string> fields = SplitTabs(line);
    std::string body;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::string label = k == 0 ? std::string("No") : "項目" + std::to_string(k);
        // Index 0 stands for no form line, and an index past the lines is ignored; either way the
        // fallback label stays, such as "項目3" for field 3.
        const int n = k < info.varLines.size() ? info.varLines[k] : 0;
        if (n > 0 && n < static_cast<int>(info.lines.size())) {
            const std::string rel = info.lines[static_cast<std::size_t>(n)].Col(FM_KANREN);
            // "%name" gives the label "name"; a lone "%" would give an empty one, hence the size
            // test.
            if (rel.size() > 1 && rel[0] == '%') label = rel.substr(1);
        }
        std::string value = fields[k];
        // The search resumes at the inserted break, which holds no "<BR>", so the loop ends.
        for (std::size_t at = value.find("<BR>"); at != std::string::npos; at = value.find("<BR>", at))
            value.replace(at, 4, "\r\n");
        body += label + ": " + value + "\r\n";
    }
    const std::string tmpDir = pfs::Join(settings.ROOT, "Tmp");
    const std::string stem = RandomName("");
    const std::string parm = ParmLine(1, "Mordaunt") + ParmLine(3, server) + ParmLine(5, from) +
                             ParmLine(6, name) + ParmLine(8, to) + ParmLine(15, subject);
    std::string err;
    for (const auto& file : {std::make_pair(stem + ".prm", parm), std::make_pair(stem + ".msg", body)}) {
        pfs::AtomicWriter w(false);
        // The files hold addresses and the record's contents, so only their owner may read them.
        w.SetNewFileMode(0600);
        if (!w.Open(pfs::Join(tmpDir, file.first), &err) || !w.Write(file.second) || !w.Commit(&err)) {
            message = "一時ファイルを書けません";
            return false;
        }
    }
    int status = 0;
    const bool ran = RunServerProgram(settings, "Corvick", {tmpDir, stem, ".msg", ".prm"}, {}, kMailWaitMs, status,
                                      message);
    // Corvick removes both files once read; a run that never read them
    // leaves them.
    pfs::RemoveFile(pfs::Join(tmpDir, stem + ".prm"));
    pfs::RemoveFile(pfs::Join(tmpDir, stem + ".msg"));
    // Tested after the removals, so a failed run leaves no files either; its message is the one
    // RunServerProgram was handed to fill.
    if (!ran) return false;
    // Corvick always ends with status 0: its log tells whether the mail went.
    std::string log;
    pfs::ReadFile(pfs::Join(settings.ROOT, "Log/Corvick.log"), log);
    // An empty log counts as a mail not sent.
    if (log.find(" 成功") == std::string::npos) {
        message = "メールを送信できませんでした";
        return false;
    }
    return true;
}

}  // namespace front
