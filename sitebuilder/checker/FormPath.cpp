/*
 * Loads the table that maps URL paths to local folders and answers lookups in it, and splits entry
 * page names into user and entry. The table and the search hits are function-local statics, built
 * on first use and shared by all callers.
 */
#include "sitebuilder/checker/FormPath.h"

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"

// With several "/" rows the last one sets rootPath, while GetSavePath answers with the first.
// Without such a row rootPath keeps the caller's value.
bool TFormPath::LoadPath(std::string& rootPath, std::string& defaultPath) {
    std::string data;
    if (!pfs::ReadFile(EditFolder + "SavePath.mst", data)) return false;
    Rows.clear();
    for (const std::string& line : SplitLines(data)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        std::string key = tab == std::string::npos ? line : line.substr(0, tab);
        std::string path = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        if (key == "/") rootPath = path;
        if (key.empty()) defaultPath = path;
        Rows.emplace_back(std::move(key), std::move(path));
    }
    return true;
}

bool TFormPath::GetSavePath(const std::string& urlPath, std::string& localPath) const {
    for (const auto& row : Rows) {
        if (row.first == urlPath) {
            localPath = row.second;
            return true;
        }
    }
    localPath.clear();
    return false;
}

TFormPath* EnsureFormPath() {
    static TFormPath path;
    return &path;
}

// "u1!e2.htm" gives user "u1", entry "e2" and userEntry "u1!e2". Without a "!", "top.htm" is
// wholly the user, entry is empty and userEntry is "top.htm!".
void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry) {
    const std::string name = pfs::BaseName(address);
    const std::size_t bang = name.find('!');
    user = bang == std::string::npos ? name : name.substr(0, bang);
    entry = bang == std::string::npos ? std::string() : name.substr(bang + 1);
    entry = entry.substr(0, entry.find('.'));
    userEntry = user + "!" + entry;
}

bool KensakuExec(int, int, std::string& message, const std::string&, const std::string&,
                 const std::string&, const std::string&) {
    KensakuKekka().clear();
    message = "サイト検索はまだ使えません";
    return false;
}

std::vector<TKensakuHit>& KensakuKekka() {
    static std::vector<TKensakuHit> hits;
    return hits;
}
