#include "platform/encoding/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace enc {
namespace {

// One converter per direction and thread, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on an invalid or unconvertible sequence returns false and
    // sets `bad` to its offset in `in`.
    bool Run(std::string_view in, std::string& out, std::size_t& bad) {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            bad = 0;
            return false;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[4096];
        while (true) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            const std::size_t r = iconv(cd_, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r != static_cast<std::size_t>(-1)) {
                if (srcLeft == 0) {
                    // Flush any pending shift state.
                    dst = buf;
                    dstLeft = sizeof buf;
                    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
                    out.append(buf, dst - buf);
                    return true;
                }
                continue;
            }
            if (errno == E2BIG) continue;
            bad = in.size() - srcLeft;
            return false;
        }
    }

private:
    iconv_t cd_;
};

Converter& ToU() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& FromU() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

std::string Hex(std::string_view s, std::size_t at) {
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02X", static_cast<unsigned char>(s[at]));
    return b;
}

}  // namespace

// ASCII is the same in both encodings: such text needs no converter (and
// starting one loads the character-set module, which a short-lived program
// would otherwise pay for on every run).
namespace {
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
}  // namespace

bool ToUtf8(std::string_view cp932, std::string& out, std::string* err) {
    if (IsAscii(cp932)) {
        out.assign(cp932);
        return true;
    }
    std::size_t bad = 0;
    if (ToU().Run(cp932, out, bad)) return true;
    out.clear();
    if (err) *err = "not Shift_JIS (CP932) text at byte " + std::to_string(bad) +
                    (bad < cp932.size() ? " (" + Hex(cp932, bad) + ")" : std::string());
    return false;
}

bool FromUtf8(std::string_view utf8, std::string& out, std::string* err) {
    if (IsAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    std::size_t bad = 0;
    if (FromU().Run(utf8, out, bad)) return true;
    out.clear();
    if (err) *err = "no Shift_JIS (CP932) form for the text at byte " + std::to_string(bad);
    return false;
}

std::string ToUtf8Lossy(std::string_view s) {
    std::string out;
    if (ToUtf8(s, out)) return out;
    // Convert character by character, escaping what does not convert.
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t n = (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
        std::string piece;
        if (ToUtf8(s.substr(i, n), piece)) {
            out += piece;
        } else {
            for (std::size_t k = 0; k < n; ++k) out += Hex(s, i + k);
        }
        i += n;
    }
    return out;
}

namespace {
// As FromUtf8, character by character where the whole text fails, writing
// `replacement` for each character that does not convert.
std::string FromUtf8Replacing(std::string_view s, const char* replacement, int* replaced) {
    if (replaced) *replaced = 0;
    std::string out;
    if (FromUtf8(s, out)) return out;
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = s[i];
        std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + n > s.size()) n = s.size() - i;
        std::string piece;
        if (FromUtf8(s.substr(i, n), piece)) {
            out += piece;
        } else {
            out += replacement;
            if (replaced) ++*replaced;
        }
        i += n;
    }
    return out;
}
}  // namespace

std::string FromUtf8Lossy(std::string_view s) { return FromUtf8Replacing(s, "?", nullptr); }

std::string FromUtf8Geta(std::string_view s, int* replaced) {
    return FromUtf8Replacing(s, "\x81\xAC", replaced);
}

std::string Canonical(std::string_view cp932) {
    std::string u, back;
    if (!ToUtf8(cp932, u) || !FromUtf8(u, back)) return std::string(cp932);
    return back;
}

}  // namespace enc
