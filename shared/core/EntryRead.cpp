/*
 * Opens a stored entry: reads its item lines into an item table, puts the items of pattern and
 * module files in place of the items that name them when asked, and passes the ".ess" lines to
 * settings and cell readers. ReadEntry runs the whole path: SetUpEntryDir, YomikomiEntry with
 * ReadFormFile, fresh cell records, then ReadMSysFile. The folders and the last table number are
 * shared by the whole process, so SetEntryRoots and SetUpEntryDir must come before a read by entry
 * name. Expansion moves items down, so ReadFormFile notes the shifts in FM_TEMP and corrects the
 * stored item numbers in a second pass.
 */
#include "shared/core/EntryRead.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryLines.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

// The shared text-file slot of the occurrence data.
constexpr int kOccSlot = 5;
// Depth values 1..9 hold a pattern file each; the tenth level is refused.
constexpr int kMaxDepth = 10;

// The three roots come from SetEntryRoots. entryDir and dataDir are derived from them for one user
// by SetUpEntryDir; an empty entryDir means that no entry can be read by name. occUser is set
// separately and is used only for occurrence data.
struct TFolders {
    std::string sysRoot, userRoot, moduleDir;
    std::string entryDir, dataDir;
    std::string occUser;
};
TFolders& Folders() {
    // One instance serves the whole process, so setting up the folders of another user also
    // changes where later reads by entry name look.
    static TFolders f;
    return f;
}
// The highest table number met by the last ReadFormFile that opened its file, from 1 to 15.
int gKsTBLNumber = 1;

// ExtractFormData with the designer's rule for a negative row: "TOP", column 1.
bool ExtractItem(TArForm& items, int row, const std::string& line) {
    if (!ExtractFormData(items, row, line)) return false;
    TArFormData& r = items[static_cast<std::size_t>(row)];
    int n = 0;
    // A stored row "-1" with column "4" becomes "TOP" with column "1".
    if (TryStrToInt(r[FM_GYOU], n) && n < 0) {
        r[FM_GYOU] = "TOP";
        r[FM_RETSU] = "1";
    }
    return true;
}

bool IsPatternKind(const std::string& kind) {
    const TItemKind k = KindOf(kind);
    return k == KIND_PATTERN || k == KIND_MODULE;
}

// The leading number of a row or column text ("3-2" -> 3); 0 when none or
// negative.
int LeadingNumber(const std::string& text) {
    // Without a "-" the whole text is parsed; with a leading "-" nothing is left to parse, which
    // gives 0.
    int n = 0;
    if (!TryStrToInt(std::string_view(text).substr(0, text.find('-')), n) || n < 0) return 0;
    return n;
}

// Two integers joined by "-".
bool SplitSpan(const std::string& text, int& a, int& b) {
    // The search starts at the second byte, so a leading minus is a sign and not the separator:
    // "3-2" splits into 3 and 2, while "-1" is no span.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return false;
    return TryStrToInt(text.substr(0, dash), a) && TryStrToInt(text.substr(dash + 1), b);
}

bool MemberListHas(const std::string& list, int item) {
    const std::string want = std::to_string(item);
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string::npos) end = list.size();
        // Whole entries are compared, so item 1 is not found in "12;21;".
        if (list.compare(pos, end - pos, want) == 0) return true;
        pos = end + 1;
    }
    return false;
}

// Appends an item to a cell's member list (never item 0, an Option or a
// Radio, nor an item already listed); a cell outside the records is logged
// and skipped.
void AddCellMember(TEntryModel& window, const TArForm& items, int item, int cell) {
    if (item <= 0) return;
    // The check comes before the record is touched, since cell numbers are computed from row and
    // column texts and can lie past the last record.
    if (cell < 0 || cell >= static_cast<int>(window.arTDParm.size())) {
        Log(" Invalid Group :" + std::to_string(cell));
        return;
    }
    const TItemKind kind = KindOf(items[static_cast<std::size_t>(item)][FM_TYPE]);
    if (kind == KIND_OPTION || kind == KIND_RADIO) return;
    TTDParm& c = window.arTDParm[static_cast<std::size_t>(cell)];
    const std::string list = FixedText(c.sMember);
    if (MemberListHas(list, item)) return;
    // Every number gets its own ";" behind it: "3;" plus item 5 gives "3;5;".
    SetFixedString(list + std::to_string(item) + ";", c.sMember);
}

// ---- Expansion --------------------------------------------------------------------------

// The values a pass hands on to the items it reads.
struct TInherited {
    // An empty text means that nothing is handed on and the item keeps its own value.
    std::string init, file, relation, group, column, row;
    bool relationAbsolute = false;  // a relation already counted in expanded items
};

// Does the expansion for one ReadFormFile call, writing straight into that call's item table.
// PatternTenkai loads a pattern and runs one pass per occurrence record; OccurenceTenkai fills the
// rows and calls PatternTenkai again for nested patterns. The row index `j` is shared by reference
// through all levels, so after a call it stands on the last row filled.
class TExpander {
public:
    explicit TExpander(TArForm& items) : items_(items), absolute_(items.size(), 0) {}

    // Row of the first Pattern or Module item of this read; 0 while there was none. Item numbers
    // up to it need no correction.
    int start = 0;
    // How many rows the table is ahead of the file lines so far.
    int shift = 0;
    std::string lastError;
    bool fatal = false;  // the table is full or patterns nest too deep: the read fails

    bool Absolute(int row) const {
        // A row without a flag counts as not absolute, so its relation is renumbered.
        return row >= 0 && row < static_cast<int>(absolute_.size()) && absolute_[row];
    }
    void SetAbsolute(int row, bool on) {
        if (row >= static_cast<int>(absolute_.size())) absolute_.resize(row + 1, 0);
        absolute_[static_cast<std::size_t>(row)] = on ? 1 : 0;
    }

    // Expands the Pattern or Module item at row j: j ends at the last item
    // the expansion added. `depth` is the level of the caller (0 for the
    // entry itself).
    bool PatternTenkai(bool module, const std::string& name, std::string& pending, int& j,
                       int depth, int lineNo, const TInherited& in);

private:
    void OccurenceTenkai(bool occ, const std::string& record, std::string& pending, int& j,
                         int lineNo, const TInherited& in, bool module, int depth);
    bool ReadOccDataFile(const std::string& name, std::vector<std::string>& records);

    TArForm& items_;
    // One flag per row, set when the relation there already counts in expanded items; ReadFormFile
    // must not shift such a relation a second time.
    std::vector<char> absolute_;
    // The lines of the pattern being expanded at each level. Levels start at 1, so slot 0 stays
    // empty.
    std::vector<std::string> depthLines_[kMaxDepth];
};

bool TExpander::ReadOccDataFile(const std::string& name, std::vector<std::string>& records) {
    TFolders& f = Folders();
    records.clear();
    std::string err;
    // A false return here or below does not stop the expansion: the caller then expands the module
    // once, without data.
    if (f.userRoot.empty() || !pfs::IsBareName(f.occUser, &err) || !pfs::IsBareName(name, &err)) {
        Log(" Not Found " + name + " " + err);
        return false;
    }
    const std::string file = pfs::Join(UserFolder(f.userRoot, f.occUser), "Data/" + name + ".dat");
    if (!pfs::IsFile(file)) {
        Log(" Not Found " + file);
        return false;
    }
    std::string msg;
    if (!WaitOpen(kOccSlot, 1, file, msg)) {
        Log(msg);
        return false;
    }
    TTextFile& tf = TextSlot(kOccSlot);
    std::string line;
    while (tf.ReadLn(line)) {
        records.push_back(line);
        // Records past the limit are not read.
        if (static_cast<int>(records.size()) == kMaxOccRecords) {
            Log(" Record Max ");
            break;
        }
    }
    // The records are copied out and the shared slot is closed before expansion starts, so a
    // nested module can open its own data in the same slot.
    tf.Close();
    // An empty data file counts as one empty record, so the module is still expanded once.
    if (records.empty()) records.emplace_back();
    Log(" occModule:True");
    return true;
}

bool TExpander::PatternTenkai(bool module, const std::string& name, std::string& pending, int& j,
                              int depth, int lineNo, const TInherited& in) {
    Log("  ▲PatternTenkai <★" + name + "> (" + in.row + ", " + in.column + ") haichi:" + in.group +
        ";kanren:" + in.relation + ";fileNo:" + in.file);
    // Occurrence data of a module: the records named by its relation.
    std::vector<std::string> records;
    bool occ = false;
    if (module && j >= 0 && j < static_cast<int>(items_.size())) {
        // The relation is taken before the expansion, because the first expanded item overwrites
        // row `j`.
        const std::string& occName = items_[static_cast<std::size_t>(j)][FM_KANREN];
        if (!occName.empty()) occ = ReadOccDataFile(occName, records);
    }
    const int passes = occ ? static_cast<int>(records.size()) : 1;

    TFolders& f = Folders();
    std::string err;
    if (!pfs::IsBareName(name, &err)) {
        lastError = "Not Found Pattern File:" + name + " (" + err + ")";
        Log(lastError);
        return false;
    }
    const std::string& root = module ? f.moduleDir : f.sysRoot;
    // Modules lie directly in their folder, patterns in "Pattern" below the system root.
    const std::string file =
        module ? pfs::Join(root, name + ".ent") : pfs::Join(root, "Pattern/" + name + ".ent");
    const int level = depth + 1;
    // An item of the entry itself comes with depth 0 and opens level 1, so level 9 is the last one
    // allowed. The limit also ends a pattern that names itself.
    if (level >= kMaxDepth) {
        lastError = "MAX 階層";
        Log(lastError);
        fatal = true;  // too deep at any level fails the whole read
        return false;
    }
    Log("階層Ｎｏ:" + std::to_string(level));
    std::string data;
    // A missing file is not fatal by itself. For a nested pattern the caller keeps the item as an
    // ordinary row; for an item of the entry ReadFormFile fails the read.
    if (root.empty() || !pfs::IsFile(file) || !pfs::ReadFile(file, data)) {
        lastError = "Not Found Pattern File:" + file;
        Log(lastError);
        return false;
    }
    depthLines_[level] = SplitLines(data);

    // For a Pattern at row 5 whose file has three items, `j` goes back to 4, the items fill rows
    // 5, 6 and 7, and `j` ends at 7.
    j -= 1;  // the first expanded item takes the Pattern item's own row
    TInherited pass = in;
    for (int p = 1; p <= passes; ++p) {
        // Each record of a module starts a new row.
        int r = 0;
        // The row is raised before the first pass as well: from row 3, two records go to rows 4
        // and 5. A row that is no number, such as "TOP", stays the same for every pass.
        if (occ && TryStrToInt(pass.row, r)) pass.row = std::to_string(r + 1);
        OccurenceTenkai(occ, occ ? records[static_cast<std::size_t>(p - 1)] : std::string(),
                        pending, j, lineNo, pass, module, level);
        if (fatal) return false;
    }
    Log("   ... END OF PATTERN  ★ " + name);
    return true;
}

void TExpander::OccurenceTenkai(bool occ, const std::string& record, std::string& pending, int& j,
                                int lineNo, const TInherited& in, bool module, int depth) {
    // A copy, so what a nameless pattern item or a "$" column changes below ends with this pass.
    TInherited h = in;
    std::string fields = record;
    int lastRdGrp = 0;
    const int base = j + 1;  // the item index of the pass's first item
    // A copy: a nested pattern at the next level refills its own slot only.
    const std::vector<std::string> lines = depthLines_[depth];
    for (const std::string& line : lines) {
        // The first blank line ends the pattern, even when more lines follow.
        if (JTrim(line).empty()) break;
        // Tested before the step, so row kMaxItems can still be filled.
        if (j + 1 > kMaxItems) {
            lastError = kMaxItemOverMessage;
            Log(lastError + " (PatternTenkai)");
            fatal = true;
            return;
        }
        ++j;
        if (!ExtractItem(items_, j, line)) {
            lastError = "配列不足(ExtractForm)";
            fatal = true;
            return;
        }
        // The row may still carry the flag of an item that stood here before.
        SetAbsolute(j, false);
        TArFormData& it = items_[static_cast<std::size_t>(j)];
        // Each item line takes the next TAB field of the record, whatever its kind, so the order
        // of the fields must follow the order of the pattern's lines.
        if (occ) it[FM_VALUE] = GetToken("\t", fields);
        const TItemKind kind = KindOf(it[FM_TYPE]);
        if (kind == KIND_RDGRP) {
            // A radio group points to its own row and the radios after it point to the same row. A
            // radio before any group gets "0".
            it[FM_HAICHI] = std::to_string(j);
            lastRdGrp = j;
        } else if (kind == KIND_RADIO) {
            it[FM_HAICHI] = std::to_string(lastRdGrp);
        }
        // Notes which line of the entry file the item came from.
        it[FM_TEMP] = std::to_string(lineNo);
        Log("  ☆ arOldNum[" + std::to_string(j) + "]:" + it[FM_TEMP]);
        // The relation of the Pattern item goes to the first item expanded from it and is then
        // used up. Later items get a relation only through `h`.
        if (!pending.empty()) {
            it[FM_KANREN] = pending;
            pending.clear();
        }
        if (IsPatternKind(it[FM_TYPE])) {
            if (it[FM_ZOKUSEI].empty()) {
                // A nameless pattern item sets what the following items inherit.
                h.row = it[FM_GYOU];
                h.column = it[FM_RETSU];
                h.group = it[FM_HAICHI];
                h.relation = it[FM_KANREN];
                h.relationAbsolute = false;
                h.file = it[FM_FILE];
                h.init = it[FM_INIT];
            } else {
                // The name is copied because the nested expansion overwrites this row with its
                // first item.
                const std::string name = it[FM_ZOKUSEI];
                const bool nestedModule = KindOf(it[FM_TYPE]) == KIND_MODULE;
                // On success the nested items have already taken over the values in `h`, so the
                // rest of this step is skipped. After a failure that is not fatal, the item goes
                // on as an ordinary one.
                if (PatternTenkai(nestedModule, name, pending, j, depth, lineNo, h)) continue;
                if (fatal) return;
                Log("  ERROR PatternTenkai");
            }
        }
        // A nested call that fails without being fatal returns before it moves `j`, so this is
        // still the same row.
        TArFormData& cur = items_[static_cast<std::size_t>(j)];
        // A relation n inside the pattern means this pass's n-th item.
        int n = 0;
        // With a pass that starts at row 5, relation "2" becomes 2 + 5 - 1 = 6. The result also
        // stays in `h`, so without occurrence data the following items take it over until another
        // number replaces it.
        if (TryStrToInt(cur[FM_KANREN], n)) {
            h.relation = std::to_string(n + base - 1);
            h.relationAbsolute = true;
            if (occ) {
                cur[FM_KANREN] = h.relation;
                SetAbsolute(j, true);
            }
        }
        if (!h.row.empty()) cur[FM_GYOU] = h.row;
        if (!h.column.empty()) {
            // A column text with "$" deals out columns one item at a time: "2$4$6" gives 2, 4 and
            // 6, and the last one then serves all remaining items.
            const std::size_t dollar = h.column.find('$');
            if (dollar != std::string::npos) {
                cur[FM_RETSU] = h.column.substr(0, dollar);
                h.column = h.column.substr(dollar + 1);
            } else {
                cur[FM_RETSU] = h.column;
            }
        }
        // An item whose file number is "2" keeps it. In a module only an empty file number is
        // filled; in a pattern any other number is replaced.
        if (!h.file.empty() && cur[FM_FILE] != "2" && (!module || cur[FM_FILE].empty()))
            cur[FM_FILE] = h.file;
        if (!h.group.empty()) cur[FM_HAICHI] = h.group;
        // A relation that starts with "%" names a variable and is not spread over the items, and a
        // pass with occurrence data leaves each item its own relation.
        if (!h.relation.empty() && !occ && h.relation[0] != '%') {
            cur[FM_KANREN] = h.relation;
            SetAbsolute(j, h.relationAbsolute);
        }
        if (!h.init.empty()) cur[FM_INIT] = h.init;
        // The first expanded item still carries the "□START" that ReadFormFile put into this row,
        // because extracting a line does not touch that column. The second pass relies on it to
        // find where a group of members begins.
        if (cur[FM_REQ].empty()) cur[FM_REQ] = "□MEMBER";
    }
}

std::string EntryNameOf(const std::string& path) {
    std::string base = pfs::BaseName(path);
    const std::size_t dot = base.rfind('.');
    // "Order.ent" gives "Order"; a dot in first place is part of the name and stays.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return base;
}

// The variable whose name occurs first in `text` (see FindVariable), without
// putting "%" in front.
bool FindVariableIn(const std::vector<TFormVariable>& vars, const std::string& text, int& n,
                    std::size_t& pos) {
    for (std::size_t p = 0; p < text.size();) {
        if (text[p] == '%') {
            int best = -1;
            for (std::size_t v = 0; v < vars.size(); ++v) {
                const std::string& name = vars[v].name;
                // The stored names include their "%", so the comparison starts on the "%" itself.
                if (name.empty() || text.compare(p, name.size(), name) != 0) continue;
                const std::size_t after = p + name.size();
                if (after < text.size()) {
                    const unsigned char c = static_cast<unsigned char>(text[after]);
                    // The name must end where the word in the text ends: "%price" is not found in
                    // "%price2".
                    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z') || c == '_')
                        continue;
                }
                // When several names fit at this place the longest wins; between equal lengths the
                // first one in the list stays.
                if (best < 0 || name.size() > vars[static_cast<std::size_t>(best)].name.size())
                    best = static_cast<int>(v);
            }
            if (best >= 0) {
                n = best;
                pos = p;
                return true;
            }
        }
        // Stepping over whole characters keeps the search off the trail byte of a double-byte
        // character.
        p += (enc::IsLeadByte(static_cast<unsigned char>(text[p])) && p + 1 < text.size()) ? 2 : 1;
    }
    return false;
}

}  // namespace

// ---- Folders ------------------------------------------------------------------------------

void SetEntryRoots(const std::string& sysRoot, const std::string& userRoot,
                   const std::string& moduleDir) {
    TFolders& f = Folders();
    f.sysRoot = sysRoot;
    f.userRoot = userRoot;
    f.moduleDir = moduleDir;
    // The user folders belonged to the old roots, so SetUpEntryDir has to run again before an
    // entry is read by name.
    f.entryDir.clear();
    f.dataDir.clear();
}

bool SetUpEntryDir(const std::string& user, std::string& entryDir, std::string& dataDir) {
    TFolders& f = Folders();
    // Emptied first, so a refused user name does not leave the folders of the user before in
    // force.
    f.entryDir.clear();
    f.dataDir.clear();
    std::string err;
    if (!f.userRoot.empty() && pfs::IsBareName(user, &err)) {
        f.entryDir = pfs::Join(UserFolder(f.userRoot, user), "Entry");
        f.dataDir = pfs::Join(UserFolder(f.userRoot, user), "Data");
    } else {
        Log(" SetUpEntryDir: no user folder for " + user + " " + err);
    }
    entryDir = f.entryDir;
    dataDir = f.dataDir;
    return !f.entryDir.empty();
}

const std::string& CurrentEntryDir() { return Folders().entryDir; }

std::string GetEntryFileName(const std::string& user, const std::string& entry,
                             const std::string& extension) {
    const TFolders& f = Folders();
    // The name is checked together with its extension, and an empty result means it was refused.
    // The folder is built from `user` and does not depend on the current entry folder.
    if (f.userRoot.empty() || !pfs::IsBareName(user) || !pfs::IsBareName(entry + extension))
        return std::string();
    return pfs::Join(UserFolder(f.userRoot, user), "Entry/" + entry + extension);
}

bool CreateUserDirs(const std::string& user, std::string& message) {
    const TFolders& f = Folders();
    std::string err;
    if (f.userRoot.empty() || !pfs::IsBareName(user, &err)) {
        message = "ディレクトリ作成エラー " + user + (err.empty() ? "" : " (" + err + ")");
        Log(message);
        return false;
    }
    const std::string home = UserFolder(f.userRoot, user);
    // The empty text stands for the user's own folder, which is made first. A failure stops the
    // loop and leaves the folders made so far.
    for (const char* sub : {"", "Entry", "Data", "HTML", "Images", "Site", "XML"}) {
        const std::string dir = *sub ? pfs::Join(home, sub) : home;
        if (!pfs::MakeDirs(dir, &err)) {
            message = "ディレクトリ作成エラー " + dir;
            Log(message + " (" + err + ")");
            return false;
        }
    }
    return true;
}

// ReadEntry calls this itself; a caller that expands modules through ReadFormFile directly has to
// set the user first.
void SetOccurrenceUser(const std::string& user) { Folders().occUser = user; }

// ---- Reading ------------------------------------------------------------------------------

int KsTBLNumber() { return gKsTBLNumber; }

// `folder` is only logged: the path is built from the current entry folder. Any extension other
// than ".ext" reads the ".ent".
bool ReadFormEntry(TEntryModel* window, int append, int& count, TArForm& items, bool expand,
                   const std::string& folder, const std::string& entry,
                   const std::string& extension, std::string& message) {
    const bool isExt = extension == ".ext";
    Log("●ReadFormEntry Dir:" + folder + " Enry:" + entry + " ext:" + extension);
    std::string err;
    if (CurrentEntryDir().empty() || !pfs::IsBareName(entry, &err)) {
        message = "エントリが見つかりません  :" + entry + "  [Kelvodra Ver 2.03]";
        Log(message + " " + err);
        return false;
    }
    return ReadFormFile(window, append, count, items, expand,
                        pfs::Join(CurrentEntryDir(), entry + (isExt ? ".ext" : ".ent")), isExt,
                        message);
}

// The first pass puts each line into row `j`, expanding patterns on the way, and records the
// shifts; the second pass uses them to correct the item numbers. With `append` 0 the table is
// cleared and filled from row 1, otherwise the new items follow row `count`. When `message`
// reports a failure after the file was opened, the rows read so far stay in `items`.
bool ReadFormFile(TEntryModel* window, int append, int& count, TArForm& items, bool expand,
                  const std::string& path, bool isExt, std::string& message) {
    if (!pfs::IsFile(path)) {
        message = "エントリが見つかりません  :" + EntryNameOf(path) + "  [Kelvodra Ver 2.03]";
        Log(message);
        return false;
    }
    if (append == 0) {
        count = CountFormLines(path);
        if (items.size() < static_cast<std::size_t>(kFormRows)) items.resize(kFormRows);
        for (TArFormData& row : items)
            for (int c = 0; c <= FM_COL19; ++c) row[c].clear();
    }
    // A count outside the table starts again at 0, so the first row written lies inside it.
    if (count < 0 || count >= static_cast<int>(items.size())) count = 0;
    std::string msg;
    TTextFile tf;  // its own: patterns and modules are read while it is open
    if (!WaitOpen(tf, 1, path, msg)) {
        message = "ERROR ReadFormEntry " + msg;
        Log(message);
        return false;
    }
    // Every failure from here on goes through this, so the file is closed before the return.
    auto fail = [&](const std::string& m) {
        message = m;
        Log(message);
        tf.Close();
        return false;
    };

    TExpander ex(items);
    gKsTBLNumber = 1;
    int j = append != 0 ? count : 0;
    int i = j;
    std::string line;
    while (tf.ReadLn(line)) {
        if (IsGnumLine(line)) break;
        ++j;
        ++i;
        if (j > kMaxItems || j >= static_cast<int>(items.size())) return fail(kMaxItemOverMessage);
        if (!ExtractItem(items, j, line)) return fail("配列不足(ExtractForm)");
        ex.SetAbsolute(j, false);
        TArFormData& it = items[static_cast<std::size_t>(j)];
        if (!isExt) it[FM_TEMP] = std::to_string(i);
        // This mark stays only when nothing is expanded; with `expand` it is replaced or cleared
        // below.
        it[FM_REQ] = "★REAL?";
        if (expand) {
            if (IsPatternKind(it[FM_TYPE])) {
                // The values are copied out now, because the expansion writes its first item over
                // the Pattern item's row.
                TInherited in;
                in.init = it[FM_INIT];
                in.file = it[FM_FILE];
                in.relation = it[FM_KANREN];
                in.group = it[FM_HAICHI];
                in.column = it[FM_RETSU];
                in.row = it[FM_GYOU];
                std::string pending = it[FM_KANREN];
                it[FM_REQ] = "□START";
                // Only the first Pattern sets the start: item numbers up to here keep their value,
                // later ones may shift.
                if (ex.start == 0) ex.start = j;
                // Copied for the same reason; after the call `it` refers to the first expanded
                // item and no longer to the Pattern.
                const std::string name = it[FM_ZOKUSEI];
                if (!ex.PatternTenkai(KindOf(it[FM_TYPE]) == KIND_MODULE, name, pending, j, 0, i, in))
                    return fail(ex.lastError);
            } else {
                it[FM_REQ].clear();
            }
        }
        // Table number of the row just filled.
        int tbl = StrToIntDef(items[static_cast<std::size_t>(j)][TBLNUM], 1);
        // The number is held between 1 and 15: "0" counts as 1 and "20" as 15.
        if (tbl < 1) tbl = 1;
        if (tbl > 15) {
            Log(" Max Table Number Over");
            tbl = 15;
        }
        gKsTBLNumber = std::max(gKsTBLNumber, tbl);
        // Shift bookkeeping on the row of the line's place in the file.
        TArFormData& at = items[static_cast<std::size_t>(i)];
        if (ex.start != 0) {
            at[FM_SHIFT] = std::to_string(ex.shift);
            if (j - i == ex.shift && at[FM_REQ].empty()) at[FM_REQ] = "Tenkai";
            ex.shift = j - i;
            at[FM_TEMP] = std::to_string(ex.shift);
        } else if (at[FM_REQ].empty()) {
            at[FM_REQ] = " else ";
        }
        count = j;
    }

    if (expand && ex.start != 0) {
        int rows = 0, columns = 0;
        // The page table size is kept in row 0 of the window's own table, which need not be the
        // table being filled.
        const TArFormData* entryRow =
            window && !window->arForm.empty() ? &window->arForm[0] : &items[0];
        GyouRetsuKeisan(entryRow, count, items, rows, columns);
        int cell = 0;
        for (int k = 1; k <= count; ++k) {
            TArFormData& it = items[static_cast<std::size_t>(k)];
            if (it[FM_REQ] == "□START") {
                // All members up to the next "□START" go into this cell, the one of the first
                // expanded item.
                cell = GetGroupByGyouretsu(it[FM_GYOU], it[FM_RETSU], columns);
            } else if (it[FM_REQ] == "□MEMBER" && it[FM_HIDE] != "on" && window) {
                // Hidden items are left out of the member lists, and without a window there are no
                // lists to fill.
                AddCellMember(*window, items, k, cell);
            }
            const TItemKind kind = KindOf(it[FM_TYPE]);
            if (kind == KIND_SUBMIT || kind == KIND_RDGRP || kind == KIND_RADIO)
                it[FM_HAICHI] = Tsukenaoshi(items, ex.start, it[FM_HAICHI]);
            if (kind == KIND_RADIO || kind == KIND_RDGRP || kind == KIND_SELECT || kind == KIND_OPTION)
                it[FM_INIT] = Tsukenaoshi(items, ex.start, it[FM_INIT]);
            // A relation already counted in expanded items would be shifted twice here.
            if (!ex.Absolute(k)) it[FM_KANREN] = Tsukenaoshi(items, ex.start, it[FM_KANREN]);
        }
        // The grouping comes after the renumbering because it writes the final row numbers of the
        // groups over whatever FM_HAICHI held before.
        HenseiRadio(count, items);
        HenseiSelectOption(count, items);
    }
    if (isExt) HenkanVariable(count, items);
    // FM_TEMP can be cleared only now: the renumbering above looks up the shifts of other rows in
    // it.
    for (int k = 1; k <= count; ++k) items[static_cast<std::size_t>(k)][FM_TEMP].clear();
    if (window) ConvZynSpan(*window, count, items);
    if (append == -1) {
        int top = 0;
        for (int k = 1; k <= count; ++k) {
            std::string& row = items[static_cast<std::size_t>(k)][FM_GYOU];
            int n = 0;
            // "LAST" becomes the row after the highest number met so far: rows 1, 3, "LAST" give
            // 4. It does not raise the maximum itself, so a second "LAST" right after it also
            // gives 4.
            if (TryStrToInt(row, n)) {
                top = std::max(top, n);
            } else if (row == "LAST") {
                row = std::to_string(top + 1);
            }
        }
    }
    tf.Close();
    Log("    END.. ReadFormEntry");
    return true;
}

std::string GetComment(const std::string& file) {
    std::string data;
    if (!pfs::ReadFile(file, data)) return std::string();
    for (const std::string& line : SplitLines(data)) {
        if (IsGnumLine(line)) break;
        std::string rest = line;
        GetToken("\t", rest);
        // The second field tells the kind of the settings line. The third is dropped and the rest
        // of the line is returned whole, with any further TABs.
        if (GetToken("\t", rest) != ATTR_TITLE) continue;
        GetToken("\t", rest);
        return rest;
    }
    return std::string();
}

void SetTDParmLength(TEntryModel& window, int length) {
    Log(" SetTDParmLength:" + std::to_string(length));
    // `length` is only logged; the number of records is fixed, and cell numbers are checked
    // against it elsewhere.
    window.arTDParm.resize(kTDParmCount);
}

// ---- Renumbering and groups -----------------------------------------------------------------

std::string Tsukenaoshi(const TArForm& items, int start, const std::string& list) {
    std::string out;
    if (list.empty()) return out;
    std::string rest = list;
    bool first = true;
    bool more = true;
    while (more) {
        // Tested before the token is cut, so the text after the last ";" is handled too. A list
        // such as "3;5;" keeps its closing ";" through the empty token at its end.
        more = rest.find(';') != std::string::npos;
        const std::string token = GetToken(";", rest);
        if (!first) out += ";";
        first = false;
        int n = 0;
        if (!TryStrToInt(token, n)) {
            // Anything that is no number is copied and ends the list, and what follows it is
            // dropped: "3;x;5" keeps "x" as its last entry.
            out += token;
            break;
        }
        if (n > start) {
            int add = 0;
            // The shift that moved item n is the one recorded after line n - 1: with FM_TEMP "2"
            // in row 2, item 3 becomes 5. Without a number there, the entry is logged and kept as
            // it is.
            if (n - 1 >= 0 && n - 1 < static_cast<int>(items.size()) &&
                TryStrToInt(items[static_cast<std::size_t>(n - 1)][FM_TEMP], add)) {
                n += add;
            } else {
                Log(" ****** ERROR Tsukenaoshi " + token);
            }
        }
        out += std::to_string(n);
    }
    return out;
}

void TGroupWalk::Owner(int k, TArFormData& item) {
    // In the Select walk an owner fed from a data file keeps its stored FM_HAICHI, but it still
    // starts a new group for the options after it.
    if (!selects_ || item[FM_ZOKUSEI] != ATTR_DATA_FILE) item[FM_HAICHI] = std::to_string(k);
    group_ = k;
    row_ = item[FM_GYOU];
    column_ = item[FM_RETSU];
    position_ = 0;
    firstOn_ = true;
}

void TGroupWalk::Member(TArFormData& item) {
    item[FM_HAICHI] = std::to_string(group_);
    // Members are numbered from 1 within their group, in table order.
    item[FM_CONT] = std::to_string(++position_);
    item[FM_GYOU] = row_;
    // An option takes its owner's column in every case, a radio only when it has none of its own.
    if (selects_ || item[FM_RETSU].empty()) item[FM_RETSU] = column_;
    // Only the first "on" of a group stays; any later one is cleared, so a group has at most one
    // member switched on.
    if (item[FM_INIT] == "on") {
        if (firstOn_)
            firstOn_ = false;
        else
            item[FM_INIT].clear();
    }
}

namespace {

// Radio/RdGrp and Option/Select numbering: every owner starts a group; a
// member before the first owner is left alone.
void HenseiGroups(int count, TArForm& items, TItemKind owner, TItemKind member, bool selects) {
    TGroupWalk walk(selects);
    // Row 0 is no item, and `count` is held to the last row of the table.
    const int last = std::min(count, static_cast<int>(items.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        TArFormData& it = items[static_cast<std::size_t>(k)];
        const TItemKind kind = KindOf(it[FM_TYPE]);
        if (kind == owner)
            walk.Owner(k, it);
        else if (kind == member && walk.Group() > 0)
            walk.Member(it);
    }
    Log(" =>  Group:" + std::to_string(walk.Group()));
}

}  // namespace

void HenseiRadio(int count, TArForm& items) { HenseiGroups(count, items, KIND_RDGRP, KIND_RADIO, false); }

void HenseiSelectOption(int count, TArForm& items) {
    HenseiGroups(count, items, KIND_SELECT, KIND_OPTION, true);
}

void GyouRetsuKeisan(const TArFormData* entryRow, int count, const TArForm& items, int& rows,
                     int& columns) {
    rows = 0;
    columns = 0;
    auto take = [&](const TArFormData& r) {
        // A hidden item does not enlarge the table.
        if (r[FM_HIDE] == "on") return;
        // For a span such as "3-2" the leading 3 counts. "TOP" and "LAST" give 0 and so add no
        // row.
        rows = std::max(rows, LeadingNumber(r[FM_GYOU]));
        columns = std::max(columns, LeadingNumber(r[FM_RETSU]));
    };
    // The entry row can ask for a larger table than the items fill.
    if (entryRow) take(*entryRow);
    const int last = std::min(count, static_cast<int>(items.size()) - 1);
    for (int k = 1; k <= last; ++k) take(items[static_cast<std::size_t>(k)]);
    Log("  行:" + std::to_string(rows) + "  列:" + std::to_string(columns));
}

int GetGroupByGyouretsu(const std::string& row, const std::string& column, int columns) {
    if (row == "TOP") return 1;
    if (row == "LAST") return 2;
    int r = 0, c = 0;
    // Table cells start at 4, counted row by row: row 2, column 1 of a table with two columns is
    // (2 - 1) * 2 + 1 + 3 = 6. Cells 1 and 2 are "TOP" and "LAST"; an empty row or column gives 0.
    if (TryStrToInt(row, r) && TryStrToInt(column, c) && r > 0 && c > 0) return (r - 1) * columns + c + 3;
    return 0;
}

void ConvZynSpan(TEntryModel& window, int count, TArForm& items) {
    Log(".ConvZynSpan");
    int rows = 0, columns = 0;
    GyouRetsuKeisan(window.arForm.empty() ? nullptr : &window.arForm[0], count, items, rows,
                    columns);
    // The limit follows curTDNumber, the cells the window has now. ReadEntry sets that to 0 before
    // the items are read, so during its read every table cell lies above the limit 3 and is only
    // logged.
    const int lastCell =
        std::min(window.curTDNumber + 3, static_cast<int>(window.arTDParm.size()) - 1);
    auto cellOf = [&](const std::string& r, const std::string& c) {
        const int cell = GetGroupByGyouretsu(r, c, columns);
        if (cell < 0 || cell > lastCell) {
            Log(" Invalid Group :" + std::to_string(cell));
            return -1;
        }
        return cell;
    };
    const int last = std::min(count, static_cast<int>(items.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        TArFormData& it = items[static_cast<std::size_t>(k)];
        int a = 0, b = 0, n = 0;
        if (SplitSpan(it[FM_GYOU], a, b) && TryStrToInt(it[FM_RETSU], n) && n > 0) {
            // The text is cut to its first number before the cell is looked up, so the item loses
            // its span text even when the cell is refused.
            it[FM_GYOU] = std::to_string(a);
            const int cell = cellOf(it[FM_GYOU], it[FM_RETSU]);
            if (cell >= 0) {
                window.arTDParm[static_cast<std::size_t>(cell)].colspan = b;
                AddCellMember(window, items, k, cell);
            }
        } else if (SplitSpan(it[FM_RETSU], a, b) && TryStrToInt(it[FM_GYOU], n) && n > 0) {
            it[FM_RETSU] = std::to_string(a);
            const int cell = cellOf(it[FM_GYOU], it[FM_RETSU]);
            if (cell >= 0) {
                window.arTDParm[static_cast<std::size_t>(cell)].rowspan = b;
                AddCellMember(window, items, k, cell);
            }
        }
    }
}

// ---- Variables ------------------------------------------------------------------------------

std::vector<TFormVariable> SetArValue(int count, const TArForm& items,
                                      const std::string& fileNumber) {
    std::vector<TFormVariable> vars;
    int record = 0;
    const int last = std::min(count, static_cast<int>(items.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        const TArFormData& it = items[static_cast<std::size_t>(k)];
        // `record` counts the data items of this file up to and including item k, so a variable
        // gets the number of the data item it stands on, not its row.
        if (!IsNotDataItem(it[FM_TYPE], it[FM_ZOKUSEI], it[FM_FILE], it[FM_KANREN]) &&
            EntryCheckFileField(it[FM_TYPE], it[FM_FILE], fileNumber))
            ++record;
        const std::string& rel = it[FM_KANREN];
        if (rel.find('%') == std::string::npos) continue;
        std::string name;
        // A relation with a quoted name is taken whole, with everything around the quotes.
        if (rel.find("%\"") != std::string::npos) {
            name = rel;
        } else {
            std::string t = rel;
            CutThrough(";", t);
            CutThrough("%", t);
            name = "%" + t.substr(0, t.find(';'));
        }
        // A lone "%" names nothing, and the list is limited to kFormRows variables.
        if (name == "%" || static_cast<int>(vars.size()) >= kFormRows) continue;
        TFormVariable v;
        v.index = k;
        v.name = name;
        v.record = record;
        v.data = it[FM_REQ].empty() ? it[FM_VALUE] : it[FM_REQ];
        Log("   arIndex[" + std::to_string(vars.size()) + "]:" + std::to_string(k) +
            ";arRecord:" + std::to_string(record) + ";arValue[" + std::to_string(vars.size()) +
            "]:" + name + ";arData:" + v.data);
        vars.push_back(v);
    }
    return vars;
}

bool FindVariable(const std::vector<TFormVariable>& vars, const std::string& text, int& n,
                  std::size_t& pos) {
    // A text that does not start with "%" is searched with one put in front, so "price" finds the
    // variable "%price".
    if (!text.empty() && text[0] == '%') return FindVariableIn(vars, text, n, pos);
    if (!FindVariableIn(vars, "%" + text, n, pos)) return false;
    // For "a%b" the search runs on "%a%b" and finds "%b" at 2, which is position 1 in the text
    // itself.
    if (pos > 0) --pos;  // a position in `text` itself (0 for the "%" put in front)
    return true;
}

bool ContainVariable(const std::vector<TFormVariable>& vars, const std::string& value,
                     std::string& result) {
    result.clear();
    if (value.find('%') == std::string::npos) return false;
    std::size_t from = 0;
    int n = 0;
    std::size_t pos = 0;
    while (from < value.size()) {
        const std::string rest = value.substr(from);
        if (!FindVariableIn(vars, rest, n, pos)) {
            result += rest;
            break;
        }
        result += rest.substr(0, pos);
        // With "%price" standing for record 3, "%price x" becomes "$3 x".
        result += "$" + std::to_string(vars[static_cast<std::size_t>(n)].record);
        // The search goes on behind the name just replaced, so inserted text is not searched
        // again.
        from += pos + vars[static_cast<std::size_t>(n)].name.size();
    }
    // True for any value with a "%", even when no variable was found and the result equals the
    // value. HenkanVariable therefore looks for a variable first.
    return !result.empty();
}

int HenkanVariable(int count, TArForm& items, const std::string& fileNumber) {
    // The variables are collected before any item is changed, so the order of the replacements
    // does not matter.
    const std::vector<TFormVariable> vars = SetArValue(count, items, fileNumber);
    if (vars.empty()) return 0;
    // Only replaced relations are counted; changed values are not.
    int replaced = 0;
    const int last = std::min(count, static_cast<int>(items.size()) - 1);
    for (int k = 1; k <= last; ++k) {
        TArFormData& it = items[static_cast<std::size_t>(k)];
        int n = 0;
        std::size_t pos = 0;
        // A relation that contains "%" defines a variable and stays as it is. One without it that
        // names a variable becomes the record number as text.
        if (!it[FM_KANREN].empty() && it[FM_KANREN].find('%') == std::string::npos &&
            FindVariable(vars, it[FM_KANREN], n, pos)) {
            it[FM_KANREN] = std::to_string(vars[static_cast<std::size_t>(n)].record);
            Log("   ◎　Match  arForm[" + std::to_string(k) + "][FM_KANREN]=" + it[FM_KANREN]);
            ++replaced;
        }
        std::string value;
        if (it[FM_VALUE].find('%') != std::string::npos &&
            FindVariableIn(vars, it[FM_VALUE], n, pos) &&
            ContainVariable(vars, it[FM_VALUE], value)) {
            it[FM_VALUE] = value;
            Log("   ●　Match  arForm[" + std::to_string(k) + "][FM_VALUE]=" + value);
        }
    }
    return replaced;
}

std::string ConvNumberList(const std::vector<int>& values, const std::string& list) {
    std::string out;
    std::string rest = list;
    bool first = true;
    while (!rest.empty()) {
        const std::string token = GetToken(";", rest);
        int n = 0;
        // All or nothing: one entry that is no number or lies outside `values` returns the list
        // unchanged. With values 0, 1, 4 the list "1;2" becomes "1;4", and "1;7" stays.
        if (!TryStrToInt(token, n) || n < 0 || n >= static_cast<int>(values.size())) return list;
        if (!first) out += ";";
        first = false;
        out += std::to_string(values[static_cast<std::size_t>(n)]);
    }
    return out;
}

// ---- Opening an entry -------------------------------------------------------------------------

bool ReadMSysFile(const std::string& file, int& cellCount, std::string& message,
                  TSettingsLineReader& settings, TCellLineReader& cells) {
    Log("ReadMSysFile:" + file + " ");
    std::string msg;
    TTextFile tf;  // its own: the readers are called while it is open
    if (!WaitOpen(tf, 1, file, msg)) {
        message = "読込エラー　" + file;
        Log(message + " " + msg);
        return false;
    }
    // The settings reader gets BeginLoading and EndLoading around its lines, and neither of them
    // when the file cannot be opened.
    settings.BeginLoading();
    cellCount = 0;
    bool inCells = false;
    int cellLines = 0, maxCellLines = 0;
    std::string line;
    while (tf.ReadLn(line)) {
        const std::string first = line.substr(0, line.find('\t'));
        if (first == "0990" || first == "0991") break;  // the description block
        // Lines before the "GNUM" line are settings; from it on they are cells, even if one looked
        // like a settings line.
        if (!inCells && !IsGnumLine(line)) {
            settings.ReadSettingsLine(line);
            continue;
        }
        if (!inCells) {
            inCells = true;
            std::string n, rows, columns;
            SplitGnumHeader(line, n, rows, columns);
            // The count is limited so that count + 4 does not exceed the number of records. A
            // header of -1 allows 3 cell lines, 4 allows 8, and a text that is no number counts as
            // 0.
            const int cellsInTable = std::max(-1, std::min(StrToIntDef(n, 0), kTDParmCount - 4));
            maxCellLines = cellsInTable + 4;
            // The first argument tells the reader what it gets: 0 for the header line, 1 for a
            // cell line.
            cells.ReadSetTDParm(0, line);
            continue;
        }
        if (cellLines >= maxCellLines) break;
        ++cellLines;
        // Only lines the reader accepts are counted for the caller, while cellLines above counts
        // every line against the limit.
        if (cells.ReadSetTDParm(1, line)) ++cellCount;
    }
    settings.EndLoading();
    tf.Close();
    Log(" End ReadMSysFile");
    return true;
}

bool YomikomiEntry(TEntryModel& window, const std::string& entry, std::string& message,
                   bool& fromExt) {
    Log(".YomikomiEntry :" + entry);
    fromExt = false;
    std::string err;
    const std::string& dir = CurrentEntryDir();
    if (dir.empty() || !pfs::IsBareName(entry, &err)) {
        message = "エントリが見つかりません  :" + entry + "  [Kelvodra Ver 2.03]";
        Log(message + " " + err);
        return false;
    }
    const std::string ent = pfs::Join(dir, entry + ".ent");
    const std::string ext = pfs::Join(dir, entry + ".ext");
    int count = 0;
    // The ".ent" wins when both files exist. Both reads leave `expand` and `isExt` off, so Pattern
    // items stay single items and variable names are not replaced by record numbers.
    if (pfs::IsFile(ent)) {
        if (!ReadFormFile(&window, 0, count, window.arForm, false, ent, false, message))
            return false;
    } else if (pfs::IsFile(ext)) {
        // Imported from the expanded file: its items up to the first System
        // item; the entry's files stay as they are until the owner saves.
        if (!ReadFormFile(&window, 0, count, window.arForm, false, ext, false, message))
            return false;
        // Everything from the first System item on is emptied, working columns included, and the
        // count ends just before it. If item 1 is a System item, the entry opens with 0 items.
        for (int k = 1; k <= count; ++k) {
            if (KindOf(window.arForm[static_cast<std::size_t>(k)][FM_TYPE]) != KIND_SYSTEM) continue;
            for (int r = k; r <= count; ++r)
                for (std::string& c : window.arForm[static_cast<std::size_t>(r)]) c.clear();
            count = k - 1;
            break;
        }
        // The items are already expanded: no shift of theirs may renumber
        // member lists when the entry is saved.
        for (int k = 1; k <= count; ++k)
            window.arForm[static_cast<std::size_t>(k)][FM_SHIFT].clear();
        fromExt = true;
        Log(" Imported from " + ext);
    } else {
        message = "エントリが見つかりません  :" + entry + "  [Kelvodra Ver 2.03]";
        Log(" Not Found:" + ent);
        return false;
    }
    window.glCount = count;
    Log(" OK  glCount:" + std::to_string(count));
    return true;
}

// The order matters: the items must be read before the table size can be computed, and the cell
// records must be prepared before the ".ess" lines fill them.
bool ReadEntry(TEntryModel& window, const std::string& user, const std::string& entry,
               std::string& message, int& cellCount, TXmlSettings* xml, TColorList* colors,
               bool& fromExt, bool oldTD) {
    cellCount = 0;
    fromExt = false;
    std::string entryDir, dataDir;
    SetUpEntryDir(user, entryDir, dataDir);
    Log(" .ReadEntry(FuCommon)   sys_ROOT:" + Folders().sysRoot + " glEntryDir:" + entryDir +
        " entry:" + entry + " ");
    // Checked before the model is replaced, so a refused user or an empty entry name leaves the
    // window as it was. A failure further down leaves it partly filled.
    if (entryDir.empty() || entry.empty()) {
        message = "エントリが見つかりません  :" + entry + "  [Kelvodra Ver 2.03]";
        return false;
    }
    // The entry's user also owns the occurrence data that modules read.
    SetOccurrenceUser(user);
    // A new model drops every item, cell and setting of the entry that was open before.
    window = TEntryModel();
    window.curTDNumber = 0;
    if (!YomikomiEntry(window, entry, message, fromExt)) return false;

    // Fresh cell records for the entry's rows and columns.
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&window.arForm[0], window.glCount, window.arForm, rows, columns);
    const int cellsInTable = rows * columns;
    if (cellsInTable > kTDParmCount) Log(" 行列MAX Limit Over( 300 )");
    // Four records are set aside for cells 0 to 3, so the table can use at most kTDParmCount - 4.
    // A table of 2 rows and 3 columns gives 6 cells, and records 0 to 9 are prepared.
    window.maxTDNumber = std::max(window.maxTDNumber, std::min(cellsInTable, kTDParmCount - 4));
    SetTDParmLength(window, window.maxTDNumber + 6);
    // This also wipes what the item pass may have left in these records, so their content comes
    // from the ".ess" alone.
    for (int c = 0; c <= window.maxTDNumber + 3 && c < kTDParmCount; ++c)
        InitTDParm(window.arTDParm[static_cast<std::size_t>(c)], 0, 0);

    const std::string ess = pfs::Join(entryDir, entry + ".ess");
    // A missing ".ess" is no failure: the entry opens with its items, fresh cell records and empty
    // settings, and cellCount stays 0.
    if (!pfs::IsFile(ess)) {
        Log("Not Found mssFile :" + ess);
    } else {
        TPropertyLineReader settings(window.props, xml, colors);
        TTDParmReader cells(window, colors, oldTD);
        if (!ReadMSysFile(ess, cellCount, message, settings, cells)) return false;
    }
    Log("  End of ReadMaster " + entry);
    Log("End ReadEntry");
    return true;
}
