#pragma once
// The URL path table of a folder crawl: rows of a URL path prefix and the
// local folder it stands for, in file order (duplicates allowed), kept in
// "<user folder>SavePath.mst" (the user folder without a trailing "/", so
// for the user Guest the file is User/GuestSavePath.mst). One line per row:
// the URL path, TAB, the local path. Texts are Shift_JIS.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TPathTable {
public:
    // The current user's folder; "SavePath.mst" is appended directly.
    std::string userDir;
    std::vector<std::pair<std::string, std::string>> Rows;
    std::function<void(const std::string&)> log;

    std::string FileName() const { return userDir + "SavePath.mst"; }

    // LoadSavePath: clears the rows and reads the file (CR LF or LF; a line
    // without TAB is a URL path with an empty local path); the local path of
    // the row "/" goes to `rootPath`, that of a row with an empty URL path to
    // `emptyKeyPath` (the last such row wins). False, the rows unchanged, when
    // the file cannot be read.
    bool LoadSavePath(std::string& rootPath, std::string& emptyKeyPath);
    // The local path of the first row whose URL path equals `urlPath`
    // (case-sensitive); false with `localPath` empty when there is none.
    bool GetSavePath(const std::string& urlPath, std::string& localPath) const;
    // Applies every row but "/" in order, each once to the result of the
    // ones before: its key is the URL path without one leading "/"; when the
    // path holds the key (exact case), the key's first occurrence (found
    // without regard to case) is replaced by the local path. An empty key
    // matches nothing. Always true.
    bool ConvVirtualPath(std::string& path) const;
    // Rewrites the file from the rows (CR LF lines); false with a message
    // when it cannot be written.
    bool Save(std::string& message) const;
};

// The one path table of the program (the path window and the crawl share it).
TPathTable& PathTable();
