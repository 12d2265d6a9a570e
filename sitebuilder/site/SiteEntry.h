#pragma once
// Entries in the site trees without a display: the description block of an
// entry's ".ess" file, the information of an entry member, the analysis of
// an entry into the files and programs it refers to (the site checker uses
// it too), the deletion of an entry's files, the start of the record client
// and the run-time entry list. Files are found through GetEntryFileName;
// users and entries must be bare names.
#include <string>
#include <vector>

#include "sitebuilder/site/SiteModel.h"

// GetCommentPath: from <user root>/<user>/Entry/<entry>.ess the title (fourth
// field of the line whose second field is "220"), the remark (a "0990" line,
// after its first field) and the description (every line after the "0991"
// line). False, everything empty, when the file cannot be read.
bool GetCommentPath(const std::string& user, const std::string& entry, std::string& title, std::string& remark,
                    std::vector<std::string>& comment);

// SaveEntryComment: the ".ess" lines up to the first "0991" line, then
// "0991" and the description lines, written atomically in the entry
// folder. False (nothing written) for an empty description or an ".ess"
// that cannot be read.
bool SaveEntryComment(const std::string& user, const std::string& entry, const std::vector<std::string>& comment,
                      std::string& message);

// GetEntryInfo: title and ".ess" date of entry member `r` into its record.
void GetEntryInfo(TSiteModel& m, int a, int r);

// What an entry refers to (BunsekiEntry).
struct TEntryRefs {
    std::vector<std::string> dataFiles;  // "800" and "450" items with a value
    std::string program;                 // "19" or "12": column 6
    std::string outputEntry;             // "13": column 6
    std::string embeddedHtml;            // "811": the value
};
// Reads the expanded entry "<entry>.ext" of the user; false, with
// " Cannot Read(Entry)", when it cannot be read.
bool BunsekiEntry(const std::string& user, const std::string& entry, TEntryRefs& refs, std::string& message);

// "エントリの解析" on entry member `r` of the tag's array: one data member per
// data file, then the embedded page (type 1, "組込HTML"), the output entry
// (type 3, "出力エントリ") and the outside program (type 5, "外部プログラム"),
// all below the entry. The number of members added, -1 with a message.
int EntryKaiseki(TSiteModel& m, int tag, int r, std::string& message);
// The same members below record `r` for the entry of `user` (whatever the
// record holds): the number added, -1 with a message when the entry cannot
// be read.
int AddEntryRefRecords(TSiteModel& m, int tag, int r, const std::string& user, const std::string& entry,
                       std::string& message);

// SakujoJikkou: deletes the entry's ".ent", ".ess" and ".ext"; nothing is
// deleted ("Not Found <file>") when the ".ent" is missing.
bool SakujoEntry(const std::string& user, const std::string& entry, std::string& message);

// ExecDataClien: starts the record client "Merrow" with the user and the
// entry as two arguments, not waited for.
bool ExecDataClien(const std::string& user, const std::string& entry, std::string& message);

// One record of the run-time entry list (TArEntry).
struct TArEntry {
    int kind = 2;  // 0 user, 1 AP folder, 2 entry
    int parent = 0;
    bool deleted = false;
    TDateTime date = 0;
    std::string user, entry, title;
};
class TEntryList {
public:
    static constexpr int kMax = 10001;
    std::vector<TArEntry> rec;
    // CreateNewEntry: an entry record (names cut to 24 bytes) below the
    // parent position; its index, -1 when the list is full.
    int CreateNewEntry(const std::string& user, const std::string& entry, int parent);
    // GetChildCount: the records whose parent is `parent`.
    int GetChildCount(int parent) const;
    // AddListAP: the entry list page's row of record `index` (an AP folder):
    // "...", the index, the entry name, two empty columns and "%3d %s" of the
    // number of records below it and its title.
    std::vector<std::string> APRow(int index) const;
};

// GetNodeUser: the user of a tree node. A node with image 4, 6, 8, 10 or 18
// names its user in its text; a node with image 0, 2, 15, 16 or 17 takes the
// user of the entry-list record its parent node's data points at; any other
// node (or a data outside the list) has none.
std::string GetNodeUser(int image, const std::string& text, int parentData, const TEntryList& list);
