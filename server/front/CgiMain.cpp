#include "server/front/CgiMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "server/front/Front.h"
#include "server/front/QuilletCall.h"
#include "server/front/ServerSettings.h"
#include "shared/core/DateTime.h"

namespace front {
namespace {

// An environment value as Shift_JIS; empty when unset or not convertible.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    std::string out;
    if (!v || !enc::FromUtf8(v, out)) return std::string();
    return out;
}

// A header the page's own site never sends in anything but ASCII (Origin,
// Referer): as Shift_JIS, or its bytes as they came when they do not
// convert, so that a present header never reads as absent. Such bytes are
// never this site's own origin.
std::string HeaderBytes(const char* name) {
    const char* v = std::getenv(name);
    std::string out;
    if (!v) return std::string();
    if (!enc::FromUtf8(v, out)) out = v;
    return out;
}

// The Cookie header as Shift_JIS, cookie by cookie: a cookie that does not
// convert (another application's on the same host) is left out alone.
std::string Cookies() {
    const char* v = std::getenv("HTTP_COOKIE");
    if (!v) return std::string();
    const std::string raw = v;
    std::string out, piece;
    for (std::size_t start = 0; start <= raw.size();) {
        std::size_t end = raw.find(';', start);
        if (end == std::string::npos) end = raw.size();
        if (enc::FromUtf8(std::string_view(raw).substr(start, end - start), piece) && !piece.empty()) {
            if (!out.empty()) out += ';';
            out += piece;
        }
        start = end + 1;
    }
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

// Fault lines: on standard error (the web server's error log) and, when
// the server's settings name a root, at the end of <root>/Log/Mordaunt.log,
// each "yyyy/mm/dd hh:nn:ss <address> <text>" (Shift_JIS, CR LF). The lines
// of requests at once never mix (one append each request).
void Fault(const std::string& home, const std::string& address, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    for (const std::string& text : lines) std::fprintf(stderr, "Mordaunt: %s\n", enc::ToUtf8Lossy(text).c_str());
    TServerSettings settings;
    std::string message;
    if (!ReadServerSettings(home, settings, message)) return;
    const std::string folder = pfs::Join(settings.ROOT, "Log");
    pfs::File log;
    if (!pfs::IsDir(folder) ||
        log.Open(pfs::Join(folder, "Mordaunt.log"), pfs::OpenMode::AppendShared) != pfs::OpenResult::Ok)
        return;
    const std::string head = FormatDateTime("yyyy/mm/dd hh:nn:ss", Now()) + " " + (address.empty() ? "-" : address) + " ";
    std::string block;
    for (const std::string& text : lines) block += head + text + "\r\n";
    log.Write(block);
}

}  // namespace

int CgiMain() {
    // What this program and the server programs it starts write (records,
    // pages, logs) is for the server and the site owner's group alone.
    ::umask(::umask(0) | 027);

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
    request.origin = HeaderBytes("HTTP_ORIGIN");
    request.referer = HeaderBytes("HTTP_REFERER");
    request.cookies = Cookies();
    request.remoteAddr = Env("REMOTE_ADDR");
    request.readBody = ReadStdin;
    for (const std::string& name : QuilletEnvNames()) {
        const std::string value = Env(name.c_str());
        if (!value.empty()) request.quilletEnv[name] = value;
    }

    TCgiResponse response;
    HandleRequest(request, response);
    std::vector<std::string> faults;
    if (!response.fault.empty()) faults.push_back(response.fault);
    if (response.status >= 400) faults.push_back(std::to_string(response.status) + " " + request.query);
    Fault(request.home, request.remoteAddr, faults);
    const std::string text = response.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace front
