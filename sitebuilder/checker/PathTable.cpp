/*
 * Keeps the path table in memory and on disk. LoadSavePath fills Rows, GetSavePath and
 * ConvVirtualPath walk them from the front, and Save writes them back in the same order, so row
 * order decides both which duplicate is found and how a path is rewritten.
 */
#include "sitebuilder/checker/PathTable.h"

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"

bool TPathTable::LoadSavePath(std::string& rootPath, std::string& emptyKeyPath) {
    std::string data;
    // Both failures return before Rows is cleared, which is what keeps the old rows.
    if (userDir.empty() || !pfs::ReadFile(FileName(), data)) return false;
    Rows.clear();
    for (const std::string& line : SplitLines(data)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        std::string key = tab == std::string::npos ? line : line.substr(0, tab);
        std::string path = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // Without such a row the caller's value stays as it was. Both copies must be taken before
        // the moves below empty the strings.
        if (key == "/") rootPath = path;
        if (key.empty()) emptyKeyPath = path;
        Rows.emplace_back(std::move(key), std::move(path));
    }
    return true;
}

bool TPathTable::GetSavePath(const std::string& urlPath, std::string& localPath) const {
    for (const auto& row : Rows) {
        if (row.first == urlPath) {
            localPath = row.second;
            return true;
        }
    }
    localPath.clear();
    return false;
}

bool TPathTable::ConvVirtualPath(std::string& path) const {
    const std::string before = path;
    for (const auto& row : Rows) {
        if (row.first == "/") continue;
        const std::string key = !row.first.empty() && row.first[0] == '/' ? row.first.substr(1) : row.first;
        if (key.empty() || path.find(key) == std::string::npos) continue;
        // The exact-case test above guarantees a hit here, so `at` is a valid position for substr.
        const std::size_t at = FindCI(key, path);
        path = path.substr(0, at) + row.second + path.substr(at + key.size());
    }
    if (log) log(".ConvVirtualPath :" + before + "  => :" + path);
    return true;
}

bool TPathTable::Save(std::string& message) const {
    std::string data;
    // A row loaded without a TAB gains one: "bare" is written as "bare\t".
    for (const auto& row : Rows) data += row.first + "\t" + row.second + "\r\n";
    std::string err;
    if (userDir.empty() || !pfs::WriteFileAtomic(FileName(), data, &err)) {
        message = "Cannot Write " + FileName() + " " + err;
        return false;
    }
    return true;
}

TPathTable& PathTable() {
    static TPathTable table;
    return table;
}
