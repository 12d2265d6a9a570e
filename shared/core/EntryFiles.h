#pragma once
// The entry files and their writing. An entry is stored as three Shift_JIS
// text files (CR LF, TAB between fields) named after the entry in the user's
// Entry folder:
//   ".ess"  the settings lines (SettingsLines.h), the table-cell ("GNUM")
//           block, and the description block kept from the file before;
//   ".ent"  one item line per item: the item number "%3.3d", then item
//           columns 2 to 19 (19 fields, 18 TABs);
//   ".ext"  the expanded entry: expanded items, the settings groups as System
//           items, the GNUM block (made by a TExtFileMaker).
// Every writer takes the model it writes; none changes it.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"
#include "shared/core/SettingsLines.h"

// ---- Lines -------------------------------------------------------------------------

// The item line of row `row`: "%3.3d" of `row`, then columns 2 to 19 of the
// row, each after a TAB (EntryFieldText, EntryLines.h). No line end.
std::string ItemLineText(const TArFormData& item, int row);

// The text of field 1..15 of a cell line: 1 tableNo, 2 row, 3 column, 4 cell
// kind, 5 rowspan, 6 colspan, 7 proxy, 8 background image, 9 alignment, 10
// vertical alignment, 11 no-wrap, 12 member list, 13 colour, 14 width and 15
// height (both only when upSize is set, else empty). Field 0 and numbers
// above 15 give an empty text. Texts as stored (EntryFieldText).
std::string SetTDLine(const TTDParm& cell, int field);

// Maps a cell's member list to the list written (the ".ext" renumbers member
// lists by the expansion shifts); empty: the lists are written unchanged.
using TMemberListMap = std::function<std::string(const std::string& list)>;

// The GNUM block of the model, with CR LF line ends: the header "GNUM",
// curTDNumber, and the entry row's FM_GYOU and FM_RETSU; then one line for each
// cell 0 to curTDNumber + 3 (never past the last record): the cell number, an
// empty field and fields 1 to 15 (17 fields).
std::string SaveAllTDParm(const TEntryModel& model, const TMemberListMap& mapMembers = {});

// The description block of an ".ess" text: its lines from the first line whose
// first field is "0990" or "0991" to the end, each with CR LF; empty when there
// is none.
std::string DescriptionBlock(const std::string& essText);

// ---- Whole files ---------------------------------------------------------------------

// The ".ent" text of items 1 to count, each line with CR LF. False with
// "MAX Item Over" when count is above kMaxItems or beyond the table.
bool EntFileText(int count, const TArForm& items, std::string& text, std::string& message);

// The ".ess" text: the settings lines, the GNUM block, then `description`.
// `lines` receives the settings lines written (without line ends).
std::string EssFileText(const TEntryModel& model, const TXmlSettings* xml,
                        const std::string& description, std::vector<std::string>& lines);

// Writes <entryDir>/<entry>.ent with items 1 to count (replacing the file
// atomically); logs " End (SavearForm):" and the file name. False with
// "Cannot Write " + the file name when it cannot be written.
bool SaveArForm(int count, const TArForm& items, std::string& message,
                const std::string& entryDir, const std::string& entry);

// Makes the ".ext" of a save. It is given the model being saved, the settings
// lines just made and the path of the new ".ent" (still under its temporary
// name: the expansion reads the new items, never the old file).
class TExtFileMaker {
public:
    virtual ~TExtFileMaker() = default;
    // True with the whole ".ext" in `text` and `write` set, or with `write`
    // cleared when the entry has no ".ext" to write; false with a message.
    virtual bool MakeExt(const TEntryModel& model, const std::string& newEntPath,
                         const std::vector<std::string>& settingsLines, bool& write,
                         std::string& text, std::string& message) = 0;
};

// Saves the entry files <entryDir>/<entry>.ess, .ent and (with `ext`) .ext of
// the model. The description block of the old ".ess" is carried over. All
// files are first written under temporary names; only when every one is
// complete are they renamed, in the order ".ess", ".ent", ".ext", so a failure
// leaves the old files in place. When `ext` has no ".ext" to write (an entry
// without items), an old ".ext" is removed after the other two are in place.
// True with message "保存完了"; false with the failure's message ("Cannot
// Write " + the file name, "MAX Item Over", or the message of `ext`). `entry`
// must be a bare name.
bool SaveEntryFiles(const TEntryModel& model, const TXmlSettings* xml, const std::string& entryDir,
                    const std::string& entry, TExtFileMaker* ext, std::string& message);
