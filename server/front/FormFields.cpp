/*
 * Turns a URL-encoded form body into name and value fields in Shift_JIS. ParseFormFields splits
 * the body, undoes the escapes and, for a UTF-8 post, converts each part, keeping characters
 * without a Shift_JIS form as decimal references. Either way the list ends in ShiftJisFields,
 * which accepts it only if each name and value converts. On a false return `message` says why, and
 * `fields` may already hold some of the pieces.
 */
#include "server/front/FormFields.h"

#include <string_view>

#include "platform/encoding/Encoding.h"

namespace front {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool DecodeFormText(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must be present: "%4" at the end fails, while "%41" gives 4 * 16 + 1 =
            // 65, "A".
            if (i + 2 >= text.size()) return false;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

namespace {

// The length of the UTF-8 sequence that `lead` starts (0 for a byte that
// starts none); the conversion checks the rest.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so they give 0, and the overlong test further
    // down needs only lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// UTF-8 -> Shift_JIS, a character without a Shift_JIS form as its decimal
// character reference. False for text that is not UTF-8.
bool FromUtf8WithReferences(const std::string& utf8, std::string& out) {
    // Text that converts whole is done here; otherwise it is redone character by character, to
    // tell an unmappable character from malformed bytes.
    if (enc::FromUtf8(utf8, out)) return true;
    out.clear();
    std::string one;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8Length(static_cast<unsigned char>(utf8[i]));
        if (n == 0 || i + n > utf8.size()) return false;
        const std::string_view ch(utf8.data() + i, n);
        if (enc::FromUtf8(ch, one)) {
            out += one;
        } else {
            // Well-formed but without a Shift_JIS form: its code point.
            unsigned cp = static_cast<unsigned char>(ch[0]) & (0xFFu >> (n + 1));
            // Each further byte adds six bits: F0 9F 98 80 starts from 0 and reaches 0x1F600,
            // written as "&#128512;".
            for (std::size_t k = 1; k < n; ++k) {
                if ((static_cast<unsigned char>(ch[k]) & 0xC0) != 0x80) return false;
                cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
            }
            // Overlong forms and surrogates are not UTF-8.
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (n == 3 && cp < 0x800) ||
                (n == 4 && cp < 0x10000))
                return false;
            out += "&#" + std::to_string(cp) + ";";
        }
        i += n;
    }
    return true;
}

}  // namespace

bool ParseFormFields(const std::string& text, std::vector<TField>& fields, std::string& message, bool utf8) {
    fields.clear();
    std::size_t start = 0;
    // The last piece sets `start` to size + 1, which ends the loop; an empty body yields no
    // fields.
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        if (amp == std::string::npos) amp = text.size();
        const std::string piece = text.substr(start, amp - start);
        start = amp + 1;
        if (piece.empty()) continue;
        // Splitting comes before decoding, so an escaped "&" or "=" stays in its value. Only the
        // first "=" divides: "a=b=c" has the value "b=c", and a piece without one gets an empty
        // value.
        const std::size_t eq = piece.find('=');
        TField f;
        if (!DecodeFormText(piece.substr(0, eq), f.name) ||
            (eq != std::string::npos && !DecodeFormText(piece.substr(eq + 1), f.value))) {
            message = "フォームの値を読めません (% の後に 16 進数字 2 桁がありません)";
            return false;
        }
        if (utf8) {
            std::string name, value;
            if (!FromUtf8WithReferences(f.name, name) || !FromUtf8WithReferences(f.value, value)) {
                message = "フォームの値が UTF-8 ではありません: " + enc::FromUtf8Lossy(f.name);
                return false;
            }
            f.name = std::move(name);
            f.value = std::move(value);
        }
        fields.push_back(std::move(f));
    }
    return ShiftJisFields(fields, message);
}

bool ShiftJisFields(const std::vector<TField>& fields, std::string& message) {
    std::string utf8;
    for (const TField& f : fields) {
        // The conversion serves only as a test; its output is overwritten and dropped.
        if (enc::ToUtf8(f.name, utf8) && enc::ToUtf8(f.value, utf8)) continue;
        message = "フォームの値が Shift_JIS ではありません: " + enc::FromUtf8Lossy(enc::ToUtf8Lossy(f.name));
        return false;
    }
    return true;
}

// The first of several fields with the same name wins; without a match `value` keeps what it held.
bool FindField(const std::vector<TField>& fields, const std::string& name, std::string& value) {
    for (const TField& f : fields)
        if (f.name == name) {
            value = f.value;
            return true;
        }
    return false;
}

}  // namespace front
