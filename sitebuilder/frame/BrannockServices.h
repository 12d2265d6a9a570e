#pragma once
// The services the frame offers the designer (TFrameServices): each call goes
// to the one window or part of the running frame that does it, and the
// designer's answers (a chosen entry) return to the window that asked.
// Without the frame every call answers as TNoFrameServices.
#include "sitebuilder/frame/EntryDesignerPort.h"

class TBrannockServices : public TFrameServices {
public:
    bool Available() const override;
    bool ChooseEntry(int mode, std::string& user, std::string& entry) override;
    void ShowHelp(int mode, const std::string& subject, const std::string& topic) override;
    void ShowWizard() override;
    void KanniHenshuu(const std::string& user, const std::string& entry, TEntryWindow* window) override;
    bool SaveAllSiteList(std::string& message) override;
    bool DownloadEntry(const std::string& user, const std::string& entry, std::string& message) override;
    void SetIndexJouken(bool fontButtons) override;
    void SetFontStyles(bool bold, bool italic, bool underline) override;
    void ShowLayout() override;
    void WizardStatus(const std::string& text) override;
    void ShowToolBars(bool visible) override;
    bool GuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku,
                    std::string& input) override;
    TSetupModel* Settings() override;
    void ShowSettingsUserTab() override;
    void ShowSettingsKaisekiTab() override;
    void SetSettingsStatus(const std::string& text) override;
    void OpenBrowser(const std::string& url, bool second) override;
    void TransferEntryChanged(const std::string& entry) override;
    std::string UserRoot() override;
    std::string User() override;
    void UserChanged(const std::string& user) override;
    TColorList* Colors() override;
    QWidget* Owner() override;
    TEntryWindow* CurrentWindow() override;
    TEntryWindow* SlotWindow(int index) override;
    void SetCurrentSlot(int slot) override;
    void ShowMainCaption() override;
    bool ShowEntry(const std::string& user, const std::string& entry, std::string& message) override;
    TEntryWindow* NewEntryWindow(std::string& message) override;
    void RememberEntry(const std::string& user, const std::string& entry) override;
    void SetPanel(int i, const std::string& text) override;
    void ShowDebugButtons() override;
    QToolBar* ItemToolBar() override;
    void EnableColumnCopy(bool on) override;
    void CloseFrame() override;
    void StartSiteDrag(QWidget* source, int tag, int record) override;
    void RunCopyDrag(QWidget* source, QMimeData* data) override;
};

// The frame's services registered for the designer, and taken back.
void RegisterBrannockServices();
void UnregisterBrannockServices();
