/*
 * Checks day counts, decoding, formatting, parsing and the local time conversion, mostly against
 * known dates. Where the current time matters, a FixedClock replaces the clock of the whole
 * process for the rest of the test.
 */
#include "shared/core/DateTime.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The destructor restores the system clock, also when an ASSERT leaves the test early, so later
// tests do not inherit the fixed time.
struct FixedClock {
    explicit FixedClock(TDateTime t) { SetClock([t] { return t; }); }
    ~FixedClock() { SetClock(nullptr); }
};

TEST(DateTime, DayCountFrom18991230) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2004, 3, 1), 38047.0);
    // February 2004 has 29 days, so this is refused and gives the same 0 as 1899-12-30.
    EXPECT_EQ(EncodeDate(2004, 2, 30), 0.0);  // invalid
    int y, m, d;
    DecodeDate(38047.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20040301);
    int h, n, s, ms;
    DecodeTime(38047.75, h, n, s, ms);
    // 0.75 of a day is 18 hours.
    EXPECT_EQ(h, 18);
    // Both at once read as each alone, past midnight and before day 0 too.
    for (TDateTime dt : {38047.75, 0.0, 45000 + 86399.9996 / 86400, -700000.25, 2958465.5}) {
        int y2, m2, d2, h2, n2, s2, ms2;
        DecodeDate(dt, y, m, d);
        DecodeTime(dt, h, n, s, ms);
        DecodeDateTime(dt, y2, m2, d2, h2, n2, s2, ms2);
        // The value with 86399.9996 seconds rounds up to a full day in milliseconds, so it also
        // exercises the cap at 23:59:59.999.
        EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, ms}), std::vector<int>({y2, m2, d2, h2, n2, s2, ms2})) << dt;
    }
    EXPECT_EQ(DayOfWeek(EncodeDate(2004, 3, 1)), 2);  // a Monday
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST(DateTime, FormatTokens) {
    // Month, day, hour, minute and second have one digit, so padded and unpadded tokens give
    // different texts.
    const TDateTime t = EncodeDate(2004, 3, 7) + EncodeTime(9, 5, 3);
    struct Case { const char* fmt; const char* out; } cases[] = {
        {"yyyy/mm/dd hh:nn:ss", "2004/03/07 09:05:03"},
        {"yy.m.d", "04.3.7"},
        {"yyyy\"年\"m'月'd日(aaa)", "2004年3月7日(日)"},
        {"YYYYMMDD", "20040307"},
        {"'yyyy'", "yyyy"},
        {"表hh", "表09"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.fmt, t), c.out) << c.fmt;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2004, 3, 7)), "2004/03/07");
    // The short texts agree with their formats, before 1899-12-30 and in
    // years of fewer than four digits too.
    for (const TDateTime dt : {t, EncodeDate(1899, 12, 30), EncodeDate(1850, 1, 2) + EncodeTime(23, 59, 59),
                               EncodeDate(987, 6, 5) + EncodeTime(1, 2, 3), EncodeDate(9999, 12, 31)}) {
        EXPECT_EQ(DateToStr(dt), FormatDateTime("yyyy/mm/dd", dt)) << dt;
        EXPECT_EQ(TimeToStr(dt), FormatDateTime("hh:nn:ss", dt)) << dt;
        // DateTimeToStr leaves out a time of 0:00, so the expected format depends on whether the
        // value is a whole day.
        EXPECT_EQ(DateTimeToStr(dt), FormatDateTime(dt == std::floor(dt) ? "yyyy/mm/dd" : "yyyy/mm/dd hh:nn:ss", dt))
            << dt;
    }
}

TEST(DateTime, ParsesDatesWithOptionalTime) {
    FixedClock clock(EncodeDate(2026, 12, 17));  // two-digit years: 1976 to 2075
    struct Case { const char* text; bool ok; int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0; } cases[] = {
        {"2004/3/7", true, 2004, 3, 7, 0, 0, 0},
        {" 2004/03/07 9:05 ", true, 2004, 3, 7, 9, 5, 0},
        {"2004/03/07 09:05:03", true, 2004, 3, 7, 9, 5, 3},
        {"99/1/2", true, 1999, 1, 2, 0, 0, 0},
        {"75/1/2", true, 2075, 1, 2, 0, 0, 0},
        {"76/1/2", true, 1976, 1, 2, 0, 0, 0},
        {"2004/2/30", false}, {"2004/3", false}, {"2004/3/7x", false},
        {"2004/3/7 25:00", false}, {"", false}, {"2004-3-7", false},
    };
    for (const auto& c : cases) {
        TDateTime t = -1;
        ASSERT_EQ(TryStrToDateTime(c.text, t), c.ok) << c.text;
        // Refused texts have no expected fields to compare.
        if (!c.ok) continue;
        // Compared as text to the second, so the check does not rest on exact equality of doubles.
        EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", t),
                  FormatDateTime("yyyy/mm/dd hh:nn:ss",
                                 EncodeDate(c.y, c.m, c.d) + EncodeTime(c.h, c.n, c.s)))
            << c.text;
    }
}

TEST(DateTime, LocalTimeRoundTrip) {
    const TDateTime t = EncodeDate(2024, 7, 1) + EncodeTime(12, 34, 56);
    // Goes out and back through the same local time zone, so the expected text names no zone.
    EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn:ss", UnixToDateTime(DateTimeToUnix(t))),
              "2024/07/01 12:34:56");
    FixedClock clock(t);
    // Exact equality holds because the fixed clock returns the stored value itself.
    EXPECT_EQ(Now(), t);
    EXPECT_EQ(Date(), EncodeDate(2024, 7, 1));
}

}  // namespace
