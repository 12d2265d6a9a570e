#pragma once
// The two seams between the frame and the site checker. The checker's
// display-free part links the site model, never the frame, and its windows
// link the frame: so the frame calls the checker only through
// TSiteCheckerPort, which the program registers before the frame starts.
// The checker's windows reach the frame (its settings, site trees and search
// index) only through TCheckerFrame, which the frame registers while it runs.
// Every call is pure; while a side is not registered its null implementation
// answers (TNoSiteChecker: no path list, no search, no window; TNoCheckerFrame:
// no frame).
#include <string>
#include <vector>

#include "sitebuilder/site/SiteServices.h"  // TKensakuHit

// What the exploration dialog is prepared with: the site's type (1 from a
// local page, 2 from a URL), name, identifier, base folder, start, and
// whether the index is built at the end of the crawl.
struct TTansakuRequest {
    int type = 0;
    std::string site, id, base, start;
    bool index = false;
};

class TSetupModel;
class TSiteModel;

// ---- Frame -> checker -------------------------------------------------------------------

class TSiteCheckerPort {
public:
    virtual ~TSiteCheckerPort() = default;

    // The path list "<userDir>SavePath.mst" (LoadSavePath): true when it was
    // read, with the local folders of the rows "/" and "" (empty key).
    virtual bool LoadSavePath(const std::string& userDir, std::string& rootPath, std::string& emptyKeyPath) = 0;
    // The local folder of a URL path (exact); false with it empty when the
    // list has no such row.
    virtual bool GetSavePath(const std::string& urlPath, std::string& localPath) = 0;

    // Runs the site search (検索) of `kind` for the keyword; false with a message.
    virtual bool KensakuExec(int kind, int resultForm, std::string& message, const std::string& siteUrl,
                             const std::string& keyword, const std::string& siteId, const std::string& indexDir) = 0;
    // The hits (結果) of the last search.
    virtual std::vector<TKensakuHit>& KensakuKekka() = 0;
    // The search configuration file of a site: false when there is none.
    virtual bool GetNamazuRcFile(bool inIndexDir, const std::string& indexDir, std::string& fileName,
                                 const std::string& siteId) = 0;
    // User, "user!entry" and entry of a static entry page's file name.
    virtual void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                                     std::string& entry) = 0;

    // Shows the path list window ("パス設定"); false when there is none.
    virtual bool ShowFormPath() = 0;
    // Shows the crawl window ("サイトチェック(&S)") and the site exploration
    // dialog ("サイト探索(&T)"), made on first use; false when there are none.
    virtual bool ShowFormSite() = 0;
    // Shows the site exploration (探索) dialog, made on first use; false when there is none.
    virtual bool ShowFormTansaku() = 0;

    // The exploration dialog prepared for a site (TansakuJikkou) and shown;
    // false with a message when there is none.
    virtual bool ShowTansaku(const TTansakuRequest& request, std::string& message) = 0;
    // The site map window: whether it shows images ("画像を表示"), and its
    // page shown for the map file of the site (ShowInit).
    virtual bool SiteMapImages() = 0;
    virtual bool ShowSiteMap(const std::string& userDir, const std::string& siteId, const std::string& mapFile,
                             std::string& message) = 0;
    // Shows the site map window ("サイトマップ(&M)"); false when there is none.
    virtual bool ShowFormTree() = 0;
    // The index folder list on the folder ("DB作成").
    virtual bool ShowAddDB(const std::string& folder, std::string& message) = 0;
};

// The checker that is not there.
class TNoSiteChecker : public TSiteCheckerPort {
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
    bool SiteMapImages() override;
    bool ShowSiteMap(const std::string& userDir, const std::string& siteId, const std::string& mapFile,
                     std::string& message) override;
    bool ShowFormTree() override;
    bool ShowAddDB(const std::string& folder, std::string& message) override;

private:
    std::vector<TKensakuHit> noHits_;
};

// The registered port (never nullptr: unregistered, TNoSiteChecker).
TSiteCheckerPort& SiteCheckerPort();
void SetSiteCheckerPort(TSiteCheckerPort* port);

// ---- Checker -> frame -------------------------------------------------------------------

class TCheckerFrame {
public:
    virtual ~TCheckerFrame() = default;

    // True while the frame runs; without it every call below does nothing
    // and answers false or nullptr.
    virtual bool Available() const = 0;
    // The settings model.
    virtual TSetupModel* Settings() = 0;
    // The model of the site trees.
    virtual TSiteModel* SiteModel() = 0;
    // The link tree (tag 0) drawn again from the model; saved (false with a message).
    virtual void MakeLinkTree() = 0;
    virtual bool SaveLinkTree(std::string& message) = 0;
    // Before a crawl: the first side's tree page in site mode, and with
    // "ツリー消去" the current tree's view emptied.
    virtual void PrepareCrawl() = 0;
    // A site name added to the site boxes.
    virtual void AddSiteName(const std::string& name) = 0;
    // The search index: its mode (1 from a local page, 2 from a URL) and
    // server root, its build for the link tree (tag 0) and for a folder.
    virtual void SetIndexMode(int mode) = 0;
    virtual void SetIndexServerRoot(const std::string& root) = 0;
    virtual bool MakeLinkTreeIndex(std::string& message) = 0;
    virtual bool MakeFolderIndex(const std::string& folder, std::string& message) = 0;
};

// The frame that is not there: false, nullptr, nothing done.
class TNoCheckerFrame : public TCheckerFrame {
public:
    bool Available() const override;
    TSetupModel* Settings() override;
    TSiteModel* SiteModel() override;
    void MakeLinkTree() override;
    bool SaveLinkTree(std::string& message) override;
    void PrepareCrawl() override;
    void AddSiteName(const std::string& name) override;
    void SetIndexMode(int mode) override;
    void SetIndexServerRoot(const std::string& root) override;
    bool MakeLinkTreeIndex(std::string& message) override;
    bool MakeFolderIndex(const std::string& folder, std::string& message) override;
};

// The registered frame (never nullptr: unregistered, TNoCheckerFrame).
TCheckerFrame& CheckerFrame();
void SetCheckerFrame(TCheckerFrame* frame);
