/*
 * Checks the calendar grid against known months under a fixed clock. Each layout test sets the
 * date through Today and only then builds a calendar, because the constructor reads the date once.
 * Row joins the cells of a grid row so that a whole week is compared at a time.
 */
#include "server/entry/KdCalendar.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

class KdCalendarTest : public testing::Test {
protected:
    // The clock is shared beyond the fixture, so the fixed date is dropped after each test.
    void TearDown() override { SetClock(nullptr); }
    static void Today(int y, int m, int d) {
        // The date parts are captured by value because the clock is called after Today has
        // returned.
        SetClock([=] { return EncodeDate(y, m, d) + EncodeTime(10, 30, 0); });
    }
    static std::string Row(const TKdCalendar& cal, int row) {
        std::string out;
        // The brackets keep empty cells countable: a month starting on Monday opens with "[][1]".
        for (int c = 0; c < TKdCalendar::kColumns; ++c) out += "[" + cal.CellText(c, row) + "]";
        return out;
    }
};

TEST_F(KdCalendarTest, March2004) {
    Today(2004, 3, 5);  // the first is a Monday
    TKdCalendar cal;
    EXPECT_EQ(cal.Year(), 2004);
    EXPECT_EQ(cal.Month(), 3);
    EXPECT_EQ(cal.Day(), 5);
    EXPECT_EQ(cal.StartOfWeek(), 0);
    EXPECT_TRUE(cal.UseCurrentDate());
    EXPECT_EQ(cal.DaysThisMonth(), 31);
    EXPECT_EQ(Row(cal, 0), "[日][月][火][水][木][金][土]");
    EXPECT_EQ(Row(cal, 1), "[][1][2][3][4][5][6]");
    EXPECT_EQ(Row(cal, 5), "[28][29][30][31][][][]");
    EXPECT_EQ(Row(cal, 6), "[][][][][][][]");
    EXPECT_EQ(cal.MonthOffset(), 0);
    // Day 5 minus offset 0 is 5: column 5, and 5 / 7 + 1 = row 1.
    EXPECT_EQ(cal.Col(), 5);
    EXPECT_EQ(cal.Row(), 1);
    EXPECT_EQ(cal.CellText(7, 1), "");
    EXPECT_EQ(cal.CellText(0, 7), "");

    cal.SetStartOfWeek(1);  // Monday first: the first lands in column 0
    EXPECT_EQ(Row(cal, 0), "[月][火][水][木][金][土][日]");
    EXPECT_EQ(Row(cal, 1), "[1][2][3][4][5][6][7]");
    // The offset is now 1, so the current cell moves to column 4.
    EXPECT_EQ(cal.CellText(cal.Col(), cal.Row()), "5");
}

TEST_F(KdCalendarTest, FirstOnSundayAndSaturday) {
    Today(2004, 2, 29);  // 2004/02/01 is a Sunday
    TKdCalendar feb;
    EXPECT_EQ(feb.DaysThisMonth(), 29);
    EXPECT_EQ(Row(feb, 1), "[1][2][3][4][5][6][7]");
    EXPECT_EQ(Row(feb, 5), "[29][][][][][][]");
    // Offset 1 leaves 28: column 0, row 5.
    EXPECT_EQ(feb.CellText(feb.Col(), feb.Row()), "29");

    Today(2004, 5, 31);  // 2004/05/01 is a Saturday: six rows of days
    TKdCalendar may;
    EXPECT_EQ(may.MonthOffset(), -5);
    EXPECT_EQ(Row(may, 1), "[][][][][][][1]");
    EXPECT_EQ(Row(may, 6), "[30][31][][][][][]");
    // 31 + 5 = 36, which is column 1 of row 6, the last row of the grid.
    EXPECT_EQ(may.CellText(may.Col(), may.Row()), "31");
}

TEST_F(KdCalendarTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(TKdCalendar::IsLeapYear(2000));
    // Divisible by 100 but not by 400, unlike 2000.
    EXPECT_FALSE(TKdCalendar::IsLeapYear(1900));
    EXPECT_TRUE(TKdCalendar::IsLeapYear(2004));
    EXPECT_FALSE(TKdCalendar::IsLeapYear(2003));
    EXPECT_EQ(TKdCalendar::DaysPerMonth(2004, 2), 29);
    EXPECT_EQ(TKdCalendar::DaysPerMonth(1900, 2), 28);
    EXPECT_EQ(TKdCalendar::DaysPerMonth(2000, 2), 29);
    EXPECT_EQ(TKdCalendar::DaysPerMonth(2003, 4), 30);
    EXPECT_EQ(TKdCalendar::DaysPerMonth(2003, 12), 31);
    EXPECT_EQ(TKdCalendar::DaysPerMonth(2003, 13), 0);
}

}  // namespace
}  // namespace quillet
