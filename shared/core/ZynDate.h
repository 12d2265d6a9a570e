#pragma once
// One date in the Japanese era notation (an era and a year within it),
// checked field by field and against the last day of its era; the first
// problem found is kept as a status code.
//
// Eras: 1 明治 (M), 2 大正 (T), 3 昭和 (S), 4 平成 (H), 5 令和 (R). Western year =
// base year + era year. Only the end of an era is tested, not its first day.

// Status codes.
enum TZynDateStatus {
    kZdValid = 1,
    kZdBadEra = 2,        // era outside 1 to kEraCount
    kZdBadYear = 3,       // era year below 1 (western year 0 or less)
    kZdBadMonth = 4,      // month outside 1 to 12
    kZdBadDay = 5,        // day outside the month
    kZdAfterEraEnd = 7,   // after the last day of the era
};

struct TEraInfo {
    const char* letter;  // "M", "T", "S", "H", "R"
    const char* name;    // "明治" ...
    int baseYear;
    int lastYear, lastMonth, lastDay;  // the last valid day, in era years
};

constexpr int kEraCount = 5;

// The era 1..kEraCount; nullptr for any other number.
const TEraInfo* EraInfo(int era);

class TZynDate {
public:
    int Year = 0;     // the year within the era, from 1
    int Seireki = 0;  // the western year (computed)
    int Gengou = 0;   // the era
    int Month = 0;
    int Day = 0;
    int Status = 0;

    // Sets the fields, computes the western year and returns the status (also
    // kept in Status): 2 for an unknown era (nothing else set), else the
    // result of CheckGengouEnd.
    int CheckWareki(int era, int eraYear, int month, int day);

    // True, and the era stored, for a known era; else Status := 2, false.
    bool SetGengou(int era);
    // Seireki := base year + era year. With an era year below 1, Seireki := 0
    // and false; with an unknown era Seireki stays and false.
    bool CalcSeireki();
    // Status := 3 when Seireki <= 0, else 4 for a month outside 1 to 12, else
    // 5 for a day outside the month, else 1; returned.
    int CheckYMD();
    // When Status is 1: CheckYMD, and when that passes, Status := 7 for a
    // date after the last day of the era. Returns Status.
    int CheckGengouEnd();
    // Days of the month in the western year; 0 for a month outside 1 to 12.
    int DaysInMonth(int month) const;
    // The Gregorian rule on the western year.
    bool IsLeapYear() const;
};
