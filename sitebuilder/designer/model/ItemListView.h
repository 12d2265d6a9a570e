#pragma once
// The entry window's item list as a projection of the item table: its
// columns by name and one row per listed item. Texts are Shift_JIS.
#include <array>
#include <string>

#include "shared/core/EntryModel.h"

// The list's columns: column 0 shows the kind, column k (1 to
// kListedItemColumns) item column k; the last one has no header.
constexpr int kListedItemColumns = FM_SHIFT;
// The columns with a header: the kind and item columns 1 to 17.
constexpr int kListColumns = kListedItemColumns;
// The detail columns, shown by "詳細リスト表示" alone.
constexpr int kListDetailFirst = FM_FILE;
constexpr int kListDetailLast = TBLNUM;
extern const int kListDesignWidth[kListColumns];
extern const char* const kListCaption[kListColumns];

// One row of the item list.
struct TListRow {
    int item = 0;                                      // item number (row of the table)
    std::string caption;                               // display name of the kind
    int image = 0;                                     // kind code
    std::array<std::string, kListedItemColumns> sub;   // sub-item k - 1 holds item column k

    // The text shown for item column `column` (1 to kListedItemColumns).
    const std::string& Column(int column) const { return sub[static_cast<std::size_t>(column - 1)]; }
    std::string& Column(int column) { return sub[static_cast<std::size_t>(column - 1)]; }
};

// Which items the list shows and how: an Option or Radio that names its
// Select or RdGrp (column FM_HAICHI) is folded into it while the list is not
// expanded.
class TItemListView {
public:
    TItemListView(const TEntryModel& model, bool expanded) : model_(model), expanded_(expanded) {}

    bool IsFolded(int item) const;
    // The row of `item`: its kind and item columns, the attribute shown by
    // its display name (a Pattern's or Module's by the code as written).
    TListRow Row(int item) const;

private:
    const TEntryModel& model_;
    bool expanded_;
};
