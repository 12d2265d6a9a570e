#pragma once
// The export window's lists free of widgets: the fields the client shows
// (each "%-12s / %s" of the field name and its caption), the picked fields in
// output order with their moves, the preset file (".mnt") that keeps the
// picked list, and the export of a search result into a TAB-separated text
// file. Texts and paths are Shift_JIS with "/".
#include <functional>
#include <string>
#include <vector>

#include "platform/firebird/FbStatement.h"

struct TOutItem {
    std::string text;
    bool checked = false;
};

class TOutModel {
public:
    std::vector<TOutItem> main;    // CkListMain
    std::vector<TOutItem> target;  // CkListTarget
    int mainIndex = -1, targetIndex = -1;  // the remembered selections
    std::string outDir;            // the output folder
    std::string name = "KekkaOut"; // EditFname

    // The client's field list, every item checked; the picked list and the
    // selections are emptied.
    void SetFields(const std::vector<std::string>& fields);
    // BtRightClick: the selected main item appended to the picked list,
    // checked; the selection forgotten. False without a selection.
    bool Right();
    // Button6Click ("全件"): the picked list becomes every checked main item.
    void All();
    // Button3Click ("消去").
    void Clear();
    // Button7Click / Button8Click: the selected picked item one place up or
    // down (never past either end), still selected and checked. False when
    // nothing moved.
    bool Up();
    bool Down();
    // Button5Click ("削除"): the selected picked item removed.
    bool Delete();

    // <output folder>/<name>.mnt and <output folder>/<name>.dat.
    std::string PresetPath() const;
    std::string ExportPath() const;
    // Button26Click: the picked items, one per CR LF line. `status` is
    // "保存完了 " or "保存失敗 " followed by the path.
    bool SavePreset(std::string& status) const;
    // BtLoadClick: the picked list read from the preset ("読込完了 " or
    // "読込失敗 " and the path; a preset that cannot be read leaves the list
    // as it was); then every picked item is checked.
    bool LoadPreset(std::string& status);

    // SetTensouHairetsu: the field names of the checked picked items in list
    // order (each item trimmed, up to its first blank).
    std::vector<std::string> SetTensouHairetsu() const;
    // The captions of the same items (the text after " / ").
    std::vector<std::string> TitleCaptions() const;
};

// WriteOutFromQuery: runs the query again from its first row and writes the
// export file: with `title`, first the captions each followed by a TAB, then
// one CR LF line per row with, for each name, the field's value as a record
// field keeps it (StoredValue: a TAB becomes a blank, a line break "<BR>")
// followed by a TAB; a picture (BLOB) field and a name the result lacks give
// the empty value. `onRow` runs after each row with the count so far. The
// file is replaced only when the whole export succeeded. `written` is the
// number of rows. False with "Cannot Write " + file, or the engine's text.
bool WriteOutFromQuery(fb::Statement& query, const std::vector<std::string>& names,
                       const std::vector<std::string>* title, const std::string& file, std::string& message,
                       int& written, const std::function<void(int)>& onRow = nullptr);
