#pragma once
// The frame's "ｱｯﾌﾟﾛｰﾄﾞ": in site mode the site goes to the provider window;
// in entry mode the settings window's upload of the current entry, listing
// the members of the current AP folder.
#include <string>

class TFrame;
struct TProviderSite;

class TFrameUpload {
public:
    explicit TFrameUpload(TFrame& frame) : frame_(frame) {}

    // The provider window on the site's server folder (empty when the site
    // list does not hold it); its entry upload and site choice come back here.
    void SiteUpload(const std::string& site);
    // The settings window's transfer tab on the current entry, upload
    // direction, with the current member's AP folder listed.
    void EntryUpload();
    // The provider window's "サイト名": the site list chooses (false when
    // cancelled); the first site box is refilled with the published sites.
    bool ChooseProviderSite(TProviderSite& site);

private:
    TFrame& frame_;
};
