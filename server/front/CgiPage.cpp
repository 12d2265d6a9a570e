/*
 * Builds the answers of a CGI run and turns them into the text to print. ErrorPage and SeeOther
 * fill a response with a status, headers and a small page begun by PageStart, which sets
 * kPageStyle into the head. Text comes last: it joins the status line, the fixed headers, the
 * response's own headers and the body.
 */
#include "server/front/CgiPage.h"

#include "shared/core/HtmlTag.h"

namespace front {

namespace {

// A code without a case still prints its own number but takes the default words, so a new status
// needs its line here.
const char* StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 421: return "Misdirected Request";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Internal Server Error";
    }
}

}  // namespace

std::string TCgiResponse::Text() const {
    std::string text = "Status: " + std::to_string(status) + " " + StatusText(status) +
                       "\r\nContent-Type: text/html; charset=Shift_JIS\r\nCache-Control: no-store\r\n"
                       "X-Content-Type-Options: nosniff\r\n"
                       "Content-Security-Policy: object-src 'none'; base-uri 'none'; form-action 'self'; "
                       "frame-ancestors 'self'\r\n";
    for (const auto& h : headers) text += h.first + ": " + h.second + "\r\n";
    // The headers already end in a line break, so this one makes the empty line that parts them
    // from the body.
    return text + "\r\n" + body;
}

std::string PageStart(const std::string& title) {
    // Closes the head but opens no body: each caller goes on with its own body tag.
    return "<html><head><meta charset=\"Shift_JIS\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           HtmlEscape(title) + "</title>\r\n" + kPageStyle + "</head>\r\n";
}

const char* const kPageStyle =
    "<style>\r\n"
    "input,select,textarea{max-width:100%;box-sizing:border-box}\r\n"
    "pre{white-space:pre-wrap;margin:0}\r\n"
    ".kel-box{overflow-x:auto;max-width:100%}\r\n"
    ".errors{color:#b00020}\r\n"
    "@media (max-width:40em){\r\n"
    "table.kel-stack,table.kel-stack>tbody,table.kel-stack>tbody>tr,table.kel-stack>tbody>tr>td{display:block}\r\n"
    "table.kel-stack>tbody>tr.kel-head{display:none}\r\n"
    "table.kel-stack td[data-label]::before{content:attr(data-label);display:block;font-weight:bold}\r\n"
    "}\r\n"
    "</style>";

void ErrorPage(int status, const std::string& message, TCgiResponse& response, const std::string& back) {
    response.status = status;
    // Drops headers set earlier, a cookie among them, so an error carries just those added below.
    response.headers.clear();
    if (status == 405) response.headers.emplace_back("Allow", "GET, HEAD, POST");
    if (status == 503) response.headers.emplace_back("Retry-After", "5");
    // A fault of the server may name its files: the visitor is told that it
    // failed, the server's log gets the whole message.
    std::string shown = message;
    // A 500 whose message holds "/a/b" shows the general text; a 404 with the same message shows
    // it whole.
    if (status >= 500 && message.find('/') != std::string::npos) {
        response.fault = message;
        shown = "サーバーの中で処理できませんでした。しばらくしてからもう一度お試しください。";
    }
    response.body = PageStart("エラー") + "<body>\r\n<h1>エラー</h1>\r\n<p>" + HtmlEscape(shown) + "</p>\r\n";
    if (!back.empty()) response.body += "<p><a href=\"" + HtmlEscape(back) + "\">戻る</a></p>\r\n";
    response.body += "</body></html>\r\n";
}

void SeeOther(const std::string& location, TCgiResponse& response) {
    response.status = 303;
    // Replaces the header list, so a cookie must be added after this call.
    response.headers = {{"Location", location}};
    response.body = PageStart("See Other") + "<body><p><a href=\"" + HtmlEscape(location) +
                    "\">次へ</a></p></body></html>\r\n";
}

}  // namespace front
