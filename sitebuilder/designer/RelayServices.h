/*
 * Forwards each frame service below to one underlying object, with arguments and results
 * unchanged. A derived class overrides single methods and inherits the forwarding for the rest; an
 * override may still call the inherited method to let the call through. The target is fixed at
 * construction, which makes the moment of creation part of the contract.
 */
#pragma once
// Frame services for tests that watch a few calls: every call goes on to the
// services registered when the relay was made (the running frame's), so a
// test overrides only the calls it watches or answers.
#include "sitebuilder/frame/EntryDesignerPort.h"

// A virtual added to TFrameServices needs a forwarder here too, or it stops at the relay instead
// of reaching base_. `override` makes the compiler reject a forwarder whose signature no longer
// matches.
class TRelayServices : public TFrameServices {
public:
    bool Available() const override { return base_.Available(); }
    // user and entry are passed on by reference, so what the base writes into them lands in the
    // caller's own strings.
    bool ChooseEntry(int mode, std::string& user, std::string& entry) override {
        return base_.ChooseEntry(mode, user, entry);
    }
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override {
        base_.ShowHelp(mode, subject, topic);
    }
    void ShowWizard() override { base_.ShowWizard(); }
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) override {
        base_.KanniHenshuu(user, entry, window);
    }
    bool SaveAllSiteList(std::string& message) override { return base_.SaveAllSiteList(message); }
    bool DownloadEntry(const std::string& user, const std::string& entry, std::string& message) override {
        return base_.DownloadEntry(user, entry, message);
    }
    void SetIndexJouken(bool fontButtons) override { base_.SetIndexJouken(fontButtons); }
    void SetFontStyles(bool bold, bool italic, bool underline) override {
        base_.SetFontStyles(bold, italic, underline);
    }
    void ShowLayout() override { base_.ShowLayout(); }
    void WizardStatus(const std::string& text) override { base_.WizardStatus(text); }
    void ShowToolBars(bool visible) override { base_.ShowToolBars(visible); }
    bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                    std::string& input) override {
        return base_.GuideValue(window, item, column, koumoku, input);
    }
    // The base's pointer is returned as it is, null included; the relay owns none of the objects
    // it hands out.
    TSetupModel* Settings() override { return base_.Settings(); }
    void ShowSettingsUserTab() override { base_.ShowSettingsUserTab(); }
    void ShowSettingsKaisekiTab() override { base_.ShowSettingsKaisekiTab(); }
    void SetSettingsStatus(const std::string& text) override { base_.SetSettingsStatus(text); }
    // Without an override this reaches the running frame, so a test that wants no browser must
    // answer the call itself.
    void OpenBrowser(const std::string& url, bool second) override { base_.OpenBrowser(url, second); }
    void TransferEntryChanged(const std::string& entry) override { base_.TransferEntryChanged(entry); }
    std::string UserRoot() override { return base_.UserRoot(); }
    std::string User() override { return base_.User(); }
    void UserChanged(const std::string& user) override { base_.UserChanged(user); }
    TColorList* Colors() override { return base_.Colors(); }
    QWidget* Owner() override { return base_.Owner(); }
    TEntryWindow* CurrentWindow() override { return base_.CurrentWindow(); }
    TEntryWindow* SlotWindow(int index) override { return base_.SlotWindow(index); }
    void SetCurrentSlot(int slot) override { base_.SetCurrentSlot(slot); }
    void ShowMainCaption() override { base_.ShowMainCaption(); }
    bool ShowEntry(const std::string& user, const std::string& entry, std::string& message) override {
        return base_.ShowEntry(user, entry, message);
    }
    TEntryWindow* NewEntryWindow(std::string& message) override { return base_.NewEntryWindow(message); }
    void RememberEntry(const std::string& user, const std::string& entry) override {
        base_.RememberEntry(user, entry);
    }
    void SetPanel(int i, const std::string& text) override { base_.SetPanel(i, text); }
    void ShowDebugButtons() override { base_.ShowDebugButtons(); }
    QToolBar* ItemToolBar() override { return base_.ItemToolBar(); }
    void EnableColumnCopy(bool on) override { base_.EnableColumnCopy(on); }
    void CloseFrame() override { base_.CloseFrame(); }
    void StartSiteDrag(QWidget* source, int tag, int record) override { base_.StartSiteDrag(source, tag, record); }
    void RunCopyDrag(QWidget* source, QMimeData* data) override { base_.RunCopyDrag(source, data); }

private:
    // Bound once, when the relay is constructed. Create the relay before registering it: created
    // afterwards, base_ could refer to another relay or to whatever is registered by then. The
    // services it refers to must outlive the relay. Calls the base makes on itself go to its own
    // methods, so an override here doesn't see them.
    TFrameServices& base_ = FrameServices();
};
