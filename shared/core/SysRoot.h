#pragma once
// The system root rule a desktop program (and the mail sender) settles at
// start: the stored "sys_ROOT" value when it is not empty; else the program's
// own folder cut before its first path component named exactly "Home" (so
// "/home/..." never matches); else the program's own folder. The user root is
// the folder User below the system root unless a user root is stored; the
// default user is "Guest". Paths are Shift_JIS with "/" as separator.
#include <string>

// The system root from the stored value and the program folder. A program
// folder whose first component is "Home" gives "/".
std::string SysRootRule(const std::string& storedRoot, const std::string& programDir);

// True when a desktop program finds its system root set up: the stored root
// when it is not empty, else the root the rule cuts from a program folder
// below a component "Home" when that root holds "Home/Setup.dat". False
// otherwise, with `root` empty: the program's own folder is never taken for
// a root unasked.
bool FindSysRoot(const std::string& storedRoot, const std::string& programDir, std::string& root);

// Makes the folders of a system root in `folder` (Home, Home/Tmp/Log, User,
// Log, Tmp, Setup, Download, Pattern); folders that exist are kept. False
// with a message when `folder` is not a full path or a folder cannot be made.
bool MakeSysRoot(const std::string& folder, std::string& message);

// <root>/User, or the stored user root when it is not empty.
std::string UserRootRule(const std::string& sysRoot, const std::string& storedUserRoot);

// The user of a fresh installation.
inline const char* DefaultUserName() { return "Guest"; }

// The folder name of a user below the user root. Folder names have one
// spelling: the module user "SYS" is the folder "Sys" (whatever the case of
// its letters, as they all named one folder where the system began); any
// other user's folder takes the user's name as it is.
std::string UserFolderName(const std::string& user);
// The folder of `user` below the user root: userRoot + "/" + UserFolderName(user).
std::string UserFolder(const std::string& userRoot, const std::string& user);

// The module folder both the site builder and the data manager copy entries
// into: <user root>/<folder of the module user>/Module, the module user being
// `moduleUser` (the setting "fmFwSetup.EditModule", "SYS" by default, which
// is the folder Sys), else the current user.
std::string GetModuleDir(const std::string& userRoot, const std::string& moduleUser,
                         const std::string& currentUser);

// The root of a run started by the front program, from its argument 1 (the
// output file in <root>/Tmp): the normalised path before its last component
// named exactly "Tmp" (whole component, case-sensitive), which must have a
// file name after it. False, with a message, when the path is not absolute,
// has no such component or the root would be empty.
bool BoardRoot(const std::string& arg1, std::string& root, std::string& message);
