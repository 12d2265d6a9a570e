#include "server/front/CgiMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "server/front/Front.h"
#include "server/front/QuilletCall.h"

namespace front {
namespace {

// An environment value as Shift_JIS; empty when unset or not convertible.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    std::string out;
    if (!v || !enc::FromUtf8(v, out)) return std::string();
    return out;
}

bool ReadStdin(std::size_t n, std::string& body) {
    body.assign(n, '\0');
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = read(0, &body[got], n - got);
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

}  // namespace

int CgiMain() {
    TCgiRequest request;
    request.home = Env("KELVODRA_HOME");
    if (request.home.empty()) request.home = pfs::ProgramDir();
    request.method = Env("REQUEST_METHOD");
    request.query = Env("QUERY_STRING");
    request.contentType = Env("CONTENT_TYPE");
    request.contentLength = Env("CONTENT_LENGTH");
    request.scriptName = Env("SCRIPT_NAME");
    request.host = Env("HTTP_HOST");
    request.https = Env("HTTPS");
    request.origin = Env("HTTP_ORIGIN");
    request.referer = Env("HTTP_REFERER");
    request.cookies = Env("HTTP_COOKIE");
    request.remoteAddr = Env("REMOTE_ADDR");
    request.readBody = ReadStdin;
    for (const std::string& name : QuilletEnvNames()) {
        const std::string value = Env(name.c_str());
        if (!value.empty()) request.quilletEnv[name] = value;
    }

    TCgiResponse response;
    HandleRequest(request, response);
    if (response.status >= 400) {
        std::fprintf(stderr, "Mordaunt: %d %s\n", response.status,
                     enc::ToUtf8Lossy(request.query).c_str());
    }
    const std::string text = response.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace front
