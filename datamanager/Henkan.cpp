/*
 * Rewrites text record files in place and lists the files of a user's folders. ReorderDataFile and
 * DataHenkan check their arguments, then give RewriteRecordFile a callback that reads the old file
 * and writes the new records. RewriteRecordFile runs that callback under the record lock, and only
 * then copies the backup and renames the result into place. Reading inside the callback matters:
 * the content read is the content replaced. Counts and records reach the caller only after the
 * rename succeeded. The search is separate: FileSearchParm builds the parameter text that
 * ExecFileSearch takes apart again.
 */
#include "datamanager/Henkan.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "datamanager/Bunseki.h"
#include "datamanager/DmLog.h"
#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/pgTextDB.h"

namespace tolvane {

namespace {

// The function-local static is built on first use, so it does not depend on the initialization
// order of other files. An empty hook means a plain rename.
std::function<bool(const std::string&, const std::string&)>& RenameHook() {
    static std::function<bool(const std::string&, const std::string&)> hook;
    return hook;
}

bool RenameChecked(const std::string& from, const std::string& to, std::string& message) {
    std::string err;
    // A hook that returns false stops the rename from being tried at all; `err` is then empty and
    // the message has no cause in brackets.
    if ((RenameHook() && !RenameHook()(from, to)) || !pfs::Rename(from, to, &err)) {
        message = "Cannot Rename : " + from + " -> " + to + (err.empty() ? "" : " (" + err + ")");
        return false;
    }
    return true;
}

// Reads the whole file as lines. False with a message when it cannot.
bool ReadAllLines(const std::string& path, std::string& text,
                  std::vector<std::string_view>& lines, std::string& message) {
    // The views in `lines` own no characters, so a caller must keep `text` alive and unchanged for
    // as long as it uses them.
    TTextFile in;
    if (!WaitOpen(in, 1, path, message)) return false;
    if (!in.ReadLines(text, lines)) {
        message = "Cannot Read : " + path;
        return false;
    }
    in.Close();
    return true;
}

}  // namespace

bool RewriteRecordFile(const std::string& dataFile, bool backup,
                       const std::function<bool(TTextFile& out, std::string& message)>& write,
                       std::string& message) {
    std::string tmpFile, bkFile;
    HenkanFiles(dataFile, tmpFile, bkFile);
    // Ties the slot to this data file. It has to come before HoldTextDBLock, which is given the
    // slot number only.
    if (!InitialTextDB(kTextRecordSlot, 1, 1, dataFile, message)) return false;
    auto work = [&](std::string& msg) {
        TTextFile out;
        std::string err;
        if (!WaitOpen(out, 2, tmpFile, err)) {
            msg = "Cannot Write :" + tmpFile;
            return false;
        }
        bool ok = write(out, msg);
        // Close stands first in the condition so that it also runs after a failed write, while
        // `ok` keeps the writer's own message from being replaced. The file must be closed before
        // it is renamed.
        if (!out.Close() && ok) {
            msg = "Cannot Write :" + tmpFile;
            ok = false;
        }
        // The copy has to precede the rename, which replaces the old content. With `backup` set, a
        // data file that does not exist makes the run fail here.
        if (ok && backup && !pfs::CopyFile(dataFile, bkFile, &err)) {
            msg = "Cannot Write :" + bkFile;
            ok = false;
        }
        if (ok) ok = RenameChecked(tmpFile, dataFile, msg);
        if (!ok) pfs::RemoveFile(tmpFile);
        return ok;
    };
    return HoldTextDBLock(kTextRecordSlot, work, message);
}

void SetHenkanRenameHook(std::function<bool(const std::string& from, const std::string& to)> hook) {
    RenameHook() = std::move(hook);
}

void HenkanFiles(const std::string& dataFile, std::string& tmpFile, std::string& bkFile) {
    const std::size_t slash = dataFile.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The search starts at the file name, so "/r/Site.Backup/Shop.dat" is cut after "Shop".
    // Without a dot the result is npos and substr keeps the whole path.
    const std::size_t dot = dataFile.find('.', nameStart);
    const std::string stem = dataFile.substr(0, dot);
    tmpFile = stem + ".tmp";
    bkFile = stem + ".bk";
}

bool ReorderDataFile(const std::string& dataFile, int kind, const std::vector<int>& columns,
                     int& count, std::string& message, const THenkanProgress& progress) {
    count = 0;
    if (dataFile.empty() || dataFile == "0") {
        message = "データ名称が指定されていません";
        return false;
    }
    if (columns.empty()) {
        message = "生成対象が指定されていません";
        return false;
    }
    DmLog(" ReorderDataFile " + dataFile);
    const char sep = (kind == kKindComma || kind == kKindCsv) ? ',' : '\t';
    // Counted apart from `count`, which must stay 0 when the backup or the rename fails after
    // records were written.
    int written = 0;
    auto write = [&](TTextFile& out, std::string& msg) {
        std::string text;
        std::vector<std::string_view> lines;
        if (!ReadAllLines(dataFile, text, lines, msg)) return false;
        std::vector<std::string_view> fields;
        std::string record;
        for (std::string_view line : lines) {
            fields.clear();
            std::size_t start = 0;
            // A line with n separators gives n + 1 fields, empty ones included: "a,,b" gives "a",
            // "" and "b". An empty line gives one empty field.
            for (;;) {
                const std::size_t at = line.find(sep, start);
                fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
                if (at == std::string_view::npos) break;
                start = at + 1;
            }
            record.clear();
            bool any = false;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int c = columns[i];
                std::string value;
                // A column number below 1 or past the end of the line leaves the value empty, but
                // its TAB is still written, so each record has as many fields as `columns`. With
                // columns {2, 1} the comma line "x" becomes TAB and "x".
                if (c >= 1 && static_cast<std::size_t>(c) <= fields.size())
                    value = StoredValue(std::string(fields[c - 1]));
                if (!value.empty()) any = true;
                if (i > 0) record += '\t';
                record += value;
            }
            if (any) {
                out.WriteLn(record);
                ++written;
                if (progress.count) progress.count(written);
            }
            // Runs for dropped lines too, so the window stays responsive where no record is
            // counted.
            if (progress.pump) progress.pump();
        }
        return true;
    };
    if (!RewriteRecordFile(dataFile, true, write, message)) return false;
    count = written;
    char buf[64];
    std::snprintf(buf, sizeof buf, "入替完了 :%d 件", count);
    message = buf;
    return true;
}

bool DataHenkan(const std::string& userRoot, const std::string& user, const std::string& dataName,
                std::vector<std::string>& records, std::string& message,
                const THenkanProgress& progress) {
    records.clear();
    std::string err;
    // Both names become parts of a path, so they are checked before the path is built; a name like
    // "../Data/Shop" is refused.
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(dataName, &err)) {
        message = "データ名称が正しくありません : " + err;
        return false;
    }
    const std::string dataFile = UserFolder(userRoot, user) + "/Data/" + dataName + ".dat";
    DmLog(" DataHenkan " + dataFile);
    if (!pfs::IsFile(dataFile)) {
        message = "Not Exists:" + dataFile;
        return false;
    }
    // Handed to `records` only after the rename, so a failed run leaves the caller's list empty.
    std::vector<std::string> joined;
    auto write = [&](TTextFile& out, std::string& msg) {
        std::string text;
        std::vector<std::string_view> lines;
        if (!ReadAllLines(dataFile, text, lines, msg)) return false;
        std::string pending;
        bool havePending = false;
        // Writes the record collected so far and does nothing before the first line. It leaves
        // `havePending` set, so the caller must start a new record right after it or be at the
        // end.
        auto flush = [&] {
            if (!havePending) return;
            out.WriteLn(pending);
            joined.push_back(pending);
            if (progress.count) progress.count(static_cast<int>(joined.size()));
        };
        for (std::string_view line : lines) {
            // Without a TAB find gives npos, and the whole line is the head: a bare "7" starts a
            // record.
            const std::string_view head = line.substr(0, line.find('\t'));
            int key = -1;
            // AllDigits is needed beside the conversion, because "-1" is a number but must not
            // start a record. The value in `key` is not used.
            const bool starts = AllDigits(head) && TryStrToInt(head, key);
            // The first line opens a record whatever its head is, as there is nothing yet to
            // continue. "0001 abc", "def", "0002 ghi" with TABs after the numbers give two
            // records, the first ending in "abc<BR>def".
            if (starts || !havePending) {
                flush();
                pending.assign(line);
                havePending = true;
            } else {
                pending += "<BR>";
                pending += line;
            }
            if (progress.pump) progress.pump();
        }
        // The last record has no following line to push it out, so it is written here.
        flush();
        return true;
    };
    if (!RewriteRecordFile(dataFile, true, write, message)) return false;
    records = std::move(joined);
    char buf[64];
    std::snprintf(buf, sizeof buf, "読込完了 :%d 件", static_cast<int>(records.size()));
    message = buf;
    return true;
}

// ---- File search ------------------------------------------------------------------

const char* const kSearchDirs[kSearchKinds] = {"Entry", "Data", "HTML", "Images", "Module"};
// Only the first extension carries the "*": ExecFileSearch cuts there and splits the rest at ";",
// so "*.htm;.html" gives ".htm" and ".html".
const char* const kSearchPatterns[kSearchKinds] = {"*.ent", "*.dat", "*.htm;.html",
                                                   "*.jpg;.png;.gif", "*.ent"};

int SearchKindOfDir(int dirIndex) { return dirIndex == 4 ? 0 : dirIndex; }

// An index out of range gives an empty text, which ExecFileSearch refuses for want of a folder
// part. The prefix is checked there, not here.
std::string FileSearchParm(int dirIndex, int extIndex, const std::string& prefix) {
    if (dirIndex < 0 || dirIndex >= kSearchKinds || extIndex < 0 || extIndex >= kSearchKinds)
        return std::string();
    return std::string(kSearchDirs[dirIndex]) + "/" + prefix + kSearchPatterns[extIndex];
}

bool ExecFileSearch(int kind, const std::string& userFolder, const std::string& parameter,
                    std::string& message, std::vector<std::string>& list,
                    const std::function<void()>& pump) {
    list.clear();
    DmLog("■■.ExecFileSearch " + parameter);
    const std::size_t slash = parameter.find('/');
    const std::string dirPart = slash == std::string::npos ? std::string() : parameter.substr(0, slash);
    // A parameter without "/" has an empty folder part and is refused here too, so `slash` is a
    // valid position further down.
    if (std::none_of(std::begin(kSearchDirs), std::end(kSearchDirs),
                     [&](const char* d) { return dirPart == d; })) {
        message = "対象ディレクトリが正しくありません : " + parameter;
        return false;
    }
    const std::string folder = userFolder + "/" + dirPart;
    if (!pfs::IsDir(folder)) {
        message = "ディレクトリが見つかりません" + folder;
        return false;
    }
    std::string rest = parameter.substr(slash + 1);
    std::string prefix;
    std::vector<std::string> extensions;
    const std::size_t star = rest.find('*');
    if (star == std::string::npos) {
        prefix = rest;
        extensions.push_back(".dat");
        DmLog(".SetDefaultExt  dirType:" + std::to_string(kind) + "  Result => .dat");
    } else {
        prefix = rest.substr(0, star);
        std::string exts = rest.substr(star + 1);
        // GetToken takes each token off `exts`, which is what ends the loop. Empty tokens are
        // skipped without using one of the three places.
        while (!exts.empty() && extensions.size() < 3) {
            const std::string ext = JLowerCase(GetToken(";", exts));
            if (ext.empty()) continue;
            DmLog(" arExt[" + std::to_string(extensions.size()) + "]:" + ext);
            extensions.push_back(ext);
        }
    }
    std::string err;
    if (!prefix.empty() && !pfs::IsBareName(prefix, &err)) {
        message = "プレフィックスが正しくありません : " + prefix;
        return false;
    }
    if (extensions.empty()) {
        message = "拡張子が指定されていません : " + parameter;
        return false;
    }
    DmLog(" dir:" + folder + " prefix:" + prefix + "  extcnt:" + std::to_string(extensions.size()));
    int count = 0;
    FindFiles(false, false, folder + "/*", prefix, extensions, count, list, pump);
    // The order is by byte value, so capitals come first: "Shop.dat" stands before "shelf.DAT".
    std::sort(list.begin(), list.end());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %d %s", "検索完了 ", static_cast<int>(list.size()), "件");
    message = buf;
    return true;
}

}  // namespace tolvane
