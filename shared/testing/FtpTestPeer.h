#pragma once
// Test helper: a real FTP server on 127.0.0.1 (Debian's pyftpdlib with the
// handler KEL_FTP_PEER, run by /usr/bin/python3) on a free loopback port,
// serving a temporary home folder, stopped by its process id. Link
// kel_ftppeer (KEL_FTP_PEER and the temporary folders); benchmarks use it too.
#include <string>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/PeerProcess.h"
#include "shared/testing/TempDir.h"

namespace kel {

class FtpTestPeer {
public:
    static constexpr const char* kUser = "kel";
    static constexpr const char* kPassword = "secret";
    // The FTP host whose login "<user>@<host>" the peer also takes.
    static constexpr const char* kProxiedHost = "provider.example";

    FtpTestPeer() = default;
    FtpTestPeer(const FtpTestPeer&) = delete;
    FtpTestPeer& operator=(const FtpTestPeer&) = delete;
    ~FtpTestPeer() { Stop(); }

    // Starts the server and waits (at most 15 s) until it listens.
    bool Start(std::string& err) {
        port_ = FreeLoopbackPort();
        if (port_ == 0) {
            err = "no free loopback port";
            return false;
        }
        if (!pproc::Spawn({"/usr/bin/python3", KEL_FTP_PEER, dir_.path(), std::to_string(port_)}, {}, &proc_,
                          &err))
            return false;
        std::string ready;
        return WaitForPeer(proc_, dir_ / "ready", "FTP peer", ready, err);
    }

    void Stop() { StopPeer(proc_); }

    int Port() const { return port_; }
    // The folder the peer serves (the login folder "/").
    std::string Home() const { return dir_ / "home"; }
    // The user names of every login so far, one a line.
    std::string Logins() const {
        std::string text;
        pfs::ReadFile(dir_ / "logins", text);
        return text;
    }

private:
    TempDir dir_;
    pproc::Process proc_;
    int port_ = 0;
};

}  // namespace kel
