/*
 * Works out the panel size for a picture and renames or deletes the file of the picture shown,
 * reporting each result as a status text.
 */
#include "shared/gui/ImageView.h"

#include "platform/fs/Fs.h"

TSize2 FitPanelSize(bool stretch, bool fit, int width, int height, TSize2 picture) {
    TSize2 panel{width, height};
    if (!stretch || !fit) return panel;
    // Keeps the divisions below from dividing by zero.
    if (picture.width == 0 || picture.height == 0) return panel;
    // In a box of 471 x 200 a picture of 300 x 100 gives the height 100 * 471 / 300 = 157; in 400
    // x 300 one of 100 x 200 gives the width 100 * 300 / 200 = 150.
    if (height < picture.width)
        panel.height = picture.height * panel.width / picture.width;
    else
        panel.width = picture.width * panel.height / picture.height;
    return panel;
}

bool TImageFile::Rename(const std::string& newName, std::string& status) {
    std::string err;
    if (path_.empty()) {
        status = "名称変更失敗 " + newName + " (表示中の画像がありません)";
        return false;
    }
    if (!pfs::IsBareName(newName, &err)) {
        status = "名称変更失敗 " + newName + " (" + err + ")";
        return false;
    }
    const std::string target = pfs::Join(pfs::DirName(path_), newName);
    // Must come before the Exists test, which would find the picture itself and refuse its
    // unchanged name.
    if (target == path_) {
        status = "名称変更完了 " + newName;
        return true;
    }
    if (pfs::Exists(target)) {
        status = "名称変更失敗 " + newName + " (同じ名前のファイルがあります)";
        return false;
    }
    if (!pfs::Rename(path_, target, &err)) {
        status = "名称変更失敗 " + newName;
        return false;
    }
    // The path follows the file, so the next rename or delete finds it.
    path_ = target;
    changed_ = true;
    status = "名称変更完了 " + newName;
    return true;
}

bool TImageFile::Delete(std::string& status) {
    const std::string name = pfs::BaseName(path_);
    std::string err;
    // The tests run in this order and stop at the first failure. path_ stays after a delete, so a
    // second one fails at IsFile.
    if (path_.empty() || !pfs::IsFile(path_) || !pfs::RemoveFile(path_, &err)) {
        status = "削除失敗" + name;
        return false;
    }
    changed_ = true;
    status = "削除完了" + name;
    return true;
}
