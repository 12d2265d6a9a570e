#pragma once
// The client definition file (".clt") of an entry: the designer writes it,
// the record client reads it. One line per record, CR LF at its end (a
// reader takes LF alone too); the fields of a line are separated by TAB and
// numbered from 1, field 1 the keyword. Texts are Shift_JIS.
//
// The lines, in the order the designer writes them (a reader takes any order
// and knows each line by its keyword; "disp", "GRID", "FormSize" and "NOLIST"
// by their beginning):
//   SYSINFO  user, user, item count
//   APINFO   title, body colour
//   DBTYPE   0 (text source), data name, file order, page size, display order
//            1 (database), server, database, table, user, protected password, display order
//   ITEMCNT  highest group number, item count, the last slot of each control kind
//   TL_PANEL cell, left, top, height, width, colour (HTML hex without "#")
//   Control  kind, field number, option, value, attribute, relation
//   Text     slot, field number, left, top, height, width, value, relation, attribute, hidden, link, option
//   Label    slot, left, top, height, width, caption, colour, linked slot, relation, linked kind, font colour
//   Check    slot, field number, left, top, height, width, colour, checked, relation, attribute, caption
//   Select   slot, field number, left, top, height, width, value, attribute, option, relation
//   Option   value, placement (a choice of the Select before it)
//   RdGrp    slot, field number, left, top, height, width, colour, value, group, relation, attribute
//   Radio    slot, field number, left, top, height, width, value, group, initial
//   Memo     slot, field number, left, top, height, width, relation, attribute
//   Image    slot, field number, left, top, height, width, linked slot, relation, attribute, option's linked slot
//   disp     one line of the data manager's field layout (a record list column)
//   GRID, FormSize  the record client's own column widths and window size, kept by the designer
//   NOLIST   the items left out of the list, separated by ";"
// A line may be empty.
#include <string>
#include <vector>

// One line: its fields as they stand in the file (Field(1) the keyword).
struct TCltLine {
    std::vector<std::string> fields;

    TCltLine() = default;
    explicit TCltLine(const std::string& keyword) : fields{keyword} {}
    explicit TCltLine(std::vector<std::string> f) : fields(std::move(f)) {}
    // Field i (from 1); empty when the line has fewer.
    const std::string& Field(int i) const;
    int Count() const { return static_cast<int>(fields.size()); }
    // True when the first field starts with `prefix`.
    bool StartsWith(const std::string& prefix) const;

    // Appends a field; a value's line breaks become "<BR>" and a TAB a blank
    // (EntryFieldText), so the line keeps its fields.
    TCltLine& operator<<(const std::string& value);
    TCltLine& operator<<(const char* value) { return *this << std::string(value); }
    TCltLine& operator<<(int value) { return *this << std::to_string(value); }

    bool operator==(const TCltLine& o) const { return fields == o.fields; }
};

// The whole file: its lines in file order.
struct TCltFile {
    std::vector<TCltLine> lines;

    // Appends a line whose fields are already separated by TAB (a line of
    // another file taken as it stands).
    void AddText(const std::string& line);

    bool operator==(const TCltFile& o) const { return lines == o.lines; }
};

// The lines of a file's text (CR LF or LF alone; a last line without an end
// counts, an empty text has none).
TCltFile ReadClt(const std::string& text);

// The text of a file: each line's fields joined by TAB and ended by CR LF.
// ReadClt(WriteClt(f)) == f for every file whose fields hold no TAB, CR or LF
// and whose lines have at least one field.
std::string WriteClt(const TCltFile& file);
