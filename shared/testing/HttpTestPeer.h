#pragma once
// Test helper: the HTTP fixture server (Python's threaded HTTP server with
// the handler KEL_HTTP_PEER, run by /usr/bin/python3) on a loopback port
// it binds itself, serving a temporary folder, stopped by its process id. Link
// kel_httppeer (KEL_HTTP_PEER and the temporary folders); benchmarks use it
// too. The paths it answers are listed in http_peer.py.
#include <string>

#include "platform/fs/Fs.h"
#include "shared/testing/PeerProcess.h"

namespace kel {

class HttpTestPeer : public LoopbackPeer {
public:
    // Starts the server and waits (at most 15 s) until it listens. Every
    // response waits `delayMs` first.
    bool Start(std::string& err, int delayMs = 0) {
        return Launch(KEL_HTTP_PEER, "HTTP peer", {std::to_string(delayMs)}, err);
    }

    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The folder whose files the server serves at "/".
    std::string Site() const { return dir_ / "site"; }
    // "<method> <path>" of every request so far, one a line.
    std::string Requests() const {
        std::string text;
        pfs::ReadFile(dir_ / "requests", text);
        return text;
    }
};

}  // namespace kel
