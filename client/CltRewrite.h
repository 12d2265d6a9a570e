#pragma once
// The record client's rewrite of a client definition, free of widgets: the
// "DBTYPE" line of the connection values, and the rewrite that keeps every
// line but the old "GRID" and "FormSize" lines (in their order), replaces a
// database source's "DBTYPE" line and appends the column widths and the
// window sizes. The file is replaced by a rename, so the old or the new file
// is in place at every step. Texts are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

// The connection values of the database source.
struct TDBLineValues {
    std::string server, database, table, user, password;
    bool dispDescending = false;  // the settings window's display-order box
};

// SetDatabaseLine: "DBTYPE", 1, server, database, table, user, the password
// in protected form, "on" or nothing; TAB-separated. False with a message
// when the password cannot be protected (nothing is then written in the
// clear).
bool SetDatabaseLine(const TDBLineValues& v, std::string& line, std::string& message);

// What the rewrite appends.
struct TCltSizes {
    std::vector<int> gridWidths;  // "GRID" lines: column number from 0 and width
    int formWidth = 0, formHeight = 0, bodyHeight = 0, noteHeight = 0;
};

// The rewritten text (CR LF lines): the lines of `text` in order without
// those beginning with "GRID" or "FormSize"; with `dbLine` a line beginning
// with "DBTYPE" becomes it; then the "GRID" lines and the "FormSize" line.
std::string RewriteCltText(const std::string& text, const std::string* dbLine, const TCltSizes& sizes);

// SaveConnectSize: rewrites the file `path`. The new text goes into a new
// temporary file of the same folder, which `rename` then moves over the
// definition; a failed step removes the temporary file and leaves the old
// definition as it was. message "設定保存完了 :" + path; "Cannot Read " +
// path; "Cannot Write " + the temporary file.
using TRenameFn = std::function<bool(const std::string& from, const std::string& to, std::string* err)>;
bool SaveConnectSize(const std::string& path, const std::string* dbLine, const TCltSizes& sizes,
                     std::string& message, const TRenameFn& rename = nullptr);
