/*
 * Derives a site's page list, search index, indexer configuration copy, site map and folder dump
 * from the records of a TSiteModel and writes them to disk. MakeFileList resolves the page and
 * entry members and writes HTML.LST in the place SiteBaseFolder gives; ExecMakeNamazu reads that
 * same file when it gets no source, so the list has to be written first. The configuration copy
 * follows only after a successful index run. The map and the dump are independent of this: one
 * function builds the text, another saves it. Results travel between the steps as files and
 * out-parameters, and failures as false with a message.
 */
#include "sitebuilder/site/SiteIndex.h"

#include <cstring>

#include "platform/fs/Fs.h"
#include "sitebuilder/site/SiteServices.h"

namespace {

void Log(const TLogFn& log, const std::string& line) {
    if (log) log(line);
}

}  // namespace

// Callers append names straight to base, so its last character decides where files land. A record
// 0 stored as "/w/site/" gives "/w/site/HTML.LST" and "/w/site/_NZ"; stored as "/w/site" it gives
// "/w/siteHTML.LST" and "/w/site_NZ". The root "/" gets no second slash.
bool SiteBaseFolder(const TSiteModel& m, int a, std::string& base, std::string& message) {
    if (m.Count(a) == 0) {
        message = "サイトがありません";
        return false;
    }
    if (!ResolveSitePath("", m.Roots(a), base, message)) return false;
    const std::string stored = m.Rec(a, 0).AcName;
    if (!stored.empty() && stored.back() == '/' && base != "/") base += "/";
    return true;
}

namespace {

bool IsWebAddress(const std::string& path) {
    return path.find("http://") != std::string::npos || path.find("https://") != std::string::npos;
}

// Touches message only on failure, so each caller sets its own success text after the call.
bool WriteWhole(const std::string& path, const std::string& data, std::string& message) {
    std::string err;
    if (pfs::WriteFileAtomic(path, data, &err)) return true;
    message = "保存失敗" + path;
    return false;
}

// <userDir>/Site/<id><ext>; false with a message for an identifier that is no
// bare name.
bool UserSiteFile(const std::string& userDir, const std::string& id, const char* ext, std::string& path,
                  std::string& message) {
    std::string err;
    // The identifier is checked before it is joined to the folder, so "../demo" or "a/b" cannot
    // lead out of Site.
    if (!pfs::IsBareName(id, &err)) {
        message = "サイト識別子が正しくありません: " + id + " (" + err + ")";
        return false;
    }
    path = userDir + "/Site/" + id + ext;
    return true;
}

}  // namespace

bool ConvEntryToLinkPath(const TArCommon& rec, const TSiteRoots& roots, std::string& file, std::string& message) {
    const std::string name = rec.AcName;
    std::string err;
    // With a user the page lies in the site's _Zq folder: user "Guest" and entry "Order" give
    // "_Zq/Guest!Order.htm". Without one, "Parm=Guest!List" in folder "list" gives
    // "list/Guest!List.htm".
    if (rec.AcUser[0] != '\0') {
        std::string base;
        if (!ResolveSitePath("", roots, base, message)) return false;
        if (!roots.base.empty() && roots.base.back() == '/' && base != "/") base += "/";
        const std::string page = std::string(rec.AcUser) + "!" + name + ".htm";
        // The joined name is checked, so a separator in either the user or the entry is caught.
        if (!pfs::IsBareName(page, &err)) {
            message = "エントリ名が正しくありません: " + page + " (" + err + ")";
            return false;
        }
        file = base + "_Zq/" + page;
        return true;
    }
    const std::size_t eq = name.find('=');
    // Only the first "=" splits: "A=B=C" gives "B=C.htm", and a name without "=" is used whole.
    const std::string page = (eq == std::string::npos ? name : name.substr(eq + 1)) + ".htm";
    if (!pfs::IsBareName(page, &err)) {
        message = "エントリ名が正しくありません: " + page + " (" + err + ")";
        return false;
    }
    std::string folder;
    if (!ResolveSitePath(rec.AcPath, roots, folder, message)) return false;
    file = folder + "/" + page;
    return true;
}

std::vector<std::string> FileListPaths(const TSiteModel& m, int a, const TSiteRoots& roots, const TLogFn& log) {
    std::vector<std::string> files;
    // Record 0 is the site itself and never a page, hence the start at 1.
    for (int i = 1; i < m.Count(a); ++i) {
        const TArCommon& rec = m.Rec(a, i);
        if (m.IsHidden(a, i) || (rec.AcType != 1 && rec.AcType != 3)) continue;
        // These members are dropped without a log line, before the resolver sees them; a member
        // the resolver refuses is logged below.
        if (std::strchr(rec.AcName, '/') || IsWebAddress(rec.AcPath)) continue;
        std::string file, message;
        const bool ok = rec.AcType == 3 ? ConvEntryToLinkPath(rec, roots, file, message)
                                        : ResolveMember(rec, roots, file, message);
        if (!ok) {
            Log(log, " 対象外 " + message);
            continue;
        }
        NormalizePath(file);
        Log(log, " 対象OK  val:" + file);
        files.push_back(file);
    }
    return files;
}

bool MakeFileList(const TSiteModel& m, int a, const std::string& serverRoot, std::string& listFile,
                  std::string& message, const TLogFn& log) {
    std::string base;
    if (!SiteBaseFolder(m, a, base, message)) return false;
    listFile = base + "HTML.LST";
    std::string err;
    if (!pfs::MakeDirs(base, &err)) {
        message = "保存失敗" + listFile;
        return false;
    }
    Log(log, " glServerRoot:" + serverRoot);
    // The server root goes only into the member roots, not into the base found above. With
    // "/srv/www", a member "p.htm" in "/docs" becomes "/srv/www/docs/p.htm".
    TSiteRoots roots = m.Roots(a, serverRoot);
    std::string data;
    for (const std::string& file : FileListPaths(m, a, roots, log)) {
        std::string disk;
        // The indexer opens these names itself, so they must be in on-disk form. A name that
        // cannot be converted costs only its own line, and a site without pages still gets an
        // empty list.
        if (!pfs::ToDisk(file, disk, &err)) {
            Log(log, " 対象外 " + err);
            continue;
        }
        data += disk + "\n";
    }
    if (!WriteWhole(listFile, data, message)) return false;
    message = "保存完了 " + listFile;
    return true;
}

bool CopyMakeNamazuRC(const std::string& sysRoot, const std::string& userDir, const std::string& indexDir,
                      const std::string& id, std::string& message) {
    const std::string master = sysRoot + "/Setup/Namazu.rc";
    std::string target;
    if (!UserSiteFile(userDir, id, ".rc", target, message)) return false;
    std::string text;
    if (!pfs::ReadFile(master, text)) {
        message = "Cannot Open : " + master;
        return false;
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Splits at LF and remembers whether the line had a CR and an LF, so that both go back
        // exactly as found. At a last line without LF, end becomes the text size and pos passes
        // it, which ends the loop.
        std::size_t end = text.find('\n', pos);
        const bool lf = end != std::string::npos;
        if (!lf) end = text.size();
        std::string line = text.substr(pos, end - pos);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) line.pop_back();
        // When there is no blank, find gives npos and substr the whole line, so a bare "Index" is
        // replaced too, while "Indexer yes" has the first word "Indexer" and stays.
        if (line.substr(0, line.find(' ')) == "Index") line = "Index   " + indexDir;
        out += line + (cr ? "\r" : "") + (lf ? "\n" : "");
        pos = end + 1;
    }
    if (!WriteWhole(target, out, message)) return false;
    message = "保存完了 " + target;
    return true;
}

bool ExecMakeNamazu(const TSiteModel& m, int a, bool folderMode, const std::string& source, const TIndexJob& job,
                    TIndexResult& result, std::string& message, const TLogFn& log) {
    std::string base;
    if (!SiteBaseFolder(m, a, base, message)) return false;
    result.siteId = m.Rec(a, 0).AcTitle;
    // Stands for modes 0 and 1; the other modes replace it below.
    result.indexDir = base + "_NZ";
    Log(log, "識別:" + result.siteId + " dir:" + result.indexDir);
    const std::string list = source.empty() ? base + "HTML.LST" : source;
    if (job.mode == 0 || job.mode == 1) {
        result.rcName = result.siteId;
    } else if (job.mode == 2) {
        result.rcName = job.entryName;
        result.indexDir = job.staticDir + "/_NZ";
    } else {
        result.rcName = "_HTML";
        std::string folder = base;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // The trailing slashes are stripped first so that this folder lies beside the site:
        // "/w/site/" gives "/w/site_HTML/_NZ".
        folder += "_HTML";
        result.indexDir = folder + "/_NZ";
    }
    std::string err;
    // The same check comes again in CopyMakeNamazuRC, but here it refuses a bad name before the
    // indexer has run.
    if (!pfs::IsBareName(result.rcName, &err)) {
        message = "サイト識別子が正しくありません: " + result.rcName + " (" + err + ")";
        return false;
    }
    if (!pfs::MakeDirs(result.indexDir, &err)) {
        message = "Cannot Execute : " + result.indexDir + " (" + err + ")";
        return false;
    }
    const nmz::Result r = nmz::MakeIndex(job.run, !folderMode, list, result.indexDir, result.commandLine, message);
    Log(log, "  pgm: " + result.commandLine);
    if (r != nmz::Result::Ok) return false;
    if (!CopyMakeNamazuRC(m.sysRoot, m.pbUserDir, result.indexDir, result.rcName, message)) {
        // Lets the caller tell a built index without a configuration from a failed run, since both
        // return false.
        result.rcFailed = true;
        return false;
    }
    message = "OK 検索ＤＢ作成";
    return true;
}

std::string SiteMapText(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& siteUrl,
                        bool images) {
    std::string out = "#" + siteUrl + "\t" + (m.Count(a) > 0 ? m.Rec(a, 0).AcPath : "") + "\r\n";
    std::vector<int> level(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int p = nodes[i].parent;
        // A level is its parent's plus one, so parents have to come before their children; a
        // parent of -1 or a later position leaves level 0. Parents -1, 0, 1, 1 give levels 0, 1,
        // 2, 2. It is computed before the skip below, so nodes under a left-out one keep their
        // depth.
        if (p >= 0 && static_cast<std::size_t>(p) < i) level[i] = level[p] + 1;
        if (i == 0 || (nodes[i].image == 2 && !images)) continue;
        const int r = nodes[i].data;
        const bool rec = r >= 0 && r < m.Count(a);
        out += std::to_string(level[i]) + "\t" + nodes[i].text + "\t" + (rec ? m.Rec(a, r).AcName : "") + "\t" +
               (rec ? m.Rec(a, r).AcPath : "") + "\r\n";
    }
    return out + "0\r\n";
}

bool SaveSiteTree(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& siteUrl,
                  const std::string& userDir, const std::string& id, bool images, std::string& path,
                  std::string& message, const TLogFn& log) {
    if (!UserSiteFile(userDir, id, ".map", path, message)) return false;
    const std::string text = SiteMapText(m, a, nodes, siteUrl, images);
    Log(log, " 先頭:" + text.substr(0, text.find('\r')));
    if (!WriteWhole(path, text, message)) return false;
    message = "保存完了 " + path;
    return true;
}

std::string FolderDumpText(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, const std::string& id,
                           const std::string& base, const std::string& start) {
    std::string out = id + "\t" + std::to_string(m.Count(a)) + "\t" + base + "\t" + start + "\r\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int r = nodes[i].data;
        // Five tabs separate six empty record fields, so a node without a record has as many
        // columns as the others.
        std::string fields = "\t\t\t\t\t";
        if (r >= 0 && r < m.Count(a)) {
            const TArCommon& rec = m.Rec(a, r);
            fields = std::to_string(rec.AcType) + "\t" + std::to_string(rec.AcRenban) + "\t" +
                     std::to_string(rec.AcExtent) + "\t" + std::to_string(rec.AcOyaNo) + "\t" + rec.AcPath + "\t" +
                     rec.AcName;
        }
        out += std::to_string(i) + "\t" + fields + "\t" + nodes[i].text + "\r\n";
    }
    return out;
}

bool SaveFolderDump(const std::string& text, const std::string& userDir, const std::string& site, std::string& path,
                    std::string& message) {
    std::string err;
    if (!pfs::IsBareName(site, &err)) {
        message = "サイト名が正しくありません: " + site + " (" + err + ")";
        return false;
    }
    // path is set before the write and so names the target even when that fails; a refused site
    // name leaves it unchanged.
    path = userDir + "/" + site + ".tra";
    if (!pfs::WriteFileAtomic(path, text, &err)) {
        message = "CANNOT WRITE:" + path;
        return false;
    }
    message = "保存完了 " + path;
    return true;
}
