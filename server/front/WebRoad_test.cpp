// The web road against a patient attacker: what the front program reads of
// the request's headers, the charsets it takes, the host names it answers,
// where its faults go, the modes of what it writes, the record lock's wait
// under load, lighttpd's addresses, and who may write what on a root that
// scripts/run serves as root.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/lha/Lha.h"
#include "platform/process/Process.h"
#include "shared/core/EntryModel.h"
#include "shared/core/EntrySave.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/DemoServer.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/FreePort.h"
#include "shared/testing/PeerProcess.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"

namespace {

const std::string kMordaunt = std::string(KEL_BINDIR) + "/Mordaunt";
const std::string kHooks = std::string(KEL_TESTBINDIR) + "/MordauntHooks";
const std::string kSite = std::string(KEL_SOURCE_DIR) + "/server/front/site/";

// Runs a program to its end; its exit code (-1 when it did not start or end
// within two minutes) and its standard output.
int RunProgram(const std::vector<std::string>& argv, std::string* out = nullptr, const pproc::SpawnOptions& given = {}) {
    kel::TempDir scratch;
    pproc::SpawnOptions opt = given;
    if (out) opt.stdoutFile = scratch.path() + "/out";
    pproc::Process p;
    std::string err;
    int code = -1;
    if (!pproc::Spawn(argv, opt, &p, &err) || !p.Wait(120000, code)) return -1;
    if (out) *out = kel::ReadBytes(scratch.path() + "/out");
    return code;
}

// A CGI request to the front program: the environment beyond the basics,
// the body (posted as a form unless `env` names a CONTENT_TYPE).
struct TRequest {
    TRequest(std::string m, std::string q, std::vector<std::string> e = {}, std::string b = "")
        : method(std::move(m)), query(std::move(q)), env(std::move(e)), body(std::move(b)) {}
    std::string method;
    std::string query;
    std::vector<std::string> env;
    std::string body;
};

// A system root below a temporary folder: Home/Setup.dat, the server key,
// Tmp, the log folders and the user "Guest" with the demo's entries "Order"
// (the owner's, behind the entrance "Ninshou") and "Inquiry" (the
// visitor's form); the owner's first ID "owner" made by MordauntId as
// scripts/run makes it. With `fullSite`, make-site makes the root instead,
// every program installed.
class WebRoad : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        home = root + "/Home";
        if (fullSite) {
            ASSERT_EQ(RunProgram({kSite + "make-site", root, KEL_BINDIR}), 0);
        } else {
            for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", root + "/Log", root + "/Settings"})
                ASSERT_TRUE(pfs::MakeDirs(d));
            const std::string src = std::string(KEL_TESTDATA) + "/demo/User/Guest/";
            for (const char* f : {"Entry/Order.ext", "Data/Order.dat", "Data/Goods.dat", "Entry/Inquiry.ext",
                                  "Data/Inquiry.dat"})
                kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(src + f));
            kel::WriteBytes(home + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + root + "\r\nCGIPATH\t\r\n"
                            "PGMENTRY\t/bn/Mordaunt.exe\r\nUSERDIR\t" + root + "/User\r\n");
            kel::WriteBytes(root + "/Settings/Server.key", std::string(64, 'a') + "\n");
        }
        const std::string id = std::string(KEL_BINDIR) + "/MordauntId";
        ASSERT_EQ(RunProgram({id, "--first", home, "Guest", "Order", "owner"}, &password), 0);
        while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
        ASSERT_FALSE(password.empty());
    }

    // Starts the front program for `r` (the environment's bytes as given);
    // its input and output are the files <dir>/<io>.in and .out (`io`
    // defaults to `cgiIo`). The process id, 0 when it did not start.
    pid_t Start(const TRequest& r, std::string io = "", const std::string& program = kMordaunt) {
        if (io.empty()) io = cgiIo;
        const std::string in = dir.path() + "/" + io + ".in", out = dir.path() + "/" + io + ".out";
        kel::WriteBytes(in, r.body);
        std::vector<std::string> env = {"PATH=" + std::string(KEL_BINDIR) + ":/usr/bin:/bin", "KELVODRA_HOME=" + home,
                                        "REQUEST_METHOD=" + r.method, "QUERY_STRING=" + r.query,
                                        "SCRIPT_NAME=/bn/Mordaunt.exe", "REMOTE_ADDR=192.0.2.7"};
        bool typed = false;
        for (const std::string& e : r.env) typed = typed || e.compare(0, 13, "CONTENT_TYPE=") == 0;
        if (r.method == "POST") {
            if (!typed) env.push_back("CONTENT_TYPE=application/x-www-form-urlencoded");
            env.push_back("CONTENT_LENGTH=" + std::to_string(r.body.size()));
        }
        env.insert(env.end(), r.env.begin(), r.env.end());
        const pid_t pid = kel::SpawnCgi(program, env, in, out, true);
        EXPECT_NE(pid, 0) << program;
        return pid;
    }
    // Waits for a started front program; its standard output.
    std::string Finish(pid_t pid, std::string io = "") {
        if (io.empty()) io = cgiIo;
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        EXPECT_TRUE(pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return kel::ReadBytes(dir.path() + "/" + io + ".out");
    }
    std::string Cgi(const TRequest& r) { return Finish(Start(r)); }

    // The hidden fields of the form a GET of `query` renders, URL-encoded.
    std::string Hidden(const std::string& query, const std::vector<std::string>& env = {}) {
        const std::string page = Cgi({"GET", query, env});
        const std::string fields = kel::PostedHiddenFields(page);
        EXPECT_NE(fields.find("&Token="), std::string::npos) << page.substr(0, 400);
        return fields;
    }
    static std::string Status(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }
    static std::string Header(const std::string& answer, const std::string& name) {
        const std::size_t at = answer.find("\r\n" + name + ": ");
        if (at == std::string::npos || at > answer.find("\r\n\r\n")) return std::string();
        const std::size_t from = at + 4 + name.size();
        return answer.substr(from, answer.find("\r\n", from) - from);
    }

    // The owner's login cookie ("name=value"), through the login form.
    std::string Login() {
        const std::string form = "Parm=Guest!Ninshou&Back=Order";
        const std::string answer =
            Cgi({"POST", form, {}, "ID=owner&PASS=" + UrlEncode(password) + "&Login=x" + Hidden(form)});
        const std::string set = Header(answer, "Set-Cookie");
        EXPECT_FALSE(set.empty()) << answer.substr(0, 400);
        return set.substr(0, set.find(';'));
    }

    std::string Inquiries() { return kel::ReadBytes(root + "/User/Guest/Data/Inquiry.dat"); }

    kel::TempDir dir;
    std::string root, home, password;
    std::string cgiIo = "cgi";
    bool fullSite = false;
};

// A root made by make-site, as scripts/run serves it.
class WebRoadSite : public WebRoad {
protected:
    WebRoadSite() { fullSite = true; }
};

// A cookie of another application on the same host that is not Shift_JIS
// text is left out alone: the owner stays logged in. An Origin header that
// is there but unreadable refuses the post, as a foreign one does.
TEST_F(WebRoad, ForeignCookiesAndUnreadableOrigins) {
    const std::string login = Login();
    for (const std::string& other : {std::string("lang=\xc3\xbc"), std::string("x=\xf0\x9f\x98\x80"),
                                     std::string("y=\xff"), std::string("\xff\xfe")}) {
        for (const std::string& header : {other + "; " + login, login + "; " + other, other + ";" + login + ";" + other}) {
            const std::string page = Cgi({"GET", "Parm=Guest!Order", {"HTTP_COOKIE=" + header}});
            EXPECT_EQ(Status(page), "Status: 200 OK") << header;
            EXPECT_NE(page.find("name=\"Logout\""), std::string::npos) << header;
        }
    }
    const std::string form = "Parm=Guest!Inquiry";
    for (const char* origin : {"http://127.0.0.1:8080\xff", "http://\xc3\xbc.example", "\xff"}) {
        const std::string before = Inquiries();
        const std::string answer = Cgi({"POST", form, {"HTTP_HOST=127.0.0.1:8080", std::string("HTTP_ORIGIN=") + origin},
                                        "Text%3A4=x&Submit%3A10=x" + Hidden(form)});
        EXPECT_EQ(Status(answer), "Status: 403 Forbidden") << origin;
        EXPECT_EQ(Inquiries(), before);
    }
}

// A form posted as UTF-8 is stored as the same text in Shift_JIS; a
// character without a Shift_JIS form is named and nothing is stored; any
// other character set is refused (415).
TEST_F(WebRoad, PostedCharsets) {
    const std::string form = "Parm=Guest!Inquiry";
    const std::string yamada = "山田";  // Shift_JIS here
    const struct {
        const char* type;
        std::string name;  // the posted bytes, URL-encoded
        const char* status;
        std::string stored;
    } cases[] = {
        {"application/x-www-form-urlencoded; charset=UTF-8", "%E5%B1%B1%E7%94%B0", "Status: 303 See Other", yamada},
        {"application/x-www-form-urlencoded;charset=\"utf-8\"", "%E5%B1%B1%E7%94%B0", "Status: 303 See Other", yamada},
        {"application/x-www-form-urlencoded; charset=Shift_JIS", UrlEncode(yamada), "Status: 303 See Other", yamada},
        {"application/x-www-form-urlencoded; charset=windows-31j", UrlEncode(yamada), "Status: 303 See Other", yamada},
        {"application/x-www-form-urlencoded; charset=utf-8", "a%F0%9F%98%80", "Status: 200 OK", ""},
        {"application/x-www-form-urlencoded; charset=utf-8", "%E5%B1", "Status: 400 Bad Request", ""},
        {"application/x-www-form-urlencoded; charset=EUC-JP", "%BB%B3%C5%C4", "Status: 415 Unsupported Media Type", ""},
        {"application/x-www-form-urlencoded; charset=iso-8859-1", "x", "Status: 415 Unsupported Media Type", ""},
    };
    for (const auto& c : cases) {
        const std::string before = Inquiries();
        const std::string answer = Cgi({"POST", form, {std::string("CONTENT_TYPE=") + c.type},
                                        "Text%3A4=" + c.name + "&Submit%3A10=x" + Hidden(form)});
        EXPECT_EQ(Status(answer), c.status) << c.type << " " << c.name;
        if (c.stored.empty()) {
            EXPECT_EQ(Inquiries(), before) << c.type << " " << c.name;
        } else {
            EXPECT_NE(Inquiries().find("\t" + c.stored + "\t"), std::string::npos) << c.type << " " << Inquiries();
        }
        if (std::string(c.status) == "Status: 200 OK") {
            EXPECT_NE(answer.find("次の文字は使えません"), std::string::npos) << "the character is named";
        }
    }
}

// Only requests that name this server are answered: the host of
// "Setup.dat" or the loopback host, with any port.
TEST_F(WebRoad, HostHeader) {
    const struct {
        const char* host;
        bool answered;
    } cases[] = {
        {"127.0.0.1:8080", true}, {"127.0.0.1", true},       {"LOCALHOST:18080", true},
        {"[::1]:80", true},       {"", true},                {"evil.example:8080", false},
        {"127.0.0.1.evil.example", false}, {"127.0.0.1:80:80", false}, {"evil.example", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> env;
        if (*c.host) env.push_back(std::string("HTTP_HOST=") + c.host);
        const std::string page = Cgi({"GET", "Parm=Guest!Inquiry", env});
        EXPECT_EQ(Status(page), c.answered ? "Status: 200 OK" : "Status: 421 Misdirected Request") << c.host;
    }
}

// What the front program and the programs it starts write under the root
// is nobody else's to read, whatever umask the web server gave them; the
// front program's faults reach the root's own log; the log of the server
// program keeps only the lengths of a protected entry's values.
TEST_F(WebRoad, FilesAreTheServersAndFaultsAreLogged) {
    const mode_t old = ::umask(0);
    const std::string cookie = "HTTP_COOKIE=" + Login();
    const std::string form = "Parm=Guest!Order";
    const std::string answer = Cgi({"POST", form, {cookie}, "Text%3A4=Zebulon+Quartz&Submit%3A10=x" + Hidden(form, {cookie})});
    EXPECT_EQ(Status(answer), "Status: 303 See Other") << answer.substr(0, 400);
    EXPECT_NE(Cgi({"GET", form, {cookie}}).find("Zebulon Quartz"), std::string::npos);
    // The server program's log holds its last run, this list.
    const std::string quillet = kel::ReadBytes(home + "/Tmp/Log/Quillet.log");
    ASSERT_NE(quillet.find("Order"), std::string::npos);
    EXPECT_EQ(quillet.find("Zebulon"), std::string::npos) << "a protected entry's posted value";
    EXPECT_NE(quillet.find("<14 bytes>"), std::string::npos) << "its length stands in its place";
    EXPECT_EQ(quillet.find("佐藤花子"), std::string::npos) << "a protected entry's stored value";
    const std::string inquiry = "Parm=Guest!Inquiry";
    EXPECT_EQ(Status(Cgi({"POST", inquiry, {}, "Text%3A4=x&Submit%3A10=x" + Hidden(inquiry)})), "Status: 303 See Other");
    EXPECT_EQ(Status(Cgi({"GET", "Parm=Guest!NoSuchEntry"})).substr(0, 11), "Status: 404");
    EXPECT_EQ(Status(Cgi({"DELETE", "Parm=Guest!Order"})).substr(0, 11), "Status: 405");
    ::umask(old);

    const std::string log = kel::ReadBytes(root + "/Log/Mordaunt.log");
    EXPECT_NE(log.find(" 192.0.2.7 404 Parm=Guest!NoSuchEntry\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" 192.0.2.7 405 Parm=Guest!Order\r\n"), std::string::npos) << log;

    for (const std::string& path : {root + "/User/Guest/Data/Order.dat", root + "/User/Guest/Data/Inquiry.dat",
                                    root + "/Log/Mordaunt.log", home + "/Tmp/Log/Quillet.log"}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 027, 0u) << path << " " << std::oct << st.st_mode;
    }
    std::vector<pfs::DirEntry> tmp;
    ASSERT_TRUE(pfs::ListDir(root + "/Tmp", tmp));
    for (const auto& e : tmp) {
        struct stat st {};
        ASSERT_EQ(::stat((root + "/Tmp/" + e.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 027, 0u) << e.name << " " << std::oct << st.st_mode;
    }
}

// Writers that find the record lock held get the busy answer when the lock's
// wait has passed on the clock, however loaded the machine: here 16 posts
// at once beside a busy loop per processor.
TEST_F(WebRoad, BusyAnswerComesWhenTheWaitHasPassed) {
    constexpr int kWriters = 16;
    constexpr int kAttempts = 1200;  // 6 s of 5 ms waits (the real wait is 20 s)
    const std::string form = "Parm=Guest!Inquiry";
    std::vector<std::string> bodies;
    for (int i = 0; i < kWriters; ++i) bodies.push_back("Text%3A4=w" + std::to_string(i) + "&Submit%3A10=x" + Hidden(form));

    // The load, stopped however the test ends.
    struct TLoad {
        std::vector<pid_t> pids;
        ~TLoad() {
            for (pid_t pid : pids) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
        }
    } load;
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cpus; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (volatile unsigned long n = 0;; n = n + 1) {
            }
        }
        if (pid > 0) load.pids.push_back(pid);
    }
    pfs::File lock;
    ASSERT_EQ(lock.TryLockFile(root + "/User/Guest/Data/Inquiry.lck"), pfs::OpenResult::Ok);
    const std::string before = Inquiries();
    const kel::Stopwatch watch;
    std::vector<pid_t> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.push_back(Start({"POST", form, {"KELVODRA_TEST_LOCK_ATTEMPTS=" + std::to_string(kAttempts)}, bodies[i]},
                                "w" + std::to_string(i), kHooks));
    long long slowest = 0;
    for (int i = 0; i < kWriters; ++i) {
        const std::string answer = Finish(writers[i], "w" + std::to_string(i));
        slowest = std::max(slowest, watch.Ms());
        EXPECT_EQ(Status(answer), "Status: 503 Service Unavailable") << i;
    }
    lock.ReleaseLockFile();
    EXPECT_LE(slowest, kAttempts * 5 + 2000) << "the wait plus 2 s";
    EXPECT_GE(slowest, kAttempts * 5 - 100);
    EXPECT_EQ(Inquiries(), before);
}

// Sends one request to lighttpd on `port`; the status line of its answer.
std::string HttpStatus(int port, const std::string& target, const std::string& host) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string request = "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\n\r\n";
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buf[4096];
            for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
        }
    }
    if (fd >= 0) ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

// lighttpd runs the front program for exactly "/bn/Mordaunt.exe": no other
// program of the Home folder is reachable by a longer or other name, and a
// request for another host name is refused.
TEST_F(WebRoadSite, LighttpdServesOnlyTheFrontProgram) {
    pproc::Process server;
    int port = 0;
    std::string err;
    ASSERT_TRUE(kel::StartDemoLighttpd(kSite + "lighttpd-conf", root, home + "/lighttpd.conf", server, port, err))
        << err;
    struct Stop {
        pproc::Process& p;
        ~Stop() { kel::StopPeer(p); }
    } stop{server};

    const std::string self = "127.0.0.1:" + std::to_string(port);
    const struct {
        std::string target, host;
        const char* status;
    } cases[] = {
        {"/bn/Mordaunt.exe?Parm=Guest!Inquiry", self, "HTTP/1.0 200 OK"},
        {"/bn/Mordaunt.exe?Parm=Guest!Inquiry", "localhost:" + std::to_string(port), "HTTP/1.0 200 OK"},
        {"/bn/Mordaunt.exeId", self, "HTTP/1.0 403 Forbidden"},
        {"/bn/Mordaunt.exeHooks", self, "HTTP/1.0 403 Forbidden"},
        {"/bn/Mordaunt.exe/", self, "HTTP/1.0 403 Forbidden"},
        {"/bn/Quillet", self, "HTTP/1.0 403 Forbidden"},
        {"/bn/", self, "HTTP/1.0 403 Forbidden"},
        {"/bn/Mordaunt.exe?Parm=Guest!Inquiry", "evil.example:" + std::to_string(port), "HTTP/1.0 403 Forbidden"},
        {"/bn/Mordaunt.exe?Parm=Guest!Inquiry", "127.0.0.1:1", "HTTP/1.0 403 Forbidden"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpStatus(port, c.target, c.host), c.status) << c.target << " " << c.host;
}

// ---- A root served as root ---------------------------------------------------

// Runs `work` in a child process as `user` (with its groups); its exit code.
int As(const std::string& user, const std::function<int()>& work) {
    const passwd* pw = ::getpwnam(user.c_str());
    if (!pw) return -1;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const pid_t pid = fork();
    if (pid == 0) {
        if (::initgroups(user.c_str(), gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(99);
        ::umask(027);
        _exit(work());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A root as scripts/run serves it when started as root (own-site): the
// server's user cannot change any entry definition, setting, program or
// the server's settings, nor make a file beside them; a desktop save and a
// record client's register (as the owner) and a web register (as the
// server's user) all still work, each user reading what the other wrote;
// nothing under the root is open to other users.
TEST_F(WebRoadSite, ServedAsRootTheServerWritesOnlyItsFolders) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root (own-site makes the users and gives the root to them)";
    // Both users must reach the root through its parents.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    ASSERT_EQ(RunProgram({kSite + "own-site", root}), 0);
    // The requests' files, which the server's user writes as well.
    ASSERT_TRUE(pfs::MakeDirs(dir.path() + "/io"));
    ASSERT_EQ(::chmod((dir.path() + "/io").c_str(), 0777), 0);
    cgiIo = "io/cgi";

    std::vector<std::string> owners;  // what the server's user must not change
    for (const char* folder : {"/User/Guest/Entry", "/Settings", "/Home", "/Setup", "/User/Sys/Entry"}) {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(root + folder, e);
        for (const auto& x : e)
            if (pfs::IsFile(root + folder + "/" + x.name)) owners.push_back(root + folder + "/" + x.name);
        owners.push_back(root + folder + "/new-file");
    }
    ASSERT_GT(owners.size(), 20u);
    EXPECT_EQ(As("kelvodra", [&] {
                  int opened = 0;
                  for (const std::string& f : owners) {
                      const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT, 0640);
                      if (fd >= 0) {
                          std::fprintf(stderr, "the server's user can write %s\n", f.c_str());
                          ++opened;
                          ::close(fd);
                      }
                  }
                  // Nor replace or remove one.
                  const std::string mine = root + "/Tmp/mine";
                  const int fd = ::open(mine.c_str(), O_WRONLY | O_CREAT, 0640);
                  if (fd < 0) return 100;
                  ::close(fd);
                  for (const char* f : {"/User/Guest/Entry/Order.ext", "/Home/Setup.dat", "/Home/Mordaunt",
                                        "/Settings/Server.key"})
                      if (::rename(mine.c_str(), (root + f).c_str()) == 0 || ::unlink((root + f).c_str()) == 0)
                          ++opened;
                  return opened;
              }),
              0);

    // The owner: a desktop save and a register of the record client, and
    // what the package tool and the site checker write (a backup in
    // Download, the list in Home, the crawl log in Home/Log); the browser
    // it opens has a home folder to keep its profile in.
    EXPECT_EQ(As("kelvodra-owner", [&] {
                  std::string report;
                  if (plha::Update(root + "/Download/Guest.lzh", root + "/User/Guest",
                                   {"Entry/Order.ext", "Data/Inquiry.dat"}, report, {}) != plha::Result::Ok) {
                      std::fprintf(stderr, "backup: %s\n", report.c_str());
                      return 3;
                  }
                  const passwd* me = ::getpwuid(::getuid());
                  if (!pfs::WriteFileAtomic(root + "/Home/FmTarvel.dat", "Guest\r\n") ||
                      !pfs::MakeDirs(root + "/Home/Log") || !pfs::WriteFileAtomic(root + "/Home/Log/MlSite.log", "x") ||
                      !me || ::access(me->pw_dir, W_OK) != 0)
                      return 4;
                  SetEntryRoots(root, root + "/User", root + "/User/Guest/Module");
                  TEntryModel m;
                  m.arForm[1][FM_TYPE] = "Label";
                  m.arForm[1][FM_VALUE] = "memo";
                  m.arForm[1][TBLNUM] = "1";
                  m.glCount = 1;
                  std::string msg;
                  if (!SaveEntry(m, nullptr, msg, "Memo", "Guest") || !SaveEntry(m, nullptr, msg, "Memo", "Guest")) {
                      std::fprintf(stderr, "save: %s\n", msg.c_str());
                      return 1;
                  }
                  SetTextDBCount(1);
                  if (!InitialTextDB(0, 1, 1, root + "/User/Guest/Data/Inquiry.dat", msg) ||
                      !UpdateTextDB(0, 0, 0, "0901", "0901\tfrom the desktop", msg)) {
                      std::fprintf(stderr, "register: %s\n", msg.c_str());
                      return 2;
                  }
                  return 0;
              }),
              0);
    // The server's user: a web register into the file the owner just wrote.
    ASSERT_EQ(As("kelvodra", [&] {
                  const std::string form = "Parm=Guest!Inquiry";
                  const std::string got = Cgi({"POST", form, {}, "Text%3A4=from+the+web&Submit%3A10=x" + Hidden(form)});
                  return got.compare(0, 11, "Status: 303") == 0 ? 0 : 1;
              }),
              0) << kel::ReadBytes(dir.path() + "/io/cgi.out").substr(0, 400);
    const std::string data = Inquiries();
    EXPECT_NE(data.find("\tfrom the desktop"), std::string::npos) << data;
    EXPECT_NE(data.find("\tfrom the web\t"), std::string::npos) << data;
    // And the owner reads and rewrites what the server wrote.
    EXPECT_EQ(As("kelvodra-owner", [&] {
                  std::string msg;
                  SetTextDBCount(1);
                  return InitialTextDB(0, 1, 1, root + "/User/Guest/Data/Inquiry.dat", msg) &&
                                 UpdateTextDB(0, 2, 0, "0901", "", msg)
                             ? 0
                             : 1;
              }),
              0);

    // Nothing under the served root is open to other users.
    std::vector<std::string> open;
    std::function<void(const std::string&)> walk = [&](const std::string& d) {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(d, e);
        for (const auto& x : e) {
            const std::string p = d + "/" + x.name;
            struct stat st {};
            if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
            if (st.st_mode & 07) open.push_back(p);
            if (S_ISDIR(st.st_mode)) walk(p);
        }
    };
    walk(root);
    EXPECT_TRUE(open.empty()) << open.size() << " open to others, first " << open.front();
}

}  // namespace
