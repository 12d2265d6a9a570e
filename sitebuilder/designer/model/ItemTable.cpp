/*
 * Opens, reorders and renumbers rows of the item table. OpenRows and Reorder move rows and return
 * an old -> new table; until the caller passes that table to Renumber, the references in items and
 * cells still hold old numbers.
 */
#include "sitebuilder/designer/model/ItemTable.h"

#include <algorithm>
#include <numeric>

#include "shared/core/EntryRead.h"
#include "shared/core/NumConv.h"

std::vector<int> TItemTable::OpenRows(int position, int count) {
    std::vector<int> conv(static_cast<std::size_t>(model_.glCount) + 1);
    std::iota(conv.begin(), conv.end(), 0);
    const int old = model_.glCount;
    model_.glCount += count;
    if (position < old) {
        if (log_) log_("   挿入処理 ");
        for (int i = position + 1; i <= old; ++i) conv[static_cast<std::size_t>(i)] = i + count;
        // Runs from the last row down so that no row is overwritten before it has moved: with 5
        // items, position 2 and count 1, 5 goes to 6, then 4 to 5, then 3 to 4.
        for (int i = old; i > position; --i)
            model_.arForm[static_cast<std::size_t>(i + count)] = model_.arForm[static_cast<std::size_t>(i)];
    }
    for (int k = 1; k <= count; ++k) model_.arForm[static_cast<std::size_t>(position + k)] = TArFormData{};
    return conv;
}

std::vector<int> TItemTable::Reorder(const std::vector<int>& order) {
    std::vector<int> conv(static_cast<std::size_t>(model_.glCount) + 1, 0);
    // Gathered in a copy, since writing in place would destroy rows still to be read. Order {3, 1,
    // 2} gives conv[3] = 1, conv[1] = 2, conv[2] = 3.
    TArForm rows(order.size() + 1);
    for (std::size_t k = 0; k < order.size(); ++k) {
        rows[k + 1] = model_.arForm[static_cast<std::size_t>(order[k])];
        conv[static_cast<std::size_t>(order[k])] = static_cast<int>(k) + 1;
    }
    const int oldCount = model_.glCount;
    for (std::size_t k = 1; k < rows.size(); ++k) model_.arForm[k] = rows[k];
    for (int i = static_cast<int>(order.size()) + 1; i <= oldCount; ++i)
        model_.arForm[static_cast<std::size_t>(i)] = TArFormData{};
    model_.glCount = static_cast<int>(order.size());
    for (int i = 1; i <= model_.glCount; ++i) model_.arForm[static_cast<std::size_t>(i)][FM_NO] = ZeroPad(i, 3);
    return conv;
}

void TItemTable::Renumber(const std::vector<int>& conv, TEditNotes& notes) {
    for (int i = 1; i <= model_.glCount; ++i) {
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        r[FM_KANREN] = ConvNumberList(conv, r[FM_KANREN]);
        r[FM_OPTION] = ConvNumberList(conv, r[FM_OPTION]);
    }
    // Goes three cells past the higher of the two cell numbers, but stops at the last record.
    const int last = std::min(std::max(model_.curTDNumber, model_.maxTDNumber) + 3, kTDParmCount - 1);
    for (int cell = 0; cell <= last; ++cell) RenumberTDMember(model_, cell, conv, notes, log_);
}
