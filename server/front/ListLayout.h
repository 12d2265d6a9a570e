#pragma once
#include <string>

namespace front {

// Quillet's list as the page shows it: the heading row, which Quillet
// writes alone in a table before the list's table, becomes the first row
// (class "kel-head") of the list's table, so that each heading stands over
// its column; each control of a list row (not hidden, not a button) is
// labelled ("aria-label") by its column's heading and its cell carries the
// heading as "data-label". `stack` marks the list's table "kel-stack" (a
// visitor's form: one column on a narrow window); otherwise the table is
// put in a "kel-box" (a record list scrolls within its box). A fragment
// without a heading row is returned unchanged.
std::string LayOutList(const std::string& fragment, bool stack);

}  // namespace front
