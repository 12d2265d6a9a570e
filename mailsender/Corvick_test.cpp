#include "mailsender/Corvick.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

extern char** environ;

#include "shared/testing/FreePort.h"
#include "shared/testing/SmtpTestPeer.h"
#include "shared/testing/Stopwatch.h"
#include "shared/testing/TempDir.h"

namespace {

bool Exists(const std::string& path) { return !kel::ReadBytes(path).empty(); }

// The body of a received mail: what follows the empty line.
std::string BodyOf(const std::string& data) {
    const std::size_t split = data.find("\r\n\r\n");
    return split == std::string::npos ? std::string() : data.substr(split + 4);
}

std::string HeadOf(const std::string& data) { return data.substr(0, data.find("\r\n\r\n") + 2); }

// A system root in a temporary folder: the program in <root>/Home with its
// "Setup.dat", the log folder, and the caller's files in <root>/Tmp/Mail.
class CorvickTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::WriteBytes(root / "Home/Setup.dat", "HOST\tlocalhost\r\nROOT\t" + root.path() + "\r\n");
        kel::WriteBytes(root / "Log/.keep", "");
        kel::WriteBytes(root / "Tmp/Mail/.keep", "");
    }

    std::string Folder() const { return root / "Tmp/Mail"; }
    std::string MsgFile() const { return root / "Tmp/Mail/0001.txt"; }
    std::string ParmFile() const { return root / "Tmp/Mail/0001.prm"; }
    std::string Log() const { return kel::ReadBytes(root / "Log/Corvick.log"); }

    // The parameter file: the required values for `server` and `extra` lines.
    void WriteParm(const std::string& server, const std::string& extra) {
        kel::WriteBytes(ParmFile(), "1\tclient.test\r\n3\t" + server +
                                        "\r\n5\tfrom@example.jp\r\n6\t送信者 太郎\r\n15\tお知らせ：件名\r\n" + extra);
    }

    TCorvickOptions Options() const {
        TCorvickOptions o;
        o.programDir = root / "Home";
        o.connectTimeoutMs = 2000;
        o.transferTimeoutMs = 5000;
        return o;
    }

    // One batch run; returns how long it took.
    long long Run(TCorvickOptions o) {
        const kel::Stopwatch watch;
        TCorvick c(o);
        c.StartMailSend({Folder(), "0001", ".txt", ".prm"});
        EXPECT_TRUE(c.Terminated());
        state = c.State();
        sentTo = c.SentTo();
        return watch.Ms();
    }
    long long Run() { return Run(Options()); }

    void StartPeer() {
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
    }

    kel::TempDir root;
    kel::SmtpTestPeer peer;
    int state = -1;
    std::vector<std::string> sentTo;
};

// Direct mode: To (two addresses, the second after a blank), CC and BCC; BCC
// only in the envelope; the body bytes exact; both files deleted; the log.
TEST_F(CorvickTest, DirectModeToCcBcc) {
    StartPeer();
    WriteParm(peer.Server(), "8\tto1@example.jp, to2@example.jp\r\n7\tcc@example.jp\r\n2\tbcc@example.jp\r\n"
                             "14\treply@example.jp\r\n9\t.end\r\n");
    kel::WriteBytes(MsgFile(), "  あ  \r\n\r\n\tｶﾞ x\r\nA&GT;B<br>C\tD\r\n");
    Run();

    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& m = mails[0];
    EXPECT_EQ(m.from, "from@example.jp");
    EXPECT_EQ(m.rcpt,
              (std::vector<std::string>{"to1@example.jp", "to2@example.jp", "cc@example.jp", "bcc@example.jp"}));
    EXPECT_EQ(m.helo, "client.test");
    EXPECT_EQ(BodyOf(m.data),
              "\x1b$B\x24\x22\x1b(B\r\n"  // あ
              "\x1b$B\x25\x2c\x1b(B x\r\n"  // ｶﾞ becomes one ガ
              "A>B\r\nC\r\nD\r\n.end\r\n");
    const std::string head = HeadOf(m.data);
    EXPECT_NE(head.find("\r\nTo: to1@example.jp, to2@example.jp\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nCc: cc@example.jp\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nReply-To: reply@example.jp\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("bcc@"), std::string::npos) << head;
    EXPECT_EQ(m.hdrSubject, "お知らせ：件名");
    EXPECT_NE(m.hdrFrom.find("送信者 太郎"), std::string::npos) << m.hdrFrom;
    EXPECT_NE(m.hdrFrom.find("<from@example.jp>"), std::string::npos) << m.hdrFrom;

    EXPECT_FALSE(Exists(MsgFile()));
    EXPECT_FALSE(Exists(ParmFile()));
    EXPECT_EQ(state, kSendDisconnected);
    const std::string log = Log();
    for (const char* line : {"   Start Corvick.exe  ", "arSMTP[ 8]:to1@example.jp, to2@example.jp;",
                             "ホストは解決しました", "接続しました", " バイト送信しました（総バイト数 ",
                             "  Direct to1@example.jp, to2@example.jp", "   OK", "  # Direct 送信完了 1 件",
                             "メール送信完了", "送信終了", "TerminateShori   終了"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// An empty To: the mail goes to CC with no To field; a To without "@" is
// dropped the same way.
TEST_F(CorvickTest, EmptyToFallsBackToCc) {
    StartPeer();
    for (const char* to : {"", "8\tnobody\r\n"}) {
        WriteParm(peer.Server(), std::string(to) + "7\tcc@example.jp\r\n");
        kel::WriteBytes(MsgFile(), "本文\r\n");
        Run();
    }
    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 2u);
    for (const auto& m : mails) {
        EXPECT_EQ(m.rcpt, (std::vector<std::string>{"cc@example.jp"}));
        EXPECT_EQ(HeadOf(m.data).find("\r\nTo:"), std::string::npos);
    }
    EXPECT_NE(Log().find(" Invalid To アドレス"), std::string::npos);
    EXPECT_NE(Log().find(" 代替(CC) cc@example.jp"), std::string::npos);
}

// List mode: one mail per line with an address over one connection, each
// also to CC and BCC; "on" lines and lines without an address get none; a
// recipient the server refuses is logged and the others still go out.
TEST_F(CorvickTest, ListModeOneMailPerLine) {
    StartPeer();
    kel::WriteBytes(Folder() + "/list.txt",
                    "0001\tone@example.jp\r\n"
                    "0002\tskip@example.jp\ton\r\n"
                    "no address\r\n"
                    "0003\ttwo@example.jp\toff\r\n"
                    "0004\treject@example.jp\r\n"
                    "0005\tthree@example.jp\r\n");
    WriteParm(peer.Server(), "8\t" + Folder() + "/list.txt\r\n7\tcc@example.jp\r\n2\tbcc@example.jp\r\n");
    kel::WriteBytes(MsgFile(), "お知らせ\r\n");
    Run();

    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 3u);
    const char* expected[] = {"one@example.jp", "two@example.jp", "three@example.jp"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mails[i].rcpt, (std::vector<std::string>{expected[i], "cc@example.jp", "bcc@example.jp"}));
        EXPECT_NE(HeadOf(mails[i].data).find(std::string("\r\nTo: ") + expected[i] + "\r\n"), std::string::npos);
    }
    EXPECT_EQ(mails[0].peer, mails[1].peer);  // one connection
    EXPECT_EQ(sentTo, (std::vector<std::string>{"one@example.jp", "two@example.jp", "three@example.jp"}));
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR ExecSendMail reject@example.jp"), std::string::npos);
    EXPECT_NE(log.find("550"), std::string::npos);
    EXPECT_NE(log.find("# 送信完了 :3 件  未送信 :1 件"), std::string::npos);
    EXPECT_TRUE(Exists(Folder() + "/list.txt"));
    EXPECT_FALSE(Exists(MsgFile()));
    EXPECT_FALSE(Exists(ParmFile()));
}

// Only a file beside the parameter file is an address list: any other To is
// an address (here an invalid one, so the mail goes to CC only), and a
// message file named elsewhere is neither sent nor deleted.
TEST_F(CorvickTest, FilesOutsideTheFolderAreNotUsed) {
    StartPeer();
    kel::WriteBytes(root / "Other/list.txt", "0001\tone@example.jp\r\n");
    kel::WriteBytes(root / "Other/secret.txt", "secret\r\n");
    WriteParm(peer.Server(), "8\t" + (root / "Other/list.txt") + "\r\n7\tcc@example.jp\r\n10\t" +
                                 (root / "Other/secret.txt") + "\r\n4\t" + (root / "Other/list.txt") + "\r\n");
    kel::WriteBytes(MsgFile(), "本文\r\n");
    Run();
    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"cc@example.jp"}));
    EXPECT_EQ(BodyOf(mails[0].data), "\x1b$B\x4b\x5c\x4a\x38\x1b(B\r\n");  // 本文
    EXPECT_TRUE(Exists(root / "Other/secret.txt"));
    EXPECT_TRUE(Exists(root / "Other/list.txt"));
    EXPECT_FALSE(Exists(MsgFile()));
}

// Required or unusable values stop the run before any connection; both
// files are deleted all the same.
TEST_F(CorvickTest, RequiredValuesBeforeConnecting) {
    const std::string server = "127.0.0.1:" + std::to_string(kel::FreeLoopbackPort());
    struct Case {
        const char* parm;
        const char* message;
    } cases[] = {
        {"1\tclient.test\r\n5\tfrom@example.jp\r\n6\tname\r\n", "Error Host"},
        {"3\tbad host/x\r\n1\tclient.test\r\n5\tfrom@example.jp\r\n6\tname\r\n", "Error Host"},
        {"3\tHOST\r\n5\tfrom@example.jp\r\n6\tname\r\n", "Error UserID"},
        {"3\tHOST\r\n1\tclient.test\r\n6\tname\r\n", "Error From"},
        {"3\tHOST\r\n1\tclient.test\r\n5\tfrom@example.jp>\r\n6\tname\r\n", "Error From"},
        {"3\tHOST\r\n1\tclient.test\r\n5\tfrom@example.jp\r\n", "Error FromName"},
        {"3\tHOST\r\n1\tclient.test\r\n5\tfrom@example.jp\r\n6\tname\r\n7\ta@x, b y@z\r\n", "Error CC"},
        {"3\tHOST\r\n1\tclient.test\r\n5\tfrom@example.jp\r\n6\tname\r\n2\tx\r\n", "Error BCC"},
        {"3\tHOST\r\n1\tclient.test\r\n5\tfrom@example.jp\r\n6\tname\r\n14\tr@x y\r\n", "Error ReplyTo"},
    };
    for (const Case& c : cases) {
        std::string parm = c.parm;
        const std::size_t h = parm.find("HOST");
        if (h != std::string::npos) parm.replace(h, 4, server);
        kel::WriteBytes(ParmFile(), parm);
        kel::WriteBytes(MsgFile(), "本文\r\n");
        TCorvick corvick(Options());
        corvick.StartMailSend({Folder(), "0001", ".txt", ".prm"});
        EXPECT_EQ(corvick.State(), kSendIdle) << c.message;
        EXPECT_EQ(corvick.Message().rfind(c.message, 0), 0u) << corvick.Message();
        EXPECT_NE(Log().find("Error SoushinShori"), std::string::npos) << c.message;
        EXPECT_FALSE(Exists(MsgFile()));
        EXPECT_FALSE(Exists(ParmFile()));
    }
}

// The parameter file: words and 25 ignored, a later line wins, TABs kept;
// the file is gone after reading.
TEST_F(CorvickTest, ParameterFile) {
    kel::WriteBytes(ParmFile(),
                    "HOST\tignored\r\n25\tignored\r\n15\tfirst\r\n15\tsecond\tafter tab\r\n0\tzero\n18\tlast");
    TCorvick c(Options());
    ASSERT_TRUE(c.ReadSMTPParm({Folder(), "0001", ".txt", ".prm"}));
    EXPECT_EQ(c.Parm()[15], "second\tafter tab");
    EXPECT_EQ(c.Parm()[0], "zero");
    EXPECT_EQ(c.Parm()[18], "last");
    EXPECT_EQ(c.Parm()[10], MsgFile());
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17}) EXPECT_EQ(c.Parm()[i], "") << i;
    EXPECT_FALSE(Exists(ParmFile()));
    EXPECT_FALSE(c.ReadSMTPParm({Folder(), "0002", ".txt", ".prm"}));
}

// The log and the end of runs that cannot send.
TEST_F(CorvickTest, RunsThatCannotSend) {
    // No parameter file: the message file is deleted all the same.
    kel::WriteBytes(MsgFile(), "本文\r\n");
    Run();
    EXPECT_NE(Log().find("Cannot Open " + ParmFile()), std::string::npos);
    EXPECT_NE(Log().find("Cannot ReadSMTPParm"), std::string::npos);
    EXPECT_FALSE(Exists(MsgFile()));

    // No message file.
    WriteParm("127.0.0.1:25", "8\tto@example.jp\r\n");
    Run();
    EXPECT_NE(Log().find("Cannot GetSoushinFile"), std::string::npos);
    EXPECT_NE(Log().find("TerminateShori Cannot Read " + MsgFile()), std::string::npos);
    EXPECT_FALSE(Exists(ParmFile()));

    // No To, CC or BCC.
    StartPeer();
    WriteParm(peer.Server(), "");
    kel::WriteBytes(MsgFile(), "本文\r\n");
    Run();
    EXPECT_EQ(state, kSendFailed);
    EXPECT_NE(Log().find("Invalid To アドレス"), std::string::npos);
    EXPECT_NE(Log().find("メール送信失敗"), std::string::npos);
    EXPECT_TRUE(peer.Mails().empty());
    EXPECT_FALSE(Exists(MsgFile()));
}

TEST_F(CorvickTest, NoServerOnThePort) {
    WriteParm("127.0.0.1:" + std::to_string(kel::FreeLoopbackPort()), "8\tto@example.jp\r\n");
    kel::WriteBytes(MsgFile(), "本文\r\n");
    EXPECT_LT(Run(), 5000);
    EXPECT_EQ(state, kSendFailed);
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR ConnectServer 127.0.0.1:"), std::string::npos);
    EXPECT_NE(log.find("接続は失敗しました"), std::string::npos);
    EXPECT_NE(log.find("メール送信失敗"), std::string::npos);
    EXPECT_NE(log.find("TerminateShori   終了"), std::string::npos);
    EXPECT_TRUE(sentTo.empty());
    EXPECT_FALSE(Exists(MsgFile()));
    EXPECT_FALSE(Exists(ParmFile()));
}

TEST_F(CorvickTest, AServerNameThatDoesNotResolveIsAnInvalidHost) {
    WriteParm("nohost.invalid", "8\tto@example.jp\r\n");
    kel::WriteBytes(MsgFile(), "本文\r\n");
    Run();
    EXPECT_EQ(state, kSendFailed);
    const std::string log = Log();
    EXPECT_NE(log.find("Invalid Host"), std::string::npos);
    EXPECT_EQ(log.find("接続は失敗しました"), std::string::npos);
    EXPECT_NE(log.find("メール送信失敗"), std::string::npos);
    EXPECT_TRUE(sentTo.empty());
}

// A list that cannot be sent before the exit time stops between two mails:
// the rest is logged as not sent and the run still ends in time.
TEST_F(CorvickTest, ExitTimeStopsTheList) {
    StartPeer();
    kel::WriteBytes(Folder() + "/list.txt", "1\tslow1@example.jp\r\n2\tslow2@example.jp\r\n3\tlate@example.jp\r\n");
    WriteParm(peer.Server(), "8\t" + Folder() + "/list.txt\r\n");
    kel::WriteBytes(MsgFile(), "本文\r\n");
    TCorvickOptions o = Options();
    o.exitTime = std::chrono::milliseconds(4000);
    EXPECT_LT(Run(o), 4000);
    EXPECT_TRUE(sentTo.empty());
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR ExecSendMail slow1@example.jp"), std::string::npos);
    EXPECT_NE(log.find(" Time Over 未送信:late@example.jp"), std::string::npos);
    EXPECT_FALSE(Exists(MsgFile()));
}

// Without ROOT in "Setup.dat", or with a relative one, the root is the
// program folder cut before "Home"; without "Setup.dat" there is no log at all.
TEST_F(CorvickTest, RootRuleAndLog) {
    kel::WriteBytes(root / "Home/Setup.dat", "HOST\tlocalhost\r\nROOT\tkel\r\n");
    TCorvick a(Options());
    a.StartMailSend({});
    EXPECT_EQ(a.Root(), root.path());
    a.ExitTimer();
    EXPECT_NE(Log().find(" glOnline"), std::string::npos);
    EXPECT_NE(Log().find("作動 (ExitTimer)"), std::string::npos);

    std::remove((root / "Home/Setup.dat").c_str());
    std::remove((root / "Log/Corvick.log").c_str());
    TCorvick b(Options());
    b.StartMailSend({});
    EXPECT_EQ(b.Root(), root.path());
    EXPECT_EQ(b.Message(), "システム設定ファイルが見つかりません　" + root.path() + "/Home/Setup.dat");
    b.ExitTimer();
    EXPECT_FALSE(Exists(root / "Log/Corvick.log"));
}

// The built program: a batch run on a machine without a display (no
// DISPLAY, no Qt platform) sends, deletes both files, logs and ends in time.
TEST_F(CorvickTest, BatchRunOfTheProgram) {
    StartPeer();
    kel::WriteBytes(root / "Home/Setup.dat", "HOST\tlocalhost\r\nCGIPATH\t/cgi-bin\r\n");
    std::filesystem::copy_file(std::string(KEL_BINDIR) + "/Corvick", root / "Home/Corvick");
    WriteParm(peer.Server(), "8\tto@example.jp\r\n");
    kel::WriteBytes(MsgFile(), "バッチ送信\r\n");

    pproc::SpawnOptions so;
    so.replaceEnv = true;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM") so.env.push_back(var);
    }
    pproc::Process proc;
    std::string err;
    const kel::Stopwatch watch;
    ASSERT_TRUE(pproc::Spawn({root / "Home/Corvick", Folder(), "0001", ".txt", ".prm"}, so, &proc, &err)) << err;
    int code = -1;
    ASSERT_TRUE(proc.Wait(30000, code));
    EXPECT_LT(watch.Ms(), 10000);
    EXPECT_EQ(code, 0);

    const auto mails = peer.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcpt, (std::vector<std::string>{"to@example.jp"}));
    EXPECT_EQ(mails[0].hdrSubject, "お知らせ：件名");
    EXPECT_FALSE(Exists(MsgFile()));
    EXPECT_FALSE(Exists(ParmFile()));
    const std::string log = Log();
    EXPECT_NE(log.find("   Start Corvick.exe  " + root.path()), std::string::npos) << log;
    EXPECT_NE(log.find("TerminateShori   終了"), std::string::npos);
}

}  // namespace
