#pragma once
// The crawl window's flow without a display: a crawl's start from the
// context (StartTansaku), its end (EndSite: the crawl log, the link tree's
// records, the tree file, the search index, the continuous search, the
// removal of the empty folders this crawl made, the window's close), the
// crawl log and the window's stored settings. The window (or a test) binds
// the engine and gives the hooks of the main window and the dialog; it
// makes this object the engine's view.
#include <functional>
#include <string>

#include "shared/core/DateTime.h"
#include "sitebuilder/checker/HttpEngine.h"
#include "sitebuilder/site/SiteModel.h"

namespace reg {
class TRegIniFile;
}

// The crawl window's values outside the crawl context.
struct TSiteWindowSettings {
    bool CkAutoClose = true;     // "探索終了後に自動的に画面を閉じる"
    bool CheckRenzoku = false;   // "連続サーチ"
    int SpHostMax = 1000;        // "対象ホスト数"
    int SpMailMax = 1000;        // "メールアドレス数"
    bool CheckALL = true;        // "ALL"
    int ListWidths[kResultCols] = {};  // the list's column widths (-1: default)
};

// Reads the crawl window's settings (section "Setting"): check boxes stored
// as 1 or 7 are ticked only for 1.
void LoadSiteSettings(reg::TRegIniFile& r, TCrawlSettings& s, TSiteWindowSettings& w);
// Writes the values written when the window closes (`closing`) or by
// "条件保存".
void SaveSiteSettings(reg::TRegIniFile& r, const TCrawlSettings& s, const TSiteWindowSettings& w, bool closing);

class TSiteCrawl : public THttpEngineView {
public:
    explicit TSiteCrawl(TCrawlContext& c);

    TCrawlContext& c;
    TSiteWindowSettings w;
    // The engine of the crawl (bound by the window; a test makes its own).
    THttpEngine* engine = nullptr;
    // Tree tag 0's records live here (nullptr: no tree is made).
    TSiteModel* model = nullptr;
    // The crawl log "MlSite.log" in Log below the program folder.
    std::string logFile;
    std::function<TDateTime()> now = [] { return Now(); };

    // ---- Hooks ----
    // Before the engine starts: the window makes its engine and client
    // ready (Bind, SetInitHTTP) and may give a new engine.
    std::function<void()> prepare;
    // The main window builds tree tag 0's view (MakeLinkTree).
    std::function<void()> makeLinkTree;
    // Writes tree tag 0's file; default: the model's SaveTreeRecord.
    std::function<bool(std::string&)> saveTree;
    // The dialog's "高速検索ＤＢ作成" is ticked (read at the end).
    std::function<bool()> wantsIndex;
    // The main window's index build of tree tag 0 (MakeNamazu).
    std::function<bool(std::string&)> makeNamazu;
    // The dialog's status panel 1.
    std::function<void(const std::string&)> endMessage;
    // The continuous search's pause (the window keeps answering).
    std::function<void(int ms)> pause;
    // Closes the crawl window.
    std::function<void()> close;
    // Forwarded engine events for the window.
    std::function<void()> changed;
    std::function<void(int, const std::string&)> slotPanel;
    // The connection viewer's memos: a slot's body and header, a line of
    // the URL list.
    std::function<void(int, const std::string&)> slotPage, slotHeader;
    std::function<void(const std::string&)> listMemo;

    // The label of the last start (log window only).
    std::string label;
    int EndCount() const { return ends_; }

    // Starts a crawl from the context: false when nothing started (an empty
    // or media start URL, a missing start file, an unsafe site identifier).
    bool StartTansaku(const std::string& label);
    bool PerformCheck(const std::string& startUrl, const std::string& label);
    void SetBeginHTTP(const std::string& startUrl, const std::string& label);
    // The crawl's root folder handed to the link-tree records.
    std::string RootFolder() const;
    // Appends the crawl's two lines to the crawl log (the folder made when
    // missing); false with status panel 2 set when it cannot be written.
    bool SaveLog();
    // Removes, deepest first, the empty folders this crawl made below the
    // exploration folder.
    void RemoveCreatedDirs();

    // THttpEngineView
    void EndSite(const std::string& reason) override;
    void ListChanged() override;
    void SlotPanel(int slot, const std::string& text) override;
    void SlotPage(int slot, const std::string& text) override;
    void SlotHeader(int slot, const std::string& text) override;
    void ListMemo(const std::string& line) override;

private:
    int ends_ = 0;
};

// The crawl log's two lines of a crawl (without line ends).
std::string SiteLogHead(const std::string& labelDomain, TDateTime when);
std::string SiteLogCounts(const TResultList& l);
