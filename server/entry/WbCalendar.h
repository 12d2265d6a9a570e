#pragma once
// The month calendar of the form-entry server program: a Label item with
// attribute "340" shows the current month as a table whose day numbers are
// links that put the date into the entry's date input ("311") and follow the
// label's link; a Select item with attribute "340" offers the days of the
// month for which a data file exists. The calendar (TKdCalendar) and its day
// links are made by the first calendar of the run and kept for the run
// (rs.wb): a day whose link was cleared stays without link.
//
// Form fields written: the submits "PrevMonth" ("前月") and "NextMonth"
// ("次月") and the hidden field "CALYMD" with the date y/m/d.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// Makes the calendar of today on first use, with every day link on.
void SetupKdCalendar(TRunState& rs);

// Clears the day link of every day whose page DataDir/yyyy/mm/dd.htm does
// not exist.
void SetVisibleDateLink(TRunState& rs);

// The calendar table of label `index`, whose date input is the item with
// attribute "311" and relation "%" + `value` (the last such item). False,
// with html " Not Found 年月日属性", when there is none. The label's column 3
// is the table colour ("#FFFFFF"), column 12 the link of the days (made for
// the front CGI program; "$CALENDAR" in it becomes the day's yyyy/mm/dd;
// "#NOREF" when empty), column 6 the target; a non-empty column 11 lets
// only days with a page (SetVisibleDateLink) have a link.
bool WriteCalendar(TRunState& rs, int index, const std::string& value, std::string& html);

// One day cell: the day text in the colour's font (bold for today), linked
// unless the day link of the day (the default day for an empty text) is off.
// The link gets "$CALENDAR" (first occurrence) replaced by yyyy/mm/dd, and a
// text after its first blank becomes its target.
void CalendarDayLink(const TRunState& rs, bool today, int year, int month, std::string& cell,
                     const std::string& target, const std::string& link, const std::string& colour,
                     const std::string& fieldName, const std::string& dayText, int defaultDay);

// The options of a calendar Select `index`: for every day d of the month
// whose data file DataDir/<prefix>yyyymmdd.dat exists (prefix: column 4),
// "<Option Value=\"yyyymmdd\" ...>" with the day and field n (column 6, 1 when
// no number) of the file's first line as text (EscapeHtml: the file can be a
// record file filled by visitors), today's day " SELECTED", then
// "</SELECT>". Days without a file lose their day link. A field number
// outside 1 to 20 puts "不正な FieldNo " into the output buffer and gives
// false; so does a prefix that makes no bare file name (logged).
bool SelectCalendar(TRunState& rs, int index);

}  // namespace quillet
