#include "platform/net/Smtp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shared/testing/FreePort.h"
#include "shared/testing/SmtpTestPeer.h"
#include "shared/testing/Stopwatch.h"

namespace {

TEST(SmtpHost, Forms) {
    // The refused ports lie just outside the range, 0 and 65536. For refused forms the host and
    // port columns are not compared.
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"mail.example.jp", true, "mail.example.jp", 25},
        {"127.0.0.1:2525", true, "127.0.0.1", 2525},
        {"[::1]", true, "[::1]", 25},
        {"[::1]:587", true, "[::1]", 587},
        {"", false, "", 0},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:25x", false, "", 0},
        {"host/path", false, "", 0},
        {"user@host", false, "", 0},
        {"host name", false, "", 0},
        {"host\r\nRCPT", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host, err;
        int port = 0;
        EXPECT_EQ(pnet::ParseSmtpHost(c.text, host, port, err), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_FALSE(err.empty()) << c.text;
        }
    }
}

TEST(SmtpAddress, PlainOnly) {
    for (const char* good : {"a@b", "taro.yamada+news@mail.example.jp"})
        EXPECT_TRUE(pnet::IsPlainAddress(good)) << good;
    for (const char* bad : {"", "@b", "a@", "a@b@c", " a@b", "a@b ", "a b@c", "<a@b>", "a@b>",
                            "a@b\r\nRCPT TO:<x@y>", "a,b@c", "\"a\"@b", "a@b\n", "\x82\xa0@b"})
        EXPECT_FALSE(pnet::IsPlainAddress(bad)) << bad;
    // The explicit length 5 keeps the NUL and the "c" after it; built from the literal alone, the
    // string would end at "a@b" and be accepted.
    std::string withNul("a@b\0c", 5);
    EXPECT_FALSE(pnet::IsPlainAddress(withNul));
}

class SmtpPeerTest : public ::testing::Test {
protected:
    // ASSERT in SetUp skips the test body when the peer does not start, so no test runs against a
    // missing server.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
    }
    pnet::SmtpOptions Options() const {
        pnet::SmtpOptions o;
        o.server = peer.Server();
        o.heloName = "client.test";
        o.connectTimeoutMs = 2000;
        o.transferTimeoutMs = 5000;
        return o;
    }
    kel::SmtpTestPeer peer;
};

// Two mails over one connection, the message bytes unchanged (a line that
// starts with "." included), the envelope as given.
TEST_F(SmtpPeerTest, MailsShareOneConnection) {
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(Options(), err)) << err;
    ASSERT_TRUE(s.Connect(err)) << err;
    EXPECT_TRUE(s.Connected());
    // Holds lines with one and with two leading dots, since the escaping must neither lose a dot
    // nor add one.
    const std::string m1 = "Subject: one\r\n\r\nfirst\r\n.dot line\r\n..two dots\r\nend\r\n";
    const std::string m2 = "Subject: two\r\n\r\nsecond\r\n";
    ASSERT_TRUE(s.Send("from@example.jp", {"a@example.jp", "b@example.jp"}, m1, err)) << err;
    ASSERT_TRUE(s.Send("from@example.jp", {"c@example.jp"}, m2, err)) << err;
    s.Close();
    EXPECT_FALSE(s.Connected());

    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].from, "from@example.jp");
    EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"a@example.jp", "b@example.jp"}));
    EXPECT_EQ(mails[1].rcpt, (std::vector<std::string>{"c@example.jp"}));
    EXPECT_EQ(mails[0].helo, "client.test");
    EXPECT_EQ(mails[0].data, m1);
    EXPECT_EQ(mails[1].data, m2);
    // Equal peer values show that the second mail came over the connection of the first.
    EXPECT_EQ(mails[0].peer, mails[1].peer);
}

// A refused recipient fails the mail with the server's reply; the session
// connects again for the next mail.
TEST_F(SmtpPeerTest, RefusedRecipient) {
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(Options(), err)) << err;
    // The first recipient is acceptable, so this also shows that one refusal fails the whole mail.
    EXPECT_FALSE(s.Send("from@example.jp", {"ok@example.jp", "reject@example.jp"}, "\r\nx\r\n", err));
    EXPECT_NE(err.find("550"), std::string::npos) << err;
    EXPECT_FALSE(s.Connected());
    ASSERT_TRUE(s.Send("from@example.jp", {"ok@example.jp"}, "\r\ny\r\n", err)) << err;
    const auto mails = peer.Mails();
    // Only the second mail is recorded; nothing of the refused one was delivered.
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].data, "\r\ny\r\n");
}

// Addresses that are not plain never reach the server.
TEST_F(SmtpPeerTest, RefusesAddressesBeforeSending) {
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(Options(), err)) << err;
    // Sent as it is, this one string would become two RCPT TO commands, because its CR LF ends the
    // first.
    EXPECT_FALSE(s.Send("from@example.jp", {"a@example.jp>\r\nRCPT TO:<b@example.jp"}, "x\r\n", err));
    EXPECT_FALSE(s.Send("bad from@example.jp", {"a@example.jp"}, "x\r\n", err));
    EXPECT_FALSE(s.Send("from@example.jp", {}, "x\r\n", err));
    // Still unconnected, because Send checks the addresses before it makes a transfer.
    EXPECT_FALSE(s.Connected());
    EXPECT_TRUE(peer.Mails().empty());
}

TEST_F(SmtpPeerTest, TransferTimeOut) {
    pnet::SmtpOptions o = Options();
    o.transferTimeoutMs = 800;
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(o, err)) << err;
    const kel::Stopwatch watch;
    EXPECT_FALSE(s.Send("from@example.jp", {"slow@example.jp"}, "x\r\n", err));
    // The limit lies between the 800 ms set here and the 5000 ms of Options, so a session that
    // ignored the shorter value would fail.
    EXPECT_LT(watch.Ms(), 3000);
    EXPECT_FALSE(err.empty());
}

// A stop from another thread ends the transfer at hand, and every later one.
TEST_F(SmtpPeerTest, StopFromAnotherThread) {
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(Options(), err)) << err;
    int idleCalls = 0;
    s.SetIdle([&] { ++idleCalls; });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.Stop();
    });
    const kel::Stopwatch watch;
    const bool ok = s.Send("from@example.jp", {"slow@example.jp"}, "x\r\n", err);
    stopper.join();
    EXPECT_FALSE(ok);
    // The stop comes after 300 ms, but libcurl may call Progress only about once a second, hence
    // the slack. It stays below the 5000 ms transfer time-out.
    EXPECT_LT(watch.Ms(), 2500);
    EXPECT_NE(err.find("stopped"), std::string::npos) << err;
    EXPECT_GT(idleCalls, 0);
    // An ordinary recipient this time, so the failure can come only from the stop, which lasts
    // until the next Open.
    EXPECT_FALSE(s.Send("from@example.jp", {"a@example.jp"}, "x\r\n", err));
    EXPECT_TRUE(peer.Mails().empty());
    // No QUIT is waited for on a stopped session.
    s.Close();
    // The watch has run since before the first Send, so this limit covers both mails and the
    // Close.
    EXPECT_LT(watch.Ms(), 2500);
}

TEST_F(SmtpPeerTest, DeadlineBoundsEveryCall) {
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(Options(), err)) << err;
    s.SetDeadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(700));
    const kel::Stopwatch watch;
    EXPECT_FALSE(s.Send("from@example.jp", {"slow@example.jp"}, "x\r\n", err));
    EXPECT_LT(watch.Ms(), 2500);
    // The 700 ms are used up by now, so Perform fails in Remaining before it calls libcurl, and
    // the text names the deadline.
    EXPECT_FALSE(s.Send("from@example.jp", {"a@example.jp"}, "x\r\n", err));
    EXPECT_NE(err.find("deadline"), std::string::npos) << err;
}

TEST(SmtpNoPeer, NothingListens) {
    pnet::SmtpOptions o;
    o.server = "127.0.0.1:" + std::to_string(kel::FreeLoopbackPort());
    o.heloName = "client.test";
    o.connectTimeoutMs = 2000;
    pnet::SmtpSession s;
    std::string err;
    ASSERT_TRUE(s.Open(o, err)) << err;
    EXPECT_FALSE(s.Connect(err));
    // The message begins with host and port as Perform joins them, which is the same text as
    // o.server.
    EXPECT_NE(err.find(o.server), std::string::npos) << err;
    // A failed Connect does not disable the session: Send tries to connect again and fails by
    // itself.
    EXPECT_FALSE(s.Send("from@example.jp", {"a@example.jp"}, "x\r\n", err));
    EXPECT_FALSE(s.Connected());
}

TEST(SmtpOpen, RefusesBadOptions) {
    pnet::SmtpSession s;
    std::string err;
    pnet::SmtpOptions o;
    o.server = "host/x";
    EXPECT_FALSE(s.Open(o, err));
    o.server = "127.0.0.1";
    // The CR LF would end the EHLO line and start a command of its own, so Open refuses control
    // characters.
    o.heloName = "name\r\nMAIL FROM:<x@y>";
    EXPECT_FALSE(s.Open(o, err));
    o.heloName = "name";
    // Passes without a server on port 25, because Open only stores the settings. It also shows
    // that refusals do not spoil the session.
    EXPECT_TRUE(s.Open(o, err)) << err;
}

}  // namespace
