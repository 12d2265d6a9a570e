/*
 * Keeps a list of user folders with a check mark each, and moves it between memory and a text
 * file. LoadCheckList and MakeUserList both replace the shared items, from the file or from the
 * disk, and SaveCheckList writes out whatever they hold.
 */
#include "sitebuilder/site/UserList.h"

#include "platform/fs/Fs.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"

bool TUserList::LoadCheckList(const std::string& file, std::string& message) {
    if (log) log("LoadCheckList");
    std::string data;
    // Reading comes before the clear, so a failed read leaves the current list intact.
    if (!pfs::ReadFile(file, data)) {
        message = "Cannot Read:" + file;
        if (log) log(message);
        return false;
    }
    items.clear();
    for (const std::string& line : SplitLines(data)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        // The npos test must come first: npos + 1 wraps to 0, and a line "on" without a TAB would
        // otherwise count as checked.
        items.push_back({line.substr(0, tab), tab != std::string::npos && line.substr(tab + 1) == "on"});
    }
    return true;
}

bool TUserList::MakeUserList(const std::string& userDir) {
    if (log) log(".MakeUserList  Userdir:" + userDir);
    std::vector<std::string> names;
    int count = 0;
    FindFiles(false, false, userDir + "/*.*", "", {}, count, names);
    items.clear();
    static const char* const reserved[] = {"Entry", "Data", "HTML", "Module", "Images", "XML", "Site", "User", ".", ".."};
    for (const std::string& n : names) {
        if (log) log(n);
        // A name with a line break would become two entries once saved and loaded.
        if (!pfs::IsDir(userDir + "/" + n) || HasLineBreak(n)) continue;
        bool skip = false;
        for (const char* r : reserved) skip = skip || SameTextCI(n, r);
        if (!skip) items.push_back({n, false});
    }
    return !items.empty();
}

bool TUserList::SaveCheckList(const std::string& file, std::string& message) const {
    std::string data;
    // The TAB is written for unchecked users too.
    for (const Item& i : items) data += i.name + "\t" + (i.on ? "on" : "") + "\r\n";
    std::string err;
    if (!pfs::WriteFileAtomic(file, data, &err)) {
        message = "Cannot Write:" + file;
        return false;
    }
    return true;
}
