#pragma once
// The crawler's rules about URLs: a link's kind, whether a kind is listed and
// fetched, whether a link belongs to the crawl, which waiting row a free slot
// takes next, and where a fetched page is saved. The rules keep no state of
// their own; they read the crawl context at every call. Save names are paths
// relative to the save root with "/" ("bn/user!entry.htm").
#include <string>

#include "sitebuilder/checker/CrawlContext.h"

// The kind table: sixteen kinds (index 0 to 15) of three extension slots each.
struct TKindEntry {
    const char* name;
    const char* ext[3];
};
extern const TKindEntry kKindTable[kKinds];

// True when the lower-cased URL holds one of the entry programs' patterns
// ("mordaunt.cgi?parm=" ...).
bool IsEntryLink(const std::string& url);

// The kind of a URL: "HTML" for a trailing "/", "MAIL" for "mailto:",
// "ENTRY" for an entry link, else by the extension after the last "." (up to
// the first "?") looked up in the 48 slots in order (an empty extension is
// "HTML"); index 0 and the empty name when nothing matches.
void StyleCheck(const std::string& url, int& index, std::string& name);

// The kind's box is ticked; always true for 10 and 15 (no box).
bool IsKindSelected(const TCrawlContext& c, int index);
// Rows of the kind are fetched (in a URL crawl every image, in a folder
// crawl images with "画像存在チェック"; "CGI" with "CGI を展開する").
bool IsExpandable(const TCrawlContext& c, const std::string& name);
// The URL lies inside the crawled site.
bool IsNaibuLink(const TCrawlContext& c, const std::string& url);
// The link belongs to the crawl (the eleven rules in order); gives the kind.
bool HyoukaURL(TCrawlContext& c, int row, const std::string& url, const std::string& fullName, std::string& name,
               int& index);
// Takes the first waiting row the rules allow for `slot`: its URL to fetch
// and its kind; every row passed over on the way ends "----", so no row is
// left waiting once this is false. A URL crawl takes rows without a kind.
bool GetNextSiteURL(TCrawlContext& c, int slot, std::string& url, std::string& kind);

// The save root of a URL crawl: glSiteDir, or glSiteDir/<site identifier>
// when glSiteDir's last component is "Site" and not the identifier.
std::string SaveRoot(const TCrawlContext& c);

// The save name of a listed URL (URL crawls), its folders created below the
// save root. Every component of the path and the query is cleaned ("." and
// ".." dropped; "/", "\", ":" and control characters replaced by "_"); a name
// that would not lie below the save root, a URL without "http://" or without
// a path, and an entry page whose user or entry is no bare name get an empty
// name (true). False when a folder cannot be created.
bool PrepareSaveFile(TCrawlContext& c, const std::string& url, std::string& name);

// The save name of an entry page of a folder crawl: "_Ez/<user>!<entry>.htm",
// the folder made below EditTarget; empty when the user or the entry is no
// bare name.
std::string ConvEntrySaveFile(TCrawlContext& c, const std::string& url);

// The form in which two URLs of a URL crawl are compared: the scheme and the
// host (with its port) lower-cased, the path and the query as they are.
std::string UrlCaseKey(const std::string& url);

// Small text helpers of the rules.
bool ContainsNoCase(const std::string& text, const std::string& sub);
