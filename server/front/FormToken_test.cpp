// Form tokens through the built Mordaunt in CGI mode: bound to their form
// and login, and taken once.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/FormToken.h"
#include "server/front/FrontFixture.h"
#include "server/front/RowStamp.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// One post, one write: the same post again (a reload, a client's retry) and
// a post without a token write nothing.
TEST_F(FrontCgi, SamePostTwiceWritesOnce) {
    const std::string body = Tokened("Text%3A4=once&Submit%3A10=x");
    const std::string first = Cgi("POST", "Parm=Guest!Order", body);
    EXPECT_EQ(Location(first), "/bn/Mordaunt.exe?Parm=Guest!Order&Done=1-0003");
    const std::string after = Data();
    EXPECT_NE(after.find("0003\tonce\t"), std::string::npos);
    const std::string again = Cgi("POST", "Parm=Guest!Order", body);
    EXPECT_EQ(again.compare(0, 15, "Status: 200 OK\r"), 0) << again.substr(0, 200);
    EXPECT_NE(again.find("この送信はすでに受け付けています。"), std::string::npos);
    const std::string none = Cgi("POST", "Parm=Guest!Order", "Text%3A4=none&Submit%3A10=x");
    EXPECT_NE(none.find("この送信は受け付けられません"), std::string::npos);
    const std::string forged = Cgi("POST", "Parm=Guest!Order", "Text%3A4=none&Submit%3A10=x&Token=00000001aaaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_NE(forged.find("この送信は受け付けられません"), std::string::npos);
    EXPECT_EQ(Data(), after);
}

// A write needs a token the server signed for this entry's form and this
// login, less than a day old; anything else writes nothing and shows the
// page again with a message.
TEST_F(FrontCgi, TokensBindTheirFormAndLogin) {
    const std::time_t now = std::time(nullptr);
    std::string good = SignedToken({"Guest", "Order", "entry", "owner"});
    std::string otherKey;
    sec::FromHex(std::string(64, 'b'), otherKey);
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* what;
        std::string token;
    } cases[] = {
        {"none", ""},
        {"made up", "00000001aaaaaaaaaaaaaaaaaaaaaaaa"},
        {"right shape, made-up signature", good.substr(0, 24) + std::string(32, '0')},
        {"another key's", NewFormToken(otherKey, {"Guest", "Order", "entry", "owner"}, now)},
        {"expired", SignedToken({"Guest", "Order", "entry", "owner"}, now - kTokenLifetime - 1)},
        {"another entry's", SignedToken({"Guest", "Inquiry", "entry", ""})},
        {"a stranger's", SignedToken({"Guest", "Order", "entry", ""})},
        {"the login form's", SignedToken({"Guest", "Order", "login", ""})},
        {"a board's", SignedToken({"Guest", "Talk", "thread", ""})},
        {"upper case", upper},
    };
    const std::string before = Data();
    for (const auto& c : cases) {
        const std::string page = Cgi("POST", "Parm=Guest!Order", "Submit%3A12-0001=x&Token=" + c.token);
        EXPECT_EQ(page.compare(0, 15, "Status: 200 OK\r"), 0) << c.what << ": " << page.substr(0, 200);
        EXPECT_NE(page.find("この送信は受け付けられません"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Data(), before);
    const std::size_t row = before.find("0001\t");
    ASSERT_NE(row, std::string::npos);
    const std::string stamp = RowFingerprint(std::string_view(before).substr(row, before.find("\r\n", row) - row));
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!Order",
                           "Submit%3A12-0001=x&Token=" + good + "&" + RowStampName("0001") + "=" + stamp)),
              "");
}

// A used token stays used until it expires, however many writes follow;
// the tokens of an hour that has expired go at the next write.
TEST_F(FrontCgi, ResentPostAfterManyOtherWritesWritesNothing) {
    const std::string body = Tokened("Text%3A4=once&Submit%3A10=x");
    const std::string token = body.substr(body.find("&Token=") + 7, 56);
    const std::string mark = UsedTokenPath(root, "Guest", "Order.dat", token);
    const std::string store = pfs::DirName(pfs::DirName(mark));
    const std::string old = store + "/" + std::to_string(std::time(nullptr) / 3600 - 30);
    ASSERT_TRUE(pfs::MakeDirs(old));
    kel::WriteBytes(old + "/" + SignedToken({"Guest", "Order", "entry", "owner"}, std::time(nullptr) - 30 * 3600), "");
    ASSERT_NE(Location(Cgi("POST", "Parm=Guest!Order", body)), "");
    EXPECT_TRUE(pfs::IsFile(mark));
    EXPECT_FALSE(pfs::Exists(old));
    // 2,000 writes of other tokens since.
    for (int i = 0; i < 2000; ++i)
        kel::WriteBytes(UsedTokenPath(root, "Guest", "Order.dat", SignedToken({"Guest", "Order", "entry", "owner"})), "");
    const std::string after = Data();
    const std::string again = Cgi("POST", "Parm=Guest!Order", body);
    EXPECT_NE(again.find("この送信はすでに受け付けています。"), std::string::npos) << again.substr(0, 300);
    EXPECT_EQ(Data(), after);
}

}  // namespace
}  // namespace front
