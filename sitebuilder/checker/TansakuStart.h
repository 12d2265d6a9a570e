#pragma once
// The site exploration dialog without a display: its values, their stored
// form, and its start, which prepares the folders and the crawl context and
// hands over to the crawl (TSiteCrawl). Local paths use "/".
#include <functional>
#include <string>

#include "sitebuilder/checker/PathTable.h"
#include "sitebuilder/checker/SiteCrawl.h"

struct TTansakuValues {
    std::string EditSiteName, EditSaveDir, EditKensakuDir = "_NZ", EditRoot, EditHTML, EditPath, EditHost;
    std::string EditURL = "http://";
    int PageCon = 0;  // 0 folder exploration, 1 URL exploration
    int SpKaisou = 1;
    bool CkJouchou = true, CkDownHTML = true, CkDownImage = true, CkNamazu = false, CkGazou = false,
         CkCGIExpand = false, CheckURL = false, CheckPath = false;
    std::string siteId;  // the site identifier (set by the caller)
    int siteType = 0;    // 0 "ﾌｫﾙﾀﾞｰ", 1 "HTML", 2 "URL"

    void Load(reg::TRegIniFile& r);
    void Save(reg::TRegIniFile& r) const;
};

// The exploration folder of a URL exploration: the save folder, or the save
// folder + "/" + identifier when its last component is "Site" (and not the
// identifier); empty when the identifier is no bare name.
std::string ExplorationFolder(const std::string& saveDir, const std::string& siteId);
// The base URL of a folder exploration: lower-cased, ending in "/".
std::string BaseUrlOf(const std::string& path);

// The dialog prepared for a site by the main window (TansakuJikkou): type 1
// (a local HTML file `base`) opens the folder page with the file's folder as
// base and save folder and its name as start HTML; other types open the URL
// page with `base` as base and save folder. `start` is the start URL and the
// base URL.
void PrepareTansaku(TTansakuValues& v, int type, const std::string& site, const std::string& id, bool index,
                    const std::string& base, const std::string& start);
// On show: an empty host takes the settings' host; without an indexer folder
// the index box is cleared.
void ShowTansakuValues(TTansakuValues& v, const std::string& settingsHost, const std::string& namazuDir);

struct TTansakuHooks {
    // The site-name input box: false on cancel.
    std::function<bool(std::string& name)> askSiteName;
    std::function<void(const std::string&)> message;
    // The main window's tree clearing, tree page and site management mode.
    std::function<void()> prepareMainWindow;
    // Shows the crawl window.
    std::function<void()> showCrawlWindow;
    // Adds the site name to the main window's site list.
    std::function<void(const std::string&)> addSite;
};

// The start ("探索実行(&G)"): false when it stopped before the hand-over.
// `status` receives the text of the dialog's status bar; `started` whether
// a crawl began.
bool TansakuStart(TTansakuValues& v, TSiteCrawl& crawl, const TPathTable* paths, const TTansakuHooks& h,
                  std::string& status, bool* started = nullptr);
