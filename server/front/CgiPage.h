#pragma once
// One CGI exchange of the front program: the request as the web server
// hands it over, the answer it prints, and the plain pages every part of
// the front program answers with (an error, a redirect). Texts are
// Shift_JIS.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace front {

// The largest request body read (bytes); a longer one is refused unread.
constexpr std::size_t kMaxBody = 1 << 20;

// A request as the web server hands it over (CGI variables, Shift_JIS).
struct TCgiRequest {
    std::string home;           // the Home folder (holds "Setup.dat")
    std::string method;         // REQUEST_METHOD
    std::string query;          // QUERY_STRING
    std::string contentType;    // CONTENT_TYPE
    std::string contentLength;  // CONTENT_LENGTH
    std::string scriptName;     // SCRIPT_NAME
    std::string host;           // HTTP_HOST
    std::string https;          // HTTPS ("on" for a TLS connection)
    std::string origin;         // HTTP_ORIGIN
    std::string referer;        // HTTP_REFERER
    std::string cookies;        // HTTP_COOKIE
    std::string remoteAddr;     // REMOTE_ADDR
    // Reads exactly n bytes of the body; false when fewer arrive.
    std::function<bool(std::size_t n, std::string& body)> readBody;
    // Environment values handed on to Quillet ("NAME" -> value).
    std::map<std::string, std::string> quilletEnv;
};

// The answer to a request.
struct TCgiResponse {
    int status = 200;
    std::string body;  // the page (Shift_JIS)
    // Headers beyond those of every answer ("Location", "Allow", "Retry-After",
    // "Set-Cookie").
    std::vector<std::pair<std::string, std::string>> headers;
    // A server fault's whole message, for the server's own log (never shown).
    std::string fault;
    // Status line and headers, then the body, as the web server wants them.
    std::string Text() const;
};

// A plain error page: the message escaped, a link back to `back` when it is
// not empty; "Allow" on 405, "Retry-After" on 503. A server fault's
// (5xx) message that holds a "/" may name a file of the server: the page
// then says only that the request failed, and the message goes to the
// answer's `fault` (the front program's log).
void ErrorPage(int status, const std::string& message, TCgiResponse& response,
               const std::string& back = std::string());

// 303 See Other to `location` (a path of this site).
void SeeOther(const std::string& location, TCgiResponse& response);

// The start of every page: the character set, the viewport line, the
// title (escaped) and the stylesheet.
std::string PageStart(const std::string& title);

// The front program's stylesheet: controls no wider than the window, a
// ".kel-box" that scrolls what is wider within itself, and, below a narrow
// width, a "table.kel-stack" laid out as one column, each cell under its
// "data-label", the ".kel-head" row hidden.
extern const char* const kPageStyle;

}  // namespace front
