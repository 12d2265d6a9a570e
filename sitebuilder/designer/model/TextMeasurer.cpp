/*
 * Estimates a text's size from its byte count: 12 plain bytes at size 10 give width 70.
 */
#include "sitebuilder/designer/model/TextMeasurer.h"

void TFixedMeasurer::Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) {
    const int bytes = static_cast<int>(text.size());
    width = bytes * 7 * font.size / 12 + (font.bold ? bytes / 8 : 0);
    height = font.size + 4;
}
