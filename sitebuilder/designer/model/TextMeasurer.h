#pragma once
// The width and height of a text in a layout font.
#include <string>

#include "sitebuilder/designer/model/LayoutResult.h"

// Measures a Label's text in its font.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual void Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) = 0;
};
// A fixed-width measurer: 7 pixels per byte at 12 points, scaled with the
// size; height size + 4 (bold adds one pixel per 8 bytes).
class TFixedMeasurer : public TTextMeasurer {
public:
    void Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) override;
};
