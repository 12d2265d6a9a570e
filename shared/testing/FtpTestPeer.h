#pragma once
// Test helper: a real FTP server on 127.0.0.1 (Debian's pyftpdlib with the
// handler KEL_FTP_PEER, run by /usr/bin/python3) on a loopback port the
// server binds itself and reports (a port picked here and freed could be
// taken by another test during the server's slow start), serving a temporary home folder, stopped by its process id. Link
// kel_ftppeer (KEL_FTP_PEER and the temporary folders); benchmarks use it too.
#include <cstdlib>
#include <string>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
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
        if (!pproc::Spawn({"/usr/bin/python3", KEL_FTP_PEER, dir_.path()}, {}, &proc_, &err)) return false;
        std::string ready;
        if (!WaitForPeer(proc_, dir_ / "ready", "FTP peer", ready, err)) return false;
        port_ = std::atoi(ready.c_str());
        if (port_ > 0 && port_ <= 65535) return true;
        err = "FTP peer gave no port: " + ready;
        return false;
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
