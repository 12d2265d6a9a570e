#pragma once
// The site checker as the frame sees it (TSiteCheckerPort): the program
// registers it before the frame starts.
#include "sitebuilder/checker/Kensaku.h"
#include "sitebuilder/frame/CheckerPort.h"

class TSiteChecker : public TSiteCheckerPort {
public:
    bool LoadSavePath(const std::string& userDir, std::string& rootPath, std::string& emptyKeyPath) override;
    bool GetSavePath(const std::string& urlPath, std::string& localPath) override;
    bool KensakuExec(int kind, int resultForm, std::string& message, const std::string& siteUrl,
                     const std::string& keyword, const std::string& siteId, const std::string& indexDir) override;
    std::vector<TKensakuHit>& KensakuKekka() override;
    bool GetNamazuRcFile(bool inIndexDir, const std::string& indexDir, std::string& fileName,
                         const std::string& siteId) override;
    void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                             std::string& entry) override;
    bool ShowFormPath() override;
    bool ShowFormSite() override;
    bool ShowFormTansaku() override;
    bool ShowTansaku(const TTansakuRequest& request, std::string& message) override;
    bool ShowAddDB(const std::string& folder, std::string& message) override;
    bool SiteMapImages() override;
    bool ShowSiteMap(const std::string& userDir, const std::string& siteId, const std::string& mapFile,
                     std::string& message) override;
    bool ShowFormTree() override;
};

// Registers the one checker of the program with the frame.
void RegisterSiteChecker();

// The search's settings from the site builder's stored ones (the searcher's
// folder, the front program's path) with the system root given.
TKensakuSettings KensakuSettings(const std::string& sysRoot);

// The command-line search mode of the program (IsKensakuCommandLine), run
// before any window exists: the stored settings, the log on standard error.
int RunKensakuCommandLine(const std::vector<std::string>& args);
