#pragma once
// The client definition (".clt") and the field definition (".mst") of an
// entry window, written from its document and its layout, without any widget.
// Both go to the window user's folder DB (made when missing), named after the
// entry; each is written whole (temporary file and rename) or not at all.
//
// Field numbers follow the record files: record field k - 1 of the entry's
// data file "1" belongs to the k-th data variable of the entry's expanded
// text (EntryTextVariable, the rule the front program stores records by).
// SetFieldNumber gives number k to the window item whose relation defines
// variable k; the field definition lists the same variables in the same order.
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"

// Writes a whole file; false with a message. The default is
// pfs::WriteFileAtomic; tests hand in a failing one.
using TFileWriter = std::function<bool(const std::string& path, const std::string& data, std::string& err)>;

// One numbered data item: its item number and its variable ("%name").
struct TFieldVariable {
    int item = 0;
    int number = 0;
    std::string name;
};

// The data items of the window, in field-number order (Images of a "%"
// relation not included). With Pattern or Module items the numbers come from
// the entry's ".ent" in the window user's Entry folder, expanded into a table
// of its own (the window's table is only read); when that cannot be read or
// no longer matches the window, each item's own relation counts.
std::vector<TFieldVariable> DataFieldVariables(const TEntryDoc& doc);

// Numbers the window's data fields (column FM_FIELD): the data items 1..n as
// DataFieldVariables gives them, an empty field for every other item but
// Radio and Option (left as they are), and the numbers after the last to
// Images whose relation starts with "%". `next` is the number after the last.
void SetFieldNumber(TEntryDoc& doc, int& next);

// The database source of the window's entry: "保存ディレクトリ" is Firebird's
// "host:path" (split at the first ":" unless it starts with "/") or a path
// alone; "保存ファイル名１" is "<table>/<user>"; the password comes from the
// entry's password store (a third "/"-part of an older row counts when the
// store has none). True when the database part is not empty.
bool GetDatabaseInfo(const TEntryDoc& doc, std::string& server, std::string& database, std::string& table,
                     std::string& user, std::string& password);

// The slot of the first Text control whose item's relation is "%" + name
// (kind "Text"), else of the first Image control likewise (kind "Image");
// -1 and an empty kind for an empty name, a name starting with "%", or none.
int getPopButtonNo(const TEntryModel& model, const TLayoutResult& r, const std::string& name, std::string& kind);

// The lines of `file` that start with "GRID" or "FormSize", each with CR LF;
// empty when there are none or the file cannot be read.
std::string GetLayoutInfo(const std::string& file);

bool ExistsPattern(const TEntryModel& model);
// True with "NOLIST", TAB and the TABLE property "NoList" when that is not empty.
bool ExistsNoList(const TEntryModel& model, std::string& line);

// <user folder of the window's user>/DB/<entry><suffix>; empty when the user
// or the entry is no bare name or there is no user root.
std::string DefinitionFile(const TEntryDoc& doc, const std::string& suffix);

// Writes the client definition of the window (numbering its fields first).
// True with "保存完了 " + path; false with "Cannot Write " + path (and the
// reason) when the file cannot be written, the old file then unchanged. After
// a complete file the registry values kKeyClientUser and kKeyClientName
// (SettingKeys.h; the record client reads them) name the window's user and
// entry.
bool SaveClientAP(TEntryDoc& doc, const TLayoutResult& r, int maxGnum, std::string& message,
                  const TFileWriter& writer = nullptr);

// Writes the field definition of the window. True with "書込完了 : " + path
// (also for an entry without data variables: an empty file); false with
// "Cannot Write :" + path.
bool MakeFieldTeigi(const TEntryDoc& doc, std::string& message, const TFileWriter& writer = nullptr);

// The database column of a field number as the data manager names them:
// "FLD_KEY" for field 1, "FLD_%3.3d" of the record field (number - 1) after
// it; empty for a number below 1.
std::string FirebirdFieldName(int fieldNumber);
