// The transfer worker and the settings window's transfer tabs, free of
// widgets; the transfers against a real FTP server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryModel.h"
#include "shared/core/HtmlTag.h"
#include "shared/testing/FtpTestPeer.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/FtpWorkerModel.h"
#include "sitebuilder/frame/SetupTransfer.h"

namespace {

// An item row of kind `kind` with a value (column 4) and attribute (column 7).
void AddItem(TEntryModel& m, const std::string& kind, const std::string& value, const std::string& zokusei = "") {
    // The count goes up before the row is written, so the new row's index equals the new count and
    // glCount stays the index of the last row.
    ++m.glCount;
    m.arForm[m.glCount][FM_TYPE] = kind;
    m.arForm[m.glCount][FM_VALUE] = value;
    m.arForm[m.glCount][FM_ZOKUSEI] = zokusei;
}

// A system root with the settings, the transfer tabs and the worker wired
// as the settings window wires them; every log line, status text and session
// text is kept and checked for the password at the end.
class Transfer : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the folder must exist before root,
    // userRoot and setup take their paths from it, and t needs a finished setup.
    kel::TempDir tmp;
    std::string root = tmp / "root";
    std::string userRoot = root + "/User";
    TSetupModel setup{root + "/Home"};
    TSetupTransfer t{setup};
    TFtpWorkerModel w;
    TEntryModel entry;
    std::vector<std::string> logs, statuses, started;

    // Hooks capture this and reach w and entry only when they are called, so the order of the
    // assignments below does not matter. The worker itself gets no settings side here; tests that
    // call its steps directly call Attach first.
    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        setup.EditSysRoot = root;
        setup.EditUserDir = userRoot;
        setup.EditASPUser = "u";
        setup.EditUser = "u";
        // All four kinds of upload line start switched on; a test that wants a shorter list clears
        // flags and rebuilds the list.
        setup.CheckUpEntry = setup.CheckUpHTML = setup.CheckUpImage = setup.CheckUpData = true;
        t.log = [this](const std::string& l) { logs.push_back(l); };
        t.status = [this](const std::string& s) { statuses.push_back(s); };
        t.worker = [this] { return &w; };
        t.currentModel = [this] { return &entry; };
        // The program path is recorded instead of started, and true reports a successful start, so
        // a run can go on to its end.
        t.execProgram = [this](const std::string& p) {
            started.push_back(p);
            return true;
        };
        w.log = [this](const std::string& l) { logs.push_back(l); };
        // Both limits are below the worker's defaults of 15000 and 60000 ms, so a connection that
        // hangs fails the test sooner.
        w.connectTimeoutMs = 5000;
        w.transferTimeoutMs = 30000;
    }
    // Session texts have no hook here, so they are read from the worker itself, which still exists
    // because members are destroyed after TearDown.
    void TearDown() override {
        std::vector<std::string> all = logs;
        all.insert(all.end(), statuses.begin(), statuses.end());
        all.insert(all.end(), w.Debug().begin(), w.Debug().end());
        for (const std::string& l : all) EXPECT_EQ(std::string::npos, l.find("secret")) << l;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const TTransferLine& l : t.CkListASP) {
            // An unchecked line is reported but its text is still returned, so the caller's
            // comparison shows the whole list.
            EXPECT_TRUE(l.checked) << l.text;
            lines.push_back(l.text);
        }
        return lines;
    }
    bool Has(const std::string& status) const {
        for (const std::string& s : statuses)
            if (s == status) return true;
        return false;
    }
};

// Expected names follow from the properties: "sales" becomes sales.xls for kind EXCEL and
// sales.dat for TEXT, while "sales.csv" keeps its own extension. An empty HTML folder falls back
// to "HTML", and an empty HTML name gives no line at all.
TEST_F(Transfer, UploadListFollowsTheEntry) {
    struct Case {
        const char* kind;      // "種別"
        const char* data1;     // "保存ファイル名１"
        const char* htmlDir;   // "組込HTML_DIR"
        const char* html;      // "組込HTML"
        std::vector<std::string> expected;
    } cases[] = {
        {"EXCEL", "sales", "", "top.htm",
         {"Entry/Order", "HTML/top.htm", "Images/p.gif", "Data/sales.xls", "Data/memo.dat"}},
        {"EXCEL", "sales.csv", "Pages", "top.htm",
         {"Entry/Order", "Pages/top.htm", "Images/p.gif", "Data/sales.csv", "Data/memo.dat"}},
        {"TEXT", "sales", "", "", {"Entry/Order", "Images/p.gif", "Data/sales.dat", "Data/memo.dat"}},
    };
    AddItem(entry, "Image", "p.gif");
    AddItem(entry, "Image", "");  // no picture: no line
    // Only a text item with attribute "450" and a value gives a data line, here Data/memo.dat. The
    // next two rows each miss one of these conditions and must add nothing.
    AddItem(entry, "Text", "memo", "450");
    AddItem(entry, "Text", "", "450");
    AddItem(entry, "Text", "other", "451");
    for (const Case& c : cases) {
        // Each case sets all four properties, empty ones included, because the entry is shared and
        // a value left from the case before would change the list.
        entry.props.SetValue(1, "種別", c.kind);
        entry.props.SetValue(1, "保存ファイル名１", c.data1);
        entry.props.SetValue(2, "組込HTML_DIR", c.htmlDir);
        entry.props.SetValue(2, "組込HTML", c.html);
        t.EntryChanged("Order");
        EXPECT_EQ(c.expected, Lines()) << c.data1;
    }
    // The HTML flag stays on, but the last case left the HTML name empty, so the entry line alone
    // remains.
    setup.CheckUpImage = setup.CheckUpData = false;
    t.MakeUploadList();
    EXPECT_EQ((std::vector<std::string>{"Entry/Order"}), Lines());
    // The definition line is added to the list as it stands; nothing is rebuilt, so the entry line
    // keeps its place in front.
    t.AddClientDefinition();  // F6
    EXPECT_EQ((std::vector<std::string>{"Entry/Order", "DB/Order.clt"}), Lines());
}

// Refusals are met one after another: no direction, no checked file, a system user, a user name
// that is a path, a bad line, and last a missing account. Each step repairs the fault before it,
// so the order of the steps matters.
TEST_F(Transfer, RunRefusesWhatItCannotTransfer) {
    std::string box;
    t.EntryChanged("Order");
    EXPECT_FALSE(t.Execute(box));
    EXPECT_EQ("アップロードまたはダウンロードを選択してください", box);
    t.SetDirection(0);
    EXPECT_EQ("ｱｯﾌﾟﾛｰﾄﾞ", t.LabelASP);
    // The entry has no items yet, so clearing this one line leaves nothing to transfer.
    t.CkListASP[0].checked = false;
    EXPECT_FALSE(t.Execute(box));
    EXPECT_EQ("ファイルが指定されていません", box);
    t.CkListASP[0].checked = true;

    // A system user by its text (chosen from the list or typed alike), and a
    // user that is no bare name.
    struct System {
        const char* user;
        const char* box;
    } systems[] = {{"Samp", "アップロード不可(システムユーザー）1"}, {"Demo", "アップロード不可(システムユーザー）0"}};
    for (const System& s : systems) {
        t.ASPUserChanged(s.user);
        EXPECT_FALSE(t.ListGroupVisible);
        EXPECT_FALSE(t.Execute(box));
        EXPECT_EQ(s.box, box);
    }
    t.ASPUserChanged("../v");
    EXPECT_FALSE(t.Execute(box));
    EXPECT_NE(std::string::npos, box.find("../v")) << box;
    t.ASPUserChanged("u");
    EXPECT_TRUE(t.ListGroupVisible);

    // A line from entry content that leaves the user folder refuses the whole list.
    AddItem(entry, "Image", "../x.gif");
    AddItem(entry, "Image", "/etc/passwd");
    // AddItem changes only the entry model; the list has to be made again before Execute can meet
    // the new lines.
    t.MakeUploadList();
    EXPECT_FALSE(t.Execute(box));
    // The message names the first bad line. "/etc/passwd" would come later as
    // "Images//etc/passwd", which fails on its empty component.
    EXPECT_NE(std::string::npos, box.find("Images/../x.gif")) << box;
    // Checking comes before handing over: the valid entry line must not reach the worker either.
    EXPECT_TRUE(w.ListASP.empty());
    // One fault per line: an empty component, a leading slash, "..", "." and an empty line.
    for (const char* bad : {"Images//etc/passwd", "/Entry/a", "Data/..", "Data/./x", ""}) {
        std::string why;
        EXPECT_FALSE(IsTransferLine(bad, why)) << bad;
    }

    // The entry line becomes its three files; with no account nothing connects.
    t.CkListASP = {{"Entry/Order", true}, {"Images/p.gif", false}, {"DB/Order.clt", true}};
    // Execute fails only at the connection, after the list was handed over, so the worker's list
    // can still be examined. The unchecked image is left out.
    EXPECT_FALSE(t.Execute(box));
    EXPECT_EQ((std::vector<std::string>{"Entry/Order.ent", "Entry/Order.ess", "Entry/Order.ext", "DB/Order.clt"}),
              w.ListASP);
    EXPECT_FALSE(w.Connected());
}

TEST_F(Transfer, ListLinesMapToUserPaths) {
    EXPECT_EQ("/u/Entry/a.ent", RemoteASPPath("u", "Entry/a.ent"));
    EXPECT_EQ("/u/DB/x.clt", RemoteASPPath("u", "DB/x.clt"));
    // Without a folder part the line itself is taken as a folder: "x" gives "/u/x/".
    EXPECT_EQ("/u/x/", RemoteASPPath("u", "x"));
    // Local paths are built from the settings' user root, so the worker must be attached before
    // the first step.
    w.Attach(&t);
    w.ListASP = {"Entry/a.ent", "DB/x.clt", "Images/p.gif", "Entry/../../x"};
    // Row 0 is the first line; every successful step moves the index on by itself, as the repeated
    // calls below rely on.
    w.CurListIndex = 0;
    struct Want {
        const char* local;
        const char* remote;
        bool ascii;
    } want[] = {{"/u/Entry/a.ent", "/u/Entry/a.ent", true},
                {"/u/DB/x.clt", "/u/DB/x.clt", true},
                {"/u/Images/p.gif", "/u/Images/p.gif", false}};
    std::string local, remote, why;
    bool ascii = false;
    for (const Want& x : want) {
        ASSERT_TRUE(w.GetNextListFile(local, remote, ascii, why));
        EXPECT_EQ(userRoot + x.local, local);
        EXPECT_EQ(x.remote, remote);
        EXPECT_EQ(x.ascii, ascii) << x.remote;
    }
    // An empty `why` is what tells the normal end from a fault, since both return false. It is
    // cleared before the next call so that an old text cannot pass for a new one.
    EXPECT_FALSE(w.GetNextListFile(local, remote, ascii, why));  // refused line ends the list
    EXPECT_NE(std::string::npos, why.find("Entry/../../x"));
    why.clear();
    EXPECT_FALSE(w.GetNextListFile(local, remote, ascii, why));  // past the end
    EXPECT_TRUE(why.empty());
}

// Rows and server lines are paired by position, not by name: "PATTERN" dates the row "パターン"
// because both come first. The name is padded to 12 columns, a double-width character counting
// two, so "デモ" gets eight blanks; three blanks part the local date from the server's.
TEST_F(Transfer, ServerDatesMergeIntoTheDownloadList) {
    struct Case {
        std::vector<std::string> rows;
        std::string server;
        std::vector<std::string> expected;
    } cases[] = {
        // Fewer server lines than rows: the later rows keep their local date.
        {{"パターン    2024/01/01 10:00", "モデル 2024/01/02 10:00", "デモ"},
         "PATTERN 2024/02/01 11:00\r\n",
         {"パターン    2024/01/01 10:00   2024/02/01 11:00", "モデル      2024/01/02 10:00", "デモ        "}},
        // More lines than rows are ignored; LF alone is a line end too.
        {{"パターン    2024/01/01 10:00"},
         "PATTERN   2024/02/01 11:00\nMODEL 2024/02/02 12:00\nDEMO 2024/02/03 13:00\n",
         {"パターン    2024/01/01 10:00   2024/02/01 11:00"}},
        // A merged row merges again from its local date.
        {{"パターン    2024/01/01 10:00   2023/12/01 09:00"},
         "PATTERN 2024/02/01 11:00",
         {"パターン    2024/01/01 10:00   2024/02/01 11:00"}},
    };
    w.Attach(&t);
    EXPECT_EQ(root + "/Server.lst", w.EditLocal);
    std::string message;
    // Server.lst does not exist yet, so this call covers the failure before the loop writes the
    // file.
    EXPECT_FALSE(w.AddListServerDate(message));
    EXPECT_EQ("読込エラー　" + root + "/Server.lst", message);
    for (const Case& c : cases) {
        kel::WriteBytes(root + "/Server.lst", c.server);
        t.ListDownload = c.rows;
        ASSERT_TRUE(w.AddListServerDate(message)) << message;
        EXPECT_EQ(c.expected, t.ListDownload);
    }
}

TEST_F(Transfer, DownloadListIsSavedWithTheSettingsAndCopied) {
    // Saving the settings reaches the download list only through this hook; its failure and its
    // message become those of Save, which the end of the test relies on.
    setup.saveDownloadList = [this](std::string& m) { return t.SaveDownloadList(m); };
    t.ListDownload = {"パターン    2024/01/01 10:00", "デモ"};
    std::string message;
    ASSERT_TRUE(setup.Save(message)) << message;
    // Every row ends in CR LF, the last one too.
    EXPECT_EQ("パターン    2024/01/01 10:00\r\nデモ\r\n", kel::ReadBytes(root + "/Setup/Download.lst"));
    t.LoadDownloadList();
    EXPECT_EQ((std::vector<std::string>{"パターン    2024/01/01 10:00", "デモ"}), t.ListDownload);

    // The copy goes to the root of the user folders, not into the folder of user "u".
    ASSERT_TRUE(t.CopyDownloadList());
    EXPECT_EQ(kel::ReadBytes(root + "/Setup/Download.lst"), kel::ReadBytes(root + "/User/Download.lst"));
    EXPECT_EQ("コピー完了 " + root + "/Setup/Download.lst => " + root + "/User/Download.lst", statuses.back());

    pfs::RemoveFile(root + "/Setup/Download.lst");
    pfs::MakeDirs(root + "/Setup/Download.lst");  // a folder in its place: it cannot be written
    EXPECT_FALSE(setup.Save(message));
    EXPECT_EQ("Cannot Save " + root + "/Setup/Download.lst", message);
}

TEST_F(Transfer, WorkerPasswordIsStoredProtected) {
    w.EditUpHost = "ftp.example.com";
    w.EditUpUser = "maker";
    w.EditUpPass = "secret";
    {
        // The block closes the writing TRegIniFile before another one is opened for reading.
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        std::string message;
        ASSERT_TRUE(w.Save(r, message)) << message;
        // Position 0 means the stored text begins with the marker "KS1:"; finding it further on
        // would fail.
        EXPECT_EQ(0u, r.ReadString("Setting", "fmFTP.UpPass", "").find("KS1:"));
        EXPECT_EQ(std::string::npos, r.ReadString("Setting", "fmFTP.UpPass", "").find("secret"));
    }
    // A fresh worker has empty account fields, so the values compared below can only come from
    // Load.
    TFtpWorkerModel again;
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    again.Load(r);
    EXPECT_EQ("ftp.example.com", again.EditUpHost);
    EXPECT_EQ("maker", again.EditUpUser);
    EXPECT_EQ("secret", again.EditUpPass);
}

TEST_F(Transfer, PageAddressIsEncodedAndNeedsAServer) {
    setup.EditHostRoot = "www.example.com";
    t.EditASPURL = t.ServerAddress();
    EXPECT_EQ("http://www.example.com" + std::string(kPgmEntry), t.EditASPURL);
    t.ASPUserChanged("ユーザー");
    t.EntryChanged("注文");
    // User and entry are both part of the address, so it is complete only after the second of the
    // two changes.
    EXPECT_EQ(MakeEntryURL("www.example.com", kPgmEntry, "ユーザー", "注文"), setup.EditURLCGI);
    // Names are encoded from their Shift_JIS bytes, and "!" parts user from entry. A byte that is
    // a plain letter stays as it is: "ザ" is 83 55 and becomes "%83U", while "ー" is 81 5B and
    // becomes "%81%5B".
    EXPECT_EQ("?Parm=%83%86%81%5B%83U%81%5B!%92%8D%95%B6",
              setup.EditURLCGI.substr(setup.EditURLCGI.find('?')));
    // With no server address a change of entry leaves the last page address untouched, so "Other"
    // must not show up in it.
    t.EditASPURL.clear();
    t.EntryChanged("Other");
    EXPECT_EQ(MakeEntryURL("www.example.com", kPgmEntry, "ユーザー", "注文"), setup.EditURLCGI);
}

// ---- Against the FTP server ---------------------------------------------------------------

class TransferPeer : public Transfer {
protected:
    kel::FtpTestPeer peer;
    // The length is given because the text holds a zero byte that would otherwise end it; 14 takes
    // in the literal's closing zero as well. The line ends inside would be damaged by a transfer
    // as text.
    const std::string image = std::string("GIF89a\r\n\0\x1a\xff\r\n", 14);

    void SetUp() override {
        // The base wiring comes first; a peer that does not start ends SetUp with a fatal failure,
        // and the test body is not run.
        Transfer::SetUp();
        std::string err;
        ASSERT_TRUE(peer.Start(err)) << err;
        // The port is known only once the peer has started, hence the "name:port" form of the
        // host.
        w.EditUpHost = "127.0.0.1:" + std::to_string(peer.Port());
        w.EditUpUser = kel::FtpTestPeer::kUser;
        w.EditUpPass = kel::FtpTestPeer::kPassword;
        // A transfer enters the remote folder before it names the file, so the folders the tests
        // use are made beforehand.
        for (const char* d : {"/u/Entry", "/u/Images", "/u/Data"}) pfs::MakeDirs(peer.Home() + d);
    }
    // Entry Order with three entry files, an image and a data file.
    void OrderFiles() {
        const std::string u = userRoot + "/u";
        for (const char* ext : {".ent", ".ess", ".ext"})
            kel::WriteBytes(u + "/Entry/Order" + ext, std::string("line") + ext + "\r\n");
        kel::WriteBytes(u + "/Images/p.gif", image);
        kel::WriteBytes(u + "/Data/sales.dat", "0001\tA\r\n");
        AddItem(entry, "Image", "p.gif");
        entry.props.SetValue(1, "保存ファイル名１", "sales");
        setup.CheckUpHTML = false;
        // This comes last because it builds the list from the item, the property and the flag set
        // above.
        t.EntryChanged("Order");
    }
};

TEST_F(TransferPeer, EntryFilesGoUpAndComeBack) {
    OrderFiles();
    ASSERT_EQ((std::vector<std::string>{"Entry/Order", "Images/p.gif", "Data/sales.dat"}), Lines());
    t.SetDirection(0);
    std::string box;
    // Execute works on the calling thread, so the transfers are over when it returns and the files
    // can be compared at once.
    ASSERT_TRUE(t.Execute(box)) << box;
    const std::string h = peer.Home() + "/u";
    // The local CR LF is stored as a single LF on the peer's side; the download below must turn it
    // back into CR LF.
    EXPECT_EQ("line.ent\n", kel::ReadBytes(h + "/Entry/Order.ent"));  // text travels as text
    EXPECT_EQ("line.ext\n", kel::ReadBytes(h + "/Entry/Order.ext"));
    EXPECT_EQ(image, kel::ReadBytes(h + "/Images/p.gif"));  // and an image byte for byte
    EXPECT_EQ("0001\tA\n", kel::ReadBytes(h + "/Data/sales.dat"));
    EXPECT_EQ("アップロード完了 : " + userRoot + "/u/Data/sales.dat", statuses.back());
    EXPECT_FALSE(w.Connected());

    // Removing one binary and one text file proves that the download brings them back and does not
    // just leave the old ones in place.
    pfs::RemoveFile(userRoot + "/u/Images/p.gif");
    pfs::RemoveFile(userRoot + "/u/Entry/Order.ess");
    t.SetDirection(1);
    ASSERT_TRUE(t.Execute(box)) << box;
    EXPECT_EQ(image, kel::ReadBytes(userRoot + "/u/Images/p.gif"));
    EXPECT_EQ("line.ess\r\n", kel::ReadBytes(userRoot + "/u/Entry/Order.ess"));
    EXPECT_TRUE(Has("ダウンロード実行中.... "));
    EXPECT_EQ("ダウンロード完了 : " + userRoot + "/u/Data/sales.dat", statuses.back());
}

TEST_F(TransferPeer, AMissingLocalFileStopsTheUpload) {
    OrderFiles();
    pfs::RemoveFile(userRoot + "/u/Images/p.gif");
    t.SetDirection(0);
    std::string box;
    // True says that the run took place, not that every file arrived; the failed file shows only
    // in the status text.
    ASSERT_TRUE(t.Execute(box)) << box;
    EXPECT_EQ("アップロード失敗 : " + userRoot + "/u/Images/p.gif", statuses.back());
    // Lines go up in list order: the entry files precede the missing image and have arrived, the
    // data file follows it and is never sent.
    EXPECT_TRUE(pfs::IsFile(peer.Home() + "/u/Entry/Order.ext"));
    EXPECT_FALSE(pfs::Exists(peer.Home() + "/u/Data/sales.dat"));
}

TEST_F(TransferPeer, PackageRunFetchesListThenPackagesAndEnds) {
    // Explicit lengths keep the zero byte and what follows it: 3 + 1 + 2 + 7 = 13 and 3 + 1 + 1 +
    // 4 + 1 = 10.
    const std::string pattern = std::string("LZH\0\r\npattern", 13), demo = std::string("LZH\0\ndemo\xff", 10);
    kel::WriteBytes(peer.Home() + "/Download.lst",
                    "PATTERN 2024/02/01 11:00\r\nMODEL 2024/02/02 12:00\r\nDEMO 2024/02/03 13:00\r\n");
    kel::WriteBytes(peer.Home() + "/PATTERN.LZH", pattern);
    kel::WriteBytes(peer.Home() + "/DEMO.LZH", demo);
    kel::WriteBytes(root + "/Setup/Download.lst",
                    "パターン    2024/01/01 10:00\r\nモデル      2024/01/01 10:00\r\nデモ        2024/01/01 10:00\r\n");
    t.LoadDownloadList();

    t.ShowLatestTimes();  // "最新時刻表示"
    EXPECT_EQ(kel::ReadBytes(peer.Home() + "/Download.lst"), kel::ReadBytes(root + "/Server.lst"));
    // Checked on the second row, which must take the second server line, so a merge that shifts
    // rows or gives all rows the same date is caught.
    EXPECT_EQ("モデル      2024/01/01 10:00   2024/02/02 12:00", t.ListDownload[1]);
    EXPECT_EQ("最新時刻表示 完了", statuses.back());
    EXPECT_FALSE(w.Connected());

    std::string box;
    EXPECT_FALSE(t.SysDownload(box));  // nothing selected
    EXPECT_EQ("リスト中の項目が選択されていません", box);
    // Flags run parallel to the rows. The middle one stays off, and the peer holds no MODEL.LZH,
    // so asking for it would spoil the run.
    t.Selected = {true, false, true};
    setup.CheckJidou = true;
    ASSERT_TRUE(t.SysDownload(box)) << box;  // "ﾀﾞｳﾝﾛｰﾄﾞ"
    EXPECT_EQ(pattern, kel::ReadBytes(root + "/Download/PATTERN.LZH"));
    EXPECT_EQ(demo, kel::ReadBytes(root + "/Download/DEMO.LZH"));
    EXPECT_FALSE(pfs::Exists(root + "/Download/MODEL.LZH"));
    // The value -2 marks the run as over, so a later step does not go on from an old row.
    EXPECT_EQ(-2, w.CurListIndex);
    EXPECT_FALSE(w.Connected());
    EXPECT_EQ("ダウンロード完了", statuses.back());
    EXPECT_EQ(std::vector<std::string>{root + "/Home/Saffrey"}, started);
    // The merged dates must be in the saved file too, not just in the list in memory.
    const std::string saved = kel::ReadBytes(root + "/Setup/Download.lst");
    EXPECT_NE(std::string::npos, saved.find("2024/01/01 10:00   2024/02/03 13:00\r\n")) << saved;
}

TEST_F(TransferPeer, DocumentButtonStepsThroughTheRun) {
    kel::WriteBytes(peer.Home() + "/Download.lst", "PATTERN 2024/02/01 11:00\r\n");
    t.ListDownload = {"パターン    2024/01/01 10:00"};
    t.Selected = {false};
    w.Attach(&t);
    // A run starts at -1, the package list; the next step finds index 0 and looks for selected
    // rows.
    w.CurListIndex = -1;
    w.DocumnetDownload();  // the package list
    EXPECT_TRUE(pfs::IsFile(root + "/Server.lst"));
    EXPECT_EQ(0, w.CurListIndex);
    w.DocumnetDownload();  // nothing selected: the run ends at once
    EXPECT_EQ(-2, w.CurListIndex);
    // The dates are merged although no package was selected; the merge depends only on the
    // server's list.
    EXPECT_EQ("パターン    2024/01/01 10:00   2024/02/01 11:00", t.ListDownload[0]);
    EXPECT_EQ("ダウンロード完了", statuses.back());
    EXPECT_EQ(kColorWorkerDone, w.NetworkColor());
}

TEST_F(TransferPeer, LocalOnlyShowsTheWaitingTextAlone) {
    setup.CheckLocal = true;
    t.ShowLatestTimes();
    // The whole list of texts is compared, so any further status, a failure included, would break
    // the test. The empty login record shows that the server was never contacted.
    EXPECT_EQ(std::vector<std::string>{"最新時刻取得中..しばらくお待ちください"}, statuses);
    EXPECT_EQ("", peer.Logins());
}

TEST_F(TransferPeer, LogsInThroughTheProxyWhenAsked) {
    setup.CheckProxy = true;
    // The peer plays the proxy here: address and port come from the proxy settings, while the
    // account names the host behind it.
    setup.EditIPAddress = "127.0.0.1";
    setup.EditPort = std::to_string(peer.Port());
    w.EditUpHost = kel::FtpTestPeer::kProxiedHost;
    kel::WriteBytes(userRoot + "/u/Data/a.dat", "x");
    t.CkListASP = {{"Data/a.dat", true}};
    t.SetDirection(0);
    std::string box;
    ASSERT_TRUE(t.Execute(box)) << box;
    // The host travels inside the user name as "user@host", which is how the proxy learns where to
    // connect.
    EXPECT_EQ("kel@provider.example\n", peer.Logins());
    EXPECT_TRUE(pfs::IsFile(peer.Home() + "/u/Data/a.dat"));
}

TEST_F(TransferPeer, StopEndsADownloadThatNeverFinishes) {
    kel::WriteBytes(peer.Home() + "/u/Data/hold.bin", std::string(1 << 20, 'x'));
    kel::WriteBytes(peer.Home() + "/u/Data/b.dat", "b");
    t.CkListASP = {{"Data/hold.bin", true}, {"Data/b.dat", true}};
    t.SetDirection(1);
    bool stopped = false;
    w.pump = [&] {
        // The pump also runs while connecting, when no file is set; waiting for a current file
        // makes sure that a transfer is stopped. The flag keeps later calls of the pump from
        // stopping again.
        if (!stopped && !w.CurrentFile().empty()) {
            stopped = true;
            t.StopDownload();  // "中止"
        }
    };
    std::string box;
    ASSERT_TRUE(t.Execute(box)) << box;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(Has("ダウンロードを中止しました"));
    EXPECT_EQ("ダウンロード失敗 : " + userRoot + "/u/Data/hold.bin", statuses.back());
    // A stopped download leaves no partial file behind, and the line after it is not started.
    EXPECT_FALSE(pfs::Exists(userRoot + "/u/Data/hold.bin"));
    EXPECT_FALSE(pfs::Exists(userRoot + "/u/Data/b.dat"));
    // The worker must be free again, since it refuses every command but Stop while a call runs.
    EXPECT_FALSE(w.Busy());
}

}  // namespace
