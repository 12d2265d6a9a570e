/*
 * Reads the first sheet of a BIFF workbook through FreeXL and gives each cell as CP932 text. Open
 * checks the file step by step on a local handle and fills the object only when every step has
 * passed. CellText relies on the handle and the used range stored then, and turns numbers, dates
 * and UTF-8 texts into their written form. Close drops all three, and Open calls it first, so a
 * failed Open leaves no earlier workbook behind.
 */
#include "platform/xls/Xls.h"

#include <freexl.h>

#include <cstdio>
#include <string_view>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"

namespace pxls {
namespace {

// "〓" in CP932: the stand-in for a character without a CP932 form.
constexpr const char kGeta[] = "\x81\xAC";

// Only the text is folded to lower case, so the tail must be given in lower case. In "/a/b.XLS"
// the comparison starts at 4. A dot cannot be the second byte of a CP932 character, so a match
// starts at a real dot.
bool EndsWithNoCase(const std::string& text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::size_t start = text.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[start + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// The length of the UTF-8 sequence that starts with byte c; 0 for a byte
// that cannot start one.
std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could start only overlong forms, and bytes from 0xF5 up would lie beyond
    // U+10FFFF; both get 0.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// UTF-8 to CP932, one character at a time, so that only a character without
// a CP932 form is replaced. False for text that is not UTF-8.
bool ToCp932(std::string_view utf8, std::string& out, bool& substituted) {
    out.clear();
    substituted = false;
    std::string one;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        // A sequence cut off by the end of the text is refused before substr and the loop below
        // would need its missing bytes.
        if (n == 0 || i + n > utf8.size()) return false;
        if (n == 1) {
            out += utf8[i];
        } else if (enc::FromUtf8(utf8.substr(i, n), one)) {
            out += one;
        } else {
            // The conversion can fail for a valid character without a CP932 form or for broken
            // bytes. Continuation bytes have the form 10xxxxxx: ED 95 9C passes and becomes "〓",
            // while E3 41 42 fails at 41. On false, out keeps what was converted so far, and the
            // caller clears it.
            for (std::size_t k = 1; k < n; ++k) {
                const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
                if ((c & 0xC0) != 0x80) return false;
            }
            out += kGeta;
            substituted = true;
        }
        i += n;
    }
    return true;
}

// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" as the system writes dates.
std::string DateText(const char* iso, bool withTime) {
    std::string t = iso ? iso : "";
    for (char& c : t)
        if (c == '-') c = '/';
    // The time stands at positions 11 to 18, hence at least 19 characters. "2024-03-01 00:00:00"
    // is cut to "2024/03/01"; "2024-03-02 10:30:15" keeps its time.
    if (withTime && t.size() >= 19 && t.compare(11, 8, "00:00:00") == 0) t.resize(10);
    return t;
}

std::string ErrorText(int rc) {
    switch (rc) {
        case FREEXL_FILE_NOT_FOUND: return "ファイルがありません";
        case FREEXL_INSUFFICIENT_MEMORY: return "メモリ不足";
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "ブックがありません";
        case FREEXL_CRAFTED_FILE: return "壊れたファイル";
        default: break;
    }
    // Other codes keep their number, so that different failures stay distinguishable in the
    // message.
    char buf[48];
    std::snprintf(buf, sizeof buf, "形式エラー (%d)", rc);
    return buf;
}

}  // namespace

bool IsXlsName(const std::string& path) { return EndsWithNoCase(path, ".xls"); }

bool IsXlsxName(const std::string& path) {
    return EndsWithNoCase(path, ".xlsx") || EndsWithNoCase(path, ".xlsm");
}

bool TWorkbook::Open(const std::string& path, std::string& message) {
    Close();
    std::string disk;
    if (!pfs::ToDisk(path, disk)) {
        message = "Excel ファイル名が不正です : " + path;
        return false;
    }
    const void* h = nullptr;
    int rc = freexl_open(disk.c_str(), &h);
    if (rc != FREEXL_OK) {
        // A failed open may still have set the handle. Until handle_ is assigned, each exit has to
        // close h itself, as Close cannot reach it.
        if (h) freexl_close(h);
        message = "Excel ファイルを読めません (" + ErrorText(rc) + ") : " + path;
        return false;
    }
    unsigned int info = 0;
    // A query that fails is not taken for a password; the steps below then decide.
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(h);
        message = "パスワード付きの Excel ファイルは読めません : " + path;
        return false;
    }
    unsigned int sheets = 0;
    // The order matters: sheet 0 is selected only when there is one, and the dimensions and cell
    // values read later refer to the selected sheet.
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
        freexl_select_active_worksheet(h, 0) != FREEXL_OK) {
        freexl_close(h);
        message = "Excel ファイルにシートがありません : " + path;
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK) {
        freexl_close(h);
        message = "Excel ファイルを読めません : " + path;
        return false;
    }
    handle_ = h;
    rows_ = static_cast<int>(rows);
    columns_ = columns;
    return true;
}

void TWorkbook::Close() {
    if (handle_) freexl_close(handle_);
    // Reset so that a second Close, such as the destructor's, does not free the handle again.
    handle_ = nullptr;
    rows_ = columns_ = 0;
}

bool TWorkbook::CellText(int row, int column, std::string& text, bool& substituted,
                         std::string& message) const {
    text.clear();
    substituted = false;
    // A closed workbook or a cell outside the used range counts as empty, not as an error. The
    // check also keeps the casts below exact, since columns_ came from an unsigned short.
    if (!handle_ || row < 1 || column < 1 || row > rows_ || column > columns_) return true;
    FreeXL_CellValue v;
    // FreeXL counts from 0, so cell (1, 1) here is (0, 0) there.
    const int rc = freexl_get_cell_value(handle_, static_cast<unsigned int>(row - 1),
                                         static_cast<unsigned short>(column - 1), &v);
    if (rc != FREEXL_OK) {
        message = "セルを読めません (" + ErrorText(rc) + ")";
        return false;
    }
    char buf[64];
    switch (v.type) {
        case FREEXL_CELL_INT:
            std::snprintf(buf, sizeof buf, "%d", v.value.int_value);
            text = buf;
            break;
        case FREEXL_CELL_DOUBLE:
            // Fifteen digits hide the binary rounding: 0.1 gives "0.1", where 17 digits would give
            // 0.10000000000000001. From 1e15 on the result has an exponent, "1e+15".
            std::snprintf(buf, sizeof buf, "%.15g", v.value.double_value);
            text = buf;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            if (v.value.text_value && !ToCp932(v.value.text_value, text, substituted)) {
                text.clear();
                message = "セルの文字が UTF-8 ではありません";
                return false;
            }
            break;
        case FREEXL_CELL_DATE:
            text = DateText(v.value.text_value, false);
            break;
        case FREEXL_CELL_DATETIME:
            text = DateText(v.value.text_value, true);
            break;
        case FREEXL_CELL_TIME:
            text = v.value.text_value ? v.value.text_value : "";
            break;
        // Empty cells and types not listed above keep the empty text set at the start.
        default:
            break;
    }
    return true;
}

}  // namespace pxls
