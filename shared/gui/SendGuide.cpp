/*
 * Reports a program's event to the guide's window, doing nothing when that window is absent and
 * logging a failed send.
 */
#include "shared/gui/SendGuide.h"

#include "platform/wincmd/WinCmd.h"
#include "shared/gui/FeMemo.h"

void SendGuide(const std::string& program, const std::string& event) {
    const std::string text = program + ":" + event + "!OK";
    if (!wincmd::FindWindowTitle(kGuideTitle)) return;
    std::string err;
    if (!wincmd::SendCommandText(kGuideTitle, text, err)) WriteLog("SendGuide NG " + text + " " + err);
}
