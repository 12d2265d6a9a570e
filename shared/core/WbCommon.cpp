/*
 * Collects the program's output in three function-local static strings, reached by reference
 * through their accessors, so callers may also read, replace or clear them directly. The HTML
 * helpers all append through AddHtmlLine, which puts the CR after each line.
 */
#include "shared/core/WbCommon.h"

#include <cmath>
#include <cstdio>

std::string& HtmlBuffer() {
    static std::string buffer;
    return buffer;
}

void AddHtmlLine(const std::string& text) {
    std::string& b = HtmlBuffer();
    b += text;
    b += '\r';
}

void AddHtmlLineBR(const std::string& text) { AddHtmlLine(text + "<br>"); }

void AddHtmlCell(int kind, std::string& text) {
    // The blank is put into the caller's own string, which is emptied again at the end.
    if (text.empty()) text = "　";
    if (kind == 1) {
        AddHtmlLine("<th>" + text + "</th>");
    } else {
        AddHtmlLine("<td>" + text + "</td>");
    }
    text.clear();
}

std::string FontSizeText(int n) { return std::to_string(n); }

void FontSizeAttr(std::string& out, double x) {
    // "%.0f" with halves rounded away from zero.
    char digits[64];
    // "%.0f" alone would usually turn 2.5 into "2" (halves to even); std::round makes it 3 first.
    std::snprintf(digits, sizeof digits, "%.0f", std::round(x));
    out = " size=\"" + std::string(digits) + "\" ";
}

std::string& ItemBuffer() {
    static std::string buffer;
    return buffer;
}

void AddData(const std::string& text) { ItemBuffer() += text; }

std::string& MessageText() {
    static std::string text;
    return text;
}

void AddMessage(const std::string& separator, const std::string& text) {
    std::string& m = MessageText();
    if (!m.empty()) {
        // An empty separator counts as not found, and appending it then changes nothing.
        const std::size_t first = separator.empty() ? std::string::npos : m.find(separator);
        // The separator already ends the text when its first occurrence begins
        // four bytes before the end.
        const bool endsIn = first != std::string::npos && m.size() >= 4 && first == m.size() - 4;
        if (!endsIn) m += separator;
    }
    m += text;
}
