/*
 * Runs the namazu program over a site's index and hands out the hits as text lines, an HTML table
 * or a site map. KensakuExec leads: it clears the old results, reads the map's top line for a site
 * map of type 0, and has NamazuKensaku run the program into a temporary file. GetKensakuKekka and
 * ParseKensakuKekka turn that file into ArResult, which ShowKekkaMap (mode 1) or ShowKekkaLine
 * then present. siteUserDir and settings must be filled in beforehand. KensakuCommandLine does
 * this from a list of parameters and then starts the same search.
 */
#include "sitebuilder/checker/Kensaku.h"


#include <cstdio>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/namazu/Namazu.h"
#include "shared/core/CompareText.h"
#include "shared/core/Fmt.h"
#include "shared/core/JStr.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/jconvert.h"
#include "sitebuilder/checker/SiteMapTree.h"

namespace {

// Marks the first line of a hit. The bracket belongs to the mark, so a title cut off before it
// carries no stray bracket.
constexpr const char* kScore = "(スコア";
constexpr const char* kList = "リスト";

// The text after the first `sep` (empty when there is none).
std::string After(const std::string& text, char sep) {
    const std::size_t p = text.find(sep);
    return p == std::string::npos ? std::string() : text.substr(p + 1);
}

// The reference of a hit: the text before a trailing " (<digits> bytes)".
std::string ReferenceOf(const std::string& line) {
    const std::string tail = " bytes)";
    // Searching from the end keeps brackets in file names: "/s/a (2).html (532 bytes)" gives "/s/a
    // (2).html".
    const std::size_t open = line.rfind(" (");
    if (open == std::string::npos || line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return line;
    const std::size_t from = open + 2, to = line.size() - tail.size();
    // Nothing between the bracket and " bytes)" means this is no size, so the line is kept whole.
    if (from >= to) return line;
    for (std::size_t i = from; i < to; ++i)
        if (line[i] < '0' || line[i] > '9') return line;
    return line.substr(0, open);
}

// An href for a hit, or the title alone when it has no safe link.
std::string LinkedTitle(const std::string& link, const std::string& title) {
    if (link.empty() || !IsSafeRecordHref(link)) return HtmlEscape(title);
    return "<a href=\"" + HtmlEscape(link) + "\">" + HtmlEscape(title) + "</a>";
}

// A field of a tab-separated line: no TAB, CR or LF left.
std::string TabField(std::string out) {
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

// Counts from 1, as the logged "Param[1]" does; a parameter that was not given is an empty text.
std::string Arg(const std::vector<std::string>& args, std::size_t n) {
    return n >= 1 && n <= args.size() ? args[n - 1] : std::string();
}

}  // namespace

// "/x/taro!0012.html" gives the user "taro", the entry "0012" and userEntry "taro!0012". Without
// "!" the whole file name becomes the user and the entry is empty.
void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry) {
    const std::string name = pfs::BaseName(address);
    const std::size_t bang = name.find('!');
    user = bang == std::string::npos ? name : name.substr(0, bang);
    entry = bang == std::string::npos ? std::string() : name.substr(bang + 1);
    entry = entry.substr(0, entry.find('.'));
    userEntry = user + "!" + entry;
}

void ParseKensakuKekka(const std::string& output, std::vector<TArResult>& hits,
                       const std::function<void(const std::string&)>& log) {
    hits.clear();
    const std::vector<std::string> lines = SplitLines(output);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string head = EucToSjis(lines[i]);
        const std::size_t score = head.find(kScore);
        if (score == std::string::npos) continue;
        TArResult r;
        // Numbers follow the hits that are kept, so one skipped below leaves no gap.
        r.number = static_cast<int>(hits.size());
        const std::size_t dot = head.find('.');
        // "1. Top (スコア: 5)" has its dot at 1 and the mark at 7, so the title is " Top ", blanks
        // included. A dot after the mark is no numbering and leaves the title empty.
        if (dot != std::string::npos && dot < score) r.title = head.substr(dot + 1, score - dot - 1);
        // A hit takes five lines: title, one that is not read, date, summary and reference. Past
        // the end of the output a line counts as empty, so a cut-off last hit reads nothing out of
        // range.
        auto line = [&](std::size_t k) { return i + k < lines.size() ? lines[i + k] : std::string(); };
        r.date = After(EucToSjis(line(2)), ':');
        r.summary = EucToSjis(line(3));
        const std::string reference = ReferenceOf(line(4));
        std::string err;
        // The reference is taken as the bytes the program wrote, not through EucToSjis like the
        // other lines, because FromDisk does its own conversion. A path it refuses is logged and
        // only that hit is dropped.
        if (!pfs::FromDisk(reference, r.path, &err)) {
            if (log) log("検索結果のパスを読めません: " + enc::FromUtf8Lossy(reference) + " (" + err + ")");
            i += 4;
            continue;
        }
        r.title = JCopy(r.title, 1, 81);
        r.date = JCopy(r.date, 1, 81);
        r.summary = JCopy(r.summary, 1, 301);
        hits.push_back(r);
        // Four lines here and one by the loop lead to the line after this hit, so a summary
        // containing the mark is not taken for a new hit.
        i += 4;
    }
}

// ---- TKensaku ---------------------------------------------------------------------------

void TKensaku::Log(const std::string& text) const {
    if (settings.log) settings.log(text);
}

void TKensaku::GetNamazuRcFile(bool inIndexDir, const std::string& indexDir, std::string& fileName,
                               const std::string& id) const {
    fileName = (inIndexDir ? indexDir : siteUserDir) + "/" + id + ".rc";
}

// The map's first line is "#", the site's address, a TAB and the local folder. When the map cannot
// be read, siteURL and localDir keep their former values.
bool TKensaku::ReadMapTop(std::string& message) {
    const std::string map = siteUserDir + "/" + siteId + ".map";
    std::string text;
    if (!pfs::ReadFile(map, text)) {
        message = "ERR_READ :" + map;
        return false;
    }
    std::string top = text.substr(0, text.find('\n'));
    if (!top.empty() && top.back() == '\r') top.pop_back();
    if (!top.empty() && top[0] == '#') top.erase(0, 1);
    const std::size_t tab = top.find('\t');
    siteURL = top.substr(0, tab);
    localDir = tab == std::string::npos ? std::string() : top.substr(tab + 1);
    // The closing separator makes later prefix tests stop at a folder's end: "/s/a/" does not
    // match "/s/ab/x.html".
    if (!localDir.empty()) localDir = AddBackslash(localDir);
    return true;
}

bool TKensaku::KensakuExec(int type, int mode, std::string& message, const std::string& outFile,
                           const std::string& siteUrl, const std::string& keyword, const std::string& id,
                           const std::string& indexDir) {
    kekkaLines.clear();
    ArResult.clear();
    kekka_.clear();
    // Shows the empty list at once, so the hits of the last search do not stay on screen if this
    // one fails.
    if (outFile.empty() && showLines) showLines(kekkaLines);
    if (type < 0 || type > 2) {
        message = "検索の種類が正しくありません: " + std::to_string(type);
        return false;
    }
    std::string err;
    // The id becomes part of the names of the .rc, .map and .htm files, so it must be a plain name
    // without folders.
    if (!pfs::IsBareName(id, &err)) {
        message = "サイト識別子が正しくありません: " + id + " (" + err + ")";
        return false;
    }
    // Must come before ReadMapTop, which builds the map's file name from siteId.
    siteId = id;
    if (type == 2) Log(" 対象:エントリ");
    if (type == 0 && mode == 1 && !ReadMapTop(message)) return false;
    if (!NamazuKensaku(type, mode, indexDir, message, keyword, id)) return false;
    // Set after ReadMapTop so that an address given by the caller wins over the map's; an empty
    // one leaves the map's in place.
    if (!siteUrl.empty()) siteURL = siteUrl;
    for (const TArResult& r : ArResult) kekka_.push_back({r.title, r.path});
    std::string shown;
    // `shown` keeps apart what the output step reports, so on success the caller still gets the
    // hit count in `message`.
    const bool shownOk = mode == 1 ? ShowKekkaMap(keyword, siteUrl, outFile, shown) : ShowKekkaLine(outFile, shown);
    if (!shownOk) {
        message = shown;
        return false;
    }
    return true;
}

bool TKensaku::NamazuKensaku(int type, int, const std::string& indexDir, std::string& message,
                             const std::string& keyword, const std::string& id) {
    if (settings.sysRoot.empty()) {
        message = "システムルートが設定されていません";
        return false;
    }
    std::string rc;
    // Types 1 and 2 look in the index folder first: for the id "s1" that is indexDir/s1.rc, and
    // siteUserDir/s1.rc when there is no such file. Type 0 goes straight to the second.
    GetNamazuRcFile(type == 1 || type == 2, indexDir, rc, id);
    if ((type == 1 || type == 2) && !pfs::IsFile(rc)) {
        // The index build writes the configuration beside the site's trees.
        GetNamazuRcFile(false, indexDir, rc, id);
    }
    const std::string tmpDir = settings.sysRoot + "/Tmp";
    // The process number keeps searches running in different processes from writing to the same
    // file.
    const std::string out = tmpDir + "/tmpnmz." + std::to_string(getpid());
    std::string err;
    if (!pfs::MakeDirs(tmpDir, &err)) {
        message = "Cannot Exec : " + tmpDir + " (" + err + ")";
        return false;
    }
    // Without this an old file of the same name could be read as this search's hits if the program
    // wrote none.
    pfs::RemoveFile(out);
    nmz::RunOptions opt;
    opt.namazuDir = settings.namazuDir;
    opt.limitMs = settings.limitMs;
    opt.sliceMs = settings.sliceMs;
    opt.pump = settings.pump;
    const std::vector<std::string> options{"-q", "-f", rc, "-o", out, "-n", "1000"};
    // Built only for the error text; the program gets its arguments from `options` and the keyword
    // below.
    std::string commandLine = nmz::ProgramPath(settings.namazuDir, "namazu");
    for (const std::string& o : options) commandLine += " " + o;
    commandLine += " -- " + keyword;
    std::string stdoutText;
    // The keyword is handed over in EUC, the encoding from which the parser converts the program's
    // output.
    const nmz::Result r = nmz::Search(opt, options, {SjisToEuc(keyword)}, stdoutText, message);
    if (r != nmz::Result::Ok) {
        // Logged first, because the next line may replace the detailed text by the command line.
        Log(message);
        if (r == nmz::Result::CannotStart) message = "Cannot Exec : " + commandLine;
        pfs::RemoveFile(out);
        return false;
    }
    std::string kekka;
    // No hit is not a failure: "検索該当なし" goes to the log and the caller, and the search still
    // counts as done, so an empty list or an unranked map is shown.
    if (!GetKensakuKekka(out, kekka)) Log(kekka);
    message = kekka;
    pfs::RemoveFile(out);
    return true;
}

bool TKensaku::GetKensakuKekka(const std::string& outputFile, std::string& message) {
    std::string text;
    pfs::ReadFile(outputFile, text);  // none: no hit
    ParseKensakuKekka(text, ArResult, settings.log);
    if (ArResult.empty()) {
        message = "検索該当なし";
        return false;
    }
    message = Fmt("検索完了 :%d 件", static_cast<int>(ArResult.size()));
    return true;
}

// With localDir "/s/", the hit "/s/sub/a.html" becomes siteURL plus "/sub/a.html", with one slash
// between them whether or not siteURL ends in one. A hit outside localDir, or an unknown localDir,
// gives an empty text, and LinkedTitle then shows the title without a link.
std::string TKensaku::ConvURLLine(const TArResult& hit) const {
    // A "!" in the path marks an entry page, which is reached through the entry program and not by
    // its file's address.
    if (hit.path.find('!') != std::string::npos) {
        std::string user, userEntry, entry;
        BunkaiEntryFileName(hit.path, user, userEntry, entry);
        return AddEntryParm(settings.entryProgram, user, entry);
    }
    if (localDir.empty() || hit.path.size() < localDir.size() ||
        !SameTextCI(hit.path.substr(0, localDir.size()), localDir))
        return "";
    const std::string below = hit.path.substr(localDir.size());
    const bool slash = !siteURL.empty() && siteURL.back() == '/';
    return siteURL + (slash ? "" : "/") + below;
}

// The page's place among the hits counted from 1, or 0 when it is not one of them; the third hit
// gives 3. The site map calls this for its nodes, so ArResult and localDir must be filled before.
int TKensaku::Rank(const std::string& path, const std::string& name) const {
    std::string page = localDir + DelTopBackslash(path);
    // The name is added only if the path does not contain it yet: "sub" and "a.html" under "/s/"
    // make "/s/sub/a.html".
    if (!name.empty() && path.find(name) == std::string::npos) page = AddBackslash(page) + name;
    const bool entryPage = page.find('!') != std::string::npos;
    std::string user, pageEntry, entry;
    if (entryPage) BunkaiEntryFileName(page, user, pageEntry, entry);
    for (std::size_t i = 0; i < ArResult.size(); ++i) {
        const std::string& hit = ArResult[i].path;
        bool same = false;
        if (entryPage) {
            std::string hitEntry;
            if (hit.find('!') != std::string::npos) {
                // Entries are compared by "user!entry" alone, so folder and extension play no
                // part; `user` and `entry` are only places for the other results.
                BunkaiEntryFileName(hit, user, hitEntry, entry);
                same = SameTextCI(hitEntry, pageEntry);
            }
        } else {
            // Other pages must match in the whole path, upper and lower case being equal.
            same = SameTextCI(hit, page);
        }
        if (same) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool TKensaku::ShowKekkaLine(const std::string& outFile, std::string& message) {
    // The plain lines are built in every case, but shown only when no output file is given.
    kekkaLines.push_back("No 種類 タイトル                         File                               ＵＲＬ");
    for (const TArResult& r : ArResult)
        kekkaLines.push_back(Fmt("%2.2d %d %-40s %-30s %-20s %s", r.number + 1, r.kind, r.title.c_str(),
                                    r.path.c_str(), r.date.c_str(), r.summary.c_str()));
    if (outFile.empty()) {
        if (showLines) showLines(kekkaLines);
        return true;
    }
    std::string text;
    if (tabLines) {
        // One record for each hit: number, linked title, date and summary, separated by TABs.
        // Values are escaped first and freed of TABs last, so the title's link stays one field.
        for (const TArResult& r : ArResult)
            text += std::to_string(r.number + 1) + "\t" + TabField(LinkedTitle(ConvURLLine(r), r.title)) + "\t" +
                    TabField(HtmlEscape(r.date)) + "\t" + TabField(HtmlEscape(r.summary)) + "\r\n";
    } else {
        text = "<Table bgcolor=LightYellow border=1>\r\n"
               "<Tr><th>No</th><th>タイトル</th><th>更新日</th><th>テキスト</th>\r\n"
               "</tr>\r\n";
        for (const TArResult& r : ArResult) {
            text += Fmt("<tr><td align=right>%d</td>\r\n", r.number + 1);
            text += "<td>" + LinkedTitle(ConvURLLine(r), r.title) + "</td>\r\n";
            text += "<td>" + HtmlEscape(r.date) + "</td>\r\n";
            text += "<td>" + HtmlEscape(r.summary) + "</td>\r\n";
            text += "</tr>\r\n";
        }
        text += "</table>\r\n";
    }
    // The old file goes first, so a failed write does not leave the hits of an earlier search to
    // be read as the new ones.
    pfs::RemoveFile(outFile);
    return WriteOut(outFile, text, message);
}

bool TKensaku::ShowKekkaMap(const std::string& keyword, const std::string& siteUrl, const std::string& outFile,
                            std::string& message) {
    searchMode = true;
    // This is the shared map object, not one of this search's own, so its search mode is switched
    // on here as well.
    TSiteMap& map = SiteMap();
    map.searchMode = true;
    TSiteMapOptions o;
    o.link = true;
    o.siteUrl = siteUrl;
    o.keyword = keyword;
    // Without an output file the map is still given a name, the site's .htm beside its .map.
    o.outName = outFile.empty() ? siteUserDir + "/" + siteId + ".htm" : outFile;
    o.entryProgram = settings.entryProgram;
    // Links the two parts: the map asks for a node's rank, and Rank answers from the hits of this
    // search.
    o.rank = [this](const TSiteMapNode& node) { return Rank(node.path, node.name); };
    std::vector<std::string> lines;
    if (!map.GenSiteMap(lines, siteUserDir + "/" + siteId + ".map", message, o)) return false;
    if (outFile.empty()) {
        if (showMap) showMap(lines);
        return true;
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return WriteOut(outFile, text, message);
}

bool TKensaku::WriteOut(const std::string& outFile, const std::string& text, std::string& message) const {
    std::string err;
    if (pfs::WriteFileAtomic(outFile, text, &err)) return true;
    // The caller gets the short text; the system's reason goes only to the log.
    message = "Cannot Open :" + outFile;
    Log(message + " (" + err + ")");
    return false;
}

TKensaku& Kensaku() {
    // Made at the first call and kept until the program ends, so callers share its settings and
    // last results.
    static TKensaku search;
    return search;
}

// ---- The command-line search ----------------------------------------------------------

bool IsKensakuCommandLine(const std::vector<std::string>& args) {
    // The count leaves out the program's name, since the first element is already the result file.
    return args.size() == 6 || args.size() == 7;
}

// Parameters: 1 result file, 3 user, 4 site id, 5 keyword, 6 "リスト" for a list instead of a map, 7
// an optional file for the list's lines. The second is only logged.
int KensakuCommandLine(const std::vector<std::string>& args, TKensakuSettings settings) {
    auto log = settings.log;
    auto say = [&](const std::string& text) {
        if (log) log(text);
    };
    for (std::size_t i = 0; i < args.size(); ++i) say(Fmt("Param[%d]:%s", static_cast<int>(i + 1), args[i].c_str()));
    const std::string result = Arg(args, 1);
    std::string root, message;
    // The root is derived from the result file's own path, and that file must lie below the root's
    // Tmp. This is the only case that returns 1, since there is no place to write an answer to.
    if (!BoardRoot(result, root, message) || !pfs::LiesBelowReal(root + "/Tmp", result)) {
        say(message.empty() ? "output file is not below the folder Tmp of its root: " + result : message);
        return 1;
    }
    // Errors after this point are told in the result file and still return 0, so the reader must
    // look at the text and not at the exit code.
    auto answer = [&](const std::string& text) {
        std::string err;
        if (!pfs::WriteFileAtomic(result, text + "\r\n", &err)) say("Cannot Open :" + result + " (" + err + ")");
        return 0;
    };
    const std::string user = Arg(args, 3), id = Arg(args, 4), keyword = Arg(args, 5);
    const bool list = Arg(args, 6) == kList;
    std::string lines = Arg(args, 7);
    // Has to be tested before the file is deleted or written further down.
    if (!lines.empty() && !pfs::LiesBelowReal(root + "/Tmp", lines))
        return answer("引数7のファイルは " + root + "/Tmp の下にありません: " + lines);
    std::string err;
    if (!pfs::IsBareName(user, &err)) return answer("ユーザー名が正しくありません: " + user + " (" + err + ")");
    if (!pfs::IsBareName(id, &err)) return answer("サイト識別子が正しくありません: " + id + " (" + err + ")");
    // A map goes into the result file itself, so an old lines file is deleted and its name
    // cleared, which also keeps tabLines off.
    if (!list && !lines.empty()) {
        pfs::RemoveFile(lines);
        lines.clear();
    }
    settings.sysRoot = root;
    // An instance of its own, so the shared one from Kensaku() keeps its settings and hits.
    TKensaku search;
    search.settings = settings;
    search.siteUserDir = UserFolder(root + "/User", user) + "/Site";
    search.tabLines = !lines.empty();
    const bool ok = search.KensakuExec(0, list ? 0 : 1, message, lines.empty() ? result : lines, "", keyword, id, "");
    say(message);
    // With a lines file the hits are there and the result file gets the message. Without one, a
    // successful search has already filled the result file, and writing the message would
    // overwrite it.
    if (!ok || !lines.empty()) return answer(message);
    return 0;
}
