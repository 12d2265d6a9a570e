#pragma once
// Test helper: the start and stop of a peer server program that a test runs
// (the SMTP and FTP peers): waiting until it has written its ready file, and
// stopping it by its process id.
#include <chrono>
#include <string>
#include <thread>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

namespace kel {

// Waits (at most 15 s) until the started peer has written a non-empty
// `readyFile`, whose text `ready` receives. False with a message when the
// peer ends first or never gets there.
inline bool WaitForPeer(pproc::Process& proc, const std::string& readyFile, const std::string& what,
                        std::string& ready, std::string& err) {
    for (int i = 0; i < 300; ++i) {
        if (pfs::ReadFile(readyFile, ready) && !ready.empty()) return true;
        int code = 0;
        if (proc.TryWait(code)) {
            err = what + " ended with " + std::to_string(code);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    err = what + " did not start";
    return false;
}

// SIGTERM, then SIGKILL when the peer is still there after 5 s.
inline void StopPeer(pproc::Process& proc) {
    if (!proc.Valid() || proc.Ended()) return;
    int code = 0;
    proc.Kill(15);
    if (!proc.Wait(5000, code)) {
        proc.Kill(9);
        proc.Wait(5000, code);
    }
}

}  // namespace kel
