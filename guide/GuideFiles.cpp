/*
 * Reads the guide's HTML tables by looking for upper-case markers line by line, without a real
 * HTML parser, so the files must keep one cell to a line. Each reader is a small state machine
 * that puts a row at the index given by its number cell; numbers left out become default entries.
 * TGuideThemes works in stages: GetTejunsho fills the categories, ReadThemeList one category's
 * themes, GoExecGuide one theme's steps, and PagePath then names a step's page.
 */
#include "guide/GuideFiles.h"

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

bool Has(const std::string& line, const char* marker) { return line.find(marker) != std::string::npos; }

// A row number that may size a table: 0 to kGuideMaxRow, else logged.
bool RowNumberFits(int n, const TGuideLog& log) {
    if (n >= 0 && n <= kGuideMaxRow) return true;
    if (log) log(" 行番号を無視 : " + std::to_string(n));
    return false;
}

template <class T>
void ResizeFor(std::vector<T>& table, int n) {
    // Number 3 gives entries 0 to 3. A smaller number than the last cuts the table, so rows have
    // to come in rising order.
    table.resize(static_cast<std::size_t>(n) + 1);
}

}  // namespace

bool GuideCellValue(const std::string& line, std::string& value) {
    const std::size_t at = line.find("<TD>");
    // value stays untouched here, and the readers below go on with the one from an earlier line.
    if (at == std::string::npos) return false;
    std::string rest = line.substr(at + 4);
    GetToken("</TD>", rest, value);
    return true;
}

std::vector<TGuideCategory> ReadGuideCategories(const std::vector<std::string>& lines,
                                                const TGuideLog& log) {
    std::vector<TGuideCategory> table;
    int p = -1;  // -1 none, 0 folder, 1 name, 2 list file (and after)
    int c = 0, v = -1;
    std::string value;
    for (const std::string& line : lines) {
        if (GuideCellValue(line, value)) {
            // A cell that reads as a number starts a new row, so folders and names must not be
            // plain numbers.
            v = StrToIntDef(value, -1);
            if (v > kGuideMaxRow) {
                RowNumberFits(v, log);
                // v is cleared too, since a following line without a cell would otherwise size the
                // table for the refused number.
                p = -1;  // the row's texts are skipped as before a first number
                v = -1;
                continue;
            }
        }
        if (p < 0 && v < 0) continue;
        if (v >= 0) {
            c = v;
            p = 0;
            ResizeFor(table, c);
            continue;
        }
        // Folder, name and list file have to follow on successive lines: a line without a cell in
        // between would store the previous text again in the next column.
        TGuideCategory& cat = table[static_cast<std::size_t>(c)];
        if (p == 0) cat.Folder = value;
        else if (p == 1) cat.Name = value;
        else if (p == 2) cat.ListFile = value;
        if (p < 3) ++p;
    }
    return table;
}

std::vector<TGuideTheme> ReadGuideThemes(const std::vector<std::string>& lines, const TGuideLog& log) {
    std::vector<TGuideTheme> table;
    int q = -1;  // -1: before a row, or a row that is ignored
    int t = 0;
    std::string value;
    for (const std::string& line : lines) {
        if (Has(line, "<TR>")) {
            q = 0;
            t = 0;
            continue;
        }
        if (q < 0) continue;
        // Counts lines after the row tag, not cells: number, title, file and second number must be
        // the next four lines.
        ++q;
        GuideCellValue(line, value);
        if (q == 1) {
            if (value.empty()) break;
            t = StrToIntDef(value, 0);
            if (!RowNumberFits(t, log)) {
                q = -1;
                continue;
            }
            ResizeFor(table, t);
        } else if (q == 2) {
            table[static_cast<std::size_t>(t)].Title = value;
        } else if (q == 3) {
            table[static_cast<std::size_t>(t)].File = value;
        } else if (q == 4) {
            table[static_cast<std::size_t>(t)].Number = StrToIntDef(value, 0);
        }
    }
    return table;
}

TGuideStepFile ReadGuideSteps(const std::vector<std::string>& lines, const TGuideLog& log) {
    TGuideStepFile file;
    std::vector<TGuideStep>& steps = file.Steps;
    constexpr int kNone = -1, kSkipRow = -2;
    // m is the place in the file: 0 just after the body tag, 1 description, 2 table, 3 new row,
    // and from 4 on the cell. The first cell is 4, the second is passed over, the third is 6
    // (page) and the eighth 11 (awaited state).
    int m = kNone;
    int n = -1;
    std::string value;
    for (const std::string& line : lines) {
        if (Has(line, "<BODY>")) {
            m = 0;
            continue;
        }
        if (m == kNone) continue;
        if (m == 0) {
            m = 1;
            continue;
        }
        if (Has(line, "<TABLE")) {
            m = 2;
            continue;
        }
        if (m == 1) {
            file.Description += line;
            continue;
        }
        if (Has(line, "<TR>")) {
            m = 3;
            continue;
        }
        // Tested before the cell count, since adding 1 to kSkipRow gives kNone and the rest of the
        // file would be ignored.
        if (m == kSkipRow) continue;
        if (GuideCellValue(line, value)) ++m;
        if (m == 4) {
            if (value.empty()) break;
            n = StrToIntDef(value, 0);
            if (!RowNumberFits(n, log)) {
                m = kSkipRow;
                n = -1;
                continue;
            }
            ResizeFor(steps, n);
            // The last row number, not the number of rows; a first cell that is no number counts
            // as row 0.
            file.Count = n;
            continue;
        }
        if (m < 6 || m > 11 || n < 0) continue;
        TGuideStep& s = steps[static_cast<std::size_t>(n)];
        switch (m) {
            case 6: s.Page = value + ".htm"; break;
            case 7: s.Pgm = value; break;
            case 8: s.Com = value; break;
            case 9: s.Parm = value; break;
            case 10: s.Revert = value != "N"; break;
            case 11: s.Wait = value; break;
        }
    }
    for (std::size_t i = 1; i < steps.size(); ++i) {
        // Filling runs downward, so a blank program or parameter takes the nearest one given
        // above: Tolvane, blank, blank becomes Tolvane three times.
        if (steps[i].Pgm.empty()) steps[i].Pgm = steps[i - 1].Pgm;
        if (steps[i].Parm.empty()) steps[i].Parm = steps[i - 1].Parm;
    }
    return file;
}

bool ReadGuideLines(const std::string& path, std::vector<std::string>& lines) {
    std::string data;
    if (!pfs::ReadFile(path, data)) return false;
    lines = SplitLines(data);
    return true;
}

bool TGuideThemes::GetTejunsho(std::string& message) {
    Categories.clear();
    Themes.clear();
    const std::string path = GuideDir + "/Tejun.htm";
    std::vector<std::string> lines;
    if (!ReadGuideLines(path, lines)) {
        message = "Cannot Read : " + path;
        return false;
    }
    Categories = ReadGuideCategories(lines, Log);
    return true;
}

bool TGuideThemes::ReadThemeList(int category, std::string& message) {
    Themes.clear();
    TGuideCategory cat;
    if (category >= 0 && category < static_cast<int>(Categories.size()))
        cat = Categories[static_cast<std::size_t>(category)];
    const std::string path = GuideDir + "/" + cat.Folder + "/" + cat.ListFile;
    std::vector<std::string> lines;
    if (!ReadGuideLines(path, lines)) {
        message = "Cannot Read : " + path;
        return false;
    }
    Themes = ReadGuideThemes(lines, Log);
    return true;
}

bool TGuideThemes::GoExecGuide(int category, int theme, std::string& message) {
    message.clear();
    TGuideCategory cat;
    if (category >= 0 && category < static_cast<int>(Categories.size()))
        cat = Categories[static_cast<std::size_t>(category)];
    TGuideTheme th;
    if (theme >= 0 && theme < static_cast<int>(Themes.size())) th = Themes[static_cast<std::size_t>(theme)];
    const std::string path = GuideDir + "/" + cat.Folder + "/" + th.File + ".htm";
    std::vector<std::string> lines;
    if (!ReadGuideLines(path, lines)) {
        message = "Cannot Find " + path;
        if (Log) Log(message);
        return false;
    }
    // Set only after the file was read, so an unreadable file leaves the previous theme's folder,
    // steps and count in place.
    CategoryFolder = cat.Folder;
    Description.clear();
    StepCount = 0;
    TGuideStepFile file = ReadGuideSteps(lines, Log);
    Steps = std::move(file.Steps);
    // Count is negative when no row number was accepted; message is empty here, which is how
    // LoadTheme tells this from an unreadable file.
    if (file.Count < 0) return false;
    Description = StripTags(file.Description);
    StepCount = file.Count;
    return true;
}

// A step outside the table gives the bare folder path.
std::string TGuideThemes::PagePath(int step) const {
    std::string page;
    if (step >= 0 && step < static_cast<int>(Steps.size())) page = Steps[static_cast<std::size_t>(step)].Page;
    return GuideDir + "/" + CategoryFolder + "/" + page;
}
