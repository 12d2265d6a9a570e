/*
 * Runs the listing, the records and the tree nodes in that order on a scratch model, since each
 * step reads what the one before left; a failed listing returns early.
 */
#include "sitebuilder/site/SiteScan.h"

#include "sitebuilder/site/SiteModel.h"

TFolderScan ScanFolderApart(int a, const std::string& base, const std::string& identifier, const TSozaiKinds& kinds,
                            const std::function<void()>& pump) {
    TFolderScan scan;
    TSiteModel scratch;  // no log: the window's model makes the records again
    scan.ok = ListFolderSite(base, kinds, scan.root, scan.list, scan.message, pump);
    if (!scan.ok) return scan;
    scratch.SiteListToArRecord(a, scan.list, scan.root, identifier, kinds, pump);
    // The text needs the number of records made, so it is set after them.
    scan.message = FolderSiteMessage(scan.root, scratch.Count(a));
    scan.nodes = FolderTreeNodes(scratch, a, scan.root, [&scan](const std::string& s) { scan.log.push_back(s); }, pump);
    return scan;
}
