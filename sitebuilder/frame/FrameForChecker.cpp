/*
 * Lets the site checker work on the running frame through the TCheckerFrame interface. Calls that
 * need the frame look it up anew each time, so without one they answer false or null, or do
 * nothing. Tree work goes to the frame's site trees and index work to its site commands, while the
 * settings are the references given at registration. At most one adapter is held, and it is taken
 * from the port before it is destroyed.
 */
#include "sitebuilder/frame/FrameForChecker.h"

#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/frame/Frame.h"
#include "sitebuilder/frame/MainModel.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// Each call goes to the frame's part that does it; without a frame it
// answers as the unregistered port.
class TFrameForChecker : public TCheckerFrame {
public:
    TFrameForChecker(TSetupModel& setup, const TMainSettings& main) : setup_(setup), main_(main) {}

    bool Available() const override { return Frame() != nullptr; }
    TSetupModel* Settings() override { return &setup_; }
    TSiteModel* SiteModel() override { return Frame() ? &Frame()->SiteTrees()->model : nullptr; }
    void MakeLinkTree() override {
        if (TFrame* menu = Frame()) menu->SiteTrees()->MakeLinkTree(0);
    }
    bool SaveLinkTree(std::string& message) override {
        TFrame* menu = Frame();
        return menu && menu->SiteTrees()->SaveTree(0, message);
    }
    void PrepareCrawl() override {
        TFrame* menu = Frame();
        if (!menu) return;
        // The crawl's end replaces the emptied tree's records; they stay until then.
        TSiteTrees* trees = menu->SiteTrees();
        // Read before the page switch below, so the tree cleared is the one that was current until
        // then; a negative tag counts as tree 0.
        const int current = trees->curTG >= 0 ? trees->curTG : 0;
        trees->PageControl(0)->setCurrentIndex(0);
        menu->SetSiteMode(true);
        if (main_.CkSiteTree) trees->Tree(current)->clear();
    }
    void AddSiteName(const std::string& name) override {
        if (TSiteCommands* commands = Commands()) commands->AddSiteName(name);
    }
    void SetIndexMode(int mode) override {
        if (TSiteCommands* commands = Commands()) commands->glNamazuMode = mode;
    }
    void SetIndexServerRoot(const std::string& root) override {
        if (TSiteCommands* commands = Commands()) commands->glServerRoot = root;
    }
    bool MakeLinkTreeIndex(std::string& message) override {
        TSiteCommands* commands = Commands();
        return commands && commands->MakeNamazu(0, message);
    }
    bool MakeFolderIndex(const std::string& folder, std::string& message) override {
        TSiteCommands* commands = Commands();
        return commands && commands->ExecMakeNamazu(true, folder, message);
    }

private:
    // Null without a frame or when the frame gives no site commands; the callers test this one
    // pointer for both cases.
    static TSiteCommands* Commands() { return Frame() ? Frame()->SiteCommands() : nullptr; }

    TSetupModel& setup_;
    const TMainSettings& main_;
};

std::unique_ptr<TFrameForChecker> gFrameForChecker;

}  // namespace

void RegisterFrameForChecker(TSetupModel& setup, const TMainSettings& main) {
    // The former adapter is withdrawn first; otherwise the assignment below would destroy an
    // object the port still points to.
    UnregisterFrameForChecker();
    gFrameForChecker = std::make_unique<TFrameForChecker>(setup, main);
    SetCheckerFrame(gFrameForChecker.get());
}

void UnregisterFrameForChecker() {
    // The port is cleared only while it still holds this adapter, so one set by someone else
    // stays. With nothing registered, the whole call has no effect.
    if (gFrameForChecker && &CheckerFrame() == gFrameForChecker.get()) SetCheckerFrame(nullptr);
    gFrameForChecker.reset();
}
