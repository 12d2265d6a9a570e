#include "shared/gui/SendGuide.h"

#include "platform/wincmd/WinCmd.h"
#include "shared/gui/FeMemo.h"

const char* const kGuideTitle = "ガイド ウィザード";

TSendGuideResult SendGuide(const std::string& program, const std::string& event, bool ok) {
    const std::string text = program + ":" + event + "!" + (ok ? "OK" : "");
    WriteLog("SendGuide :" + std::string(kGuideTitle) + " " + text);
    if (!wincmd::FindWindowTitle(kGuideTitle)) {
        WriteLog(" Not Executed" + std::string(kGuideTitle));
        return TSendGuideResult::NoGuide;
    }
    std::string err;
    if (!wincmd::SendCommandText(kGuideTitle, text, err)) {
        WriteLog(" ERROR(SEND) " + err);
        return TSendGuideResult::Failed;
    }
    WriteLog("送信完了");
    return TSendGuideResult::Sent;
}
