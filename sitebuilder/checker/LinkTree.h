#pragma once
// The member records of the link tree (tree tag 0) rebuilt from the crawl's
// result list, at the end of a crawl and on "Map(&M)". Each row's record
// hangs on the record of the row whose "No" is its "親" (record 0, the site,
// when there is none), so the tree is right in any list order and below
// entries that added records of their own. Stored paths follow the site
// model: a leading "/" is relative to the site's root, a folder below the
// system root is stored as "$SYSROOT/...".
#include <string>

#include "sitebuilder/checker/CrawlContext.h"
#include "sitebuilder/site/SiteModel.h"

// Record type of a kind name: "HTML" 1, "GIF"/"JPEG"/"PNG" 2, "ENTRY" 3, any
// other (the empty name too) 5.
int GetRecordKind(const std::string& kindName);

// Replaces tree tag 0's records with the site record and one record per row
// (an entry's files and programs below its record). False, nothing changed,
// for an empty list. `rootName` is only logged.
bool MakeRecord(TCrawlContext& c, TSiteModel& m, const std::string& startURL, const std::string& rootName,
                const std::string& rootPath);
