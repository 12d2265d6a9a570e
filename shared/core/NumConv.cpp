/*
 * Converts between text and numbers by strict rules: the whole text must match, and a failed parse
 * leaves the caller's variable alone. Both integer parsers share one template, which takes a short
 * path when the digit count alone rules out overflow and otherwise checks a limit at each digit.
 */
#include "shared/core/NumConv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// An optional sign and decimal digits whose number fits T.
template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    // Up to digits10 digits always fit: no bound to check on the way.
    if (text.size() - i <= static_cast<std::size_t>(std::numeric_limits<T>::digits10)) {
        T n = 0;
        for (; i < text.size(); ++i) {
            // A character below '0' wraps to a huge unsigned number, so the one comparison with 9
            // refuses both sides of the digit range.
            const unsigned digit = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
            if (digit > 9) return false;
            n = static_cast<T>(n * 10 + static_cast<T>(digit));
        }
        value = negative ? static_cast<T>(-n) : n;
        return true;
    }
    // The magnitude of the lowest value is one more than the highest.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    // Leading zeros count as digits, so a small number such as "000000000000001" takes this path
    // too.
    unsigned long long n = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so `n` never passes the limit. For an int, 214748364 followed
        // by 7 is accepted, as (2147483647 - 7) / 10 is 214748364; followed by 8 the bound is
        // 214748363 and the text is refused.
        if (n > (limit - digit) / 10) return false;
        n = n * 10 + digit;
    }
    // The lowest value has no positive counterpart in T, so 2147483648 becomes -(2147483647) - 1.
    // Zero is kept out because n - 1 would wrap.
    value = negative && n != 0 ? static_cast<T>(-static_cast<T>(n - 1) - 1) : static_cast<T>(n);
    return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, int& value) { return ParseInteger(text, value); }

bool TryStrToInt64(std::string_view text, long long& value) { return ParseInteger(text, value); }

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int StrToIntDef(std::string_view text, int def) {
    int v = def;
    return TryStrToInt(text, v) ? v : def;
}

bool TryStrToFloat(const std::string& text, double& value) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    // The loop has let through only a sign, digits and one point, so strtod meets no exponent,
    // hexadecimal or "inf" that it would accept by itself.
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string FloatToStr(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

void AppendZeroPad(std::string& out, long long value, int digits) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    // Width counts digits without the sign: -7 with 4 digits gives "-", three zeros, "7". Cutting
    // the sign from the text avoids negating the lowest long long, which would overflow.
    const std::string_view magnitude = value < 0 ? text.substr(1) : text;
    if (value < 0) out += '-';
    if (digits > 0 && magnitude.size() < static_cast<std::size_t>(digits))
        out.append(static_cast<std::size_t>(digits) - magnitude.size(), '0');
    out += magnitude;
}

std::string ZeroPad(long long value, int digits) {
    std::string out;
    AppendZeroPad(out, value, digits);
    return out;
}
