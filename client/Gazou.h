#pragma once
// The pictures of a database source, free of widgets: storing the picture
// chosen for a picture box into the field of the row being changed or
// inserted (as a JPEG that fits the box, or a chosen JPEG as it is, or empty
// after "消去"), and writing the pictures of a whole table into a folder.
// Texts and paths are Shift_JIS with "/".
#include <functional>
#include <string>

#include "client/CltReader.h"
#include "platform/firebird/FbTable.h"

// What a picture box holds since it was last shown from a row.
struct TPictureState {
    std::string path;      // the file chosen or dropped (empty: none)
    std::string ext;       // GetExtent of it
    int width = 0, height = 0;  // the picture box's size when it was chosen
    bool cleared = false;  // "消去" emptied the box
};

// Where the conversions go.
struct TGazouFolders {
    std::string tmpDir;     // <system root>/Tmp: the temporary JPEG files
    std::string imagesDir;  // <user folder>/Images
};

// The file a picture of a partner with the attribute 901 is kept in: the
// last piece of the partner's value, the record key and ".jpg" in the
// Images folder. Empty when that name is no bare name.
std::string KeptJpegPath(const TGazouFolders& folders, const std::string& partnerValue, const std::string& key);

// GazouToBlob: puts the picture into the field `field` of the row `table`
// is changing or inserting (Edit or Insert already called; nothing is
// posted here):
// - cleared: the field is set empty;
// - a chosen ".jpg" file: its bytes as they are;
// - any other picture: the JPEG ConvToJpeg makes of it at the box's size,
//   in a unique temporary file that is removed afterwards, or, for a partner
//   with the attribute 901 (`keptPath` not empty), in `keptPath`, which
//   stays (a chosen JPEG is copied there when no such file exists).
// A failed conversion or read leaves the field alone, so the row keeps the
// picture it had; the result is then false with the message logged
// ("画像変換エラー "). A chosen file is never removed. Nothing chosen:
// true, the field left alone.
bool GazouToBlob(const TPictureState& picture, const std::string& field, const std::string& keptPath,
                 const TGazouFolders& folders, fb::Table& table, std::string& message,
                 const std::function<void(const std::string&)>& log);

// GazouIchiranHyouji: writes the picture field of every row of `table`
// (the field of the first picture item in item order) into
// <imagesDir>/<table name>/<row key>.jpg, making the folder when missing;
// `onRow` runs after each row with the file name (the window shows it and
// lets its messages run). The key is the first picture's row key field
// (item 1's field, else the table's first column) and must be a bare name.
// A row whose picture is empty writes no file. Message "画像書出完了 : %d 件 "
// with the number of files written. False with "フォルダー作成失敗 :" +
// folder, " 画像フィールド Not Found" when the definition has no picture,
// or the engine's message when the table cannot be read.
bool GazouIchiranHyouji(const TCltDef& def, fb::Table& table, const std::string& imagesDir, std::string& message,
                        const std::function<void(const std::string& file)>& onRow);

// The field of the first picture item in item order (empty when none).
std::string FirstPictureField(const TCltDef& def);

// The folder GazouIchiranHyouji writes into.
std::string PictureFolder(const std::string& imagesDir, const std::string& table);
