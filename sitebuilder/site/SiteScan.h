#pragma once
// The scan of a folder site in two halves: listing the folder (the slow
// part, with the folder view that opens every untitled page for its title)
// runs apart from the window's model, on a model of its own, calling a pump
// hook as it goes so that the window can let its pending messages run; the
// records are then made from the same lines in the window's model.
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/site/SiteKinds.h"
#include "sitebuilder/site/SiteViews.h"

// A scan done without touching the window or its model: the lines, the
// message of the read, the folder view's nodes and the log lines, for the
// window to apply. `pump` runs for every folder entry, every 64 lines of
// records and every record of the folder view; whatever it lets run sees
// the window's model as it was before the scan.
struct TFolderScan {
    bool ok = false;
    std::string root, message;
    std::vector<std::string> list;
    std::vector<TTreeNode> nodes;
    std::vector<std::string> log;
};
TFolderScan ScanFolderApart(int a, const std::string& base, const std::string& identifier, const TSozaiKinds& kinds,
                            const std::function<void()>& pump = nullptr);
