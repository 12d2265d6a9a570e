#pragma once
// Test helper: one run of the front program as the web server runs it, a
// CGI request with a clean environment.
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

namespace kel {

// Runs `program` (the built or installed Mordaunt) for a request to
// "/bn/Mordaunt.exe?<query>" with `method` and, for POST, the form body
// `body`; `env` adds the settings (KELVODRA_HOME or KELVODRA_CONFIG_DIR).
// The body and the answer pass through files in `scratchDir`. True with the
// program's output (headers and page) when it ran and ended with status 0
// within a minute; else false with a message.
inline bool RunFrontCgi(const std::string& program, const std::vector<std::string>& env,
                        const std::string& method, const std::string& query, const std::string& body,
                        const std::string& scratchDir, std::string& output, std::string& err) {
    pproc::SpawnOptions opt;
    opt.replaceEnv = true;
    opt.env = {"PATH=/usr/bin:/bin", "REQUEST_METHOD=" + method, "QUERY_STRING=" + query,
               "SCRIPT_NAME=/bn/Mordaunt.exe", "GATEWAY_INTERFACE=CGI/1.1"};
    opt.env.insert(opt.env.end(), env.begin(), env.end());
    if (method == "POST") {
        opt.env.push_back("CONTENT_TYPE=application/x-www-form-urlencoded");
        opt.env.push_back("CONTENT_LENGTH=" + std::to_string(body.size()));
    }
    const std::string in = pfs::Join(scratchDir, "cgi.in"), out = pfs::Join(scratchDir, "cgi.out");
    if (!pfs::WriteFileAtomic(in, body, &err)) return false;
    opt.stdinFile = in;
    opt.stdoutFile = out;
    pproc::Process front;
    if (!pproc::Spawn({program}, opt, &front, &err)) return false;
    int code = -1;
    if (!front.Wait(60000, code) || code != 0) {
        err = program + " ended with " + std::to_string(code);
        return false;
    }
    return pfs::ReadFile(out, output, &err);
}

}  // namespace kel
