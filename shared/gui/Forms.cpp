#include "shared/gui/Forms.h"

#include "platform/registry/Registry.h"
#include "shared/core/SysRoot.h"

namespace {
QWidget* gMainForm = nullptr;
TSysRoots gRoots;
}  // namespace

QWidget* MainForm() { return gMainForm; }
void SetMainForm(QWidget* form) { gMainForm = form; }

const TSysRoots& SettleRoots(const std::string& programDir) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    gRoots.sysRoot = SysRootRule(r.ReadString("Form", "sys_ROOT", ""), programDir);
    gRoots.userRoot = UserRootRule(gRoots.sysRoot, r.ReadString("Form", "USER_ROOT", ""));
    if (gRoots.user.empty()) gRoots.user = DefaultUserName();
    return gRoots;
}

const TSysRoots& SysRoots() { return gRoots; }
void SetSysRoots(const TSysRoots& roots) { gRoots = roots; }
