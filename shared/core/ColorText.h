#pragma once
// Colour texts of the pages an entry writes: "#" and six hexadecimal digits
// (red, green, blue), or an HTML colour name from HTMLColorTable, and their
// conversion into a colour value (red + green * 256 + blue * 65536). The site
// builder's designer and the record client use these routines; the chooser
// window (shared/gui FeColor) shows and edits such a text.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/Color.h"

struct THTMLColor {
    const char* name;   // lower case; "fuchsia,magenta" style for a shared value
    const char* value;  // "#" and six upper-case hexadecimal digits
};
constexpr int kHTMLColorCount = 278;
// The colour names in alphabetical order (139 pairs), then the same colours
// in ascending order of value (139 pairs; equal values by name).
extern const THTMLColor HTMLColorTable[kHTMLColorCount];

// The value text of a colour name (any case): the first pair of the table
// whose name equals it. Not found: "#FFFFFF" and false.
bool LookupColorName(const std::string& name, std::string& valueText);

// "A".."F" (either case) 10..15; any other text its decimal value, 0 when
// it is not a number.
int HexDigitValue(const std::string& digit);

// The colour value of a colour text: a text starting with "#" takes its
// characters 2 to 7 as the six digits (digits that are not hexadecimal and
// missing characters count 0, so "#FFF" is red 255, green 240, blue 0); a
// colour name takes the digits of its value. True with `color` and `digits`;
// false, both unchanged, for any other text.
bool ConvColorTextToWin(const std::string& text, TColor& color, std::string& digits);

// The channels of a colour value.
inline int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
inline TColor RGBColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// "#" and the colour as six lower-case hexadecimal digits, red first.
std::string ColorHashText(TColor c);

// A colour combo box of a dialog: its text and its list.
struct TColorCombo {
    std::string text;
    std::vector<std::string> items;
};
// The colour chooser shown modally: it starts on `rgb` (six digits without
// "#") and, on OK, leaves its text box in `rgb`. False for Cancel.
using TColorChooser = std::function<bool(std::string& rgb)>;

// ColorDialogForCombo: the chooser opens on the combo's text without its
// leading "#" ("FFFFFF" for a text without "#"). Cancel: false, nothing
// changes. OK with an empty text: the combo's text emptied, `color` 0, true.
// OK otherwise: the text is added to the list unless listed; when it is a
// colour text the combo's text and `color` take it; true.
bool ColorDialogForCombo(TColorCombo& combo, TColor& color, const TColorChooser& chooser);
