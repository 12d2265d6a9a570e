#pragma once
// Test helper: the start and stop of a peer server program that a test runs
// (the SMTP and FTP peers): waiting until it has written its ready file, and
// stopping it by its process id.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/TempDir.h"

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

// A peer script run by Debian's /usr/bin/python3 as "<script> <folder>
// <port> <extra>..." on a free loopback port, with a temporary folder of its
// own; it writes <folder>/ready once it listens. Stopped when it goes.
class LoopbackPeer {
public:
    LoopbackPeer() = default;
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    ~LoopbackPeer() { Stop(); }

    void Stop() { StopPeer(proc_); }
    int Port() const { return port_; }

protected:
    // Starts the script and waits (at most 15 s) until it listens.
    bool Launch(const std::string& script, const std::string& what, const std::vector<std::string>& extra,
                std::string& err) {
        port_ = FreeLoopbackPort();
        if (port_ == 0) {
            err = "no free loopback port";
            return false;
        }
        std::vector<std::string> args = {"/usr/bin/python3", script, dir_.path(), std::to_string(port_)};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!pproc::Spawn(args, {}, &proc_, &err)) return false;
        std::string ready;
        return WaitForPeer(proc_, dir_ / "ready", what, ready, err);
    }

    TempDir dir_;
    pproc::Process proc_;
    int port_ = 0;
};

}  // namespace kel
