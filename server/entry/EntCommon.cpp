/*
 * Loads what a run of the entry server needs into a shared TRunState and offers small routines
 * over the items read there. FormInitial fills in the settings, SetUpEntryDir derives the folders
 * from USERDIR, and ReadFormEntry then reads the entry below rs.entryDir, so they are called in
 * that order. ReadFormEntry stores item lines in rs.arForm until the GNUM head line, from which
 * SetTDGroup and ReadTDLine take over and fill rs.arTDParm. The remaining routines work from that
 * state or from their arguments alone, building names, paths, attribute text and log text.
 */
#include "server/entry/EntCommon.h"

#include "shared/core/FmCheck.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryText.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/SetupDat.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

namespace quillet {


// The message is written only when something fails, so text the caller already had in it survives
// a good run. A true result can still come with an "ERROR LOGINIT:" message or an empty ROOT, so
// callers have to look at both.
bool FormInitial(TRunState& rs, int mode, const std::string& logName, std::string& message) {
    TSetupDat setup;
    if (!setup.Read(rs.settingsDir)) {
        message = std::string("システム設定ファイルが見つかりません..　") + kSetupFileName;
        return false;
    }
    // ROOT and USERDIR only as absolute paths: a relative one counts as missing.
    rs.ROOT = setup.PathValue("ROOT");
    rs.USERDIR = setup.PathValue("USERDIR");
    struct Key {
        const char* name;
        std::string TRunState::*field;
    };
    // Pairs each key with the member it fills, so a further plain setting needs one row here and a
    // field in TRunState.
    static const Key kKeys[] = {
        {"PGMENTRY", &TRunState::PGMENTRY},   {"HOST", &TRunState::HOST},
        {"CGIPATH", &TRunState::CGIPATH},     {"NAMAZU", &TRunState::NAMAZU},
        {"SMTP_HOST", &TRunState::SMTP_HOST}, {"SMTP_USER", &TRunState::SMTP_USER},
        {"SMTP_KANRI", &TRunState::SMTP_KANRI}, {"SMTP_DATA", &TRunState::SMTP_DATA},
    };
    for (const auto& k : kKeys) rs.*(k.field) = setup.Value(k.name);
    if (rs.ROOT.empty() || rs.USERDIR.empty()) return true;  // no path from an empty root
    const std::string logPath = rs.ROOT + "/Home/Tmp/Log/" + logName;
    if (!OpenLog(mode, logPath)) message = "ERROR LOGINIT:" + logName;
    return true;
}

void SetUpEntryDir(TRunState& rs, const std::string& user, std::string& entryDir,
                   std::string& dataDir) {
    // Relies on USERDIR, so FormInitial has to run first. The outputs may be rs.entryDir and
    // rs.dataDir themselves, since only USERDIR is read from rs.
    entryDir = UserFolder(rs.USERDIR, user) + "/Entry";
    dataDir = UserFolder(rs.USERDIR, user) + "/Data";
}

// The cell count becomes the larger of the declared count and rows times columns of table 1,
// capped at kMaxTDNumber. "GNUM 40 5 10" gives 50 cells. A head line that cannot be split leaves
// the run state as it was.
void SetTDGroup(TRunState& rs, const std::string& line) {
    std::string count, rows, cols;
    if (!SplitGnumHeader(line, count, rows, cols)) {
        std::string first = line.substr(0, line.find('\t'));
        LogLine(" INVALID(GNUM) *****  " + first);
        return;
    }
    rs.curTDNumber = StrToIntDef(count, 0);
    int r = StrToIntDef(rows, 0), c = StrToIntDef(cols, 0);
    // Both sizes must be non-zero to replace the maxima of table 1; otherwise those gathered from
    // the item lines stand and enter the product below.
    if (r != 0 && c != 0) {
        rs.tblRowMax[1] = r;
        rs.glRetsu[1] = c;
    }
    // Multiplied in 64 bits, because two large sizes from the file could overflow an int before
    // the cap applies.
    long long cells = static_cast<long long>(rs.tblRowMax[1]) * rs.glRetsu[1];
    if (cells > rs.curTDNumber) rs.curTDNumber = static_cast<int>(std::min<long long>(cells, kMaxTDNumber));
    if (rs.curTDNumber > kMaxTDNumber) rs.curTDNumber = kMaxTDNumber;
    // Always the full kMaxTDNumber records, whatever the count, which is why SetParmTDValue can
    // check a cell against that constant instead of the vector's size.
    rs.arTDParm.assign(kMaxTDNumber, TTDParm());
    // Marks three cells beyond the count as well: 50 cells mark 0 to 53, while 300 cells stop at
    // 299, the last record.
    int last = std::min(rs.curTDNumber + 3, kMaxTDNumber - 1);
    for (int i = 0; i <= last; ++i) rs.arTDParm[i].proxy = -2;
}

// SetTDGroup must have sized rs.arTDParm before this runs. Text that is no number falls back to 1
// for fields 1 to 6 and to 0 for the other numeric fields; row and column are also kept from going
// below 0.
void SetParmTDValue(TRunState& rs, int field, int cell, const std::string& text) {
    if (cell < 0 || cell >= kMaxTDNumber) return;
    TTDParm& td = rs.arTDParm[cell];
    switch (field) {
        case 1: td.tableNo = StrToIntDef(text, 1); break;
        case 2: td.gyou = std::max(0, StrToIntDef(text, 1)); break;
        case 3: td.retsu = std::max(0, StrToIntDef(text, 1)); break;
        case 4: td.td = StrToIntDef(text, 1); break;
        case 5: td.rowspan = StrToIntDef(text, 1); break;
        case 6: td.colspan = StrToIntDef(text, 1); break;
        case 7: td.proxy = StrToIntDef(text, 0); break;
        case 8: StrToFixedBuf(text, td.background); break;
        case 9: td.align = StrToIntDef(text, 0); break;
        case 10: td.valign = StrToIntDef(text, 0); break;
        case 11: td.nowrap = StrToIntDef(text, 0); break;
        case 12: StrToFixedBuf(text, td.sMember); break;
        case 13: StrToFixedBuf(text, td.bgcolor); break;
        case 14: td.iwid = StrToIntDef(text, 0); break;
        case 15: td.ihei = StrToIntDef(text, 0); break;
        default: LogLine(" Invalid(SetParmTDValue)"); break;
    }
}

// The position in `fields` is the field number passed to SetParmTDValue. A cell number out of
// range is logged and skipped but still returns true; only a missing cell count returns false.
bool ReadTDLine(TRunState& rs, const std::string& line) {
    std::string cellText;
    std::vector<std::string> fields;
    SplitGnumCellLine(line, cellText, fields);
    int cell = StrToIntDef(cellText, 0);
    if (rs.curTDNumber <= 0) {
        LogLine(" ***************** Error curTDNumber:0");
        return false;
    }
    if (cell >= kMaxTDNumber || cell < 0) {
        LogLine(" Max TD Limit Over");
        return true;
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // An empty field keeps what the record already holds, zero or the -2 proxy mark, whereas a
        // non-numeric one is replaced by the default.
        if (fields[k].empty()) continue;
        if (k == 0 || k > 15) {
            LogLine(" Invalid(SetParmTDValue)");
            continue;
        }
        SetParmTDValue(rs, static_cast<int>(k), cell, fields[k]);
    }
    return true;
}

bool ReadFormEntry(TRunState& rs, std::string& message, const std::string& extension,
                   const std::string& entry, const std::string& dirArg) {
    LogLine("●ReadFormEntry Dir:" + dirArg + " Enry:" + entry + " ext:" + extension);
    const std::string path = rs.entryDir + "/" + entry + extension;
    if (!pfs::IsFile(path)) {
        message = "エントリが見つかりません " + path;
        return false;
    }
    int count = CountFormLines(path);
    // Item rows count from 1, so row 0 stays blank and one extra row is needed. The count is only
    // a starting size; the loop grows the vector if more item lines turn up.
    rs.arForm.assign(static_cast<std::size_t>(count) + 1, TArFormData());
    LogLine("glCount:" + std::to_string(count));
    std::string openMsg;
    if (!WaitOpen(3, 1, path, openMsg)) {
        message = "ERROR ReadFormEntry " + openMsg;
        return false;
    }
    TTextFile& f = TextSlot(3);
    // Cleared for each entry, since the loop below only ever raises these maxima.
    for (int t = 0; t <= kMaxTables; ++t) rs.tblRowMax[t] = rs.glRetsu[t] = 0;
    rs.KsTBLNumber = 1;
    int i = 0;
    int gnum = 0;
    std::string line;
    while (f.ReadLn(line)) {
        // Once the head line has been seen, gnum stays above 0 and each later line is taken as a
        // cell line, even one shaped like an item. Items must therefore come before the GNUM
        // block.
        if (gnum > 0 || IsGnumLine(line)) {
            if (gnum == 0) {
                SetTDGroup(rs, line);
                gnum = 1;
            } else if (ReadTDLine(rs, line)) {
                ++gnum;
            }
            continue;
        }
        ++i;
        // Checked before the row is stored. Each exit from here on closes slot 3 first, so that
        // the next user of the slot does not find it open.
        if (i >= kFormRows) {
            message = kMaxItemOverMessage;
            f.Close();
            LogLine(message);
            return false;
        }
        if (static_cast<std::size_t>(i) >= rs.arForm.size()) rs.arForm.resize(i + 1);
        if (!ExtractFormData(rs.arForm, i, line)) {
            message = "配列不足(ExtractForm)";
            f.Close();
            return false;
        }
        TArFormData& row = rs.arForm[i];
        int t = StrToIntDef(row[TBLNUM], 1);
        // Clamped to 1 to kMaxTables because t indexes tblRowMax and glRetsu: with 15 tables, "20"
        // becomes 15, and "x" has already become 1.
        if (t < 1) t = 1;
        if (t > kMaxTables) {
            t = kMaxTables;
            LogLine(" Max Table Number Over");
        }
        rs.KsTBLNumber = std::max(rs.KsTBLNumber, t);
        const bool hidden = row[FM_HIDE] == "on";
        int v;
        if (TryStrToInt(row[FM_GYOU], v) && v > rs.tblRowMax[t] && !hidden) rs.tblRowMax[t] = v;
        // System items raise the row maximum above but not the column maximum. For other kinds a
        // non-numeric column is only logged, and the item is kept.
        if (KindOf(row[FM_TYPE]) != KIND_SYSTEM) {
            if (!TryStrToInt(row[FM_RETSU], v)) {
                LogLine(" error tbl");
            } else if (v > rs.glRetsu[t] && !hidden) {
                rs.glRetsu[t] = v;
            }
        }
        rs.glCount = i;
    }
    // Also covers an entry without item lines, where the assignment in the loop never runs and the
    // count must become 0.
    rs.glCount = i;
    bool anyTable = false;
    for (int t = 1; t <= rs.KsTBLNumber; ++t)
        if (rs.tblRowMax[t] > 0 && rs.glRetsu[t] > 0) anyTable = true;
    // The flag is only cleared here, never set, so the caller has to start with it on for a table
    // layout to be used.
    if (!anyTable) rs.tableLayout = false;
    f.Close();
    return true;
}

// The search ends at the first target item even if its value is empty, which gives no attribute.
// The four keywords match in upper case only; other text, such as "main" or "blank", passes
// through unchanged.
std::string GetTarget(const TRunState& rs) {
    std::string target;
    for (int i = 1; i <= rs.glCount && i < static_cast<int>(rs.arForm.size()); ++i) {
        if (rs.arForm[i][FM_ZOKUSEI] == ATTR_TARGET) {
            target = rs.arForm[i][FM_VALUE];
            break;
        }
    }
    if (target.empty()) return std::string();
    if (target == "SELF") target = "_self";
    else if (target == "BLANK") target = "_blank";
    else if (target == "TOP") target = "_top";
    else if (target == "PARENT") target = "_parent";
    return " tarGet=\"" + target + "\"";
}

std::string GetNameField(int number, const std::string& suffix, const std::string& kind) {
    const std::string k = suffix.empty() ? kind : std::string("REC");
    return k + ":" + std::to_string(number) + suffix;
}

std::string GetFormMasterName(const std::string& base, const std::string& folder,
                              const std::string& name, const std::string& extension) {
    std::string ext = extension;
    // The test is for a dot anywhere in the name, so "list.csv" with ".dat" stays "list.csv".
    if (JPos(".", name) > 0) ext.clear();
    std::string dir = folder;
    if (JPos("/", dir) == 0) dir = base + "/" + dir;
    return dir + "/" + name + ext;
}

std::string GetModuleDir(const TRunState& rs, const std::string& user) {
    return UserFolder(rs.USERDIR, user.empty() ? std::string("Sys") : user) + "/Module";
}

int RelationNumber(const TRunState& rs, int item) {
    if (item < 0 || item >= static_cast<int>(rs.arForm.size())) return item;
    // Copied because GetToken cuts the text it reads from: "12;x" yields 12, and an empty column
    // yields the item's own number.
    std::string rel = rs.arForm[item][FM_KANREN];
    std::string head = GetToken(";", rel);
    return StrToIntDef(head, item);
}

std::string AttrText(const std::string& name, const std::string& value) {
    if (value.empty()) return std::string();
    return " " + name + "=\"" + value + "\"";
}

std::string ConvLineBreak(bool toBR, const std::string& text) {
    const std::string brk = toBR ? "<BR>" : "\r\n";
    std::string out;
    std::string rest = text;
    // Each turn removes the text up to and including one marker from `rest` and appends to `out`.
    // Replacing in place would never end when `brk` is itself "<BR>".
    while (JPos("<BR>", rest) > 0) {
        out += GetToken("<BR>", rest);
        out += brk;
    }
    out += rest;
    ReplaceAll("#$@", brk, out);
    return out;
}

void AssignIfEmpty(std::string& target, const std::string& text) {
    if (target.empty()) target = text;
}

// An item number outside the rows is allowed; then rs.logHidesValues alone decides. The length
// shown is in bytes, not characters.
std::string LogSafeValue(const TRunState& rs, int item, const std::string& value) {
    bool hide = rs.logHidesValues;
    if (item >= 0 && item < static_cast<int>(rs.arForm.size())) {
        const std::string& attr = rs.arForm[item][FM_ZOKUSEI];
        hide = hide || IsSecretItem(attr) || rs.arForm[item][FM_OPTION] == kPasswordOption;
    }
    return hide ? "<" + std::to_string(value.size()) + " bytes>" : value;
}

bool HasAuthGroup(const TRunState& rs) {
    // An authentication item with an empty value does not count as a group.
    for (const TArFormData& row : rs.arForm)
        if (KindOf(row[FM_TYPE]) == KIND_SYSTEM && row[FM_ZOKUSEI] == ATTR_AUTH && !row[FM_VALUE].empty()) return true;
    return false;
}

namespace {

// Row 0 is refused because items start at 1. The functions below test this first, so a bad index
// never reaches rs.arForm.
bool ValidIndex(const TRunState& rs, int index) {
    return index >= 1 && index < static_cast<int>(rs.arForm.size());
}

}  // namespace

std::string RecordSuffix(const TRunState& rs) {
    // Used as the suffix of GetNameField, an empty result keeps the item's own kind and a key
    // switches the name to "REC".
    return rs.list.inRecord ? rs.list.curKey : std::string();
}

std::string DesignedValue(const TRunState& rs, int index) {
    // Saved values win where they exist; an index beyond them falls back to the value column, and
    // one outside the rows gives an empty text.
    if (index >= 0 && index < static_cast<int>(rs.list.savedValue.size())) return rs.list.savedValue[index];
    return ValidIndex(rs, index) ? rs.arForm[index][FM_VALUE] : std::string();
}

bool IsRecordFooterItem(const TRunState& rs, int index) {
    return ValidIndex(rs, index) && rs.arForm[index][FM_ZOKUSEI] == ATTR_RECORD_FOOTER && rs.arForm[index][FM_HIDE] != "on";
}

int ChangeMotoNumber(const TRunState& rs, int index) {
    return ValidIndex(rs, index) ? StrToIntDef(rs.arForm[index][FM_TEMP], index) : index;
}

}  // namespace quillet
