#pragma once
// Test helper: the window-command peer program (WinCmdPeer.cpp) started
// under a window title, for tests that exchange window commands with another
// process. Stopped by its process id when the object goes.
#include <sstream>
#include <string>
#include <vector>

#include "shared/testing/PeerProcess.h"

namespace kel {

class WinCmdPeer {
public:
    WinCmdPeer() = default;
    WinCmdPeer(const WinCmdPeer&) = delete;
    WinCmdPeer& operator=(const WinCmdPeer&) = delete;
    ~WinCmdPeer() { StopPeer(proc_); }

    // Takes messages under `title` (Shift_JIS); with a reply, answers each
    // message with `replyText` to `replyTitle` from inside its handling.
    bool Start(const std::string& title, std::string& err, const std::string& replyTitle = "",
               const std::string& replyText = "") {
        std::vector<std::string> args = {KEL_WINCMD_PEER, dir_.path(), title};
        if (!replyTitle.empty()) {
            args.push_back(replyTitle);
            args.push_back(replyText);
        }
        if (!pproc::Spawn(args, {}, &proc_, &err)) return false;
        std::string ready;
        return WaitForPeer(proc_, dir_ / "ready", "WinCmdPeer", ready, err);
    }
    // The texts received so far, in order.
    std::vector<std::string> Received() const {
        std::vector<std::string> out;
        std::istringstream in(ReadBytes(dir_ / "got"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    TempDir dir_;
    pproc::Process proc_;
};

}  // namespace kel
