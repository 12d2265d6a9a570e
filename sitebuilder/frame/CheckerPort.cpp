/*
 * Keeps one registered pointer for each direction between frame and checker, and the null objects
 * that answer while a pointer is null. Callers fetch the current side through SiteCheckerPort or
 * CheckerFrame and need no null test on the result itself. Refused calls return false, and the
 * checker side's message parameters then get a text for the user.
 */
#include "sitebuilder/frame/CheckerPort.h"

namespace {

TNoSiteChecker gNoChecker;
// Not owned: the setters only store the address, so whoever registers an object must pass nullptr
// before destroying it.
TSiteCheckerPort* gChecker = nullptr;
TNoCheckerFrame gNoFrame;
TCheckerFrame* gFrame = nullptr;

}  // namespace

// Chosen anew at each call; a reference kept by a caller does not follow a later registration.
TSiteCheckerPort& SiteCheckerPort() { return gChecker ? *gChecker : gNoChecker; }
void SetSiteCheckerPort(TSiteCheckerPort* port) { gChecker = port; }

bool TNoSiteChecker::LoadSavePath(const std::string&, std::string&, std::string&) { return false; }

// Emptied so that a caller reusing its string cannot take an earlier path for the answer.
bool TNoSiteChecker::GetSavePath(const std::string&, std::string& localPath) {
    localPath.clear();
    return false;
}

bool TNoSiteChecker::KensakuExec(int, int, std::string& message, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {
    // KensakuKekka hands this list out by mutable reference, so it is emptied again in case a
    // caller has filled it.
    noHits_.clear();
    message = "サイト検索はまだ使えません";
    return false;
}

std::vector<TKensakuHit>& TNoSiteChecker::KensakuKekka() { return noHits_; }

bool TNoSiteChecker::GetNamazuRcFile(bool, const std::string&, std::string& fileName, const std::string&) {
    fileName.clear();
    return false;
}

// With no return value, the three emptied strings are the only sign that nothing was split.
void TNoSiteChecker::BunkaiEntryFileName(const std::string&, std::string& user, std::string& userEntry,
                                           std::string& entry) {
    user.clear();
    userEntry.clear();
    entry.clear();
}

bool TNoSiteChecker::ShowFormPath() { return false; }

bool TNoSiteChecker::ShowFormSite() { return false; }
bool TNoSiteChecker::ShowFormTansaku() { return false; }

bool TNoSiteChecker::ShowTansaku(const TTansakuRequest&, std::string& message) {
    message = "サイト探索はまだ使えません";
    return false;
}

bool TNoSiteChecker::SiteMapImages() { return false; }

bool TNoSiteChecker::ShowSiteMap(const std::string&, const std::string&, const std::string&, std::string& message) {
    message = "サイトマップ画面はまだ使えません";
    return false;
}

bool TNoSiteChecker::ShowFormTree() { return false; }

bool TNoSiteChecker::ShowAddDB(const std::string&, std::string& message) {
    message = "検索ＤＢ作成画面はまだ使えません";
    return false;
}

TCheckerFrame& CheckerFrame() { return gFrame ? *gFrame : gNoFrame; }
void SetCheckerFrame(TCheckerFrame* frame) { gFrame = frame; }

bool TNoCheckerFrame::Available() const { return false; }
// Callers must test this pointer and SiteModel's before use.
TSetupModel* TNoCheckerFrame::Settings() { return nullptr; }
TSiteModel* TNoCheckerFrame::SiteModel() { return nullptr; }
void TNoCheckerFrame::MakeLinkTree() {}
bool TNoCheckerFrame::SaveLinkTree(std::string&) { return false; }
void TNoCheckerFrame::PrepareCrawl() {}
void TNoCheckerFrame::AddSiteName(const std::string&) {}
void TNoCheckerFrame::SetIndexMode(int) {}
void TNoCheckerFrame::SetIndexServerRoot(const std::string&) {}
bool TNoCheckerFrame::MakeLinkTreeIndex(std::string&) { return false; }
bool TNoCheckerFrame::MakeFolderIndex(const std::string&, std::string&) { return false; }
