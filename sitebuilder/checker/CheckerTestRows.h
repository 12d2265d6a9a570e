#pragma once
// A result row for the checker's tests, from its column numbers and texts.
#include <initializer_list>
#include <string>
#include <utility>

#include "sitebuilder/checker/CrawlContext.h"

inline TResultRow RowOf(std::initializer_list<std::pair<int, std::string>> cols) {
    TResultRow r;
    for (const auto& [col, text] : cols) r[col] = text;
    return r;
}
