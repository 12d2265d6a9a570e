#pragma once
// The one comparison "without regard to case" of the system: ASCII letters
// are folded to lower case; double-byte Shift_JIS characters are compared
// byte for byte and never folded (their trail byte may look like a letter).
// When both texts start with a digit, their leading runs of digits (a record
// key) compare first by their number, equal numbers by their text, so
// "10000" follows "9999" and "0041" and "41" stay apart.
// Every sorted list, the record files' sorted rewrite and Quillet's key
// window use it.
#include <string>
#include <string_view>

// <0, 0 or >0.
int CompareTextCI(std::string_view a, std::string_view b);
inline bool LessTextCI(std::string_view a, std::string_view b) { return CompareTextCI(a, b) < 0; }
inline bool SameTextCI(std::string_view a, std::string_view b) { return CompareTextCI(a, b) == 0; }

// The same folding applied to a copy: ASCII letters lower-cased, double-byte
// characters left whole.
std::string FoldCaseCI(std::string_view s);

struct TextLessCI {
    bool operator()(std::string_view a, std::string_view b) const { return CompareTextCI(a, b) < 0; }
};
