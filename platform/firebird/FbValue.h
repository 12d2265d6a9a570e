#pragma once
// Columns and values as this layer hands them out.
#include <string>

namespace fb {

// Data type numbers of columns: the index in the system's table of field type
// names (0 unknown, 1 string, 2 16-bit integer, 3 32-bit integer, 6 floating
// point, 8 BCD, 9 date, 10 time, 11 date and time, 15 BLOB, 16 text memo,
// 23 fixed-length string, 25 large integer).
enum DataType {
    kTypeUnknown = 0,
    kTypeString = 1,
    kTypeSmallint = 2,
    kTypeInteger = 3,
    kTypeFloat = 6,
    kTypeBcd = 8,
    kTypeDate = 9,
    kTypeTime = 10,
    kTypeDateTime = 11,
    kTypeBlob = 15,
    kTypeMemo = 16,
    kTypeFixedString = 23,
    kTypeLargeint = 25,
};

struct Column {
    std::string name;  // as the engine keeps it (upper case)
    int dataType = kTypeUnknown;
    int size = 0;      // in characters for CHAR and VARCHAR, else 0
};

// One value of a row. Text is the value as the programs show it: CP932 bytes
// for CHAR (trailing blanks removed), VARCHAR and BLOBs (their bytes), whole
// numbers in decimal, scaled numbers with their decimals, floating point with
// 7 (FLOAT) or 15 significant digits, dates "yyyy/mm/dd" with " hh:nn:ss"
// unless the time is midnight, times "hh:nn:ss".
struct Value {
    bool null = true;
    std::string text;
    bool whole = false;     // an integer column (or a scaled one without decimals)
    long long number = 0;   // its value when whole
};

}  // namespace fb
