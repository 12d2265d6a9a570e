#pragma once
// The table layout of an entry: the cell records of its GNUM block
// (rs.arTDParm, cells 4 to curTDNumber + 3) become rows and cells, laid out
// row by row in the table's column count, and the items of each cell's
// member list are written through WriteItemData. "Write" here means the item
// buffer; ProduceTABLE moves it into the output buffer at its end.
//
// In table-less mode (BORDER "-1") no table, row or cell tags are written;
// rows are separated by "<br>" and empty cells write nothing.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// Lays out every table 1 to KsTBLNumber once: clears the done flags and the
// pass's layout count, then ProduceTABLE(1), (2), ...
void TableDealItemHyouji(TRunState& rs);

// Lays out table t. False when t was already laid out in this pass, when the
// pass has started kMaxLayoutsPerPass layouts ("Loop Over"), when the table
// has no columns, or when no cell with members was found.
bool ProduceTABLE(TRunState& rs, int t);

// Writes the items of one member list ("5;-;7;": item numbers, "-" a line
// break) that belong to table t (or take their colour from another item);
// an item of attribute "397" lays out the nested table named by its column
// 11 in its place. True when anything was written.
bool HyoujiItem(TRunState& rs, const std::string& members, int t);

// The start tag of a cell with its attributes: "<td Colspan=2 Align=center>".
std::string SetFormatTDParm(const TRunState& rs, int cell);
// tag := tag + " " + attribute.
void AddParmString(std::string& tag, const std::string& attribute);

// Row and column of cell i in table t (column count n): (i - 4) div n + 1,
// (i - 4) mod n + 1. False (row and column untouched) when n is 0.
bool GetGyouRetsu(const TRunState& rs, int t, int i, int& row, int& column);

// "$m": item m's current input value, "BLACK" when that is empty or m is no
// item; any other text gives an empty colour.
std::string GetOptionColor(const TRunState& rs, const std::string& text);

// The table's attributes from the table-format settings, each
// " NAME=\"value\"" when set: BORDER, BORDERCOLOR, CELLPADDING, CELLSPACING,
// WIDTH, HEIGHT, ALIGN, BGCOLOR.
void SetTableParm(const TRunState& rs, std::string& text);

// The alignment attribute " Align=\"...\"" of the first item whose row is
// "TOP" (its placement; "LEFT;x" and the like keep the part after ";").
// False when there is no TOP item.
bool TopDisplay(const TRunState& rs, std::string& alignment);

}  // namespace quillet
