#pragma once
// Stages of the record list and item kinds that other units of the server
// program carry: the column sums and record expansion, the calculation pass
// and the per-item checks, and the writers of labels, output items and
// choice items, as the record list and the item writers call them; each is
// defined in the unit that carries it.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// ---- Sums and record expansion ----
// Footer cells of "@SUM"/"@AVE" footers (sorted list).
void SetShuukeiFooter(TRunState& rs, const std::string& footer);
// Column sums of the items named after "@" in the footer; true when any is
// summed.
bool SumRecordSetup(TRunState& rs, const std::string& footer);
// Adds the record's values to the column sums.
void ShuukeiShori(TRunState& rs);
// Adds a record line's fields to the "@SUM"/"@AVE" footer cells.
void AddFooterCells(TRunState& rs, const std::string& line);
// The footer row of the list table.
void ShowTableFooter(TRunState& rs);
// The expanded record's values into the items.
void SetRecordData(TRunState& rs, const std::string& key);

// ---- Item evaluation ----
// The calculation pass of one record.
void CalculationPass(TRunState& rs);
// The per-item checks of one record.
bool DealCheck(TRunState& rs, std::string& message);

// ---- Writers of other item kinds (into the item buffer) ----
bool WriteLabel(TRunState& rs, int index, const std::string& colour);
bool WriteOutput(TRunState& rs, int index);
bool WriteSelect(TRunState& rs, int index, const std::string& dataName);
bool WriteRdGrp(TRunState& rs, int index, const std::string& dataName);
// The selected value of a Select or RdGrp item, set before it is written.
void SetSelectedValue(TRunState& rs, int index);
// The anchor of a link label or linked image: `result` the anchor, `link`
// the link, `shown` the shown text.
void GetLinkLine(TRunState& rs, int index, const std::string& text, const std::string& fontColour,
                 std::string& result, std::string& link, std::string& shown,
                 const std::string& fontSize);

}  // namespace quillet
