/*
 * Turns the state held in TDbModel into SQL statements and tab-separated files, and reads both
 * back. The field list goes through CheckRows and ColumnText into the memo, and GoExecSQL runs
 * that memo; adding and dropping fields, emptying and dropping a table go one statement at a time
 * through RunDDL instead. HyoujiField opens the current table and fills the display, which
 * DropTBLField and BtHanneiClick then work from, so it has to run before them. The file methods
 * get their path from FileName and write through WriteAtomically. Failures come back as false,
 * mostly with a message text for the status bar.
 */
#include "datamanager/DbTable.h"

#include <cstdio>

#include "datamanager/DmLog.h"
#include "datamanager/DataModel.h"
#include "platform/firebird/FbSql.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/db/DM.h"
#include "shared/gui/DialogService.h"

namespace tolvane {

// The position in this table is the type number. TFieldRow::ix holds it as text, kDBTypeTime and
// kDBTypePicture are positions too, and SaveFieldDef writes it into files, so reordering the rows
// would change the meaning of saved definitions.
const TDBType TolvaneDBTypes[kDBTypeCount] = {
    {ColumnTypeNameTable[0], ColumnSqlTypeTable[0], 3},
    {ColumnTypeNameTable[1], ColumnSqlTypeTable[1], 2},
    {ColumnTypeNameTable[2], ColumnSqlTypeTable[2], 6},
    {ColumnTypeNameTable[3], ColumnSqlTypeTable[3], 1},
    {ColumnTypeNameTable[4], ColumnSqlTypeTable[4], 23},
    {ColumnTypeNameTable[5], ColumnSqlTypeTable[5], 11},
    {ColumnTypeNameTable[6], ColumnSqlTypeTable[6], 10},
    {ColumnTypeNameTable[7], ColumnSqlTypeTable[7], 15},
    {ColumnTypeNameTable[8], ColumnSqlTypeTable[8], 15},
};

bool DBTypeSized(int index) {
    // The range test must come first, since the index is used on the table right after it.
    if (index < 0 || index >= kDBTypeCount) return false;
    return TolvaneDBTypes[index].code == 1 || TolvaneDBTypes[index].code == 23;
}

namespace {

constexpr const char* kMaru = "○";
constexpr const char* kProgram = "Tolvane";

void Report(const char* event) { GuideReporter().SendGuide(kProgram, event, true); }

// Pads to a width counted in bytes and never cuts. "FLD_KEY" with width 12 gets five blanks; a
// name of 12 bytes or more comes back as it is, so ColumnText adds its own blank after it.
std::string Padded(const std::string& name, int width) {
    std::string s = name;
    if (static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
    return s;
}

// The lines of a text file (CR LF or LF).
bool ReadLinesOf(const std::string& path, std::vector<std::string>& lines) {
    std::string data;
    // When the read fails, the caller's lines are left as they were.
    if (!pfs::ReadFile(path, data)) return false;
    lines = SplitLines(data);
    return true;
}

// Nothing counts as saved until Commit succeeds; err carries the reason from Open or Commit.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& err) {
    pfs::AtomicWriter w;
    if (!w.Open(path, &err)) return false;
    w.Write(text);
    return w.Commit(&err);
}

// A conditions file starts with its "DATABASE" line.
bool IsConditionsFile(const std::vector<std::string>& lines) {
    // Nine bytes are compared: the eight letters and the tab. A shorter first line simply compares
    // unequal, and a field-definition row such as "1\tFLD_KEY" does not match either.
    return !lines.empty() && lines[0].compare(0, 9, "DATABASE\t") == 0;
}

}  // namespace

// Both layout savers call this after their file is written, so a failed save leaves the remembered
// layout name alone.
void SaveInfoRegistry(const std::string& name) {
    DmLog(".SaveInfoRegistry:" + name);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setting", "fmWizard.EditLayout", name);
}

// Setting "T" makes the layout name "T_disp". A layout name assigned by hand lasts only until the
// next call.
void TDbModel::SetTable(const std::string& name) {
    table = name;
    layoutName = name + "_disp";
}

bool TDbModel::Connected() const { return dm_.IBDB.Connected(); }

// Opens the database and reloads the table list. The default password is used for this call only
// and is not stored in db, so db.password stays empty. A failure to read the table names is
// logged, and the connection still counts as made, with whatever list was read.
bool TDbModel::ConnectDB(std::string& message) {
    DmLog(".ConnectDB");
    std::string ignored;
    // A password box left empty takes the configured default.
    const std::string password = db.password.empty() ? sec::DefaultDBPassword() : db.password;
    if (dm_.ConnectDatabase({db.server, db.database, db.user, password}, ignored)) {
        message = "ＤＢオープン完了 : " + db.database;
        std::string err;
        tables.clear();
        if (!fb::TableNames(dm_.IBDB, tables, err)) DmLog(" TableNames:" + err);
        return true;
    }
    DmLog(" " + dm_.ErrorText);
    message = "ＤＢオープン失敗 : " + db.database;
    return false;
}

bool TDbModel::DisConnectDB(std::string& message) {
    DmLog(".DisConnectDB");
    // The table and the query both work on this connection, so they are let go before it is
    // closed.
    dm_.TblDB.Close();
    dm_.IBQuery1.Free();
    dm_.IBDB.Disconnect();
    message = "データベース解除完了";
    return true;
}

// Tag 1 disconnects and any other tag connects.
void TDbModel::BtConnectClick(int tag) {
    std::string message;
    if (tag == 1) {
        DisConnectDB(message);
        Status(0, message);
    } else if (ConnectDB(message)) {
        Status(0, db.server);
        Status(1, db.database);
        Report("Database");
        Status(0, "OK:" + db.server);
    } else {
        Status(0, message);
    }
    // Setting the same table again resets the layout name to "<table>_disp" on each path, also
    // after a failed connect.
    SetTable(table);
}

// Builds a new field list whose first row is always the key FLD_KEY. With serial the key is an
// extra column and each target gets a row; without it the key takes the place of the first target.
// So "01 番号", "02 名前" without serial gives FLD_KEY and FLD_002 with the sample "名前"; with serial
// it gives FLD_KEY, FLD_002 and FLD_003.
void TDbModel::LayoutFromTargets(const std::vector<std::string>& targets, bool serial,
                                 const std::string& dataName) {
    fields.clear();
    // The values follow the member order of TFieldRow: number, name, type, size, hissu, primary,
    // kanji, ix, sample. The type caption and ix must name the same table row, here 0.
    fields.push_back({"1", "FLD_KEY", TolvaneDBTypes[0].name, "0", kMaru, kMaru, "", "0", "連番"});
    // Numbering starts at 2 because the key row is number 1; n moves with i but is not derived
    // from it.
    int n = 2;
    for (std::size_t i = serial ? 0 : 1; i < targets.size(); ++i, ++n) {
        const std::string& item = targets[i];
        const std::size_t blank = item.find(' ');
        // The sample is the text after the first blank, trimmed. An item without a blank gives an
        // empty sample.
        const std::string sample = blank == std::string::npos ? std::string() : JTrim(item.substr(blank + 1));
        // Every target starts as type 3 with the default size and the kanji mark set, so
        // ColumnText adds no ASCII character set to it.
        fields.push_back({std::to_string(n), "FLD_" + ZeroPad(n, 3), TolvaneDBTypes[3].name,
                          std::to_string(defaultSize), "", "", kMaru, "3", sample});
    }
    SetTable(dataName);
}

// The column text "  %-12s %s%s %s" of a row; false when its type is no
// number of the table.
bool TDbModel::ColumnText(const TFieldRow& row, std::string& text) const {
    // The type comes from ix alone; the caption in row.type is not read. An empty ix, text that is
    // no number, or a number outside the table makes the row count as having no type.
    int ix = 0;
    if (!TryStrToInt(row.ix, ix) || ix < 0 || ix >= kDBTypeCount) return false;
    std::string size;
    if (DBTypeSized(ix)) {
        // A size that is no number becomes 30, so an empty size on type 3 gives "VARCHAR(30)". For
        // types without a size, neither the size nor the kanji mark has any effect.
        size = "(" + std::to_string(StrToIntDef(row.size, 30)) + ")";
        if (row.kanji != kMaru) size += " CHARACTER SET ASCII";
    }
    const std::string notNull = row.hissu == kMaru ? " NOT NULL " : "";
    // A row "FLD_003" of type 4, size "10", without kanji and hissu marks gives "  FLD_003
    // CHAR(10) CHARACTER SET ASCII ". The trailing blank separates whatever the caller appends.
    text = "  " + Padded(row.name, 12) + " " + TolvaneDBTypes[ix].sql + size + " " + notNull;
    return true;
}

// The names of the table and of every field are plain identifiers, and no
// field is a TIME column (dialect 1 has none).
bool TDbModel::CheckRows(std::string& message) const {
    // Names are joined into the SQL text as they are, so CREATE TABLE and ALTER TABLE ADD run this
    // check before building a statement. The message names the first offender, and err is not
    // passed on.
    std::string err;
    if (!fb::CheckIdentifier(table, err)) {
        message = "テーブル名が不正です : " + table;
        return false;
    }
    for (const TFieldRow& row : fields) {
        if (!fb::IsIdentifier(row.name)) {
            message = "フィールド名が不正です : " + row.name;
            return false;
        }
        if (row.ix == std::to_string(kDBTypeTime)) {
            message = "時刻型はこのデータベースでは使えません : " + row.name;
            return false;
        }
    }
    return true;
}

// Builds the statement one memo line at a time. The memo and the picture flag are reset before the
// check, so refused rows leave an empty memo rather than the previous statement.
bool TDbModel::CreateTBLBySQL(std::string& message) {
    DmLog("CreateTBLBySQL");
    memo.clear();
    picture = false;
    if (!CheckRows(message)) {
        Status(0, message);
        return false;
    }
    memo.push_back("CREATE TABLE  " + table);
    memo.push_back("(");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string line;
        if (!ColumnText(fields[i], line)) {
            message = "タイプ　未指定";
            return false;
        }
        // One picture column is enough to turn the flag on, and later rows do not turn it off.
        if (fields[i].ix == std::to_string(kDBTypePicture)) picture = true;
        const bool last = i + 1 == fields.size();
        // The key is chosen by position: the first row gets PRIMARY KEY, and row.primary is not
        // looked at. NOT NULL comes separately, from that row's hissu mark.
        if (i == 0) line += " PRIMARY KEY";
        // Each column but the last ends in a comma, which is why the last row has to be known
        // here.
        if (!last) line += ",";
        memo.push_back(line);
    }
    memo.push_back(")");
    return true;
}

// Runs one statement as its own transaction. On failure the rollback ends that transaction so the
// next statement can start afresh, and its error goes into a separate string so that err keeps the
// original cause.
bool TDbModel::RunDDL(const std::string& sql, std::string& err) {
    if (fb::ExecSQL(dm_.IBDB, sql, err) && dm_.IBDB.Commit(err)) return true;
    std::string ignored;
    dm_.IBDB.Rollback(ignored);
    return false;
}

// Runs whatever the memo holds, joined with CR LF, without checking names; CreateTable gets here
// only after CreateTBLBySQL has accepted the rows. The table and query are closed first.
bool TDbModel::GoExecSQL(std::string& message) {
    DmLog(".GoExecSQL");
    dm_.TblDB.Close();
    dm_.IBQuery1.Close();
    std::string sql, err;
    for (const std::string& line : memo) sql += line + "\r\n";
    // Each step runs only if the one before succeeded, so err belongs to the first step that
    // failed.
    if (dm_.IBQuery1.Prepare(sql, err) && dm_.IBQuery1.Execute(err) && dm_.IBDB.Commit(err)) {
        message = "実行完了";
        return true;
    }
    DmLog(" " + err);
    std::string ignored;
    dm_.IBDB.Rollback(ignored);
    message = "実行失敗";
    return false;
}

bool TDbModel::CreateTable(std::string& message) {
    if (!Connected()) {
        Dialogs().MessageBox("データベースに接続していません", kTitle, mbOK | mbIconWarning);
        // The message box has already told the user, so the status text is left empty.
        message.clear();
        return false;
    }
    if (!CreateTBLBySQL(message)) return false;
    // False here is no error: the statement has been built and stays in the memo for display.
    if (sqlOnly) return false;
    bool ok = GoExecSQL(message);
    if (ok) {
        Report("CreateTable");
        // Reconnecting makes ConnectDB read the table names again, which puts the new table into
        // the list. The messages of both steps are dropped in favour of the one for the creation.
        std::string m;
        DisConnectDB(m);
        ConnectDB(m);
        message = "テーブル作成完了";
    }
    Status(0, message);
    return ok;
}

// Sends each row of the field list as its own ALTER TABLE and commits each one alone. A column
// that already exists makes its statement fail, which is logged and skipped, so the full list can
// be applied to a table that has part of it. With two of four columns present the result is "2 件".
// Only when none was added does the method fail.
bool TDbModel::AddTBLField(std::string& message) {
    DmLog(".AddTBLField ");
    dm_.TblDB.Close();
    dm_.IBQuery1.Close();
    const std::string prefix = "Alter Table " + table + " Add ";
    DmLog(" command:" + prefix);
    memo.clear();
    if (!CheckRows(message)) {
        Status(1, message);
        return false;
    }
    int count = 0;
    std::string column;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A row without a type stops the loop here; columns added by earlier rounds are already
        // committed and stay. The number in the message counts from 0.
        if (!ColumnText(fields[i], column)) {
            message = "[" + std::to_string(i) + "] タイプ　未指定 ";
            return false;
        }
        // The memo collects the column texts, not whole statements.
        memo.push_back(column);
        std::string err;
        if (RunDDL(prefix + " " + column, err)) {
            DmLog("OK");
            ++count;
        } else {
            DmLog(" ERROR:" + prefix + column);
        }
    }
    if (count == 0) {
        // column still holds the text of the last row tried, so the message shows that one.
        message = "フィールド定義　追加失敗 :" + prefix + column;
        return false;
    }
    message = "フィールド定義　追加完了 " + std::to_string(count) + " 件";
    return true;
}

// Drops the fields checked in the display, one committed statement each. If one fails, the loop
// stops and the fields dropped before it stay dropped.
bool TDbModel::DropTBLField(std::string& message) {
    dm_.TblDB.Close();
    dm_.IBQuery1.Close();
    message.clear();
    const std::string prefix = "Alter Table " + table + " Drop ";
    std::string err;
    if (!fb::CheckIdentifier(table, err)) {
        message = "テーブル名が不正です : " + table;
        return false;
    }
    // All checked names are tested before the first drop, so one bad name means that no field is
    // lost.
    for (std::size_t i = 0; i < display.names.size(); ++i)
        if (display.checked[i] && !fb::IsIdentifier(display.names[i])) {
            message = "フィールド名が不正です : " + display.names[i];
            return false;
        }
    int count = 0;
    for (std::size_t i = 0; i < display.names.size(); ++i) {
        if (!display.checked[i]) continue;
        const std::string sql = prefix + " " + display.names[i];
        DmLog(sql);
        if (!RunDDL(sql, err)) {
            DmLog(" " + err);
            message = "フィールド削除失敗 " + sql;
            return false;
        }
        ++count;
    }
    // With nothing checked the result is true and the message stays empty.
    if (count > 0) message = "フィールド削除完了 :" + std::to_string(count) + " 件";
    return true;
}

// Deletes the rows and keeps the table. The name set on the table component wins over the one in
// the table box, whereas DropTable goes by the table box.
bool TDbModel::EmptyTable(std::string& message) {
    // The name is copied here, before the component is closed, and the same copy is used for the
    // question and the statement.
    const std::string name = dm_.TblDB.TableName().empty() ? table : dm_.TblDB.TableName();
    std::string err;
    if (!fb::CheckIdentifier(name, err)) {
        message = "テーブル名が不正です : " + name;
        return false;
    }
    // Answering anything but Yes returns false and leaves the message as the caller passed it.
    if (Dialogs().MessageBox("テーブル　レコード消去ＯＫ？", kTitle, mbYesNo | mbIconQuestion) != idYes)
        return false;
    dm_.TblDB.Close();
    const bool ok = RunDDL("DELETE FROM " + name, err);
    if (!ok) DmLog(" " + err);
    message = ok ? "テーブル消去完了" : "テーブル消去失敗";
    return ok;
}

bool TDbModel::DropTable(std::string& message) {
    std::string err;
    if (!fb::CheckIdentifier(table, err)) {
        message = "テーブル名が不正です : " + table;
        return false;
    }
    if (Dialogs().MessageBox("削除ＯＫ？ :" + table, kTitle, mbYesNo | mbIconQuestion) != idYes)
        return false;
    // The open table and the query are released before the statement, so that they do not hold the
    // table while it is dropped.
    dm_.TblDB.Close();
    dm_.IBQuery1.Free();
    const bool ok = RunDDL("DROP TABLE " + table, err);
    if (!ok) DmLog(" " + err);
    message = ok ? "テーブル削除完了" : "テーブル削除失敗";
    // Only a successful drop changes the list, so it is read again only then, without a reconnect.
    if (ok) fb::TableNames(dm_.IBDB, tables, err);
    return ok;
}

// The table box's table opened on the table component.
bool TDbModel::OpenCurrent() {
    // The previous table is closed whatever happens next, so after a failure no table is open.
    dm_.TblDB.Close();
    dm_.TblDB.SetTableName(table);
    std::string err;
    // When the name is refused, Open is not called and err is still empty; the log text is then
    // made here. Callers only learn that opening failed and set their own message.
    if (!fb::IsIdentifier(table) || !dm_.TblDB.Open(err)) {
        DmLog(" " + (err.empty() ? "テーブル名が不正です : " + table : err));
        return false;
    }
    return true;
}

bool TDbModel::OpenTable(std::string& message) {
    if (!OpenCurrent()) {
        message = "オープン失敗";
        return false;
    }
    message = "オープンＯＫ";
    Report("TableOpen");
    return true;
}

void TDbModel::CloseTable(std::string& message) {
    dm_.TblDB.Close();
    message = "CLOSE";
}

// Fills the display by pairing the table's columns with the field list by position, not by name.
// Column 0 goes with row 0 and so on, so the list has to be in the table's order; rows beyond the
// last column are ignored.
bool TDbModel::HyoujiField(std::string& message) {
    DmLog(".HyoujiField");
    // The old display is dropped before opening, so a failure leaves it empty with shown false.
    display = TFieldDisplay();
    if (!OpenCurrent()) {
        message = "表示失敗";
        return false;
    }
    message = "表示完了";
    fb::Table& t = dm_.TblDB;
    for (int i = 0; i < t.FieldCount(); ++i) {
        const fb::Column& c = t.Field(i);
        // A data type outside the name table is stored as 0 with an empty caption, which keeps the
        // index into FieldTypeNameTable in range.
        const bool known = c.dataType >= 0 && c.dataType < kFieldTypeNameCount;
        display.dataType.push_back(known ? c.dataType : 0);
        display.names.push_back(c.name);
        display.nagasa.push_back(std::to_string(c.size));
        display.zoku.push_back(known ? FieldTypeNameTable[c.dataType] : "");
        display.data.push_back(t.AsText(i));
        // type, arType and kanji grow only while there is a matching row, so on a mismatch they
        // end up shorter than names.
        if (static_cast<std::size_t>(i) < fields.size()) {
            const TFieldRow& row = fields[i];
            display.type.push_back(row.type);
            display.arType.push_back(StrToIntDef(row.ix, 0));
            display.kanji.push_back(row.kanji);
        } else {
            display.mismatch = true;
        }
    }
    if (display.mismatch) Status(1, "レイアウト　アンマッチ");
    // The marks are all on or all off: one column without a row clears them for the whole table.
    display.checked.assign(display.names.size(), !display.mismatch);
    for (std::size_t i = 0; i < display.names.size(); ++i) {
        // A column of size 0, such as an integer, is given a display length of 10; the others get
        // defaultDisp and not their own size, so both VARCHAR(30) and VARCHAR(50) get "30" by
        // default.
        display.length.push_back(display.nagasa[i] == "0" ? "10" : std::to_string(defaultDisp));
        display.dispName.push_back(i < fields.size() ? fields[i].sample : std::string());
    }
    display.shown = true;
    Report("TableField");
    return true;
}

// <DB folder>/<name>.mst for a bare name.
bool TDbModel::FileName(const std::string& name, std::string& path, std::string& message) const {
    // The name becomes part of a path, so it must be bare to stay inside the DB folder. Layouts,
    // field definitions and conditions share the ".mst" ending, so equal names meet in one file;
    // ConfirmOverwrite exists for that.
    if (!pfs::IsBareName(name)) {
        message = "名前が不正です : " + name;
        return false;
    }
    if (dbDir.empty()) {
        message = "ユーザーのフォルダがありません";
        return false;
    }
    path = dbDir + "/" + name + ".mst";
    return true;
}

// Saves the displayed layout. The checks and the protection of the password come before the write,
// and the registry is set only after it, so a failure on the way leaves both the file and the
// remembered name as they were.
bool TDbModel::BtHanneiClick(std::string& message) {
    std::string path;
    if (!FileName(layoutName, path, message)) {
        Status(0, message);
        return false;
    }
    const std::size_t n = display.names.size();
    // The loop below indexes these lists up to the number of names, and the display is public and
    // can be changed between showing and saving, so their lengths are tested as well as the flag.
    if (display.mismatch || display.type.size() < n || display.kanji.size() < n ||
        display.length.size() < n || display.dispName.size() < n) {
        message = "レイアウト　アンマッチ";
        Status(1, message);
        return false;
    }
    std::string pass, err;
    // Only the protected form of the password goes into the file; if it cannot be made, nothing is
    // written.
    if (!sec::ProtectText(db.password, pass, err)) {
        message = "Cannot Write " + path;
        DmLog(" " + err);
        Status(0, message);
        return false;
    }
    std::string text;
    const std::pair<const char*, std::string> settings[] = {
        {"SERVER", db.server}, {"DATABASE", db.database}, {"USER", db.user},
        {"PASS", pass},        {"TABLE", table},          {"JOUKEN", jouken}};
    // Six setting lines start with "#", which sets them apart from the field lines, which start
    // with a number.
    for (const auto& s : settings) text += std::string("#\t") + s.first + "\t" + s.second + "\r\n";
    for (std::size_t i = 0; i < n; ++i) {
        // Nine columns: number, mark, name, type, size, display length, caption, data type and
        // kanji mark. A VARCHAR(30) field gives "1\ton\tFLD_002\t可変長文字列\t30\t30\t名前\t1\t○". The
        // number counts from 0, unlike the field list.
        text += std::to_string(i) + "\t" + (display.checked[i] ? "on" : "") + "\t" + display.names[i] + "\t" +
                display.type[i] + "\t" + display.nagasa[i] + "\t" + display.length[i] + "\t" +
                display.dispName[i] + "\t" + std::to_string(display.dataType[i]) + "\t" + display.kanji[i] +
                "\r\n";
    }
    if (!WriteAtomically(path, text, err)) {
        message = "Cannot Write " + path;
        Status(0, message);
        return false;
    }
    message = "設定保存完了 :" + path;
    Status(1, message);
    Report("END");
    SaveInfoRegistry(layoutName);
    return true;
}

bool TDbModel::BtEntryLayoutClick(const std::vector<std::string>& targets, bool serial,
                                  const std::string& dataName, std::string& message) {
    DmLog(".BtEntryLayoutClick");
    const std::string name = dataName + "_text";
    std::string path;
    // The data name is tested itself, not only with "_text" added to it.
    if (!pfs::IsBareName(dataName) || !FileName(name, path, message)) {
        message = "名前が不正です : " + dataName;
        Status(0, message);
        return false;
    }
    std::string text = "# テキストベース\r\n";
    int index = 0;
    // The serial column takes number 0 and moves the targets up by one. The lines have the same
    // nine columns as those of BtHanneiClick, with type, sizes and data type left empty.
    if (serial) text += std::to_string(index++) + "\ton\t連番\t\t\t\t連番\t\t○\r\n";
    for (const std::string& item : targets) {
        // Cuts the first three bytes, the two digits and the blank of "01 名前". LayoutFromTargets
        // looks for the blank instead. An item of three bytes or fewer gives an empty label.
        const std::string label = item.size() > 3 ? item.substr(3) : std::string();
        text += std::to_string(index++) + "\ton\t" + label + "\t\t\t\t" + label + "\t\t○\r\n";
    }
    std::string err;
    if (!WriteAtomically(path, text, err)) {
        message = "Cannot Write " + path;
        Status(0, message);
        return false;
    }
    SaveInfoRegistry(name);
    Report("END");
    message = "設定保存完了 :" + path;
    Status(1, message);
    return true;
}

// Before writing over a file of the other kind (a field-definition file
// over a conditions file, or the reverse) the owner confirms.
bool TDbModel::ConfirmOverwrite(const std::string& path, bool writingConditions) {
    std::vector<std::string> lines;
    // A file that is absent or cannot be read is written without a question.
    if (!pfs::Exists(path) || !ReadLinesOf(path, lines)) return true;
    // Anything without the "DATABASE" line counts as the other kind, so saving conditions over a
    // table layout asks too.
    if (IsConditionsFile(lines) == writingConditions) return true;
    const std::string what = writingConditions ? "テーブルのフィールド定義" : "データベース条件";
    return Dialogs().MessageBox(what + "のファイルを上書きしますか？ :" + path, kTitle,
                                mbYesNo | mbIconQuestion) == idYes;
}

bool TDbModel::SaveFieldDef(std::string& message) {
    std::string path;
    if (!FileName(table, path, message)) {
        Status(0, message);
        return false;
    }
    // After a No the message is left untouched, and the file keeps its content.
    if (!ConfirmOverwrite(path, false)) return false;
    std::string text;
    for (const TFieldRow& r : fields) {
        // This column order must match the one in LoadFieldDef, as the file has no column names.
        // Each value is followed by a tab, also the last, so empty values keep their place.
        for (const std::string* c : {&r.number, &r.name, &r.type, &r.size, &r.hissu, &r.primary, &r.kanji,
                                     &r.ix, &r.sample})
            text += *c + "\t";
        text += "\r\n";
    }
    std::string err;
    if (!WriteAtomically(path, text, err)) {
        message = "Cannot Write:" + path;
        Status(0, message);
        return false;
    }
    message = "保存完了 " + path;
    Status(0, message);
    return true;
}

bool TDbModel::LoadFieldDef(std::string& message) {
    std::string path;
    if (!FileName(table, path, message)) {
        Status(0, message);
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadLinesOf(path, lines)) {
        message = "Cannot Read:" + path;
        Status(0, message);
        return false;
    }
    // The old list is given up only once the file has been read.
    fields.clear();
    // Each line is copied because GetToken takes the tokens off its front.
    for (std::string line : lines) {
        if (line.empty()) continue;
        TFieldRow r;
        for (std::string* c : {&r.number, &r.name, &r.type, &r.size, &r.hissu, &r.primary, &r.kanji, &r.ix,
                               &r.sample}) {
            // A line with fewer columns leaves the remaining members empty instead of failing.
            if (line.empty()) break;
            GetToken("\t", line, *c);
        }
        fields.push_back(r);
    }
    message.clear();
    return true;
}

bool TDbModel::SaveJouken(std::string& message) {
    std::string path;
    if (!FileName(jouken, path, message)) {
        Status(0, message);
        return false;
    }
    if (!ConfirmOverwrite(path, true)) return false;
    std::string pass, err;
    if (!sec::ProtectText(db.password, pass, err)) {
        DmLog(" " + err);
        message = "Cannot Write : " + path;
        Status(0, message);
        return false;
    }
    // USER is the program's current user here, not db.user as in the table layout file. The server
    // and the database login are not stored, so LoadJouken keeps the current ones.
    const std::string text = "DATABASE\t" + db.database + "\r\nUSER\t" + user + "\r\nPASS\t" + pass +
                             "\r\nTABLE\t" + table + "\r\n";
    if (!WriteAtomically(path, text, err)) {
        message = "Cannot Write : " + path;
    } else {
        message = "保存完了 :" + path;
    }
    Status(0, message);
    // Success is read from the message: both texts for a failed write start with "Cannot".
    // Changing those texts changes the result.
    return message.compare(0, 6, "Cannot") != 0;
}

// Works in two stages. First all lines are read into local copies; a bad user name or an
// unreadable password returns there with the model unchanged. Then the user is switched, the
// values are taken over, and the connection, the table and the display follow in that order, each
// needing the one before.
bool TDbModel::LoadJouken(std::string& message) {
    std::string path;
    if (!FileName(jouken, path, message)) {
        Status(0, message);
        return false;
    }
    std::vector<std::string> lines;
    if (!ReadLinesOf(path, lines)) {
        message = "Cannot Read  : " + path;
        Status(0, message);
        return false;
    }
    // Every value is checked before anything is switched.
    std::string database = db.database, newUser = user, password = db.password, newTable = table;
    for (std::string line : lines) {
        // GetToken returns the key and leaves the value in line. Unknown keys are skipped, and a
        // key that is absent keeps its current value, because the copies start from the model.
        const std::string key = GetToken("\t", line);
        if (key == "DATABASE") {
            database = line;
        } else if (key == "USER") {
            // The user name decides which folders are used, so it must be a bare name.
            if (!pfs::IsBareName(line)) {
                message = "ユーザー名が不正です : " + line;
                Status(0, message);
                return false;
            }
            newUser = line;
        } else if (key == "PASS") {
            std::string err;
            if (!sec::UnprotectText(line, password, err)) {
                DmLog(" PASS:" + err);
                message = "パスワードを読めません : " + path;
                Status(0, message);
                return false;
            }
        } else if (key == "TABLE") {
            newTable = line;
        }
    }
    if (newUser != user) {
        // Without a callback another user cannot be taken, so this counts as a refusal. It comes
        // before the database values are set, so a refusal leaves those as they were.
        if (!switchUser || !switchUser(newUser)) {
            message = "ユーザー名が不正です : " + newUser;
            Status(0, message);
            return false;
        }
        user = newUser;
    }
    db.database = database;
    db.password = password;
    SetTable(newTable);
    message = "読込完了 :" + path;
    std::string m;
    if (!ConnectDB(m)) {
        message = "DB オープンエラー";
    } else if (!OpenCurrent()) {
        message = "テーブル　オープンエラー";
    } else {
        HyoujiField(m);
        message = "完了";
    }
    Status(0, message);
    // The text set above doubles as the result, so the two literals must stay the same.
    return message == "完了";
}

bool TDbModel::LoadMidashi(const std::string& dataName, std::vector<std::string>& lines,
                           std::string& message) {
    DmLog(".GetMidashiFilename glDataDir:" + dataDir);
    // Headings come from the data folder, not the DB folder, so FileName is not used; the same
    // bare-name rule is applied here. The status bar is left to the caller.
    if (!pfs::IsBareName(dataName) || dataDir.empty()) {
        message = "名前が不正です : " + dataName;
        return false;
    }
    const std::string path = dataDir + "/" + dataName + ".mds";
    if (!ReadLinesOf(path, lines)) {
        message = "読込失敗:" + path;
        return false;
    }
    message = "読込完了:" + path;
    return true;
}

}  // namespace tolvane
