// The boards through the built Mordaunt in CGI mode: threads and replies,
// stopped posts, leftovers, limits and refusals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/front/Board.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormToken.h"
#include "server/front/FrontFixture.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// The demo board "Talk": thread 1 (one post) and thread 2 (a post and a
// reply), the post file as Ambrel sorted it.
class FrontBoard : public FrontCgi {
protected:
    void SetUp() override {
        FrontCgi::SetUp();
        data = root + "/User/Guest/Data/";
        const std::time_t now = std::time(nullptr);
        ASSERT_TRUE(pfs::SetMTime(data + "Talk0001.dat", now - 7200));
        ASSERT_TRUE(pfs::SetMTime(data + "Talk0002.dat", now - 3600));
    }

    std::string Board(const std::string& body = "") {
        return body.empty() ? Cgi("GET", "Parm=Guest!TalkInfo") : PostTo("Parm=Guest!TalkInfo", body);
    }
    std::string Thread(int n, const std::string& body = "") {
        char q[64];
        std::snprintf(q, sizeof q, "Parm=Guest!TalkInfo&Val=DATA!Talk%4.4d", n);
        return body.empty() ? Cgi("GET", q) : PostTo(q, body);
    }
    std::string File(const std::string& name) { return kel::ReadBytes(data + name); }

    // "key/reference" of each line of a board file, in file order.
    std::vector<std::string> Keys(const std::string& name) {
        std::vector<std::string> keys;
        for (const std::string& line : SplitLines(File(name))) {
            const std::vector<std::string> f = SplitTabs(line);
            keys.push_back(f[0] + "/" + (f.size() > 1 ? f[1] : ""));
        }
        return keys;
    }

    // The thread numbers of the rows of Ferrant's table, in page order.
    static std::vector<std::string> Rows(const std::string& page) {
        std::vector<std::string> rows;
        for (std::size_t at = page.find("Val=DATA!Talk"); at != std::string::npos;
             at = page.find("Val=DATA!Talk", at + 1))
            rows.push_back(page.substr(at + 13, 4));
        return rows;
    }

    // Files of the data folder that no writer should leave: temporary
    // files, journals.
    std::vector<std::string> LeftOver() {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(data, e);
        std::vector<std::string> names;
        for (const auto& x : e)
            if (x.name[0] == '.' || x.name.find(".jnl") != std::string::npos) names.push_back(x.name);
        return names;
    }

    // The index, the thread files and the post file agree: every thread
    // file listed and every listed thread there, each post of a thread file
    // once in the post file.
    void ExpectBoardAgrees(const std::string& when) {
        std::set<int> listed, files;
        for (const std::string& line : SplitLines(File("Talk.dat"))) listed.insert(StrToIntDef(SplitTabs(line)[0], 0));
        for (int n = 1; n <= 30; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Talk%4.4d.dat", n);
            if (pfs::Exists(data + name)) files.insert(n);
        }
        EXPECT_EQ(listed, files) << when;
        std::map<std::string, int> inPosts;  // thread TAB name TAB body -> count
        for (const std::string& line : SplitLines(File("Talk.posts"))) {
            const std::vector<std::string> f = SplitTabs(line);
            ++inPosts[f[3] + "\t" + f[5] + "\t" + f[6]];
        }
        int threadPosts = 0;
        for (int n : files) {
            char name[32];
            std::snprintf(name, sizeof name, "Talk%4.4d.dat", n);
            for (const std::string& line : SplitLines(File(name))) {
                const std::vector<std::string> f = SplitTabs(line);
                EXPECT_EQ(inPosts[f[3] + "\t" + f[5] + "\t" + f[6]], 1) << when << ": " << line;
                ++threadPosts;
            }
        }
        EXPECT_EQ(static_cast<int>(SplitLines(File("Talk.posts")).size()), threadPosts) << when;
    }

    // Every file of the board, for "nothing changed".
    std::string Snapshot() {
        std::string all;
        for (const char* f : {"Talk.dat", "Talk.posts", "Talk0001.dat", "Talk0002.dat", "Talk0003.dat"})
            all += std::string(f) + ":" + (pfs::Exists(data + f) ? File(f) : "<none>") + "\n";
        return all;
    }

    std::string data;
};

// Fields 1, 2 and 4 to 13 of a post line; field 3 must be a date and time.
std::string WithoutDate(const std::string& line) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 3) return "<short> " + line;
    const std::string& d = f[2];
    const bool dated = d.size() == 19 && d[4] == '/' && d[7] == '/' && d[10] == ' ' && d[13] == ':' && d[16] == ':';
    f[2] = dated ? "<date>" : "<not a date: " + d + ">";
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "\t" : "") + f[i];
    return out;
}

TEST_F(FrontBoard, ThreadAndReplyFollowTheActivity) {
    const std::string first = Board();
    ASSERT_EQ(first.compare(0, 15, "Status: 200 OK\r"), 0) << first.substr(0, 200);
    EXPECT_NE(first.find("<h1>Talk</h1>"), std::string::npos);
    EXPECT_NE(first.find("<td><b>表題</b></td>"), std::string::npos) << "Ferrant's table";
    EXPECT_EQ(Rows(first), (std::vector<std::string>{"0002", "0001"}));

    // A new thread: its file, the index line, the post file re-sorted with
    // the new thread first; line breaks and TAB stay inside their fields.
    const std::string made = Board("Title=%90V%92%85%3Cb%3E&Name=%89%D4%8Eq&Body=a%0D%0A0009%090%0Db&Post=x");
    EXPECT_NE(made.find("<p class=\"status\">スレッドを作りました: 0003</p>"), std::string::npos)
        << made.substr(0, 400);
    EXPECT_EQ(Rows(made), (std::vector<std::string>{"0003", "0002", "0001"}));
    EXPECT_NE(made.find("新着&lt;b&gt;"), std::string::npos) << "the title is escaped";
    const std::vector<std::string> thread3 = SplitLines(File("Talk0003.dat"));
    ASSERT_EQ(thread3.size(), 1u);
    EXPECT_EQ(WithoutDate(thread3[0]), "0001\t0\t<date>\t0003\t新着<b>\t花子\ta<BR>0009 0<BR>b\t\t\t\t\t\t$ID");
    EXPECT_EQ(File("Talk.dat"), "0001\tようこそ\t管理人\r\n0002\t注文について\t山田\r\n0003\t新着<b>\t花子\r\n");
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0004/0", "0002/0", "0003/0002", "0001/0"}));
    const std::vector<std::string> posts = SplitLines(File("Talk.posts"));
    EXPECT_EQ(WithoutDate(posts[0]), "0004\t0\t<date>\t0003\t新着<b>\t花子\ta<BR>0009 0<BR>b\t\t\t\t\t\t\t")
        << "as Ambrel writes it: \"$ID\" emptied, every field followed by TAB";

    // The new thread an hour older (date in the post file, file time), so
    // that the reply below is the newest activity by a clear margin.
    std::string text = File("Talk.posts");
    text.replace(text.find(SplitTabs(posts[0])[2]), 19, "2010/01/01 00:00:00");
    kel::WriteBytes(data + "Talk.posts", text);
    ASSERT_TRUE(pfs::SetMTime(data + "Talk0003.dat", std::time(nullptr) - 1800));

    const std::string replied = Thread(1, "Name=%91%BE%98Y&Body=%95%D4%90M&Post=x");
    EXPECT_NE(replied.find("<p class=\"status\">返信しました: 0002</p>"), std::string::npos)
        << "the new post's number in its thread: " << replied.substr(0, 400);
    EXPECT_NE(replied.find("<h1>ようこそ</h1>"), std::string::npos);
    EXPECT_NE(replied.find("太郎"), std::string::npos);
    EXPECT_NE(replied.find("<dd>返信</dd>"), std::string::npos);
    const std::vector<std::string> thread1 = SplitLines(File("Talk0001.dat"));
    ASSERT_EQ(thread1.size(), 2u);
    EXPECT_EQ(WithoutDate(thread1[1]), "0002\t0001\t<date>\t0001\t\t太郎\t返信\t\t\t\t\t\t$ID");
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0001/0", "0005/0001", "0004/0", "0002/0", "0003/0002"}));
    EXPECT_EQ(Rows(Board()), (std::vector<std::string>{"0001", "0003", "0002"}));
    EXPECT_EQ(File("Talk.dat").find("0004"), std::string::npos) << "a reply adds no thread";

    // The thread page of thread 2: its posts with their line breaks.
    const std::string page = Thread(2);
    EXPECT_NE(page.find("<dd>はい、<br>\r\n変更できます。</dd>"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"/bn/Mordaunt.exe?Parm=Guest!TalkInfo\">"), std::string::npos);
    EXPECT_TRUE(TmpFiles().empty());
    EXPECT_FALSE(pfs::Exists(data + "Talk.lck"));
}

// A post stopped (SIGKILL) at each point of its change: the next post
// carries the change out or undoes it, the board's files agree, and the
// same post again (its token) is then either the one already taken or
// written now, so it is on the board once.
TEST_F(FrontBoard, PostStoppedAnywhereIsWholeOrNothing) {
    struct Case {
        const char* stop;
        int thread;  // 0: a new thread
        bool made;   // the stopped post is on the board
    } cases[] = {
        {"begun", 0, false},     {"staged", 0, false},     {"staged:4", 0, false}, {"committed", 0, true},
        {"renamed", 0, true},    {"renamed:2", 0, true},   {"renamed:3", 0, true}, {"renamed:4", 0, true},
        {"done", 0, true},       {"staged:2", 1, false},   {"committed", 2, true}, {"renamed:2", 1, true},
    };
    // More new threads than one address may make by default.
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDTHREADS\t100\r\n");
    int n = 0;
    program = kHooks;
    for (const Case& c : cases) {
        const std::string what = std::string(c.stop) + (c.thread ? " reply" : " thread");
        const std::string query =
            std::string("Parm=Guest!TalkInfo") + (c.thread ? "&Val=DATA!Talk000" + std::to_string(c.thread) : "");
        const std::string body = Tokened("Title=t" + std::to_string(n) + "&Name=n&Body=stopped" + std::to_string(n) +
                                             "&Post=x", query);
        extraEnv.push_back(std::string("KELVODRA_TEST_STOP=") + c.stop);
        const pid_t pid = StartCgi("POST", query, body);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what << " " << status;
        extraEnv.pop_back();

        // The next post: the stopped one's change dealt with first.
        const std::string next = Thread(1, "Name=n&Body=next" + std::to_string(n) + "&Post=x");
        EXPECT_NE(next.find("返信しました"), std::string::npos) << what << next.substr(0, 300);
        EXPECT_EQ(Count(File("Talk.posts"), "\tstopped" + std::to_string(n) + "\t"), c.made ? 1 : 0) << what;
        ExpectBoardAgrees(what);
        EXPECT_EQ(LeftOver(), std::vector<std::string>{}) << what;

        // The same post again.
        const std::string again = Cgi("POST", query, body);
        if (c.made) EXPECT_NE(again.find("この投稿はすでに受け付けています。"), std::string::npos) << what;
        else EXPECT_NE(Location(again).find("&Done="), std::string::npos) << what << again.substr(0, 300);
        EXPECT_EQ(Count(File("Talk.posts"), "\tstopped" + std::to_string(n) + "\t"), 1) << what;
        ExpectBoardAgrees(what + ", again");
        ++n;
    }
}

// Leftovers of stopped requests and writers older than ten minutes go, newer
// ones stay; the used tokens and other files of Tmp stay whatever their age.
TEST_F(FrontBoard, StaleLeftoversAreRemovedFreshOnesKept) {
    const std::time_t old = std::time(nullptr) - 11 * 60;
    const std::string tmp = root + "/Tmp/";
    const std::vector<std::string> stale = {tmp + "Mordaunt-0123456789abcdef01234567.rec",
                                            tmp + "Mordaunt-0123456789abcdef01234567.htm",
                                            tmp + ".Mordaunt-0123456789abcdef01234567.rec.tmp12.0.0000abcd",
                                            data + ".Order.dat.tmp99.3.12345678",
                                            data + ".Talk0001.dat.tmp99.4.12345678",
                                            data + ".Talk.posts.tmp99.5.12345678"};
    const std::vector<std::string> kept = {tmp + "Mordaunt-used-Guest!Order.dat.tok", tmp + "Mordaunt-sweep",
                                           tmp + "other.rec", data + ".Order2.dat.tmp99.6.12345678",
                                           data + ".Talk2.dat.tmp99.7.12345678"};
    const std::vector<std::string> fresh = {tmp + "Mordaunt-fedcba9876543210fedcba98.rec",
                                            data + ".Order.dat.tmp99.8.12345678", data + ".Talk.dat.tmp99.9.12345678"};
    for (const auto* list : {&stale, &kept, &fresh})
        for (const std::string& f : *list) {
            kel::WriteBytes(f, "x");
            if (list != &fresh) {
                ASSERT_TRUE(pfs::SetMTime(f, old));
            }
        }
    // Tmp is looked at on a request, at most once a minute.
    const std::string stamp = tmp + kSweepStamp;
    kel::WriteBytes(stamp, "");
    Cgi("GET", "Parm=Guest!Order");
    EXPECT_TRUE(pfs::Exists(stale[0])) << "swept within the minute";
    ASSERT_TRUE(pfs::SetMTime(stamp, old));
    // The writers: of the record file, of the board.
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!Order", Tokened("Text%3A4=x&Submit%3A10=x"))), "");
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0001",
                           Tokened("Name=a&Body=b&Post=x", "Parm=Guest!TalkInfo&Val=DATA!Talk0001"))), "");
    for (const std::string& f : stale) EXPECT_FALSE(pfs::Exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(pfs::Exists(f)) << f;
    for (const std::string& f : fresh) EXPECT_TRUE(pfs::Exists(f)) << f;
}

// A client address makes at most the settings' posts of each kind within
// the window (new threads 5 by default): the next one is answered 429 and
// writes nothing, while another address still posts.
TEST_F(FrontBoard, PostsPerAddressAreLimited) {
    extraEnv = {"REMOTE_ADDR=192.0.2.7"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo")))
                      .find("&Done=T-"),
                  std::string::npos)
            << i;
    const std::string before = Snapshot() + File("Talk0007.dat");
    const std::string refused =
        Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo"));
    EXPECT_EQ(refused.compare(0, 30, "Status: 429 Too Many Requests\r"), 0) << refused.substr(0, 300);
    EXPECT_NE(refused.find("\r\nRetry-After: 600\r\n"), std::string::npos);
    EXPECT_NE(refused.find("同じところから 10 分に 5 件まで"), std::string::npos);
    EXPECT_NE(refused.find("<input name=\"Title\" size=\"40\" value=\"t\">"), std::string::npos) << "the typed text kept";
    EXPECT_FALSE(pfs::Exists(data + "Talk0008.dat"));
    EXPECT_EQ(Snapshot() + File("Talk0007.dat"), before);
    // Replies have their own count; another address its own.
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0001",
                           Tokened("Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo&Val=DATA!Talk0001")))
                  .find("&Done=R-0002"),
              std::string::npos);
    extraEnv = {"REMOTE_ADDR=192.0.2.8"};
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo")))
                  .find("&Done=T-0008"),
              std::string::npos);
    // The settings file sets the limit.
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDREPLIES\t1\r\n");
    const std::string reply = "Parm=Guest!TalkInfo&Val=DATA!Talk0002";
    EXPECT_NE(Location(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply))).find("&Done=R-0003"), std::string::npos);
    EXPECT_EQ(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply)).compare(0, 12, "Status: 429 "), 0);
}

// New threads of the whole board are limited as well, however many
// addresses post them: the board stays open for replies, and for new
// threads again once the window has passed.
TEST_F(FrontBoard, NewThreadsOfTheWholeBoardAreLimited) {
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDALLTHREADS\t3\r\n");
    auto thread = [&](int i) {
        extraEnv = {"REMOTE_ADDR=192.0.2." + std::to_string(i)};
        return Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo"));
    };
    for (int i = 1; i <= 3; ++i) EXPECT_NE(Location(thread(i)).find("&Done=T-"), std::string::npos) << i;
    const std::string refused = thread(4);
    EXPECT_EQ(refused.compare(0, 12, "Status: 429 "), 0) << refused.substr(0, 300);
    EXPECT_NE(refused.find("この掲示板全体で 3 件まで"), std::string::npos);
    EXPECT_FALSE(pfs::Exists(data + "Talk0006.dat"));
    const std::string reply = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    EXPECT_NE(Location(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply))).find("&Done=R-"), std::string::npos);
    // The window past (the store's times moved back), a new thread passes.
    const std::string log = BoardPostLogPath(root, "Guest", "Talk");
    std::string moved;
    for (const std::string& line : SplitLines(kel::ReadBytes(log)))
        moved += std::to_string(std::atoll(line.c_str()) - 601) + line.substr(line.find('\t')) + "\r\n";
    kel::WriteBytes(log, moved);
    EXPECT_NE(Location(thread(5)).find("&Done=T-0006"), std::string::npos);
}

// A stored lead byte that no trail byte follows does not swallow the "<"
// after it: the thread page and the board's table show markup as text.
TEST_F(FrontBoard, LoneLeadByteBeforeMarkupArrivesEscaped) {
    const std::string attack = "\x82<img src=x onerror=alert(1)>";
    kel::WriteBytes(data + "Talk0001.dat", "0001\t0\t2009/06/20 08:00:00\t0001\t" + attack + "\t" + attack + "\t" +
                                               attack + "\t\t\t\t\t\t$ID\r\n");
    kel::WriteBytes(data + "Talk.dat", "0001\t" + attack + "\t" + attack + "\r\n0002\tt\ta\r\n");
    for (const std::string& page : {Thread(1), Board()}) {
        EXPECT_EQ(page.find("<img"), std::string::npos) << page;
        EXPECT_NE(page.find("\x82&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << page;
    }
}

TEST_F(FrontBoard, PostReadsTheBoardUnderItsLock) {
    // Another writer holds the board's lock and adds a reply to thread 1
    // while the visitor's reply waits: the visitor's reply takes the keys
    // after it, in the thread file and in the post file.
    pfs::File lock;
    const std::string query = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    const pid_t pid = PostAgainstHeldLock(lock, data + "Talk.lck", query, Tokened("Name=b&Body=second&Post=x", query));
    ASSERT_GT(pid, 0);
    const std::string other = "\t0001\t2009/06/20 08:00:00\t0001\t\ta\tfirst\t\t\t\t\t\t$ID\r\n";
    kel::WriteBytes(data + "Talk0001.dat", File("Talk0001.dat") + "0002" + other);
    kel::WriteBytes(data + "Talk.posts", File("Talk.posts") + "0004" + other);
    lock.ReleaseLockFile();
    const std::string page = FinishCgi(pid);
    EXPECT_NE(Location(page).find("&Done=R-0003"), std::string::npos) << page.substr(0, 300);
    EXPECT_EQ(Keys("Talk0001.dat"), (std::vector<std::string>{"0001/0", "0002/0001", "0003/0001"}));
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0001/0", "0004/0001", "0005/0001", "0002/0", "0003/0002"}));
}

// A board's forms are its new thread and a reply to each thread: a token
// of one writes nothing through another.
TEST_F(FrontBoard, TokenOfAnotherFormWritesNothing) {
    const std::string boardToken = Token("Parm=Guest!TalkInfo");
    const std::string reply1 = Token("Parm=Guest!TalkInfo&Val=DATA!Talk0001");
    const std::string before = Snapshot();
    for (const auto& post : {std::make_pair("Parm=Guest!TalkInfo&Val=DATA!Talk0001", boardToken),
                             std::make_pair("Parm=Guest!TalkInfo&Val=DATA!Talk0002", reply1),
                             std::make_pair("Parm=Guest!TalkInfo", reply1)}) {
        const std::string page = Cgi("POST", post.first, "Title=t&Name=a&Body=b&Post=x&Token=" + post.second);
        EXPECT_NE(page.find("この投稿は受け付けられません"), std::string::npos) << post.first;
    }
    EXPECT_EQ(Snapshot(), before);
}

// A refused post shows its page again with the refusal, the form holding
// the typed title, name and body (the characters without a Shift_JIS form
// left out), and writes nothing.
TEST_F(FrontBoard, RefusedPostsKeepTheTypedText) {
    const std::string board = "Parm=Guest!TalkInfo", thread = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    // Name 花子, body 本文.
    const std::string typed = "&Name=%89%D4%8Eq&Post=x";
    const std::string expired = SignedToken({"Guest", "Talk", "thread", ""}, std::time(nullptr) - kTokenLifetime - 60);
    struct Case {
        const char* what;
        std::string query, post;
        const char* told;
        const char* title;  // the title field's value; nullptr: no title field (a reply)
        const char* body;   // the body field's text; nullptr: not looked at
    };
    const std::vector<Case> cases = {
        {"title of blanks", board, Tokened("Title=+%81%40%0D%0A%09" + typed + "&Body=%96%7B%95%B6", board),
         "表題がありません", " 　\r\n\t", "本文"},
        {"reply of blanks", thread, Tokened("Body=+%81%40+" + typed, thread), "本文がありません", nullptr, " 　 "},
        {"reply of line breaks", thread, Tokened("Body=%0D%0A%0D%0A" + typed, thread), "本文がありません", nullptr, "\r\n\r\n"},
        {"post over 16 KiB", board, Tokened("Title=t" + typed + "&Body=" + std::string(kMaxBoardPost, 'x'), board),
         "投稿が長すぎます (16 KB まで)", "t", nullptr},
        {"expired token", board, "Title=t" + typed + "&Body=%96%7B%95%B6&Token=" + expired, "この投稿は受け付けられません",
         "t", "本文"},
        // 😀 and 𠮷 as the browser sends them are refused, 〜 (U+301C) is
        // held by its Shift_JIS form; a typed "&#38;" stays text.
        {"characters without a Shift_JIS form", board,
         Tokened("Title=a%26%23128512%3Bb%26%2338%3B" + typed + "&Body=%26%23134071%3B%96%7B%26%2312316%3B%95%B6%26%23128512%3B",
                 board),
         "次の文字は使えません: &#128512; &#134071;</p>", "ab&amp;#38;", "本〜文"},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string page = Cgi("POST", c.query, c.post);
        EXPECT_EQ(page.compare(0, 15, "Status: 200 OK\r"), 0) << c.what << ": " << page.substr(0, 200);
        EXPECT_NE(page.find(c.told), std::string::npos) << c.what << ": " << page;
        EXPECT_NE(page.find("<input name=\"Name\" size=\"20\" value=\"花子\">"), std::string::npos) << c.what;
        if (c.title) {
            EXPECT_NE(page.find("<input name=\"Title\" size=\"40\" value=\"" + std::string(c.title) + "\">"),
                      std::string::npos)
                << c.what;
        }
        if (c.body) {
            EXPECT_NE(page.find("cols=\"60\">" + std::string(c.body) + "</textarea>"), std::string::npos) << c.what;
        }
        EXPECT_NE(page.find("<form method=post accept-charset=\"Shift_JIS\">\r\n<button type=submit disabled hidden"),
                  std::string::npos)
            << c.what << ": Enter in a field posts nothing";
        if (c.query == thread) {
            EXPECT_NE(page.find("<a href=\"/bn/Mordaunt.exe?Parm=Guest!TalkInfo\">"), std::string::npos) << c.what;
        }
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

TEST_F(FrontBoard, RefusedPostsChangeNothing) {
    struct Case {
        const char* what;
        std::string method, query, body;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"thread number 0", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk0000", "", "400"},
        {"thread number too long", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk01000", "", "400"},
        {"another board's thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Order0001", "", "400"},
        {"path as thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk/../x", "", "400"},
        {"missing thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk0007", "", "404"},
        {"reply to a missing thread", "POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0007",
         "Name=a&Body=b&Post=x&Token=" + SignedToken({"Guest", "Talk", "reply 0007", ""}), "404"},
        {"no post file: no board", "POST", "Parm=Guest!OrderInfo", "Title=t&Body=b&Post=x", "404"},
        {"malformed form", "POST", "Parm=Guest!TalkInfo", "Title=%zz&Body=b&Post=x", "400"},
        {"board of a path", "GET", "Parm=Guest!..%2FTalkInfo", "", "400"},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string page = Cgi(c.method, c.query, c.body);
        EXPECT_EQ(page.compare(0, 11, "Status: " + std::string(c.status)), 0) << c.what << ": " << page.substr(0, 200);
        EXPECT_NE(page.find("<h1>エラー</h1>"), std::string::npos) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }

    // The re-sort fails: nothing of the post replaces a board file, the
    // thread file keeps its time too.
    pfs::FileInfo info;
    ASSERT_TRUE(pfs::Stat(data + "Talk0001.dat", info));
    for (int thread : {0, 1}) {
        TBoardTarget target;
        target.board = "Talk";
        target.dataDir = root + "/User/Guest/Data";
        target.thread = thread;
        TBoardPost post;
        post.title = "t", post.name = "a", post.body = "b", post.date = "2009/06/20 08:00:00";
        int written = 0, status = 0;
        std::string postKey;
        bool already = false;
        std::string message;
        EXPECT_FALSE(WriteBoardPost(
            target, post, [](const std::string&, const std::string&, std::string& m) { m = "no re-sort"; return false; },
            written, postKey, already, status, message));
        EXPECT_EQ(message, "no re-sort");
        EXPECT_EQ(Snapshot(), before) << thread;
        EXPECT_EQ(LeftOver(), std::vector<std::string>{}) << thread;
    }
    pfs::FileInfo after;
    ASSERT_TRUE(pfs::Stat(data + "Talk0001.dat", after));
    EXPECT_EQ(after.mtime, info.mtime);
    EXPECT_FALSE(pfs::Exists(data + "Talk.lck"));
}

}  // namespace
}  // namespace front
