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

// <root>/User, or the stored user root when it is not empty.
std::string UserRootRule(const std::string& sysRoot, const std::string& storedUserRoot);

// The user of a fresh installation.
inline const char* DefaultUserName() { return "Guest"; }
