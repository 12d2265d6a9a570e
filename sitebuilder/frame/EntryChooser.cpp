/*
 * Wires the shared entry list window to the settings window and runs it as a modal chooser.
 * ChooseEntryFromList obtains the window through FrameEntryList, so its links are set before it
 * opens.
 */
#include "sitebuilder/frame/EntryChooser.h"

#include "platform/fs/Fs.h"
#include "shared/gui/FeEntList.h"
#include "sitebuilder/frame/FeSetup.h"

TFormEntryList* FrameEntryList() {
    TFormEntryList* list = EnsureFormEntryList();
    TEntryListLinks& l = list->links;
    // Each link looks the settings window up when called, so it may be created or closed later;
    // without it the text is empty.
    l.host = [] { return FormSetupWindow() ? FormSetupWindow()->Model().EditHostRoot : std::string(); };
    l.entryProgram = [] { return FormSetupWindow() ? FormSetupWindow()->Model().EditPGMEntry : std::string(); };
    l.moduleDir = [] { return FormSetupWindow() ? FormSetupWindow()->Model().GetModuleDir() : std::string(); };
    l.execBrowser = [](const std::string& address) {
        return FormSetupWindow() && FormSetupWindow()->ExecBrowser(address);
    };
    l.execBrowser2 = [](const std::string& address) {
        return FormSetupWindow() && FormSetupWindow()->ExecBrowser2(address);
    };
    return list;
}

bool ChooseEntryFromList(std::string& user, std::string& entry, bool offerDelete) {
    TFormEntryList* list = FrameEntryList();
    TEntryListModel& m = list->Model();
    m.Mode = 5;
    m.RadioPGM = 1;
    m.User = user;
    list->ModelToControls();
    list->SetDeleteVisible(offerDelete);
    const int result = list->exec();
    // Restored before the result is tested, so a cancelled choice also brings the button back.
    list->SetDeleteVisible(true);
    if (result != 1) return false;
    const std::string chosen = list->ChosenEntry();
    // Both outputs are written only after this test; on failure the caller's values stay
    // unchanged.
    if (chosen.empty() || !pfs::IsBareName(m.User)) return false;
    user = m.User;
    entry = chosen;
    return true;
}
