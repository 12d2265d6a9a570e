/*
 * Compares and presets table-cell records, and moves text in and out of their fixed character
 * fields. SetFixedString and FixedText form a pair: a full field has no terminating zero, so it
 * must be read by its size and not as a C string.
 */
#include "shared/core/TDParm.h"

#include <cstring>

#include "platform/encoding/Encoding.h"

// The character fields are compared whole, including bytes after the first zero. Equal texts
// therefore match only if their tails match too, which SetFixedString ensures by zeroing the field
// first.
bool TTDParm::operator==(const TTDParm& o) const {
    return upSize == o.upSize && tableNo == o.tableNo && gyou == o.gyou && retsu == o.retsu &&
           td == o.td && rowspan == o.rowspan && colspan == o.colspan && iwid == o.iwid &&
           ihei == o.ihei && align == o.align && valign == o.valign && nowrap == o.nowrap &&
           placeY == o.placeY && proxy == o.proxy &&
           std::memcmp(sMember, o.sMember, sizeof sMember) == 0 &&
           std::memcmp(bgcolor, o.bgcolor, sizeof bgcolor) == 0 &&
           std::memcmp(background, o.background, sizeof background) == 0;
}

void SetFixedString(const std::string& text, char* field, int n) {
    if (n < 0) return;
    const std::size_t size = static_cast<std::size_t>(n) + 1;
    std::memset(field, 0, size);
    std::size_t i = 0;
    while (i < text.size() && i < size) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t len = enc::IsLeadByte(c) && i + 1 < text.size() ? 2 : 1;
        // With 17 bytes, a double-byte character at 15 just fits, while one at 16 would need 18
        // and is dropped.
        if (i + len > size) break;
        std::memcpy(field + i, text.data() + i, len);
        i += len;
    }
}

std::string FixedText(const char* field, int size) {
    if (size <= 0) return std::string();
    const void* zero = std::memchr(field, 0, static_cast<std::size_t>(size));
    const std::size_t len =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    return std::string(field, len);
}

void InitTDParm(TTDParm& cell, int row, int column) {
    cell.upSize = 0;
    cell.tableNo = 1;
    cell.gyou = row;
    cell.retsu = column;
    cell.td = 1;
    cell.rowspan = 1;
    cell.colspan = 1;
    cell.iwid = -1;
    cell.ihei = 0;
    cell.align = 0;
    cell.valign = 0;
    cell.nowrap = 0;
    cell.proxy = 0;
}
