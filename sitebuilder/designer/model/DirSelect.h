#pragma once
// The file and image chooser's logic, free of widgets: its two modes with
// their masks, the remembered and the standard folders, the file list of a
// folder, the thumbnail grid's places (at most kMaxThumbs pictures), and the
// registry values. The window TFormDir shows it. Texts are Shift_JIS.
#include <string>
#include <vector>

namespace reg { class TRegIniFile; }

constexpr int kMaxThumbs = 301;

// The place of thumbnail `index` (from 0) in a grid of `columns` columns of
// square cells `cell` wide, each with a caption `caption` high below it.
struct TThumbPlace {
    int left = 0;
    int top = 0;
};
TThumbPlace ThumbPlace(int index, int columns, int cell, int caption);

class TDirSelectModel {
public:
    bool imageMode = true;       // "画像" down, else "HTML文書"
    bool standard = false;       // "標準ディレクトリ"
    std::string dirHTML, dirImage;        // remembered per mode
    std::string stdHTML, stdImage;        // set by the caller
    std::string folder;                    // the folder shown
    std::string dirList;                   // "fmDirect.DirList" as read
    std::string mask = "*.jpg;*.jpeg;*.gif";
    int columns = 2;                       // "列" 1..20
    bool stretch = true;                   // "伸縮表示"
    int margin = 2, capHeight = 18, capGap = 2;  // SpMargin, SpCap, SpHei
    bool modal = false;
    int callerMode = -1;                   // 6: a double click ends with OK
    std::string chosenName, chosenPath;

    // Registry values (section "Setting"; the window's place is the window's).
    void Load(reg::TRegIniFile& r);
    void Save(reg::TRegIniFile& r) const;
    // The folder at creation: the mode's remembered folder, "fmDirect.DirList"
    // when set, else `currentDir`.
    std::string StartFolder(const std::string& currentDir) const;

    // A mode button: the mode's mask; then the standard-folder rule gives the
    // folder to go to.
    std::string SetMode(bool image);
    // The standard-folder rule: on, the mode's standard folder; off, its
    // remembered folder (the standard one while none is remembered).
    std::string RuleFolder() const;
    // The folder list went to `dir`: remembered for the mode while the rule is
    // off; true when the grid must be built again (image mode).
    bool FolderChanged(const std::string& dir);

    // The files of the folder the mask lists (names compared without regard
    // to case; bare names only), sorted.
    std::vector<std::string> FileList() const;
    // The pictures of a file list that get a thumbnail, at most kMaxThumbs;
    // `full` is set when more were there.
    static std::vector<std::string> Thumbnails(const std::vector<std::string>& files, bool& full);
    // The cell size for a view `width` wide.
    int CellSize(int width) const { return width / (columns < 1 ? 1 : columns) - margin; }
    // A file of the folder shown was chosen.
    void Choose(const std::string& name);
};

// The designer's drag format: one private MIME type whose data is a small
// descriptor of three lines: the tool-button kind (an item kind keyword), the
// picture's path, and an item copy (its columns 1..18 joined by TAB; empty
// for none). Texts are Shift_JIS.
constexpr const char* kDesignerDragMime = "application/x-kelvodra-designer-drag";
struct TDesignerDrag {
    std::string kind;
    std::string path;
    std::vector<std::string> item;  // columns 1..18, or none
};
// False when a value holds a line end (or a column a TAB): nothing to drag.
bool EncodeDesignerDrag(const TDesignerDrag& d, std::string& data);
bool DecodeDesignerDrag(const std::string& data, TDesignerDrag& d);
