#pragma once
// Material kinds: the list kept in "Extent.mst" (one kind a line: label, TAB,
// extensions separated by ";"; line n is kind n) and the extension tables
// built from it, with which the site trees give each file its kind.
#include <functional>
#include <string>
#include <vector>

using TLogFn = std::function<void(const std::string&)>;

struct TExtentRow {
    std::string label, extents;
};

// The rows of the material kinds window.
class TExtentList {
public:
    std::vector<TExtentRow> rows;

    // LoadExtent: the rows of the file; false with "Cannot Read :" and the file
    // when it cannot be read (the rows stay).
    bool Load(const std::string& file, std::string& message);
    // SaveExtent: the file rewritten from the rows (atomically).
    bool Save(const std::string& file, std::string& message) const;
    // "追加": a row from the two fields with every "." removed. False when a
    // field holds TAB, CR or LF or the label is empty.
    bool Add(const std::string& label, const std::string& extents, std::string& message);
    // "編集": row `index` takes both fields (dots removed); false when there is
    // no such row or a field is empty or holds TAB, CR or LF.
    bool Edit(int index, const std::string& label, const std::string& extents, std::string& message);
    bool Delete(int index);
};

// The extension tables (SetTargetSozai).
class TSozaiKinds {
public:
    static constexpr int kMaxExtents = 50;
    std::string arSozai[10];             // per kind: ".htm;.html;"
    std::vector<std::string> extents;    // every extension: ".htm"
    std::vector<int> kinds;              // the kind of each

    // Builds the tables from the rows; rows after the ninth and extensions
    // past the fiftieth are not taken. Nothing when there are no rows.
    void SetTargetSozai(const std::vector<TExtentRow>& rows, const TLogFn& log = nullptr);
    // The first kind 1..9 whose text holds the extension (".htm"); 0 when
    // none does (logged " Not Found(GetICNType)").
    int GetICNType(const std::string& extension, const TLogFn& log = nullptr) const;
};

// The tables the site trees use (built at start and when the kinds window
// closes with "閉じる").
TSozaiKinds& SozaiKinds();
