/*
 * Reads, rewrites and deletes the files of an entry and carries what they hold into the site tree.
 * The functions that touch these files pass user and entry through Bare before a path is built.
 * Title, remark and comment come from the .ess file, references to other material from the .ext
 * file. EntryKaiseki checks the tree record, then AddEntryRefRecords has BunsekiEntry collect the
 * references and adds them as records. TEntryList is a separate list in memory whose records name
 * their parent by index.
 */
#include "sitebuilder/site/SiteEntry.h"

#include <cstdio>

#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FileUtil.h"
#include "shared/core/FmConst.h"
#include "shared/core/Launcher.h"
#include "shared/core/TextUtil.h"

namespace {

// Field n of a tab-separated line, counted from 0; a missing field gives an empty string. For
// "0990", tab, "abc" and n = 1, at moves from 0 to 5 and "abc" is returned. For the last field
// find gives npos, and substr cuts the huge length at the end of the line.
std::string Field(const std::string& line, int n) {
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) {
        at = line.find('\t', at);
        if (at == std::string::npos) return std::string();
        ++at;
    }
    return line.substr(at, line.find('\t', at) - at);
}

bool Bare(const std::string& user, const std::string& entry, std::string& message) {
    std::string err;
    if (pfs::IsBareName(user, &err) && pfs::IsBareName(entry, &err)) return true;
    message = "Not Exists:" + user + " / " + entry;
    return false;
}

// The first field read as a number (0 when it is none).
int FirstNumber(const std::string& line) {
    // Leading zeros do not matter: "0991" gives 991. An empty field, a character other than a
    // digit or a value above 100000 gives -1; that limit also keeps v from overflowing on long
    // digit strings.
    const std::string f = Field(line, 0);
    int v = 0;
    for (char c : f) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > 100000) return -1;
    }
    return f.empty() ? -1 : v;
}

}  // namespace

// The outputs are cleared first, so they are empty whenever false is returned.
bool GetCommentPath(const std::string& user, const std::string& entry, std::string& title, std::string& remark,
                    std::vector<std::string>& comment) {
    title.clear();
    remark.clear();
    comment.clear();
    std::string message, data;
    if (!Bare(user, entry, message)) return false;
    if (!pfs::ReadFile(GetEntryFileName(user, entry, ".ess"), data)) return false;
    bool inComment = false;
    for (const std::string& line : SplitLines(data)) {
        if (inComment) {
            comment.push_back(line);
            continue;
        }
        if (Field(line, 1) == ATTR_TITLE) {
            title = Field(line, 3);
            continue;
        }
        const int n = FirstNumber(line);
        if (n == 990) {
            const std::size_t tab = line.find('\t');
            // Takes the whole rest of the line rather than Field 1, so tabs inside the remark
            // survive.
            remark = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        } else if (n == 991) {
            inComment = true;
        }
    }
    return true;
}

bool SaveEntryComment(const std::string& user, const std::string& entry, const std::vector<std::string>& comment,
                      std::string& message) {
    // An empty comment, or a single empty line, returns false with the file and message untouched.
    if (comment.empty() || (comment.size() == 1 && comment[0].empty())) return false;
    if (!Bare(user, entry, message)) return false;
    const std::string ess = GetEntryFileName(user, entry, ".ess");
    std::string data, err;
    if (!pfs::ReadFile(ess, data, &err)) {
        message = "Cannot Read " + ess;
        return false;
    }
    std::string out;
    for (const std::string& line : SplitLines(data)) {
        // Keeps what stands before the old comment and drops the rest; the 0991 line and the new
        // text are then appended, so saving twice does not stack comments.
        if (FirstNumber(line) == 991) break;
        if (line.empty()) continue;
        out += line + "\r\n";
    }
    out += "0991\r\n";
    for (const std::string& line : comment) out += line + "\r\n";
    if (!pfs::WriteFileAtomic(ess, out, &err)) {
        message = "Cannot Write " + ess + " " + err;
        return false;
    }
    message = "保存完了 " + ess;
    return true;
}

// SetInfo is called even when the entry cannot be read: the title is then empty, and the date
// stays 0 if the names fail Bare.
void GetEntryInfo(TSiteModel& m, int a, int r) {
    if (r < 0 || r >= m.Count(a)) return;
    const TArCommon& rec = m.Rec(a, r);
    std::string title, remark;
    std::vector<std::string> comment;
    GetCommentPath(rec.AcUser, rec.AcName, title, remark, comment);
    TDateTime date = 0;
    std::string message;
    if (Bare(rec.AcUser, rec.AcName, message)) GetFileDate(GetEntryFileName(rec.AcUser, rec.AcName, ".ess"), date);
    m.SetInfo(a, r, title, date);
}

bool BunsekiEntry(const std::string& user, const std::string& entry, TEntryRefs& refs, std::string& message) {
    refs = TEntryRefs();
    if (!Bare(user, entry, message)) return false;
    TArForm items;
    int count = 0;
    std::string why;
    if (!ReadFormFile(nullptr, 0, count, items, false, GetEntryFileName(user, entry, ".ext"), true, why)) {
        message = " Cannot Read(Entry) " + why;
        return false;
    }
    // Row 0 is skipped; both count and the real size bound the loop. Data files add up, while the
    // embedded HTML, output entry and program each keep the last row that is not empty.
    for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
        const TArFormData& row = items[static_cast<std::size_t>(i)];
        const std::string& code = row[7];
        if ((code == ATTR_TEXT_FILE || code == ATTR_DATA_FILE) && !row[4].empty()) refs.dataFiles.push_back(row[4]);
        if (code == ATTR_EMBEDDED_HTML && !row[4].empty()) refs.embeddedHtml = row[4];
        if (code == ATTR_ENTRY_CALL && !row[6].empty()) refs.outputEntry = row[6];
        if ((code == ATTR_PROGRAM_OLD || code == ATTR_PROGRAM_ARGS) && !row[6].empty()) refs.program = row[6];
    }
    return true;
}

int EntryKaiseki(TSiteModel& m, int tag, int r, std::string& message) {
    const int a = GetSx(tag);
    if (r < 0 || r >= m.Count(a) || m.Rec(a, r).AcType != 3) {
        message = "エントリではありません";
        return -1;
    }
    // Copies, not references: the next call adds records to the array these strings are read from.
    const std::string user = m.Rec(a, r).AcUser, entry = m.Rec(a, r).AcName;
    const int added = AddEntryRefRecords(m, tag, r, user, entry, message);
    if (added >= 0) message = "解析完了 " + user + " / " + entry;
    return added;
}

int AddEntryRefRecords(TSiteModel& m, int tag, int r, const std::string& user, const std::string& entry,
                       std::string& message) {
    const int a = GetSx(tag);
    TEntryRefs refs;
    if (!BunsekiEntry(user, entry, refs, message)) return -1;
    // Taken before the first add, as the result is the growth of the array: 12 records before and
    // 15 after return 3. An unreadable entry returns -1 with nothing added.
    const int before = m.Count(a);
    m.AddDataRecord(tag, r, user, refs.dataFiles);
    m.AddSozaiRecord(tag, r, 1, std::string(), "組込HTML", std::string(), refs.embeddedHtml, user);
    m.AddSozaiRecord(tag, r, 3, std::string(), "出力エントリ", std::string(), refs.outputEntry, user);
    m.AddSozaiRecord(tag, r, 5, std::string(), "外部プログラム", std::string(), refs.program, user);
    return m.Count(a) - before;
}

bool SakujoEntry(const std::string& user, const std::string& entry, std::string& message) {
    if (!Bare(user, entry, message)) return false;
    const std::string ent = GetEntryFileName(user, entry, ".ent");
    if (!pfs::IsFile(ent)) {
        message = "Not Found " + ent;
        return false;
    }
    bool ok = true;
    // Only .ent has to exist; an absent .ess or .ext is passed over. A failed removal does not
    // stop the loop, and message names the last failure.
    for (const char* e : {".ent", ".ess", ".ext"}) {
        const std::string f = GetEntryFileName(user, entry, e);
        std::string err;
        if (pfs::Exists(f) && !pfs::RemoveFile(f, &err)) {
            message = "削除できません: " + f + " " + err;
            ok = false;
        }
    }
    if (ok) message = "削除完了" + entry;
    return ok;
}

bool ExecDataClien(const std::string& user, const std::string& entry, std::string& message) {
    if (!Bare(user, entry, message)) return false;
    if (!ExecProgram("Merrow", std::vector<std::string>{user, entry})) {
        message = "起動できません: Merrow";
        return false;
    }
    return true;
}

// Returns the index of the new record, which its children use as parent, or -1 when kMax is
// reached. Both names pass through the 25-byte buf in turn, so at most 24 bytes of each are kept.
int TEntryList::CreateNewEntry(const std::string& user, const std::string& entry, int parent) {
    if (static_cast<int>(rec.size()) >= kMax) return -1;
    TArEntry r;
    r.parent = parent;
    r.date = Now();
    char buf[25];
    StrToFixedBuf(user, buf);
    r.user = buf;
    StrToFixedBuf(entry, buf);
    r.entry = buf;
    rec.push_back(r);
    return static_cast<int>(rec.size()) - 1;
}

// Counts direct children only, not deeper levels.
int TEntryList::GetChildCount(int parent) const {
    int n = 0;
    for (const TArEntry& r : rec)
        if (r.parent == parent) ++n;
    return n;
}

// The image number decides where the user comes from: the node's own text, or the list record at
// parentData. Image 2 with parentData 5 gives rec[5].user; an index outside the list or another
// image gives an empty string.
std::string GetNodeUser(int image, const std::string& text, int parentData, const TEntryList& list) {
    switch (image) {
        case 4: case 6: case 8: case 10: case 18: return text;
        case 0: case 2: case 15: case 16: case 17:
            if (parentData >= 0 && parentData < static_cast<int>(list.rec.size()))
                return list.rec[static_cast<std::size_t>(parentData)].user;
            return std::string();
        default: return std::string();
    }
}

// The last column joins the child count, padded to three places, and the title: 7 children and "X"
// give "  7 X". An index outside the list makes at() throw.
std::vector<std::string> TEntryList::APRow(int index) const {
    const TArEntry& r = rec.at(static_cast<std::size_t>(index));
    char count[16];
    std::snprintf(count, sizeof count, "%3d ", GetChildCount(index));
    return {"...", std::to_string(index), r.entry, std::string(), std::string(), count + r.title};
}
