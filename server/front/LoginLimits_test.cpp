// The counts that hold a guesser and a flood back: failed logins per
// address and per ID, the used-token store, and the window limits of posts
// and registers, driven in-process; then the caps of logins through the
// built Mordaunt in CGI mode.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/FormToken.h"
#include "server/front/FrontFixture.h"
#include "server/front/LoginLimits.h"
#include "server/front/WindowLimit.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

TEST(FrontLimits, AddressesCountByTheirGroup) {
    const std::pair<const char*, const char*> cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2::7", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2:ffff:1:2:3", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::7", "2001:db8:1:3::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"::1", "::/64"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& [address, group] : cases) EXPECT_EQ(AddressGroup(address), group) << address;
}

class LoginTable : public testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        ASSERT_TRUE(pfs::MakeDirs(root + "/Tmp"));
        ASSERT_TRUE(pfs::MakeDirs(root + "/Log"));
    }
    // Counts an attempt; true when it was let through.
    bool Take(const std::string& address, const std::string& id, long* retry = nullptr) {
        long r = 0;
        const bool ok = TakeLoginAttempt(root, key, {address, "Guest!Ninshou", id}, now, r);
        if (retry) *retry = r;
        return ok;
    }
    kel::TempDir dir;
    std::string root, key = std::string(32, 'k');
    std::time_t now = std::time(nullptr);
};

// An ID has its own cap over every address; a success forgets that ID's
// failures and gives back the address's attempt, never the address's
// other failures.
TEST_F(LoginTable, IdsAndAddressesAreCappedApart) {
    for (int i = 0; i < kMaxIdLoginFailures; ++i)
        ASSERT_TRUE(Take("198.51.100." + std::to_string(i), "owner")) << i;
    long retry = 0;
    EXPECT_FALSE(Take("203.0.113.1", "owner", &retry));
    EXPECT_GT(retry, 0);
    EXPECT_LE(retry, kLoginWindow);
    EXPECT_TRUE(Take("203.0.113.1", "eve")) << "another ID";
    now += kLoginWindow;
    EXPECT_TRUE(Take("203.0.113.1", "owner")) << "the window passed";

    for (int i = 0; i < kMaxLoginFailures - 1; ++i) ASSERT_TRUE(Take("192.0.2.9", "x" + std::to_string(i)));
    ASSERT_TRUE(Take("192.0.2.9", "eve"));
    ForgetLoginFailures(root, key, {"192.0.2.9", "Guest!Ninshou", "eve"}, now);
    ASSERT_TRUE(Take("192.0.2.9", "eve"));
    ForgetLoginFailures(root, key, {"192.0.2.9", "Guest!Ninshou", "eve"}, now);
    EXPECT_TRUE(Take("192.0.2.9", "y"));
    EXPECT_FALSE(Take("192.0.2.9", "eve")) << "the address's failures stay";
    EXPECT_FALSE(Take("192.0.2.9", "z"));
}

// Thousands of addresses and IDs leave the table at its fixed size, and a
// count at its cap is not pushed out by them.
TEST_F(LoginTable, TheTableKeepsItsSizeAndItsFullCounts) {
    for (int i = 0; i < kMaxIdLoginFailures; ++i) ASSERT_TRUE(Take("198.51.100." + std::to_string(i), "owner"));
    for (int i = 0; i < 3000; ++i)
        Take("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250), "g" + std::to_string(i));
    pfs::FileInfo st;
    ASSERT_TRUE(pfs::Stat(root + "/Tmp/" + kLoginTableFile, st));
    EXPECT_LE(st.size, 2 * 1024 * 52);
    EXPECT_EQ(st.mode & 0777, 0600u);
    EXPECT_FALSE(Take("203.0.113.1", "owner"));
}

// A token's file is made once; the second taker learns it was used.
TEST(FrontLimits, ATokenIsTakenOnce) {
    kel::TempDir dir;
    const std::time_t now = std::time(nullptr);
    const std::string token = NewFormToken(std::string(32, 'k'), {"Guest", "Order", "login", ""}, now);
    const std::string path = UsedTokenPath(dir.path(), "Guest", "login", token);
    bool already = true;
    std::string message, mark;
    ASSERT_TRUE(CheckUsedToken(path, now, already, mark, message)) << message;
    EXPECT_FALSE(already);
    ASSERT_TRUE(TakeUsedToken(path, now, already, message)) << message;
    EXPECT_FALSE(TakeUsedToken(path, now, already, message));
    EXPECT_TRUE(already);
    EXPECT_FALSE(CheckUsedToken(path, now, already, mark, message));
    EXPECT_TRUE(already);
}

TEST(FrontLimits, RecentWritesPerAddressAndOverall) {
    const TWindowLimit limit{2, 3, 600};
    const std::time_t now = 1000000;
    std::string log, out;
    long retry = 0;
    ASSERT_TRUE(AddRecentWrite(log, limit, "R", "2001:db8::1", now - 100, out, retry));
    log = out;
    ASSERT_TRUE(AddRecentWrite(log, limit, "R", "2001:db8::2", now - 50, out, retry));
    log = out;
    EXPECT_FALSE(AddRecentWrite(log, limit, "R", "2001:db8::3", now, out, retry)) << "one /64";
    EXPECT_EQ(retry, 500);
    EXPECT_TRUE(AddRecentWrite(log, limit, "T", "2001:db8::3", now, out, retry)) << "another kind";
    ASSERT_TRUE(AddRecentWrite(log, limit, "R", "192.0.2.1", now, out, retry));
    log = out;
    EXPECT_FALSE(AddRecentWrite(log, limit, "R", "192.0.2.2", now, out, retry)) << "everyone's";
    EXPECT_EQ(retry, 500);
    EXPECT_TRUE(AddRecentWrite(log, limit, "R", "192.0.2.2", now + 501, out, retry)) << "the oldest left the window";
}

// The check of an unknown ID costs what a known one's does: its stored
// form has the costs HashPassword uses.
TEST(FrontLimits, TheDummyCheckCostsAsMuchAsARealOne) {
    std::string hash, err;
    ASSERT_TRUE(sec::HashPassword("x", hash, err)) << err;
    const std::string costs = hash.substr(0, hash.find('$', hash.find("m=")));
    EXPECT_EQ(costs, "$argon2id$v=19$m=65536,t=2,p=1");
    EXPECT_FALSE(sec::DummyPasswordCheck("x"));
}

// Through the built Mordaunt in CGI mode.

// A guesser with an ID of its own: its successful logins between the
// wrong guesses at other IDs (known or not) give back nothing, so the
// address stops at its cap, where even right passwords are refused, while
// another address logs in.
TEST_F(FrontCgi, FailedLoginsOfAnAddressAreCapped) {
    std::string msg;
    ASSERT_TRUE(AddLoginId(root + "/User/Guest/Data/NinshouDT.dat", "eve", "eve's own", msg)) << msg;
    const std::string login = "Parm=Guest!Ninshou&Back=Order";
    auto attempt = [&](const std::string& id, const std::string& password) {
        return Cgi("POST", login, "ID=" + id + "&PASS=" + UrlEncode(password) + "&Login=x&Token=" + Token(login));
    };
    extraEnv = {"REMOTE_ADDR=192.0.2.7"};
    int failures = 0, refusedAt = -1;
    for (int i = 0; i < 50 && refusedAt < 0; ++i) {
        const bool own = i % 3 == 2;
        const std::string answer =
            own ? attempt("eve", "eve's own") : attempt(i % 2 ? "owner" : "nobody", "guess" + std::to_string(i));
        if (own && failures < kMaxLoginFailures) {
            EXPECT_EQ(Location(answer), "/bn/Mordaunt.exe?Parm=Guest!Order") << i;
        } else if (answer.compare(0, 11, "Status: 429") == 0) {
            refusedAt = failures;
            EXPECT_NE(Header(answer, "Retry-After"), "");
            EXPECT_EQ(Header(answer, "Set-Cookie"), "");
        } else {
            EXPECT_NE(answer.find("ID かパスワードが違います。"), std::string::npos) << answer.substr(0, 300);
            ++failures;
        }
    }
    EXPECT_EQ(refusedAt, kMaxLoginFailures);
    for (const char* who : {"owner", "eve"}) {
        const std::string capped = attempt(who, who == std::string("owner") ? kOwnerPassword : "eve's own");
        EXPECT_EQ(capped.compare(0, 11, "Status: 429"), 0) << who << capped.substr(0, 300);
    }
    extraEnv = {"REMOTE_ADDR=192.0.2.8"};
    EXPECT_EQ(Location(attempt("owner", kOwnerPassword)), "/bn/Mordaunt.exe?Parm=Guest!Order");
}

// While every place for a password check is taken, a login is answered at
// once with 503 and a time to come back, its token still good.
TEST_F(FrontCgi, PasswordChecksAtOnceAreCapped) {
    const std::string login = "Parm=Guest!Ninshou&Back=Order";
    const std::string body = "ID=owner&PASS=correct+horse&Login=x&Token=" + Token(login);
    std::vector<pfs::File> places(kMaxPasswordChecks);
    for (int i = 0; i < kMaxPasswordChecks; ++i)
        ASSERT_EQ(places[static_cast<std::size_t>(i)].TryLockFile(root + "/Tmp/Mordaunt-check-" + std::to_string(i) + ".lck"),
                  pfs::OpenResult::Ok);
    const std::string busy = Cgi("POST", login, body);
    EXPECT_EQ(busy.compare(0, 11, "Status: 503"), 0) << busy.substr(0, 300);
    EXPECT_NE(Header(busy, "Retry-After"), "");
    places[1].ReleaseLockFile();
    EXPECT_EQ(Location(Cgi("POST", login, body)), "/bn/Mordaunt.exe?Parm=Guest!Order");
}

// Fifty logins of a known ID at once from five addresses: each is
// answered (a wrong password or, past the places for a check, 503 at
// once), and together they stay within a fixed bound of memory.
TEST_F(FrontCgi, FiftyLoginsAtOnceStayWithinTheirMemory) {
    const std::string login = "Parm=Guest!Ninshou&Back=Order";
    std::vector<pid_t> pids;
    for (int i = 0; i < 50; ++i) {
        extraEnv = {"REMOTE_ADDR=192.0.2." + std::to_string(i % 5)};
        const std::string body = "ID=owner&PASS=wrong&Login=x&Token=" + Token(login);
        pids.push_back(StartCgi("POST", login, body, "", "login" + std::to_string(i)));
    }
    // The resident memory of those still running, sampled until all end.
    long long most = 0;
    for (std::size_t running = pids.size(); running > 0;) {
        long long sum = 0;
        running = 0;
        for (pid_t pid : pids) {
            std::string status;
            if (kill(pid, 0) != 0 || !pfs::ReadFile("/proc/" + std::to_string(pid) + "/status", status)) continue;
            const std::size_t at = status.find("VmRSS:");
            if (status.find("State:\tZ") == std::string::npos) ++running;
            if (at != std::string::npos) sum += std::atoll(status.c_str() + at + 6) * 1024;
        }
        most = std::max(most, sum);
        usleep(5000);
    }
    // Each is checked, refused as busy, or (once the ID's failures reach
    // their cap, which a slow run can reach first) refused as limited.
    int answered = 0, busy = 0, limited = 0;
    for (int i = 0; i < 50; ++i) {
        const std::string answer = FinishCgi(pids[static_cast<std::size_t>(i)], "login" + std::to_string(i));
        const bool retry = Header(answer, "Retry-After") != "";
        if (answer.find("ID かパスワードが違います。") != std::string::npos) ++answered;
        else if (answer.compare(0, 11, "Status: 503") == 0 && retry) ++busy;
        else if (answer.compare(0, 11, "Status: 429") == 0 && retry) ++limited;
    }
    EXPECT_EQ(answered + busy + limited, 50);
    EXPECT_GE(answered, 1);
    // Each check takes 64 MiB: fifty at once would hold over 3 GiB.
    EXPECT_LE(most, 1LL << 30) << "at most " << (most >> 20) << " MiB at once";
}

}  // namespace
}  // namespace front
