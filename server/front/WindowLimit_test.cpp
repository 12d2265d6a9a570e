// The window limit of a public form's registers (the built Mordaunt in CGI
// mode).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "server/front/FrontFixture.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// A public form's registers are limited per address (an IPv6 /64 counting
// as one) and over all addresses within a window: past either, 429 with
// the time to come back and the typed text kept, nothing written; a new
// address stays welcome until the overall limit. An owner's entry is not
// limited.
TEST_F(FrontCgi, RegistersOfStrangersAreLimited) {
    kel::WriteBytes(home + "/Setup.dat",
                    kel::ReadBytes(home + "/Setup.dat") + "ENTRYREGISTERS\t3\r\nENTRYALLREGISTERS\t5\r\n");
    const std::string inquiries = root + "/User/Guest/Data/Inquiry.dat";
    auto post = [&](const std::string& address, const std::string& text) {
        extraEnv = {"REMOTE_ADDR=" + address};
        return Cgi("POST", "Parm=Guest!Inquiry", Tokened("Text%3A4=" + text + "&Submit%3A10=x", "Parm=Guest!Inquiry"));
    };
    for (int i = 0; i < 3; ++i) EXPECT_NE(Location(post("2001:db8::" + std::to_string(i + 1), "a")), "") << i;
    const std::string before = kel::ReadBytes(inquiries);
    const std::string refused = post("2001:db8::99", "typed");
    EXPECT_EQ(refused.compare(0, 30, "Status: 429 Too Many Requests\r"), 0) << refused.substr(0, 300);
    const int retry = std::atoi(Header(refused, "Retry-After").c_str());
    EXPECT_TRUE(retry >= 1 && retry <= 600) << Header(refused, "Retry-After");
    EXPECT_NE(refused.find("同じところから 10 分に 3 件まで"), std::string::npos);
    EXPECT_NE(refused.find("Name=\"Text:4\" Value=\"typed\""), std::string::npos) << "the typed text kept";
    EXPECT_EQ(kel::ReadBytes(inquiries), before);
    EXPECT_NE(Location(post("192.0.2.1", "b")), "");
    EXPECT_NE(Location(post("192.0.2.2", "c")), "");
    EXPECT_EQ(post("192.0.2.3", "d").compare(0, 11, "Status: 429"), 0) << "the overall limit";
    EXPECT_EQ(SplitLines(kel::ReadBytes(inquiries)).size(), 5u);
    extraEnv = {"HTTP_COOKIE=" + OwnerCookie(), "REMOTE_ADDR=192.0.2.1"};
    for (int i = 0; i < 6; ++i) EXPECT_NE(Location(Cgi("POST", "Parm=Guest!Order", Tokened("Text%3A4=x&Submit%3A10=x"))), "");
}

}  // namespace
}  // namespace front
