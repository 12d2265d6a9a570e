/*
 * Stores imported records as rows of an open database table, taking them from the lines of a text
 * or the cells of a workbook, and turns named pictures into JPEG blobs on the way. Both imports
 * open the table, work out the first key, hand each record to PostRow and commit once after the
 * loop. A row the table refuses is logged and passed over, so one bad record does not end the
 * import. When ImportExcel gets no table, it feeds its rows to WriteImportRecords, which writes a
 * text record file instead.
 */
#include "datamanager/TorikomiDB.h"

#include <algorithm>
#include <cstdio>

#include "datamanager/Bunseki.h"
#include "datamanager/DbTable.h"
#include "datamanager/DmLog.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbTable.h"
#include "platform/fs/Fs.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/pgTextDB.h"
#include "shared/gui/SPIBmp.h"
#include "shared/gui/Thumbnail.h"

namespace tolvane {

namespace {

// A target without a log callback falls back to DmLog, so callers need not test for one.
void Log(const TTableTarget& t, const std::string& text) {
    if (t.log) t.log(text);
    else DmLog(text);
}

// Starts a row, sets field 0 to the key when `key` > 0 and the values from
// field `first` on (pictures by TorikomiGazou), posts it. False (the row
// cancelled and logged) when the table refuses it.
bool PostRow(const TTableTarget& t, int key, int first, const std::vector<std::string>& values) {
    fb::Table& table = *t.table;
    std::string err;
    if (!table.Insert(err)) {
        Log(t, "ERROR  :ct:" + std::to_string(key) + " " + err);
        return false;
    }
    // A key the field does not take is just logged; the row still goes on to Post, where the table
    // has the last word. Key 0 means no serial key, and the values may then begin at field 0.
    if (key > 0 && !table.SetInteger(0, key, err)) Log(t, " error KEY:" + err);
    for (std::size_t j = 0; j < values.size(); ++j) {
        const int field = first + static_cast<int>(j);
        // Values past the last field are logged and dropped, and the rest of the row is still
        // posted. With `first` 1 and a table of 4 fields, values 0 to 2 go to fields 1 to 3 and
        // value 3 is left out.
        if (field >= table.FieldCount()) {
            Log(t, " error i:" + std::to_string(j) + " field:" + std::to_string(field));
            continue;
        }
        // fieldTypes may be shorter than the table; a field without an entry counts as type 0.
        const int type = field < static_cast<int>(t.fieldTypes.size()) ? t.fieldTypes[field] : 0;
        if (t.pictures) Log(t, "arType[" + std::to_string(field) + "]:" + std::to_string(type));
        if (t.pictures && type == kDBTypePicture) {
            // The result is not used: a picture that cannot be loaded costs the row its picture,
            // not its place in the table.
            if (!values[j].empty()) TorikomiGazou(t, field, values[j]);
        } else if (!table.SetText(field, values[j], err)) {
            Log(t, " error i:" + std::to_string(j) + " " + values[j] + " " + err);
        }
    }
    if (!table.Post(err)) {
        // Drops the pending row, so that the Insert of the next record does not meet one still
        // open.
        table.Cancel();
        Log(t, "ERROR  :ct:" + std::to_string(key) + " " + err);
        return false;
    }
    return true;
}

bool OpenTable(const TTableTarget& t, std::string& message) {
    // Both pointers are tested here because PostRow and Commit use them without a test of their
    // own.
    if (!t.table || !t.db) {
        message = "テーブルが指定されていません";
        return false;
    }
    std::string err;
    if (!t.table->Active() && !t.table->Open(err)) {
        message = "テーブルが開けません : " + err;
        return false;
    }
    return true;
}

bool Commit(const TTableTarget& t, std::string& message) {
    std::string err;
    // Firebird's retaining commit makes the rows permanent but keeps the transaction context, so
    // the table can stay open after the import.
    if (t.db->CommitRetaining(err)) return true;
    message = "コミット失敗 : " + err;
    return false;
}

}  // namespace

int LastTableKey(fb::Table& table) {
    std::string err;
    if (!table.Active() && !table.Open(err)) return 0;
    // Moves the table to its last row, in the table's own order; the other rows are not compared
    // with it.
    if (table.RecordCount() <= 0 || !table.Last(err)) return 0;
    long long key = 0;
    // Accepts 1 to 999999999, so the callers' + 1 cannot overflow an int. A last key of 41 makes
    // the import start at 42; a value outside the range gives 0 and a start at 1.
    return table.AsInteger(0, key) && key > 0 && key < 1000000000 ? static_cast<int>(key) : 0;
}

bool TorikomiGazou(const TTableTarget& t, int field, const std::string& value) {
    Log(t, ".TorikomiGazou ix:" + std::to_string(field) + " value:" + value);
    std::string path = value;
    // Tests the beginning of the value only. For user Demo, "/Usr/Guest/Images/a.png" becomes the
    // file a.png in Demo's Images folder: the user inside the value plays no part.
    if (value.rfind("/Usr", 0) == 0) {
        const std::string name = value.substr(value.rfind('/') + 1);
        // Both names become parts of a path, so each must be a bare name before the path is put
        // together.
        if (!pfs::IsBareName(name) || !pfs::IsBareName(t.user)) {
            Log(t, " Not画像:" + value);
            return false;
        }
        path = UserFolder(t.sysRoot + "/User", t.user) + "/Images/" + name;
        Log(t, "fname:" + path);
    }
    std::string err;
    // Loaded to prove the file readable and to show it at full size; the thumbnail below is made
    // from the file again.
    const QImage picture = LoadPicture(path, &err);
    if (picture.isNull()) {
        Log(t, " Not画像:" + path + " " + err);
        return false;
    }
    if (t.shown) t.shown(picture);
    const std::string temp = UniqueTempJpeg(t.sysRoot + "/Tmp");
    std::string message;
    if (temp.empty() || !ConvToJpeg(path, temp, message, kThumbSide, kThumbSide, t.log)) {
        // An empty message here means that no temporary name could be had, so the Tmp folder is
        // logged instead.
        Log(t, message.empty() ? " error:" + t.sysRoot + "/Tmp" : message);
        if (!temp.empty()) pfs::RemoveFile(temp);
        return false;
    }
    // Fills the row that PostRow has begun, so this must run between its Insert and its Post.
    const bool ok = t.table->LoadBlobFromFile(field, temp, err);
    pfs::RemoveFile(temp);
    Log(t, ok ? "　取込OK" : " error:" + temp + " " + err);
    return ok;
}

bool ImportTextTable(const TImportOptions& o, const std::string& source, const TTableTarget& t,
                     int& count, bool& stopped, std::string& message) {
    count = 0;
    stopped = false;
    std::string text;
    std::vector<std::string_view> lines;
    // The source is read before the table is opened, so an unreadable source leaves the table
    // untouched.
    if (!ReadImportSource(o, source, text, lines, message)) return false;
    if (!OpenTable(t, message)) return false;
    int key = o.append ? LastTableKey(*t.table) + 1 : 1;
    int number = 0;
    std::vector<std::string> values;
    for (std::string_view raw : lines) {
        ++number;
        // Lines count from 1 and both ends belong to the range, so firstLine 2 leaves out a
        // heading line. A line outside the range is skipped without calling the callbacks.
        if (!o.wholeFile && (number < o.firstLine || number > o.lastLine)) continue;
        if (ImportLineValues(o, std::string(raw), values) &&
            PostRow(t, o.serial ? key : 0, o.serial ? 1 : 0, values)) {
            // The key moves on only when the row was posted: if the record for key 3 is refused,
            // the next one gets key 3 and no gap appears.
            ++key;
            ++count;
        }
        if (o.progress) o.progress(count);
        // Pumped before the stop test, so a stop asked for during the pump takes effect at this
        // same record.
        if (o.pump) o.pump();
        if (o.stop && o.stop()) {
            stopped = true;
            break;
        }
    }
    if (!Commit(t, message)) return false;
    ImportDoneMessage(count, stopped, t.table->TableName(), message);
    return true;
}

bool ImportExcel(const TExcelCellTable& cells, int firstRow, const TImportOptions& o,
                 const std::string& targetFile, const TTableTarget* table, int& count,
                 std::string& message) {
    char buf[96];
    std::snprintf(buf, sizeof buf, ".ImportExcel tsct:%d from:%d ", static_cast<int>(o.arTensou.size()),
                  firstRow);
    DmLog(buf);
    count = 0;
    if (o.arTensou.empty()) {
        message = "生成対象が指定されていません";
        return false;
    }
    std::snprintf(buf, sizeof buf, " eyMax:%d exMax:%d", cells.maxRow, cells.maxColumn);
    DmLog(buf);
    // A first row of 0 or less means row 1.
    int row = std::max(1, firstRow);
    // The chosen cells of a row; a source column 0 ends the columns.
    auto rowValues = [&](int r, std::vector<std::string>& values) {
        values.clear();
        for (const int s : o.arTensou) {
            if (s == 0) break;
            // A column outside 1 to kExcelColumns gives an empty value rather than none, so the
            // values after it keep their fields.
            values.push_back(s >= 1 && s <= kExcelColumns ? StoredValue(cells.Cell(r, s)) : std::string());
        }
        bool any = false;
        for (const std::string& v : values) any = any || !v.empty();
        return any;
    };
    if (!table) {
        bool stopped = false;
        TImportOptions plain = o;
        plain.stop = nullptr;  // the spreadsheet import is not stopped
        // Hands over one row for each call and moves `row` on; -1 tells the writer that the last
        // row has been passed.
        auto next = [&](std::vector<std::string>& values) {
            if (row > cells.maxRow) return -1;
            rowValues(row++, values);
            return 1;
        };
        return WriteImportRecords(plain, true, targetFile, next, count, stopped, message);
    }
    if (!OpenTable(*table, message)) return false;
    int key = o.append ? LastTableKey(*table->table) + 1 : 1;
    std::vector<std::string> values;
    for (; row <= cells.maxRow; ++row) {
        // A blank row is passed over before it uses up a key.
        if (!rowValues(row, values)) continue;
        if (PostRow(*table, key, 1, values)) ++count;
        ++key;
        if (o.progress) o.progress(count);
    }
    if (!Commit(*table, message)) return false;
    ImportDoneMessage(count, false, table->table->TableName(), message);
    return true;
}

}  // namespace tolvane
