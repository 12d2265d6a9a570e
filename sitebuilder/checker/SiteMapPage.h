#pragma once
// The crawl's site map page: one table row per listed row (number, linked
// title, the anchor text and, in the detailed form, state, parent and URL),
// written on "URL保存". Every text from a crawled page is written escaped.
#include <string>

#include "shared/core/DateTime.h"
#include "sitebuilder/checker/CrawlContext.h"

// The fixed lines before and after the rows (CR LF ends), the first with the
// moment of writing.
void WriteSiteMapHeader(const TCrawlContext& c, std::string& out);
void WriteSiteMapFooter(std::string& out);

// The URL holds one of the non-empty lines of "保存しないＵＲＬ" (exact case).
bool IsNoSaveURL(const TCrawlContext& c, const std::string& url);

// Writes the page, a row for every row with a title, every broken row
// ("エラー", "失敗"; untitled, its link text is "●" and its anchor text or
// URL) and, with "詳細", every other row; rows of "保存しないＵＲＬ" are left
// out. The page goes to EditSaveHTML when it holds ".htm", else to
// "<EditSaveHTML>/<host of the start URL>.htm" (the folder made when
// missing). False without a message for an empty start URL; false with
// "Cannot Write <file>" when the file cannot be written (or no file is
// named). True with status panel 0 "保存完了 :<rows> 件(<file>)".
bool SaveSiteMapPage(TCrawlContext& c, std::string& message);
