#pragma once
// A workbook in the ".xls" (BIFF) format, opened read-only: its first sheet
// and the text of each cell by row and column, counted from 1. Paths and
// texts are Shift_JIS (CP932); the file is only read, no other program is
// involved.
//
// Cell text:
// - text cells: the workbook's text in CP932; a character without a CP932
//   form becomes "〓" and the cell is marked as substituted;
// - integers without decimals, other numbers as "%.15g";
// - dates "yyyy/mm/dd", with " hh:nn:ss" when the time is not 00:00:00;
//   times "hh:nn:ss";
// - empty cells, and cells outside the sheet's used range, empty.
#include <string>

namespace pxls {

// True when the path ends in ".xls" (without regard to case).
bool IsXlsName(const std::string& path);
// True when the path ends in ".xlsx" or ".xlsm" (without regard to case): the
// later zipped format, which this layer does not read.
bool IsXlsxName(const std::string& path);

class TWorkbook {
public:
    TWorkbook() = default;
    ~TWorkbook() { Close(); }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    // Opens the workbook read-only and selects its first sheet. False with a
    // message (the path and what failed) when the file is missing, is no
    // ".xls" workbook, is protected by a password or has no sheet; the
    // object then holds nothing.
    bool Open(const std::string& path, std::string& message);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    // The used range of the first sheet: the rows and columns that can hold
    // a value (0 and 0 for an empty sheet).
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // The text of cell (row, column), both from 1. False with a message when
    // the cell cannot be read (a damaged record, a text that is not UTF-8);
    // `text` is then empty. `substituted` tells whether a character became
    // "〓".
    bool CellText(int row, int column, std::string& text, bool& substituted,
                  std::string& message) const;

private:
    const void* handle_ = nullptr;
    int rows_ = 0, columns_ = 0;
};

}  // namespace pxls
