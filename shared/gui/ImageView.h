#pragma once
// The image viewer's logic, free of widgets: the panel size that fits a
// picture, and rename and delete of the picture shown.
#include <string>

struct TSize2 {
    int width = 0, height = 0;
};

// The panel size FitImagePanel gives: the given size; with stretch and fit,
// shortened or narrowed to the picture's aspect ratio (integer division):
// when the given height is less than the picture's width the height follows
// the width, else the width follows the height. A picture without a size
// leaves the given size.
TSize2 FitPanelSize(bool stretch, bool fit, int width, int height, TSize2 picture);

// The file of the picture shown, with rename and delete. Both act on the
// picture shown, never on what the name box holds meanwhile; a rename takes
// a bare name and stays in the picture's folder.
class TImageFile {
public:
    void SetShown(const std::string& path) { path_ = path; }
    const std::string& Shown() const { return path_; }
    bool Changed() const { return changed_; }

    // Status texts: "名称変更完了 <name>" / "名称変更失敗 <name>" (with the
    // reason) and "削除完了<name>" / "削除失敗<name>".
    bool Rename(const std::string& newName, std::string& status);
    bool Delete(std::string& status);

private:
    std::string path_;
    bool changed_ = false;
};
