#pragma once
// Test helper: a real FTP server on 127.0.0.1 (Debian's pyftpdlib with the
// handler KEL_FTP_PEER, run by /usr/bin/python3) on a loopback port it binds
// itself, serving a temporary home folder, stopped by its process id. Link
// kel_ftppeer (KEL_FTP_PEER and the temporary folders); benchmarks use it too.
#include <string>

#include "platform/fs/Fs.h"
#include "shared/testing/PeerProcess.h"

namespace kel {

class FtpTestPeer : public LoopbackPeer {
public:
    static constexpr const char* kUser = "kel";
    static constexpr const char* kPassword = "secret";
    // The FTP host whose login "<user>@<host>" the peer also takes.
    static constexpr const char* kProxiedHost = "provider.example";

    // Starts the server and waits (at most 15 s) until it listens.
    bool Start(std::string& err) { return Launch(KEL_FTP_PEER, "FTP peer", {}, err); }

    // The folder the peer serves (the login folder "/").
    std::string Home() const { return dir_ / "home"; }
    // The user names of every login so far, one a line.
    std::string Logins() const {
        std::string text;
        pfs::ReadFile(dir_ / "logins", text);
        return text;
    }
};

}  // namespace kel
