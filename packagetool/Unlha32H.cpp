/*
 * Carries out the archiver's command texts through platform/lha. Unlha has the text split by
 * ParseUnlhaCommand, gathers files with UnlhaMatchingFiles when packing, calls the matching plha
 * function, and hands back a result code and a report text. The program name, idle hook and time
 * limit live in one runOptions shared by the whole process, so LoadUnlha32 and the setters affect
 * every later run.
 */
#include "packagetool/Unlha32H.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/Fs.h"
#include "platform/lha/Lha.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"

// The size is fixed by the header: a name too many does not compile, while one too few would leave
// a null pointer at the end.
const char* const kUnlhaFunctionNames[kUnlhaFunctionCount] = {
    "UnlhaGetVersion",       "UnlhaGetRunning",          "UnlhaGetBackGroundMode",
    "UnlhaSetBackGroundMode", "UnlhaGetCursorMode",      "UnlhaSetCursorMode",
    "UnlhaGetCursorInterval", "UnlhaSetCursorInterval",  "Unlha",
    "UnlhaCheckArchive",     "UnlhaGetFileCount",        "UnlhaQueryFunctionList",
    "UnlhaConfigDialog",     "UnlhaOpenArchive",         "UnlhaCloseArchive",
    "UnlhaFindFirst",        "UnlhaFindNext",            "UnlhaGetArcFileName",
    "UnlhaGetArcFileSize",   "UnlhaGetArcOriginalSize",  "UnlhaGetArcCompressedSize",
    "UnlhaGetArcRatio",      "UnlhaGetArcDate",          "UnlhaGetArcTime",
    "UnlhaGetArcOSType",     "UnlhaGetFileName",         "UnlhaGetMethod",
    "UnlhaGetOriginalSize",  "UnlhaGetCompressedSize",   "UnlhaGetRatio",
    "UnlhaGetDate",          "UnlhaGetTime",             "UnlhaGetWriteTime",
    "UnlhaGetCreateTime",    "UnlhaGetAccessTime",       "UnlhaGetCRC",
    "UnlhaGetAttribute",     "UnlhaGetOSType",           "UnlhaSetOwnerWindow",
    "UnlhaClearOwnerWindow",
};

namespace {

bool loaded = false;
bool cursorMode = true;
plha::RunOptions runOptions;

// Leaving out a default case lets a compiler warn when plha::Result gains a value; until it is
// handled here, it counts as a failure.
int ResultCode(plha::Result r) {
    switch (r) {
    case plha::Result::Ok: return 0;
    case plha::Result::CannotStart: return kUnlhaErrCannotStart;
    case plha::Result::Failed: return kUnlhaErrFailed;
    case plha::Result::Refused: return kUnlhaErrRefused;
    case plha::Result::NoFiles: return kUnlhaErrNoFiles;
    case plha::Result::TimedOut: return kUnlhaErrTimedOut;
    }
    return kUnlhaErrFailed;
}

// Drops one trailing slash, so "/k/Doc/" becomes "/k/Doc"; the root "/" stays, as it would
// otherwise turn into an empty path.
std::string WithoutSlash(const std::string& dir) {
    return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

// Walks baseDir depth first. rel is the folder reached so far, relative to baseDir and empty at
// the top, so out receives paths such as "User/a.txt". The patterns must already be case-folded.
void CollectFiles(const std::string& baseDir, const std::string& rel,
                  const std::vector<std::string>& patterns, std::vector<std::string>& out) {
    std::vector<pfs::DirEntry> entries;
    // A folder that cannot be listed adds no files and does not stop the walk.
    if (!pfs::ListDir(rel.empty() ? baseDir : pfs::Join(baseDir, rel), entries)) return;
    for (const pfs::DirEntry& e : entries) {
        // Comes before the folder test, so a link to a folder is not entered and a link to a
        // parent cannot make the recursion endless.
        if (e.isLink) continue;
        const std::string path = rel.empty() ? e.name : rel + "/" + e.name;
        if (e.isDir) {
            CollectFiles(baseDir, path, patterns, out);
            continue;
        }
        // Patterns are held against the bare name only; sub-folders are entered whatever they are
        // called.
        const std::string name = FoldCaseCI(e.name);
        for (const std::string& p : patterns) {
            if (MatchFileMask(name, p)) {
                out.push_back(path);
                // A file that matches several patterns is listed once.
                break;
            }
        }
    }
}

}  // namespace

bool UnlhaFunctionBuilt(const std::string& name) {
    return name == "UnlhaGetVersion" || name == "UnlhaGetRunning" || name == "UnlhaSetCursorMode" ||
           name == "Unlha";
}

bool UnlhaCallStandBy(const std::string& name, std::string& err) {
    if (UnlhaFunctionBuilt(name)) return true;
    // "UnlhaGetTime" is reported as "GetTime"; a name without the prefix is reported as it stands.
    const std::string shortName = name.size() > 5 && name.compare(0, 5, "Unlha") == 0 ? name.substr(5) : name;
    err = "Unlha32 Not Found function(" + shortName + ")";
    return false;
}

bool LoadUnlha32(std::string& err, std::string& detail, const std::string& program) {
    // Stored before the check and kept even when it fails. Only the program changes; an idle hook
    // or time limit set earlier stays.
    runOptions.program = program;
    loaded = plha::CanRun(runOptions, detail);
    if (!loaded) err = "Unlha32 Module Not Loaded.(UNLHA32.DLL)";
    return loaded;
}

bool Unlha32Loaded() { return loaded; }
// Clears only the flag; runOptions keeps its values.
void FreeUnlha32() { loaded = false; }

int UnlhaGetVersion() { return kUnlhaVersion; }
bool UnlhaGetRunning() { return plha::Running(); }

bool UnlhaSetCursorMode(bool mode) {
    cursorMode = mode;
    return true;
}
bool UnlhaCursorMode() { return cursorMode; }

void UnlhaSetIdle(std::function<void()> idle) { runOptions.idle = std::move(idle); }
void UnlhaSetTimeout(int timeoutMs) { runOptions.timeoutMs = timeoutMs; }

// Works byte by byte, which suits Shift_JIS: the second byte of a double-byte character is never a
// blank, quote, "-" or "/". For example, U "/d/A.lzh" "/k/Doc/" "*.ent" gives letter U, archive
// "/d/A.lzh", baseDir "/k/Doc/" and one pattern.
bool ParseUnlhaCommand(const std::string& text, TUnlhaCommandText& cmd, std::string& err) {
    // Clears what a reused cmd held before. After a failure it may be partly filled, so use it
    // only when true is returned.
    cmd = TUnlhaCommandText();
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) {
        err = "empty command text";
        return false;
    }
    char c = text[i++];
    cmd.letter = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    std::vector<std::string> quoted;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) {
                err = "a double quote is not closed: " + text;
                return false;
            }
            std::string t = text.substr(i + 1, end - i - 1);
            i = end + 1;
            // A quoted text starting with "-" is taken as a switch and cannot name an archive or
            // pattern. "-w/tmp" sets workDir to "/tmp", and a later -w replaces it; other switches
            // are dropped.
            if (!t.empty() && t[0] == '-') {
                if (t.compare(0, 2, "-w") == 0 || t.compare(0, 2, "-W") == 0) cmd.workDir = t.substr(2);
            } else {
                quoted.push_back(t);
            }
            continue;
        }
        // Without a further blank, find gives npos and min turns it into the end of the text. The
        // piece is skipped, so archive, folder and patterns count only when quoted.
        const size_t end = std::min(text.find(' ', i), text.size());
        i = end;  // an unquoted switch
    }
    if (quoted.empty() || quoted[0].empty()) {
        err = "no archive in the command text: " + text;
        return false;
    }
    cmd.archive = quoted[0];
    size_t next = 1;
    // The closing slash alone marks the base folder. In U "A.lzh" "*.ent" the second text has
    // none, so next stays 1, baseDir stays empty and "*.ent" becomes a pattern.
    if (quoted.size() > 1 && !quoted[1].empty() && quoted[1].back() == '/') cmd.baseDir = quoted[next++];
    cmd.patterns.assign(quoted.begin() + static_cast<long>(next), quoted.end());
    return true;
}

std::vector<std::string> UnlhaMatchingFiles(const std::string& baseDir,
                                            const std::vector<std::string>& patterns) {
    std::vector<std::string> folded;
    for (const std::string& p : patterns) {
        if (!p.empty()) folded.push_back(FoldCaseCI(p));
    }
    std::vector<std::string> files;
    // Without a usable pattern the folder is not walked, and the empty result means no files
    // rather than all files.
    if (!folded.empty()) CollectFiles(WithoutSlash(baseDir), "", folded, files);
    return files;
}

int Unlha(std::uintptr_t, const std::string& cmdLine, char* output, int size) {
    std::string report;
    int result = 0;
    TUnlhaCommandText cmd;
    std::string err;
    if (!ParseUnlhaCommand(cmdLine, cmd, err)) {
        report = "Unlha: " + err + "\n";
        result = kUnlhaErrCommand;
    } else if (cmd.letter == 'L') {
        // List needs somewhere to put the names, but they are not passed on; the caller gets the
        // report alone.
        std::vector<std::string> members;
        result = ResultCode(plha::List(cmd.archive, members, report, runOptions));
    } else if ((cmd.letter == 'U' || cmd.letter == 'E') && cmd.baseDir.empty()) {
        // Reached after the "L" branch, because listing works without a folder while packing and
        // extracting do not.
        report = "Unlha: no base folder in the command text\n";
        result = kUnlhaErrCommand;
    } else if (cmd.letter == 'U') {
        const std::string base = WithoutSlash(cmd.baseDir);
        std::vector<std::string> files = UnlhaMatchingFiles(base, cmd.patterns);
        // An archive inside the folder it packs is not packed into itself.
        const std::string arc = pfs::Normalize(cmd.archive);
        // Both sides are normalized full paths: with base "/k/Doc", the found "HELP.lzh" equals
        // the archive "/k/Doc/HELP.lzh" and is left out.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const std::string& f) { return pfs::Normalize(pfs::Join(base, f)) == arc; }),
                    files.end());
        result = ResultCode(plha::Update(cmd.archive, base, files, report, runOptions));
    } else if (cmd.letter == 'E') {
        // The whole pattern list is checked before anything is extracted. An empty pattern is
        // refused as well, no pattern at all is accepted, and with several bad ones the report
        // names the last.
        for (const std::string& p : cmd.patterns) {
            if (p != "*.*" && p != "*") {
                report = "Unlha: extracting takes the whole archive (pattern *.*), not " + p + "\n";
                result = kUnlhaErrCommand;
            }
        }
        // A pattern refused above leaves result non-zero, so nothing is written to the folder.
        if (result == 0) result = ResultCode(plha::Extract(cmd.archive, WithoutSlash(cmd.baseDir), report, runOptions));
    } else {
        report = std::string("Unlha: command not supported: ") + cmd.letter + "\n";
        result = kUnlhaErrCommand;
    }
    // One byte is kept for the closing NUL: size 10 takes at most 9 bytes of the report. With a
    // null buffer or size 0 the report is dropped, but the result still comes back.
    if (output && size > 0) {
        const size_t n = std::min(report.size(), static_cast<size_t>(size - 1));
        std::memcpy(output, report.data(), n);
        output[n] = '\0';
    }
    return result;
}
