#pragma once
// What the site builder's frame uses of the site checker, until the checker's
// own windows exist: the path list ("SavePath.mst") that maps URL paths to
// local folders, the split of a static entry page's name, and the search
// (which reports that it is not available yet). Texts are Shift_JIS.
#include <string>
#include <utility>
#include <vector>

// The path window's data: a folder and rows of a key (a URL path) and a path.
class TFormPath {
public:
    // The folder the list file is read from; "SavePath.mst" is appended to it
    // directly (no separator is inserted).
    std::string EditFolder;
    std::vector<std::pair<std::string, std::string>> Rows;

    // Reads <EditFolder>SavePath.mst (key TAB path per line, CR LF or LF) into
    // the rows, clearing them first; the row with key "/" gives `rootPath`, a
    // row with an empty key `defaultPath`. False, with the rows unchanged, when
    // the file cannot be read.
    bool LoadPath(std::string& rootPath, std::string& defaultPath);
    // The local folder of a URL path (exact); false with `localPath` empty
    // when there is no such row.
    bool GetSavePath(const std::string& urlPath, std::string& localPath) const;
};

// The one path window of the program.
TFormPath* EnsureFormPath();

// The file-name part of `address` split at the first "!" into the user and
// the entry (up to its first "."); `userEntry` is "<user>!<entry>".
void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry);

// One hit of the last search: a title and a file or address (each up to 80
// bytes).
struct TKensakuHit {
    std::string title, file;
};
// KensakuKekka: the hits of the last search; empty until a search fills it.
std::vector<TKensakuHit>& KensakuKekka();

// The site search: not available in this build; false with a message.
bool KensakuExec(int kind, int resultForm, std::string& message, const std::string& siteUrl,
                 const std::string& keyword, const std::string& siteId, const std::string& indexDir);
