#pragma once
// The import page free of widgets: analysing an outside file (TAB or comma
// separated text, CSV with double quotes, an ".xls" workbook), the source
// column list, the target column list and its editing, its save and load,
// and the visibility rules of the import controls. Texts and paths are
// Shift_JIS; paths use "/".
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tolvane {

// The file kinds of "ファイル種別" (RadioImport); kKindNone: no item.
enum : int { kKindNone = -1, kKindTab = 0, kKindComma = 1, kKindExcel = 2, kKindCsv = 3 };

// Columns of a spreadsheet row that are read.
constexpr int kExcelColumns = 50;

// The text with every TAB, CR and LF replaced by one blank each.
void BlankControlChars(const std::string& text, std::string& result);
// The text with every occurrence of `separator` replaced by one blank.
void ReplaceSepByBlank(const std::string& text, const std::string& separator, std::string& result);

// The columns of one line as source items "%02d %s" (numbered from 1): split
// at "," for the kinds 1 and 3, at TAB otherwise; quotes are not
// interpreted (a quoted field holding the separator is split, quotes stay).
void SplitCsvLine(int kind, const std::string& line, std::vector<std::string>& list);

// The spreadsheet's cells as the analysis read them: row y (from 1), column x
// (1..kExcelColumns); the highest column and row with a non-empty cell (both
// at least 1).
struct TExcelCellTable {
    std::vector<std::array<std::string, kExcelColumns + 1>> rows;  // row 0 unused
    int maxColumn = 1, maxRow = 1;
    const std::string& Cell(int y, int x) const;
};

// The data name of a file: its name up to the first ".", the whole name when
// it has none.
std::string DataNameOfFile(const std::string& path);

class TImportModel {
public:
    // Set by the program: the log routine, "let pending window messages
    // run", and the status bar panels.
    std::function<void(const std::string&)> log;
    std::function<void()> pump;
    std::function<void(int panel, const std::string& text)> status;

    int RadioImport = kKindCsv;
    bool CkInnyoufu = false;
    std::vector<std::string> ListField, ListGenerate;
    int selField = -1, selGenerate = -1;
    TExcelCellTable cells;
    // The last line to import ("SpTo"): the last row the analysis reads.
    int rowLimit = 99999;
    // "取込先": 0 the text base, 1 Firebird; the import controls shown.
    int RadioTorikomisaki = 0;
    bool importVisible = false;
    // Shown after the first analysis.
    bool kindVisible = false, labelVisible = false;

    // TryRead: the analysis proper. ".xls" by BunsekiExcel; ".xlsx" is
    // refused with a message; anything else as text (first line only).
    // False with `message` (and `box` when the user must be told at once).
    bool TryRead(const std::string& path, const std::string& extension, std::string& message,
                 std::string& box);
    // BunsekiExcel: the first sheet read row by row up to rowLimit, ending
    // after the fourth empty row in a row; row 1 gives the source list.
    bool BunsekiExcel(const std::string& path, std::string& message, std::string& box);
    // ReadDataFile: false for an empty path (kind cleared) or a missing
    // file; else the analysis (a failure shown in status panel 0), true.
    bool ReadDataFile(const std::string& path, std::string& box);

    // The target list commands.
    void Zenken();                  // "全件"
    bool Right();                   // "→": the selected source item appended
    void Modify(const std::string& text);  // "修正(&U)"
    void Up();                      // "↑"
    void Down();                    // "↓"
    void Delete();                  // "削除"
    void Clear();                   // "消去"
    // "ｾｰﾌﾞ" and "ﾛｰﾄﾞ": the target list in <data folder>/<data name>.mst.
    // False with the status text when the data name is no bare name or the
    // file cannot be written or read.
    bool SaveList(const std::string& dataDir, const std::string& dataName, std::string& text);
    bool LoadList(const std::string& dataDir, const std::string& dataName, std::string& text);

    // The visibility rules: CkInnyoufu shown exactly for kind 3; of the
    // import buttons, "テーブルレイアウト作成" for Firebird with a target
    // list, "取込実行(&J)" and "エントリ生成情報作成" for the text base, none
    // while the import controls are hidden.
    bool InnyoufuVisible() const { return RadioImport == kKindCsv; }
    bool TableLayoutVisible() const {
        return importVisible && RadioTorikomisaki == 1 && !ListGenerate.empty();
    }
    bool ImportExecVisible() const { return importVisible && RadioTorikomisaki == 0; }

private:
    void Log(const std::string& text) const { if (log) log(text); }
    void Pump() const { if (pump) pump(); }
    void Status(int panel, const std::string& text) const { if (status) status(panel, text); }
};

// SetTensouHairetsu: the source column of each target item (the number
// before its first blank, 0 when it is none), in the list's order. True when
// the list gives at least one entry.
bool SetTensouHairetsu(const std::vector<std::string>& list, std::vector<int>& arTensou);

// ConvBRLine: "<Br>", "<br>" and "<bR>" become "<BR>"; every "#$%" becomes a
// line break (CR LF), and each resulting line loses its leading blanks.
void ConvBRLine(const std::string& text, std::string& result);

// StripQuotes: a text beginning with a double quote loses its first and its
// last character.
void StripQuotes(std::string& text);

// The data file named by a data name: <data folder>/<name>, with ".dat"
// appended when the name holds no ".".
std::string DataFileOfName(const std::string& dataDir, const std::string& dataName);

}  // namespace tolvane
