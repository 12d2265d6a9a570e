/*
 * Lays out a month as grid cells around one number, the offset, which is the day number of column
 * 0 in row 1. UpdateCalendar derives it and the current cell from the date and the start of the
 * week, and CellText only reads them, so a change to either needs UpdateCalendar again.
 */
#include "server/entry/KdCalendar.h"

namespace quillet {
namespace {

const char* const kShortDayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

int FloorMod(int a, int n) { return ((a % n) + n) % n; }

}  // namespace

TKdCalendar::TKdCalendar() {
    date_ = Date();
    DecodeDate(date_, year_, month_, day_);
    UpdateCalendar();
}

void TKdCalendar::SetStartOfWeek(int weekday) {
    startOfWeek_ = FloorMod(weekday, 7);
    UpdateCalendar();
}

bool TKdCalendar::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int TKdCalendar::DaysPerMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void TKdCalendar::UpdateCalendar() {
    const int first = DayOfWeek(EncodeDate(year_, month_, 1));  // 1 Sunday .. 7 Saturday
    const int w = FloorMod(first - startOfWeek_ + 7, 7);
    // Keeps the first in row 1, so the offset runs from -5 to 1. A Saturday first with Sunday
    // start gives w = 0 and -5, which puts day 1 in column 6.
    offset_ = w == 0 ? -5 : 2 - w;
    col_ = FloorMod(day_ - offset_, 7);
    row_ = (day_ - offset_) / 7 + 1;
}

std::string TKdCalendar::CellText(int column, int row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return std::string();
    if (row == 0) return kShortDayNames[(startOfWeek_ + column) % 7];
    const int d = offset_ + column + (row - 1) * 7;
    if (d < 1 || d > DaysThisMonth()) return std::string();
    return std::to_string(d);
}

}  // namespace quillet
