#pragma once
// The site map tree page: the ".map" lines of a site (written by the frame's
// "サイトマップ") drawn as a preformatted tree with box-drawing characters,
// one line per page, in link mode each line a link to its page inside an HTML
// frame. No display: the site map window shows the lines it gives.
// Texts are Shift_JIS.
//
// The ".map" file: line 1 "#<site URL><TAB><local base folder>", then one
// line per node "<level><TAB><text><TAB><NAME><TAB><PATH>" (level 1 for the
// top nodes), and the last line "0".
#include <functional>
#include <string>
#include <vector>

#include "shared/core/HtmlTag.h"  // kPgmEntry

// One line of the ".map" file after line 1.
struct TSiteMapNode {
    int level = 0;
    std::string text, name, path;
};

// What GenSiteMap draws with, besides the map file.
struct TSiteMapOptions {
    // "リンクを表示": links and the page frame together.
    bool link = false;
    // Replaces the site URL of line 1 when not empty.
    std::string siteUrl;
    // Search mode: the title line names the keyword.
    std::string keyword;
    // Empty: only line 1 is read (site URL and local folder), nothing drawn.
    std::string outName;
    // "背景色".
    std::string bgColor = "White";
    // The front program's path of the settings ("pgm_Entry"): "Parm=" links
    // are rewritten to it.
    std::string entryProgram = kPgmEntry;
    // Search mode: the 1-based rank of a node's page among the hits, 0 when
    // the page has none.
    std::function<int(const TSiteMapNode& node)> rank;
};

// The site map state, kept between calls (one per program: SiteMap()).
class TSiteMap {
public:
    std::string siteUrl;      // line 1's URL (or the override)
    std::string localFolder;  // line 1's folder, ending in "/"
    std::string mapFile;      // the file last given by the frame (ShowInit)
    bool searchMode = false;  // a search result map is drawn

    // Draws `mapFile` into `lines` (see the header). True with `lines`
    // replaced and message "サイトマップ作成完了 "; false with "ERR_READ :"
    // and the path when the file cannot be read (`lines` unchanged). With an
    // empty output name only line 1 is read, `lines` stays and the result is
    // true with an empty message.
    bool GenSiteMap(std::vector<std::string>& lines, const std::string& file, std::string& message,
                    const TSiteMapOptions& options);
};

TSiteMap& SiteMap();

// Reads the ".map" text: line 1 into `siteUrl` and `localFolder` ("/"
// appended), the other lines (the final "0" included) into `nodes`.
void ReadSiteMapText(const std::string& text, std::string& siteUrl, std::string& localFolder,
                     std::vector<TSiteMapNode>& nodes);

// The link of a node in link mode: NAME when it holds "http://", else PATH
// ("\" turned into "/") joined by "/" to NAME unless the path holds it
// already; a link holding "Parm=" is rewritten to the front program's path
// with "?Parm=<user>!<entry>" through the entry-address encoder (an encoded
// user or entry decoded first, so nothing is encoded twice), further
// parameters ("&...") kept as they stand.
std::string SiteMapLink(const TSiteMapNode& node, const std::string& entryProgram);
