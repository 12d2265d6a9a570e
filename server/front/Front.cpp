#include "server/front/Front.h"

#include <cctype>
#include <ctime>

#include "platform/fs/Fs.h"
#include "server/front/Auth.h"
#include "server/front/Board.h"
#include "server/front/BoardRequest.h"
#include "server/front/EntryRequest.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormFields.h"
#include "server/front/PostCheck.h"
#include "server/front/ServerSettings.h"
#include "server/front/Upload.h"
#include "shared/core/FuConst.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace front {

bool ParseParm(const std::string& parm, std::string& user, std::string& entry,
               std::string& message) {
    const std::size_t bang = parm.find('!');
    if (parm.empty() || bang == std::string::npos) {
        message = "Parm にユーザーとエントリがありません (Parm=ユーザー!エントリ)";
        return false;
    }
    user = parm.substr(0, bang);
    entry = parm.substr(bang + 1);
    std::string err;
    if (!pfs::IsBareName(user, &err)) {
        message = "ユーザー名が正しくありません: " + err;
        return false;
    }
    if (!pfs::IsBareName(entry, &err)) {
        message = "エントリ名が正しくありません: " + err;
        return false;
    }
    return true;
}

bool IsBuiltInUser(const std::string& user) {
    if (UserFolderName(user) == "Sys") return true;
    for (const char* name : SampleFolderTable)
        if (user == name) return true;
    return false;
}

namespace {

// Refuses a method other than GET, HEAD and POST (405) and a post from
// another origin (403).
bool MethodAllowed(const TCgiRequest& request, TCgiResponse& response) {
    if (request.method != "GET" && request.method != "POST" && request.method != "HEAD") {
        ErrorPage(405, "この要求には答えられません: " + request.method, response);
        return false;
    }
    if (request.method == "POST" && !SameOrigin(request)) {
        ErrorPage(403, "ほかのサイトからの送信は受け付けません", response);
        return false;
    }
    return true;
}

// The address's fields and its "Parm" user and entry; false with a 400 page,
// or a 404 page for a built-in user.
bool ReadTarget(const TCgiRequest& request, std::vector<TField>& query, std::string& user, std::string& entry,
                TCgiResponse& response) {
    std::string parm, message;
    if (!ParseFormFields(request.query, query, message)) {
        ErrorPage(400, message, response);
        return false;
    }
    if (!FindField(query, "Parm", parm) || !ParseParm(parm, user, entry, message)) {
        ErrorPage(400, message.empty() ? "Parm がありません (Parm=ユーザー!エントリ)" : message, response);
        return false;
    }
    if (IsBuiltInUser(user)) {
        ErrorPage(404, "ユーザーが見つかりません: " + user, response);
        return false;
    }
    return true;
}

// A CONTENT_TYPE's type and its "charset" parameter, letters lowered,
// blanks and quotes taken off.
void SplitContentType(const std::string& contentType, std::string& type, std::string& charset) {
    auto clean = [](std::string text) {
        std::string out;
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '"') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::size_t semi = contentType.find(';');
    type = clean(contentType.substr(0, semi));
    charset.clear();
    while (semi != std::string::npos) {
        const std::size_t next = contentType.find(';', semi + 1);
        const std::string param = clean(contentType.substr(semi + 1, next == std::string::npos ? next : next - semi - 1));
        if (param.compare(0, 8, "charset=") == 0) charset = param.substr(8);
        semi = next;
    }
}

// Whether a charset names Shift_JIS (or none is named).
bool IsShiftJis(const std::string& charset) {
    for (const char* name : {"", "shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis", "windows-31j",
                             "cp932"})
        if (charset == name) return true;
    return false;
}

// The posted fields of a POST (none for GET and HEAD), read before anything
// else is looked at, so that a bad post changes nothing. False with the
// error page: no length (411), too long (413), not a form or in a character
// set other than Shift_JIS and UTF-8 (415), cut short, malformed or holding
// control characters (400). A form posted as UTF-8 is read into Shift_JIS; a
// multipart/form-data post also gives its files.
bool ReadPostedFields(const TCgiRequest& request, std::vector<TField>& fields, std::vector<TUpload>& files,
                      TCgiResponse& response) {
    if (request.method != "POST") return true;
    int length = 0;
    if (!TryStrToInt(request.contentLength, length) || length < 0) {
        ErrorPage(411, "要求の長さがありません", response);
        return false;
    }
    if (static_cast<unsigned long>(length) > kMaxBody) {
        ErrorPage(413, "送信内容が大きすぎます (" + std::to_string(kMaxBody) + " バイトまで)", response);
        return false;
    }
    std::string type, charset, boundary;
    SplitContentType(request.contentType, type, charset);
    const bool utf8 = charset == "utf-8" || charset == "utf8";
    const bool multipart = IsMultipart(request.contentType, boundary);
    if (!multipart && (type != "application/x-www-form-urlencoded" || (!utf8 && !IsShiftJis(charset)))) {
        ErrorPage(415, "この送信形式には答えられません: " + request.contentType, response);
        return false;
    }
    std::string body, message;
    if (length > 0 && (!request.readBody || !request.readBody(static_cast<std::size_t>(length), body))) {
        ErrorPage(400, "送信内容が途中で切れています", response);
        return false;
    }
    const bool parsed = multipart ? ParseMultipart(body, boundary, fields, files, message) && ShiftJisFields(fields, message)
                                  : ParseFormFields(body, fields, message, utf8);
    if (!parsed || !CheckControlCharacters(fields, message)) {
        ErrorPage(400, message, response);
        return false;
    }
    return true;
}

// A Host value's name: letters lowered, a port taken off.
std::string HostName(const std::string& host) {
    std::string name = JLowerCase(host);
    const std::size_t colon = name.rfind(':');
    if (colon != std::string::npos && name.find(']', colon) == std::string::npos &&
        name.find_first_not_of("0123456789", colon + 1) == std::string::npos)
        name.erase(colon);
    return name;
}

// Whether the request names this server: a Host header, when there is one,
// names the server's own host (HOST of "Setup.dat") or the loopback host,
// with any port, letters in any case. A page of another name that reaches
// this server (a name pointed at it by someone else) gets 421.
bool HostAllowed(const TServerSettings& settings, const TCgiRequest& request, TCgiResponse& response) {
    if (request.host.empty()) return true;
    const std::string name = HostName(request.host);
    for (const std::string& own : {HostName(settings.HOST), std::string("localhost"), std::string("127.0.0.1"),
                                   std::string("[::1]")})
        if (!own.empty() && name == own) return true;
    ErrorPage(421, "このサーバーのホスト名ではありません: " + request.host, response);
    return false;
}

// The server's settings and its key; false with a 500 page.
bool ReadSettings(const std::string& home, TServerSettings& settings, TCgiResponse& response) {
    std::string message;
    if (!ReadServerSettings(home, settings, message) || !ReadServerKey(settings.ROOT, settings.key, message)) {
        ErrorPage(500, message, response);
        return false;
    }
    return true;
}

// Answers a request for a board's pages ("<board>Info" of a board of the
// user); false, with nothing answered, for any other entry.
bool AnswerBoard(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                 const std::string& entry, const std::vector<TField>& query, const std::vector<TField>& fields,
                 TCgiResponse& response) {
    int status = 0;
    std::string message;
    TBoardTarget board;
    if (!FindBoardTarget(settings, user, entry, query, board, status, message)) return false;
    if (status != 0)
        ErrorPage(status, message, response,
                  BoardAddress(settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY, user, board.board));
    else HandleBoardRequest(settings, request, user, board, fields, response);
    return true;
}

}  // namespace

void HandleRequest(const TCgiRequest& request, TCgiResponse& response) {
    response = TCgiResponse();
    std::vector<TField> query, fields;
    std::vector<TUpload> files;
    std::string user, entry;
    TServerSettings settings;
    if (!MethodAllowed(request, response) || !ReadTarget(request, query, user, entry, response) ||
        !ReadPostedFields(request, fields, files, response) || !ReadSettings(request.home, settings, response) ||
        !HostAllowed(settings, request, response))
        return;
    SweepTmp(settings.ROOT, std::time(nullptr));
    std::string back;
    if (FindField(query, kBackField, back)) {
        HandleLoginRequest(settings, request, user, entry, back, fields, response);
        return;
    }
    if (AnswerBoard(settings, request, user, entry, query, fields, response)) return;
    TEntryRequest page(settings, request, user, entry);
    page.TakeUploads(std::move(files));
    page.Answer(query, fields, response);
}

}  // namespace front
