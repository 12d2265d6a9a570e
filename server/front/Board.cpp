// The board files of the front program: the board a request is for, and a
// post written to the board files under the board's record lock.
#include <algorithm>
#include <ctime>

#include "platform/fs/Fs.h"
#include "server/front/Board.h"
#include "server/front/Auth.h"
#include "server/front/FormToken.h"
#include "server/front/WindowLimit.h"
#include "shared/core/BoardFiles.h"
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

}  // namespace

std::string FieldOf(const std::vector<std::string>& fields, std::size_t n) {
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

std::string BoardPostFileName(const std::string& board) { return board + ".posts"; }

TBoardLimits ReadBoardLimits(const std::string& home) {
    TBoardLimits limits;
    TSetupDat setup;
    if (!setup.Read(home)) return limits;
    auto positive = [&](const char* key, int def) { return SetupLimitValue(setup.Value(key), def); };
    limits.threads = positive("BOARDTHREADS", limits.threads);
    limits.replies = positive("BOARDREPLIES", limits.replies);
    limits.allThreads = positive("BOARDALLTHREADS", limits.allThreads);
    limits.allReplies = positive("BOARDALLREPLIES", limits.allReplies);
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
    if (IsLoginIdFile(pfs::Join(pfs::DirName(dataDir), "Entry"), BoardIndexName(board))) {
        status = 403;
        message = "この掲示板の索引はログイン ID の記録です: " + BoardIndexName(board);
        return true;
    }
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
        if (!CheckUsedToken(post_.tokenPath, std::time(nullptr), already_, newTokens_, m)) {
            if (!already_) return false;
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
        const TBoardLimits& l = post_.limits;
        const TWindowLimit limit{newThread_ ? l.threads : l.replies, newThread_ ? l.allThreads : l.allReplies,
                                 l.window};
        long retryAfter = 0;
        if (!AddRecentWrite(log, limit, newThread_ ? "T" : "R", post_.address, std::time(nullptr), newLog_,
                            retryAfter)) {
            status_ = 429;
            m = std::string(newThread_ ? "新しいスレッド" : "返信") + "は、同じところから " +
                std::to_string((l.window + 59) / 60) + " 分に " + std::to_string(limit.perAddress) +
                " 件まで、この掲示板全体で " + std::to_string(limit.overall) +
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

}  // namespace front
