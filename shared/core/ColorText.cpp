/*
 * Converts colour texts into colour values and back, and runs the colour chooser for a combo box.
 * ConvColorTextToWin takes the digits from a "#" text or, through LookupColorName, from the name
 * table, turns them into three channels with HexDigitValue and packs these with red in the lowest
 * byte. ColorHashText goes the other way and gives the digit form, never a name.
 * ColorDialogForCombo hands the chooser a copy of the combo's text and puts the answer through the
 * same conversion. The one piece of lasting state is the lookup map, filled from the constant
 * table on first use.
 */
#include "shared/core/ColorText.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "shared/core/NumConv.h"


// Both halves matter to LookupColorName. The first half lists the shared value #FF00FF only under
// the joined names "fuchsia,magenta" and "magenta,fuchsia", so the plain names "fuchsia" and
// "magenta" are found through the second half. The array size is fixed by kHTMLColorCount: an
// extra pair without a new count doesn't compile, while a missing one leaves null pointers at the
// end, from which the map's string keys can't be built. Names must be lower case, because the
// lookup lowers only the text it is given.
const THTMLColor HTMLColorTable[kHTMLColorCount] = {
    {"aliceblue", "#F0F8FF"},
    {"antiquewhite", "#FAEBD7"},
    {"aqua", "#00FFFF"},
    {"aquamarine", "#7FFFD4"},
    {"azure", "#F0FFFF"},
    {"beige", "#F5F5DC"},
    {"bisque", "#FFE4C4"},
    {"black", "#000000"},
    {"blanchedalmond", "#FFEBCD"},
    {"blue", "#0000FF"},
    {"blueviolet", "#8A2BE2"},
    {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"},
    {"cadetblue", "#5F9EA0"},
    {"chartreuse", "#7FFF00"},
    {"chocolate", "#D2691E"},
    {"coral", "#FF7F50"},
    {"cornflowerblue", "#6495ED"},
    {"cornsilk", "#FFF8DC"},
    {"crimson", "#DC143C"},
    {"cyan", "#00FFFF"},
    {"darkblue", "#00008B"},
    {"darkcyan", "#008B8B"},
    {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"},
    {"darkgreen", "#006400"},
    {"darkkhaki", "#BDB76B"},
    {"darkmagenta", "#8B008B"},
    {"darkolivegreen", "#556B2F"},
    {"darkorange", "#FF8C00"},
    {"darkorchid", "#9932CC"},
    {"darkred", "#8B0000"},
    {"darksalmon", "#E9967A"},
    {"darkseagreen", "#8FBC8F"},
    {"darkslateblue", "#483D8B"},
    {"darkslategray", "#2F4F4F"},
    {"darkturquoise", "#00CED1"},
    {"darkviolet", "#9400D3"},
    {"deeppink", "#FF1493"},
    {"deepskyblue", "#00BFFF"},
    {"dimgray", "#696969"},
    {"dodgerblue", "#1E90FF"},
    {"firebrick", "#B22222"},
    {"floralwhite", "#FFFAF0"},
    {"forestgreen", "#228B22"},
    {"fuchsia,magenta", "#FF00FF"},
    {"gainsboro", "#DCDCDC"},
    {"ghostwhite", "#F8F8FF"},
    {"gold", "#FFD700"},
    {"goldenrod", "#DAA520"},
    {"gray", "#808080"},
    {"green", "#008000"},
    {"greenyellow", "#ADFF2F"},
    {"honeydew", "#F0FFF0"},
    {"hotpink", "#FF69B4"},
    {"indianred", "#CD5C5C"},
    {"indigo", "#4B0082"},
    {"ivory", "#FFFFF0"},
    {"khaki", "#F0E68C"},
    {"lavender", "#E6E6FA"},
    {"lavenderblush", "#FFF0F5"},
    {"lawngreen", "#7CFC00"},
    {"lemonchiffon", "#FFFACD"},
    {"lightblue", "#ADD8E6"},
    {"lightcoral", "#F08080"},
    {"lightcyan", "#E0FFFF"},
    {"lightgoldenrodyellow", "#FAFAD2"},
    {"lightgreen", "#90EE90"},
    {"lightgrey", "#D3D3D3"},
    {"lightpink", "#FFB6C1"},
    {"lightsalmon", "#FFA07A"},
    {"lightseagreen", "#20B2AA"},
    {"lightskyblue", "#87CEFA"},
    {"lightslategray", "#778899"},
    {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"},
    {"lime", "#00FF00"},
    {"limegreen", "#32CD32"},
    {"linen", "#FAF0E6"},
    {"magenta,fuchsia", "#FF00FF"},
    {"maroon", "#800000"},
    {"mediumaquamarine", "#66CDAA"},
    {"mediumblue", "#0000CD"},
    {"mediumorchid", "#BA55D3"},
    {"mediumpurple", "#9370DB"},
    {"mediumseagreen", "#3CB371"},
    {"mediumslateblue", "#7B68EE"},
    {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"},
    {"mediumvioletred", "#C71585"},
    {"midnightblue", "#191970"},
    {"mistyrose", "#FFE4E1"},
    {"moccasin", "#FFE4B5"},
    {"navajowhite", "#FFDEAD"},
    {"navy", "#000080"},
    {"oldlace", "#FDF5E6"},
    {"olive", "#808000"},
    {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"},
    {"orangered", "#FF4500"},
    {"orchid", "#DA70D6"},
    {"palegoldenrod", "#EEE8AA"},
    {"palegreen", "#98FB98"},
    {"paleturquoise", "#AFEEEE"},
    {"palevioletred", "#DB7093"},
    {"papayawhip", "#FFEFD5"},
    {"peachpuff", "#FFDAB9"},
    {"peru", "#CD853F"},
    {"pink", "#FFC0CB"},
    {"plum", "#DDA0DD"},
    {"powderblue", "#B0E0E6"},
    {"purple", "#800080"},
    {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"},
    {"royalblue", "#4169E1"},
    {"saddlebrown", "#8B4513"},
    {"salmon", "#FA8072"},
    {"sandybrown", "#F4A460"},
    {"seagreen", "#2E8B57"},
    {"seashell", "#FFF5EE"},
    {"sienna", "#A0522D"},
    {"silver", "#C0C0C0"},
    {"skyblue", "#87CEEB"},
    {"slateblue", "#6A5ACD"},
    {"slategray", "#708090"},
    {"snow", "#FFFAFA"},
    {"springgreen", "#00FF7F"},
    {"steelblue", "#4682B4"},
    {"tan", "#D2B48C"},
    {"teal", "#008080"},
    {"thistle", "#D8BFD8"},
    {"tomato", "#FF6347"},
    {"turquoise", "#40E0D0"},
    {"violet", "#EE82EE"},
    {"wheat", "#F5DEB3"},
    {"white", "#FFFFFF"},
    {"whitesmoke", "#F5F5F5"},
    {"yellow", "#FFFF00"},
    {"yellowgreen", "#9ACD32"},
    {"black", "#000000"},
    {"navy", "#000080"},
    {"darkblue", "#00008B"},
    {"mediumblue", "#0000CD"},
    {"blue", "#0000FF"},
    {"darkgreen", "#006400"},
    {"green", "#008000"},
    {"teal", "#008080"},
    {"darkcyan", "#008B8B"},
    {"deepskyblue", "#00BFFF"},
    {"darkturquoise", "#00CED1"},
    {"mediumspringgreen", "#00FA9A"},
    {"lime", "#00FF00"},
    {"springgreen", "#00FF7F"},
    {"aqua,cyan", "#00FFFF"},
    {"cyan,aqua", "#00FFFF"},
    {"midnightblue", "#191970"},
    {"dodgerblue", "#1E90FF"},
    {"lightseagreen", "#20B2AA"},
    {"forestgreen", "#228B22"},
    {"seagreen", "#2E8B57"},
    {"darkslategray", "#2F4F4F"},
    {"limegreen", "#32CD32"},
    {"mediumseagreen", "#3CB371"},
    {"turquoise", "#40E0D0"},
    {"royalblue", "#4169E1"},
    {"steelblue", "#4682B4"},
    {"darkslateblue", "#483D8B"},
    {"mediumturquoise", "#48D1CC"},
    {"indigo", "#4B0082"},
    {"darkolivegreen", "#556B2F"},
    {"cadetblue", "#5F9EA0"},
    {"cornflowerblue", "#6495ED"},
    {"mediumaquamarine", "#66CDAA"},
    {"dimgray", "#696969"},
    {"slateblue", "#6A5ACD"},
    {"olivedrab", "#6B8E23"},
    {"slategray", "#708090"},
    {"lightslategray", "#778899"},
    {"mediumslateblue", "#7B68EE"},
    {"lawngreen", "#7CFC00"},
    {"chartreuse", "#7FFF00"},
    {"aquamarine", "#7FFFD4"},
    {"maroon", "#800000"},
    {"purple", "#800080"},
    {"olive", "#808000"},
    {"gray", "#808080"},
    {"skyblue", "#87CEEB"},
    {"lightskyblue", "#87CEFA"},
    {"blueviolet", "#8A2BE2"},
    {"darkred", "#8B0000"},
    {"darkmagenta", "#8B008B"},
    {"saddlebrown", "#8B4513"},
    {"darkseagreen", "#8FBC8F"},
    {"lightgreen", "#90EE90"},
    {"mediumpurple", "#9370DB"},
    {"darkviolet", "#9400D3"},
    {"palegreen", "#98FB98"},
    {"darkorchid", "#9932CC"},
    {"yellowgreen", "#9ACD32"},
    {"sienna", "#A0522D"},
    {"brown", "#A52A2A"},
    {"darkgray", "#A9A9A9"},
    {"lightblue", "#ADD8E6"},
    {"greenyellow", "#ADFF2F"},
    {"paleturquoise", "#AFEEEE"},
    {"lightsteelblue", "#B0C4DE"},
    {"powderblue", "#B0E0E6"},
    {"firebrick", "#B22222"},
    {"darkgoldenrod", "#B8860B"},
    {"mediumorchid", "#BA55D3"},
    {"rosybrown", "#BC8F8F"},
    {"darkkhaki", "#BDB76B"},
    {"silver", "#C0C0C0"},
    {"mediumvioletred", "#C71585"},
    {"indianred", "#CD5C5C"},
    {"peru", "#CD853F"},
    {"chocolate", "#D2691E"},
    {"tan", "#D2B48C"},
    {"lightgrey", "#D3D3D3"},
    {"thistle", "#D8BFD8"},
    {"orchid", "#DA70D6"},
    {"goldenrod", "#DAA520"},
    {"palevioletred", "#DB7093"},
    {"crimson", "#DC143C"},
    {"gainsboro", "#DCDCDC"},
    {"plum", "#DDA0DD"},
    {"burlywood", "#DEB887"},
    {"lightcyan", "#E0FFFF"},
    {"lavender", "#E6E6FA"},
    {"darksalmon", "#E9967A"},
    {"violet", "#EE82EE"},
    {"palegoldenrod", "#EEE8AA"},
    {"lightcoral", "#F08080"},
    {"khaki", "#F0E68C"},
    {"aliceblue", "#F0F8FF"},
    {"honeydew", "#F0FFF0"},
    {"azure", "#F0FFFF"},
    {"sandybrown", "#F4A460"},
    {"wheat", "#F5DEB3"},
    {"beige", "#F5F5DC"},
    {"whitesmoke", "#F5F5F5"},
    {"ghostwhite", "#F8F8FF"},
    {"salmon", "#FA8072"},
    {"antiquewhite", "#FAEBD7"},
    {"linen", "#FAF0E6"},
    {"lightgoldenrodyellow", "#FAFAD2"},
    {"oldlace", "#FDF5E6"},
    {"red", "#FF0000"},
    {"fuchsia", "#FF00FF"},
    {"magenta", "#FF00FF"},
    {"deeppink", "#FF1493"},
    {"orangered", "#FF4500"},
    {"tomato", "#FF6347"},
    {"hotpink", "#FF69B4"},
    {"coral", "#FF7F50"},
    {"darkorange", "#FF8C00"},
    {"lightsalmon", "#FFA07A"},
    {"orange", "#FFA500"},
    {"lightpink", "#FFB6C1"},
    {"pink", "#FFC0CB"},
    {"gold", "#FFD700"},
    {"peachpuff", "#FFDAB9"},
    {"navajowhite", "#FFDEAD"},
    {"moccasin", "#FFE4B5"},
    {"bisque", "#FFE4C4"},
    {"mistyrose", "#FFE4E1"},
    {"blanchedalmond", "#FFEBCD"},
    {"papayawhip", "#FFEFD5"},
    {"lavenderblush", "#FFF0F5"},
    {"seashell", "#FFF5EE"},
    {"cornsilk", "#FFF8DC"},
    {"lemonchiffon", "#FFFACD"},
    {"floralwhite", "#FFFAF0"},
    {"snow", "#FFFAFA"},
    {"yellow", "#FFFF00"},
    {"lightyellow", "#FFFFE0"},
    {"ivory", "#FFFFF0"},
    {"white", "#FFFFFF"},
};

namespace {

// Changes single bytes without regard to Shift_JIS pairs, so a trail byte in the range A to Z is
// changed too. That can't produce a false match in the table, since the lead byte stays and the
// names there are pure ASCII.
std::string LowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// The whole text has to equal a name apart from case: "Red" gives "#FF0000", while " red" with a
// leading blank fails. valueText is written in both outcomes, so a caller that must keep its old
// value on failure has to pass a temporary, as ConvColorTextToWin does.
bool LookupColorName(const std::string& name, std::string& valueText) {
    // Every name of the table, each to the value of its first pair.
    static const std::unordered_map<std::string, const char*> byName = [] {
        std::unordered_map<std::string, const char*> m;
        // emplace leaves an existing key alone, so for a name in both halves the pair from the
        // first half stays. The values are pointers to the table's string literals, which live as
        // long as the program.
        for (const THTMLColor& c : HTMLColorTable) m.emplace(c.name, c.value);
        return m;
    }();
    // Every name starts with a letter.
    const bool letter = !name.empty() && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
    // An empty text, or one starting with a digit, "#" or a double-byte character, fails here
    // without a search.
    const auto found = letter ? byName.find(LowerAscii(name)) : byName.end();
    if (found == byName.end()) {
        valueText = "#FFFFFF";
        return false;
    }
    valueText = found->second;
    return true;
}

// Only a single letter is read as hexadecimal. Everything else goes to StrToIntDef as decimal, so
// "7" gives 7, "G" gives 0 and the two characters "10" give 10, not 16. ConvColorTextToWin
// therefore passes one character at a time.
int HexDigitValue(const std::string& digit) {
    if (digit.size() == 1) {
        const char c = digit[0];
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    }
    return StrToIntDef(digit, 0);
}

// Both outputs are written only after the last point of failure, which is what keeps them
// unchanged on false. For "orange" the value "#FFA500" gives the channels 255, 165 and 0, and so
// the colour 255 + 165 * 256 = 42495.
bool ConvColorTextToWin(const std::string& text, TColor& color, std::string& digits) {
    std::string six;
    if (!text.empty() && text[0] == '#') {
        // For "#" alone, substr starts at the end of the text and gives an empty string; the
        // result is then colour 0 with empty digits, and still true. Characters after the sixth
        // digit are dropped.
        six = text.substr(1, 6);
    } else {
        std::string value;
        // The local value takes the "#FFFFFF" that a failed lookup writes, so an unknown name
        // doesn't turn into white here.
        if (!LookupColorName(text, value)) return false;
        six = value.substr(1);
    }
    int ch[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Channel i uses the characters at 2i and 2i + 1, each checked against the length by
        // itself. "#1a2" gives 1 * 16 + 10 = 26 for red, 2 * 16 + 0 = 32 for green and 0 for blue.
        const std::size_t p = static_cast<std::size_t>(i) * 2;
        const int hi = p < six.size() ? HexDigitValue(six.substr(p, 1)) : 0;
        const int lo = p + 1 < six.size() ? HexDigitValue(six.substr(p + 1, 1)) : 0;
        ch[i] = (hi * 16 + lo) & 0xFF;
    }
    // The digits are passed on as found, neither padded nor changed in case: "#1a2" leaves "1a2",
    // a colour name the upper-case digits of the table.
    digits = six;
    color = RGBColor(ch[0], ch[1], ch[2]);
    return true;
}

// Bits above the three channels are ignored. 42495 gives "#ffa500", which ConvColorTextToWin turns
// back into 42495.
std::string ColorHashText(TColor c) {
    // Exactly "#", six digits and the closing NUL. The channel functions mask to 0 to 255, so %02x
    // never needs more than two digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

// The chooser works on a local string, so whatever it writes there before a Cancel never reaches
// the combo.
bool ColorDialogForCombo(TColorCombo& combo, TColor& color, const TColorChooser& chooser) {
    // A colour name isn't looked up for the start value: a combo showing "red" opens the chooser
    // on "FFFFFF".
    std::string rgb = !combo.text.empty() && combo.text[0] == '#' ? combo.text.substr(1) : "FFFFFF";
    // An empty chooser function counts as Cancel; testing it first matters, because calling an
    // empty std::function throws.
    if (!chooser || !chooser(rgb)) return false;
    // Handled before the list is touched, so an empty text never becomes an entry. The colour 0
    // set here is the same value as black; only the empty combo text tells the two apart.
    if (rgb.empty()) {
        combo.text.clear();
        color = 0;
        return true;
    }
    // Compared byte by byte, unlike TColorList: "ff0000" and "FF0000" become two entries. New
    // texts go to the end, and the list isn't sorted.
    if (std::find(combo.items.begin(), combo.items.end(), rgb) == combo.items.end()) combo.items.push_back(rgb);
    TColor c = 0;
    std::string digits;
    if (ConvColorTextToWin(rgb, c, digits)) {
        combo.text = rgb;
        color = c;
    }
    return true;
}
