/*
 * Translates what the client library reports into this layer's own forms: a status vector into one
 * line of message text, and an XSQLVAR into a Column with type number and size. The functions only
 * read what they are given and keep no state between calls.
 */
#include "platform/firebird/FbIsc.h"

#include "platform/encoding/Encoding.h"

namespace fb {

std::string StatusText(const ISC_STATUS* status) {
    std::string text;
    const ISC_STATUS* p = status;
    char buf[1024];
    // fb_interpret yields one message per call, moves p on to the next and returns 0 at the end.
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!text.empty()) text += "; ";
        text += buf;
    }
    if (text.empty()) text = "database error";
    // The engine writes UTF-8 (file names); text that is not UTF-8 is kept.
    std::string cp932;
    return enc::FromUtf8(text, cp932) ? cp932 : text;
}

namespace {

int BytesPerChar(int charset) {
    switch (charset) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    case 5:            // SJIS_0208
    case 6: return 2;  // EUCJ_0208
    default: return 1;
    }
}

}  // namespace

Column DescribeColumn(const XSQLVAR& var) {
    Column c;
    c.name.assign(var.aliasname, var.aliasname_length);
    const bool scaled = var.sqlscale < 0;
    // Bit 0 of sqltype only says that the column may be null, so it is masked off.
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        c.dataType = kTypeString;
        // sqllen counts bytes and the low byte of sqlsubtype is the character set: 40 bytes of
        // SJIS_0208 give size 20.
        c.size = var.sqllen / BytesPerChar(var.sqlsubtype & 0xFF);
        break;
    case SQL_TEXT:
        c.dataType = kTypeFixedString;
        c.size = var.sqllen / BytesPerChar(var.sqlsubtype & 0xFF);
        break;
    // A NUMERIC or DECIMAL without decimals has scale 0 like a plain integer; its nonzero
    // sqlsubtype tells them apart.
    case SQL_SHORT: c.dataType = scaled || var.sqlsubtype ? kTypeBcd : kTypeSmallint; break;
    case SQL_LONG: c.dataType = scaled || var.sqlsubtype ? kTypeBcd : kTypeInteger; break;
    case SQL_INT64: c.dataType = scaled || var.sqlsubtype ? kTypeBcd : kTypeLargeint; break;
    case SQL_FLOAT: c.dataType = kTypeFloat; break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: c.dataType = scaled ? kTypeBcd : kTypeFloat; break;
    case SQL_TIMESTAMP: c.dataType = kTypeDateTime; break;
    case SQL_TYPE_TIME: c.dataType = kTypeTime; break;
    case SQL_TYPE_DATE: c.dataType = kTypeDate; break;
    case SQL_BLOB: c.dataType = var.sqlsubtype == 1 ? kTypeMemo : kTypeBlob; break;
    default: c.dataType = kTypeUnknown;
    }
    return c;
}

}  // namespace fb
