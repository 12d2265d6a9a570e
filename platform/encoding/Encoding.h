#pragma once
// Conversion between the programs' inner text (Shift_JIS, code page 932 as
// Microsoft defines it) and the UTF-8 of the outside world, through iconv.
#include <string>
#include <string_view>

namespace enc {

// The fixed lead-byte test of code page 932: 0x81-0x9F and 0xE0-0xFC.
inline bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The trail bytes of code page 932: 0x40-0x7E and 0x80-0xFC.
inline bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// CP932 -> UTF-8. False, with `out` emptied and a message in `err` (when
// given), for bytes that are not CP932.
bool ToUtf8(std::string_view cp932, std::string& out, std::string* err = nullptr);

// UTF-8 -> CP932. False, with `out` emptied and a message in `err`, for text
// that is not UTF-8 or holds a character without a CP932 form.
bool FromUtf8(std::string_view utf8, std::string& out, std::string* err = nullptr);

// For terminals and logs: as ToUtf8, with every byte that does not convert
// written as "\xNN". Never fails.
std::string ToUtf8Lossy(std::string_view cp932);

// For literals and fixed texts known to convert: as FromUtf8, with anything
// that does not convert replaced by "?". Never fails.
std::string FromUtf8Lossy(std::string_view utf8);

// For pages and texts read from outside: as FromUtf8, with every character
// that has no CP932 form (or bytes that are not UTF-8) written as the geta
// mark "〓"; `replaced` (when given) counts them. Never fails.
std::string FromUtf8Geta(std::string_view utf8, int* replaced = nullptr);

// The canonical CP932 form: CP932 gives some characters two codes (the NEC
// and IBM extensions); text that went through Unicode comes back in one of
// them. Names and keys are compared in this form. Text that does not convert
// comes back unchanged.
std::string Canonical(std::string_view cp932);

}  // namespace enc
