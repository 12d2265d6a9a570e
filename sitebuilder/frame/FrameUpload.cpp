/*
 * Opens the window that fits the kind of upload and fills it from the frame's current state.
 * SiteUpload gives the provider window two callbacks, through which that window reaches
 * EntryUpload and ChooseProviderSite. EntryUpload hands the current entry and the member's lines
 * to the settings window's transfer.
 */
#include "sitebuilder/frame/FrameUpload.h"

#include "shared/gui/FeMemo.h"
#include "sitebuilder/frame/FeProvider.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/MenuCommands.h"
#include "sitebuilder/frame/SiteList.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

TProviderSite ProviderSite(const TSiteDef& d) {
    return TProviderSite{d.name, d.server, d.user, d.password, d.folder, d.basePath};
}

}  // namespace

void TFrameUpload::SiteUpload(const std::string& site) {
    WriteLog(".SiteUpload");
    TFormProvider* provider = EnsureFormProvider();
    // Both callbacks hold this object, which must therefore outlive their use by the provider
    // window.
    provider->SetEntryUpload([this] { EntryUpload(); });
    provider->SetSiteChooser([this](TProviderSite& chosen) { return ChooseProviderSite(chosen); });
    const TSiteList& list = EnsureFormSiteName()->Model();
    const int row = list.FindSite(site);
    if (row < 0) {
        provider->show();
        return;
    }
    provider->ShowSiteFolder(ProviderSite(list.Rows()[static_cast<std::size_t>(row)]));
}

bool TFrameUpload::ChooseProviderSite(TProviderSite& site) {
    TFormSiteName* f = EnsureFormSiteName();
    // Result 2 alone counts as cancelled, and the caller's site is then left as it was.
    if (f->exec() == 2) return false;
    frame_.SiteCommands()->RefillKeepingText(0, SiteKindWord(0));
    site = ProviderSite(f->Model().Held);
    return true;
}

void TFrameUpload::EntryUpload() {
    WriteLog(".EntryUpload");
    TFormSetup* setup = FormSetupWindow();
    if (!setup) return;
    TSetupTransfer& t = setup->Transfer();
    if (TEntryWindow* w = frame_.Slots().Current()) t.EntryChanged(w->Entry());
    t.SetDirection(0);
    std::vector<std::string> lines;
    const TSiteShow& show = *frame_.SiteShow();
    // The old list is cleared only once new lines were obtained; on failure it stays.
    if (SiteUploadLines(frame_.SiteTrees()->model, show.CurSX(), show.CurIX(), lines, WriteLog)) {
        t.CkListASP.clear();
        for (const std::string& line : lines) t.CkListASP.push_back({line, true});
    }
    // The refresh comes after entry, direction and list are set, so the window opens with all
    // three.
    setup->RefreshTransfer();
    setup->show();
}
