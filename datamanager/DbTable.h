#pragma once
// The data manager's database page free of widgets: the connection, the
// column types, the field list a table is created from, the statements that
// create a table and add or drop fields, emptying and dropping a table, the
// free SQL statement, the field display of the current table, the layout
// files the site builder makes entries from, and the field-definition,
// conditions and headings files. Texts are Shift_JIS; paths use "/".
// Every table and field name that enters a statement is a plain identifier;
// every name that becomes a file name is a bare name.
#include <functional>
#include <string>
#include <vector>

class TDM;

namespace tolvane {

// One column type: its caption, its SQL text, the data type code that
// decides whether a size is written (1 and 23), and the picture mark.
struct TDBType {
    const char* name;
    const char* sql;
    int code;
};
constexpr int kDBTypeCount = 9;
constexpr int kDBTypeTime = 6;
constexpr int kDBTypePicture = 7;
extern const TDBType TolvaneDBTypes[kDBTypeCount];
// Types 3 and 4 (VARCHAR, CHAR): a size is written.
bool DBTypeSized(int index);

// One row of the field list: the number and its eight columns.
struct TFieldRow {
    std::string number, name, type, size, hissu, primary, kanji, ix, sample;
};

// The field display of the current table: parallel lists, one entry per
// field. `mismatch` when the field list had fewer rows than the table has
// fields (the check marks are then not set and the layout is not saved).
struct TFieldDisplay {
    std::vector<std::string> names;
    std::vector<bool> checked;
    std::vector<std::string> zoku, nagasa, type, kanji, data, length, dispName;
    std::vector<int> dataType, arType;
    bool mismatch = false;
    bool shown = false;  // a display succeeded ("設定保存" enabled)
};

// The connection fields of the page "基本設定".
struct TDBFields {
    std::string server, database, user = "SYSDBA", password;
};

class TDbModel {
public:
    explicit TDbModel(TDM& dm) : dm_(dm) {}
    TDM& DM() { return dm_; }

    // Set by the program: the status bar panels and the switch to another
    // user (true when taken; the DB and data folders follow it).
    std::function<void(int panel, const std::string& text)> status;
    std::function<bool(const std::string& user)> switchUser;

    TDBFields db;
    std::string table;        // the table box
    std::string layoutName;   // "表示設定名称"
    std::string jouken;       // "条件名"
    std::string user;         // the current user
    std::string dbDir, dataDir;
    bool sqlOnly = false;     // Debug "SQL表示"
    bool picture = true;      // "画像有り": on until a table without pictures is made
    int defaultSize = 30;     // "SpStSize"
    int defaultDisp = 30;     // "SpStDisp"
    std::vector<std::string> tables;   // the table box's list
    std::vector<TFieldRow> fields;     // the field list
    std::vector<std::string> memo;     // the statement memo
    TFieldDisplay display;

    // The table box changed: the layout name follows it.
    void SetTable(const std::string& name);

    // Connection. ConnectDB fills the table list on success; both give the
    // message of the status bar.
    bool ConnectDB(std::string& message);
    bool DisConnectDB(std::string& message);
    bool Connected() const;
    // "接続" and "解除": status panels and the report "Database".
    void BtConnectClick(int tag);

    // The field list from the import page's target items ("ﾚｲｱｳﾄ取込"); the
    // table box becomes the data name.
    void LayoutFromTargets(const std::vector<std::string>& targets, bool serial,
                           const std::string& dataName);

    // The CREATE TABLE statement into the memo. False with the message
    // (an unplain name or a TIME column named; a row without a type).
    bool CreateTBLBySQL(std::string& message);
    // Runs the memo's statement and commits it.
    bool GoExecSQL(std::string& message);
    // "テーブル作成": false without a connection, with "SQL表示" (the
    // statement stays in the memo) or on failure; reports "CreateTable"
    // and reconnects on success.
    bool CreateTable(std::string& message);
    bool AddTBLField(std::string& message);
    bool DropTBLField(std::string& message);
    // "テーブル消去(&E)" and "テーブル削除(&D)", each after its confirmation.
    bool EmptyTable(std::string& message);
    bool DropTable(std::string& message);
    // "OPEN" and "CLOSE".
    bool OpenTable(std::string& message);
    void CloseTable(std::string& message);

    // "表示": the field display of the table box's table.
    bool HyoujiField(std::string& message);
    // "設定保存": <DB folder>/<layout name>.mst. False (nothing written, the
    // registry unchanged) for a name that is no bare name, a mismatch, or a
    // file that cannot be written.
    bool BtHanneiClick(std::string& message);
    // "エントリ生成情報作成": <DB folder>/<data name>_text.mst.
    bool BtEntryLayoutClick(const std::vector<std::string>& targets, bool serial,
                            const std::string& dataName, std::string& message);
    // Field definitions: <DB folder>/<table>.mst.
    bool SaveFieldDef(std::string& message);
    bool LoadFieldDef(std::string& message);
    // Conditions: <DB folder>/<conditions name>.mst. Reading switches the
    // user, connects, opens the table and displays its fields.
    bool SaveJouken(std::string& message);
    // Reads the conditions (条件) file back.
    bool LoadJouken(std::string& message);
    // The headings file <data folder>/<data name>.mds, its lines.
    bool LoadMidashi(const std::string& dataName, std::vector<std::string>& lines,
                     std::string& message);

private:
    bool OpenCurrent();
    bool RunDDL(const std::string& sql, std::string& err);
    bool CheckRows(std::string& message) const;
    bool ColumnText(const TFieldRow& row, std::string& text) const;
    bool FileName(const std::string& name, std::string& path, std::string& message) const;
    bool ConfirmOverwrite(const std::string& path, bool writingConditions);
    void Status(int panel, const std::string& text) const { if (status) status(panel, text); }

    TDM& dm_;
};

// Writes "fmWizard.EditLayout" (section "Setting").
void SaveInfoRegistry(const std::string& name);

}  // namespace tolvane
