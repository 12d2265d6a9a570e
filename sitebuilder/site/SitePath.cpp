/*
 * Turns stored paths into absolute ones and back. The resolvers pick a root from the first
 * characters of a path and hand both to JoinBelow, which normalizes the joined text and then
 * checks that it still lies below the root. ResolveMember adds a file name to a resolved folder,
 * and StoreFolderPath goes the other way. A refusal returns false with a message and leaves the
 * output path untouched.
 */
#include "sitebuilder/site/SitePath.h"

#include "platform/fs/Fs.h"

namespace {

bool HasScheme(const std::string& s) { return s.find("://") != std::string::npos; }

// The mark must end the text or be followed by "/": "$SYSROOT/User" matches, "$SYSROOTX" counts as
// a relative path.
bool StartsWithMark(const std::string& p) {
    const std::size_t n = std::string(kSysRootMark).size();
    return p.compare(0, n, kSysRootMark) == 0 && (p.size() == n || p[n] == '/');
}

// root + "/" + rel, which must stay below root.
bool JoinBelow(const std::string& root, const std::string& rel, const char* what, std::string& out,
               std::string& message) {
    if (root.empty() || root[0] != '/') {
        message = std::string(what) + "がありません: " + rel;
        return false;
    }
    // The check needs the normalized text: "/s" and "a/../../x" join to "/s/a/../../x", which
    // becomes "/x" and is refused. An empty rel names the root itself.
    const std::string joined = pfs::Normalize(rel.empty() ? root : root + "/" + rel);
    if (!pfs::LiesBelow(root, joined)) {
        message = std::string(what) + "の外を指すパス: " + rel;
        return false;
    }
    out = joined;
    return true;
}

}  // namespace

bool ResolveSitePath(const std::string& acPath, const TSiteRoots& roots, std::string& out, std::string& message) {
    if (HasScheme(acPath)) {
        message = "ファイルではありません: " + acPath;
        return false;
    }
    if (StartsWithMark(acPath)) {
        const std::size_t n = std::string(kSysRootMark).size();
        return JoinBelow(roots.sysRoot, acPath.size() > n ? acPath.substr(n + 1) : std::string(),
                         "システムディレクトリ", out, message);
    }
    if (!acPath.empty() && acPath[0] == '/') return JoinBelow(roots.siteRoot, acPath.substr(1), "サイトのルート", out, message);
    std::string base = roots.base;
    if (StartsWithMark(base)) {
        TSiteRoots sys = roots;
        sys.base.clear();
        // The base starts with the mark here, so the inner call returns from the system root
        // branch and cannot recurse again.
        if (!ResolveSitePath(roots.base, sys, base, message)) return false;
    }
    return JoinBelow(base, acPath, "基準フォルダー", out, message);
}

bool ResolveMember(const TArCommon& rec, const TSiteRoots& roots, std::string& out, std::string& message) {
    std::string folder;
    if (!ResolveSitePath(rec.AcPath, roots, folder, message)) return false;
    if (rec.AcFolder) {
        out = folder;
        return true;
    }
    std::string err;
    // The name is appended after the folder was checked, so a "/" or ".." in it would lead out of
    // that folder.
    if (!pfs::IsBareName(rec.AcName, &err)) {
        message = "ファイル名が正しくありません: " + std::string(rec.AcName) + " (" + err + ")";
        return false;
    }
    out = folder + "/" + rec.AcName;
    return true;
}

bool StoreFolderPath(const std::string& folder, const TSiteRoots& roots, std::string& stored,
                     std::string& message) {
    const std::string f = pfs::Normalize(folder);
    std::string base;
    std::string ignored;
    // An empty path resolves to the base folder itself. The base is tried first, so a folder below
    // both roots is stored relative to the base.
    if (!roots.base.empty() && ResolveSitePath("", roots, base, ignored) && pfs::LiesBelow(base, f)) {
        // The cut drops the "/" after the base: "/s" and "/s/img" store "img". The base "/"
        // already ends in its slash, so there the cut is at 1.
        stored = f.size() > base.size() ? f.substr(base == "/" ? 1 : base.size() + 1) : std::string();
        return true;
    }
    if (!roots.sysRoot.empty() && pfs::LiesBelow(roots.sysRoot, f)) {
        stored = f.size() > roots.sysRoot.size() ? kSysRootMark + f.substr(roots.sysRoot.size())
                                                 : std::string(kSysRootMark);
        return true;
    }
    message = "基準フォルダーとシステムディレクトリの外のフォルダーは登録できません: " + folder;
    return false;
}

bool SetFullPathFile(const std::string& folder, const std::string& path, const std::string& serverRoot,
                     std::string& out, std::string& message) {
    if (HasScheme(path)) {
        message = "ファイルではありません: " + path;
        return false;
    }
    if (!path.empty() && path[0] == '/') return JoinBelow(serverRoot, path.substr(1), "サーバーのルート", out, message);
    return JoinBelow(folder, path, "フォルダー", out, message);
}
