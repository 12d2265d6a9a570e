#pragma once
// The client definition file (".clt") of an entry: the designer writes it,
// the record client reads it. One line per record, CR LF at its end (a
// reader takes LF alone too); the fields of a line are separated by TAB and
// numbered from 1, field 1 the keyword. Texts are Shift_JIS.
//
// The lines, in the order the designer writes them (a reader takes any order
// and knows each line by its keyword; "disp", "GRID", "FormSize" and "NOLIST"
// by their beginning). The fields of each are named below, in namespace clt.
//   SYSINFO  user, user, item count
//   APINFO   title, body colour
//   DBTYPE   0 (text source), data name, file order, page size, display order
//            1 (database), server, database, table, user, protected password, display order
//            (an older layout, told by a "/" in a field after the type code:
//            data name, server, database, user, password, display order, table)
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
// Lines of older files the designer no longer writes; the record client reads them:
//   LISTON   hidden flag ("1": no record list), not read, then one column per field: caption "!" width
//   System   the fields of Control
//   Output   the fields of Text (always hidden)
//   Submit   not read, ..., action code (field 9)
// A line may be empty.
#include <string>
#include <vector>

// The fields of each line by name: clt::text::Value is the number of the
// value field of a Text line. Writer and reader both use these.
namespace clt {

// Keywords that are no item kind (the item lines carry their kind's keyword,
// KindTable in FmConst.h).
inline constexpr const char* kSysInfo = "SYSINFO";
inline constexpr const char* kApInfo = "APINFO";
inline constexpr const char* kDbType = "DBTYPE";
inline constexpr const char* kItemCnt = "ITEMCNT";
inline constexpr const char* kTlPanel = "TL_PANEL";
inline constexpr const char* kControl = "Control";
inline constexpr const char* kListOn = "LISTON";
inline constexpr const char* kDisp = "disp";
inline constexpr const char* kGrid = "GRID";
inline constexpr const char* kFormSize = "FormSize";
inline constexpr const char* kNoList = "NOLIST";

namespace sysinfo { enum : int { User = 2, User2, ItemCount }; }
namespace apinfo { enum : int { Title = 2, Color }; }
// DBTYPE: field 2 the source type, the rest by layout.
namespace dbtype { enum : int { Type = 2 }; }
namespace dbtext { enum : int { DataName = 3, FileOrder, PageSize, DispOrder }; }
namespace dbbase { enum : int { Server = 3, Database, Table, User, Password, DispOrder }; }
namespace dbolder { enum : int { DataName = 3, Server, Database, User, Password, DispOrder, Table }; }
// Field 4 on: the last slot of each control kind.
namespace itemcnt { enum : int { MaxGroup = 2, ItemCount, Slots }; }
namespace tlpanel { enum : int { Cell = 2, Left, Top, Height, Width, Color }; }
// Control and System.
namespace control { enum : int { Kind = 2, Field, Option, Value, Attribute, Relation }; }
// Text and Output.
namespace text {
enum : int { Slot = 2, Field, Left, Top, Height, Width, Value, Relation, Attribute, Hidden, Link, Option };
}
namespace label {
enum : int { Slot = 2, Left, Top, Height, Width, Caption, Color, LinkedSlot, Relation, LinkedKind, FontColor };
}
namespace check {
enum : int { Slot = 2, Field, Left, Top, Height, Width, Color, Checked, Relation, Attribute, Caption };
}
namespace select {
enum : int { Slot = 2, Field, Left, Top, Height, Width, Value, Attribute, Option, Relation };
}
namespace option { enum : int { Value = 2, Placement }; }
namespace rdgrp {
enum : int { Slot = 2, Field, Left, Top, Height, Width, Color, Value, Group, Relation, Attribute };
}
namespace radio { enum : int { Slot = 2, Field, Left, Top, Height, Width, Value, Group, Initial }; }
namespace memo { enum : int { Slot = 2, Field, Left, Top, Height, Width, Relation, Attribute }; }
namespace image {
enum : int { Slot = 2, Field, Left, Top, Height, Width, LinkedSlot, Relation, Attribute, OptionSlot };
}
namespace submit { enum : int { Action = 9 }; }
// disp: a line of the data manager's field layout after the keyword. The
// record client takes the name as the export label, the display length as
// the column width (plus 40), the caption and the double-byte mark "○".
namespace disp {
enum : int { Index = 2, Shown, Name, Type, Size, Length, Caption, DataType, DoubleByte };
}
namespace grid { enum : int { Column = 2, Width }; }
namespace formsize { enum : int { Width = 2, Height, BodyHeight, NoteHeight }; }
namespace liston { enum : int { Hidden = 2, FirstColumn = 4 }; }
namespace nolist { enum : int { Items = 2 }; }

}  // namespace clt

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
    // Sets field i (from 2) as operator<< stores a value, adding empty
    // fields before it where the line is shorter.
    TCltLine& Set(int i, const std::string& value);
    TCltLine& Set(int i, const char* value) { return Set(i, std::string(value)); }
    TCltLine& Set(int i, int value) { return Set(i, std::to_string(value)); }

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
