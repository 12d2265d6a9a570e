/*
 * Checks the workbook reader against a sample file with known cells and against files it must
 * refuse. The cell test compares a table of positions with their expected texts, including
 * positions outside the used range. The refusal test reuses one workbook object, so it also shows
 * that a failed Open drops what was open before.
 */
#include "platform/xls/Xls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shared/testing/TempDir.h"

namespace {

const std::string kCells = std::string(KEL_TESTDATA) + "/cells.xls";

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a failed read is
// reported and the text comes back empty.
std::string Cell(const pxls::TWorkbook& book, int row, int column, bool* substituted = nullptr) {
    std::string text, message;
    bool sub = false;
    EXPECT_TRUE(book.CellText(row, column, text, sub, message)) << message;
    if (substituted) *substituted = sub;
    return text;
}

TEST(XlsTest, CellTextsOfTheFirstSheet) {
    pxls::TWorkbook book;
    std::string message;
    ASSERT_TRUE(book.Open(kCells, message)) << message;
    EXPECT_EQ(book.Rows(), 9);
    EXPECT_EQ(book.Columns(), 5);
    // The expected texts keep tabs and line breaks exactly as the cells hold them, "\r\n" and "\n"
    // alike.
    struct Case {
        int row, column;
        const char* text;
    } cases[] = {
        {1, 1, "番号"}, {1, 5, "メモ"},
        {2, 1, "1"}, {2, 2, "山田太郎"}, {2, 3, "12.5"}, {2, 4, "2024/03/01"},
        {2, 5, "一行目\n二行目"},
        {3, 3, "1234567"}, {3, 4, "2024/03/02 10:30:15"},
        {4, 2, ""}, {4, 3, "0.1"}, {4, 5, "a\tb\r\nc"},
        {5, 1, ""}, {9, 1, "後"}, {9, 2, "9"},
        {20, 1, ""}, {1, 50, ""},  // outside the used range: empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cell(book, c.row, c.column), c.text) << c.row << "," << c.column;

    // Starts as true so that the false expected below must have been written by the call.
    bool substituted = true;
    EXPECT_EQ(Cell(book, 2, 2, &substituted), "山田太郎");
    EXPECT_FALSE(substituted);
    EXPECT_EQ(Cell(book, 3, 5, &substituted), "〓");  // Hangul has no CP932 form
    EXPECT_TRUE(substituted);
}

TEST(XlsTest, OpensReadOnlyAndRefusesWhatIsNoWorkbook) {
    kel::TempDir dir;
    // A workbook the reader may not write to is still read.
    kel::WriteBytes(dir / "ro.xls", kel::ReadBytes(kCells));
    chmod((dir / "ro.xls").c_str(), 0444);
    pxls::TWorkbook book;
    std::string message;
    EXPECT_TRUE(book.Open(dir / "ro.xls", message)) << message;
    // Equal bytes show that opening and reading left the copy unchanged.
    EXPECT_EQ(kel::ReadBytes(dir / "ro.xls"), kel::ReadBytes(kCells));

    kel::WriteBytes(dir / "text.xls", "a,b,c\r\n");
    kel::WriteBytes(dir / "zip.xlsx", std::string("PK\x03\x04", 4) + "zipped");
    for (const std::string name : {"text.xls", "zip.xlsx", "missing.xls"}) {
        message.clear();
        // On the first pass the object still holds ro.xls, so IsOpen must turn false through the
        // failed Open.
        EXPECT_FALSE(book.Open(dir / name, message)) << name;
        EXPECT_FALSE(book.IsOpen());
        EXPECT_NE(message.find(dir / name), std::string::npos) << message;
        // Starts as "x" to show that CellText clears the text even with no workbook open.
        std::string text = "x", cellMessage;
        bool sub = false;
        EXPECT_TRUE(book.CellText(1, 1, text, sub, cellMessage));
        EXPECT_EQ(text, "");
    }
}

TEST(XlsTest, NamesOfTheTwoFormats) {
    EXPECT_TRUE(pxls::IsXlsName("/a/b.XLS"));
    // The last four characters are "xlsx", not ".xls", so the older format does not claim the
    // newer name.
    EXPECT_FALSE(pxls::IsXlsName("/a/b.xlsx"));
    EXPECT_TRUE(pxls::IsXlsxName("/a/b.Xlsx"));
    EXPECT_TRUE(pxls::IsXlsxName("b.xlsm"));
    EXPECT_FALSE(pxls::IsXlsxName("b.xls"));
}

}  // namespace
