#pragma once
// The imports that do not read a text file into a text record file: a text
// file into the open table, the cells of an analysed ".xls" workbook into a
// text record file or the open table, and the pictures that an image column
// names, stored as JPEG thumbnails in the table's picture field. Free of
// widgets; texts and paths are Shift_JIS.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "datamanager/Torikomi.h"

namespace fb { class Table; class Database; }

namespace tolvane {

struct TExcelCellTable;

// The side of the thumbnails ("ImageH", 105 x 105).
constexpr int kThumbSide = 105;

// Where the rows go when the target is the open table.
struct TTableTarget {
    fb::Database* db = nullptr;
    fb::Table* table = nullptr;
    // "画像有り": columns whose table field is of the picture type
    // (`fieldTypes`, by table field, the type index of the field list) take
    // the picture their value names.
    bool pictures = false;
    std::vector<int> fieldTypes;
    std::string sysRoot, user;   // the user's Images folder for "/Usr" values
    std::function<void(const QImage&)> shown;  // the picture box
    std::function<void(const std::string&)> log;
};

// LastTableKey: the integer value of the first field of the table's last
// row (0 for an empty table or one that cannot be read).
int LastTableKey(fb::Table& table);

// TorikomiGazou: puts the picture that `value` names into the picture field
// `field` of the current (inserted) row as a JPEG thumbnail of
// kThumbSide x kThumbSide, made in a unique file of <sysRoot>/Tmp that is
// removed afterwards. A value beginning with "/Usr" names the file by its
// last "/"-separated piece, a bare name in <sysRoot>/User/<user>/Images;
// any other value is the picture's path. False (the field left empty) when
// the name is refused, or the picture cannot be read, converted or loaded.
bool TorikomiGazou(const TTableTarget& t, int field, const std::string& value);

// The text import into the open table: as ImportTextFile, each record a
// new row (field 0 the serial key when on; value j into field j + 1 with
// the serial key, field j without); a row the table refuses is cancelled
// and logged ("ERROR  :ct:%d") and the import goes on. The rows posted are
// committed at the end (also after a stop). `count` := the rows posted.
bool ImportTextTable(const TImportOptions& options, const std::string& source,
                     const TTableTarget& target, int& count, bool& stopped, std::string& message);

// ImportExcel: the rows `firstRow`.. of the cell table, each a record whose
// key is the running number (always), then the chosen cells (a source
// column 0 ends the columns). Target a text record file (`targetFile`, under
// its lock as ImportTextFile writes it) or the open table (`table` not
// nullptr; field 0 the key, cell j into field j + 1). Rows whose chosen cells
// are all empty are skipped. In append mode the keys go on after the
// highest key of the file or the table. `count` := the records written.
bool ImportExcel(const TExcelCellTable& cells, int firstRow, const TImportOptions& options,
                 const std::string& targetFile, const TTableTarget* table, int& count,
                 std::string& message);

}  // namespace tolvane
