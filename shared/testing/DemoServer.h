#pragma once
// Test helper: lighttpd serving a root made by make-site, configured as
// server/front/site/lighttpd-conf configures the demo.
#include <chrono>
#include <string>
#include <thread>

#include "platform/process/Process.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/PeerProcess.h"

namespace kel {

// Whether something accepts connections on 127.0.0.1:`port`.
inline bool LoopbackListening(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// Starts lighttpd for `root` (the configuration written to `conf` by the
// script `confScript`) on a free loopback port, in a process group of its
// own (lighttpd signals its whole group when it stops); up to three ports
// are tried, each given ten seconds to listen. True with `server` running
// and `port`; else false with a message in `err`. StopPeer ends it.
inline bool StartDemoLighttpd(const std::string& confScript, const std::string& root, const std::string& conf,
                              pproc::Process& server, int& port, std::string& err) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        port = FreeLoopbackPort();
        pproc::SpawnOptions confOpt;
        confOpt.stdoutFile = conf;
        pproc::Process script;
        int code = -1;
        if (!pproc::Spawn({confScript, root, std::to_string(port)}, confOpt, &script, &err)) return false;
        if (!script.Wait(30000, code) || code != 0) {
            err = confScript + " ended with " + std::to_string(code);
            return false;
        }
        pproc::SpawnOptions quiet;
        quiet.nullInput = true;
        if (!pproc::Spawn({"setsid", "lighttpd", "-D", "-f", conf}, quiet, &server, &err)) return false;
        for (int i = 0; i < 200 && !server.TryWait(code); ++i) {
            if (LoopbackListening(port)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        StopPeer(server);
        server = pproc::Process();
    }
    err = "lighttpd did not start";
    return false;
}

}  // namespace kel
