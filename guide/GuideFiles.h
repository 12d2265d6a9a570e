#pragma once
// The guide's theme files, read line by line: the category table
// "Tejun.htm", a category's theme list and a theme's step file. A line is
// recognised only by the upper-case markers it holds ("<BODY>", "<TABLE",
// "<TR>", "<TD>"), so the files are written with one table cell per line.
// Texts are Shift_JIS; paths use "/".
#include <functional>
#include <string>
#include <vector>

// One category of "Tejun.htm".
struct TGuideCategory {
    std::string Folder;    // below the guide folder
    std::string Name;      // shown in the category list
    std::string ListFile;  // the theme list's file name
};

// One theme of a theme list.
struct TGuideTheme {
    std::string Title;
    std::string File;  // the step file's name without ".htm"
    int Number = 0;    // read, not used
};

// One step of a step file.
struct TGuideStep {
    std::string Page;     // the step page's name with ".htm"
    std::string Pgm;      // program word
    std::string Com;      // command
    std::string Parm;     // parameter
    bool Revert = false;  // "画面も戻す" may be used; true unless the cell is exactly "N"
    std::string Wait;     // the awaited state
};

// Row numbers above this are ignored with a log line (a table is grown to
// the number a row gives itself).
constexpr int kGuideMaxRow = 9999;

// The cell value of a line holding "<TD>" (upper case): the text after the
// first "<TD>" up to the next "</TD>" (any case), else the rest of the line.
// False for a line without "<TD>".
bool GuideCellValue(const std::string& line, std::string& value);

using TGuideLog = std::function<void(const std::string&)>;

// The category table: entries 0 to the last number read (numbers that no row
// gives stay empty).
std::vector<TGuideCategory> ReadGuideCategories(const std::vector<std::string>& lines,
                                                const TGuideLog& log);
// A theme list: entries 0 to the last number read.
std::vector<TGuideTheme> ReadGuideThemes(const std::vector<std::string>& lines, const TGuideLog& log);

// A step file: the steps 0 to the last number read, the description before
// the table (tags still in), and inheritance of empty program words and
// parameters applied. `count` is the last step number, -1 without a step row.
struct TGuideStepFile {
    std::vector<TGuideStep> Steps;
    std::string Description;
    int Count = -1;
};
TGuideStepFile ReadGuideSteps(const std::vector<std::string>& lines, const TGuideLog& log);

// The theme files below the guide folder, as the selection dialog and the
// panel use them.
class TGuideThemes {
public:
    std::string GuideDir;
    TGuideLog Log;

    std::vector<TGuideCategory> Categories;
    std::vector<TGuideTheme> Themes;
    std::vector<TGuideStep> Steps;
    std::string Description;  // tags stripped
    int StepCount = 0;
    std::string CategoryFolder;  // of the theme loaded last

    // Reads "Tejun.htm" of the guide folder (every table starts empty).
    // False with "Cannot Read : " and the path when it cannot be read.
    bool GetTejunsho(std::string& message);
    // Reads the theme list of the category (empty list on failure). False
    // with "Cannot Read : " and the path when it cannot be read.
    bool ReadThemeList(int category, std::string& message);
    // Reads the step file of the theme in the category. False with "Cannot
    // Find " and the path when it cannot be read; false with an empty
    // message when it holds no step row.
    bool GoExecGuide(int category, int theme, std::string& message);
    // The full path of a step's page.
    std::string PagePath(int step) const;
};

// The file's lines, CR LF or LF alone; false when it cannot be read.
bool ReadGuideLines(const std::string& path, std::vector<std::string>& lines);
