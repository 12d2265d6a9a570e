/*
 * Tests the era date check with dates around the era ends, then the unknown-era path and the month
 * lengths on their own. The table runs whole checks through CheckWareki, while the last test sets
 * Seireki by hand, as DaysInMonth needs no other field.
 */
#include "shared/core/ZynDate.h"

#include <gtest/gtest.h>

TEST(TZynDate, EraTable) {
    struct Case {
        int era, year, month, day;
        int status;
        int seireki;  // checked when valid
    } cases[] = {
        {1, 45, 7, 30, kZdValid, 1912},
        {1, 45, 7, 31, kZdAfterEraEnd, 0},
        {1, 46, 1, 1, kZdAfterEraEnd, 0},
        {2, 15, 12, 25, kZdValid, 1926},
        {2, 15, 12, 26, kZdAfterEraEnd, 0},
        {3, 1, 1, 1, kZdValid, 1926},
        {3, 64, 1, 7, kZdValid, 1989},
        {3, 64, 1, 8, kZdAfterEraEnd, 0},
        {4, 31, 4, 30, kZdValid, 2019},
        {4, 31, 5, 1, kZdAfterEraEnd, 0},
        {4, 12, 2, 29, kZdValid, 2000},
        {4, 11, 2, 29, kZdBadDay, 0},
        {4, 11, 13, 1, kZdBadMonth, 0},
        {4, 11, 4, 31, kZdBadDay, 0},
        {4, 0, 1, 1, kZdBadYear, 0},
        {5, 1, 5, 1, kZdValid, 2019},
        {5, 7, 12, 3, kZdValid, 2025},
        {5, 99, 12, 31, kZdValid, 2117},
        {5, 100, 1, 1, kZdAfterEraEnd, 0},
        {5, 12, 2, 29, kZdBadDay, 0},   // 2030
        {5, 10, 2, 29, kZdValid, 2028},
    };
    for (const Case& c : cases) {
        // A new object for each row, so a value left by an earlier date cannot hide a missing
        // assignment.
        TZynDate d;
        EXPECT_EQ(d.CheckWareki(c.era, c.year, c.month, c.day), c.status)
            << c.era << " " << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(d.Status, c.status);
        // Seireki may be computed for a failing date too, so the 0 in those rows is a filler, not
        // an expected value.
        if (c.status == kZdValid) {
            EXPECT_EQ(d.Seireki, c.seireki);
        }
    }
}

TEST(TZynDate, UnknownEraSetsNothingElse) {
    // 0 and 6 lie just outside the range 1 to 5.
    for (int era : {0, 6, -1}) {
        TZynDate d;
        EXPECT_EQ(d.CheckWareki(era, 5, 5, 5), kZdBadEra);
        EXPECT_EQ(d.Gengou, 0);
        EXPECT_EQ(d.Year, 0);
        EXPECT_EQ(d.Seireki, 0);
    }
    EXPECT_EQ(EraInfo(6), nullptr);
    ASSERT_NE(EraInfo(5), nullptr);
    EXPECT_STREQ(EraInfo(5)->letter, "R");
    EXPECT_STREQ(EraInfo(5)->name, "令和");
    EXPECT_STREQ(EraInfo(4)->name, "平成");
}

TEST(TZynDate, DaysInMonth) {
    TZynDate d;
    // 1900 divides by 100 but not by 400, so February has 28 days; 2000 divides by 400 and has 29.
    d.Seireki = 1900;
    EXPECT_EQ(d.DaysInMonth(2), 28);
    d.Seireki = 2000;
    EXPECT_EQ(d.DaysInMonth(2), 29);
    EXPECT_EQ(d.DaysInMonth(0), 0);
    EXPECT_EQ(d.DaysInMonth(13), 0);
    EXPECT_EQ(d.DaysInMonth(11), 30);
    EXPECT_EQ(d.DaysInMonth(12), 31);
}
