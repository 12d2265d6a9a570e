/*
 * Gives the frame one object through which it reaches the entry windows and dialogs of the
 * designer, knowing only the base class. The object holds no data of its own, so a single instance
 * serves however many windows are open. Calls that take no window act on the current one or on a
 * shared dialog.
 */
#pragma once
// The designer's side of the frame's port: the entry windows TFormMake in the
// frame's sub-windows, and the port calls built so far. The program registers
// it before the frame starts (RegisterEntryDesigner).
#include "sitebuilder/frame/EntryDesignerPort.h"

class TFormMake;

class TDesignerPort : public TEntryDesignerPort {
public:
    // The returned window belongs to its sub-window in area and goes with it on closing, so the
    // caller must not delete it. Slots count from 0.
    TEntryWindow* NewEntryWindow(int slot, QMdiArea* area) override;
    bool ReadEntryInWindow(const std::string& user, const std::string& entry, bool newWindow,
                           std::string& message) override;
    std::string CurrentUser() override;
    std::string CurrentEntry() override;
    std::string CurrentTitle() override;
    bool EntrySave(std::string& message) override;
    bool SaveEntryWindow(TEntryWindow& window, std::string& message) override;
    bool SaveEntryAs(const std::string& entry, std::string& message) override;
    bool SaveClientAP(std::string& message) override;
    bool MakeFieldTeigi(std::string& message) override;
    std::string FirebirdFieldName(int fieldNumber) override;
    bool ShowDataLayout(std::string& message) override;
    // Null without an entry window. The pointer leads into the current window's model, so fetch it
    // again instead of keeping it.
    const TEntryModel* CurrentModel() override;
    // Gives 0 both when no window is open and when no item is selected.
    int CurrentItem() override;
    bool TensouValue(TEntryWindow* window, int column, const std::string& text, const std::string& value,
                     std::string& message) override;
    bool ChooseColor(std::string& rgb) override;
    // The mode is ignored here.
    bool Designlayout(int mode) override;
    bool DirectUpdate(bool show, bool refresh, int column, const std::string& value) override;
    bool InsertItem(const std::string& kind, std::string& message) override;
    bool MakeRadioGroup(std::string& message) override;
    bool ShowItemDialog() override;
    bool ItemFontStyle(int box, bool down) override;
    bool StartToolDrag(int tag, QWidget* source) override;
    // On a successful press, at receives the cell or item index and value the copied text;
    // otherwise both are left untouched.
    bool CopyButton(bool column, bool down, bool continuous, int& at, std::string& value) override;
    // The quick-edit calls.
    bool SetGamenFromEntry(std::string& message) override;
    bool GenerateByLayout(const std::string& file, std::string& message) override;
    bool RaiseQuickEdit(std::string& message) override;
    bool QuickEditDB(const TQuickEditDB& db, std::string& message) override;
    bool QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels,
                         std::string& message) override;
    bool SetGamenKoumoku(std::string& message) override;
    void SetMemberRebuild(bool rebuild) override;
    bool KanniEntryHozon(std::string& message) override;
    bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string& message,
                       TEntryWindow* window) override;
    bool ShowKaiseki(bool start, std::string& message) override;
    bool ShowHTTP(std::string& message) override;
    // Takes 0 to 2; other values, or no entry window, give false.
    bool DevDump(int which) override;
    bool WindowCommand(TWindowCommand command, std::string& message) override;
    bool ShowWindowPage(int page, std::string& message) override;
    bool ShowImageChooser(const std::string& user, std::string& message) override;
};

// Registers the designer's port (once per program).
void RegisterEntryDesigner();
