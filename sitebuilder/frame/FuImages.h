#pragma once
// The thumbnail grid of a folder of pictures, without widgets: which files
// are listed and shown, and where each cell, picture and label stands.
#include <functional>
#include <string>
#include <vector>

// One cell of the grid, in the grid panel's coordinates.
struct TImageCell {
    int left = 0, top = 0;        // the square cell panel (cell size)
    int picLeft = 2, picTop = 0;  // the picture inside the cell panel
    int picWidth = 0, picHeight = 0;  // cell size less 4 when stretched, else 0 (natural size)
    int labelLeft = 0, labelTop = 0;  // the name label, on the grid panel
};

struct TImageGridLayout {
    std::vector<TImageCell> cells;
    int panelHeight = 0;  // the lowest label bottom + 10
};

// Cells run left to right in rows of `columns`; the next row lies one cell
// size plus 18 lower; the label stands 2 below the cell and 4 right of its
// left edge. `labelHeight` is the height of one label. Columns below 1 count
// as 1.
TImageGridLayout MakeImageGrid(int count, int columns, int cellSize, int labelHeight, bool stretch);

// True for names shown as thumbnails: ".gif", ".jpg" and ".png" (any case).
bool IsGridPicture(const std::string& name);

// The pictures of a folder (".jpg", ".png", ".gif", ".bmp"), with those of
// its sub-folders, as names relative to the folder ("sub/b.jpg"), sorted.
std::vector<std::string> ImageFolderList(const std::string& folder);

// The file of one list line: an absolute name as it is, else folder + "/" + name.
std::string GridFilePath(const std::string& folder, const std::string& name);

// The picture menu's copy and paste on picture files: "コピー" and "切り取り"
// remember the pressed picture and the user it belongs to; "貼付け" copies it
// into the Images folder below the system root of another user, never
// replacing a file, and for a cut then removes the source. Status texts go
// to the frame's panel 3, log lines to `log`.
class TPictureClip {
public:
    enum TMode { kNone, kCopy, kCut };
    enum class TPaste { Copied, SameUser, Failed, Nothing };

    std::string sysRoot;
    std::function<void(const std::string&)> log;

    // "コピー開始" / "切り取り開始" in `status`.
    void Remember(TMode mode, const std::string& file, const std::string& user, std::string& status);
    TMode Mode() const { return mode_; }
    const std::string& File() const { return file_; }
    // "コピー完了<name>" with the new file in `copied`, "コピー失敗<name>", or
    // nothing for the same user (logged " 同一ユーザー"). The paste mode ends.
    TPaste Paste(const std::string& targetUser, std::string& status, std::string& copied);

private:
    TMode mode_ = kNone;
    std::string file_, user_;
};
