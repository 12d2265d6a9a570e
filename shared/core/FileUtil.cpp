/*
 * Looks up file dates and sizes, matches wildcard masks, lists and tidies folders, and sorts names
 * by extension. A failed lookup comes back as false or 0, and a folder that cannot be listed
 * counts as having nothing to add or remove. The folder walks go depth first and test for a
 * symbolic link before they descend, so a link back to a parent cannot trap them. LowerExtension
 * is the common base of the picture and kind checks and of the extension filter in FindFiles, so
 * they agree on what the extension of a name is.
 */
#include "shared/core/FileUtil.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

namespace {

// A plain byte search is enough: "*" and "?" lie below 0x40, where Shift_JIS trail bytes begin, so
// neither can be half of a character.
bool HasWildcard(const std::string& s) {
    return s.find('*') != std::string::npos || s.find('?') != std::string::npos;
}

// Wildcard match on byte offsets of two length-counted texts, character-wise.
bool MatchFrom(const std::string& name, std::size_t n, const std::string& pat, std::size_t p) {
    // n and p must both stand at the start of a character, so each step moves them by a whole one,
    // 1 or 2 bytes.
    while (p < pat.size()) {
        if (pat[p] == '*') {
            while (p < pat.size() && pat[p] == '*') ++p;
            if (p == pat.size()) return true;
            // Tries the rest of the pattern at each character from n on. For "a.html" and "*.htm"
            // the rest ".htm" fits at offset 1 but leaves "l" over, so that try fails in the final
            // length test and the loop runs out: no match.
            for (std::size_t i = n;; i += JIsLeadByte(name, i) ? 2 : 1) {
                if (MatchFrom(name, i, pat, p)) return true;
                if (i >= name.size()) return false;
            }
        }
        if (n >= name.size()) return false;
        const std::size_t nl = JIsLeadByte(name, n) ? 2 : 1;
        if (pat[p] == '?') {
            ++p;
        } else {
            const std::size_t pl = JIsLeadByte(pat, p) ? 2 : 1;
            if (nl != pl || name.compare(n, nl, pat, p, pl) != 0) return false;
            p += pl;
        }
        n += nl;
    }
    return n == name.size();
}

}  // namespace

bool GetFileDate(const std::string& file, TDateTime& date) {
    pfs::FileInfo info;
    if (!pfs::Stat(file, info) || !info.exists || info.isDir) return false;
    date = UnixToDateTime(info.mtime, info.mtimeNsec);
    return true;
}

bool GetFileTime(const std::string& file, TDateTime& date) { return GetFileDate(file, date); }

std::int64_t FileSizeOf(const std::string& file) {
    pfs::FileInfo info;
    if (!pfs::Stat(file, info) || !info.exists || info.isDir) return 0;
    return info.size;
}

bool MatchFileMask(const std::string& name, const std::string& pattern) {
    // The matcher would demand a real dot for "*.*", and a name such as "noext" has none.
    if (pattern == "*.*" || pattern == "*") return true;
    return MatchFrom(name, 0, pattern, 0);
}

void FindFiles(bool recurse, bool fullPath, const std::string& mask, const std::string& prefix,
               const std::vector<std::string>& extensions, int& count,
               std::vector<std::string>& list, const std::function<void()>& onEntry) {
    const std::string folder = pfs::DirName(mask);
    std::string pattern = pfs::BaseName(mask);
    if (pattern.empty()) pattern = "*.*";

    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(folder.empty() ? std::string(".") : folder, entries)) return;

    const bool allEntries = extensions.empty();
    const std::string lowPrefix = JLowerCase(prefix);
    auto add = [&](const std::string& line) {
        list.push_back(line);
        ++count;
    };

    if (allEntries) {
        // The folder's own "." and ".." entries, as a folder search returns them.
        for (const char* dots : {".", ".."}) {
            if (MatchFileMask(dots, pattern)) add(dots);
        }
    }
    for (const pfs::DirEntry& e : entries) {
        if (onEntry) onEntry();
        if (!MatchFileMask(e.name, pattern)) continue;
        if (allEntries) add(e.name);
        // Stands after the bare-name listing, which includes links, and before the folder branch,
        // which must not enter them.
        if (e.isLink) continue;
        if (e.isDir) {
            if (e.name[0] == '.') continue;
            const std::string sub = pfs::Join(folder, e.name);
            // Without extensions the sub-folder has already been added by its bare name, so it
            // then appears twice.
            if (fullPath) add(sub + "/");
            if (recurse) FindFiles(recurse, fullPath, sub + "/*.*", prefix, extensions, count, list, onEntry);
            continue;
        }
        if (allEntries) continue;
        // "." is never a trail byte.
        const std::string ext = e.name.find('.') == std::string::npos ? std::string() : "." + LowerExtension(e.name);
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        if (!lowPrefix.empty() && JStartsWith(JLowerCase(e.name).c_str(), lowPrefix.c_str()) == nullptr) continue;
        add(fullPath ? pfs::Join(folder, e.name) : e.name);
    }
}

namespace {

int RemoveBelow(const std::string& folder) {
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(folder, entries)) return 0;
    int removed = 0;
    for (const pfs::DirEntry& e : entries) {
        if (!e.isDir || e.isLink || e.name[0] == '.') continue;
        const std::string sub = pfs::Join(folder, e.name);
        // Its own empty sub-folders first, so that it can empty in turn.
        removed += RemoveBelow(sub);
        // Emptiness is not tested here; the code relies on pfs::RemoveDir failing for a folder
        // that still holds something.
        if (pfs::RemoveDir(sub)) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveEmptyDirs(const std::string& maskOrFolder) {
    std::string folder = maskOrFolder;
    if (HasWildcard(pfs::BaseName(folder))) folder = pfs::DirName(folder);
    folder = pfs::Normalize(folder);
    if (folder.empty()) return 0;
    return RemoveBelow(folder);
}

int RemoveStaleFiles(const std::string& dir, const std::function<bool(const std::string& name)>& match,
                     long maxAgeSeconds, std::time_t now) {
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(dir, entries)) return 0;
    int removed = 0;
    for (const pfs::DirEntry& e : entries) {
        if (e.isDir || e.isLink || !match(e.name)) continue;
        const std::string path = pfs::Join(dir, e.name);
        pfs::FileInfo info;
        // The file is looked at again just before its removal, as it may have changed since the
        // listing. With now 1000 and a limit of 600, a time of 400 is removed and 401 is kept.
        if (!pfs::LStat(path, info) || !info.isFile || info.mtime > now - maxAgeSeconds) continue;
        if (pfs::RemoveFile(path)) ++removed;
    }
    return removed;
}

std::string LowerExtension(const std::string& name) {
    // Dots in folder names must not count: "dir.jpg/noext" has no extension.
    const std::string base = pfs::BaseName(name);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? std::string() : JLowerCase(base.substr(dot + 1));
}

bool IsPictureFileName(const std::string& name) {
    const std::string ext = LowerExtension(name);
    return ext == "jpg" || ext == "jpeg" || ext == "gif" || ext == "png" || ext == "bmp";
}

std::string GetExtent(const std::string& name) {
    const std::string ext = LowerExtension(name);
    if (ext == "jpg" || ext == "jpeg") return ".jpg";
    if (ext == "gif" || ext == "bmp" || ext == "png") return "." + ext;
    return std::string();
}

bool ConvImagePath(const std::string& webPath, const std::string& imagesDir, std::string& file) {
    file.clear();
    if (webPath.compare(0, 4, "/Usr") != 0) {
        file = webPath;
        return true;
    }
    const std::string last = pfs::BaseName(webPath);
    // Only the last piece is used, so ".." further forward has no effect; as the last piece it is
    // refused.
    if (!pfs::IsBareName(last)) return false;
    file = pfs::Join(imagesDir, last);
    return true;
}

// IsThumbnailKind relies on these numbers, so a changed or added kind has to be matched there.
int GetFileKind(const std::string& name) {
    const std::string ext = LowerExtension(name);
    if (ext == "jpg" || ext == "jpeg") return 1;
    if (ext == "gif") return 2;
    if (ext == "bmp") return 3;
    if (ext == "htm" || ext == "html") return 4;
    if (ext == "png") return 5;
    return 0;
}
