#include "sitebuilder/frame/CheckerPort.h"

namespace {

TSiteCheckerPort gNoChecker;
TSiteCheckerPort* gChecker = nullptr;
TCheckerFrame gNoFrame;
TCheckerFrame* gFrame = nullptr;

}  // namespace

TSiteCheckerPort& SiteCheckerPort() { return gChecker ? *gChecker : gNoChecker; }
void SetSiteCheckerPort(TSiteCheckerPort* port) { gChecker = port; }

bool TSiteCheckerPort::LoadSavePath(const std::string&, std::string&, std::string&) { return false; }

bool TSiteCheckerPort::GetSavePath(const std::string&, std::string& localPath) {
    localPath.clear();
    return false;
}

bool TSiteCheckerPort::KensakuExec(int, int, std::string& message, const std::string&, const std::string&,
                                   const std::string&, const std::string&) {
    noHits_.clear();
    message = "サイト検索はまだ使えません";
    return false;
}

std::vector<TKensakuHit>& TSiteCheckerPort::KensakuKekka() { return noHits_; }

bool TSiteCheckerPort::GetNamazuRcFile(bool, const std::string&, std::string& fileName, const std::string&) {
    fileName.clear();
    return false;
}

void TSiteCheckerPort::BunkaiEntryFileName(const std::string&, std::string& user, std::string& userEntry,
                                           std::string& entry) {
    user.clear();
    userEntry.clear();
    entry.clear();
}

bool TSiteCheckerPort::ShowFormPath() { return false; }

bool TSiteCheckerPort::ShowFormSite() { return false; }
bool TSiteCheckerPort::ShowFormTansaku() { return false; }

bool TSiteCheckerPort::ShowTansaku(const TTansakuRequest&, std::string& message) {
    message = "サイト探索はまだ使えません";
    return false;
}

bool TSiteCheckerPort::SiteMapImages() { return false; }

bool TSiteCheckerPort::ShowSiteMap(const std::string&, const std::string&, const std::string&, std::string& message) {
    message = "サイトマップ画面はまだ使えません";
    return false;
}

bool TSiteCheckerPort::ShowFormTree() { return false; }

bool TSiteCheckerPort::ShowAddDB(const std::string&, std::string& message) {
    message = "検索ＤＢ作成画面はまだ使えません";
    return false;
}

TCheckerFrame& CheckerFrame() { return gFrame ? *gFrame : gNoFrame; }
void SetCheckerFrame(TCheckerFrame* frame) { gFrame = frame; }

bool TCheckerFrame::Available() const { return false; }
TSetupModel* TCheckerFrame::Settings() { return nullptr; }
TSiteModel* TCheckerFrame::SiteModel() { return nullptr; }
void TCheckerFrame::MakeLinkTree() {}
bool TCheckerFrame::SaveLinkTree(std::string&) { return false; }
void TCheckerFrame::PrepareCrawl() {}
void TCheckerFrame::AddSiteName(const std::string&) {}
void TCheckerFrame::SetIndexMode(int) {}
void TCheckerFrame::SetIndexServerRoot(const std::string&) {}
bool TCheckerFrame::MakeLinkTreeIndex(std::string&) { return false; }
bool TCheckerFrame::MakeFolderIndex(const std::string&, std::string&) { return false; }
