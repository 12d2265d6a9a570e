#pragma once
// The moves of an entry's item table that renumber its items: empty rows
// opened after an item, the table rebuilt in a new order, and the item-number
// references (columns FM_OPTION and FM_KANREN, the cells' member lists)
// rewritten through a table of old -> new numbers. Texts are Shift_JIS.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shared/core/EntryModel.h"
#include "sitebuilder/designer/model/CellMembers.h"

class TItemTable {
public:
    // `log` receives the trace lines (may be empty).
    TItemTable(TEntryModel& model, std::function<void(const std::string&)> log)
        : model_(model), log_(std::move(log)) {}

    // `count` empty rows after item `position`, the later items moved up by
    // `count`; returns old -> new. References are not rewritten.
    std::vector<int> OpenRows(int position, int count);
    // The table rebuilt in `order` (old item numbers) and numbered "%3.3d";
    // the items not in `order` dropped. Returns old -> new (0: dropped).
    // References are not rewritten.
    std::vector<int> Reorder(const std::vector<int>& order);
    // Rewrites columns FM_KANREN and FM_OPTION of items 1..glCount and every
    // cell's member list through old -> new `conv`; what the cells' rewrite
    // has to tell goes into `notes`.
    void Renumber(const std::vector<int>& conv, TEditNotes& notes);

private:
    TEntryModel& model_;
    std::function<void(const std::string&)> log_;
};
