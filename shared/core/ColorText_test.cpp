/*
 * Checks colour text conversion, the colour table behind it and the combo box's colour dialog
 * against fixed values. The conversion tests preset their outputs, so a call that wrongly leaves
 * or changes one shows up. The dialog test replaces the dialog with a lambda and runs its cases on
 * one shared combo, so their order matters.
 */
#include "shared/core/ColorText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ColorText, NamesAnyCaseAndHashTexts) {
    const std::pair<const char*, TColor> cases[] = {
        {"Red", 255},
        {"RED", 255},
        {"red", 255},
        {"#ff0000", 255},
        {"fuchsia", 16711935},  // only in the second half of the table
        {"magenta", 16711935},
        {"darkgoldenrod", RGBColor(0xB8, 0x86, 0x0B)},
        {"slateblue", RGBColor(0x6A, 0x5A, 0xCD)},
        {"lightgrey", RGBColor(0xD3, 0xD3, 0xD3)},
        {"#FFF", RGBColor(255, 240, 0)},       // short: missing digits count 0
        {"#zz00ff", RGBColor(0, 0, 255)},      // digits that are not hexadecimal count 0
        {"#00ff00ab", RGBColor(0, 255, 0)},    // only six digits are read
    };
    for (const auto& c : cases) {
        // None of the cases expects 1, so a conversion that returns true without setting the
        // colour fails here.
        TColor color = 1;
        std::string digits;
        EXPECT_TRUE(ConvColorTextToWin(c.first, color, digits)) << c.first;
        EXPECT_EQ(c.second, color) << c.first;
    }
}

TEST(ColorText, RefusedTextsChangeNothing) {
    for (const char* t : {"mintcream", "grey", "lightgray", "", "ff0000", "cyan2"}) {
        TColor color = 7;
        std::string digits = "keep";
        EXPECT_FALSE(ConvColorTextToWin(t, color, digits)) << t;
        EXPECT_EQ(7u, color);
        EXPECT_EQ("keep", digits);
    }
    std::string v;
    // A name that is not found returns false but still sets the value to white.
    EXPECT_FALSE(LookupColorName("mintcream", v));
    EXPECT_EQ("#FFFFFF", v);
}

TEST(ColorText, TheTellingRowsOfTheTable) {
    const struct { int row; const char* name; const char* value; } rows[] = {
        {1, "aliceblue", "#F0F8FF"},        {8, "black", "#000000"},
        {46, "fuchsia,magenta", "#FF00FF"}, {69, "lightgrey", "#D3D3D3"},
        {139, "yellowgreen", "#9ACD32"},    {140, "black", "#000000"},
        {154, "aqua,cyan", "#00FFFF"},      {249, "fuchsia", "#FF00FF"},
        {278, "white", "#FFFFFF"},
    };
    for (const auto& r : rows) {
        // Rows are counted from 1 in the list above, so row 1 is element 0.
        EXPECT_STREQ(r.name, HTMLColorTable[r.row - 1].name) << r.row;
        EXPECT_STREQ(r.value, HTMLColorTable[r.row - 1].value) << r.row;
    }
}

TEST(ColorText, HexDigitValue) {
    const std::pair<const char*, int> cases[] = {{"A", 10}, {"f", 15}, {"9", 9}, {"G", 0}, {"", 0}, {"12", 12}};
    // "12" gives its decimal reading 12, not the hexadecimal 18.
    for (const auto& c : cases) EXPECT_EQ(c.second, HexDigitValue(c.first)) << c.first;
}

TEST(ColorText, ColorDialogForCombo) {
    std::string opened;
    auto answer = [&](bool ok, std::string text) {
        // The answer and its text are captured by copy because this lambda outlives the call that
        // made it. It writes its text even on Cancel, which shows that the caller discards it.
        return [&opened, ok, text](std::string& rgb) {
            opened = rgb;
            rgb = text;
            return ok;
        };
    };
    TColorCombo combo{"#123456", {}};
    TColor color = 5;
    // Cancel: nothing changes.
    EXPECT_FALSE(ColorDialogForCombo(combo, color, answer(false, "ignored")));
    EXPECT_EQ("123456", opened);
    EXPECT_EQ("#123456", combo.text);
    EXPECT_EQ(5u, color);
    // OK with a colour: listed once, taken as the text and value.
    EXPECT_TRUE(ColorDialogForCombo(combo, color, answer(true, "#00ff00")));
    // The same answer again must not add a second item.
    EXPECT_TRUE(ColorDialogForCombo(combo, color, answer(true, "#00ff00")));
    EXPECT_EQ(std::vector<std::string>{"#00ff00"}, combo.items);
    EXPECT_EQ("#00ff00", combo.text);
    EXPECT_EQ(RGBColor(0, 255, 0), color);
    // A name opens on white; OK on an empty box empties the text.
    combo.text = "red";
    EXPECT_TRUE(ColorDialogForCombo(combo, color, answer(true, "")));
    EXPECT_EQ("FFFFFF", opened);
    EXPECT_EQ("", combo.text);
    EXPECT_EQ(0u, color);
    // OK on a text that is no colour: listed, text and value kept.
    combo.text = "#010203";
    color = 9;
    EXPECT_TRUE(ColorDialogForCombo(combo, color, answer(true, "nocolour")));
    EXPECT_EQ("#010203", combo.text);
    EXPECT_EQ(9u, color);
    // "#00ff00" and "nocolour" are the two items; the empty answer was not listed.
    EXPECT_EQ(2u, combo.items.size());
}
