/*
 * Lays out a thumbnail grid as plain numbers, lists a folder's pictures and copies one picture
 * from a user to another. The layout and name functions keep no state. The clip does: Remember
 * stores mode, file and user, and the next Paste uses up the mode before it checks anything, so a
 * second paste needs a new Remember.
 */
#include "sitebuilder/frame/FuImages.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "sitebuilder/site/SiteShow.h"

TImageGridLayout MakeImageGrid(int count, int columns, int cellSize, int labelHeight, bool stretch) {
    TImageGridLayout g;
    if (columns < 1) columns = 1;
    int left = 0, top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (i % columns != 0) {
                left += cellSize;
            } else {
                left = 0;
                // The row step leaves labelHeight out: with cells of 100 the rows start at 0, 118
                // and 236, and a label starts 102 below its row, which gives it 16 before the next
                // one.
                top += cellSize + 18;
            }
        }
        TImageCell c;
        c.left = left;
        c.top = top;
        if (stretch) {
            c.picWidth = std::max(0, cellSize - 4);
            c.picHeight = std::max(0, cellSize - 4);
        }
        c.picTop = 2;
        c.labelLeft = left + 4;
        c.labelTop = top + cellSize + 2;
        // With a count of 0 this never runs, so the panel is 10 high.
        bottom = std::max(bottom, c.labelTop + labelHeight);
        g.cells.push_back(c);
    }
    g.panelHeight = bottom + 10;
    return g;
}

bool IsGridPicture(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    // The cast to unsigned char matters for multi-byte names: tolower is undefined for negative
    // values.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".gif" || ext == ".jpg" || ext == ".png";
}

std::vector<std::string> ImageFolderList(const std::string& folder) {
    std::vector<std::string> list;
    int count = 0;
    std::vector<std::string> found;
    FindFiles(true, true, pfs::Join(folder, "*.*"), "", {".jpg", ".png", ".gif", ".bmp"}, count, found);
    // Built through the same Join as the search pattern, so a folder given with a trailing "/"
    // yields the same relative names.
    const std::string head = pfs::DirName(pfs::Join(folder, "*.*")) + "/";
    for (const std::string& f : found) {
        if (f.empty() || f.back() == '/' || f.compare(0, head.size(), head) != 0) continue;  // sub-folders
        list.push_back(f.substr(head.size()));
    }
    std::sort(list.begin(), list.end());
    return list;
}

std::string GridFilePath(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return pfs::Join(folder, name);
}

void TPictureClip::Remember(TMode mode, const std::string& file, const std::string& user, std::string& status) {
    // An empty file means there is nothing to paste, whatever mode was asked for.
    mode_ = file.empty() ? kNone : mode;
    file_ = file;
    user_ = user;
    status = mode == kCut ? "切り取り開始" : "コピー開始 ";
}

TPictureClip::TPaste TPictureClip::Paste(const std::string& targetUser, std::string& status, std::string& copied) {
    const TMode mode = mode_;
    // Cleared first, so each way out below ends the paste mode.
    mode_ = kNone;
    if (mode == kNone) return TPaste::Nothing;
    const std::string name = pfs::BaseName(file_);
    if (targetUser == user_) {
        if (log) log(" 同一ユーザー");
        return TPaste::SameUser;
    }
    std::string dir, message, err;
    // Set before the checks, so the failing returns below need no status of their own.
    status = "コピー失敗" + name;
    if (!UserImageDir(sysRoot, targetUser, dir, message)) {
        if (log) log(message);
        return TPaste::Failed;
    }
    const std::string to = dir + "/" + name;
    // An existing target stops the chain before anything is made or copied and leaves `err` empty,
    // which is how the log line below tells it from a file error.
    if (pfs::Exists(to) || !pfs::MakeDirs(dir, &err) || !pfs::CopyFile(file_, to, &err)) {
        if (log) log(err.empty() ? " Exists:" + to : err);
        return TPaste::Failed;
    }
    status = "コピー完了" + name;
    copied = to;
    // The source goes only after a successful copy; if removing it fails, that is logged, both
    // files stay and the result is still Copied.
    if (mode == kCut && !pfs::RemoveFile(file_, &err) && log) log(err);
    return TPaste::Copied;
}
