#pragma once
// The data-list row: a strip of boxes in the bottom area that previews the
// record list of the page (its column headings and two data lines) while the
// entry has a list button (a "データ一覧" Submit whose relation is "%LAST").
#include <functional>
#include <string>
#include <vector>

#include "shared/core/Color.h"
#include "shared/core/EntryModel.h"

struct TDataListRect {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
};

// One box of the data-list row: hint "0" heading, "1" first and "2" second
// data line.
struct TDataListBox {
    std::string hint;
    int column = -1;  // heading index k; -1 for the data lines
    int item = 0;     // the heading's item
    TDataListRect rect;       // in the bottom panel
    std::string text;
    bool listed = true;  // off for a column named in "NoList"
    TColor color = 0xFFFFFF;
};
struct TDataListRow {
    int button = 0;  // the list button's item; 0 when there is none
    int headings = 0;
    std::vector<TDataListBox> boxes;  // the headings, then the two data lines
};
constexpr int kHeadingWidth = 80, kHeadingHeight = 20, kHeadingStep = 83;
// Builds the row from the items and the TABLE properties.
TDataListRow IchiranListButton(const TEntryModel& m, const std::function<void(const std::string&)>& log = {});
// DisplayTableHeader: the boxes' colours from "HeadColor", "TwoTone1" and
// "TwoTone2"; grey for a column not listed, and for every box once the list
// button's relation is no longer "%LAST" (the row stays until the next
// layout, so that the owner can turn the list back on from it).
void DisplayTableHeader(const TEntryModel& m, TDataListRow& row);
// The heading of column k: the k-th "Header" element, else the relation
// after its first "%", else the label.
std::string KetteaiLabel(const TEntryModel& m, int k, const std::string& label, const std::string& relation);

// The headings after an edit of the row: "Header" := each heading's text
// (empty when hidden) followed by ";", with any ";" typed into a heading
// dropped; "NoList" := the 1-based numbers of the hidden columns, each
// followed by ";".
void ChangeNoList(TEntryModel& m, const TDataListRow& row);
