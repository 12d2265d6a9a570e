#pragma once
// Fixtures of the front program's tests: an entry of five variables and
// its posted fields read once (in process), and a system root with the demo
// user "Guest" on which the built Mordaunt runs in CGI mode (environment and
// standard input, no socket), starting the built Quillet and board programs.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/EntryInfo.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormFields.h"
#include "server/front/FormToken.h"
#include "server/front/LoginLimits.h"
#include "server/front/PostCheck.h"
#include "shared/core/EntryModel.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TDParm.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/TempDir.h"

namespace front {

// The page table of `m` as one row of cells, one a member list ("2;3;").
inline void OneRowTable(TEntryModel& m, const std::vector<std::string>& members) {
    m.arForm[0][FM_GYOU] = "1";
    m.arForm[0][FM_RETSU] = std::to_string(members.size());
    m.curTDNumber = static_cast<int>(members.size());
    m.maxTDNumber = m.curTDNumber + 3;
    for (int c = 0; c <= m.curTDNumber + 3; ++c) InitTDParm(m.arTDParm[c], 1, c < 4 ? 1 : c - 3);
    for (std::size_t k = 0; k < members.size(); ++k) SetFixedString(members[k], m.arTDParm[k + 4].sMember);
}

// An entry of five variables: key (line 2), name (4), password (6, attr 53),
// hidden password (8, attr 51), memo (10); the other lines text items but
// line 11, a button.
inline TEntryInfo FiveFieldEntry() {
    TEntryInfo info;
    info.lines.resize(12);
    for (TEntryLine& line : info.lines) line.kind = "Text";
    info.lines[10].kind = "Memo";
    info.lines[11].kind = "Submit";
    info.lines[6].attr = "53";
    info.lines[8].attr = "51";
    info.varLines = {2, 4, 6, 8, 10};
    return info;
}

// The posted fields read once, as the checks and the writer take them.
inline TPostedItems Parsed(const TEntryInfo& info, const std::vector<TField>& fields) {
    TPostedItems posted;
    std::string msg;
    EXPECT_TRUE(ParsePostedItems(info, fields, posted, msg)) << msg;
    return posted;
}

// The attempts of other processes to take a lock that the test holds: every
// attempt opens the lock file once. Made after the test took the lock, so
// the test's own open does not count. The system folds an open into the
// previous one while that is unread, so these are events, not a count.
class LockAttempts {
public:
    explicit LockAttempts(const std::string& lockFile) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, lockFile.c_str(), IN_OPEN), 0) << lockFile;
    }
    ~LockAttempts() { close(fd_); }
    LockAttempts(const LockAttempts&) = delete;
    LockAttempts& operator=(const LockAttempts&) = delete;

    // Waits for the next attempt; false when none comes within 20 s (a
    // bound against hanging only).
    bool Next() {
        while (pending_ == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) return false;
            pending_ += Drain();
        }
        --pending_;
        return true;
    }
    // Forgets the attempts so far.
    void Forget() { Drain(), pending_ = 0; }

private:
    int Drain() {
        int events = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
            for (ssize_t at = 0; at < n; ++events)
                at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buf + at)->len);
        return events;
    }

    int fd_;
    int pending_ = 0;
};

// A system root below a temporary folder: Home/Setup.dat, Tmp, the log
// folders and the user "Guest" with the entry "Order" and its data file.
class FrontCgi : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        home = root + "/Home";
        for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", root + "/Log"})
            ASSERT_TRUE(pfs::MakeDirs(d));
        const std::string src = std::string(KEL_TESTDATA) + "/demo/User/Guest";
        for (const char* f : {"Entry/Order.ext", "Entry/Order.ent", "Entry/Order.ess", "Data/Order.dat", "Data/Goods.dat",
                              "Entry/Inquiry.ext", "Entry/Inquiry.ent", "Entry/Inquiry.ess", "Data/Inquiry.dat",
                              "Data/Talk.dat", "Data/Talk.posts", "Data/Talk0001.dat", "Data/Talk0002.dat"})
            kel::WriteBytes(root + "/User/Guest/" + f, kel::ReadBytes(src + "/" + f));
        kel::WriteBytes(home + "/Setup.dat", "HOST\t127.0.0.1\r\nROOT\t" + root + "\r\nCGIPATH\t\r\n"
                                             "PGMENTRY\t/bn/Mordaunt.exe\r\nUSERDIR\t" + root +
                                             "/User\r\n");
        kel::WriteBytes(root + "/Settings/" + kServerKeyFile, std::string(64, 'a') + "\n");
        dataFile = root + "/User/Guest/Data/Order.dat";
        // The owner's ID; every request carries a login for it unless a
        // test takes it away.
        std::string msg;
        ASSERT_TRUE(AddLoginId(root + "/User/Guest/Data/NinshouDT.dat", "owner", kOwnerPassword, msg)) << msg;
        extraEnv.push_back("HTTP_COOKIE=" + OwnerCookie());
    }

    // The group of the demo's "Order".
    static TAuthGroup OrderGroup() { return TAuthGroup{true, "Ninshou", "NinshouDT.dat", "ID", 7}; }
    // A cookie of a login of `id` that ends at `expiry` (default an hour
    // ahead), signed for the ID as the IDs' file holds it now.
    std::string OwnerCookie(const std::string& id = "owner", std::time_t expiry = 0) const {
        std::string key, ids, hash;
        sec::FromHex(std::string(64, 'a'), key);
        pfs::ReadFile(root + "/User/Guest/Data/NinshouDT.dat", ids);
        FindLoginId(ids, id, hash);
        return LoginCookieName("Guest", OrderGroup()) + "=" +
               LoginCookieValue(key, "Guest", OrderGroup(), id, hash, expiry ? expiry : std::time(nullptr) + 3600);
    }
    static constexpr const char* kOwnerPassword = "correct horse";
    // A token the server's key signs for `scope` at `issued` (default now).
    static std::string SignedToken(const TTokenScope& scope, std::time_t issued = 0) {
        std::string key;
        sec::FromHex(std::string(64, 'a'), key);
        return NewFormToken(key, scope, issued ? issued : std::time(nullptr));
    }

    // Runs Mordaunt with the CGI environment and `body` on standard input;
    // returns its standard output.
    std::string Cgi(const std::string& method, const std::string& query, const std::string& body = "",
                    const std::string& length = "") {
        return FinishCgi(StartCgi(method, query, body, length));
    }

    // Starts Mordaunt as Cgi does, without waiting: the process id (0 when
    // it could not start). Its standard input and output are the files
    // `io`.in and `io`.out of the temporary folder.
    pid_t StartCgi(const std::string& method, const std::string& query, const std::string& body = "",
                   const std::string& length = "", const std::string& io = "cgi") {
        const std::string in = dir.path() + "/" + io + ".in", out = dir.path() + "/" + io + ".out";
        kel::WriteBytes(in, body);
        std::vector<std::string> env = {
            "PATH=" + std::string(KEL_BINDIR) + ":/usr/bin:/bin", "KELVODRA_HOME=" + home, "REQUEST_METHOD=" + method,
            "QUERY_STRING=" + query, "SCRIPT_NAME=/bn/Mordaunt.exe", "HTTP_USER_AGENT=test",
        };
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        if (method == "POST") {
            env.push_back("CONTENT_TYPE=application/x-www-form-urlencoded");
            env.push_back("CONTENT_LENGTH=" + (length.empty() ? std::to_string(body.size()) : length));
        }
        const pid_t pid = kel::SpawnCgi(program, env, in, out);
        EXPECT_NE(pid, 0);
        return pid;
    }

    // Takes `lockFile` as another writer would (in `lock`), posts `body` as
    // StartCgi does and waits until Mordaunt tries that lock: the process id,
    // 0 when it did not start or never tried.
    pid_t PostAgainstHeldLock(pfs::File& lock, const std::string& lockFile, const std::string& query,
                              const std::string& body) {
        if (lock.TryLockFile(lockFile) != pfs::OpenResult::Ok) {
            ADD_FAILURE() << "cannot take " << lockFile;
            return 0;
        }
        LockAttempts attempts(lockFile);
        const pid_t pid = StartCgi("POST", query, body);
        if (pid > 0 && !attempts.Next()) ADD_FAILURE() << "Mordaunt never tried " << lockFile;
        return pid;
    }

    // Waits for the started Mordaunt; returns its standard output.
    std::string FinishCgi(pid_t pid, const std::string& io = "cgi") {
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return kel::ReadBytes(dir.path() + "/" + io + ".out");
    }

    // The one-time token of the form `query`'s page renders, as a browser
    // has it.
    std::string Token(const std::string& query = "Parm=Guest!Order") {
        const std::string page = Cgi("GET", query);
        const std::string mark = "name=\"Token\" value=\"";
        const std::size_t at = page.find(mark);
        EXPECT_NE(at, std::string::npos) << page.substr(0, 300);
        return at == std::string::npos ? std::string()
                                       : page.substr(at + mark.size(), page.find('"', at + mark.size()) - at - mark.size());
    }
    // The hidden fields of the form `query`'s page renders (its token and
    // its records' fingerprints), URL-encoded as a browser posts them.
    std::string HiddenFields(const std::string& query = "Parm=Guest!Order") {
        const std::string page = Cgi("GET", query);
        const std::string fields = kel::PostedHiddenFields(page);
        EXPECT_NE(fields.find("&Token="), std::string::npos) << page.substr(0, 300);
        return fields;
    }
    // `body` with the hidden fields of a fresh page.
    std::string Tokened(const std::string& body, const std::string& query = "Parm=Guest!Order") {
        return body + HiddenFields(query);
    }
    // The address of a 303 answer; empty for any other.
    static std::string Location(const std::string& answer) {
        const std::string status = "Status: 303 See Other\r\n";
        if (answer.compare(0, status.size(), status) != 0) return std::string();
        const std::size_t at = answer.find("\r\nLocation: ");
        if (at == std::string::npos) return std::string();
        return answer.substr(at + 12, answer.find("\r\n", at + 12) - at - 12);
    }
    // Posts as a browser does: the token of the rendered form, then the page
    // a 303 answer sends it to.
    std::string PostTo(const std::string& query, const std::string& body) {
        const std::string answer = Cgi("POST", query, Tokened(body, query));
        const std::string location = Location(answer);
        if (location.empty()) return answer;
        EXPECT_EQ(location.compare(0, 18, "/bn/Mordaunt.exe?P"), 0) << location;
        return Cgi("GET", location.substr(location.find('?') + 1));
    }
    std::string Post(const std::string& body) { return PostTo("Parm=Guest!Order", body); }

    std::string Data() { return kel::ReadBytes(dataFile); }

    // Files left in <root>/Tmp.
    std::vector<std::string> TmpFiles() {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(root + "/Tmp", e);
        std::vector<std::string> names;
        for (const auto& x : e)
            // The used tokens, the boards' recent posts and the sweep's stamp stay.
            if (x.name.compare(0, 14, "Mordaunt-used-") != 0 && x.name.compare(0, 15, "Mordaunt-posts-") != 0 &&
                x.name.compare(0, 19, "Mordaunt-registers-") != 0 && x.name != kLoginTableFile && x.name != kSweepStamp)
                names.push_back(x.name);
        return names;
    }

    std::string QuilletLog() { return kel::ReadBytes(home + "/Tmp/Log/Quillet.log"); }

    kel::TempDir dir;
    std::string root, home, dataFile;
    std::vector<std::string> extraEnv;  // more environment of every start
    // The program every start runs (kHooks for the settings only tests use).
    std::string program = std::string(KEL_BINDIR) + "/Mordaunt";
};

// The front program that also reads KELVODRA_TEST_LOCK_ATTEMPTS and
// KELVODRA_TEST_STOP; it finds the server programs on the PATH StartCgi gives.
inline const std::string kHooks = std::string(KEL_TESTBINDIR) + "/MordauntHooks";

// How often `what` occurs in `text`.
inline int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The fragment of a served page, between the form's default button and
// token line and the form's end.
inline std::string Fragment(const std::string& page) {
    const std::string form = "<form method=post accept-charset=\"Shift_JIS\">\r\n";
    const std::size_t f = page.find(form);
    const std::size_t line = f == std::string::npos ? f : page.find("\r\n", f + form.size());
    const std::string start = line == std::string::npos ? form : page.substr(f, line + 2 - f);
    const std::size_t a = page.find(start), b = page.rfind("</form>");
    if (a == std::string::npos || b == std::string::npos || b < a) return "<no form>";
    return page.substr(a + start.size(), b - a - start.size());
}

// The header `name` of an answer; empty when it has none.
inline std::string Header(const std::string& answer, const std::string& name) {
    const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    const std::size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + 4 + name.size();
    return head.substr(from, head.find("\r\n", from) - from);
}

}  // namespace front
