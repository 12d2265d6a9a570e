#pragma once
// The help and guide window's rules without a window: where the documents and
// guide lists of a screen, item and column lie (with their common fallbacks),
// which column buttons an item kind uses and how they are labelled, and the
// small value edits of the guide page ("↑", "↓", the colour text, a guide
// line's word). Documents are HTML files, guide lists plain text; both are
// Shift_JIS files.
#include <map>
#include <string>
#include <vector>

namespace help {

// The guide columns, in button order: "ｵﾌﾟｼｮﾝ" 3 ... "FileNo" 14, "TableNo" 16.
constexpr int kGuideColumnCount = 13;
extern const int kGuideColumns[kGuideColumnCount];
// The buttons' labels as the window is made.
extern const char* const kGuideButtonCaptions[kGuideColumnCount];

// The document folder of screen `gamen`: <root>/Doc/Gamen-NN.
std::string GamenFolder(const std::string& sysRoot, int gamen);
// <folder>/<item><suffix>.htm.
std::string GetGuideFilename(const std::string& folder, const std::string& item, const std::string& suffix);
// The suffix of a column's guide document: "G" and the column number.
std::string GuideSuffix(int column);
// The guide document of an item's column, or the common <folder>/G<column>.htm
// when the item's own is missing.
std::string GuideDocument(const std::string& folder, const std::string& item, int column);
// <root>/Setup/Guide/<item><column>.gid, or the common <column>.gid when the
// item's own is missing (an empty item names the common one).
std::string GuideListFile(const std::string& sysRoot, const std::string& item, int column);
// <root>/Setup/Guide/システム変数.gid.
std::string SystemVariableFile(const std::string& sysRoot);
// The items of a screen folder: the names, up to their first ".", of its
// ".htm" files in name order; false when the folder is missing.
bool ScreenItems(const std::string& folder, std::vector<std::string>& items);

// True when items of the kind code use the column (a disabled button
// otherwise); System and codes outside 1 to 14 use none.
bool GuideColumnEnabled(int kind, int column);
// Relabels the buttons (column -> caption) for the kind; labels the kind does
// not name keep what they show.
void SetButtonLabels(int kind, std::map<int, std::string>& labels);
// "↑" and "↓" work on the columns 5, 6, 8 and 9 only.
bool UpDownEnabled(int column);
// "↑" (+1) and "↓" (-1): false, `out` untouched, when `input` is no whole
// number.
bool StepValue(const std::string& input, int delta, std::string& out);
// The colour chooser's start: the six characters after the first "#", or
// "FFFFFF" without one.
std::string ColorStart(const std::string& input);
// The input after the chooser picked `picked`: the text before the "#", a
// blank and the colour, or the colour alone when nothing stood before it.
std::string ColorResult(const std::string& input, const std::string& picked);
// A guide line's value: its first blank-separated word after trimming.
std::string GuideWord(const std::string& line);

// A guide list's lines (CR LF or LF); false when it cannot be read.
bool ReadGuideList(const std::string& file, std::vector<std::string>& lines);
// Writes the lines with CR LF, replacing the file atomically.
bool WriteGuideList(const std::string& file, const std::vector<std::string>& lines, std::string& err);

}  // namespace help
