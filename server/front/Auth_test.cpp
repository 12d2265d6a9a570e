// Logins through the built Mordaunt in CGI mode: the entrance, cookies,
// changed IDs, the IDs' file and the origin of posts.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/FrontFixture.h"
#include "server/front/LoginLimits.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// The Location a visitor without a login gets. It is compared whole, so a lost or altered Back,
// which names the entry to return to after the login, fails the tests too.
const char kEntrance[] = "/bn/Mordaunt.exe?Parm=Guest!Ninshou&Back=Order";

// A visitor without a login of Order's entrance (none, forged, expired, of
// an ID that is no longer there) is sent to the entrance and reads, changes
// and deletes nothing, whatever token the post carries.
TEST_F(FrontCgi, StrangerMeetsTheEntranceAndChangesNothing) {
    // 64 hexadecimal digits decode to 32 bytes, the length of the server key, so the forged cookie
    // below is well formed. Its name, ID and expiry would also pass; the signature is what gives
    // it away.
    std::string otherKey;
    sec::FromHex(std::string(64, 'b'), otherKey);
    const std::string forged = LoginCookieName("Guest", OrderGroup()) + "=" +
                               LoginCookieValue(otherKey, "Guest", OrderGroup(), "owner", "", std::time(nullptr) + 3600);
    const std::string strangerToken = SignedToken({"Guest", "Order", "entry", ""});
    const struct {
        const char* what;
        std::string cookie;
    } cases[] = {
        {"no cookie", ""},
        {"another key's cookie", forged},
        {"an expired login", OwnerCookie("owner", std::time(nullptr) - 1)},
        {"an ID not in the file", OwnerCookie("nobody")},
        {"the owner's cookie altered", OwnerCookie() + "0"},
    };
    // Compared once after the loops, so it covers five visitors with three posts each. The
    // redirect alone would not show that nothing was written before it.
    const std::string before = Data();
    for (const auto& c : cases) {
        // The list is replaced each round, so a cookie of the case before does not carry over. The
        // first case sends the unrelated variable X instead of a cookie header.
        extraEnv = {c.cookie.empty() ? std::string("X=") : "HTTP_COOKIE=" + c.cookie};
        const std::string page = Cgi("GET", "Parm=Guest!Order");
        EXPECT_EQ(Location(page), kEntrance) << c.what;
        EXPECT_EQ(page.find("REC:4-0001"), std::string::npos) << c.what;
        // %3A is the colon of the field names: the posts use Submit:12 and Submit:11 on record
        // 0001, and Submit:10 with a new Text:4, so each kind of submit meets the login check.
        for (const char* post : {"Submit%3A12-0001=x", "REC%3A4-0001=x&Submit%3A11-0001=x", "Text%3A4=x&Submit%3A10=x"})
            EXPECT_EQ(Location(Cgi("POST", "Parm=Guest!Order", std::string(post) + "&Token=" + strangerToken)), kEntrance)
                << c.what << ": " << post;
    }
    EXPECT_EQ(Data(), before);
}

// The entrance's form: a wrong password sets nothing; the right one sets a
// signed cookie that opens Order; log-out clears it. The IDs' file holds the
// password's hash alone.
TEST_F(FrontCgi, LoginSetsASignedCookieAndLogoutClearsIt) {
    // Stays in force until the cookie replaces it below, so the four login attempts come from one
    // address, which the log lines must show.
    extraEnv = {"REMOTE_ADDR=192.0.2.1"};
    const std::string form = Cgi("GET", "Parm=Guest!Ninshou&Back=Order");
    ASSERT_EQ(form.compare(0, 15, "Status: 200 OK\r"), 0) << form.substr(0, 300);
    for (const char* want : {"name=\"ID\"", "type=password name=\"PASS\"", "name=\"Login\""})
        EXPECT_NE(form.find(want), std::string::npos) << want;
    // The wrong password below uses this token up. The later attempt with the same token is
    // therefore refused although its password is right, and the successful login has to fetch a
    // new one.
    const std::string token = "&Token=" + Token("Parm=Guest!Ninshou&Back=Order");
    const std::string login = "Parm=Guest!Ninshou&Back=Order";

    const std::string wrong = Cgi("POST", login, "ID=owner&PASS=wrong&Login=x" + token);
    EXPECT_EQ(wrong.compare(0, 15, "Status: 200 OK\r"), 0) << wrong.substr(0, 300);
    EXPECT_NE(wrong.find("ID かパスワードが違います。"), std::string::npos);
    EXPECT_EQ(Header(wrong, "Set-Cookie"), "");
    // The right password without a token: the refusal must come from the missing token, and the
    // log records it as BAD-TOKEN, not FAILED.
    EXPECT_NE(Cgi("POST", login, "ID=owner&PASS=correct+horse&Login=x").find("このログインは受け付けられません"),
              std::string::npos);

    // The form's token is good for one attempt.
    EXPECT_NE(Cgi("POST", login, "ID=owner&PASS=correct+horse&Login=x" + token).find("このログインはすでに受け付けています"),
              std::string::npos);
    const std::string right =
        Cgi("POST", login, "ID=owner&PASS=correct+horse&Login=x&Token=" + Token("Parm=Guest!Ninshou&Back=Order"));
    EXPECT_EQ(Location(right), "/bn/Mordaunt.exe?Parm=Guest!Order");
    const std::string set = Header(right, "Set-Cookie");
    const std::string name = LoginCookieName("Guest", OrderGroup()) + "=";
    // Stops the test when no cookie was set: find would then give npos, and substr at npos throws.
    ASSERT_EQ(set.compare(0, name.size(), name), 0) << set;
    // A browser sends back the name and value without the attributes, so the part before the first
    // semicolon is what the next request carries.
    const std::string cookie = set.substr(0, set.find(';'));
    // Max-Age is the group's period in seconds: 7 days * 86400 = 604800.
    EXPECT_EQ(set.substr(set.find(';')), "; Path=/bn/Mordaunt.exe; HttpOnly; SameSite=Strict; Max-Age=604800");
    extraEnv = {"HTTP_COOKIE=" + cookie};
    const std::string page = Cgi("GET", "Parm=Guest!Order");
    EXPECT_NE(page.find("Name=\"REC:4-0001\""), std::string::npos) << page.substr(0, 300);
    EXPECT_NE(page.find("name=\"Logout\""), std::string::npos);

    const std::string ids = kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat");
    EXPECT_EQ(ids.find(kOwnerPassword), std::string::npos);
    // 21 characters are compared: key 0001, tab, owner, tab and the 10 characters of the hash's
    // scheme. The rest depends on a random salt and can't be fixed here.
    EXPECT_EQ(ids.compare(0, 21, "0001\towner\t$argon2id$"), 0) << ids;

    const std::string out = Cgi("POST", login, "Logout=x");
    EXPECT_EQ(Location(out), kEntrance);
    // The name and Path must equal those of the login's cookie, or the browser would keep the old
    // one beside this. Max-Age=0 makes it drop the cookie at once.
    EXPECT_EQ(Header(out, "Set-Cookie"), name + "; Path=/bn/Mordaunt.exe; HttpOnly; SameSite=Strict; Max-Age=0");

    // Every attempt is in the root's login log, never a password; the log
    // is the owner's alone.
    const std::string log = kel::ReadBytes(root + "/Log/" + kLoginLogFile);
    const std::vector<std::string> lines = SplitLines(log);
    // One line for each login attempt, in order: wrong password, no token, used token, success.
    // Fetching the form and logging out add none.
    ASSERT_EQ(lines.size(), 4u) << log;
    for (const auto& [line, outcome] : std::vector<std::pair<std::string, std::string>>{
             {lines[0], "FAILED"}, {lines[1], "BAD-TOKEN"}, {lines[2], "USED-TOKEN"}, {lines[3], "OK"}}) {
        const std::vector<std::string> f = SplitTabs(line);
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_EQ(f[1] + " " + f[2] + " " + f[3] + " " + f[4], "192.0.2.1 Guest!Ninshou owner " + outcome);
    }
    EXPECT_EQ(log.find("wrong"), std::string::npos);
    // One word of the password is enough to look for: it is found whether the form's plus sign was
    // decoded or not.
    EXPECT_EQ(log.find("horse"), std::string::npos);
    pfs::FileInfo st;
    ASSERT_TRUE(pfs::Stat(root + "/Log/" + kLoginLogFile, st));
    EXPECT_EQ(st.mode & 0777, 0600u);
}

// A login ends when its ID's password changes or the ID is removed, even
// when the same ID is made again; MordauntId does each.
TEST_F(FrontCgi, ChangedOrRemadeIdsEndOlderLogins) {
    const std::string idProgram = std::string(KEL_BINDIR) + "/MordauntId ";
    const std::string ids = root + "/User/Guest/Data/NinshouDT.dat";
    // An answer without a Location counts as open, since a refused login is a redirect to the
    // entrance. The call replaces extraEnv, so each check sends just the cookie given.
    auto opens = [&](const std::string& cookie) {
        extraEnv = {"HTTP_COOKIE=" + cookie};
        return Location(Cgi("GET", "Parm=Guest!Order")).empty();
    };
    // The last word of args is the ID and what precedes it the option; home, user and entry go
    // between. For "--password owner" the space is at 10, so id is 11. For plain "owner" rfind
    // gives npos, and adding 1 wraps to 0: no option, the whole text is the ID.
    auto run = [&](const std::string& args, const std::string& input, std::string& output) {
        kel::WriteBytes(dir.path() + "/in", input);
        const std::size_t id = args.rfind(' ') + 1;
        FILE* p = popen((idProgram + args.substr(0, id) + home + " Guest Order " + args.substr(id) + " <" + dir.path() +
                         "/in").c_str(),
                        "r");
        char buf[256];
        output.clear();
        while (p && std::fgets(buf, sizeof buf, p)) output += buf;
        // pclose gives the wait status, so 0 means the program exited with success; a failed popen
        // counts as failure.
        return p && pclose(p) == 0;
    };
    std::string out;
    const std::string first = OwnerCookie();
    ASSERT_TRUE(opens(first));

    ASSERT_TRUE(run("--password owner", "new secret\n", out)) << out;
    EXPECT_FALSE(opens(first)) << "the password changed";
    std::string text = kel::ReadBytes(ids), hash;
    ASSERT_TRUE(FindLoginId(text, "owner", hash));
    EXPECT_TRUE(sec::PasswordMatches(hash, "new secret"));
    // Made after the change, because the signature covers the stored password form: a cookie
    // signed now fits the new form, while the first fits the old one.
    const std::string second = OwnerCookie();
    EXPECT_TRUE(opens(second));

    ASSERT_TRUE(run("--reset owner", "", out));
    // The reset prints the new password, 16 characters and a newline.
    ASSERT_EQ(out.size(), 17u) << out;
    ASSERT_TRUE(FindLoginId(kel::ReadBytes(ids), "owner", hash));
    EXPECT_TRUE(sec::PasswordMatches(hash, out.substr(0, 16)));
    EXPECT_FALSE(opens(second)) << "the password was reset";
    // Must be made while the ID still exists with its reset password; it is then tried both after
    // the removal and after the ID is made again.
    const std::string third = OwnerCookie();

    ASSERT_TRUE(run("--remove owner", "", out));
    EXPECT_FALSE(FindLoginId(kel::ReadBytes(ids), "owner", hash));
    EXPECT_FALSE(opens(third)) << "the ID was removed";
    ASSERT_TRUE(run("owner", "", out));
    EXPECT_FALSE(opens(third)) << "the ID was made again";
    EXPECT_TRUE(opens(OwnerCookie()));
    EXPECT_FALSE(run("--remove nobody", "", out));
}

// No entry serves or writes the IDs' file of a group, and no board has it
// as its index: a register there would add a hash of the visitor's choice.
TEST_F(FrontCgi, TheIdsFileIsNoEntrysDataFile) {
    std::string ext = kel::ReadBytes(root + "/User/Guest/Entry/Inquiry.ext");
    const std::string master = "\tSystem\t\tInquiry\t";
    const std::size_t at = ext.find(master);
    ASSERT_NE(at, std::string::npos);
    // The tabs on both sides make the match cover the whole column, so the copied entry differs
    // from Inquiry in its data file alone.
    ext.replace(at, master.size(), "\tSystem\t\tNinshouDT\t");
    for (const char* e : {".ent", ".ess"})
        kel::WriteBytes(root + "/User/Guest/Entry/Members" + e, kel::ReadBytes(root + "/User/Guest/Entry/Inquiry" + e));
    kel::WriteBytes(root + "/User/Guest/Entry/Members.ext", ext);
    // FindBoardTarget takes NinshouDTInfo for a board only when NinshouDT.posts exists. Without
    // this file the two board requests would not reach its check of the index.
    kel::WriteBytes(root + "/User/Guest/Data/NinshouDT.posts", "");
    const std::string before = kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat");
    for (const auto& [method, query] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "Parm=Guest!Members"}, {"POST", "Parm=Guest!Members"}, {"GET", "Parm=Guest!NinshouDTInfo"},
             {"POST", "Parm=Guest!NinshouDTInfo"}}) {
        // One body serves both targets: Title, Name, Body and Post for the board, Text:4 and
        // Submit:10 for the entry. A new thread's index line is number, title and name parted by
        // tabs, the shape of an ID line, so this post would register the ID eve with a name
        // starting $argon2id.
        const std::string answer =
            Cgi(method, query, method == "POST" ? "Title=eve&Name=%24argon2id&Body=b&Post=x&Text%3A4=eve&Submit%3A10=x" : "");
        EXPECT_EQ(answer.compare(0, 11, "Status: 403"), 0) << method << " " << query << answer.substr(0, 300);
        EXPECT_NE(answer.find("ログイン ID の記録です"), std::string::npos) << query;
        EXPECT_EQ(answer.find("$argon2"), std::string::npos) << query;
    }
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat"), before);
}

// A post whose Origin, or without one its Referer, is not this site is
// refused (403) before anything is read; the site's own posts pass.
TEST_F(FrontCgi, PostsFromAnotherOriginAreRefused) {
    // An empty string means the header is not sent. Scheme and port count as well as host. The
    // case with port 8081 shows that a good Referer does not rescue a wrong Origin, and the last
    // one that the host must match to its end, not just at its start.
    const struct {
        const char* origin;
        const char* referer;
        bool passes;
    } cases[] = {
        {"http://127.0.0.1:8080", "", true},
        {"HTTP://127.0.0.1:8080", "", true},
        {"", "http://127.0.0.1:8080/bn/Mordaunt.exe?Parm=Guest!Order", true},
        {"http://evil.example", "", false},
        {"null", "", false},
        {"https://127.0.0.1:8080", "", false},
        {"http://127.0.0.1:8081", "http://127.0.0.1:8080/", false},
        {"", "http://evil.example/page", false},
        {"", "http://127.0.0.1:8080.evil.example/", false},
    };
    for (const auto& c : cases) {
        // A valid login goes with each case, and the post below carries a token, so the origin
        // alone decides the outcome.
        extraEnv = {"HTTP_COOKIE=" + OwnerCookie(), "HTTP_HOST=127.0.0.1:8080"};
        if (*c.origin) extraEnv.push_back(std::string("HTTP_ORIGIN=") + c.origin);
        if (*c.referer) extraEnv.push_back(std::string("HTTP_REFERER=") + c.referer);
        // Read anew for each case, since the posts that pass may change the data.
        const std::string before = Data();
        const std::string answer = Cgi("POST", "Parm=Guest!Order", Tokened("Text%3A4=x&Submit%3A10=x"));
        if (c.passes) {
            EXPECT_NE(Location(answer), "") << c.origin << c.referer;
        } else {
            EXPECT_EQ(answer.compare(0, 11, "Status: 403"), 0) << c.origin << c.referer << answer.substr(0, 200);
            EXPECT_EQ(Data(), before) << c.origin << c.referer;
        }
    }
    // The login form too.
    extraEnv = {"HTTP_HOST=127.0.0.1:8080", "HTTP_ORIGIN=http://evil.example"};
    EXPECT_EQ(Cgi("POST", "Parm=Guest!Ninshou&Back=Order", "ID=owner&PASS=correct+horse&Login=x").compare(0, 11, "Status: 403"), 0);
}

}  // namespace
}  // namespace front
