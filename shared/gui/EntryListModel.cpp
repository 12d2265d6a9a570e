/*
 * Reads a user's entry files into lines and then chooses, deletes or registers entries by their
 * position in that listing. ListEntryFiles comes first, and again after User changes, because
 * paths are built from the current User while the indexes refer to the last listing. Each listing
 * drops the chosen entry. Status carries the outcome for the window, and further details go to the
 * log callback when one is set.
 */
#include "shared/gui/EntryListModel.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/FileUtil.h"

std::string TEntryListModel::GetListEntryName(int index) const {
    return index >= 0 && index < static_cast<int>(lines_.size()) ? lines_[index].entry : std::string();
}

std::string TEntryListModel::BuiltInUser(int index) {
    static const char* const kUsers[] = {"Form", "Demo", "Samp", "Model"};
    return index >= 0 && index < 4 ? kUsers[index] : std::string();
}

std::string TEntryListModel::ListFolder() const {
    // <user root>/<user>/Entry/_ names the user's folder two steps up.
    const std::string probe = GetEntryFileName(User, "_", "");
    // Folder must be a bare name, so the listed folder stays directly below the user's own.
    if (probe.empty() || !pfs::IsBareName(Folder)) return std::string();
    return pfs::Join(pfs::DirName(pfs::DirName(probe)), Folder);
}

bool TEntryListModel::ListEntryFiles() {
    // Cleared before the checks, so a failed listing leaves no lines or choice of an earlier user
    // behind.
    lines_.clear();
    Chosen.clear();
    std::string err;
    if (!pfs::IsBareName(User, &err)) {
        Status = "ユーザー名が正しくありません: " + User + " (" + err + ")";
        Log(Status);
        return false;
    }
    const std::string folder = ListFolder();
    // Stays in Status only when no file is found; otherwise the loop overwrites it with each file
    // name, ending on the last.
    Status = folder;
    if (folder.empty() || !pfs::MakeDirs(folder, &err)) {
        Status = "Cannot Create " + (folder.empty() ? User : folder);
        Log(Status + " " + err);
        return false;
    }
    std::vector<std::string> files;
    int count = 0;
    FindFiles(false, false, folder + "/*.ent", "", {".ent"}, count, files);
    // Gives the order by name; the order by date is made from the finished lines further down.
    std::sort(files.begin(), files.end());
    std::vector<TEntryListLine> byDate;
    for (const std::string& file : files) {
        Status = file;
        const std::string name = file.substr(0, file.find('.'));
        if (!pfs::IsBareName(name)) continue;
        // An underscore in the name marks a module here: "order_sub" is left out and "order"
        // stays.
        if (CheckModule && name.find('_') != std::string::npos) continue;
        TDateTime date = 0;
        GetFileTime(folder + "/" + file, date);
        std::string padded = name;
        // Short names are filled up so the comments line up; a name of more than 12 bytes is not
        // cut.
        if (padded.size() < 12) padded.resize(12, ' ');
        TEntryListLine l{FormatDateTime("yy/mm/dd", date) + "  " + padded + " " +
                             GetComment(folder + "/" + name + ".ess"),
                         name};
        (RadioHyouji == 1 ? byDate : lines_).push_back(std::move(l));
    }
    if (RadioHyouji == 1) {
        // Each line begins with yy/mm/dd, so sorting by text sorts by date, and the reversed copy
        // puts the newest first: 24/03/01 comes before 24/01/10. Entries of the same day come in
        // descending order of name.
        std::sort(byDate.begin(), byDate.end(),
                  [](const TEntryListLine& a, const TEntryListLine& b) { return a.line < b.line; });
        lines_.assign(byDate.rbegin(), byDate.rend());
    }
    return true;
}

void TEntryListModel::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    Chosen = lines_[index].entry;
    Status = Chosen;
}

int TEntryListModel::SakujoEntryList(const std::vector<int>& indexes) {
    Log("SakujoEntryList");
    int count = 0;
    std::vector<std::string> entries;
    // All names are looked up before anything is deleted, so every index refers to the listing the
    // caller saw.
    for (int i : indexes) entries.push_back(GetListEntryName(i));
    for (const std::string& entry : entries) {
        Log("SakujoEntry " + User + " " + entry);
        const std::string ent = GetEntryFileName(User, entry, ".ent");
        std::string err;
        // The ".ent" goes first. If it cannot be removed, the entry's other files are kept and it
        // is not counted.
        if (ent.empty() || !pfs::RemoveFile(ent, &err)) {
            Log("Cannot Delete " + (ent.empty() ? entry : ent) + " " + err);
            continue;
        }
        for (const char* ext : {".ess", ".ext"}) pfs::RemoveFile(GetEntryFileName(User, entry, ext));
        ++count;
    }
    ListEntryFiles();
    // Set after the listing, which writes its own text into Status.
    Status = "削除完了 " + std::to_string(count) + " 件 ";
    return count;
}

void TEntryListModel::DeleteEntryNow(int index) {
    const std::string entry = GetListEntryName(index);
    if (entry.empty()) return;
    Log("Delete " + User + " " + entry);
    for (const char* ext : {".ent", ".mst", ".ess", ".ext"}) {
        const std::string file = GetEntryFileName(User, entry, ext);
        if (!file.empty()) pfs::RemoveFile(file);
    }
    // The index is in range, since the name found for it was not empty. Later lines move up by
    // one, so indexes held by a caller no longer fit.
    lines_.erase(lines_.begin() + index);
    if (Chosen == entry) Chosen.clear();
}

bool TEntryListModel::RegisterModule(const std::string& moduleDir, std::string& box) {
    if (Chosen.empty()) {
        box = "エントリ名を指定してください";
        return false;
    }
    std::string message;
    // A failed copy leaves box untouched: the two paths go to Status and the reason to the log.
    if (!CopyEntryFile(moduleDir, User, Chosen, message)) {
        Status = GetEntryFileName(User, Chosen, ".ent") + " : " + pfs::Join(moduleDir, Chosen + ".ent");
        Log(message);
        return false;
    }
    Status = "登録完了 " + Chosen;
    return true;
}
