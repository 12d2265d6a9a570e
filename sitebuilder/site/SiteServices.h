#pragma once
// The small path and URL services of the site trees, also used by the site
// checker. Texts are Shift_JIS; paths use "/".
#include <string>

// One hit of a site search: a title and a file or address.
struct TKensakuHit {
    std::string title, file;
};

// Member type of a link style: "HTML" 1, "CGI" 6, "GIF"/"JPEG"/"PNG" 2,
// "PDF"/"MIDI"/"REF"/"FLASH" 5, "ENTRY" 3, every other style 0.
int GetStyleImageIndex(const std::string& style);

// User and entry of an entry address: the text after the first "Parm="
// (any case) split at its first "!" (else its first "$"), the entry up to the
// first "&"; `joined` is user + "!" + entry.
void BunkaiUserEntry(const std::string& url, std::string& user, std::string& entry, std::string& joined);

// Folder, file and folder with its trailing "/" of a path: a text holding
// "//" (an address) is the file as a whole; a text without "/" is the file;
// otherwise the folder is the text before the last "/", the file the text
// after it, and `slashFolder` the folder with its "/".
void GetHTMLPath(const std::string& path, std::string& folder, std::string& file, std::string& slashFolder);

// "//" becomes "/" until none is left, except in a leading "scheme://";
// then one trailing "/" is dropped.
void NormalizePath(std::string& path);

// The title of a local page: false, with an empty title, for a text with a
// scheme ("http://"), a file that cannot be read, or a page without a title.
bool GetHTMLTitle(const std::string& file, std::string& title);

// The page that shows a folder in the browser: its path as the heading and
// one row per member (folders first, each with "/"), the name linked to the
// member relative to the folder, its size in bytes (empty for a folder) and
// its date "yyyy/mm/dd hh:nn"; names are escaped. False, with the page
// empty, when the folder cannot be listed.
bool FolderListingPage(const std::string& folder, std::string& page);

// Image and type by the lower-cased extension: ".htm"/".html" 17 and 1,
// ".dat" 16 and 4, ".gif"/".jpg"/".jpeg"/".bmp"/".png" 2 and 2; any other
// extension image 15 with `type` unchanged.
void GetFileType(const std::string& name, int& image, int& type);

// Images of the trees' image list per member type 0..8 (others as 0).
int TypeImage(int type);
int TypeSelectedImage(int type);
// The label of a member type ("----", "HTML", ... "ＡＰフォルダー").
const char* TypeLabel(int type);
// The colour of the member panel's drag button per member type: blue, red,
// yellow, black, aqua, green, olive, navy for types 1 to 8 ("#RRGGBB"); empty
// (the button's own face) for type 0 and others.
const char* TypeDragColor(int type);
