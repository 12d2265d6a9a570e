#pragma once
// The one resolver of member paths. A record's `AcPath` is
//   - empty or relative: below the site's base folder (record 0's `AcName`);
//   - "$SYSROOT" or "$SYSROOT/<relative>": below the system root, resolved
//     against the current root when used;
//   - "/<path>": below the site's root (the web server's root for
//     SetFullPathFile), joined to it, never used alone.
// Every result is checked to lie below the root it was joined to; "..",
// a scheme ("http://") or a missing root is refused with a message.
#include <string>

#include "shared/core/TreeLine.h"

constexpr const char* kSysRootMark = "$SYSROOT";

struct TSiteRoots {
    std::string sysRoot;   // system root
    std::string base;      // base folder of the site (absolute, or "$SYSROOT/...")
    std::string siteRoot;  // local folder of the site's "/" (may be empty)
};

// The folder a stored path names.
bool ResolveSitePath(const std::string& acPath, const TSiteRoots& roots, std::string& out, std::string& message);

// The file (or, for a folder record, the folder) of a member: its folder
// from `AcPath` and, for a file, "/" and its bare `AcName`.
bool ResolveMember(const TArCommon& rec, const TSiteRoots& roots, std::string& out, std::string& message);

// The stored form of an absolute folder: relative below the base folder,
// "$SYSROOT/..." below the system root; refused (false) outside both.
bool StoreFolderPath(const std::string& folder, const TSiteRoots& roots, std::string& stored,
                     std::string& message);

// A path of a page's link: a leading "/" joins it to the server root, any
// other path to `folder`; "." and ".." are resolved and the result must lie
// below that root.
bool SetFullPathFile(const std::string& folder, const std::string& path, const std::string& serverRoot,
                     std::string& out, std::string& message);
