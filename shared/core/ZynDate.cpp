/*
 * Checks a date given as era, era year, month and day by way of its western year. CheckWareki runs
 * the steps in order, and they pass results on through the object's fields, the first problem
 * staying in Status. Seireki must be set before the day is tested, since February's length depends
 * on it.
 */
#include "shared/core/ZynDate.h"

namespace {

// Row n - 1 belongs to era n. The base year is the year before era year 1, so 令和 7 is 2018 + 7 =
// 2025.
const TEraInfo kEras[kEraCount] = {
    {"M", "明治", 1867, 45, 7, 30},
    {"T", "大正", 1911, 15, 12, 25},
    {"S", "昭和", 1925, 64, 1, 7},
    {"H", "平成", 1988, 31, 4, 30},
    {"R", "令和", 2018, 99, 12, 31},
};

}  // namespace

const TEraInfo* EraInfo(int era) {
    if (era < 1 || era > kEraCount) return nullptr;
    return &kEras[era - 1];
}

int TZynDate::CheckWareki(int era, int eraYear, int month, int day) {
    // Clears the status of an earlier call, because CheckGengouEnd returns at once on any other
    // value.
    Status = kZdValid;
    if (!SetGengou(era)) return Status;
    Year = eraYear;
    Month = month;
    Day = day;
    // The result can be dropped: an era year below 1 leaves Seireki at 0, which CheckYMD reports
    // as kZdBadYear.
    CalcSeireki();
    return CheckGengouEnd();
}

bool TZynDate::SetGengou(int era) {
    if (!EraInfo(era)) {
        Status = kZdBadEra;
        return false;
    }
    Gengou = era;
    return true;
}

bool TZynDate::CalcSeireki() {
    const TEraInfo* info = EraInfo(Gengou);
    if (!info) return false;
    if (Year < 1) {
        Seireki = 0;
        return false;
    }
    Seireki = info->baseYear + Year;
    return true;
}

int TZynDate::CheckYMD() {
    if (Seireki <= 0)
        Status = kZdBadYear;
    else if (Month < 1 || Month > 12)
        Status = kZdBadMonth;
    else if (Day < 1 || Day > DaysInMonth(Month))
        Status = kZdBadDay;
    else
        Status = kZdValid;
    return Status;
}

int TZynDate::CheckGengouEnd() {
    if (Status != kZdValid) return Status;
    if (CheckYMD() != kZdValid) return Status;
    const TEraInfo* info = EraInfo(Gengou);
    if (!info) return Status;
    // 昭和 64/1/8 ties on year and month, and 8 > 7 puts it after the end.
    const bool after = Year > info->lastYear ||
                       (Year == info->lastYear &&
                        (Month > info->lastMonth ||
                         (Month == info->lastMonth && Day > info->lastDay)));
    if (after) Status = kZdAfterEraEnd;
    return Status;
}

int TZynDate::DaysInMonth(int month) const {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        case 4: case 6: case 9: case 11:
            return 30;
        case 2:
            return IsLeapYear() ? 29 : 28;
    }
    return 0;
}

bool TZynDate::IsLeapYear() const {
    return (Seireki % 4 == 0 && Seireki % 100 != 0) || Seireki % 400 == 0;
}
