// The board pages of the front program: the board page with Ferrant's thread
// table, the thread page, and a post written to the board files followed by
// Ambrel's re-sort of the post file (see Front.h).
#include <algorithm>
#include <ctime>

#include "platform/fs/Fs.h"
#include "server/front/Board.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormToken.h"
#include "server/front/PostCheck.h"
#include "server/front/RowStamp.h"
#include "server/front/ServerProgram.h"
#include "shared/core/BoardFiles.h"
#include "shared/core/DateTime.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"
#include "shared/core/SetupDat.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

namespace {

const char* const kInfo = "Info";

// Field n (from 1) of split fields; empty when the line has fewer.
std::string FieldOf(const std::vector<std::string>& fields, std::size_t n) {
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// The text with `line` added as its last line (CR LF).
std::string AddLine(const std::string& data, const std::string& line) {
    std::string out = data;
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + line + "\r\n";
}

// The highest field 1 over the lines (0 when none is a number above 0).
int HighestKey(const std::vector<std::string>& lines) {
    int high = 0;
    for (const std::string& line : lines) high = std::max(high, StrToIntDef(FieldOf(SplitTabs(line), 1), 0));
    return high;
}

// The key of a thread's first post: the first line whose field 2 is "0" or
// empty and, when `thread` is not 0, whose field 4 is that thread's number.
bool FirstPostKey(const std::vector<std::string>& lines, int thread, std::string& key) {
    for (const std::string& line : lines) {
        const std::vector<std::string> f = SplitTabs(line);
        const std::string ref = FieldOf(f, 2);
        if (!(ref.empty() || StrToIntDef(ref, -1) == 0)) continue;
        if (thread != 0 && StrToIntDef(FieldOf(f, 4), 0) != thread) continue;
        if (StrToIntDef(FieldOf(f, 1), 0) < 1) continue;
        key = FieldOf(f, 1);
        return true;
    }
    return false;
}

// The recent posts `log` with the post of `kind` ("T" or "R") from
// `address` at `now` added, in `out`, the lines older than the window
// dropped. False when the address has made its limit of posts of that kind
// within the window.
bool AddRecentPost(const std::string& log, const TBoardLimits& limits, const std::string& kind,
                   const std::string& address, std::time_t now, std::string& out) {
    out.clear();
    int made = 0;
    for (const std::string& line : SplitLines(log)) {
        const std::vector<std::string> f = SplitTabs(line);
        long long at = 0;
        const bool dated = f.size() == 3 && f[0].size() < 19 && AllDigits(f[0]) && TryStrToInt64(f[0], at);
        if (!dated || at <= now - limits.window || at > now) continue;
        if (f[1] == kind && f[2] == address) ++made;
        out += line + "\r\n";
    }
    if (made >= (kind == "T" ? limits.threads : limits.replies)) return false;
    out += std::to_string(static_cast<long long>(now)) + "\t" + kind + "\t" + address + "\r\n";
    return true;
}

// One post line (fields 1 to 13).
std::string PostLine(const std::string& key, const std::string& ref, const std::string& date,
                     int thread, const std::string& title, const std::string& name,
                     const std::string& body) {
    const std::vector<std::string> f = {key, ref, date, ZeroPad(thread, 4), title, name, body,
                                        "",  "",  "",   "",           "",    "$ID"};
    std::string line;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i) line += '\t';
        line += f[i];
    }
    return line;
}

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
// file.
bool IsBoardFile(const std::string& name, const std::string& board) {
    if (name == BoardIndexName(board) || name == BoardPostFileName(board) || name == board + ".jnl") return true;
    const std::string rest = name.compare(0, board.size(), board) == 0 ? name.substr(board.size()) : "";
    return rest.size() == 8 && rest.compare(4, 4, ".dat") == 0 &&
           std::all_of(rest.begin(), rest.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

// A temporary file of a file of the board: the atomic writers' ("." + name
// + ".tmp..."), also of a journal's temporary files ("." + name + ".new" or
// ".unsorted"), and the journal's own.
bool IsBoardTemp(const std::string& name, const std::string& board) {
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2) return false;
    std::string target = name.substr(1, tmp - 1);
    for (const std::string end : {".new", ".unsorted"})
        if (target.size() > end.size() + 1 && target[0] == '.' &&
            target.compare(target.size() - end.size(), end.size(), end) == 0)
            target = target.substr(1, target.size() - end.size() - 1);
    return IsBoardFile(target, board);
}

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

}  // namespace

std::string BoardPostFileName(const std::string& board) { return board + ".posts"; }

TBoardLimits ReadBoardLimits(const std::string& home) {
    TBoardLimits limits;
    TSetupDat setup;
    if (!setup.Read(home)) return limits;
    auto positive = [&](const char* key, int def) {
        int v = 0;
        return TryStrToInt(setup.Value(key), v) && v > 0 ? v : def;
    };
    limits.threads = positive("BOARDTHREADS", limits.threads);
    limits.replies = positive("BOARDREPLIES", limits.replies);
    limits.window = positive("BOARDWINDOW", static_cast<int>(limits.window));
    return limits;
}

std::string BoardPostLogPath(const std::string& root, const std::string& user, const std::string& board) {
    return pfs::Join(pfs::Join(root, "Tmp"), "Mordaunt-posts-" + UrlEncode(user) + "!" + UrlEncode(board) + ".log");
}

std::string BoardAddress(const std::string& cgi, const std::string& user, const std::string& board, int thread) {
    std::string address = cgi + "?Parm=" + UrlEncode(user) + "!" + UrlEncode(board + kInfo);
    if (thread > 0) address += "&Val=DATA!" + UrlEncode(board) + ZeroPad(thread, 4);
    return address;
}

bool FindBoardTarget(const TServerSettings& settings, const std::string& user,
                     const std::string& entry, const std::vector<TField>& query,
                     TBoardTarget& target, int& status, std::string& message) {
    status = 0;
    const std::string info = kInfo;
    if (entry.size() <= info.size() || entry.compare(entry.size() - info.size(), info.size(), info) != 0)
        return false;
    const std::string board = entry.substr(0, entry.size() - info.size());
    if (!pfs::IsBareName(board) || !pfs::IsBareName(user)) return false;
    const std::string dataDir = BoardDataDir(settings.ROOT, user);
    if (!pfs::IsFile(pfs::Join(dataDir, BoardPostFileName(board)))) return false;
    target = TBoardTarget();
    target.board = board;
    target.dataDir = dataDir;
    std::string val;
    if (!FindField(query, "Val", val)) return true;
    const std::string prefix = "DATA!" + board;
    const std::string digits = val.compare(0, prefix.size(), prefix) == 0 ? val.substr(prefix.size()) : "";
    const int n = digits.size() == 4 && std::all_of(digits.begin(), digits.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; })
                      ? StrToIntDef(digits, 0)
                      : 0;
    if (n < 1 || n > kMaxBoardThread) {
        status = 400;
        message = "スレッドの指定が正しくありません: " + val;
        return true;
    }
    target.thread = n;
    return true;
}

namespace {

// One post's write, run under the board's record lock: the board's files
// read, the form's token and the address's recent posts marked, the thread
// chosen (a new thread takes the next free number), and every changed file
// staged in one journal, the post file re-sorted by Ambrel before the
// journal commits.
class TBoardWrite {
public:
    TBoardWrite(const TBoardTarget& target, const TBoardPost& post, const TBoardResort& resort, int& status)
        : target_(target),
          post_(post),
          resort_(resort),
          status_(status),
          newThread_(target.thread == 0),
          base_(pfs::Join(target.dataDir, target.board)),
          indexPath_(pfs::Join(target.dataDir, BoardIndexName(target.board))),
          postPath_(pfs::Join(target.dataDir, BoardPostFileName(target.board))),
          thread_(target.thread) {}
    TBoardWrite(const TBoardWrite&) = delete;
    TBoardWrite& operator=(const TBoardWrite&) = delete;

    const std::string& IndexPath() const { return indexPath_; }
    // The work under the lock. False with a message; a refusal sets its
    // status (a server fault leaves it as it was).
    bool Run(std::string& m) {
        RemoveStaleFiles(target_.dataDir, [&](const std::string& name) { return IsBoardTemp(name, target_.board); },
                         kStaleSeconds, std::time(nullptr));
        return ReadBoard(m) && MarkToken(m) && CountPost(m) && ChooseThread(m) && ReadThread(m) && WriteFiles(m);
    }
    int Thread() const { return thread_; }
    const std::string& PostKey() const { return postKey_; }
    // Whether the form's token was used already.
    bool Already() const { return already_; }

private:
    bool ReadBoard(std::string& m) {
        std::string err;
        if ((pfs::IsFile(indexPath_) && !pfs::ReadFile(indexPath_, index_, &err)) ||
            !pfs::ReadFile(postPath_, posts_, &err)) {
            m = "掲示板を読めません: " + err;
            return false;
        }
        return true;
    }

    // The form's token added to the used ones; refused when it is there.
    bool MarkToken(std::string& m) {
        if (post_.tokenPath.empty()) return true;
        std::string tokens;
        if (!ReadUsedTokens(post_.tokenPath, tokens, m)) return false;
        if (!AddUsedToken(tokens, post_.token, std::time(nullptr), already_, newTokens_)) {
            status_ = 200;
            m = "この投稿はすでに受け付けています。";
            return false;
        }
        return true;
    }

    // The post added to the address's recent posts; refused (429) past its
    // limit.
    bool CountPost(std::string& m) {
        if (post_.logPath.empty()) return true;
        std::string log;
        if (!ReadUsedTokens(post_.logPath, log, m)) return false;
        if (!AddRecentPost(log, post_.limits, newThread_ ? "T" : "R", post_.address, std::time(nullptr), newLog_)) {
            status_ = 429;
            m = std::string(newThread_ ? "新しいスレッド" : "返信") + "は、同じところから " +
                std::to_string((post_.limits.window + 59) / 60) + " 分に " +
                std::to_string(newThread_ ? post_.limits.threads : post_.limits.replies) +
                " 件までです。しばらくしてから、もう一度投稿してください。";
            return false;
        }
        return true;
    }

    // A new thread's number: past the highest of the index and every thread
    // file there is; refused (409) past kMaxBoardThread.
    bool ChooseThread(std::string& m) {
        if (!newThread_) return true;
        int n = 0;
        for (const std::string& line : SplitLines(index_)) {
            std::string rest;
            n = std::max(n, IndexLineNumber(line, rest));
        }
        for (++n; n <= kMaxBoardThread && pfs::Exists(ThreadFilePath(base_, n)); ++n) {
        }
        if (n > kMaxBoardThread) {
            status_ = 409;
            m = "この掲示板にはもうスレッドを作れません";
            return false;
        }
        thread_ = n;
        return true;
    }

    // A reply's thread file; refused (404) when the thread is not there.
    bool ReadThread(std::string& m) {
        threadPath_ = ThreadFilePath(base_, thread_);
        if (newThread_) return true;
        std::string err;
        if (!pfs::IsFile(threadPath_)) {
            status_ = 404;
            m = "スレッドが見つかりません: " + target_.board + ZeroPad(thread_, 4);
            return false;
        }
        if (!pfs::ReadFile(threadPath_, threadData_, &err)) {
            m = "スレッドを読めません: " + err;
            return false;
        }
        return true;
    }

    // The post's lines in the thread file and the post file (a reply refers
    // to its thread's first post in each), and a new thread's index line.
    bool WriteFiles(std::string& m) {
        const std::vector<std::string> postLines = SplitLines(posts_), threadLines = SplitLines(threadData_);
        std::string threadRef = "0", postRef = "0";
        if (!newThread_ && (!FirstPostKey(threadLines, 0, threadRef) || !FirstPostKey(postLines, thread_, postRef))) {
            status_ = 409;
            m = "スレッドの最初の投稿がありません: " + target_.board + ZeroPad(thread_, 4);
            return false;
        }
        const std::string title = newThread_ ? StoredValue(post_.title) : std::string();
        const std::string name = StoredValue(post_.name), body = StoredValue(post_.body);
        postKey_ = ZeroPad(HighestKey(threadLines) + 1, 4);
        const std::string newThreadData =
            AddLine(threadData_, PostLine(postKey_, threadRef, post_.date, thread_, title, name, body));
        const std::string newPosts = AddLine(
            posts_, PostLine(ZeroPad(HighestKey(postLines) + 1, 4), postRef, post_.date, thread_, title, name, body));
        const std::string newIndex = newThread_ ? AddLine(index_, ZeroPad(thread_, 4) + "\t" + title + "\t" + name)
                                                : std::string();
        return Commit(newThreadData, newPosts, newIndex, m);
    }

    // The new files beside the old ones, named in the journal before any is
    // written; Ambrel re-sorts the new post file into its place.
    bool Commit(const std::string& newThreadData, const std::string& newPosts, const std::string& newIndex,
                std::string& m) {
        const std::string unsorted = pfs::Join(target_.dataDir, "." + BoardPostFileName(target_.board) + ".unsorted");
        std::vector<TJournalFile> files = {{TJournal::TempOf(threadPath_), threadPath_},
                                           {unsorted, ""},
                                           {TJournal::TempOf(postPath_), postPath_}};
        if (newThread_) files.push_back({TJournal::TempOf(indexPath_), indexPath_});
        if (!post_.tokenPath.empty()) files.push_back({TJournal::TempOf(post_.tokenPath), post_.tokenPath});
        if (!post_.logPath.empty()) files.push_back({TJournal::TempOf(post_.logPath), post_.logPath});
        TJournal journal(TextDBJournalFile(indexPath_));
        if (!journal.Begin(files, m) || !journal.Stage(files[0].temp, newThreadData, m) ||
            !journal.Stage(unsorted, newPosts, m) ||
            (newThread_ && !journal.Stage(TJournal::TempOf(indexPath_), newIndex, m)) ||
            (!post_.tokenPath.empty() && !journal.Stage(TJournal::TempOf(post_.tokenPath), newTokens_, m)) ||
            (!post_.logPath.empty() && !journal.Stage(TJournal::TempOf(post_.logPath), newLog_, m))) {
            m = "掲示板に書けません: " + m;
            return false;
        }
        if (!resort_(unsorted, TJournal::TempOf(postPath_), m)) return false;
        if (!journal.Commit(m)) {
            m = "掲示板に書けません: " + m;
            return false;
        }
        return true;
    }

    const TBoardTarget& target_;
    const TBoardPost& post_;
    const TBoardResort& resort_;
    int& status_;
    const bool newThread_;
    const std::string base_, indexPath_, postPath_;
    std::string index_, posts_, threadPath_, threadData_, newTokens_, newLog_;
    int thread_;
    std::string postKey_;
    bool already_ = false;
};

}  // namespace

bool WriteBoardPost(const TBoardTarget& target, const TBoardPost& post, const TBoardResort& resort,
                    int& thread, std::string& postKey, bool& already, int& status, std::string& message) {
    thread = target.thread;
    already = false;
    if (target.thread == 0 && JTrim(post.title).empty()) {
        status = 400;
        message = "表題がありません";
        return false;
    }
    if (JTrim(post.body).empty()) {
        status = 400;
        message = "本文がありません";
        return false;
    }
    status = 500;
    TBoardWrite write(target, post, resort, status);
    // The board's record lock: the lock file of the index, which the post
    // file shares (<board>.lck). Taking it carries out or undoes the change
    // of a writer that stopped.
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, write.IndexPath(), message)) return false;
    TTextDBResult result = TTextDBResult::Failed;
    const bool ok = HoldTextDBLock(0, [&](std::string& m) { return write.Run(m); }, message, &result);
    thread = write.Thread();
    postKey = write.PostKey();
    already = write.Already();
    // A refusal of the work above has set its own status.
    if (result == TTextDBResult::Busy) status = 503;
    return ok;
}

namespace {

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
    post.tokenPath = UsedTokenPath(settings.ROOT, user, BoardIndexName(target.board));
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
