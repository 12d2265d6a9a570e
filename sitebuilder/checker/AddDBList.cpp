/*
 * Keeps a folder list in memory, moves it to and from a text file, and runs a caller's build over
 * chosen entries. Change and Delete share one remembered position, which Click sets and
 * range-checks. Edits reach the file only through Save.
 */
#include "sitebuilder/checker/AddDBList.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"

bool TAddDBList::Load(std::string& message) {
    std::string data;
    if (file.empty() || !pfs::ReadFile(file, data)) {
        message = "Cannot Load :" + file;
        return false;
    }
    dirs.clear();
    for (std::string& line : SplitLines(data))
        if (!line.empty()) dirs.push_back(std::move(line));
    // The old position could name a different folder in the reloaded list.
    clicked_ = -1;
    return true;
}

bool TAddDBList::Save(std::string& message) const {
    std::string data;
    for (const std::string& d : dirs) data += d + "\r\n";
    if (file.empty() || !pfs::WriteFileAtomic(file, data)) {
        message = "CANNOT SACE : " + file;
        return false;
    }
    return true;
}

bool TAddDBList::Add(const std::string& text) {
    if (text.empty()) return false;
    // Appending shifts no entry, so a remembered click stays valid.
    dirs.push_back(text);
    return true;
}

bool TAddDBList::Change(const std::string& text) {
    if (clicked_ < 0 || text.empty()) return false;
    dirs[clicked_] = text;
    return true;
}

bool TAddDBList::Delete() {
    if (clicked_ < 0) return false;
    dirs.erase(dirs.begin() + clicked_);
    clicked_ = -1;
    return true;
}

int TAddDBList::Update(const std::vector<int>& selected, const std::function<void(int mode)>& setMode,
                       const std::function<bool(const std::string& folder)>& build) const {
    if (setMode) setMode(3);
    std::vector<int> order = selected;
    std::sort(order.begin(), order.end());
    // unique drops only adjacent repeats, so the sort must come first: {3, 0, 3} becomes {0, 3}.
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // The list as it stood: a build lets the window answer meanwhile.
    const std::vector<std::string> folders = dirs;
    int built = 0;
    for (int i : order) {
        // A position outside the copy is skipped uncounted, while a missing or failing build ends
        // the loop.
        if (i < 0 || i >= static_cast<int>(folders.size())) continue;
        if (!build || !build(folders[i])) break;
        ++built;
    }
    return built;
}
