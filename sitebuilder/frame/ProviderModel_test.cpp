// The provider transfer window's model against a real FTP server.
#include "sitebuilder/frame/ProviderModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/testing/FtpTestPeer.h"
#include "platform/registry/Registry.h"
#include "shared/testing/SettingRowsCheck.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/TestEnv.h"

namespace {

// Each row pairs a listing line with what the parser must make of it. Blanks inside a name
// survive, as in "read me  twice.txt", and a link counts as a file and loses its " -> index.htm"
// part. The lines that are no entries lack something: the mode at the start, the name at the end,
// or a size or <DIR> after a DOS date.
TEST(ParseListLine, UnixAndDosLines) {
    struct Case {
        const char* line;
        bool entry;
        bool isDir;
        const char* name;
    } cases[] = {
        {"drwxr-xr-x   2 owner    group        4096 Jan 01 12:00 My Pages", true, true, "My Pages"},
        {"-rw-r--r--   1 owner    group         380 Sep 02  2023 read me  twice.txt", true, false,
         "read me  twice.txt"},
        // Numeric owner and group: still a Unix line, the name intact.
        {"-rw-r--r-- 1 1000 123 4096 Jan 1 12:00 name", true, false, "name"},
        {"lrwxrwxrwx   1 owner    group          11 Jan 01 12:00 top.htm -> index.htm", true, false, "top.htm"},
        {"drwxr-xr-x+  3 owner    group        4096 Jan 01 12:00 acl", true, true, "acl"},
        {"01-31-24  10:15AM       <DIR>          Data Files", true, true, "Data Files"},
        {"2024-01-31  10:15       <DIR>          img", true, true, "img"},
        {"01-31-24  10:15AM                 1024 index 2.htm", true, false, "index 2.htm"},
        {"total 12", false, false, ""},
        {"", false, false, ""},
        {"-rw-r--r--   1 owner    group         380 Sep 02", false, false, ""},
        {"01-31-24  10:15AM       big          x.htm", false, false, ""},
        {"123 4096 Jan 1 12:00 name", false, false, ""},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a parser that leaves isDir untouched
        // fails the check below.
        bool isDir = !c.isDir;
        std::string name;
        ASSERT_EQ(c.entry, ParseListLine(c.line, isDir, name)) << c.line;
        // For a refused line just the return value counts; isDir and name are not looked at.
        if (!c.entry) continue;
        EXPECT_EQ(c.isDir, isDir) << c.line;
        EXPECT_EQ(c.name, name) << c.line;
    }
}

// Writes the rows of one model to the registry and reads them into another, so a row whose read
// and write disagree shows up as a difference. The two defaults are checked first, before the
// fields are given other values.
TEST(ProviderModel, EveryRowReadsBackWhatItWrites) {
    kel::TestFolders folders;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TProviderModel m;
    EXPECT_TRUE(m.CkTransfer);
    EXPECT_EQ("21", m.EditPort);
    kel::SetOtherValues(TProviderModel::Rows(), m);
    std::string message;
    ASSERT_TRUE(m.Save(r, message)) << message;
    // A second model, so that equal values have to come from the registry and not from m itself.
    TProviderModel back;
    back.Load(r);
    kel::ExpectSameValues(TProviderModel::Rows(), m, back);
    kel::ExpectUniqueKeys<TProviderModel>({TProviderModel::Rows()});
}

// The extension decides, whatever its case: "A.HTML" is text. A name without a dot is binary, even
// when it spells a text extension as "htm" does.
TEST(ProviderModel, TextModeIsForTextFilesOnly) {
    for (const char* text : {"a.htm", "A.HTML", "b.txt", "s.css", "j.js", "c.csv", "e.ent", "e.ess", "e.ext",
                             "d.dat", "x.clt", "x.mst", "l.lst"})
        EXPECT_TRUE(IsTextTransferName(text)) << text;
    for (const char* binary : {"p.jpg", "p.gif", "p.png", "a.lzh", "x.bin", "noext", "htm"})
        EXPECT_FALSE(IsTextTransferName(binary)) << binary;
}

// A model opened on a site of the test server, with its log, status texts
// and trace kept and checked for the password at the end.
class ProviderPeer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a peer
        // that did not start.
        ASSERT_TRUE(peer.Start(err)) << err;
        pfs::MakeDirs(peer.Home() + "/www");
        pfs::MakeDirs(site / "pages");
        m.log = [this](const std::string& l) { logs.push_back(l); };
        m.changed = [this] { statuses.push_back(m.Status()); };
        // TypeBefore, the count of RETR commands and TearDown read the trace, so the box is ticked
        // before a test connects.
        m.TraceCheckBox = true;
        m.connectTimeoutMs = 5000;
        m.transferTimeoutMs = 30000;
    }
    // Gathers the log, the status texts, the trace and the boxes and looks through them line by
    // line. An error box reaches this check only if the test pushes it to boxes itself.
    void TearDown() override {
        std::vector<std::string> all = logs;
        all.insert(all.end(), statuses.begin(), statuses.end());
        all.insert(all.end(), m.Trace().begin(), m.Trace().end());
        all.insert(all.end(), boxes.begin(), boxes.end());
        for (const std::string& l : all) EXPECT_EQ(std::string::npos, l.find("secret")) << l;
    }
    TProviderSite Site(const std::string& folder = "www") const {
        return {"テスト", "127.0.0.1:" + std::to_string(peer.Port()), kel::FtpTestPeer::kUser,
                kel::FtpTestPeer::kPassword, folder, site / "pages"};
    }
    // A failed connect leaves just this helper; the test that called it goes on with the failure
    // recorded.
    void Open(const std::string& folder = "www") {
        m.ShowSiteFolder(Site(folder));
        std::string box;
        ASSERT_TRUE(m.Connect(box)) << box;
    }
    // Tests find rows by name and so do not depend on the order of the listing. An index holds for
    // the current listing only, so look it up again after a command that changes the folder.
    int Row(const std::string& name) const {
        for (std::size_t i = 0; i < m.Remote().size(); ++i)
            if (m.Remote()[i].name == name) return static_cast<int>(i);
        return -1;
    }
    bool Logged(const std::string& text) const {
        return std::find(logs.begin(), logs.end(), text) != logs.end();
    }
    // Finds the first trace line equal to the command and walks back to the nearest "TYPE " line,
    // which was in force when the command went out. With "TYPE I", "TYPE A", "STOR /www/form.ent"
    // the result is "TYPE A".
    std::string TypeBefore(const std::string& command) const {
        const auto& t = m.Trace();
        auto at = std::find(t.begin(), t.end(), command);
        while (at != t.begin()) {
            --at;
            if (at->compare(0, 5, "TYPE ") == 0) return *at;
        }
        return "";
    }

    kel::FtpTestPeer peer;
    kel::TempDir site;
    TProviderModel m;
    std::vector<std::string> logs, statuses, boxes;
};

TEST_F(ProviderPeer, ConnectsIntoTheSiteFolder) {
    kel::WriteBytes(peer.Home() + "/www/index.htm", "<p>");
    m.ShowSiteFolder(Site("www"));
    EXPECT_EQ("/www", m.EditUpFolder);
    EXPECT_EQ("接続対象サイト：テスト / 127.0.0.1:" + std::to_string(peer.Port()), m.Status());
    EXPECT_EQ(0u, m.HeaderColor());
    std::string box;
    ASSERT_TRUE(m.Connect(box)) << box;
    EXPECT_EQ(TProviderState::Connected, m.State());
    EXPECT_EQ(kColorConnected, m.HeaderColor());
    EXPECT_EQ("接続完了", m.Status());
    EXPECT_EQ("/www", m.EditUpFolder);
    ASSERT_EQ(1u, m.Remote().size());
    EXPECT_EQ("index.htm", m.Remote()[0].name);
    // 226 is the server's reply that closes a data transfer. As the last trace line it shows that
    // the listing was read to its end before Connect returned.
    EXPECT_NE(std::string::npos, std::string(m.Trace().back()).find("226"));
    // Connecting while connected is no error: the call returns true and the status text tells that
    // the connection was already there.
    EXPECT_TRUE(m.Connect(box));
    EXPECT_EQ("接続済み", m.Status());
    m.Disconnect();
    EXPECT_EQ(kColorDisconnected, m.HeaderColor());
    EXPECT_EQ("接続解除", m.Status());
    EXPECT_TRUE(m.Remote().empty());
}

TEST_F(ProviderPeer, WrongPasswordGivesTheErrorBox) {
    TProviderSite s = Site();
    s.password = "wrong";
    m.ShowSiteFolder(s);
    std::string box;
    EXPECT_FALSE(m.Connect(box));
    // Handed to boxes so that TearDown searches this text for the password too.
    boxes.push_back(box);
    // A position of 0 means that the text begins with "ERROR ".
    EXPECT_EQ(0u, box.find("ERROR "));
    EXPECT_EQ(TProviderState::NotConnected, m.State());
}

// Two files and a folder selected: the files are stored, the folder is
// reported " Not Found:"; the entry file goes as text, the picture as binary.
TEST_F(ProviderPeer, UploadsTheFilesAndSkipsAFolder) {
    const std::string ent = "001\tLabel\tA\r\n";
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // The CR LF in the middle would be changed by a text transfer, so equal bytes on the server
    // prove a binary one.
    const std::string jpeg("\xff\xd8\xff\xe0\r\n\x1a\x00\xff\xd9", 10);
    kel::WriteBytes(site / "pages/form.ent", ent);
    kel::WriteBytes(site / "pages/photo.jpg", jpeg);
    pfs::MakeDirs(site / "pages/images");
    Open();
    // The blanks around " photo.jpg " are dropped before the file is looked up. The folder adds
    // nothing to the count, so three names give 2.
    EXPECT_EQ(2, m.Upload({"form.ent", "images", " photo.jpg "}));
    EXPECT_EQ("アップロード完了:2 件", m.Status());
    EXPECT_TRUE(Logged(" Not Found:" + (site / "pages/images")));
    EXPECT_EQ("TYPE A", TypeBefore("STOR /www/form.ent"));
    EXPECT_EQ("TYPE I", TypeBefore("STOR /www/photo.jpg"));
    // Text mode turns CR LF into LF on the way: the 13 bytes of the entry file arrive as 12.
    EXPECT_EQ("001\tLabel\tA\n", kel::ReadBytes(peer.Home() + "/www/form.ent"));
    EXPECT_EQ(jpeg, kel::ReadBytes(peer.Home() + "/www/photo.jpg"));
    // The test asked for no new listing, so the upload itself has to refresh the remote list.
    EXPECT_EQ(2u, m.Remote().size());

    // With "テキストモード" off every file goes as binary.
    m.CkTransfer = false;
    // Stores over the copy made above. This time CR LF is kept and the server holds all 13 bytes.
    EXPECT_EQ(1, m.Upload({"form.ent"}));
    EXPECT_EQ(ent, kel::ReadBytes(peer.Home() + "/www/form.ent"));
}

TEST_F(ProviderPeer, DownloadsOverTheLocalFile) {
    kel::WriteBytes(peer.Home() + "/www/new.htm", "new");
    kel::WriteBytes(peer.Home() + "/www/\xe6\x97\xa5\xe6\x9c\xac.htm", "nihon");  // 日本.htm
    // Longer than the text on the server, so bytes left over from the old file would show in the
    // comparison.
    kel::WriteBytes(site / "pages/new.htm", "old and longer");
    Open();
    // The server's file name is UTF-8, while the model lists it in Shift_JIS, so the row is looked
    // up by those bytes. On the local disk the name is UTF-8 again.
    EXPECT_EQ(2, m.Download({Row("new.htm"), Row("\x93\xfa\x96\x7b.htm")}));
    EXPECT_EQ("ダウンロード完了 :2 件", m.Status());
    EXPECT_EQ("new", kel::ReadBytes(site / "pages/new.htm"));
    EXPECT_EQ("nihon", kel::ReadBytes(site / "pages/\xe6\x97\xa5\xe6\x9c\xac.htm"));
    EXPECT_EQ(2u, m.Local().size());
}

// A listing line naming "../x" is refused and nothing is written; a name
// that is not UTF-8 is shown but not downloaded.
TEST_F(ProviderPeer, RefusesNamesThatAreNoBareNames) {
    pfs::MakeDirs(peer.Home() + "/www/evil");
    // The file that "../x" reaches from /www/evil, so a fetch of that name would have something to
    // bring.
    kel::WriteBytes(peer.Home() + "/www/x", "outside");
    Open();
    std::string message;
    ASSERT_TRUE(m.EnterRemote(Row("evil"), message)) << message;
    EXPECT_EQ("/www/evil", m.EditUpFolder);
    // The folder was made empty, yet two rows are expected: the peer answers its listing with
    // lines of its own.
    ASSERT_EQ(2u, m.Remote().size());
    const int up = Row("../x");
    ASSERT_GE(up, 0);
    // With two rows, the one that is not "../x" has to be the other name.
    const int sjis = up == 0 ? 1 : 0;
    EXPECT_FALSE(m.Remote()[sjis].nameOk);
    // Both rows count in the result although neither is fetched. The refusal shows in the empty
    // local list and in a trace without RETR.
    EXPECT_EQ(2, m.Download({up, sjis}));
    EXPECT_TRUE(m.Local().empty());
    // This is where "../x" would land, counted from the local folder "pages".
    EXPECT_FALSE(pfs::Exists(site / "x"));
    EXPECT_EQ(1, std::count_if(logs.begin(), logs.end(), [](const std::string& l) {
                  return l.find("(名前がUTF-8ではありません)") != std::string::npos;
              }));
    EXPECT_EQ(0, std::count_if(m.Trace().begin(), m.Trace().end(),
                               [](const std::string& l) { return l.compare(0, 4, "RETR") == 0; }));
    EXPECT_TRUE(m.RemoteBack(message)) << message;
    EXPECT_EQ("/www", m.EditUpFolder);
}

TEST_F(ProviderPeer, MakesAndDeletesRemoteFoldersAndFiles) {
    kel::WriteBytes(peer.Home() + "/www/old.htm", "x");
    Open();
    std::string message;
    EXPECT_FALSE(m.MakeFolder("", message));
    ASSERT_TRUE(m.MakeFolder("sub", message)) << message;
    EXPECT_TRUE(pfs::IsDir(peer.Home() + "/www/sub"));
    // The same call removes a folder and, below, a file. The row is looked up anew each time
    // because the first delete changes the listing.
    ASSERT_TRUE(m.Delete(Row("sub")));
    EXPECT_EQ("削除完了 :sub", m.Status());
    ASSERT_TRUE(m.Delete(Row("old.htm")));
    EXPECT_FALSE(pfs::Exists(peer.Home() + "/www/old.htm"));
    EXPECT_TRUE(m.Remote().empty());
    // A refused change of folder leaves the shown folder as it was.
    EXPECT_FALSE(m.ChangeRemoteDir("/nowhere", message));
    EXPECT_EQ("/www", m.EditUpFolder);
}

TEST_F(ProviderPeer, ProxyLoginNamesTheProvider) {
    TProviderSite s = Site();
    s.host = kel::FtpTestPeer::kProxiedHost;
    m.ShowSiteFolder(s);
    // With the proxy on, the connection goes to EditIPAddress and EditPort, while the site's own
    // host travels in the login as user@host. The peer's record of the login shows that name.
    m.CheckProxy = true;
    m.EditIPAddress = "127.0.0.1";
    m.EditPort = std::to_string(peer.Port());
    std::string box;
    ASSERT_TRUE(m.Connect(box)) << box;
    EXPECT_EQ("kel@provider.example\n", peer.Logins());
}

// A disconnect asked for from the pump during a transfer waits for the call.
TEST_F(ProviderPeer, DisconnectDuringATransferWaitsForIt) {
    // The peer never answers RETR of "hold.bin": the transfer is under way
    // (its size known, the file asked for) until the call is stopped.
    kel::WriteBytes(peer.Home() + "/www/hold.bin", std::string(1 << 20, 'b'));
    Open();
    bool asked = false;
    m.pump = [&] {
        // The pump runs repeatedly during the download; asked keeps the request to a single one.
        if (m.ProgressMax() > 0 && !asked) {
            asked = true;
            // Called from inside Download, so the request is just noted: the model is still busy
            // and connected right after it, and the connection ends by the time Download returns.
            m.Disconnect();
            EXPECT_TRUE(m.Busy());
            EXPECT_EQ(TProviderState::Connected, m.State());
        }
    };
    m.Download({Row("hold.bin")});
    EXPECT_TRUE(asked);
    EXPECT_FALSE(m.Busy());
    EXPECT_EQ(TProviderState::NotConnected, m.State());
    // The download that was broken off leaves no partial file.
    EXPECT_FALSE(pfs::Exists(site / "pages/hold.bin"));
}

}  // namespace
