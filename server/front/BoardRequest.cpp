// The board pages of the front program: the board page with Ferrant's thread
// table, the thread page, and a post written to the board files followed by
// Ambrel's re-sort of the post file.
#include "server/front/BoardRequest.h"

#include <ctime>

#include "platform/fs/Fs.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/RowStamp.h"
#include "server/front/ServerProgram.h"
#include "shared/core/BoardFiles.h"
#include "shared/core/DateTime.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

namespace {


// A stored value shown as HTML: escaped, its "<BR>" as line breaks.
std::string StoredHtml(const std::string& stored) {
    std::string lines;
    BRToLines(stored, lines);
    const std::string escaped = HtmlEscape(lines);
    std::string out;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
            out += "<br>\r\n";
            ++i;
        } else {
            out += escaped[i];
        }
    }
    return out;
}

// The first line of a file's text, without its line end.
std::string FirstLine(const std::string& data) {
    const std::vector<std::string> lines = SplitLines(data);
    return lines.empty() ? std::string() : lines[0];
}

// Runs a board program whose argument 1 is a fresh output file in
// <ROOT>/Tmp; `output` receives what it wrote (the file is removed after).
bool RunBoardProgram(const TServerSettings& settings, const std::string& program,
                     std::vector<std::string> args, const std::string& suffix, std::string& output,
                     int& status, std::string& message) {
    const std::string outPath = pfs::Join(pfs::Join(settings.ROOT, "Tmp"), RandomName(suffix));
    args.insert(args.begin(), outPath);
    const bool ran = RunServerProgram(settings, program, args, {}, kBoardWaitMs, status, message);
    std::string err;
    const bool haveOutput = ran && pfs::IsFile(outPath) && pfs::ReadFile(outPath, output, &err);
    pfs::RemoveFile(outPath);
    if (!ran) return false;
    if (!haveOutput) {
        status = 500;
        message = program + " の出力がありません";
        return false;
    }
    return true;
}

// Ambrel's re-sort of the post file `input` into `output`.
bool ResortPostFile(const TServerSettings& settings, const std::string& user, const std::string& input,
                    const std::string& output, std::string& message) {
    std::string result;
    int status = 500;
    if (!RunBoardProgram(settings, "Ambrel", {"", user, input, output}, ".txt", result, status, message))
        return false;
    const std::string line = FirstLine(result);
    if (!line.empty()) {
        message = "Ambrel: " + line;
        return false;
    }
    return true;
}

// A file of the board: its index, its post file, its journal or a thread

// What a board page shows besides the board: a post's result, or why a
// post was refused with the values typed into it, which the form then holds.
struct TBoardNotes {
    int status = 200;
    std::string statusLine;        // text
    std::string errorHtml;         // a refusal, HTML
    const TBoardPost* typed = nullptr;
};

std::string PageHead(const std::string& title, const TBoardNotes& notes) {
    std::string page = PageStart(title) + "<body>\r\n<h1>" + HtmlEscape(title) + "</h1>\r\n";
    if (!notes.statusLine.empty()) page += "<p class=\"status\">" + HtmlEscape(notes.statusLine) + "</p>\r\n";
    if (!notes.errorHtml.empty()) page += "<p class=\"errors\" role=\"alert\">" + notes.errorHtml + "</p>\r\n";
    return page;
}

// A typed value as the form holds it again, escaped.
std::string TypedValue(const TBoardNotes& notes, const std::string TBoardPost::*field) {
    return notes.typed ? HtmlEscape(notes.typed->*field) : std::string();
}

// The form a post to the target's page is: a new thread, or a reply to that
// thread.
TTokenScope BoardTokenScope(const std::string& user, const TBoardTarget& target) {
    return TTokenScope{user, target.board, target.thread == 0 ? "thread" : "reply " + ZeroPad(target.thread, 4), ""};
}

// The post form of the target's page: with a title field for a new thread;
// a fresh one-time token; every field with its label and what was typed
// into it; an invisible, disabled default button first, so that Enter in a
// field posts nothing.
std::string PostForm(const TServerSettings& settings, const std::string& user, const TBoardTarget& target,
                     const TBoardNotes& notes) {
    const bool newThread = target.thread == 0;
    std::string form = "<form method=post accept-charset=\"Shift_JIS\">\r\n"
                       "<button type=submit disabled hidden aria-hidden=\"true\" tabindex=\"-1\"></button>"
                       "<input type=hidden name=\"" + std::string(kTokenField) + "\" value=\"" +
                       NewFormToken(settings.key, BoardTokenScope(user, target), std::time(nullptr)) + "\">\r\n";
    if (newThread)
        form += "<p><label>表題 <input name=\"Title\" size=\"40\" value=\"" + TypedValue(notes, &TBoardPost::title) +
                "\"></label></p>\r\n";
    form += "<p><label>名前 <input name=\"Name\" size=\"20\" value=\"" + TypedValue(notes, &TBoardPost::name) +
            "\"></label></p>\r\n"
            "<p><label>本文<br><textarea name=\"Body\" rows=\"5\" cols=\"60\">" + TypedValue(notes, &TBoardPost::body) +
            "</textarea></label></p>\r\n"
            "<p><input type=submit name=\"Post\" value=\"";
    form += newThread ? "新しいスレッドを作る" : "返信する";
    form += "\"></p>\r\n</form>\r\n";
    return form;
}

void ServeBoardPage(const TServerSettings& settings, const std::string& user,
                    const TBoardTarget& target, const TBoardNotes& notes,
                    TCgiResponse& response) {
    std::string table, message;
    int status = 500;
    if (!RunBoardProgram(settings, "Ferrant", {"", user, target.board, ""}, ".htm", table, status,
                         message)) {
        ErrorPage(status, message, response);
        return;
    }
    response.headers.clear();
    response.status = notes.status;
    response.body = PageHead(target.board, notes) + "<div class=\"kel-box\">" + table + "</div>\r\n" +
                    PostForm(settings, user, target, notes) + "</body></html>\r\n";
}

void ServeThreadPage(const TServerSettings& settings, const TCgiRequest& request,
                     const std::string& user, const TBoardTarget& target,
                     const TBoardNotes& notes, TCgiResponse& response) {
    const std::string base = pfs::Join(target.dataDir, target.board);
    const std::string threadPath = ThreadFilePath(base, target.thread);
    std::string data, index, err;
    const std::string cgi = settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY;
    const std::string boardPage = BoardAddress(cgi, user, target.board);
    if (!pfs::IsFile(threadPath)) {
        ErrorPage(404, "スレッドが見つかりません: " + target.board + ZeroPad(target.thread, 4), response, boardPage);
        return;
    }
    if (!pfs::ReadFile(threadPath, data, &err)) {
        ErrorPage(500, "スレッドを読めません: " + target.board + ZeroPad(target.thread, 4), response, boardPage);
        return;
    }
    std::string title;
    if (pfs::ReadFile(pfs::Join(target.dataDir, BoardIndexName(target.board)), index, &err)) {
        for (const std::string& line : SplitLines(index)) {
            std::string rest;
            if (IndexLineNumber(line, rest) == target.thread) title = FieldOf(SplitTabs(rest), 1);
        }
    }
    std::string page = PageHead(title.empty() ? target.board + ZeroPad(target.thread, 4) : title, notes);
    page += "<p><a href=\"" + HtmlEscape(boardPage) + "\">スレッド一覧</a></p>\r\n<dl class=\"posts\">\r\n";
    for (const std::string& line : SplitLines(data)) {
        const std::vector<std::string> f = SplitTabs(line);
        if (line.empty()) continue;
        page += "<dt>" + HtmlEscape(FieldOf(f, 1)) + " " + StoredHtml(FieldOf(f, 6)) + " " +
                HtmlEscape(FieldOf(f, 3)) + "</dt>\r\n<dd>" + StoredHtml(FieldOf(f, 7)) + "</dd>\r\n";
    }
    page += "</dl>\r\n" + PostForm(settings, user, target, notes) + "</body></html>\r\n";
    response.status = notes.status;
    response.headers.clear();
    response.body = page;
}


// The post a board's form carries: its values with their character
// references decoded (a character without a Shift_JIS form goes to
// `unsendable`), the time, the poster's address, the stores of the used
// tokens and of the recent posts, and the limits.
void ReadBoardPost(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                   const TBoardTarget& target, const std::vector<TField>& fields, TBoardPost& post,
                   std::vector<unsigned>& unsendable) {
    FindField(fields, "Title", post.title);
    FindField(fields, "Name", post.name);
    FindField(fields, "Body", post.body);
    FindField(fields, kTokenField, post.token);
    post.date = FormatDateTime("yyyy/mm/dd hh:nn:ss", Now());
    for (std::string* text : {&post.title, &post.name, &post.body}) *text = DecodeReferences(*text, unsendable);
    post.tokenPath = UsedTokenPath(settings.ROOT, user, BoardIndexName(target.board), post.token);
    const auto address = request.quilletEnv.find("REMOTE_ADDR");
    if (address != request.quilletEnv.end()) post.address = address->second;
    post.logPath = BoardPostLogPath(settings.ROOT, user, target.board);
    post.limits = ReadBoardLimits(settings.home);
}

// Writes the post when its values, its size and its token pass. True with
// the answer made: the redirect to the post's receipt, or an error page for
// a missing thread or a server fault. False when the page is to be shown
// again with `notes` (why the post was refused, its status).
bool AnswerBoardPost(const TServerSettings& settings, const std::string& user, const TBoardTarget& target,
                     const TBoardPost& post, const std::vector<unsigned>& unsendable, const std::string& cgi,
                     TBoardNotes& notes, TCgiResponse& response) {
    if (!unsendable.empty()) {
        notes.errorHtml = UnsendableHtml(unsendable);
        return false;
    }
    if (post.title.size() + post.name.size() + post.body.size() > kMaxBoardPost) {
        notes.errorHtml = HtmlEscape("投稿が長すぎます (" + std::to_string(kMaxBoardPost / 1024) + " KB まで)");
        return false;
    }
    if (!FormTokenValid(post.token, settings.key, BoardTokenScope(user, target), std::time(nullptr))) {
        notes.statusLine = "この投稿は受け付けられません (フォームが古いか、受付番号がありません)。もう一度投稿してください。";
        return false;
    }
    auto resort = [&](const std::string& input, const std::string& output, std::string& m) {
        return ResortPostFile(settings, user, input, output, m);
    };
    int thread = 0, status = 500;
    std::string postKey, message;
    bool already = false;
    if (WriteBoardPost(target, post, resort, thread, postKey, already, status, message)) {
        // A new thread is told on the board page by its number, a reply on
        // its thread's page by its own.
        const std::string page = BoardAddress(cgi, user, target.board, target.thread);
        SeeOther(target.thread == 0 ? page + "&Done=T-" + ZeroPad(thread, 4) : page + "&Done=R-" + postKey, response);
        return true;
    }
    if (already) {
        notes.statusLine = message;
    } else if (status == 404 || (status >= 500 && status != 503)) {
        ErrorPage(status, message, response, BoardAddress(cgi, user, target.board));
        return true;
    } else {
        // Refused content (400) is a page like any other; a full board, the
        // address's limit and a busy board keep their status.
        notes.errorHtml = HtmlEscape(message);
        notes.status = status == 400 ? 200 : status;
    }
    return false;
}

// The receipt line of the address's "Done" field, when it tells of a
// thread, or a reply of this thread, that is there.
void ShowBoardReceipt(const TCgiRequest& request, const TBoardTarget& target, TBoardNotes& notes) {
    std::vector<TField> query;
    std::string done, code, key, m;
    if (!ParseFormFields(request.query, query, m) || !FindField(query, "Done", done) ||
        !DoneLine(done, code, key, notes.statusLine))
        return;
    const int n = StrToIntDef(key, 0);
    const std::string base = pfs::Join(target.dataDir, target.board);
    std::string data;
    bool there = false;
    if (code == "T") {
        there = target.thread == 0 && n >= 1 && n <= kMaxBoardThread && pfs::IsFile(ThreadFilePath(base, n));
    } else if (code == "R" && target.thread != 0 && pfs::ReadFile(ThreadFilePath(base, target.thread), data)) {
        for (const std::string& line : SplitLines(data)) there = there || FieldOf(SplitTabs(line), 1) == key;
    }
    if (!there) notes.statusLine.clear();
}

}  // namespace

void HandleBoardRequest(const TServerSettings& settings, const TCgiRequest& request,
                        const std::string& user, const TBoardTarget& target,
                        const std::vector<TField>& fields, TCgiResponse& response) {
    const std::string cgi = settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY;
    TBoardNotes notes;
    TBoardPost post;
    std::string button;
    if (request.method == "POST" && FindField(fields, "Post", button)) {
        // A refused post shows the page again with what was typed.
        notes.typed = &post;
        std::vector<unsigned> unsendable;
        ReadBoardPost(settings, request, user, target, fields, post, unsendable);
        if (AnswerBoardPost(settings, user, target, post, unsendable, cgi, notes, response)) return;
    } else {
        ShowBoardReceipt(request, target, notes);
    }
    if (target.thread == 0) ServeBoardPage(settings, user, target, notes, response);
    else ServeThreadPage(settings, request, user, target, notes, response);
    if (response.status == 429 && notes.status == 429)
        response.headers.emplace_back("Retry-After", std::to_string(post.limits.window));
    if (response.status == 503 && notes.status == 503) response.headers.emplace_back("Retry-After", "5");
}

}  // namespace front
