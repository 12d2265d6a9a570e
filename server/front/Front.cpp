#include "server/front/Front.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/Board.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/RowStamp.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/FuConst.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/SetupDat.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

const char* const kNextPageName = "Next";
const char* const kSweepStamp = "Mordaunt-sweep.stamp";

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        std::string line = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool SplitItemName(const std::string& name, std::string& kind, int& line, bool& hasKey,
                   std::string& key) {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    kind = name.substr(0, colon);
    std::string rest = name.substr(colon + 1);
    const std::size_t dash = rest.find('-');
    hasKey = dash != std::string::npos;
    key = hasKey ? rest.substr(dash + 1) : std::string();
    const std::string num = hasKey ? rest.substr(0, dash) : rest;
    // One spelling per line: "6", never "06" or "+6".
    int n = 0;
    if (num.empty() || num[0] < '1' || num[0] > '9' || num.find_first_not_of("0123456789") != std::string::npos ||
        !TryStrToInt(num, n))
        return false;
    line = n;
    return true;
}

bool SafeKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}


std::string RandomHex(std::size_t count) { return sec::ToHex(sec::RandomBytes(count)); }

std::string RandomName(const std::string& suffix) { return "Mordaunt-" + RandomHex(12) + suffix; }

bool IsExchangeName(const std::string& name) {
    // A temporary file of one: "." + the name + ".tmp...".
    std::string n = name;
    const std::size_t tmp = n.rfind(".tmp");
    if (n.size() > 1 && n[0] == '.' && tmp != std::string::npos && tmp > 1) n = n.substr(1, tmp - 1);
    static const std::string start = "Mordaunt-";
    if (n.size() != start.size() + 24 + 4 || n.compare(0, start.size(), start) != 0) return false;
    const std::string suffix = n.substr(n.size() - 4);
    if (suffix != ".htm" && suffix != ".rec" && suffix != ".txt") return false;
    return std::all_of(n.begin() + static_cast<long>(start.size()), n.end() - 4,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void SweepTmp(const std::string& root, std::time_t now) {
    const std::string tmpDir = pfs::Join(root, "Tmp");
    const std::string stamp = pfs::Join(tmpDir, kSweepStamp);
    pfs::FileInfo info;
    if (pfs::Stat(stamp, info) && info.mtime > now - 60 && info.mtime <= now) return;
    pfs::AtomicWriter w(false);
    if (!w.Open(stamp) || !w.Commit()) return;
    RemoveStaleFiles(tmpDir, IsExchangeName, kStaleSeconds, now);
}

namespace {

const char* StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Internal Server Error";
    }
}

}  // namespace

// The program's standard output is not the visitor's page: it goes to
// /dev/null.
bool RunServerProgram(const TServerSettings& settings, const std::string& program,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int waitMs, int& status,
                      std::string& message) {
    pproc::SpawnOptions opt;
    opt.workDir = settings.home;
    opt.replaceEnv = true;
    opt.env.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    for (const auto& kv : env) opt.env.push_back(kv.first + "=" + kv.second);
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    opt.stdoutFile = "/dev/null";

    pproc::Process proc;
    std::string err;
    if (!pproc::Spawn(argv, opt, &proc, &err)) {
        status = 500;
        message = program + " を起動できません: " + err;
        return false;
    }
    int code = 0;
    if (!proc.Wait(waitMs, code)) {
        proc.Kill(9);
        proc.Wait(5000, code);
        status = 504;
        message = program + " が時間内に終わりません";
        return false;
    }
    return true;
}

// ---- Request -------------------------------------------------------------------------

bool DecodeFormText(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

bool ParseFormFields(const std::string& text, std::vector<TField>& fields, std::string& message) {
    fields.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        if (amp == std::string::npos) amp = text.size();
        const std::string piece = text.substr(start, amp - start);
        start = amp + 1;
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        TField f;
        std::string utf8;
        if (!DecodeFormText(piece.substr(0, eq), f.name) ||
            (eq != std::string::npos && !DecodeFormText(piece.substr(eq + 1), f.value))) {
            message = "フォームの値を読めません (% の後に 16 進数字 2 桁がありません)";
            return false;
        }
        if (!enc::ToUtf8(f.name, utf8) || !enc::ToUtf8(f.value, utf8)) {
            message = "フォームの値が Shift_JIS ではありません: " + enc::FromUtf8Lossy(enc::ToUtf8Lossy(f.name));
            return false;
        }
        fields.push_back(std::move(f));
    }
    return true;
}

bool FindField(const std::vector<TField>& fields, const std::string& name, std::string& value) {
    for (const TField& f : fields)
        if (f.name == name) {
            value = f.value;
            return true;
        }
    return false;
}

bool ParseParm(const std::string& parm, std::string& user, std::string& entry,
               std::string& message) {
    const std::size_t bang = parm.find('!');
    if (parm.empty() || bang == std::string::npos) {
        message = "Parm にユーザーとエントリがありません (Parm=ユーザー!エントリ)";
        return false;
    }
    user = parm.substr(0, bang);
    entry = parm.substr(bang + 1);
    std::string err;
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が正しくありません: " + err;
        return false;
    }
    if (!pfs::IsBareName(entry, &err)) {
        message = "エントリ名が正しくありません: " + err;
        return false;
    }
    return true;
}

bool IsBuiltInUser(const std::string& user) {
    if (UserFolderName(user) == "Sys") return true;
    for (const char* name : SampleFolderTable)
        if (user == name) return true;
    return false;
}

// ---- Settings and entry ------------------------------------------------------------

bool ReadServerSettings(const std::string& home, TServerSettings& settings, std::string& message) {
    settings = TServerSettings();
    settings.home = home;
    TSetupDat setup;
    if (!setup.Read(home)) {
        message = "システム設定ファイルが見つかりません: Setup.dat";
        return false;
    }
    settings.ROOT = setup.PathValue("ROOT");
    settings.USERDIR = setup.PathValue("USERDIR");
    settings.PGMENTRY = setup.Value("PGMENTRY");
    if (settings.ROOT.empty() || settings.USERDIR.empty()) {
        message = "Setup.dat の ROOT または USERDIR がないか、絶対パスではありません";
        return false;
    }
    return true;
}

bool ReadEntryInfo(const TServerSettings& settings, const std::string& user,
                   const std::string& entry, TEntryInfo& info, int& status,
                   std::string& message) {
    info = TEntryInfo();
    const std::string userDir = UserFolder(settings.USERDIR, user);
    if (!pfs::IsDir(userDir)) {
        status = 404;
        message = "ユーザーが見つかりません: " + user;
        return false;
    }
    info.entryDir = pfs::Join(userDir, "Entry");
    info.dataDir = pfs::Join(userDir, "Data");
    info.extPath = pfs::Join(info.entryDir, entry + ".ext");
    if (!pfs::IsFile(info.extPath)) {
        status = 404;
        message = "エントリが見つかりません: " + entry;
        return false;
    }
    std::string data, err;
    if (!pfs::ReadFile(info.extPath, data, &err)) {
        status = 500;
        message = "エントリを読めません: " + entry;
        return false;
    }
    info.lines.push_back(TEntryLine());
    for (const std::string& line : SplitLines(data)) {
        std::vector<std::string> f = SplitTabs(line);
        TEntryLine el;
        if (f.size() > 1) el.kind = f[1];
        if (f.size() > 6) el.attr = f[6];
        el.shown = !((f.size() > 11 && f[11] == "on") || (f.size() > 12 && f[12] == "on"));
        if (el.attr == ATTR_PAGE_BREAK) {
            int n = kDefaultPageSize;
            info.pageSize = f.size() > 3 && TryStrToInt(f[3], n) ? n : kDefaultPageSize;
            info.pageMode = f.size() > 2 && f[2] == "on";
        }
        el.cols = std::move(f);
        info.lines.push_back(std::move(el));
    }

    bool descending = false;
    if (!ReadEntryVariables(settings, user, entry, info.extPath, info.varLines, info.dataName,
                            descending, message)) {
        status = 500;
        return false;
    }
    info.recOrder = descending ? ATTR_DESCENDING : ATTR_ASCENDING;
    if (!pfs::IsBareName(info.dataName, &err)) {
        status = 500;
        message = "データファイル名が正しくありません: " + err;
        return false;
    }
    info.dataPath = pfs::Join(info.dataDir, info.dataName);
    return true;
}

// ---- Buttons ---------------------------------------------------------------------------

bool FindButton(const std::vector<TField>& fields, TButton& button, std::string& message) {
    button = TButton();
    for (const TField& f : fields) {
        if (f.name.compare(0, 7, "Submit:") != 0) continue;
        button.present = true;
        const std::string rest = f.name.substr(7);
        const std::string next = std::string(kNextPageName) + "-";
        if (rest.compare(0, next.size(), next) == 0) {
            button.nextPage = true;
            button.hasKey = true;
            button.key = rest.substr(next.size());
        } else {
            std::string kind;
            if (!SplitItemName(f.name, kind, button.line, button.hasKey, button.key)) {
                message = "ボタンの名前が正しくありません";
                return false;
            }
        }
        if (button.hasKey && !SafeKey(button.key)) {
            message = "ボタンのレコードキーが正しくありません";
            return false;
        }
        return true;
    }
    return true;
}

bool NextResumeKey(const std::string& key, const std::string& recOrder, int sortField1,
                   std::string& resumeKey) {
    if (sortField1 != 0) {
        resumeKey = key;
        return true;
    }
    int k = 0;
    if (!TryStrToInt(key, k)) return false;
    resumeKey = ZeroPad(recOrder == ATTR_DESCENDING ? k - 1LL : k + 1LL, 4);
    return true;
}

// ---- Records -----------------------------------------------------------------------

std::string BuildRecordLine(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                            const std::string& newKey, const std::string* stored) {
    std::vector<std::string> storedFields;
    if (stored) storedFields = SplitTabs(*stored);
    std::size_t count = std::max<std::size_t>(info.varLines.size(), 1);
    if (storedFields.size() > count) count = storedFields.size();
    std::vector<std::string> out(count);
    for (std::size_t k = 0; k < count; ++k) out[k] = k < storedFields.size() ? storedFields[k] : "";
    out[0] = newKey;

    for (std::size_t k = 1; k < info.varLines.size(); ++k) {
        const int line = info.varLines[k];
        std::string value;
        const TEntryLine* item =
            line > 0 && line < static_cast<int>(info.lines.size()) ? &info.lines[line] : nullptr;
        if (!posted.Find(line, rowKey, value)) {
            // An unticked check box of the changed row.
            if (stored && item && item->kind == "Check" && item->shown) out[k].clear();
            continue;
        }
        const std::string attr = item ? item->attr : "";
        if (stored && value.empty() && (attr == "51" || attr == "53")) continue;
        out[k] = StoredValue(value);
    }
    std::string result;
    for (std::size_t k = 0; k < count; ++k) {
        if (k) result += '\t';
        result += out[k];
    }
    return result;
}

std::string RecordFileText(const TPostedItems& posted) {
    std::string text;
    for (const TPostedItem& item : posted.items)
        text += "REC:" + std::to_string(item.line) + "-" + (item.key.empty() ? std::string("0") : item.key) + "\t" +
                StoredValue(item.value) + "\r\n";
    return text;
}

// ---- Quillet -----------------------------------------------------------------------

std::vector<std::string> BuildQuilletArgs(const TQuilletCall& c) {
    return {
        c.cgiPath,                                  // 1 front program's path for links
        c.user,                                     // 2
        "",                                         // 3 folder of the master data file
        c.entry,                                    // 4
        "Tmp/" + c.outName,                         // 5 relative to ROOT
        c.dataName,                                 // 6
        c.entry,                                    // 7 link entry
        kNextPageName,                              // 8
        "1",                                        // 9 file number
        c.resumeKey,                                // 10
        c.sortField1,                               // 11
        c.sortField2,                               // 12
        c.recOrder,                                 // 13
        "-0",                                       // 14 no keywords
        c.recordName.empty() ? "-0" : c.recordName, // 15
        "",                                         // 16
        "",                                         // 17
    };
}

// ---- The request as a whole --------------------------------------------------------


std::string TCgiResponse::Text() const {
    std::string text = "Status: " + std::to_string(status) + " " + StatusText(status) +
                       "\r\nContent-Type: text/html; charset=Shift_JIS\r\nCache-Control: no-store\r\n"
                       "X-Content-Type-Options: nosniff\r\n"
                       "Content-Security-Policy: object-src 'none'; base-uri 'none'; form-action 'self'; "
                       "frame-ancestors 'self'\r\n";
    for (const auto& h : headers) text += h.first + ": " + h.second + "\r\n";
    return text + "\r\n" + body;
}

const std::vector<std::string>& QuilletEnvNames() {
    static const std::vector<std::string> names = {
        "HTTP_REFERER", "HTTP_USER_AGENT", "HTTP_X_FORWARDED_FOR", "HTTP_COOKIE",
        "REMOTE_HOST",  "REMOTE_ADDR",     "SERVER_NAME",          "SERVER_PORT",
        "SCRIPT_NAME",  "REQUEST_METHOD",  "QUERY_STRING",
    };
    return names;
}

std::string PageStart(const std::string& title) {
    return "<html><head><meta charset=\"Shift_JIS\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           HtmlEscape(title) + "</title>\r\n" + kPageStyle + "</head>\r\n";
}

const char* const kPageStyle =
    "<style>\r\n"
    "input,select,textarea{max-width:100%;box-sizing:border-box}\r\n"
    "pre{white-space:pre-wrap;margin:0}\r\n"
    ".kel-box{overflow-x:auto;max-width:100%}\r\n"
    ".errors{color:#b00020}\r\n"
    "@media (max-width:40em){\r\n"
    "table.kel-stack,table.kel-stack>tbody,table.kel-stack>tbody>tr,table.kel-stack>tbody>tr>td{display:block}\r\n"
    "table.kel-stack>tbody>tr.kel-head{display:none}\r\n"
    "table.kel-stack td[data-label]::before{content:attr(data-label);display:block;font-weight:bold}\r\n"
    "}\r\n"
    "</style>";

namespace {

// The text of an HTML piece without its tags, trimmed, for an attribute
// value (its double quotes as references).
std::string HeadingText(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c == '"') text += "&quot;";
        else if (!inTag && c != '\r' && c != '\n') text += c;
    }
    return JTrim(text);
}

// The tag whose "<" is at `at` of the lowered text: its name, the bytes up to
// a blank, ">" or the end of the text, and whether a blank or ">" ends it.
struct TTagAt {
    std::string_view name;
    bool ended = false;

    // Whether the tag opens `tag` ("td", "input"): the name followed by a
    // blank or ">".
    bool Opens(std::string_view tag) const { return ended && name == tag; }
};

TTagAt TagAt(const std::string& lower, std::size_t at) {
    std::size_t end = at + 1;
    for (; end < lower.size(); ++end) {
        const char c = lower[end];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>') break;
    }
    return {std::string_view(lower).substr(at + 1, end - at - 1), end < lower.size()};
}

// Whether a tag that opens `tag` starts at `at` of the lowered text.
bool OpensTag(const std::string& lower, std::size_t at, std::string_view tag) {
    return lower[at] == '<' && TagAt(lower, at).Opens(tag);
}

// The value of attribute `name` of the tag that starts at `at` of the
// lowered text (unquoted); empty when the tag has none.
std::string TagAttribute(const std::string& lower, std::size_t at, const std::string& name) {
    std::size_t i = lower.find_first_of(" \t\r\n>", at);
    while (i < lower.size() && lower[i] != '>') {
        i = lower.find_first_not_of(" \t\r\n", i);
        if (i == std::string::npos || lower[i] == '>') break;
        const std::size_t nameEnd = lower.find_first_of(" \t\r\n=>", i);
        if (nameEnd == std::string::npos) break;
        const std::string attribute = lower.substr(i, nameEnd - i);
        std::string value;
        i = nameEnd;
        if (lower[i] == '=') {
            ++i;
            if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
                const std::size_t close = lower.find(lower[i], i + 1);
                if (close == std::string::npos) break;
                value = lower.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t end = std::min(lower.find_first_of(" \t\r\n>", i), lower.size());
                value = lower.substr(i, end - i);
                i = end;
            }
        }
        if (attribute == name) return value;
    }
    return std::string();
}

}  // namespace

std::string LayOutList(const std::string& fragment, bool stack) {
    const std::string lower = JLowerCase(fragment);
    const std::size_t npos = std::string::npos;
    // The heading row: alone in a table of its own, the list's table after it.
    const char* const blanks = " \t\r\n";
    std::size_t outer = npos, rowStart = npos;
    for (std::size_t at = lower.find("<table><tbody>"); at != npos && rowStart == npos;
         at = lower.find("<table><tbody>", at + 1)) {
        const std::size_t row = lower.find_first_not_of(blanks, at + 14);
        if (row != npos && OpensTag(lower, row, "tr")) outer = at, rowStart = row;
    }
    if (rowStart == npos) return fragment;
    std::size_t rowEnd = lower.find("</tr>", rowStart);
    if (rowEnd == npos) return fragment;
    rowEnd += 5;
    const std::size_t inner = lower.find_first_not_of(blanks, rowEnd);
    if (inner == npos || !OpensTag(lower, inner, "table")) return fragment;
    const std::size_t innerTagEnd = lower.find('>', inner);
    if (innerTagEnd == npos || lower.compare(innerTagEnd + 1, 7, "<tbody>") != 0) return fragment;
    const std::size_t bodyStart = innerTagEnd + 8;

    std::vector<std::string> heads;
    for (std::size_t at = lower.find("<td", rowStart); at != npos && at < rowEnd; at = lower.find("<td", at + 1)) {
        const std::size_t gt = lower.find('>', at), close = lower.find("</td>", at);
        if (gt == npos || close == npos || close > rowEnd) break;
        heads.push_back(HeadingText(fragment.substr(gt + 1, close - gt - 1)));
    }

    // The list's rows: each control of column c (cells of the list's own
    // table, not of a table inside a cell) is labelled by heading c, and so
    // is its cell, for the stacked column.
    std::vector<std::pair<std::size_t, std::string>> inserts;
    std::size_t end = npos;
    int depth = 0, column = -1;
    std::size_t cell = npos;
    bool cellLabelled = false;
    auto closeCell = [&]() {
        if (cell != npos && cellLabelled) inserts.emplace_back(cell + 3, " data-label=\"" + heads[column] + "\"");
        cell = npos;
        cellLabelled = false;
    };
    for (std::size_t at = lower.find('<', bodyStart); at != npos; at = lower.find('<', at + 1)) {
        const TTagAt tag = TagAt(lower, at);
        if (tag.Opens("table")) {
            ++depth;
        } else if (tag.name.substr(0, 6) == "/table") {
            if (depth == 0) {
                end = lower.find('>', at);
                break;
            }
            --depth;
        } else if (depth > 0) {
            continue;
        } else if (tag.Opens("tr")) {
            closeCell();
            column = -1;
        } else if (tag.Opens("td")) {
            closeCell();
            ++column;
            cell = at;
        } else if (column >= 0 && column < static_cast<int>(heads.size()) && !heads[column].empty()) {
            std::size_t name = 0;
            if (tag.Opens("select")) name = 7;
            else if (tag.Opens("textarea")) name = 9;
            else if (tag.Opens("input")) {
                const std::string type = TagAttribute(lower, at, "type");
                if (type != "hidden" && type != "submit" && type != "reset") name = 6;
            }
            if (name) {
                inserts.emplace_back(at + name, " aria-label=\"" + heads[column] + "\"");
                cellLabelled = true;
            }
        }
    }
    closeCell();
    std::sort(inserts.begin(), inserts.end());

    std::string out = fragment.substr(0, outer) + fragment.substr(rowEnd, inner - rowEnd);
    if (!stack && end != npos) out += "<div class=\"kel-box\">";
    out += fragment.substr(inner, 6) + (stack ? " class=\"kel-stack\"" : "") +
           fragment.substr(inner + 6, bodyStart - inner - 6) + "<tr class=\"kel-head\"" +
           fragment.substr(rowStart + 3, rowEnd - rowStart - 3);
    std::size_t from = bodyStart;
    for (const auto& insert : inserts) {
        out.append(fragment, from, insert.first - from).append(insert.second);
        from = insert.first;
    }
    if (!stack && end != npos) {
        out.append(fragment, from, end + 1 - from).append("</div>");
        from = end + 1;
    }
    out.append(fragment, from, std::string::npos);
    return out;
}

void ErrorPage(int status, const std::string& message, TCgiResponse& response, const std::string& back) {
    response.status = status;
    response.headers.clear();
    if (status == 405) response.headers.emplace_back("Allow", "GET, HEAD, POST");
    if (status == 503) response.headers.emplace_back("Retry-After", "5");
    // A fault of the server may name its files: the visitor is told that it
    // failed, the web server's error log gets the whole message.
    std::string shown = message;
    if (status >= 500 && message.find('/') != std::string::npos) {
        std::fprintf(stderr, "Mordaunt: %s\n", enc::ToUtf8Lossy(message).c_str());
        shown = "サーバーの中で処理できませんでした。しばらくしてからもう一度お試しください。";
    }
    response.body = PageStart("エラー") + "<body>\r\n<h1>エラー</h1>\r\n<p>" + HtmlEscape(shown) + "</p>\r\n";
    if (!back.empty()) response.body += "<p><a href=\"" + HtmlEscape(back) + "\">戻る</a></p>\r\n";
    response.body += "</body></html>\r\n";
}

void SeeOther(const std::string& location, TCgiResponse& response) {
    response.status = 303;
    response.headers = {{"Location", location}};
    response.body = PageStart("See Other") + "<body><p><a href=\"" + HtmlEscape(location) +
                    "\">次へ</a></p></body></html>\r\n";
}

bool DoneLine(const std::string& done, std::string& code, std::string& key, std::string& line) {
    const std::size_t dash = done.find('-');
    if (dash == std::string::npos) return false;
    code = done.substr(0, dash);
    key = done.substr(dash + 1);
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (code == "1") line = "登録完了 : No." + key;
    else if (code == "18") line = "変更完了 : No." + key;
    else if (code == "8") line = "削除完了 : No." + key;
    else if (code == "T") line = "スレッドを作りました: " + key;
    else if (code == "R") line = "返信しました: " + key;
    else return false;
    return true;
}

std::string PageResumeKey(const TEntryInfo& info, const std::string& key) {
    if (info.pageMode || info.pageSize < 1) return "-1";
    std::string data;
    if (!pfs::ReadFile(info.dataPath, data)) return "-1";
    std::vector<std::string> keys;
    for (const std::string& line : SplitLines(data)) {
        const std::string k = line.substr(0, line.find('\t'));
        if (!k.empty()) keys.push_back(k);
    }
    const bool descending = info.recOrder == ATTR_DESCENDING;
    auto before = [descending](const std::string& a, const std::string& b) {
        const int c = CompareTextCI(a, b);
        return descending ? c > 0 : c < 0;
    };
    std::sort(keys.begin(), keys.end(), before);
    if (keys.empty()) return "-1";
    std::size_t at = static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key, before) - keys.begin());
    if (at >= keys.size()) at = keys.size() - 1;
    const std::size_t start = at / static_cast<std::size_t>(info.pageSize) * static_cast<std::size_t>(info.pageSize);
    return start == 0 ? std::string("-1") : keys[start];
}

bool IsVisitorForm(const TEntryInfo& info) {
    bool registers = false;
    for (const TEntryLine& line : info.lines) {
        if (line.kind != "Submit") continue;
        if (line.attr == "18" || line.attr == "8" || line.attr == "10") return false;
        if (line.attr == "1") registers = true;
    }
    return registers;
}

bool CheckRegisterFields(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                         std::vector<std::string>& messages) {
    if (info.varLines.size() < 2) {
        messages.push_back("このエントリには保存する項目がありません。入力項目の「関連」と「値」に "
                           "%名前 (例 %name) を指定してください");
        return false;
    }
    // A row of shown text fields that are all blank holds nothing to store.
    bool textFields = false, anyTyped = false;
    for (std::size_t i = 1; i < info.lines.size(); ++i) {
        const TEntryLine& line = info.lines[i];
        if (!line.shown || (line.kind != "Text" && line.kind != "Memo") || line.attr == "52") continue;
        textFields = true;
        std::string value;
        if (posted.Find(static_cast<int>(i), rowKey, value) && !JTrim(value).empty()) anyTyped = true;
    }
    if (textFields && !anyTyped) {
        messages.push_back("何も入力されていません");
        return false;
    }
    const int keyLine = info.varLines[0];
    if (keyLine < 1 || keyLine >= static_cast<int>(info.lines.size())) return true;
    const TEntryLine& item = info.lines[static_cast<std::size_t>(keyLine)];
    if (!item.shown || item.attr == "52" || item.Col(FM_OPTION) == "#AUTO") return true;
    std::string typed;
    if (posted.Find(keyLine, rowKey, typed) && !JTrim(typed).empty()) {
        messages.push_back("「" + item.Col(FM_KANREN) + "」はレコードのキーになる最初の入力項目のため、"
                           "入力された値は保存されません。先頭にキー項目 (キー設定「数値（自動採番）」) を置いてください");
        return false;
    }
    return true;
}

namespace {

// What a page shows above its form.
struct TPageNotes {
    std::string statusLine;             // a write's result or why nothing was written
    std::vector<std::string> errors;    // refused values
    std::string logoutForm;             // the log-out form of a visitor with a login
    std::string errorHtml;              // a refusal that is HTML already
    bool stack = false;                 // a visitor's form (LayOutList)
};

// Runs Quillet for the call and wraps its output in the page: the notes
// (escaped) above the form, whose first submit control is an invisible,
// disabled default button (Enter in a field submits nothing) and which
// carries a fresh one-time token for `scope` and the fingerprints of its
// records as the data file `dataPath` held them before Quillet read it.
void ServeEntry(const TServerSettings& settings, const TCgiRequest& request, TQuilletCall call,
                const TTokenScope& scope, const std::string& dataPath, const std::string& recordText,
                const TPageNotes& notes, TCgiResponse& response) {
    std::string data;
    pfs::ReadFile(dataPath, data);
    const std::string tmpDir = pfs::Join(settings.ROOT, "Tmp");
    call.outName = RandomName(".htm");
    const std::string outPath = pfs::Join(tmpDir, call.outName);
    std::string recordPath;
    std::string err;
    if (!recordText.empty()) {
        call.recordName = RandomName(".rec");
        recordPath = pfs::Join(tmpDir, call.recordName);
        // The posted values are the visitor's: readable by this program's
        // user alone. An exchange file is read at once and removed, so it
        // need not wait for the disk.
        pfs::AtomicWriter w(false);
        w.SetNewFileMode(0600);
        if (!w.Open(recordPath, &err) || !w.Write(recordText) || !w.Commit(&err)) {
            ErrorPage(500, "一時ファイルを書けません: " + err, response);
            return;
        }
    }
    int status = 500;
    std::string message;
    const bool ran = RunServerProgram(settings, "Quillet", BuildQuilletArgs(call), request.quilletEnv,
                                      kQuilletWaitMs, status, message);
    std::string fragment;
    const bool haveOutput = ran && pfs::IsFile(outPath) && pfs::ReadFile(outPath, fragment, &err);
    pfs::RemoveFile(outPath);
    if (!recordPath.empty()) pfs::RemoveFile(recordPath);
    if (!ran) {
        ErrorPage(status, message, response);
        return;
    }
    if (!haveOutput) {
        ErrorPage(500, "Quillet の出力がありません: " + call.entry, response);
        return;
    }
    response.status = 200;
    response.headers.clear();
    response.body = PageStart(call.entry) + "<body>\r\n";
    if (!notes.statusLine.empty())
        response.body += "<p class=\"status\">" + HtmlEscape(notes.statusLine) + "</p>\r\n";
    if (!notes.errors.empty() || !notes.errorHtml.empty()) {
        response.body += "<ul class=\"errors\">\r\n";
        if (!notes.errorHtml.empty()) response.body += "<li>" + notes.errorHtml + "</li>\r\n";
        for (const std::string& e : notes.errors) response.body += "<li>" + HtmlEscape(e) + "</li>\r\n";
        response.body += "</ul>\r\n";
    }
    response.body += "<form method=post accept-charset=\"Shift_JIS\">\r\n";
    response.body += "<button type=submit disabled hidden aria-hidden=\"true\" tabindex=\"-1\"></button>"
                     "<input type=hidden name=\"" + std::string(kTokenField) + "\" value=\"" +
                     NewFormToken(settings.key, scope, std::time(nullptr)) + "\">" +
                     RowStampFields(fragment, data) + "\r\n";
    response.body += LayOutList(fragment, notes.stack);
    response.body += "</form>\r\n" + notes.logoutForm + "</body></html>\r\n";
}

// The HTTP status of a record write the database refused.
int WriteStatus(TTextDBResult result) {
    switch (result) {
    case TTextDBResult::Busy: return 503;
    case TTextDBResult::NotFound: return 404;
    case TTextDBResult::Duplicate: return 409;
    default: return 500;
    }
}

// Writes the record the button asks for; `writtenKey` receives the key of
// the record written (a register's new key). False with an HTTP status and a
// message when the write is refused (the data file then is unchanged).
bool WriteRecord(const TEntryInfo& info, const TButton& button, const std::string& action,
                 const TPostedItems& posted, const TTextDBAlso& also, std::string& writtenKey, int& status,
                 std::string& message) {
    const int descending = info.recOrder == ATTR_DESCENDING ? 1 : 0;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, info.dataPath, message)) {
        status = 500;
        return false;
    }
    SetTextDBFileOrder(descending);
    TTextDBResult result = TTextDBResult::Failed;
    bool tooLong = false;
    auto bounded = [&](const std::string& line, std::string& m) {
        if (line.size() <= kMaxRecordLine) return true;
        tooLong = true;
        m = "レコードが長すぎます (" + std::to_string(kMaxRecordLine) + " バイトまで)";
        return false;
    };
    if (action == "1") {
        // The key is chosen under the same hold of the lock as the insert, so
        // two registers at once get different keys.
        int keyNumber = 0;
        InsertTextDBNext(
            0, descending,
            [&](int n, std::string& line, std::string& m) {
                line = BuildRecordLine(info, posted, button.key, ZeroPad(n, 4), nullptr);
                return bounded(line, m);
            },
            keyNumber, message, &result, &also);
        writtenKey = ZeroPad(keyNumber, 4);
    } else if (action == "18") {
        // The stored record is read, merged and written under one hold of the
        // lock, so a writer in between cannot have its edits overwritten.
        ChangeTextDBWith(
            0, descending, button.key,
            [&](const std::string& stored, std::string& line, std::string& m) {
                line = BuildRecordLine(info, posted, button.key, button.key, &stored);
                return bounded(line, m);
            },
            message, &result, &also);
        writtenKey = button.key;
    } else {
        UpdateTextDB(0, kTextDBDelete, descending, button.key, "", message, &result, &also);
        writtenKey = button.key;
    }
    if (result == TTextDBResult::Ok) return true;
    status = tooLong ? 413 : WriteStatus(result);
    return false;
}

}  // namespace

void HandleRequest(const TCgiRequest& request, TCgiResponse& response) {
    response = TCgiResponse();
    std::string message;
    if (request.method != "GET" && request.method != "POST" && request.method != "HEAD") {
        ErrorPage(405, "この要求には答えられません: " + request.method, response);
        return;
    }
    if (request.method == "POST" && !SameOrigin(request)) {
        ErrorPage(403, "ほかのサイトからの送信は受け付けません", response);
        return;
    }
    std::vector<TField> query;
    std::string parm, user, entry;
    if (!ParseFormFields(request.query, query, message)) {
        ErrorPage(400, message, response);
        return;
    }
    if (!FindField(query, "Parm", parm) || !ParseParm(parm, user, entry, message)) {
        ErrorPage(400, message.empty() ? "Parm がありません (Parm=ユーザー!エントリ)" : message, response);
        return;
    }
    if (IsBuiltInUser(user)) {
        ErrorPage(404, "ユーザーが見つかりません: " + user, response);
        return;
    }

    // The body before anything else is looked at, so a bad post changes nothing.
    std::vector<TField> fields;
    if (request.method == "POST") {
        int length = 0;
        if (!TryStrToInt(request.contentLength, length) || length < 0) {
            ErrorPage(411, "要求の長さがありません", response);
            return;
        }
        if (static_cast<unsigned long>(length) > kMaxBody) {
            ErrorPage(413, "送信内容が大きすぎます (" + std::to_string(kMaxBody) + " バイトまで)", response);
            return;
        }
        std::string type = request.contentType.substr(0, request.contentType.find(';'));
        while (!type.empty() && type.back() == ' ') type.pop_back();
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (type != "application/x-www-form-urlencoded") {
            ErrorPage(415, "この送信形式には答えられません: " + request.contentType, response);
            return;
        }
        std::string body;
        if (length > 0 && (!request.readBody || !request.readBody(static_cast<std::size_t>(length), body))) {
            ErrorPage(400, "送信内容が途中で切れています", response);
            return;
        }
        if (!ParseFormFields(body, fields, message) || !CheckControlCharacters(fields, message)) {
            ErrorPage(400, message, response);
            return;
        }
    }

    TServerSettings settings;
    if (!ReadServerSettings(request.home, settings, message)) {
        ErrorPage(500, message, response);
        return;
    }
    if (!ReadServerKey(settings.ROOT, settings.key, message)) {
        ErrorPage(500, message, response);
        return;
    }
    SweepTmp(settings.ROOT, std::time(nullptr));
    std::string back;
    if (FindField(query, kBackField, back)) {
        HandleLoginRequest(settings, request, user, entry, back, fields, response);
        return;
    }
    int status = 0;
    TBoardTarget board;
    if (FindBoardTarget(settings, user, entry, query, board, status, message)) {
        if (status != 0)
            ErrorPage(status, message, response,
                      BoardAddress(settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY, user, board.board));
        else HandleBoardRequest(settings, request, user, board, fields, response);
        return;
    }
    TEntryInfo info;
    status = 500;
    if (!ReadEntryInfo(settings, user, entry, info, status, message)) {
        ErrorPage(status, message, response);
        return;
    }
    TTokenScope scope{user, entry, "entry", ""};
    TAuthGroup group;
    if (!RequireLogin(settings, request, user, entry, info, group, scope.login, response)) return;

    TQuilletCall call;
    call.cgiPath = settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY;
    call.user = user;
    call.entry = entry;
    call.dataName = info.dataName;
    call.recOrder = info.recOrder;
    const std::string self = call.cgiPath + "?Parm=" + UrlEncode(user) + "!" + UrlEncode(entry);
    // A visitor's form lists no records: its resume key lies past every key.
    const bool visitorForm = IsVisitorForm(info);
    const std::string formOnlyKey = info.recOrder == ATTR_DESCENDING ? "0" : "99999999999";
    if (visitorForm) call.resumeKey = formOnlyKey;

    TButton button;
    TPostedItems posted;
    if (!FindButton(fields, button, message) || !ParsePostedItems(info, fields, posted, message)) {
        ErrorPage(400, message, response, self);
        return;
    }
    std::vector<unsigned> unsendable;
    for (TPostedItem& item : posted.items) item.value = DecodeReferences(item.value, unsendable);
    TPageNotes notes;
    notes.stack = visitorForm;
    if (group.present) notes.logoutForm = LogoutForm(call.cgiPath, user, entry, group, scope.login);
    std::string recordText;
    if (button.nextPage) {
        if (!NextResumeKey(button.key, info.recOrder, StrToIntDef(call.sortField1, 0), call.resumeKey)) {
            ErrorPage(400, "次のページのキーが正しくありません: " + button.key, response, self);
            return;
        }
        if (visitorForm) call.resumeKey = formOnlyKey;
    } else if (button.present) {
        const bool known = button.line < static_cast<int>(info.lines.size());
        const std::string kind = known ? info.lines[button.line].kind : "";
        const std::string action = known ? info.lines[button.line].attr : "";
        if (kind != "Submit") {
            ErrorPage(400, "このボタンはエントリにありません: Submit:" + std::to_string(button.line), response, self);
            return;
        }
        const bool writes = action == "1" || ((action == "18" || action == "8") && button.hasKey);
        recordText = RecordFileText(posted);
        if (button.hasKey && !visitorForm) call.resumeKey = PageResumeKey(info, button.key);
        if (writes) {
            std::string token;
            FindField(fields, kTokenField, token);
            if (!FormTokenValid(token, settings.key, scope, std::time(nullptr))) {
                notes.statusLine = "この送信は受け付けられません (フォームが古いか、受付番号がありません)。"
                                   "もう一度送信してください。";
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            // Characters without a Shift_JIS form: named, the rest of what
            // was typed shown again.
            if (!unsendable.empty()) {
                notes.errorHtml = UnsendableHtml(unsendable);
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            if ((action == "1" && !CheckRegisterFields(info, posted, button.key, notes.errors)) ||
                (action != "8" &&
                 (!CheckPostedRow(info, posted, button.key, notes.errors) ||
                  BuildRecordLine(info, posted, button.key, button.key, nullptr).size() > kMaxRecordLine))) {
                if (notes.errors.empty())
                    notes.errors.push_back("レコードが長すぎます (" + std::to_string(kMaxRecordLine) + " バイトまで)");
                ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
                return;
            }
            // The token is looked up under the write's hold of the lock and
            // marked used in the same change as the record; a change or
            // delete then needs the record as its page showed it.
            const std::string tokenPath = UsedTokenPath(settings.ROOT, user, info.dataName);
            bool already = false, stale = false;
            std::string newTokens;
            TTextDBAlso also;
            also.check = [&](std::string& m) {
                std::string stored;
                if (!ReadUsedTokens(tokenPath, stored, m)) return false;
                return AddUsedToken(stored, token, std::time(nullptr), already, newTokens);
            };
            if (action == "18" || action == "8") also.check = WithRowStamp(also.check, info.dataPath, button.key, fields, stale);
            also.files = {{TJournal::TempOf(tokenPath), tokenPath}};
            also.stage = [&](TJournal& journal, std::string& m) {
                return journal.Stage(TJournal::TempOf(tokenPath), newTokens, m);
            };
            std::string writtenKey;
            if (!WriteRecord(info, button, action, posted, also, writtenKey, status, message)) {
                if (stale) {
                    notes.statusLine = "このレコードは、このページを開いた後に変更されたか、別のレコードになりました。"
                                       "いまの内容を確かめて、もう一度操作してください。";
                    ServeEntry(settings, request, call, scope, info.dataPath, std::string(), notes, response);
                    if (response.status == 200) response.status = 409;
                    return;
                }
                if (!already) {
                    ErrorPage(status, message, response, self);
                    return;
                }
                notes.statusLine = "この送信はすでに受け付けています。";
                ServeEntry(settings, request, call, scope, info.dataPath, std::string(), notes, response);
                return;
            }
            SeeOther(self + "&Done=" + action + "-" + writtenKey, response);
            return;
        }
    } else {
        recordText = RecordFileText(posted);
    }
    std::string done, code, key;
    if (request.method != "POST" && FindField(query, "Done", done) && DoneLine(done, code, key, notes.statusLine)) {
        if (!ReceiptHolds(info.dataPath, code, key)) notes.statusLine.clear();
        else if (!visitorForm) call.resumeKey = PageResumeKey(info, key);
    }
    ServeEntry(settings, request, call, scope, info.dataPath, recordText, notes, response);
}

}  // namespace front
