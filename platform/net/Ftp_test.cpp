/*
 * Runs a real session against an FTP peer on the local machine and compares three views of each
 * call: its result, the files in the peer's home folder and the lines traced on the way. The
 * fixture starts the peer and hooks the events; each test then logs in and works in the peer's
 * folder and a temporary local one. Covered are folders and listings, both transfer types, names
 * in Japanese, stops, a dropped connection and a proxy login.
 */
#include "platform/net/Ftp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/testing/FtpTestPeer.h"
#include "shared/testing/TempDir.h"

namespace {

using pnet::FtpResult;

// A session logged in at the peer; every trace line, status text and
// message it gives is kept and checked for the password at the end.
class FtpPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
        s.events.trace = [this](const std::string& l) { trace.push_back(l); };
        s.events.status = [this](const std::string& t) { said.push_back(t); };
        s.events.disconnected = [this] { ++lost; };
        s.events.work = [this](pnet::FtpDirection, std::int64_t bytes) { lastBytes = bytes; };
    }
    void TearDown() override {
        for (const auto* lines : {&trace, &said, &errs})
            for (const std::string& l : *lines) EXPECT_EQ(std::string::npos, l.find("secret")) << l;
    }
    pnet::FtpOptions Options(bool passive = true) const {
        pnet::FtpOptions o;
        o.host = "127.0.0.1";
        o.port = peer.Port();
        o.user = kel::FtpTestPeer::kUser;
        o.password = kel::FtpTestPeer::kPassword;
        o.passive = passive;
        o.connectTimeoutMs = 5000;
        o.transferTimeoutMs = 30000;
        return o;
    }
    void Connect(bool passive = true) {
        std::string err;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(FtpResult::Ok, s.Connect(Options(passive), err)) << err;
        errs.push_back(err);
    }
    // Keeps the message for the password check and hands the result on, so a call can be wrapped
    // inside an assertion. `err` is a reference, so it is read after the call has filled it,
    // whichever argument is evaluated first.
    FtpResult Check(FtpResult r, const std::string& err) {
        errs.push_back(err);
        return r;
    }
    // The index of the first trace line starting with `head`, -1 if none.
    int TraceAt(const std::string& head) const {
        for (std::size_t i = 0; i < trace.size(); ++i)
            if (trace[i].compare(0, head.size(), head) == 0) return static_cast<int>(i);
        return -1;
    }
    // The TYPE command that was in force when `command` was sent.
    std::string TypeBefore(const std::string& command) const {
        const int at = TraceAt(command);
        // If the command was never traced, `at` is -1, the loop does not start and the result is
        // empty.
        for (int i = at - 1; i >= 0; --i)
            if (trace[i].compare(0, 5, "TYPE ") == 0) return trace[i];
        return "";
    }

    kel::FtpTestPeer peer;
    kel::TempDir local;
    // Declared after the peer and so destroyed before it: the session closes its sockets while the
    // peer still exists.
    pnet::FtpSession s;
    std::vector<std::string> trace, said, errs;
    int lost = 0;
    std::int64_t lastBytes = 0;
};

TEST_F(FtpPeerTest, LogsInChangesFoldersAndLists) {
    Connect();
    EXPECT_TRUE(s.Connected());
    EXPECT_EQ("/", s.CurrentDir());
    EXPECT_EQ("PASS ****", trace[TraceAt("PASS")]);
    std::string err, pwd;
    ASSERT_EQ(FtpResult::Ok, Check(s.MakeDir("www", err), err)) << err;
    EXPECT_TRUE(pfs::IsDir(peer.Home() + "/www"));
    ASSERT_EQ(FtpResult::Ok, Check(s.ChangeDir("www", pwd, err), err)) << err;
    EXPECT_EQ("/www", pwd);
    EXPECT_EQ("/www", s.CurrentDir());
    kel::WriteBytes(peer.Home() + "/www/a file.htm", "<p>");
    std::vector<std::string> lines;
    ASSERT_EQ(FtpResult::Ok, Check(s.List(lines, err), err)) << err;
    ASSERT_EQ(1u, lines.size());
    // The first character of a long listing line is the file type; "-" is a regular file.
    EXPECT_EQ('-', lines[0][0]);
    EXPECT_NE(std::string::npos, lines[0].find(" a file.htm"));
    ASSERT_EQ(FtpResult::Ok, Check(s.ChangeDir("..", pwd, err), err)) << err;
    EXPECT_EQ("/", pwd);
    ASSERT_EQ(FtpResult::Ok, Check(s.ChangeDir("/www", pwd, err), err)) << err;
    EXPECT_EQ("/www", pwd);
    // The three bytes of "<p>" written above.
    EXPECT_EQ(3, s.Size("a file.htm"));
    EXPECT_EQ(-1, s.Size("missing.htm"));
    EXPECT_EQ(FtpResult::Failed, Check(s.ChangeDir("nowhere", pwd, err), err));
    // A refused change must leave the current folder alone.
    EXPECT_EQ("/www", s.CurrentDir());
    EXPECT_TRUE(s.Connected());
    s.Disconnect();
    EXPECT_FALSE(s.Connected());
    // A disconnect asked for by the caller is not a lost connection.
    EXPECT_EQ(0, lost);
}

TEST_F(FtpPeerTest, WrongPasswordIsRefused) {
    pnet::FtpOptions o = Options();
    o.password = "wrong";
    std::string err;
    EXPECT_EQ(FtpResult::Failed, s.Connect(o, err));
    EXPECT_FALSE(s.Connected());
    // 530 is the server's refusal of the login; its text has to reach the caller.
    EXPECT_NE(std::string::npos, err.find("530")) << err;
    EXPECT_EQ(std::string::npos, err.find("wrong")) << err;
}

// Binary files come back byte for byte; an entry file sent and fetched in
// ASCII mode is stored with LF lines and comes back as it was; the TYPE in
// force follows the call; a download replaces the local file. Passive and
// active connections alike.
TEST_F(FtpPeerTest, StoresAndRetrievesInBothModes) {
    // The length is given because the data holds a NUL, which would end a plain literal. 11 is the
    // ten bytes written here plus the literal's closing NUL; the 17 below is counted the same way.
    std::string bin("a\r\nb\x1a\r\n\0z\n", 11);
    std::string jpeg("\xff\xd8\xff\xe0\x00\x10JFIF\x00\r\n\x1a\xff\xd9", 17);
    const std::string ent = "001\tLabel\t\x96\xbc\x91\x4f\r\n002\tText\tname\r\n";
    kel::WriteBytes(local / "data.bin", bin);
    kel::WriteBytes(local / "photo.jpg", jpeg);
    kel::WriteBytes(local / "form.ent", ent);
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        // TraceAt returns the first match, so lines of the passive round would hide those of the
        // active one.
        trace.clear();
        Connect(passive);
        std::string err;
        ASSERT_EQ(FtpResult::Ok, Check(s.Store(local / "form.ent", "form.ent", true, err), err)) << err;
        ASSERT_EQ(FtpResult::Ok, Check(s.Store(local / "photo.jpg", "photo.jpg", false, err), err)) << err;
        ASSERT_EQ(FtpResult::Ok, Check(s.Store(local / "data.bin", "data.bin", false, err), err)) << err;
        EXPECT_EQ("TYPE A", TypeBefore("STOR /form.ent"));
        EXPECT_EQ("TYPE I", TypeBefore("STOR /photo.jpg"));
        EXPECT_EQ(bin, kel::ReadBytes(peer.Home() + "/data.bin"));
        EXPECT_EQ(jpeg, kel::ReadBytes(peer.Home() + "/photo.jpg"));
        // The same two lines as `ent`, each one byte shorter because CR LF became LF.
        EXPECT_EQ("001\tLabel\t\x96\xbc\x91\x4f\n002\tText\tname\n", kel::ReadBytes(peer.Home() + "/form.ent"));

        // Longer than the download, so any old bytes left behind would show in the comparison.
        kel::WriteBytes(local / "back.bin", "older and longer content than the file");
        ASSERT_EQ(FtpResult::Ok, Check(s.Retrieve("data.bin", local / "back.bin", false, err), err)) << err;
        EXPECT_EQ(bin, kel::ReadBytes(local / "back.bin"));
        ASSERT_EQ(FtpResult::Ok, Check(s.Retrieve("photo.jpg", local / "back.jpg", false, err), err)) << err;
        EXPECT_EQ(jpeg, kel::ReadBytes(local / "back.jpg"));
        ASSERT_EQ(FtpResult::Ok, Check(s.Retrieve("form.ent", local / "back.ent", true, err), err)) << err;
        EXPECT_EQ(ent, kel::ReadBytes(local / "back.ent"));
        // The last progress report of the ASCII download counts the bytes as they travel, with CR
        // LF: 16 for the first line and 15 for the second, 31 in all, although the peer stores 29.
        EXPECT_EQ(static_cast<std::int64_t>(ent.size()), lastBytes);
        s.Disconnect();
    }
}

TEST_F(FtpPeerTest, MakesRemovesAndDeletes) {
    Connect();
    std::string err;
    kel::WriteBytes(peer.Home() + "/old.htm", "x");
    ASSERT_EQ(FtpResult::Ok, Check(s.MakeDir("new", err), err)) << err;
    ASSERT_EQ(FtpResult::Ok, Check(s.RemoveDir("new", err), err)) << err;
    ASSERT_EQ(FtpResult::Ok, Check(s.Delete("old.htm", err), err)) << err;
    EXPECT_FALSE(pfs::Exists(peer.Home() + "/new"));
    EXPECT_FALSE(pfs::Exists(peer.Home() + "/old.htm"));
    EXPECT_EQ(FtpResult::Failed, Check(s.Delete("old.htm", err), err));
    // The server's 550 is a refusal, so the message carries it and the session stays connected.
    EXPECT_NE(std::string::npos, err.find("550")) << err;
    EXPECT_TRUE(s.Connected());
    // Names that would leave the folder or end the command are not sent.
    for (const char* bad : {"../up", "a/b", "..", "x\r\nDELE y", ""})
        EXPECT_EQ(FtpResult::Failed, Check(s.Delete(bad, err), err)) << bad;
    // Had the name with the line break been sent, its first part would be traced as DELE /x.
    EXPECT_EQ(-1, TraceAt("DELE /x"));
}

TEST_F(FtpPeerTest, JapaneseNamesAreUtf8OnTheWire) {
    Connect();
    const std::string name = "\x93\xfa\x96\x7b\x8c\xea.txt";  // 日本語.txt
    kel::WriteBytes(local / "j.txt", "kana");
    std::string err;
    ASSERT_EQ(FtpResult::Ok, Check(s.Store(local / "j.txt", name, false, err), err)) << err;
    // The same name as UTF-8: three characters of three bytes each, where the session's form has
    // two bytes each.
    EXPECT_EQ("kana", kel::ReadBytes(peer.Home() + "/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt"));
    std::vector<std::string> lines;
    ASSERT_EQ(FtpResult::Ok, Check(s.List(lines, err), err)) << err;
    ASSERT_EQ(1u, lines.size());
    // List returns wire bytes, so the line is searched for the UTF-8 form, not for `name`.
    EXPECT_NE(std::string::npos, lines[0].find("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt"));
    ASSERT_EQ(FtpResult::Ok, Check(s.Retrieve(name, local / "back.txt", false, err), err)) << err;
    EXPECT_EQ("kana", kel::ReadBytes(local / "back.txt"));
}

// A stop from the pump hook in the middle of a large download ends the call;
// the old local file stays as it was and no temporary file is left. The
// session logs in again for the next call.
TEST_F(FtpPeerTest, StopDuringDownloadKeepsTheOldFile) {
    // 64 << 20 is 67,108,864 bytes, meant to be large enough for the pump to run while data is
    // still coming.
    kel::WriteBytes(peer.Home() + "/big.bin", std::string(64 << 20, 'b'));
    kel::WriteBytes(local / "big.bin", "old");
    Connect();
    int pumps = 0;
    s.SetPump([&] {
        ++pumps;
        // Waiting for the first reported bytes places the stop inside the transfer rather than
        // before it.
        if (lastBytes > 0) s.Stop();
    });
    std::string err;
    EXPECT_EQ(FtpResult::Stopped, Check(s.Retrieve("big.bin", local / "big.bin", false, err), err));
    EXPECT_GT(pumps, 0);
    EXPECT_EQ("old", kel::ReadBytes(local / "big.bin"));
    std::vector<pfs::DirEntry> entries;
    ASSERT_TRUE(pfs::ListDir(local.path(), entries));
    // Only big.bin itself; a temporary file left behind would be a second entry.
    ASSERT_EQ(1u, entries.size());
    EXPECT_TRUE(s.Connected());
    // lastBytes stays above zero, so the old hook would stop the listing below as well.
    s.SetPump(nullptr);
    std::vector<std::string> lines;
    EXPECT_EQ(FtpResult::Ok, Check(s.List(lines, err), err)) << err;
    EXPECT_EQ(0, lost);
}

// The server never answers the RETR; a stop still ends the call.
TEST_F(FtpPeerTest, StopWhileTheServerHoldsItsAnswer) {
    kel::WriteBytes(peer.Home() + "/hold.bin", "never sent");
    kel::WriteBytes(local / "hold.bin", "old");
    Connect();
    s.SetPump([&] {
        // The trace shows the command as sent, so the stop comes while the session waits for the
        // answer.
        if (TraceAt("RETR /hold.bin") >= 0) s.Stop();
    });
    std::string err;
    EXPECT_EQ(FtpResult::Stopped, Check(s.Retrieve("hold.bin", local / "hold.bin", false, err), err));
    EXPECT_EQ("old", kel::ReadBytes(local / "hold.bin"));
}

TEST_F(FtpPeerTest, StaleStopIsClearedWhenACallBegins) {
    Connect();
    // No call is running, so Run clears this flag when List begins.
    s.Stop();
    std::vector<std::string> lines;
    std::string err;
    EXPECT_EQ(FtpResult::Ok, Check(s.List(lines, err), err)) << err;
}

TEST_F(FtpPeerTest, Answer421Disconnects) {
    kel::WriteBytes(peer.Home() + "/drop.bin", "x");
    Connect();
    std::string err;
    EXPECT_EQ(FtpResult::Disconnected, Check(s.Retrieve("drop.bin", local / "drop.bin", false, err), err));
    EXPECT_FALSE(s.Connected());
    // Exactly one event for one lost connection.
    EXPECT_EQ(1, lost);
    // The target did not exist before, and a failed download must not create it.
    EXPECT_FALSE(pfs::Exists(local / "drop.bin"));
    std::vector<std::string> lines;
    // Refused by the session itself, because it does not log in again on its own after a loss.
    EXPECT_EQ(FtpResult::Failed, Check(s.List(lines, err), err));
}

TEST_F(FtpPeerTest, ProxyLoginCarriesTheHost) {
    pnet::FtpOptions o = Options();
    o.host = kel::FtpTestPeer::kProxiedHost;
    // The proxied server's port takes no part in the connection or the login; it only has to be in
    // range for Connect.
    o.port = 21;
    o.useProxy = true;
    o.proxyHost = "127.0.0.1";
    o.proxyPort = peer.Port();
    std::string err;
    ASSERT_EQ(FtpResult::Ok, s.Connect(o, err)) << err;
    // One login, in the joined form, as the peer recorded it.
    EXPECT_EQ("kel@provider.example\n", peer.Logins());
    EXPECT_EQ("USER kel@provider.example", trace[TraceAt("USER")]);
}

}  // namespace
