/*
 * Answers the frame's calls to the site checker by passing them on to the shared path table, the
 * shared search object and windows fetched on demand. RegisterSiteChecker installs the port and
 * ties the search's output to the site map window, so it has to run before the frame uses the
 * port. Searches from the window and from the command line both build their settings with
 * KensakuSettings, then add their own log.
 */
#include "sitebuilder/checker/form/SiteChecker.h"

#include <QCoreApplication>
#include <cstdio>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "sitebuilder/checker/Kensaku.h"
#include "sitebuilder/frame/SetupModel.h"
#include "sitebuilder/checker/PathTable.h"
#include "sitebuilder/checker/form/FormAddDB.h"
#include "sitebuilder/checker/form/FormArHTTP.h"
#include "sitebuilder/checker/form/FormPath.h"
#include "sitebuilder/checker/form/FormSite.h"
#include "sitebuilder/checker/form/FormTansaku.h"
#include "sitebuilder/checker/form/FormTree.h"

bool TSiteChecker::LoadSavePath(const std::string& userDir, std::string& rootPath, std::string& emptyKeyPath) {
    // The folder is set before the load. The table is shared, so it also stays in force for later
    // calls.
    PathTable().userDir = userDir;
    return PathTable().LoadSavePath(rootPath, emptyKeyPath);
}

// Sets no folder itself, so it works on what the shared table holds, normally from LoadSavePath.
bool TSiteChecker::GetSavePath(const std::string& urlPath, std::string& localPath) {
    return PathTable().GetSavePath(urlPath, localPath);
}

bool TSiteChecker::KensakuExec(int kind, int resultForm, std::string& message, const std::string& siteUrl,
                               const std::string& keyword, const std::string& siteId, const std::string& indexDir) {
    // The pump below handles window events during a search, so the user can start a second one
    // from inside the first. That call is refused before it touches the shared settings.
    static bool running = false;
    if (running) {
        message = "検索実行中";
        return false;
    }
    TKensaku& k = Kensaku();
    const TSysRoots& roots = SysRoots();
    k.settings = KensakuSettings(roots.sysRoot);
    // Set after the line above, which replaces the settings as a whole and would drop both hooks.
    k.settings.pump = [](int) { QCoreApplication::processEvents(); };
    k.settings.log = [](const std::string& text) { WriteLog(text); };
    // Worked out for each search, so it follows the current user.
    k.siteUserDir = UserFolder(roots.sysRoot + "/User", roots.user) + "/Site";
    k.tabLines = false;
    running = true;
    const bool ok = k.KensakuExec(kind, resultForm, message, std::string(), siteUrl, keyword, siteId, indexDir);
    running = false;
    return ok;
}

// The list belongs to the shared search object, so a reference kept by the caller does not
// preserve one search's hits.
std::vector<TKensakuHit>& TSiteChecker::KensakuKekka() { return Kensaku().Kekka(); }

bool TSiteChecker::GetNamazuRcFile(bool inIndexDir, const std::string& indexDir, std::string& fileName,
                                   const std::string& siteId) {
    const TSysRoots& roots = SysRoots();
    // Set here too, because this call may come before any search has set it.
    Kensaku().siteUserDir = UserFolder(roots.sysRoot + "/User", roots.user) + "/Site";
    Kensaku().GetNamazuRcFile(inIndexDir, indexDir, fileName, siteId);
    // The result tells only whether siteId is a bare name; the lookup above has run either way.
    return pfs::IsBareName(siteId);
}

// The leading "::" in the body picks the free function; without it the method would call itself
// without end.
void TSiteChecker::BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                                       std::string& entry) {
    ::BunkaiEntryFileName(address, user, userEntry, entry);
}

bool TSiteChecker::ShowFormPath() {
    TFormPath* f = EnsureFormPath();
    // Fills in the rows before the window comes up.
    f->ShowRows();
    f->show();
    f->raise();
    return true;
}

bool TSiteChecker::ShowFormSite() {
    TFormSite* f = EnsureFormSite();
    f->show();
    f->raise();
    return true;
}

bool TSiteChecker::ShowFormTansaku() {
    TFormTansaku* f = EnsureFormTansaku();
    f->show();
    f->raise();
    return true;
}

// Fetches the window without showing it, so the answer can come from the stored setting before the
// user has opened it.
bool TSiteChecker::SiteMapImages() { return EnsureFormTree()->Gazou(); }

// The message stays unused: true means the window was shown, not that the map file could be read.
bool TSiteChecker::ShowSiteMap(const std::string& userDir, const std::string& siteId, const std::string& mapFile,
                               std::string&) {
    EnsureFormTree()->ShowInit(userDir, siteId, mapFile);
    return true;
}

// Unlike ShowSiteMap, leaves the output name and the map path as they are.
bool TSiteChecker::ShowFormTree() {
    TFormTree* f = EnsureFormTree();
    f->show();
    f->raise();
    return true;
}

bool TSiteChecker::ShowTansaku(const TTansakuRequest& request, std::string&) {
    // The windows an exploration uses are made before the dialog shows.
    EnsureFormSite();
    EnsureFormArHTTP();
    EnsureFormPath();
    TFormTansaku* f = EnsureFormTansaku();
    // The request is put in before the dialog shows, so its values are there from the start.
    f->Prepare(request);
    f->show();
    f->raise();
    return true;
}

bool TSiteChecker::ShowAddDB(const std::string& folder, std::string& message) {
    // The list lives in the user's site folder: without one (no user
    // folder yet) nothing is read or written.
    if (folder.empty() || !pfs::IsDir(folder)) {
        message = "フォルダーがありません: " + folder;
        return false;
    }
    TFormAddDB* f = EnsureFormAddDB();
    f->SetFolder(folder);
    // show() does nothing for a window already on screen, so its reload for the new folder is
    // asked for here.
    if (f->isVisible()) f->Reload();
    f->show();
    f->raise();
    return true;
}

// Loads the stored set-up on each call, so a changed setting counts from the next search. The log
// and pump are left to the caller.
TKensakuSettings KensakuSettings(const std::string& sysRoot) {
    TSetupModel setup(pfs::ProgramDir());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    setup.Load(r);
    TKensakuSettings s;
    s.sysRoot = sysRoot;
    s.namazuDir = setup.EditNamazu;
    s.entryProgram = setup.EditPGMEntry;
    return s;
}

int RunKensakuCommandLine(const std::vector<std::string>& args) {
    TKensakuSettings s = KensakuSettings(std::string());
    // Messages go to stderr, apart from standard output. No pump is set, as there are no windows
    // to keep alive.
    s.log = [](const std::string& text) { std::fprintf(stderr, "%s\n", enc::ToUtf8Lossy(text).c_str()); };
    return KensakuCommandLine(args, s);
}

void RegisterSiteChecker() {
    // Static, because the port keeps a pointer to it after this function returns.
    static TSiteChecker checker;
    SetSiteCheckerPort(&checker);
    // The window is fetched when a result arrives, so registering creates none.
    Kensaku().showMap = [](const std::vector<std::string>& lines) { EnsureFormTree()->ShowKekkaMap(lines); };
    Kensaku().showLines = [](const std::vector<std::string>& lines) { EnsureFormTree()->ShowKekkaLines(lines); };
}
