#pragma once
// The client definition (".clt") of an entry read into a model free of
// widgets: the data source and its settings, the item table TArKoumoku with
// its side tables, every control of the input panel with its kind, tag and
// geometry, the picture buttons, the command buttons the action codes enable,
// the list columns and their marks. The input panel is built from this model
// (CltPanel); the record operations read its tables.
//
// The file's lines and fields are shared/core/Clt's. A missing field reads as
// empty; a number field that is empty or no number takes its default; paths
// use "/".
#include <functional>
#include <string>
#include <vector>

#include "shared/core/Clt.h"
#include "shared/core/Color.h"
#include "shared/core/FmConst.h"

// Kinds of the item table.
enum : int {
    kKoumokuNone = 0,
    kKoumokuLine = 2,     // one-line input (Text, Output, Control)
    kKoumokuMemo = 4,     // multi-line input
    kKoumokuCheck = 7,    // check box
    kKoumokuPicture = 8,  // picture (data item)
    kKoumokuSelect = 9,   // drop-down list
    kKoumokuRdGrp = 14,   // radio group
};

// One record of the item table (by item number; record 0 stays empty). The
// item number of a line is the record field number the designer wrote, so
// item n holds record field n - 1 (item 1 the key).
struct TArKoumoku {
    int kind = kKoumokuNone;
    int control = -1;        // index in the list of controls of its kind
    unsigned attribute = 0;  // Text, Image: field 10; Control: field 6
    int listPos = -1;        // running number of data items in line order
    int picture = -1;        // pictures: index of the picture box
    int partner = 0;         // pictures: item of the one-line input holding the path
    bool required = false;
    std::string option;      // Text field 13, Control field 4
    std::string field;       // the relation without its "%" ("FLD_KEY" for item 1 of a Control line)
    std::string value;       // Text field 8
    std::string picturePath;
};

struct TGeometry {
    int left = 10, top = 10, height = 10, width = 10;
};

// Kinds of the controls on the input panel.
enum class TCtl { CellPanel, Edit, Caption, Memo, PicButton, Check, Select, Picture, RdGrp, Radio };

// Where a one-line input lives.
enum class TEditPlace {
    Body,        // a new edit on the input panel
    System,      // a new edit on the hidden system panel
    KeyEdit,     // the window's key edit EditKEY (item 1 of a Control line)
    KeyTextEdit  // the window's key edit EditKeyText (a hidden first Text)
};

struct TCltControl {
    TCtl kind = TCtl::Edit;
    int number = 0;   // index in the list of controls of its kind
    int tag = 0;      // item number; button number; group number (Select: the option as a number)
    int item = 0;     // item number (0 for captions, buttons and cell panels)
    TGeometry geom;
    std::string text;        // caption, value or initial text
    std::string tagText;     // Select and RdGrp: the option as written
    TEditPlace place = TEditPlace::Body;
    bool hasColor = false;   // background colour applies
    TColor color = 0;
    bool hasFontColor = false;
    TColor fontColor = 0;
    bool raised = false;     // cell panel: a raised border (frame lines on)
    bool checked = false;    // check box, radio button
    int group = -1;          // radio button: index of its radio group control in `controls`
    std::vector<std::string> choices;  // drop-down list
    int slot = -1;           // the designer's control slot (field 2 of Text and Image lines)
};

// The data source and its settings (the "DBTYPE" line).
struct TCltSource {
    int choice = 1;  // 0 text source, 1 database source (the window's designed choice)
    int kind = 1;    // the source kind register and delete use
    bool read = false;
    // Text source.
    std::string dataName;
    bool textSettings = false;  // the three settings below were read
    bool fileDescending = false;
    int pageSize = kDefaultPageSize;
    bool dispDescending = false;
    // Database source.
    std::string server, database, table, user, password;
};

// One column of the record list (from the "disp" lines, in record field order).
struct TListColumn {
    std::string caption;
    int width = 40;
    std::string exportLabel;
    bool excluded = false;  // "NOLIST"
};

// One entry of the picture button table (per button and per picture).
struct TPopBtn {
    int kind = 0;         // 2 "Text", 8 "Image", 0 other
    int target = -1;      // the designer's slot of the target (Label field 9)
    std::string name;     // Label field 10
    int width = 0, height = 0;
    std::string ext, fileName;
    // Resolved after reading: the one-line input whose path the button sets
    // (0 none) and the picture box it fills (-1 none).
    int targetItem = 0;
    int picture = -1;
};

// The command buttons the action codes enable.
struct TCltButtons {
    bool yobidashi = false;  // BtYobidashi and "# 呼出(&Y)"
    bool touroku = false;    // BtTouroku and menu "新規登録(&I)"
    bool henkou = false;     // BtHenkou, menu "変更(&U)", "# 変更(&U)"
    bool sakujo = false;     // BtSakujo, menu "削除(&D)", "# 削除(&D)"
    bool dbKensaku = false;  // BtDBKensaku
    bool passCall = false, passDelete = false, passChange = false;  // password checks (17, 20, 26)
    bool ShowPassword() const { return passCall || passDelete || passChange; }
};

// Button kind of an action code (1 to 6; 0 for the codes that enable
// nothing and for codes not listed), and what it enables.
int ActionButtonKind(int code);
void SetButtonVisible(int code, TCltButtons& buttons);

// What the reader takes from the program.
struct TCltReadOptions {
    int currentChoice = 1;       // the source choice before reading
    bool skipScramble = false;   // "暗号化SKIP": the stored password taken as it stands
    unsigned char xorKey = 0x1F; // the key byte of an older file's scrambled password
    bool frameLines = true;      // "入力画面の枠線を表示する"
    std::function<void(const std::string&)> log;
};

// The whole client definition.
struct TCltDef {
    std::string path;        // the file read
    std::string appName;     // "APINFO" field 2 (empty: none)
    bool hasAppColor = false;
    TColor appColor = 0;
    TCltSource source;
    std::vector<TArKoumoku> items;         // by item number, sized highest + 2
    std::vector<unsigned> zokusei;         // arVeskZoku, by item number
    std::vector<std::string> initial;      // initial values, by item number
    std::vector<bool> hidden;              // hidden marks, by item number
    std::vector<bool> doubleByte;          // double-byte marks, by item number
    std::vector<TListColumn> columns;      // one per "disp" line
    std::vector<TCltControl> controls;     // in line order
    std::vector<TPopBtn> popBtn;           // as long as the larger of button and picture counts
    TCltButtons buttons;
    int passwordItem = 0;                  // the "#MATCH" item (0 none)
    std::string passwordField;
    bool listOn = true;                    // "LISTON" flag "1" hides the list
    std::vector<TListColumn> listOnColumns;  // "LISTON" columns (database source)
    int formWidth = 0, formHeight = 0, bodyHeight = 0, noteHeight = 0;  // "FormSize" (0: unchanged)
    std::vector<std::string> exportFields;  // "%-12s / %s" of the shown columns

    int ItemMax() const { return static_cast<int>(items.size()) - 2; }
    // Column c (from 0) is left out of the list, the grids and the export
    // list: excluded by "NOLIST", or its item (c + 1) is hidden.
    bool ColumnHidden(int c) const;
    // Count of the controls of one kind.
    int Count(TCtl kind) const;
};

// The file of an entry's client definition: "<programDir>/<entry>.clt" when
// it exists, else "<userDir>/DB/<entry>.clt".
std::string CltFilePath(const std::string& programDir, const std::string& userDir,
                        const std::string& entry);

// The message of a layout that does not exist yet: its file name, short
// enough for the status bar.
std::string CltMissingMessage(const std::string& path);

// Reads the file into `def` (replacing everything in it). False with
// CltMissingMessage when there is no such file, "Cannot Read " + path when
// it cannot be read; `def` is then untouched.
bool ReadCltFile(const std::string& path, const TCltReadOptions& options, TCltDef& def,
                 std::string& message);
// The same from the text of a file (`path` only names it).
void ReadCltText(const std::string& text, const std::string& path, const TCltReadOptions& options,
                 TCltDef& def);
