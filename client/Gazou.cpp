/*
 * Moves pictures between files and the blob column of a database row. On the way in, GazouToBlob
 * settles on one source file (the chosen JPEG, or one converted from another format), reads it
 * whole and hands the bytes to the row's field; the caller starts the edit before and posts after.
 * On the way out, GazouIchiranHyouji walks the table once and saves the stored pictures under
 * their row keys. Both report by a bool and `message`, and nothing is remembered between calls.
 */
#include "client/Gazou.h"

#include "platform/fs/Fs.h"
#include "shared/gui/Thumbnail.h"

namespace {

void Log(const std::function<void(const std::string&)>& log, const std::string& s) {
    if (log) log(s);
}

}  // namespace

std::string KeptJpegPath(const TGazouFolders& folders, const std::string& partnerValue, const std::string& key) {
    // The value's own extension stays in the name: a value ending in "/p.png" with the key "2"
    // gives "p.png2.jpg".
    const std::string name = pfs::BaseName(partnerValue) + key + ".jpg";
    if (partnerValue.empty() || !pfs::IsBareName(name)) return std::string();
    return pfs::Join(folders.imagesDir, name);
}

bool GazouToBlob(const TPictureState& picture, const std::string& field, const std::string& keptPath,
                 const TGazouFolders& folders, fb::Table& table, std::string& message,
                 const std::function<void(const std::string&)>& log) {
    message.clear();
    // An empty name never reaches the table; it becomes -1 and ends in the same message as an
    // unknown field.
    const int i = field.empty() ? -1 : table.FieldIndex(field);
    if (i < 0) {
        message = " GazouToBlob: フィールドがありません " + field;
        Log(log, message);
        return false;
    }
    std::string err;
    // Tested before the path, so a cleared box wins even when a chosen path is still set.
    if (picture.cleared) {
        if (!table.SetNull(i, err)) Log(log, " GazouToBlob " + field + ": " + err);
        return true;
    }
    if (picture.path.empty()) {
        Log(log, " 画像は変更されていない");
        return true;
    }
    std::string source = picture.path, temp;
    if (picture.ext != ".jpg") {
        // `temp` is filled only when there is no kept path. Its being non-empty is what later
        // marks the file for removal, so a kept file must never be put into it.
        const std::string target = keptPath.empty() ? (temp = UniqueTempJpeg(folders.tmpDir)) : keptPath;
        if (!keptPath.empty()) pfs::MakeDirs(pfs::DirName(keptPath));
        std::string m;
        if (target.empty() || !ConvToJpeg(picture.path, target, m, picture.height, picture.width, log)) {
            message = "画像変換エラー " + (target.empty() ? folders.tmpDir : m);
            Log(log, message);
            if (!temp.empty()) pfs::RemoveFile(temp);
            return false;
        }
        source = target;
    } else if (!keptPath.empty() && !pfs::Exists(keptPath)) {
        pfs::MakeDirs(pfs::DirName(keptPath));
        // A failed copy is only logged: the bytes come from the chosen file itself, so the row can
        // still be stored.
        if (!pfs::CopyFile(picture.path, keptPath, &err)) Log(log, " Copy " + keptPath + ": " + err);
    }
    std::string bytes;
    const bool read = pfs::ReadFile(source, bytes, &err);
    // Removed before the read result is looked at, so a failed read leaves no temporary file
    // behind either.
    if (!temp.empty()) pfs::RemoveFile(temp);
    if (!read) {
        message = "画像変換エラー " + err;
        Log(log, message);
        return false;
    }
    if (!table.SetBlob(i, bytes, err)) {
        message = "Save Error " + err;
        Log(log, message);
        return false;
    }
    return true;
}

std::string FirstPictureField(const TCltDef& def) {
    // Items are counted from 1 up to and including ItemMax.
    for (int n = 1; n <= def.ItemMax(); ++n)
        if (def.items[static_cast<std::size_t>(n)].kind == kKoumokuPicture) return def.items[static_cast<std::size_t>(n)].field;
    return std::string();
}

std::string PictureFolder(const std::string& imagesDir, const std::string& table) {
    return pfs::Join(imagesDir, table);
}

bool GazouIchiranHyouji(const TCltDef& def, fb::Table& table, const std::string& imagesDir, std::string& message,
                        const std::function<void(const std::string& file)>& onRow) {
    std::string err;
    const std::string folder = PictureFolder(imagesDir, table.TableName());
    // The table name becomes a folder name, so it has to be a bare name before anything is joined
    // to it or created.
    if (!pfs::IsBareName(table.TableName()) || !pfs::MakeDirs(folder, &err)) {
        message = "フォルダー作成失敗 :" + folder;
        return false;
    }
    const std::string field = FirstPictureField(def);
    if (field.empty()) {
        message = " 画像フィールド Not Found";
        return false;
    }
    // Reopened so that rows changed since the last opening are written with their present
    // pictures.
    table.Close();
    if (!table.Open(err)) {
        message = err;
        return false;
    }
    const int pic = table.FieldIndex(field);
    if (pic < 0) {
        message = " 画像フィールド Not Found";
        return false;
    }
    const std::string keyField = def.ItemMax() >= 1 ? def.items[1].field : std::string();
    // Column 0 serves as the key when item 1 has no field or the table lacks it.
    const int keyIndex = keyField.empty() || table.FieldIndex(keyField) < 0 ? 0 : table.FieldIndex(keyField);
    int written = 0;
    if (!table.First(err)) {
        message = err;
        return false;
    }
    while (!table.Eof()) {
        const std::string key = table.AsText(keyIndex);
        const std::string file = pfs::Join(folder, key + ".jpg");
        if (pfs::IsBareName(key) && !table.IsNull(pic) && table.SaveBlobToFile(pic, file, err)) ++written;
        // Runs for rows without a file too, so the number of calls can exceed `written`.
        if (onRow) onRow(pfs::BaseName(file));
        if (!table.Next(err)) {
            message = err;
            return false;
        }
    }
    message = "画像書出完了 : " + std::to_string(written) + " 件 ";
    return true;
}
