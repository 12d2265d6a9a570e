/*
 * Settles where an installation and its users' folders lie, by cutting "/"-separated Shift_JIS
 * paths. A stored root is taken as it is; otherwise FindSysRoot has SysRootRule cut the program
 * folder and accepts the result only after looking for Setup.dat on disk. UserRootRule, UserFolder
 * and GetModuleDir then build one on the other, from system root to a user's module folder.
 * BoardRoot goes the other way, from an output file back to its root. No state is kept between
 * calls.
 */
#include "shared/core/SysRoot.h"

#include "platform/fs/Fs.h"

std::string SysRootRule(const std::string& storedRoot, const std::string& programDir) {
    if (!storedRoot.empty()) return storedRoot;
    // Components are separated by "/"; a trail byte 0x2F cannot occur in
    // Shift_JIS, so a byte search is safe.
    std::size_t start = 0;
    // `start` may equal the size, which tests one last empty component; beyond it, compare would
    // throw.
    while (start <= programDir.size()) {
        std::size_t end = programDir.find('/', start);
        if (end == std::string::npos) end = programDir.size();
        if (programDir.compare(start, end - start, "Home") == 0) {
            // For "/opt/kel/Home" the match is at 9, so "/opt/kel/" is cut and then loses its
            // slash. "/Home/bin" keeps its single "/".
            std::string root = programDir.substr(0, start);
            while (root.size() > 1 && root.back() == '/') root.pop_back();
            return root.empty() ? "/" : root;
        }
        start = end + 1;
    }
    return programDir;
}

bool FindSysRoot(const std::string& storedRoot, const std::string& programDir, std::string& root) {
    root.clear();
    if (!storedRoot.empty()) {
        root = storedRoot;
        return true;
    }
    // The rule gives back the program folder unchanged when no component is "Home", so equality
    // below means nothing was cut.
    const std::string cut = SysRootRule("", programDir);
    if (cut == programDir || !pfs::IsFile(pfs::Join(pfs::Join(cut, "Home"), "Setup.dat"))) return false;
    root = cut;
    return true;
}

bool MakeSysRoot(const std::string& folder, std::string& message) {
    if (folder.empty() || folder[0] != '/') {
        message = "システムルートのフォルダーが正しくありません: " + folder;
        return false;
    }
    // A failure stops at that folder; those made before it stay, and a repeated call goes on from
    // them.
    for (const char* sub : {"Home/Tmp/Log", "User", "Log", "Tmp", "Setup", "Download", "Pattern"}) {
        const std::string dir = pfs::Join(folder, sub);
        std::string err;
        if (!pfs::MakeDirs(dir, &err)) {
            message = "フォルダーが作成できません: " + dir + " (" + err + ")";
            return false;
        }
    }
    return true;
}

std::string UserRootRule(const std::string& sysRoot, const std::string& storedUserRoot) {
    if (!storedUserRoot.empty()) return storedUserRoot;
    if (sysRoot.empty()) return std::string();
    return sysRoot.back() == '/' ? sysRoot + "User" : sysRoot + "/User";
}

std::string UserFolderName(const std::string& user) {
    // Three single-byte letters: no double-byte character can match.
    if (user.size() == 3 && (user[0] | 0x20) == 's' && (user[1] | 0x20) == 'y' && (user[2] | 0x20) == 's')
        return "Sys";
    return user;
}

std::string UserFolder(const std::string& userRoot, const std::string& user) {
    return pfs::Join(userRoot, UserFolderName(user));
}

std::string GetModuleDir(const std::string& userRoot, const std::string& moduleUser,
                         const std::string& currentUser) {
    return UserFolder(userRoot, moduleUser.empty() ? currentUser : moduleUser) + "/Module";
}

bool BoardRoot(const std::string& arg1, std::string& root, std::string& message) {
    if (arg1.empty() || arg1[0] != '/') {
        message = "output file is not a full path: " + arg1;
        return false;
    }
    const std::string path = pfs::Normalize(arg1);
    // The components are cut at "/", which is never a trail byte.
    std::size_t tmp = std::string::npos;
    // The search moves on by one byte, not five, so neighbouring matches may share a slash:
    // "/a/Tmp/Tmp/x" matches at 2 and 6, giving the root "/a/Tmp".
    for (std::size_t pos = path.find("/Tmp/"); pos != std::string::npos;
         pos = path.find("/Tmp/", pos + 1)) {
        tmp = pos;
    }
    if (tmp == std::string::npos) {
        message = "output file is not below a folder Tmp: " + arg1;
        return false;
    }
    if (tmp == 0) {
        message = "no root before the folder Tmp: " + arg1;
        return false;
    }
    root = path.substr(0, tmp);
    return true;
}
