#include "sitebuilder/frame/FuImages.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"

TImageGridLayout MakeImageGrid(int count, int columns, int cellSize, int labelHeight, bool stretch) {
    TImageGridLayout g;
    if (columns < 1) columns = 1;
    int left = 0, top = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (i % columns != 0) {
                left += cellSize;
            } else {
                left = 0;
                top += cellSize + 18;
            }
        }
        TImageCell c;
        c.left = left;
        c.top = top;
        if (stretch) {
            c.picWidth = std::max(0, cellSize - 4);
            c.picHeight = std::max(0, cellSize - 4);
        }
        c.picTop = 2;
        c.labelLeft = left + 4;
        c.labelTop = top + cellSize + 2;
        bottom = std::max(bottom, c.labelTop + labelHeight);
        g.cells.push_back(c);
    }
    g.panelHeight = bottom + 10;
    return g;
}

bool IsGridPicture(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".gif" || ext == ".jpg" || ext == ".png";
}

std::vector<std::string> ImageFolderList(const std::string& folder) {
    std::vector<std::string> list;
    int count = 0;
    FindFiles(true, false, pfs::Join(folder, "*.*"), "", {".jpg", ".png", ".gif", ".bmp"}, count, list);
    std::sort(list.begin(), list.end());
    return list;
}

std::string GridFilePath(const std::string& folder, const std::string& name) {
    if (name.find(':') != std::string::npos) return name;
    return pfs::Join(folder, name);
}
