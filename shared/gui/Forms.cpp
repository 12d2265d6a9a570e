/*
 * Keeps the main window pointer and the settled roots for the whole program. EnsureSysRoot comes
 * first, as it may store a new "sys_ROOT"; SettleRoots then reads the setting and fills the roots
 * that SysRoots hands out.
 */
#include "shared/gui/Forms.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/DialogService.h"

namespace {
QWidget* gMainForm = nullptr;
TSysRoots gRoots;
}  // namespace

QWidget* MainForm() { return gMainForm; }
void SetMainForm(QWidget* form) { gMainForm = form; }

const TSysRoots& SettleRoots(const std::string& programDir) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    gRoots.sysRoot = SysRootRule(r.ReadString("Form", "sys_ROOT", ""), programDir);
    // Needs the system root settled in the line before.
    gRoots.userRoot = UserRootRule(gRoots.sysRoot, r.ReadString("Form", "USER_ROOT", ""));
    // A user already set is kept, so settling again changes the folders but not the user.
    if (gRoots.user.empty()) gRoots.user = DefaultUserName();
    return gRoots;
}

bool EnsureSysRoot(const std::string& programDir) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    std::string root;
    // Only the yes or no counts here; `root` is not kept, and gRoots stays as it is.
    if (FindSysRoot(r.ReadString("Form", "sys_ROOT", ""), programDir, root)) return true;
    const std::string text =
        "システムルートが設定されていません。\n"
        "（設定 \"sys_ROOT\" がなく、プログラムのフォルダー " + programDir +
        " の上に Home/Setup.dat もありません）\n\n"
        "システムルートを作成するフォルダーを選びますか？";
    if (Dialogs().MessageBox(text, "システムルート", mbYesNo | mbIconQuestion) != idYes) return false;
    std::string folder;
    if (!Dialogs().SelectFolder("システムルートを作成するフォルダー", pfs::DirName(programDir), folder))
        return false;
    std::string message;
    if (!MakeSysRoot(folder, message)) {
        ShowMessage(message);
        return false;
    }
    // Stored only after the folders are made, so a failed creation leaves the old setting in
    // place.
    if (!r.WriteString("Form", "sys_ROOT", folder)) {
        ShowMessage("設定 \"sys_ROOT\" が書き込めません: " + folder);
        return false;
    }
    return true;
}

const TSysRoots& SysRoots() { return gRoots; }
void SetSysRoots(const TSysRoots& roots) { gRoots = roots; }
