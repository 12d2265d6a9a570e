#pragma once
// File helpers every program is built with: file dates and sizes, file
// listing with sub-folders, and the removal of empty folders. Paths are Shift_JIS with "/"
// as separator; all access goes through platform/fs. Symbolic links are never
// followed into: a link is not searched and not removed.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/DateTime.h"

// The file's last modification time (local time) as a date-time; false, with
// `date` untouched, when there is no such file (a folder is no file).
bool GetFileDate(const std::string& file, TDateTime& date);
bool GetFileTime(const std::string& file, TDateTime& date);

// The file's size in bytes; 0 when there is no such file.
std::int64_t FileSizeOf(const std::string& file);

// True when `pattern` (wildcards "*" and "?", each standing for whole
// characters) matches `name`, case-sensitively; "*.*" and "*" match every name.
bool MatchFileMask(const std::string& name, const std::string& pattern);

// Lists the entries of the folder of `mask` (a path whose last component may
// hold wildcards, such as "/site/*.*") that the last component matches,
// appending to `list` and adding 1 to `count` for each line appended:
// - with extensions (lower-case, with their dot: ".htm"), a file is listed
//   when its lower-cased extension (from its last ".") equals one of them
//   exactly and, when `prefix` is not empty, its lower-cased name begins with
//   the lower-cased prefix: as folder + "/" + name when `fullPath`, else as
//   the bare name; a symbolic link is not listed;
// - with no extensions every entry, also "." and ".." and symbolic links, is
//   listed by its bare name;
// - when `fullPath`, each sub-folder whose name does not begin with "." is
//   listed as folder + "/" + name + "/";
// - with `recurse`, each such sub-folder is searched the same way with the
//   mask sub-folder + "/*.*", to any depth.
// A symbolic link is never a sub-folder: it is neither listed as one nor
// searched. A missing folder adds nothing. Entries come in name-byte order.
// `onEntry`, when given, runs once for every entry read (so that a window
// can let its pending messages run during a long search).
void FindFiles(bool recurse, bool fullPath, const std::string& mask, const std::string& prefix,
               const std::vector<std::string>& extensions, int& count,
               std::vector<std::string>& list, const std::function<void()>& onEntry = nullptr);

// Removes the empty folders below a folder, given as the folder itself or as
// a mask in it ("/site/*.*"); the folder itself always stays. Sub-folders
// whose names begin with "." are skipped (neither removed nor searched), so
// a folder holding one is not empty; a folder that empties because its own
// sub-folders went is removed too (a/b/c: c, then b, then a). A symbolic link
// is neither removed nor followed. A folder that cannot be removed is passed
// over without a message. Returns the number of folders removed.
int RemoveEmptyDirs(const std::string& maskOrFolder);

// Removes the files of the folder `dir` whose bare names `match` accepts and
// whose modification time lies more than `maxAgeSeconds` before `now`
// (seconds since 1970): the leftovers of writers that stopped. Folders and
// symbolic links are passed over, and a file that cannot be removed too.
// Returns the number of files removed.
int RemoveStaleFiles(const std::string& dir, const std::function<bool(const std::string& name)>& match,
                     long maxAgeSeconds, std::time_t now);

// How old a leftover temporary file must be before a writer removes it: no
// live writer takes this long.
constexpr long kStaleSeconds = 10 * 60;

// ---- Picture files --------------------------------------------------------------------

// The extension of a file name: the part of its last component after the last
// ".", with its ASCII letters lowered, without the dot; empty when there is
// none. The last extension decides everywhere a file's kind is judged by its
// name ("a.b.jpg" is a "jpg").
std::string LowerExtension(const std::string& name);

// True for the picture files a person may choose or drop: the extension
// (LowerExtension) is "jpg", "jpeg", "gif", "png" or "bmp".
bool IsPictureFileName(const std::string& name);

// The stored extension of a picture (GetExtent): ".jpg" for "jpg" and
// "jpeg", ".gif", ".bmp" and ".png" as they are, the empty text for any other.
std::string GetExtent(const std::string& name);

// The file of a picture path of the web server side (ConvImagePath): a path
// beginning with "/Usr" names the file of its last piece (after the last "/")
// in the folder `imagesDir` (the current user's Images folder, whoever the
// path names). False, with `file` empty, when that piece is no bare name.
// Any other text is the file as it stands (true).
bool ConvImagePath(const std::string& webPath, const std::string& imagesDir, std::string& file);

// The kind of a file by its last extension, without regard to case: ".jpg"
// and ".jpeg" 1, ".gif" 2, ".bmp" 3, ".htm" and ".html" 4, ".png" 5, any
// other (or none) 0.
int GetFileKind(const std::string& name);
// The kinds the picture choosers show as thumbnails (1, 2 and 5).
inline bool IsThumbnailKind(int kind) { return kind == 1 || kind == 2 || kind == 5; }
