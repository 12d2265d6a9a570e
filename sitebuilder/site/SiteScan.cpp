#include "sitebuilder/site/SiteScan.h"

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "sitebuilder/site/SiteModel.h"

bool ListFolderSite(const std::string& base, const TSozaiKinds& kinds, std::string& root,
                    std::vector<std::string>& list, std::string& message,
                    const std::function<void()>& pump) {
    root = pfs::Normalize(base);
    list.clear();
    if (root.empty() || root[0] != '/' || !pfs::IsDir(root)) {
        message = "フォルダーがありません: " + base;
        return false;
    }
    // Without kinds no file is listed: an extension no name can have keeps
    // FindFiles from listing every entry.
    const std::vector<std::string> exts = kinds.extents.empty() ? std::vector<std::string>{"/"} : kinds.extents;
    list.push_back(root + "/");
    int count = 0;
    FindFiles(true, true, root + "/*.*", "", exts, count, list, pump);
    return true;
}

std::string FolderSiteMessage(const std::string& root, int count) {
    return "読込完了 " + root + " :" + std::to_string(count) + "件";
}

TFolderScan ScanFolderApart(int a, const std::string& base, const std::string& identifier, const TSozaiKinds& kinds,
                            const std::function<void()>& pump) {
    TFolderScan scan;
    TSiteModel scratch;  // no log: the window's model makes the records again
    scan.ok = ListFolderSite(base, kinds, scan.root, scan.list, scan.message, pump);
    if (!scan.ok) return scan;
    scratch.SiteListToArRecord(a, scan.list, scan.root, identifier, kinds, pump);
    scan.message = FolderSiteMessage(scan.root, scratch.Count(a));
    scan.nodes = FolderTreeNodes(scratch, a, scan.root, [&scan](const std::string& s) { scan.log.push_back(s); }, pump);
    return scan;
}
