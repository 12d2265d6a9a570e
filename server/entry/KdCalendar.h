#pragma once
// The month calendar model: a date and the texts of a 7 x 7 grid of its
// month, a row of weekday names over six rows of days. Nothing is drawn; the
// server reads the cell texts and writes them as an HTML table.
#include <string>

#include "shared/core/DateTime.h"

namespace quillet {

class TKdCalendar {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 7;

    // The calendar of today (the clock of DateTime.h), Sunday first.
    TKdCalendar();

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    TDateTime CalendarDate() const { return date_; }

    // Weekday of column 0: 0 Sunday ... 6 Saturday (values outside are taken
    // mod 7). Setting it lays the month out again.
    int StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(int weekday);
    bool UseCurrentDate() const { return useCurrentDate_; }

    // Row 0: the short weekday name ("日" ... "土") of the column. Rows 1 to 6:
    // the day number of the cell, empty before the first and after the last
    // day of the month. Empty outside the grid.
    std::string CellText(int column, int row) const;

    int DaysThisMonth() const { return DaysPerMonth(year_, month_); }
    // 31, 28 (29 in a leap year), 31, 30, ...; 0 for a month outside 1..12.
    static int DaysPerMonth(int year, int month);
    // Divisible by 4, and not by 100 unless by 400.
    static bool IsLeapYear(int year);

    // The day number of column 0 of row 1 (0 or below when the month starts
    // later in the week).
    int MonthOffset() const { return offset_; }
    // The current cell: the cell of the date's day.
    int Col() const { return col_; }
    int Row() const { return row_; }

    // Lays the month out again: the month offset and the current cell.
    void UpdateCalendar();

private:
    TDateTime date_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
    int startOfWeek_ = 0;
    bool useCurrentDate_ = true;
    int offset_ = 0;
    int col_ = 0, row_ = 0;
};

}  // namespace quillet
