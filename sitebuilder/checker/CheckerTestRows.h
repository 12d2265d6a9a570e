#pragma once
// Helpers of the checker's tests: a result row from its column numbers and
// texts, and the start of a URL crawl.
#include <initializer_list>
#include <string>
#include <utility>

#include "shared/core/HtmlTag.h"
#include "sitebuilder/checker/CrawlContext.h"
#include "sitebuilder/checker/HttpEngine.h"
#include "sitebuilder/checker/Tansaku.h"

inline TResultRow RowOf(std::initializer_list<std::pair<int, std::string>> cols) {
    TResultRow r;
    for (const auto& [col, text] : cols) r[col] = text;
    return r;
}

// A URL crawl of `startUrl` started as the crawl window starts one: the
// list cleared, the crawl's domain and start folder set, then the engine's
// part of the start.
inline void BeginUrlCrawl(TCrawlContext& c, THttpEngine& engine, const std::string& startUrl) {
    c.s.TansakuMode = 1;
    c.s.EditStartURL = startUrl;
    c.flgKaiseki = true;
    c.ClearResults();
    c.LabelDomain = "http://" + GetURLHost(startUrl);
    c.s.EditTarget = c.LabelDomain;
    c.glStartDir = GetStartROOT(startUrl);
    engine.SetBeginHTTP(startUrl);
}
