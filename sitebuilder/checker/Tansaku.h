#pragma once
// Filling the crawl's result list: the links of one fetched or read page are
// taken tag by tag and each is listed as a row (made absolute in a URL crawl,
// converted against the local folders in a folder crawl), within the link and
// depth limits, without duplicates and only for the kinds selected; and the
// commands of the list. Links whose scheme is not http, https, ftp or mailto
// ("javascript:", "data:" ...) are dropped like links that are only an
// anchor.
#include <string>

#include "sitebuilder/checker/CrawlContext.h"

// Extracts the links of the page the slot fetched (its row: the slot's
// index): the row's title, "FRAME" for a frameset, then Addlink for every
// "href" (with its anchor text, cut to 60 characters), "src" and
// "background" value. flgKaiseki is clear at every end.
void TansakuSource(TCrawlContext& c, int slot, const std::string& page);

// Lists one link found on the slot's page (`index`: its kind index). The
// start URL is listed on an empty list as if slot 0 had found it.
void Addlink(TCrawlContext& c, int slot, const std::string& link, const std::string& linkText, int& index);

// The number of "/" after glStartDir (found without regard to case) in the
// URL; 0 when it does not hold glStartDir.
int GetDirDepth(const TCrawlContext& c, const std::string& url);
// The URL up to and including its last "/"; empty without one.
std::string GetStartROOT(const std::string& url);
// Folder crawls: the link's file name and its folder part below the base
// folder (the parent's save name, unless the link is from the site's root or
// an address of the base URL).
void ConvDirPath(TCrawlContext& c, const std::string& parentSaveName, std::string& link, std::string& fileName,
                 std::string& folderPart);
// URL crawls: a row's caption is the URL, the case of scheme and host
// ignored (UrlCaseKey).
bool ExistsURLLink(const TCrawlContext& c, const std::string& url);
// Folder crawls: VisitedList holds the lower-cased full name.
bool IsVisited(const TCrawlContext& c, const std::string& fullName);

// ---- Commands of the list ----

// Enter / double click: opens a row's URL with the system's program. Only
// "http://" and "https://" addresses, and in a folder crawl a file below the
// crawl root, are opened; false with a message for anything else.
bool OpenListedURL(const TCrawlContext& c, int row, std::string& message);
// "エディター": starts the editor program of the settings with
// EditRoot/<folder><caption> as its one argument, or without an editor
// opens the file with the desktop's opener; nothing (false) for a caption
// holding "/" or a path outside EditRoot.
bool OpenInEditor(const TCrawlContext& c, const std::string& caption, const std::string& folder,
                  std::string& message);
// "エディター（親）": OpenInEditor on the row whose "No" is the row's "親".
bool OpenParentInEditor(const TCrawlContext& c, int row, std::string& message);
