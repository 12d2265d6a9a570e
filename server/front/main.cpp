// Mordaunt: the front program, run as a CGI program by the web server (see
// server/front/Front.h). The Home folder that holds the server's
// "Setup.dat" is $KELVODRA_HOME when set, else the program's own folder.
// $KELVODRA_TEST_LOCK_ATTEMPTS lets a test shorten the wait for a record
// lock held by another writer: it can lower the number of attempts, never
// raise it. $KELVODRA_TEST_STOP="<point>[:<n>]" lets a test stop the program
// (SIGKILL) at the n-th (default first) stop point of that name of a change
// of several files (SetJournalStopHook). All are the server's environment:
// a visitor cannot set them (a request header reaches a CGI program only as
// an HTTP_ variable).
#include <csignal>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "server/front/Front.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"
#include "shared/core/pgTextDB.h"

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

// Fewer record lock attempts, when a test asks for them.
void ShortenLockWait() {
    const char* v = std::getenv("KELVODRA_TEST_LOCK_ATTEMPTS");
    int wanted = 0, attempts = 0;
    std::chrono::milliseconds delay{0};
    GetTextDBLockRetry(attempts, delay);
    if (v && TryStrToInt(v, wanted) && wanted >= 1 && wanted < attempts) SetTextDBLockRetry(wanted, delay);
}

// A stop at a point of a change, when a test asks for it.
void StopWhenAsked() {
    const char* v = std::getenv("KELVODRA_TEST_STOP");
    if (!v || !*v) return;
    std::string point = v;
    int n = 1;
    const std::size_t colon = point.find(':');
    if (colon != std::string::npos) {
        if (!TryStrToInt(point.substr(colon + 1), n)) n = 1;
        point.erase(colon);
    }
    SetJournalStopHook([point, n, seen = 0](const std::string& at) mutable {
        if (at == point && ++seen == n) std::raise(SIGKILL);
    });
}

}  // namespace

int main() {
    ShortenLockWait();
    StopWhenAsked();
    front::TCgiRequest request;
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
    for (const std::string& name : front::QuilletEnvNames()) {
        const std::string value = Env(name.c_str());
        if (!value.empty()) request.quilletEnv[name] = value;
    }

    front::TCgiResponse response;
    front::HandleRequest(request, response);
    if (response.status >= 400) {
        std::fprintf(stderr, "Mordaunt: %d %s\n", response.status,
                     enc::ToUtf8Lossy(request.query).c_str());
    }
    const std::string text = response.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}
