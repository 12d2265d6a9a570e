// The site builder's tree files: a site's tree file and a model tree read as
// the frame reads them, each turned into the node lists its tree views show
// and the paths of its members resolved; the site's tree is then saved
// (under its identifier, record 0's title) and read once more, as after a
// change.
// Parts: 0 the site's tree file "Site/s_0.tre", 1 the model tree
// "Site/SiteKinou_3.tre".
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/fs/Fs.h"
#include "sitebuilder/site/SiteModel.h"
#include "sitebuilder/site/SitePath.h"
#include "sitebuilder/site/SiteViews.h"

namespace {

unsigned Walk(const TSiteModel& model, int a) {
    unsigned seen = 0;
    TStyleFilter all;
    for (int kind = 1; kind <= 4; ++kind) all.SetKind(kind, true);
    for (const TStyleFilter& f : {TStyleFilter(), all}) {
        seen += static_cast<unsigned>(LinkTreeNodes(model, a, f).size());
        seen += static_cast<unsigned>(SozaiTreeNodes(model, a, f).size());
    }
    seen += static_cast<unsigned>(KinouTreeNodes(model, a).size());
    const TSiteRoots roots = model.Roots(a, kfuzz::Root() + "/Site");
    for (const int i : model.VisibleOrder(a)) {
        std::string path, message;
        seen += ResolveMember(model.Rec(a, i), roots, path, message);
        seen += static_cast<unsigned>(model.Children(a, i).size());
    }
    return seen;
}

}  // namespace

// Keeps what the harness looked at from being optimised away.
volatile unsigned gSeen = 0;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 2);
    const std::string userDir = kfuzz::Root() + "/User/taro";
    static const bool once = pfs::MakeDirs(userDir + "/Site");
    (void)once;
    kfuzz::Put(userDir + "/Site/s_0.tre", parts[0]);
    kfuzz::Put(userDir + "/Site/SiteKinou_3.tre", parts[1]);

    TSiteModel model;
    model.sysRoot = kfuzz::Root();
    model.pbUserDir = userDir;
    model.user = "taro";
    unsigned seen = 0;
    model.log = [&seen](const std::string& line) { seen += static_cast<unsigned>(line.size()); };
    std::string base, message;
    if (model.ReadSiteList(1, "s", false, base, message)) {
        seen += Walk(model, GetSx(1));
        // The file is named by the site's identifier, record 0's title.
        const std::string saved = model.TreeFilePath(GetSx(1));
        const std::string id = model.Rec(GetSx(1), 0).AcTitle;
        if (model.SaveTreeRecord(1, message) == TSaveResult::Saved && model.ReadSiteList(1, id, false, base, message))
            seen += Walk(model, GetSx(1));
        if (!saved.empty()) kfuzz::Drop(saved);
    }
    if (model.ReadSiteList(3, "SiteKinou_3", true, base, message)) seen += Walk(model, 3);
    seen += static_cast<unsigned>(ModelListRows(model).size());
    gSeen = seen;
    return 0;
}
