#pragma once
// Test helper: one run of the front program as the web server runs it, a
// CGI request with a clean environment.
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/HtmlTag.h"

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

// Starts `program` with `env` as its whole environment, standard input from
// the file `in` and standard output into the file `out` (made 0600), and
// standard error into /dev/null when `quiet`: the process id, 0 when it did
// not start. The caller waits for it.
inline pid_t SpawnCgi(const std::string& program, std::vector<std::string> env, const std::string& in,
                      const std::string& out, bool quiet = false) {
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (quiet) posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : 0;
}

// `text` with the entities the front program writes in attribute values undone.
inline std::string HtmlUnescape(std::string text) {
    for (const auto& r : std::vector<std::pair<std::string, std::string>>{
             {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(r.first); at != std::string::npos; at = text.find(r.first, at + r.second.size()))
            text.replace(at, r.first.size(), r.second);
    }
    return text;
}

// The hidden fields of a rendered page (token, fingerprints, list choice) as a
// browser posts them: "&name=value" each, entities undone, URL-encoded.
inline std::string PostedHiddenFields(const std::string& page) {
    std::string fields;
    const std::string mark = "<input type=hidden name=\"";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
        const std::size_t nameEnd = page.find('"', at + mark.size());
        const std::size_t value = page.find("value=\"", nameEnd);
        if (nameEnd == std::string::npos || value != nameEnd + 2) continue;
        fields += "&" + UrlEncode(HtmlUnescape(page.substr(at + mark.size(), nameEnd - at - mark.size()))) + "=" +
                  UrlEncode(HtmlUnescape(page.substr(value + 7, page.find('"', value + 7) - value - 7)));
    }
    return fields;
}

}  // namespace kel
