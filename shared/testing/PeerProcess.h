#pragma once
// Test helper: the start and stop of a peer server program that a test runs
// (the SMTP and FTP peers): waiting until it has written its ready file, and
// stopping it by its process id.
#include <chrono>
#include <cstdlib>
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
// <extra>...", with a temporary folder of its own; it listens on a loopback
// port of its choosing and writes that port to <folder>/ready once it
// listens. Stopped when it goes.
class LoopbackPeer {
public:
    LoopbackPeer() = default;
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;
    ~LoopbackPeer() { Stop(); }

    void Stop() { StopPeer(proc_); }
    int Port() const { return port_; }

protected:
    // Starts the script and waits (at most 15 s) until it listens. The
    // script binds a loopback port the system gives it and writes that
    // number to <folder>/ready, so no other program can take the port
    // between its choice and the listen.
    bool Launch(const std::string& script, const std::string& what, const std::vector<std::string>& extra,
                std::string& err) {
        std::vector<std::string> args = {"/usr/bin/python3", script, dir_.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        if (!pproc::Spawn(args, {}, &proc_, &err)) return false;
        std::string ready;
        if (!WaitForPeer(proc_, dir_ / "ready", what, ready, err)) return false;
        port_ = std::atoi(ready.c_str());
        if (port_ > 0 && port_ <= 65535) return true;
        err = what + " gave no port: " + ready;
        return false;
    }

    TempDir dir_;
    pproc::Process proc_;
    int port_ = 0;
};

}  // namespace kel
