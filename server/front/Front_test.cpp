// The front program: request parsing, buttons, arguments and the record
// contract in process; then the built program Mordaunt in CGI mode
// (environment and standard input, no socket), starting the built Quillet.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/Board.h"
#include "server/front/Button.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/FormToken.h"
#include "server/front/Front.h"
#include "server/front/ListLayout.h"
#include "server/front/PostCheck.h"
#include "server/front/QuilletCall.h"
#include "server/front/RecordWrite.h"
#include "server/front/RowStamp.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/TempDir.h"

extern char** environ;

namespace front {
namespace {

// ---- In process ------------------------------------------------------------------------

TEST(FrontRequest, FormTextDecodes) {
    std::vector<TField> f;
    std::string msg;
    ASSERT_TRUE(ParseFormFields("Parm=Guest%21Order&&Text%3A4=a+b%0D%0Ac&empty=&flag", f, msg));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].value, "Guest!Order");
    EXPECT_EQ(f[1].name, "Text:4");
    EXPECT_EQ(f[1].value, "a b\r\nc");
    EXPECT_EQ(f[2].value, "");
    EXPECT_EQ(f[3].name, "flag");
    // "表" in Shift_JIS ends in the byte 0x5C.
    ASSERT_TRUE(ParseFormFields("v=%95%5C", f, msg));
    EXPECT_EQ(f[0].value, "表");

    for (const char* bad : {"a=%4", "a=%zz", "a=%", "a=%82"}) {  // %82 alone: no CP932 text
        EXPECT_FALSE(ParseFormFields(bad, f, msg)) << bad;
        EXPECT_FALSE(msg.empty());
    }
}

TEST(FrontRequest, ParmNeedsTwoBareNames) {
    std::string user, entry, msg;
    ASSERT_TRUE(ParseParm("Guest!Order", user, entry, msg));
    EXPECT_EQ(user, "Guest");
    EXPECT_EQ(entry, "Order");
    ASSERT_TRUE(ParseParm("Guest!表", user, entry, msg));  // trail byte 0x5C is no separator
    for (const char* bad : {"", "Guest", "!Order", "Guest!", "..!Order", "Guest!..", "Guest!../x",
                            "a/b!Order", "Guest!Or\tder", "Guest!a!b/c"}) {
        msg.clear();
        EXPECT_FALSE(ParseParm(bad, user, entry, msg)) << bad;
        EXPECT_FALSE(msg.empty()) << bad;
    }
}

// The site builder's entry addresses read back as the user and entry they name.
TEST(FrontRequest, EntryAddressesReadBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"Guest", "Order"}, {"Demo", "a&b"}, {"Demo", "x#y"}, {"Demo", "受注表"}, {"D+e", "a=b c"}};
    for (const auto& c : cases) {
        const std::string url = MakeEntryURL("127.0.0.1", "/bn/Mordaunt.exe", c.first, c.second);
        const std::size_t q = url.find('?');
        ASSERT_NE(q, std::string::npos) << url;
        EXPECT_EQ(url.find('#'), std::string::npos) << url;
        std::vector<TField> f;
        std::string parm, user, entry, msg;
        ASSERT_TRUE(ParseFormFields(url.substr(q + 1), f, msg)) << msg;
        ASSERT_EQ(1u, f.size()) << url;
        ASSERT_TRUE(FindField(f, "Parm", parm));
        ASSERT_TRUE(ParseParm(parm, user, entry, msg)) << msg;
        EXPECT_EQ(c.first, user);
        EXPECT_EQ(c.second, entry);
    }
}

TEST(FrontButtons, ButtonNames) {
    struct Case {
        const char* name;
        bool ok, next;
        int line;
        bool hasKey;
        const char* key;
    } cases[] = {
        {"Submit:Next-0030", true, true, 0, true, "0030"},
        {"Submit:11", true, false, 11, false, ""},
        {"Submit:12-0002", true, false, 12, true, "0002"},
        {"Submit:x-0002", false, false, 0, false, ""},
        {"Submit:12-", false, false, 0, false, ""},
        {"Submit:12-00\t01", false, false, 0, false, ""},
        {"Submit:Next-", false, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        TButton b;
        std::string msg;
        std::vector<TField> f = {{"Text:4", "v"}, {c.name, "押す"}};
        ASSERT_EQ(FindButton(f, b, msg), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_TRUE(b.present);
        EXPECT_EQ(b.nextPage, c.next) << c.name;
        EXPECT_EQ(b.line, c.line) << c.name;
        EXPECT_EQ(b.hasKey, c.hasKey) << c.name;
        EXPECT_EQ(b.key, c.key) << c.name;
    }
    TButton none;
    std::string msg;
    ASSERT_TRUE(FindButton({{"Text:4", "v"}}, none, msg));
    EXPECT_FALSE(none.present);
}

TEST(FrontButtons, NextResumeKey) {
    std::string k;
    ASSERT_TRUE(NextResumeKey("0030", "880", 0, k));
    EXPECT_EQ(k, "0031");
    ASSERT_TRUE(NextResumeKey("0071", "881", 0, k));
    EXPECT_EQ(k, "0070");
    ASSERT_TRUE(NextResumeKey("9999", "880", 0, k));
    EXPECT_EQ(k, "10000");
    ASSERT_TRUE(NextResumeKey("0030", "880", 2, k));  // sorted list: the key itself
    EXPECT_EQ(k, "0030");
    EXPECT_FALSE(NextResumeKey("abc", "880", 0, k));
}

TEST(FrontArgs, SeventeenArguments) {
    TQuilletCall c;
    c.cgiPath = "/bn/Mordaunt.exe";
    c.user = "Guest";
    c.entry = "Order";
    c.outName = "Mordaunt-1.htm";
    c.dataName = "Order.dat";
    c.resumeKey = "0031";
    c.recOrder = "881";
    const std::vector<std::string> a = BuildQuilletArgs(c);
    const std::vector<std::string> want = {"/bn/Mordaunt.exe", "Guest", "", "Order",
                                           "Tmp/Mordaunt-1.htm", "Order.dat", "Order", "Next",
                                           "1", "0031", "0", "0", "881", "-0", "-0", "", ""};
    EXPECT_EQ(a, want);
    c.recordName = "Mordaunt-1.rec";
    EXPECT_EQ(BuildQuilletArgs(c)[14], "Mordaunt-1.rec");
}

// An entry of five variables: key (line 2), name (4), password (6, attr 53),
// hidden password (8, attr 51), memo (10); the other lines text items but
// line 11, a button.
TEntryInfo FiveFieldEntry() {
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

// ROOT and USERDIR must be absolute paths; without them no request is served.
TEST(FrontSettings, RootAndUserFolderAreAbsolute) {
    kel::TempDir dir;
    TServerSettings s;
    std::string msg;
    EXPECT_FALSE(ReadServerSettings(dir.path(), s, msg));
    EXPECT_EQ(msg, "システム設定ファイルが見つかりません: Setup.dat");
    for (const char* bad : {"ROOT\t/r\r\n", "USERDIR\t/r/User\r\n", "ROOT\tr\r\nUSERDIR\t/r/User\r\n",
                            "ROOT\t/r\r\nUSERDIR\tr/User\r\n"}) {
        kel::WriteBytes(dir / "Setup.dat", bad);
        msg.clear();
        EXPECT_FALSE(ReadServerSettings(dir.path(), s, msg)) << bad;
        EXPECT_EQ(msg, "Setup.dat の ROOT または USERDIR がないか、絶対パスではありません") << bad;
    }
    kel::WriteBytes(dir / "Setup.dat", "ROOT\t/r\nUSERDIR\t/r/User\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n");
    ASSERT_TRUE(ReadServerSettings(dir.path(), s, msg)) << msg;
    EXPECT_EQ(s.home, dir.path());
    EXPECT_EQ(s.ROOT, "/r");
    EXPECT_EQ(s.USERDIR, "/r/User");
    EXPECT_EQ(s.PGMENTRY, "/bn/Mordaunt.exe");
}

// The posted fields read once, as the checks and the writer take them.
TPostedItems Parsed(const TEntryInfo& info, const std::vector<TField>& fields) {
    TPostedItems posted;
    std::string msg;
    EXPECT_TRUE(ParsePostedItems(info, fields, posted, msg)) << msg;
    return posted;
}

// Each item field has one spelling: its line in canonical decimal, a kind of
// an input item, a line of the entry that takes input, and once per row.
TEST(FrontRecords, PostedItemNamesAreReadOnce) {
    const TEntryInfo info = FiveFieldEntry();
    for (const char* bad : {"Text:06", "Text:004", "REC:006-0002", "Text:+4", "Text:-4", "Text:4x", "Text:",
                            "X:5", "Submit2:4", "Text:0", "Text:12", "Text:99999999999", "Text:11", "Text:4-0002",
                            "REC:4-", ":4"}) {
        TPostedItems posted;
        std::string msg;
        EXPECT_FALSE(ParsePostedItems(info, {{"Token", "t"}, {bad, "v"}}, posted, msg)) << bad;
        EXPECT_NE(msg.find(bad), std::string::npos) << bad << ": " << msg;
    }
    for (const std::vector<TField>& twice : std::vector<std::vector<TField>>{
             {{"Text:4", "a"}, {"Memo:4", "b"}}, {{"REC:4-0002", "a"}, {"REC:4-0002", "b"}}}) {
        TPostedItems posted;
        std::string msg;
        EXPECT_FALSE(ParsePostedItems(info, twice, posted, msg)) << twice[1].name;
        EXPECT_NE(msg.find("二度"), std::string::npos) << msg;
    }
    // The page's own fields, buttons and other rows' fields are no refusal.
    const TPostedItems posted = Parsed(info, {{"Token", "t"}, {"SYSKEYMAX", "0002"}, {"Row-0002", "f"},
                                              {"Text:4", "blank"}, {"REC:4-0002", "row"}, {"REC:4-0001", "other"},
                                              {"Submit:11-0002", "x"}});
    std::string value;
    ASSERT_TRUE(posted.Find(4, "", value));
    EXPECT_EQ(value, "blank");
    ASSERT_TRUE(posted.Find(4, "0002", value));
    EXPECT_EQ(value, "row");
    EXPECT_FALSE(posted.Find(6, "0002", value));
}

// Controls other than TAB, CR and LF are refused in names and values.
TEST(FrontRecords, ControlCharactersAreRefused) {
    std::string msg;
    EXPECT_TRUE(CheckControlCharacters({{"Memo:9", "a\tb\r\nc"}, {"Token", "t"}}, msg));
    for (const char c : {'\0', '\x01', '\x1B', '\x1F', '\x0B'}) {
        EXPECT_FALSE(CheckControlCharacters({{"Text:4", std::string("a") + c + "b"}}, msg)) << int(c);
        EXPECT_NE(msg.find("Text:4"), std::string::npos) << msg;
        EXPECT_FALSE(CheckControlCharacters({{std::string("Text:4") + c, "a"}}, msg)) << int(c);
    }
}

// A register-only entry is a visitor's form unless a data list button asks
// for its records.
TEST(FrontRecords, VisitorFormsByTheirButtons) {
    struct Case {
        std::vector<const char*> buttons;
        bool visitor;
    } cases[] = {{{"1"}, true}, {{"1", "10"}, false}, {{"1", "18"}, false}, {{"1", "8"}, false}, {{}, false}};
    for (const Case& c : cases) {
        TEntryInfo info;
        info.lines.resize(1);
        for (const char* attr : c.buttons) {
            TEntryLine line;
            line.kind = "Submit";
            line.attr = attr;
            info.lines.push_back(line);
        }
        EXPECT_EQ(c.visitor, IsVisitorForm(info)) << c.buttons.size();
    }
}

// A register keeps every typed value or says why it cannot: an entry without
// record fields besides the key, and a typed value in a key field that no
// key option numbers, are refused with a message.
TEST(FrontRecords, RegisterRefusesWhatItWouldNotStore) {
    const auto entry = [](const char* keyAttr, const char* keyOption) {
        TEntryInfo info = FiveFieldEntry();
        info.lines[2].kind = "Text";
        info.lines[2].attr = keyAttr;
        info.lines[2].cols = {"002", "Text", keyOption, "%name", "", "", keyAttr, "1", "1", "", "%name"};
        return info;
    };
    struct Case {
        TEntryInfo info;
        std::vector<TField> fields;
        bool ok;
        const char* what;
    } cases[] = {
        {entry("0", ""), {{"Text:2", "山田"}, {"Text:4", "x"}}, false, "typed key"},
        {entry("0", ""), {{"Text:2", ""}, {"Text:4", "x"}}, true, "empty key"},
        {entry("0", "#AUTO"), {{"Text:2", "9"}, {"Text:4", "x"}}, true, "numbered key"},
        {entry("52", ""), {{"Text:2", "0001"}, {"Text:4", "x"}}, true, "hidden key"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        EXPECT_EQ(c.ok, CheckRegisterFields(c.info, Parsed(c.info, c.fields), "", messages)) << c.what;
        EXPECT_EQ(c.ok ? 0u : 1u, messages.size()) << c.what;
    }
    TEntryInfo keyOnly;
    keyOnly.lines.resize(3);
    keyOnly.varLines = {2};
    std::vector<std::string> messages;
    EXPECT_FALSE(CheckRegisterFields(keyOnly, TPostedItems(), "", messages));
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("保存する項目がありません"));
}

TEST(FrontRecords, RecordLineFromPostedFields) {
    const TEntryInfo info = FiveFieldEntry();
    // A new record from the blank form: line breaks and TAB cannot make a
    // second record or a field of their own.
    std::vector<TField> blank = {{"Text:2", "9999"},    {"Text:4", "a\tb"},
                                 {"Text:6", "pw"},      {"Memo:10", "x\r\ny\rz\nw"},
                                 {"REC:4-0001", "other"}, {"Submit:11", "登録"}};
    EXPECT_EQ(BuildRecordLine(info, Parsed(info, blank), "", "0007", nullptr), "0007\ta b\tpw\t\tx<BR>y<BR>z<BR>w");

    // A change: fields not posted, and passwords posted empty, keep their
    // stored values; a field beyond the variables stays as stored.
    const std::string stored = "0003\told\tsecret\thidden\tmemo\textra";
    std::vector<TField> change = {{"REC:4-0003", "new"}, {"REC:6-0003", ""}, {"REC:8-0003", ""},
                                  {"REC:4-0004", "not this"}, {"Submit:12-0003", "変更"}};
    EXPECT_EQ(BuildRecordLine(info, Parsed(info, change), "0003", "0003", &stored),
              "0003\tnew\tsecret\thidden\tmemo\textra");
    std::vector<TField> newPw = {{"REC:6-0003", "s2"}, {"REC:10-0003", ""}};
    EXPECT_EQ(BuildRecordLine(info, Parsed(info, newPw), "0003", "0003", &stored),
              "0003\told\ts2\thidden\t\textra");

    EXPECT_EQ(RecordFileText(Parsed(info, change)),
              "REC:4-0003\tnew\r\nREC:6-0003\t\r\nREC:8-0003\t\r\nREC:4-0004\tnot this\r\n");
    EXPECT_EQ(RecordFileText(Parsed(info, {{"Check:5", "on"}, {"Memo:3", "a\r\nb"}})), "REC:5-0\ton\r\nREC:3-0\ta<BR>b\r\n");
}

TEST(FrontRecords, UnpostedCheckBoxOfAChangeIsCleared) {
    // Line 10 a check box, line 4 a hidden check box (no control on the page).
    TEntryInfo info = FiveFieldEntry();
    info.lines[10].kind = "Check";
    info.lines[4].kind = "Check";
    info.lines[4].shown = false;
    const std::string stored = "0003\ton\tsecret\thidden\ton";
    struct Case {
        const char* what;
        std::vector<TField> fields;
        const char* want;
    } cases[] = {
        {"ticked", {{"REC:10-0003", "on"}}, "0003\ton\tsecret\thidden\ton"},
        {"unticked", {{"REC:6-0003", "s"}}, "0003\ton\ts\thidden\t"},
        {"ticked in another row only", {{"REC:10-0004", "on"}}, "0003\ton\tsecret\thidden\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildRecordLine(info, Parsed(info, c.fields), "0003", "0003", &stored), c.want) << c.what;
    // A register starts from empty fields anyway.
    EXPECT_EQ(BuildRecordLine(info, Parsed(info, {{"Check:10", "on"}}), "", "0009", nullptr), "0009\t\t\t\ton");
}

// ---- The demo entry ------------------------------------------------------------------

// The sample entry "Order" as the site builder's entry window holds it: the
// orders in one table under a header row, one row each: the order number (a
// link to the board "Talk") with the hidden key, name, goods (a select fed
// from the data file Goods.dat), quantity, unit price, the calculated total
// (quantity x unit price), a note and the register, change and delete
// buttons; a page header and a page footer label around the list; open only
// to a login of the entrance entry "Ninshou".
TEntryModel DemoOrderModel() {
    TEntryModel m;
    struct Item {
        int row;
        const char* kind;
        std::vector<std::pair<int, const char*>> columns;
    };
    const std::vector<Item> items = {
        {1, "Label", {{FM_VALUE, "<b>ご注文一覧</b>"}, {FM_ZOKUSEI, "370"}, {FM_GYOU, "TOP"}, {FM_RETSU, "1"}}},
        {2, "Label", {{FM_VALUE, "No.%key"}, {FM_ZOKUSEI, "202"}, {FM_GYOU, "1"}, {FM_RETSU, "1"}, {FM_LINK, "TalkInfo"}}},
        {3, "Text", {{FM_VALUE, "%key"}, {FM_INIT, "6"}, {FM_ZOKUSEI, "52"}, {FM_GYOU, "1"}, {FM_RETSU, "1"}, {FM_KANREN, "%key"}}},
        {4, "Text", {{FM_VALUE, "%name"}, {FM_INIT, "14"}, {FM_CONT, "40"}, {FM_ZOKUSEI, "0"}, {FM_GYOU, "1"}, {FM_RETSU, "2"}, {FM_KANREN, "%name"}}},
        {5, "Select", {{FM_VALUE, "%item"}, {FM_CONT, "Goods"}, {FM_ZOKUSEI, "256"}, {FM_GYOU, "1"}, {FM_RETSU, "3"}, {FM_KANREN, "%item"}}},
        {6, "Text", {{FM_VALUE, "%qty"}, {FM_INIT, "4"}, {FM_CONT, "4"}, {FM_ZOKUSEI, "101"}, {FM_GYOU, "1"}, {FM_RETSU, "4"}, {FM_KANREN, "%qty"}}},
        {7, "Text", {{FM_VALUE, "%price"}, {FM_INIT, "6"}, {FM_CONT, "6"}, {FM_ZOKUSEI, "101"}, {FM_GYOU, "1"}, {FM_RETSU, "5"}, {FM_KANREN, "%price"}}},
        {8, "Output", {{FM_VALUE, "$06 * $07"}, {FM_CONT, "b"}, {FM_ZOKUSEI, "300"}, {FM_GYOU, "1"}, {FM_RETSU, "6"}}},
        {9, "Memo", {{FM_VALUE, "%note"}, {FM_INIT, "2"}, {FM_CONT, "24"}, {FM_ZOKUSEI, "181"}, {FM_GYOU, "1"}, {FM_RETSU, "7"}, {FM_KANREN, "%note"}}},
        {10, "Submit", {{FM_VALUE, "登録"}, {FM_ZOKUSEI, "1"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {11, "Submit", {{FM_VALUE, "変更"}, {FM_ZOKUSEI, "18"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {12, "Submit", {{FM_VALUE, "削除"}, {FM_ZOKUSEI, "8"}, {FM_GYOU, "1"}, {FM_RETSU, "8"}}},
        {13, "Label", {{FM_VALUE, "注文番号を押すと、お問い合わせ掲示板が開きます。"}, {FM_ZOKUSEI, "373"}, {FM_GYOU, "TOP"}, {FM_RETSU, "1"}}},
    };
    for (const Item& it : items) {
        TArFormData& row = m.arForm[it.row];
        row[FM_TYPE] = it.kind;
        row[TBLNUM] = "1";
        for (const auto& c : it.columns) row[c.first] = c.second;
    }
    m.glCount = static_cast<int>(items.size());

    // The page table: one row of eight cells, a cell per column of the list.
    const std::vector<const char*> members = {"2;3;", "4;", "5;", "6;", "7;", "8;", "9;", "10;11;12;"};
    m.arForm[0][FM_GYOU] = "1";
    m.arForm[0][FM_RETSU] = std::to_string(members.size());
    m.curTDNumber = static_cast<int>(members.size());
    m.maxTDNumber = m.curTDNumber + 3;
    for (int c = 0; c <= m.curTDNumber + 3; ++c) InitTDParm(m.arTDParm[c], 1, c < 4 ? 1 : c - 3);
    for (std::size_t k = 0; k < members.size(); ++k) SetFixedString(members[k], m.arTDParm[k + 4].sMember);
    m.arTDParm[9].align = 3;  // the total, right-aligned

    TPropertyRows& p = m.props;
    p.SetValue(1, "保存ファイル名１", "Order");
    // Only the owner's logins (the IDs of NinshouDT.dat) reach the records.
    p.SetValue(1, "認証(エントリ)", "Ninshou");
    p.SetValue(1, "データファイル", "NinshouDT");
    p.SetValue(1, "保存期限", "7");
    p.SetValue(1, "ＩＤ名称", "ID");
    p.SetValue(2, "<TITLE>", "ご注文");
    p.SetValue(3, "Border", "1");
    p.SetValue(3, "CellPadding", "4");
    p.SetValue(3, "Header", "注文番号;お名前;品名;数量;単価;合計;備考;操作");
    p.SetValue(3, "HeadColor", "#dde6f0");
    p.SetValue(3, "TwoTone1", "#ffffff");
    p.SetValue(3, "TwoTone2", "#f3f6fa");
    p.SetValue(3, "全Tableに", "on");
    return m;
}

// The demo entry's files are what the site builder's save writes for that
// model; KEL_UPDATE_GOLDEN=1 writes them into the demo fixtures.
TEST(FrontDemo, OrderEntryFilesAreTheSiteBuildersSave) {
    kel::TempDir t;
    ASSERT_TRUE(pfs::MakeDirs(t.path() + "/User/Guest/Entry"));
    ASSERT_TRUE(pfs::MakeDirs(t.path() + "/User/Guest/Data"));
    SetEntryRoots(t.path(), t.path() + "/User", t.path() + "/User/Guest/Module");
    std::string msg;
    ASSERT_TRUE(SaveEntry(DemoOrderModel(), nullptr, msg, "Order", "Guest")) << msg;
    const std::string fixtures = std::string(KEL_TESTDATA) + "/demo/User/Guest/Entry/";
    for (const char* ext : {".ess", ".ent", ".ext"}) {
        const std::string saved = kel::ReadBytes(t.path() + "/User/Guest/Entry/Order" + ext);
        ASSERT_FALSE(saved.empty()) << ext;
        if (std::getenv("KEL_UPDATE_GOLDEN")) kel::WriteBytes(fixtures + "Order" + ext, saved);
        EXPECT_EQ(saved, kel::ReadBytes(fixtures + "Order" + ext)) << "Order" << ext
                                                                    << " (KEL_UPDATE_GOLDEN=1 rewrites it)";
    }
}

// make-site in a fresh root: "Setup.dat" holds the values the site builder
// writes on its first start in <root>/Home, and the builder's model site
// trees are copied into <root>/Setup/Site and the shipped entries into
// <root>/User, an existing one kept.
// Runs make-site for `root` with the built programs; its exit status.
int MakeSite(const std::string& root) {
    const std::string script = std::string(KEL_TESTDATA) + "/../site/make-site";
    std::vector<char*> argv = {const_cast<char*>(script.c_str()), const_cast<char*>(root.c_str()),
                               const_cast<char*>(KEL_BINDIR), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FrontDemo, MakeSiteWritesTheSiteBuildersSettings) {
    kel::TempDir t;
    const std::string root = t.path() + "/root";
    auto run = [&] { return MakeSite(root); };
    ASSERT_EQ(run(), 0);
    // The site builder's own test holds its first-start "Setup.dat" ($ROOT the root).
    std::string expected = kel::ReadBytes(std::string(KEL_TESTDATA) + "/../../../sitebuilder/frame/testdata/Setup.dat");
    ASSERT_FALSE(expected.empty());
    for (std::size_t p; (p = expected.find("$ROOT")) != std::string::npos;) expected.replace(p, 5, root);
    EXPECT_EQ(kel::ReadBytes(root + "/Home/Setup.dat"), expected);
    const std::string models = std::string(KEL_TESTDATA) + "/../../../sitebuilder/data/Setup/Site/";
    for (const char* tree : {"SiteKinou_8.tre", "SiteKinou_3.tre", "USER_0.tre"}) {
        ASSERT_FALSE(kel::ReadBytes(models + tree).empty()) << tree;
        EXPECT_EQ(kel::ReadBytes(root + "/Setup/Site/" + tree), kel::ReadBytes(models + tree)) << tree;
    }
    // The system user's button entries and Demo's model management entry.
    const std::string users = std::string(KEL_TESTDATA) + "/../../../sitebuilder/data/User/";
    for (const char* f : {"Sys/Entry/BtTouroku.ent", "Sys/Entry/BtSort.ent", "Demo/Entry/NinshouDT.ent",
                          "Demo/Entry/NinshouDT.ext", "Demo/Entry/NinshouDT.ess"}) {
        ASSERT_FALSE(kel::ReadBytes(users + f).empty()) << f;
        EXPECT_EQ(kel::ReadBytes(root + "/User/" + f), kel::ReadBytes(users + f)) << f;
    }
    // The server key: 32 random bytes, readable by their owner alone, made once.
    const std::string keyFile = root + "/Settings/" + kServerKeyFile;
    std::string key, msg;
    ASSERT_TRUE(ReadServerKey(root, key, msg)) << msg;
    EXPECT_EQ(key.size(), 32u);
    struct stat st {};
    ASSERT_EQ(stat(keyFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    kel::WriteBytes(root + "/Setup/Site/USER_0.tre", "edited");
    kel::WriteBytes(root + "/User/Sys/Entry/BtSort.ent", "edited");
    const std::string keyText = kel::ReadBytes(keyFile);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(kel::ReadBytes(keyFile), keyText);
    EXPECT_EQ(kel::ReadBytes(root + "/Setup/Site/USER_0.tre"), "edited");
    EXPECT_EQ(kel::ReadBytes(root + "/User/Sys/Entry/BtSort.ent"), "edited");
}

// make-site given the server's host:port: the site builder's host setting
// names it (replaced on the next run, the file's other lines kept), and the
// help folders of the desktop programs are installed as Shift_JIS pages.
TEST(FrontDemo, MakeSiteNamesTheServedHostAndInstallsTheHelpFolders) {
    kel::TempDir t;
    const std::string root = t.path() + "/root";
    const std::string script = std::string(KEL_TESTDATA) + "/../site/make-site";
    auto run = [&](const std::string& host) {
        std::vector<char*> argv = {const_cast<char*>(script.c_str()), const_cast<char*>(root.c_str()),
                                   const_cast<char*>(KEL_BINDIR), const_cast<char*>(host.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("127.0.0.1:8099"), 0);
    const std::string ini = root + "/Settings/Kelvodra.ini";
    // The default database password is a setting, written once.
    EXPECT_EQ("[Form]\nhost_ROOT=127.0.0.1:8099\n[Database]\nDefaultPassword=quorvanel\n", kel::ReadBytes(ini));
    kel::WriteBytes(ini, "[Window]\nfmVeskMain.Width=900\n[form]\nHOST_root=old\nsys_ROOT=/x\n[database]\nDefaultPassword=eigen\n");
    ASSERT_EQ(run("127.0.0.1:9000"), 0);
    EXPECT_EQ("[Window]\nfmVeskMain.Width=900\n[form]\nhost_ROOT=127.0.0.1:9000\nsys_ROOT=/x\n[database]\nDefaultPassword=eigen\n",
              kel::ReadBytes(ini));
    for (const char* page : {"Brannock_Help/index.htm", "Brannock_Help/FormWizard.htm", "Home/Merrow_Help/index.htm",
                             "Home/Tolvane_Help/index.htm", "Home/Pellin_Help/index.htm"}) {
        const std::string text = kel::ReadBytes(root + "/" + page);
        EXPECT_NE(std::string::npos, text.find("<meta charset=\"Shift_JIS\" />")) << page;
        EXPECT_NE(std::string::npos, text.find("</html>")) << page;
    }
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/Brannock_Help/index.htm").find("ヘルプ"));
}

// The heading row moves into the list's table; a control is labelled by the
// heading of its own cell's column, a table inside a cell and the text of a
// value count for nothing.
TEST(FrontPage, ListHeadingsLabelTheirColumns) {
    const std::string list =
        "<b>t</b>\r<TABLE><TBODY>\r<tr bgcolor=#eee>\r<td>No</td>\r<td><b>Name</b> \"x\"</td>\r<td>Memo</td></tr>\r"
        "<TABLE Border=1><TBODY>\r<TR><td><Input type=Hidden Name=\"REC:3-1\" Value=\"1\"></td>"
        "<td><table><tr><td>in</td><td>cell</td></tr></table><Input Name=\"REC:4-1\" Value=\"type=hidden\"></td>"
        "<td><PRE><TextArea name=\"REC:9-1\"></TextArea></PRE><Input type=\"submit\" name=\"Submit:10-1\"></td></TR>"
        "</TBODY></TABLE>after";
    const std::string rows =
        "<TBODY><tr class=\"kel-head\" bgcolor=#eee>\r<td>No</td>\r<td><b>Name</b> \"x\"</td>\r<td>Memo</td></tr>\r"
        "<TR><td><Input type=Hidden Name=\"REC:3-1\" Value=\"1\"></td>"
        "<td data-label=\"Name &quot;x&quot;\"><table><tr><td>in</td><td>cell</td></tr></table>"
        "<Input aria-label=\"Name &quot;x&quot;\" Name=\"REC:4-1\" Value=\"type=hidden\"></td>"
        "<td data-label=\"Memo\"><PRE><TextArea aria-label=\"Memo\" name=\"REC:9-1\"></TextArea></PRE>"
        "<Input type=\"submit\" name=\"Submit:10-1\"></td></TR></TBODY></TABLE>";
    EXPECT_EQ(LayOutList(list, false), "<b>t</b>\r\r<div class=\"kel-box\"><TABLE Border=1>" + rows + "</div>after");
    EXPECT_EQ(LayOutList(list, true), "<b>t</b>\r\r<TABLE class=\"kel-stack\" Border=1>" + rows + "after");
    const std::string plain = "<TABLE><TBODY><TR><td><Input Name=\"Text:4\"></td></TR></TBODY></TABLE>";
    EXPECT_EQ(LayOutList(plain, true), plain);
}

// ---- CGI mode: the built Mordaunt and Quillet ------------------------------------------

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
        std::string fields;
        const std::string mark = "<input type=hidden name=\"";
        for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
            const std::size_t nameEnd = page.find('"', at + mark.size());
            const std::size_t value = page.find("value=\"", nameEnd);
            if (nameEnd == std::string::npos || value != nameEnd + 2) continue;
            fields += "&" + UrlEncode(page.substr(at + mark.size(), nameEnd - at - mark.size())) + "=" +
                      UrlEncode(page.substr(value + 7, page.find('"', value + 7) - value - 7));
        }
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
const std::string kHooks = std::string(KEL_TESTBINDIR) + "/MordauntHooks";

const std::string kPageHead =
    std::string("Status: 200 OK\r\nContent-Type: text/html; charset=Shift_JIS\r\nCache-Control: no-store\r\n"
                "X-Content-Type-Options: nosniff\r\n"
                "Content-Security-Policy: object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'self'\r\n\r\n"
                "<html><head><meta charset=\"Shift_JIS\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                "<title>ご注文</title>\r\n") +
    kPageStyle + "</head>\r\n<body>\r\n";

// How often `what` occurs in `text`.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The fragment of a served page, between the form's default button and
// token line and the form's end.
std::string Fragment(const std::string& page) {
    const std::string form = "<form method=post accept-charset=\"Shift_JIS\">\r\n";
    const std::size_t f = page.find(form);
    const std::size_t line = f == std::string::npos ? f : page.find("\r\n", f + form.size());
    const std::string start = line == std::string::npos ? form : page.substr(f, line + 2 - f);
    const std::size_t a = page.find(start), b = page.rfind("</form>");
    if (a == std::string::npos || b == std::string::npos || b < a) return "<no form>";
    return page.substr(a + start.size(), b - a - start.size());
}

// The served page against a golden file of testdata/golden; with
// KEL_UPDATE_GOLDEN set the golden file is written instead.
void ExpectGolden(const std::string& name, const std::string& served) {
    const std::string path = std::string(KEL_TESTDATA) + "/golden/" + name;
    // The token is new on every page.
    std::string page = served;
    const std::string mark = "name=\"Token\" value=\"";
    const std::size_t at = page.find(mark);
    if (at != std::string::npos) page.replace(at + mark.size(), page.find('"', at + mark.size()) - at - mark.size(), "<token>");
    if (std::getenv("KEL_UPDATE_GOLDEN")) {
        kel::WriteBytes(path, page);
        return;
    }
    EXPECT_EQ(page, kel::ReadBytes(path)) << "golden file " << name
                                          << " (KEL_UPDATE_GOLDEN=1 rewrites it)";
}

TEST_F(FrontCgi, GetServesQuilletsFragmentInAPage) {
    const std::string page = Cgi("GET", "Parm=Guest%21Order");
    ASSERT_EQ(page.compare(0, kPageHead.size(), kPageHead), 0) << page;
    EXPECT_NE(page.find("<form method=post accept-charset=\"Shift_JIS\">"), std::string::npos);
    ExpectGolden("Order.get.txt", page);
    // What the golden page fixes: the caption, both records in key order
    // with their totals, each row's goods selected, the key range.
    const std::string list = Fragment(page);
    const char* inOrder[] = {"<b>ご注文一覧</b>", "No.0001", "Value=\"山田太郎\"", "<Option SELECTED>りんご",
                             "<b>360</b>", "No.0002", "Value=\"佐藤花子\"", "<Option SELECTED>みかん",
                             "<b>400</b>", "Name=\"SYSKEYMAX\" Value=\"0002\""};
    std::size_t at = 0;
    for (const char* want : inOrder) {
        at = list.find(want, at);
        ASSERT_NE(at, std::string::npos) << want;
    }
    EXPECT_EQ(list.find("No.0003"), std::string::npos);
    // Quillet ran in Home with the 17 arguments of a first page.
    const std::string log = QuilletLog();
    for (const char* want : {"Parm[2]:Guest", "Parm[5]:Tmp/Mordaunt-", "Parm[6]:Order.dat",
                             "Parm[8]:Next", "Parm[10]:-1", "Parm[13]:880", "Parm[14]:-0",
                             "Parm[15]:-0"})
        EXPECT_NE(log.find(want), std::string::npos) << want;
    EXPECT_TRUE(TmpFiles().empty());
}

TEST_F(FrontCgi, NextPageButtonGivesTheFollowingKey) {
    Post("SYSKEYMAX=0030&Submit%3ANext-0030=%8E%9F");
    EXPECT_NE(QuilletLog().find("Parm[10]:0031"), std::string::npos);
}

TEST_F(FrontCgi, RegisterChangeAndDeleteWriteTheDataFile) {
    // Register from the blank form: next key, posted values, CR LF and TAB
    // folded so the value stays in its field.
    const std::string reg = Post("Text%3A3=77&Text%3A4=%8E%52%93%63&Select%3A5=%82%D4%82%C7%82%A4&Text%3A6=2&Text%3A7=150"
                                 "&Memo%3A9=a%0D%0A0009%09x&Submit%3A10=%93%6F%98%5E");
    EXPECT_NE(reg.find("<p class=\"status\">登録完了 : No.0003</p>"), std::string::npos) << reg;
    EXPECT_EQ(Data(), "0001\t山田太郎\tりんご\t3\t120\t\r\n"
                      "0002\t佐藤花子\tみかん\t5\t80\t午前中に配達<BR>お願いします\r\n"
                      "0003\t山田\tぶどう\t2\t150\ta<BR>0009 x\r\n");
    ExpectGolden("Order.register.txt", reg);
    // Each row shows its total (quantity x unit price) and the goods to choose from.
    const std::string list = Fragment(reg);
    for (const char* total : {">360<", ">400<", ">300<"})
        EXPECT_NE(list.find(std::string("<b") + total + "/b>"), std::string::npos) << total;
    EXPECT_NE(list.find("<Select aria-label=\"品名\" Name=\"REC:5-0002\">\r\n<Option>りんご\r\n<Option SELECTED>みかん\r\n"), std::string::npos)
        << list;

    // Change record 0002 from its row: posted fields change, the rest stays.
    const std::string chg = Post("REC%3A4-0002=Hana&REC%3A6-0002=7&REC%3A4-0001=no"
                                 "&Submit%3A11-0002=%95%CF%8D%58");
    EXPECT_NE(chg.find("変更完了 : No.0002"), std::string::npos);
    EXPECT_EQ(Data(), "0001\t山田太郎\tりんご\t3\t120\t\r\n"
                      "0002\tHana\tみかん\t7\t80\t午前中に配達<BR>お願いします\r\n"
                      "0003\t山田\tぶどう\t2\t150\ta<BR>0009 x\r\n");
    EXPECT_NE(Fragment(chg).find("<b>560</b>"), std::string::npos) << "the changed total";

    // Register from a row: a new record with that row's values.
    Post("REC%3A4-0001=Copy&REC%3A5-0001=%82%E8%82%F1%82%B2&Submit%3A10-0001=x");
    EXPECT_NE(Data().find("0004\tCopy\tりんご\t\t\t\r\n"), std::string::npos) << Data();

    const std::string del = Post("Submit%3A12-0001=%8D%ED%8F%9C");
    EXPECT_NE(del.find("削除完了 : No.0001"), std::string::npos);
    EXPECT_EQ(Data().find("0001\t"), std::string::npos);
    EXPECT_TRUE(TmpFiles().empty());
    EXPECT_FALSE(pfs::Exists(root + "/User/Guest/Data/Order.lck"));
}

TEST_F(FrontCgi, DescendingDataFile) {
    // The same entry whose data file setting says "descending" (column 10).
    std::string ext = kel::ReadBytes(root + "/User/Guest/Entry/Order.ext");
    const std::string from = "System\t\tOrder\t\t\t800\t\t\t";
    const std::size_t at = ext.find(from);
    ASSERT_NE(at, std::string::npos);
    ext.replace(at, from.size(), from + "on");
    kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", ext);
    kel::WriteBytes(dataFile, "0002\tb\t\t\t\t\r\n0001\ta\t\t\t\t\r\n");

    Post("Text%3A4=c&Submit%3A10=x");
    EXPECT_EQ(Data(), "0003\tc\t\t\t\t\r\n0002\tb\t\t\t\t\r\n0001\ta\t\t\t\t\r\n");
    EXPECT_NE(QuilletLog().find("Parm[13]:881"), std::string::npos);
    Post("REC%3A4-0002=B&Submit%3A11-0002=x");
    EXPECT_EQ(Data(), "0003\tc\t\t\t\t\r\n0002\tB\t\t\t\t\r\n0001\ta\t\t\t\t\r\n");
    Post("Submit%3A12-0003=x");
    EXPECT_EQ(Data(), "0002\tB\t\t\t\t\r\n0001\ta\t\t\t\t\r\n");
    Post("SYSKEYMIN=0001&Submit%3ANext-0002=x");
    EXPECT_NE(QuilletLog().find("Parm[10]:0001"), std::string::npos);
}

TEST_F(FrontCgi, BadRequestsGetAnErrorPageAndChangeNothing) {
    struct Case {
        const char* what;
        std::string method, query, body, length;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"no Parm", "GET", "x=1", "", "", "400"},
        {"unknown user", "GET", "Parm=Nobody!Order", "", "", "404"},
        {"unknown entry", "GET", "Parm=Guest!Nothing", "", "", "404"},
        {"dot-dot user", "GET", "Parm=..!Order", "", "", "400"},
        {"path in entry", "POST", "Parm=Guest!..%2FGuest%2FEntry%2FOrder", "Submit%3A12-0001=x", "", "400"},
        {"oversized body", "POST", "Parm=Guest!Order", "Submit%3A12-0001=x", std::to_string(kMaxBody + 1), "413"},
        {"body shorter than its length", "POST", "Parm=Guest!Order", "Submit%3A12-0001=x", "100", "400"},
        {"bad escape", "POST", "Parm=Guest!Order", "Text%3A4=%G1&Submit%3A11=x", "", "400"},
        {"no such button", "POST", "Parm=Guest!Order", "Submit%3A4-0001=x", "", "400"},
        {"change of a missing record", "POST", "Parm=Guest!Order", Tokened("REC%3A4-0042=x&Submit%3A11-0042=x"), "", "404"},
        {"delete of a missing record", "POST", "Parm=Guest!Order", Tokened("Submit%3A12-0042=x"), "", "404"},
        {"method", "PUT", "Parm=Guest!Order", "", "", "405"},
    };
    const std::string before = Data();
    for (const Case& c : cases) {
        const std::string page = Cgi(c.method, c.query, c.body, c.length);
        EXPECT_EQ(page.compare(0, 8 + std::string(c.status).size(), "Status: " + std::string(c.status)), 0)
            << c.what << ": " << page.substr(0, 80);
        EXPECT_NE(page.find("<h1>エラー</h1>"), std::string::npos) << c.what;
        EXPECT_EQ(page.find("<form"), std::string::npos) << c.what;
        EXPECT_EQ(Data(), before) << c.what;
    }
    EXPECT_TRUE(TmpFiles().empty());

    // Quillet writes no output (its Tmp folder is gone): an error page.
    std::error_code gone;
    std::filesystem::remove_all(root + "/Tmp", gone);
    ASSERT_FALSE(pfs::Exists(root + "/Tmp"));
    const std::string page = Cgi("GET", "Parm=Guest!Order");
    EXPECT_EQ(page.compare(0, 11, "Status: 500"), 0) << page;
    EXPECT_NE(page.find("Quillet の出力がありません"), std::string::npos);
    EXPECT_EQ(Data(), before);
}

TEST_F(FrontCgi, CheckBoxTickedThenUnticked) {
    // The entry's quantity item (line 6, field 3) as a check box.
    std::string ext = kel::ReadBytes(root + "/User/Guest/Entry/Order.ext");
    const std::string from = "006\tText\t\t%qty\t4\t4\t101";
    const std::size_t at = ext.find(from);
    ASSERT_NE(at, std::string::npos);
    ext.replace(at, from.size(), "006\tCheck\t\t%qty\t\t\t0");
    kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", ext);
    kel::WriteBytes(dataFile, "0001\ta\tx\t\t5\tm\r\n0002\tb\ty\t\t5\tn\r\n");

    const std::string ticked = Post("REC%3A4-0002=b&REC%3A6-0002=on&Submit%3A11-0002=x");
    EXPECT_NE(ticked.find("Name=\"REC:6-0002\"  Checked"), std::string::npos) << Fragment(ticked);
    EXPECT_EQ(Data(), "0001\ta\tx\t\t5\tm\r\n0002\tb\ty\ton\t5\tn\r\n");
    // Unticked: the browser posts nothing for the box; the field empties,
    // while the other unposted fields keep their values.
    const std::string unticked = Post("REC%3A4-0002=B&Submit%3A11-0002=x");
    EXPECT_NE(unticked.find("変更完了 : No.0002"), std::string::npos);
    EXPECT_EQ(Data(), "0001\ta\tx\t\t5\tm\r\n0002\tB\ty\t\t5\tn\r\n");
}

// A change or delete acts only on the record as its page showed it: one
// from a page made before another writer's change (even one made while the
// post waits for the lock), or whose key now names a new record, writes
// nothing and gets 409 with the page of the record as it is now; the page's
// own fingerprint then lets the change through.
TEST_F(FrontCgi, ChangeOrDeleteFromAnOlderPageIsRefused) {
    const std::string edited = "0001\t山田太郎\tりんご\t3\t120\t\r\n0002\t佐藤花子\tぶどう\t9\t80\tnew\r\n";
    pfs::File lock;
    const std::string body = Tokened("REC%3A4-0002=Hana&Submit%3A11-0002=x");
    const pid_t pid = PostAgainstHeldLock(lock, root + "/User/Guest/Data/Order.lck", "Parm=Guest!Order", body);
    ASSERT_GT(pid, 0);
    kel::WriteBytes(dataFile, edited);
    lock.ReleaseLockFile();
    const std::string page = FinishCgi(pid);
    EXPECT_EQ(page.compare(0, 21, "Status: 409 Conflict\r"), 0) << page.substr(0, 300);
    EXPECT_NE(page.find("このページを開いた後に変更されたか"), std::string::npos);
    EXPECT_NE(Fragment(page).find("Name=\"REC:6-0002\" Value=\"9\""), std::string::npos) << "the row as stored now";
    EXPECT_EQ(Data(), edited);
    // The 409 page's own fields carry the change now.
    const std::string again = Cgi("POST", "Parm=Guest!Order", "REC%3A4-0002=Hana&Submit%3A11-0002=x" +
                                                                 HiddenFields());
    EXPECT_EQ(Location(again), "/bn/Mordaunt.exe?Parm=Guest!Order&Done=18-0002") << again.substr(0, 300);
    EXPECT_EQ(Data(), "0001\t山田太郎\tりんご\t3\t120\t\r\n0002\tHana\tぶどう\t9\t80\tnew\r\n");

    // The newest record deleted and its key given to the next register: a
    // delete or change from a page that showed the old record leaves the new one.
    const std::string older = HiddenFields(), olderToo = HiddenFields();
    Post("Submit%3A12-0002=x");
    Post("Text%3A4=Next&Submit%3A10=x");
    const std::string reused = Data();
    ASSERT_NE(reused.find("0002\tNext\t"), std::string::npos) << reused;
    for (const std::string& post : {"Submit%3A12-0002=x" + older, "REC%3A4-0002=Old&Submit%3A11-0002=x" + olderToo}) {
        const std::string refused = Cgi("POST", "Parm=Guest!Order", post);
        EXPECT_EQ(refused.compare(0, 12, "Status: 409 "), 0) << post << "\n" << refused.substr(0, 300);
        EXPECT_EQ(Data(), reused) << post;
    }
    // Without a fingerprint a change or delete is refused alike.
    const std::string bare = Cgi("POST", "Parm=Guest!Order", "Submit%3A12-0002=x&Token=" + Token());
    EXPECT_EQ(bare.compare(0, 12, "Status: 409 "), 0) << bare.substr(0, 300);
    EXPECT_EQ(Data(), reused);
}

TEST_F(FrontCgi, TwoRegistersAtOnceGetDifferentKeys) {
    // Both registers wait for a writer's lock, then run at once: each takes
    // its key under its own hold of the lock, so neither is refused.
    const std::string bodyA = Tokened("Text%3A4=A&Submit%3A10=x"), bodyB = Tokened("Text%3A4=B&Submit%3A10=x");
    pfs::File lock;
    ASSERT_EQ(lock.TryLockFile(root + "/User/Guest/Data/Order.lck"), pfs::OpenResult::Ok);
    LockAttempts attempts(root + "/User/Guest/Data/Order.lck");
    const pid_t a = StartCgi("POST", "Parm=Guest!Order", bodyA, "", "a");
    ASSERT_GT(a, 0);
    ASSERT_TRUE(attempts.Next()) << "A tries the lock";
    // A is held still while B comes, so the next attempt is B's.
    ASSERT_EQ(kill(a, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, WUNTRACED), a);
    ASSERT_TRUE(WIFSTOPPED(status));
    attempts.Forget();
    const pid_t b = StartCgi("POST", "Parm=Guest!Order", bodyB, "", "b");
    ASSERT_GT(b, 0);
    ASSERT_TRUE(attempts.Next()) << "B tries the lock";
    ASSERT_EQ(kill(a, SIGCONT), 0);
    lock.ReleaseLockFile();
    const std::string pageA = FinishCgi(a, "a"), pageB = FinishCgi(b, "b");
    for (const std::string* page : {&pageA, &pageB})
        EXPECT_NE(Location(*page).find("&Done=1-000"), std::string::npos) << page->substr(0, 300);
    const std::string data = Data();
    const bool aFirst = data.find("0003\tA\t") != std::string::npos;
    EXPECT_NE(data.find(aFirst ? "0004\tB\t" : "0003\tB\t"), std::string::npos) << data;
    EXPECT_NE(data.find(aFirst ? "0003\tA\t" : "0004\tA\t"), std::string::npos) << data;
}

TEST_F(FrontCgi, LockHeldByAnotherWriterIsWaitedForThenRefused) {
    // A writer that holds the record lock: the post waits out the lock's
    // retries (three here, a test's setting) and answers busy without
    // touching the file.
    pfs::File lock;
    ASSERT_EQ(lock.TryLockFile(root + "/User/Guest/Data/Order.lck"), pfs::OpenResult::Ok);
    LockAttempts attempts(root + "/User/Guest/Data/Order.lck");
    program = kHooks;
    extraEnv.push_back("KELVODRA_TEST_LOCK_ATTEMPTS=3");
    const std::string before = Data();
    const std::string page = Post("Submit%3A12-0001=x");
    EXPECT_EQ(page.compare(0, 11, "Status: 503"), 0) << page.substr(0, 200);
    EXPECT_EQ(Data(), before);
    EXPECT_TRUE(attempts.Next()) << "the post tried the lock";
    lock.ReleaseLockFile();
}

// Stored values are data: markup arrives as text, variables stay unexpanded
// (a value of nested variables costs no expansion pass), so a stored control
// cannot act for another visitor.
TEST_F(FrontCgi, StoredValuesComeBackAsText) {
    std::string nested;
    while (nested.size() < 2048) nested += "$VERSION%name$04%%name$$04";
    kel::WriteBytes(dataFile, "0001\t$VERSION\tりんご\t<input type=hidden name=\"Submit:12-0002\" value=\"x\">\t120\t"
                              "</TextArea></form><form>\r\n"
                              "0002\t%name\tみかん\t$04\t80\t" + nested + "\r\n");
    const std::string page = Cgi("GET", "Parm=Guest!Order");
    const std::string list = Fragment(page);
    for (const char* want : {"Value=\"&#36;VERSION\"", "Value=\"&#37;name\"", "Value=\"&#36;04\"",
                             "Value=\"&lt;input type=hidden name=&quot;Submit:12-0002&quot; value=&quot;x&quot;&gt;\"",
                             "&lt;/TextArea&gt;&lt;/form&gt;&lt;form&gt;</TextArea>"})
        EXPECT_NE(list.find(want), std::string::npos) << want << "\n" << list;
    EXPECT_EQ(list.find("<input type=hidden"), std::string::npos);
    // The list's form and the owner's log-out form.
    EXPECT_EQ(Count(page, "<form"), 2);
    EXPECT_EQ(Count(page, "</form>"), 2);
    // The nested value whole, each "$" and "%" a reference.
    std::string shown;
    for (char c : nested) shown += c == '$' ? "&#36;" : c == '%' ? "&#37;" : std::string(1, c);
    EXPECT_NE(list.find(">" + shown + "</TextArea>"), std::string::npos);
    // The calculated total of a failed calculation: the fixed text.
    EXPECT_NE(list.find("<b>演算エラー</b>"), std::string::npos);
    EXPECT_EQ(list.find("* $07"), std::string::npos);
}

// Refused values: nothing written, the page again with the posted values and
// the messages above the form.
TEST_F(FrontCgi, RefusedValuesWriteNothing) {
    const std::string before = Data();
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    } cases[] = {
        {"letters in a number", "Text%3A4=a&Text%3A6=abc&Submit%3A10=x", "qty "},
        {"a choice outside the list", "Text%3A4=a&Select%3A5=%3Cb%3Epear&Submit%3A10=x", "item 選択肢にない値です : &lt;b&gt;pear"},
        {"a choice under another kind's name", "Text%3A4=a&Text%3A5=%83_%83C%83%84%83%82%83%93%83h&Submit%3A10=x",
         "item 選択肢にない値です : ダイヤモンド"},
        {"over its size", "Text%3A4=" + std::string(41, 'n') + "&Submit%3A10=x", "name 40 文字までです (41 文字)"},
        {"a row's change", "REC%3A6-0002=-5x&Submit%3A11-0002=x", "qty "},
    };
    for (const Case& c : cases) {
        const std::string page = Post(c.body);
        EXPECT_EQ(page.compare(0, 15, "Status: 200 OK\r"), 0) << c.what << page.substr(0, 200);
        const std::size_t errors = page.find("<ul class=\"errors\">\r\n<li>");
        ASSERT_NE(errors, std::string::npos) << c.what << "\n" << page.substr(0, 600);
        EXPECT_NE(page.find(c.message, errors), std::string::npos) << c.what << "\n" << page.substr(errors, 300);
        EXPECT_LT(errors, page.find("<form")) << c.what;
        EXPECT_EQ(Data(), before) << c.what;
    }
    // The posted value is shown again in its row.
    const std::string again = Post("REC%3A6-0002=-5x&Submit%3A11-0002=x");
    EXPECT_NE(again.find("Name=\"REC:6-0002\" Value=\"-5x\""), std::string::npos) << Fragment(again);
}

// The demo board as make-site installs it: each thread listed with the time
// of its newest post, the thread of the most recent post first.
TEST_F(FrontCgi, InstalledBoardListsItsNewestPosts) {
    for (const char* f : {"Talk.dat", "Talk.posts", "Talk0001.dat", "Talk0002.dat"})
        ASSERT_TRUE(pfs::RemoveFile(root + "/User/Guest/Data/" + f)) << f;
    ASSERT_EQ(MakeSite(root), 0);
    const std::string page = Cgi("GET", "Parm=Guest!TalkInfo");
    const std::size_t second = page.find("Val=DATA!Talk0002"), first = page.find("Val=DATA!Talk0001");
    ASSERT_NE(second, std::string::npos) << page;
    ASSERT_NE(first, std::string::npos) << page;
    EXPECT_LT(second, first);
    EXPECT_NE(page.find("<td>2009/06/16 10:15</td><td>2 件</td>", second), std::string::npos) << page;
    EXPECT_NE(page.find("<td>2009/06/15 12:30</td><td>1 件</td>", first), std::string::npos) << page;
}

// A row of blanks and values the form cannot carry: the page again with the
// refusal and what was typed, nothing written. A character beyond ASCII
// that has a Shift_JIS form and arrives as a reference is stored as that
// character; a typed reference to an ASCII character stays as typed.
TEST_F(FrontCgi, BlankRowsAndCharactersWithoutShiftJisAreRefused) {
    const std::string before = Data(), inquiries = root + "/User/Guest/Data/Inquiry.dat";
    const struct {
        const char* what;
        const char* query;
        std::string body;
        const char* message;
        const char* shown;  // what the page shows again
    } cases[] = {
        {"blanks and line breaks only", "Parm=Guest!Inquiry", "Text%3A4=+%81%40%09&Text%3A6=&Memo%3A9=%0D%0A%0D%0A&Submit%3A10=x",
         "何も入力されていません", "Name=\"Text:4\" Value=\""},
        {"U+1F600 and U+20BB7", "Parm=Guest!Inquiry", "Text%3A4=%8ER%93c%26%23128512%3B&Memo%3A9=%26%23134071%3Bx%26%23128512%3B&Submit%3A10=x",
         "次の文字は使えません: &#128512; &#134071;</li>", "Name=\"Text:4\" Value=\"山田\""},
        {"in a row's change", "Parm=Guest!Order", "REC%3A4-0002=%89%D4%26%23128512%3B&Submit%3A11-0002=x", "次の文字は使えません: &#128512;</li>",
         "Name=\"REC:4-0002\" Value=\"花\""},
    };
    for (const auto& c : cases) {
        const std::string page = PostTo(c.query, c.body);
        EXPECT_EQ(page.compare(0, 15, "Status: 200 OK\r"), 0) << c.what << page.substr(0, 200);
        const std::size_t errors = page.find("<ul class=\"errors\">\r\n<li>");
        ASSERT_NE(errors, std::string::npos) << c.what << "\n" << page.substr(0, 600);
        EXPECT_NE(page.find(c.message, errors), std::string::npos) << c.what << "\n" << page.substr(errors, 300);
        EXPECT_NE(page.find(c.shown), std::string::npos) << c.what << "\n" << Fragment(page);
        EXPECT_EQ(Data(), before) << c.what;
        EXPECT_EQ(kel::ReadBytes(inquiries), "") << c.what;
    }
    const std::string stored = PostTo("Parm=Guest!Inquiry", "Text%3A4=a%26%2312316%3Bb%26%2338%3B&Submit%3A10=x");
    EXPECT_NE(stored.find("登録完了 : No.0001"), std::string::npos) << stored.substr(0, 600);
    EXPECT_EQ(kel::ReadBytes(inquiries), "0001\ta〜b&#38;\t\t\t\t\r\n");
}

// Each item field has one reading: a name the page never writes is answered
// 400, whatever its value, and nothing is written.
TEST_F(FrontCgi, ItemNamesOutsideThePageAreRefused) {
    const std::string before = Data();
    const std::string name41 = "&Text%3A004=" + std::string(41, 'n');
    const std::pair<const char*, std::string> cases[] = {
        {"a quantity by a padded number", "Text%3A4=a&Text%3A06=abc&Submit%3A10=x"},
        {"an unknown kind", "Text%3A4=a&X%3A05=%83_%83C%83%84%83%82%83%93%83h&Submit%3A10=x"},
        {"a name over its size by a padded number", "Text%3A4=a" + name41 + "&Submit%3A10=x"},
        {"a row's number by a padded number", "REC%3A006-0002=-zz&Submit%3A11-0002=x"},
        {"an item twice", "Text%3A4=a&Text%3A4=b&Submit%3A10=x"},
        {"a padded button", "Text%3A4=a&Submit%3A010=x"},
    };
    for (const auto& c : cases) {
        const std::string page = Cgi("POST", "Parm=Guest!Order", Tokened(c.second));
        EXPECT_EQ(page.compare(0, 12, "Status: 400 "), 0) << c.first << "\n" << page.substr(0, 300);
        EXPECT_NE(page.find("<h1>エラー</h1>"), std::string::npos) << c.first;
        EXPECT_EQ(Data(), before) << c.first;
    }
    // The canonical names go to the value checks.
    const std::string page = Post("REC%3A6-0002=-zz&Submit%3A11-0002=x");
    EXPECT_NE(page.find("<ul class=\"errors\">"), std::string::npos) << page.substr(0, 600);
    EXPECT_EQ(Data(), before);
}

// Control characters other than TAB, CR and LF are refused in every posted
// value, of entries and boards alike, and nothing is written.
TEST_F(FrontCgi, ControlCharactersAreRefused) {
    const std::string before = Data();
    for (const char* value : {"a%00b", "a%1B%5B31m", "%07"}) {
        const std::string page = Cgi("POST", "Parm=Guest!Order", Tokened(std::string("Text%3A4=") + value + "&Submit%3A10=x"));
        EXPECT_EQ(page.compare(0, 12, "Status: 400 "), 0) << value << page.substr(0, 300);
        EXPECT_NE(page.find("制御文字"), std::string::npos) << value;
        EXPECT_EQ(Data(), before) << value;
    }
    const std::string posts = kel::ReadBytes(root + "/User/Guest/Data/Talk.posts");
    const std::string board = Cgi("POST", "Parm=Guest!TalkInfo",
                                  Tokened("Title=t&Name=a&Body=x%00y&Post=x", "Parm=Guest!TalkInfo"));
    EXPECT_EQ(board.compare(0, 12, "Status: 400 "), 0) << board.substr(0, 300);
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Data/Talk.posts"), posts);
    // TAB and line breaks are text.
    EXPECT_NE(Post("Text%3A4=a%09b&Memo%3A9=c%0D%0Ad&Submit%3A10=x").find("登録完了 : No.0003"), std::string::npos);
}

// Only the site's users are served; a receipt tells only of a record as it
// is; a server fault's page names no file of the server.
TEST_F(FrontCgi, ModelUsersReceiptsAndFaults) {
    const std::string ext = kel::ReadBytes(root + "/User/Guest/Entry/Order.ext");
    kel::WriteBytes(root + "/User/Demo/Entry/NinshouDT.ext", ext);
    kel::WriteBytes(root + "/User/Sys/Entry/Order.ext", ext);
    for (const char* query : {"Parm=Demo!NinshouDT", "Parm=Sys!Order", "Parm=sys!Order", "Parm=Model!Order"}) {
        const std::string page = Cgi("GET", query);
        EXPECT_EQ(page.compare(0, 12, "Status: 404 "), 0) << query << page.substr(0, 300);
    }
    for (const char* done : {"1-9999", "18-0042", "8-0001"})
        EXPECT_EQ(Cgi("GET", std::string("Parm=Guest!Order&Done=") + done).find("class=\"status\""), std::string::npos)
            << done;
    EXPECT_NE(Cgi("GET", "Parm=Guest!Order&Done=18-0002").find("変更完了 : No.0002"), std::string::npos);
    EXPECT_NE(Cgi("GET", "Parm=Guest!Order&Done=8-0042").find("削除完了 : No.0042"), std::string::npos);
    // No thread 9; a new thread is told on the board page; thread 2 has no
    // post 3.
    for (const char* done : {"T-0009", "T-0001", "R-0003"})
        EXPECT_EQ(Cgi("GET", std::string("Parm=Guest!TalkInfo&Val=DATA!Talk0002&Done=") + done).find("class=\"status\""),
                  std::string::npos)
            << done;
    EXPECT_NE(Cgi("GET", "Parm=Guest!TalkInfo&Done=T-0002").find("スレッドを作りました: 0002"), std::string::npos);
    EXPECT_NE(Cgi("GET", "Parm=Guest!TalkInfo&Val=DATA!Talk0002&Done=R-0002").find("返信しました: 0002"),
              std::string::npos);

    // The data file cannot be written (a folder stands in its place): a 5xx
    // page without the path.
    const std::string body = Tokened("Text%3A4=a&Submit%3A10=x");
    ASSERT_TRUE(pfs::RemoveFile(dataFile));
    ASSERT_TRUE(pfs::MakeDirs(dataFile));
    const std::string page = Cgi("POST", "Parm=Guest!Order", body);
    EXPECT_EQ(page.compare(0, 9, "Status: 5"), 0) << page.substr(0, 300);
    EXPECT_EQ(page.find(root), std::string::npos) << page;
    EXPECT_EQ(page.find("/User/"), std::string::npos) << page;
}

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

// Keys past 9999 list and page in numeric order; a write shows the page
// that holds its record.
TEST_F(FrontCgi, KeysPast9999PageInOrder) {
    std::string ext = kel::ReadBytes(root + "/User/Guest/Entry/Order.ext");
    const std::string from = "System\t\t20\t\t\t820";
    ASSERT_NE(ext.find(from), std::string::npos);
    ext.replace(ext.find(from), from.size(), "System\t\t2\t\t\t820");
    kel::WriteBytes(root + "/User/Guest/Entry/Order.ext", ext);
    kel::WriteBytes(dataFile, "9998\ta\r\n9999\tb\r\n10000\tc\r\n10001\td\r\n10002\te\r\n");
    auto rows = [](const std::string& page) {
        std::vector<std::string> keys;
        for (std::size_t at = page.find("No."); at != std::string::npos; at = page.find("No.", at + 1))
            keys.push_back(page.substr(at + 3, page.find_first_not_of("0123456789", at + 3) - at - 3));
        return keys;
    };
    EXPECT_EQ(rows(Fragment(Cgi("GET", "Parm=Guest!Order"))), (std::vector<std::string>{"9998", "9999"}));
    EXPECT_EQ(rows(Fragment(Post("Submit%3ANext-9999=x"))), (std::vector<std::string>{"10000", "10001"}));
    EXPECT_EQ(rows(Fragment(Post("Submit%3ANext-10001=x"))), (std::vector<std::string>{"10002"}));
    // A register: the key after the highest, the file in numeric order, the
    // page that holds the new record with its message.
    const std::string reg = Post("Text%3A4=f&Submit%3A10=x");
    EXPECT_EQ(Data(), "9998\ta\r\n9999\tb\r\n10000\tc\r\n10001\td\r\n10002\te\r\n10003\tf\t\t\t\t\r\n");
    EXPECT_NE(reg.find("<p class=\"status\">登録完了 : No.10003</p>"), std::string::npos) << reg.substr(0, 600);
    EXPECT_EQ(rows(Fragment(reg)), (std::vector<std::string>{"10002", "10003"}));
    // A change on the second page stays on it.
    EXPECT_EQ(rows(Fragment(Post("REC%3A4-10000=C&Submit%3A11-10000=x"))), (std::vector<std::string>{"10000", "10001"}));
}

// ---- Logins, tokens, origins -----------------------------------------------------------

// The header `name` of an answer; empty when it has none.
std::string Header(const std::string& answer, const std::string& name) {
    const std::string head = answer.substr(0, answer.find("\r\n\r\n"));
    const std::size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + 4 + name.size();
    return head.substr(from, head.find("\r\n", from) - from);
}

const char kEntrance[] = "/bn/Mordaunt.exe?Parm=Guest!Ninshou&Back=Order";

// A visitor without a login of Order's entrance (none, forged, expired, of
// an ID that is no longer there) is sent to the entrance and reads, changes
// and deletes nothing, whatever token the post carries.
TEST_F(FrontCgi, StrangerMeetsTheEntranceAndChangesNothing) {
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
    const std::string before = Data();
    for (const auto& c : cases) {
        extraEnv = {c.cookie.empty() ? std::string("X=") : "HTTP_COOKIE=" + c.cookie};
        const std::string page = Cgi("GET", "Parm=Guest!Order");
        EXPECT_EQ(Location(page), kEntrance) << c.what;
        EXPECT_EQ(page.find("REC:4-0001"), std::string::npos) << c.what;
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
    extraEnv = {"REMOTE_ADDR=192.0.2.1"};
    const std::string form = Cgi("GET", "Parm=Guest!Ninshou&Back=Order");
    ASSERT_EQ(form.compare(0, 15, "Status: 200 OK\r"), 0) << form.substr(0, 300);
    for (const char* want : {"name=\"ID\"", "type=password name=\"PASS\"", "name=\"Login\""})
        EXPECT_NE(form.find(want), std::string::npos) << want;
    const std::string token = "&Token=" + Token("Parm=Guest!Ninshou&Back=Order");
    const std::string login = "Parm=Guest!Ninshou&Back=Order";

    const std::string wrong = Cgi("POST", login, "ID=owner&PASS=wrong&Login=x" + token);
    EXPECT_EQ(wrong.compare(0, 15, "Status: 200 OK\r"), 0) << wrong.substr(0, 300);
    EXPECT_NE(wrong.find("ID かパスワードが違います。"), std::string::npos);
    EXPECT_EQ(Header(wrong, "Set-Cookie"), "");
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
    ASSERT_EQ(set.compare(0, name.size(), name), 0) << set;
    const std::string cookie = set.substr(0, set.find(';'));
    EXPECT_EQ(set.substr(set.find(';')), "; Path=/bn/Mordaunt.exe; HttpOnly; SameSite=Strict; Max-Age=604800");
    extraEnv = {"HTTP_COOKIE=" + cookie};
    const std::string page = Cgi("GET", "Parm=Guest!Order");
    EXPECT_NE(page.find("Name=\"REC:4-0001\""), std::string::npos) << page.substr(0, 300);
    EXPECT_NE(page.find("name=\"Logout\""), std::string::npos);

    const std::string ids = kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat");
    EXPECT_EQ(ids.find(kOwnerPassword), std::string::npos);
    EXPECT_EQ(ids.compare(0, 21, "0001\towner\t$argon2id$"), 0) << ids;

    const std::string out = Cgi("POST", login, "Logout=x");
    EXPECT_EQ(Location(out), kEntrance);
    EXPECT_EQ(Header(out, "Set-Cookie"), name + "; Path=/bn/Mordaunt.exe; HttpOnly; SameSite=Strict; Max-Age=0");

    // Every attempt is in the root's login log, never a password; the log
    // is the owner's alone.
    const std::string log = kel::ReadBytes(root + "/Log/" + kLoginLogFile);
    const std::vector<std::string> lines = SplitLines(log);
    ASSERT_EQ(lines.size(), 4u) << log;
    for (const auto& [line, outcome] : std::vector<std::pair<std::string, std::string>>{
             {lines[0], "FAILED"}, {lines[1], "BAD-TOKEN"}, {lines[2], "USED-TOKEN"}, {lines[3], "OK"}}) {
        const std::vector<std::string> f = SplitTabs(line);
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_EQ(f[1] + " " + f[2] + " " + f[3] + " " + f[4], "192.0.2.1 Guest!Ninshou owner " + outcome);
    }
    EXPECT_EQ(log.find("wrong"), std::string::npos);
    EXPECT_EQ(log.find("horse"), std::string::npos);
    pfs::FileInfo st;
    ASSERT_TRUE(pfs::Stat(root + "/Log/" + kLoginLogFile, st));
    EXPECT_EQ(st.mode & 0777, 0600u);
}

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

// A login ends when its ID's password changes or the ID is removed, even
// when the same ID is made again; MordauntId does each.
TEST_F(FrontCgi, ChangedOrRemadeIdsEndOlderLogins) {
    const std::string idProgram = std::string(KEL_BINDIR) + "/MordauntId ";
    const std::string ids = root + "/User/Guest/Data/NinshouDT.dat";
    auto opens = [&](const std::string& cookie) {
        extraEnv = {"HTTP_COOKIE=" + cookie};
        return Location(Cgi("GET", "Parm=Guest!Order")).empty();
    };
    auto run = [&](const std::string& args, const std::string& input, std::string& output) {
        kel::WriteBytes(dir.path() + "/in", input);
        const std::size_t id = args.rfind(' ') + 1;
        FILE* p = popen((idProgram + args.substr(0, id) + home + " Guest Order " + args.substr(id) + " <" + dir.path() +
                         "/in").c_str(),
                        "r");
        char buf[256];
        output.clear();
        while (p && std::fgets(buf, sizeof buf, p)) output += buf;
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
    const std::string second = OwnerCookie();
    EXPECT_TRUE(opens(second));

    ASSERT_TRUE(run("--reset owner", "", out));
    ASSERT_EQ(out.size(), 17u) << out;
    ASSERT_TRUE(FindLoginId(kel::ReadBytes(ids), "owner", hash));
    EXPECT_TRUE(sec::PasswordMatches(hash, out.substr(0, 16)));
    EXPECT_FALSE(opens(second)) << "the password was reset";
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
    ext.replace(at, master.size(), "\tSystem\t\tNinshouDT\t");
    for (const char* e : {".ent", ".ess"})
        kel::WriteBytes(root + "/User/Guest/Entry/Members" + e, kel::ReadBytes(root + "/User/Guest/Entry/Inquiry" + e));
    kel::WriteBytes(root + "/User/Guest/Entry/Members.ext", ext);
    kel::WriteBytes(root + "/User/Guest/Data/NinshouDT.posts", "");
    const std::string before = kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat");
    for (const auto& [method, query] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "Parm=Guest!Members"}, {"POST", "Parm=Guest!Members"}, {"GET", "Parm=Guest!NinshouDTInfo"},
             {"POST", "Parm=Guest!NinshouDTInfo"}}) {
        const std::string answer =
            Cgi(method, query, method == "POST" ? "Title=eve&Name=%24argon2id&Body=b&Post=x&Text%3A4=eve&Submit%3A10=x" : "");
        EXPECT_EQ(answer.compare(0, 11, "Status: 403"), 0) << method << " " << query << answer.substr(0, 300);
        EXPECT_NE(answer.find("ログイン ID の記録です"), std::string::npos) << query;
        EXPECT_EQ(answer.find("$argon2"), std::string::npos) << query;
    }
    EXPECT_EQ(kel::ReadBytes(root + "/User/Guest/Data/NinshouDT.dat"), before);
}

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

// A post whose Origin, or without one its Referer, is not this site is
// refused (403) before anything is read; the site's own posts pass.
TEST_F(FrontCgi, PostsFromAnotherOriginAreRefused) {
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
        extraEnv = {"HTTP_COOKIE=" + OwnerCookie(), "HTTP_HOST=127.0.0.1:8080"};
        if (*c.origin) extraEnv.push_back(std::string("HTTP_ORIGIN=") + c.origin);
        if (*c.referer) extraEnv.push_back(std::string("HTTP_REFERER=") + c.referer);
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

// ---- Boards ------------------------------------------------------------------------------

// The demo board "Talk": thread 1 (one post) and thread 2 (a post and a
// reply), the post file as Ambrel sorted it.
class FrontBoard : public FrontCgi {
protected:
    void SetUp() override {
        FrontCgi::SetUp();
        data = root + "/User/Guest/Data/";
        const std::time_t now = std::time(nullptr);
        ASSERT_TRUE(pfs::SetMTime(data + "Talk0001.dat", now - 7200));
        ASSERT_TRUE(pfs::SetMTime(data + "Talk0002.dat", now - 3600));
    }

    std::string Board(const std::string& body = "") {
        return body.empty() ? Cgi("GET", "Parm=Guest!TalkInfo") : PostTo("Parm=Guest!TalkInfo", body);
    }
    std::string Thread(int n, const std::string& body = "") {
        char q[64];
        std::snprintf(q, sizeof q, "Parm=Guest!TalkInfo&Val=DATA!Talk%4.4d", n);
        return body.empty() ? Cgi("GET", q) : PostTo(q, body);
    }
    std::string File(const std::string& name) { return kel::ReadBytes(data + name); }

    // "key/reference" of each line of a board file, in file order.
    std::vector<std::string> Keys(const std::string& name) {
        std::vector<std::string> keys;
        for (const std::string& line : SplitLines(File(name))) {
            const std::vector<std::string> f = SplitTabs(line);
            keys.push_back(f[0] + "/" + (f.size() > 1 ? f[1] : ""));
        }
        return keys;
    }

    // The thread numbers of the rows of Ferrant's table, in page order.
    static std::vector<std::string> Rows(const std::string& page) {
        std::vector<std::string> rows;
        for (std::size_t at = page.find("Val=DATA!Talk"); at != std::string::npos;
             at = page.find("Val=DATA!Talk", at + 1))
            rows.push_back(page.substr(at + 13, 4));
        return rows;
    }

    // Files of the data folder that no writer should leave: temporary
    // files, journals.
    std::vector<std::string> LeftOver() {
        std::vector<pfs::DirEntry> e;
        pfs::ListDir(data, e);
        std::vector<std::string> names;
        for (const auto& x : e)
            if (x.name[0] == '.' || x.name.find(".jnl") != std::string::npos) names.push_back(x.name);
        return names;
    }

    // The index, the thread files and the post file agree: every thread
    // file listed and every listed thread there, each post of a thread file
    // once in the post file.
    void ExpectBoardAgrees(const std::string& when) {
        std::set<int> listed, files;
        for (const std::string& line : SplitLines(File("Talk.dat"))) listed.insert(StrToIntDef(SplitTabs(line)[0], 0));
        for (int n = 1; n <= 30; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Talk%4.4d.dat", n);
            if (pfs::Exists(data + name)) files.insert(n);
        }
        EXPECT_EQ(listed, files) << when;
        std::map<std::string, int> inPosts;  // thread TAB name TAB body -> count
        for (const std::string& line : SplitLines(File("Talk.posts"))) {
            const std::vector<std::string> f = SplitTabs(line);
            ++inPosts[f[3] + "\t" + f[5] + "\t" + f[6]];
        }
        int threadPosts = 0;
        for (int n : files) {
            char name[32];
            std::snprintf(name, sizeof name, "Talk%4.4d.dat", n);
            for (const std::string& line : SplitLines(File(name))) {
                const std::vector<std::string> f = SplitTabs(line);
                EXPECT_EQ(inPosts[f[3] + "\t" + f[5] + "\t" + f[6]], 1) << when << ": " << line;
                ++threadPosts;
            }
        }
        EXPECT_EQ(static_cast<int>(SplitLines(File("Talk.posts")).size()), threadPosts) << when;
    }

    // Every file of the board, for "nothing changed".
    std::string Snapshot() {
        std::string all;
        for (const char* f : {"Talk.dat", "Talk.posts", "Talk0001.dat", "Talk0002.dat", "Talk0003.dat"})
            all += std::string(f) + ":" + (pfs::Exists(data + f) ? File(f) : "<none>") + "\n";
        return all;
    }

    std::string data;
};

// Fields 1, 2 and 4 to 13 of a post line; field 3 must be a date and time.
std::string WithoutDate(const std::string& line) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 3) return "<short> " + line;
    const std::string& d = f[2];
    const bool dated = d.size() == 19 && d[4] == '/' && d[7] == '/' && d[10] == ' ' && d[13] == ':' && d[16] == ':';
    f[2] = dated ? "<date>" : "<not a date: " + d + ">";
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "\t" : "") + f[i];
    return out;
}

TEST_F(FrontBoard, ThreadAndReplyFollowTheActivity) {
    const std::string first = Board();
    ASSERT_EQ(first.compare(0, 15, "Status: 200 OK\r"), 0) << first.substr(0, 200);
    EXPECT_NE(first.find("<h1>Talk</h1>"), std::string::npos);
    EXPECT_NE(first.find("<td><b>表題</b></td>"), std::string::npos) << "Ferrant's table";
    EXPECT_EQ(Rows(first), (std::vector<std::string>{"0002", "0001"}));

    // A new thread: its file, the index line, the post file re-sorted with
    // the new thread first; line breaks and TAB stay inside their fields.
    const std::string made = Board("Title=%90V%92%85%3Cb%3E&Name=%89%D4%8Eq&Body=a%0D%0A0009%090%0Db&Post=x");
    EXPECT_NE(made.find("<p class=\"status\">スレッドを作りました: 0003</p>"), std::string::npos)
        << made.substr(0, 400);
    EXPECT_EQ(Rows(made), (std::vector<std::string>{"0003", "0002", "0001"}));
    EXPECT_NE(made.find("新着&lt;b&gt;"), std::string::npos) << "the title is escaped";
    const std::vector<std::string> thread3 = SplitLines(File("Talk0003.dat"));
    ASSERT_EQ(thread3.size(), 1u);
    EXPECT_EQ(WithoutDate(thread3[0]), "0001\t0\t<date>\t0003\t新着<b>\t花子\ta<BR>0009 0<BR>b\t\t\t\t\t\t$ID");
    EXPECT_EQ(File("Talk.dat"), "0001\tようこそ\t管理人\r\n0002\t注文について\t山田\r\n0003\t新着<b>\t花子\r\n");
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0004/0", "0002/0", "0003/0002", "0001/0"}));
    const std::vector<std::string> posts = SplitLines(File("Talk.posts"));
    EXPECT_EQ(WithoutDate(posts[0]), "0004\t0\t<date>\t0003\t新着<b>\t花子\ta<BR>0009 0<BR>b\t\t\t\t\t\t\t")
        << "as Ambrel writes it: \"$ID\" emptied, every field followed by TAB";

    // The new thread an hour older (date in the post file, file time), so
    // that the reply below is the newest activity by a clear margin.
    std::string text = File("Talk.posts");
    text.replace(text.find(SplitTabs(posts[0])[2]), 19, "2010/01/01 00:00:00");
    kel::WriteBytes(data + "Talk.posts", text);
    ASSERT_TRUE(pfs::SetMTime(data + "Talk0003.dat", std::time(nullptr) - 1800));

    const std::string replied = Thread(1, "Name=%91%BE%98Y&Body=%95%D4%90M&Post=x");
    EXPECT_NE(replied.find("<p class=\"status\">返信しました: 0002</p>"), std::string::npos)
        << "the new post's number in its thread: " << replied.substr(0, 400);
    EXPECT_NE(replied.find("<h1>ようこそ</h1>"), std::string::npos);
    EXPECT_NE(replied.find("太郎"), std::string::npos);
    EXPECT_NE(replied.find("<dd>返信</dd>"), std::string::npos);
    const std::vector<std::string> thread1 = SplitLines(File("Talk0001.dat"));
    ASSERT_EQ(thread1.size(), 2u);
    EXPECT_EQ(WithoutDate(thread1[1]), "0002\t0001\t<date>\t0001\t\t太郎\t返信\t\t\t\t\t\t$ID");
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0001/0", "0005/0001", "0004/0", "0002/0", "0003/0002"}));
    EXPECT_EQ(Rows(Board()), (std::vector<std::string>{"0001", "0003", "0002"}));
    EXPECT_EQ(File("Talk.dat").find("0004"), std::string::npos) << "a reply adds no thread";

    // The thread page of thread 2: its posts with their line breaks.
    const std::string page = Thread(2);
    EXPECT_NE(page.find("<dd>はい、<br>\r\n変更できます。</dd>"), std::string::npos) << page;
    EXPECT_NE(page.find("<a href=\"/bn/Mordaunt.exe?Parm=Guest!TalkInfo\">"), std::string::npos);
    EXPECT_TRUE(TmpFiles().empty());
    EXPECT_FALSE(pfs::Exists(data + "Talk.lck"));
}

// A post stopped (SIGKILL) at each point of its change: the next post
// carries the change out or undoes it, the board's files agree, and the
// same post again (its token) is then either the one already taken or
// written now, so it is on the board once.
TEST_F(FrontBoard, PostStoppedAnywhereIsWholeOrNothing) {
    struct Case {
        const char* stop;
        int thread;  // 0: a new thread
        bool made;   // the stopped post is on the board
    } cases[] = {
        {"begun", 0, false},     {"staged", 0, false},     {"staged:4", 0, false}, {"committed", 0, true},
        {"renamed", 0, true},    {"renamed:2", 0, true},   {"renamed:3", 0, true}, {"renamed:4", 0, true},
        {"done", 0, true},       {"staged:2", 1, false},   {"committed", 2, true}, {"renamed:2", 1, true},
    };
    // More new threads than one address may make by default.
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDTHREADS\t100\r\n");
    int n = 0;
    program = kHooks;
    for (const Case& c : cases) {
        const std::string what = std::string(c.stop) + (c.thread ? " reply" : " thread");
        const std::string query =
            std::string("Parm=Guest!TalkInfo") + (c.thread ? "&Val=DATA!Talk000" + std::to_string(c.thread) : "");
        const std::string body = Tokened("Title=t" + std::to_string(n) + "&Name=n&Body=stopped" + std::to_string(n) +
                                             "&Post=x", query);
        extraEnv.push_back(std::string("KELVODRA_TEST_STOP=") + c.stop);
        const pid_t pid = StartCgi("POST", query, body);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what << " " << status;
        extraEnv.pop_back();

        // The next post: the stopped one's change dealt with first.
        const std::string next = Thread(1, "Name=n&Body=next" + std::to_string(n) + "&Post=x");
        EXPECT_NE(next.find("返信しました"), std::string::npos) << what << next.substr(0, 300);
        EXPECT_EQ(Count(File("Talk.posts"), "\tstopped" + std::to_string(n) + "\t"), c.made ? 1 : 0) << what;
        ExpectBoardAgrees(what);
        EXPECT_EQ(LeftOver(), std::vector<std::string>{}) << what;

        // The same post again.
        const std::string again = Cgi("POST", query, body);
        if (c.made) EXPECT_NE(again.find("この投稿はすでに受け付けています。"), std::string::npos) << what;
        else EXPECT_NE(Location(again).find("&Done="), std::string::npos) << what << again.substr(0, 300);
        EXPECT_EQ(Count(File("Talk.posts"), "\tstopped" + std::to_string(n) + "\t"), 1) << what;
        ExpectBoardAgrees(what + ", again");
        ++n;
    }
}

// A register stopped between its record and its token: the record and the
// token's mark come together or not at all.
TEST_F(FrontCgi, RegisterStoppedAnywhereIsWholeOrNothing) {
    const struct {
        const char* stop;
        bool made;
    } cases[] = {{"begun", false}, {"staged", false}, {"committed", true}, {"renamed", true}};
    int n = 0;
    program = kHooks;
    for (const auto& c : cases) {
        const std::string body = Tokened("Text%3A4=stopped" + std::to_string(n) + "&Submit%3A10=x");
        extraEnv.push_back(std::string("KELVODRA_TEST_STOP=") + c.stop);
        const pid_t pid = StartCgi("POST", "Parm=Guest!Order", body);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.stop << " " << status;
        extraEnv.pop_back();
        const std::string again = Cgi("POST", "Parm=Guest!Order", body);
        if (c.made) EXPECT_NE(again.find("この送信はすでに受け付けています。"), std::string::npos) << c.stop;
        else EXPECT_NE(Location(again).find("&Done=1-"), std::string::npos) << c.stop << again.substr(0, 300);
        EXPECT_EQ(Count(Data(), "\tstopped" + std::to_string(n) + "\t"), 1) << c.stop << "\n" << Data();
        EXPECT_FALSE(pfs::Exists(root + "/User/Guest/Data/Order.jnl")) << c.stop;
        ++n;
    }
}

// Leftovers of stopped requests and writers older than ten minutes go, newer
// ones stay; the used tokens and other files of Tmp stay whatever their age.
TEST_F(FrontBoard, StaleLeftoversAreRemovedFreshOnesKept) {
    const std::time_t old = std::time(nullptr) - 11 * 60;
    const std::string tmp = root + "/Tmp/";
    const std::vector<std::string> stale = {tmp + "Mordaunt-0123456789abcdef01234567.rec",
                                            tmp + "Mordaunt-0123456789abcdef01234567.htm",
                                            tmp + ".Mordaunt-0123456789abcdef01234567.rec.tmp12.0.0000abcd",
                                            data + ".Order.dat.tmp99.3.12345678",
                                            data + ".Talk0001.dat.tmp99.4.12345678",
                                            data + ".Talk.posts.tmp99.5.12345678"};
    const std::vector<std::string> kept = {tmp + "Mordaunt-used-Guest!Order.dat.tok", tmp + "Mordaunt-sweep",
                                           tmp + "other.rec", data + ".Order2.dat.tmp99.6.12345678",
                                           data + ".Talk2.dat.tmp99.7.12345678"};
    const std::vector<std::string> fresh = {tmp + "Mordaunt-fedcba9876543210fedcba98.rec",
                                            data + ".Order.dat.tmp99.8.12345678", data + ".Talk.dat.tmp99.9.12345678"};
    for (const auto* list : {&stale, &kept, &fresh})
        for (const std::string& f : *list) {
            kel::WriteBytes(f, "x");
            if (list != &fresh) {
                ASSERT_TRUE(pfs::SetMTime(f, old));
            }
        }
    // Tmp is looked at on a request, at most once a minute.
    const std::string stamp = tmp + kSweepStamp;
    kel::WriteBytes(stamp, "");
    Cgi("GET", "Parm=Guest!Order");
    EXPECT_TRUE(pfs::Exists(stale[0])) << "swept within the minute";
    ASSERT_TRUE(pfs::SetMTime(stamp, old));
    // The writers: of the record file, of the board.
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!Order", Tokened("Text%3A4=x&Submit%3A10=x"))), "");
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0001",
                           Tokened("Name=a&Body=b&Post=x", "Parm=Guest!TalkInfo&Val=DATA!Talk0001"))), "");
    for (const std::string& f : stale) EXPECT_FALSE(pfs::Exists(f)) << f;
    for (const std::string& f : kept) EXPECT_TRUE(pfs::Exists(f)) << f;
    for (const std::string& f : fresh) EXPECT_TRUE(pfs::Exists(f)) << f;
}

// A client address makes at most the settings' posts of each kind within
// the window (new threads 5 by default): the next one is answered 429 and
// writes nothing, while another address still posts.
TEST_F(FrontBoard, PostsPerAddressAreLimited) {
    extraEnv = {"REMOTE_ADDR=192.0.2.7"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo")))
                      .find("&Done=T-"),
                  std::string::npos)
            << i;
    const std::string before = Snapshot() + File("Talk0007.dat");
    const std::string refused =
        Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo"));
    EXPECT_EQ(refused.compare(0, 30, "Status: 429 Too Many Requests\r"), 0) << refused.substr(0, 300);
    EXPECT_NE(refused.find("\r\nRetry-After: 600\r\n"), std::string::npos);
    EXPECT_NE(refused.find("同じところから 10 分に 5 件まで"), std::string::npos);
    EXPECT_NE(refused.find("<input name=\"Title\" size=\"40\" value=\"t\">"), std::string::npos) << "the typed text kept";
    EXPECT_FALSE(pfs::Exists(data + "Talk0008.dat"));
    EXPECT_EQ(Snapshot() + File("Talk0007.dat"), before);
    // Replies have their own count; another address its own.
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0001",
                           Tokened("Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo&Val=DATA!Talk0001")))
                  .find("&Done=R-0002"),
              std::string::npos);
    extraEnv = {"REMOTE_ADDR=192.0.2.8"};
    EXPECT_NE(Location(Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo")))
                  .find("&Done=T-0008"),
              std::string::npos);
    // The settings file sets the limit.
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDREPLIES\t1\r\n");
    const std::string reply = "Parm=Guest!TalkInfo&Val=DATA!Talk0002";
    EXPECT_NE(Location(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply))).find("&Done=R-0003"), std::string::npos);
    EXPECT_EQ(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply)).compare(0, 12, "Status: 429 "), 0);
}

// New threads of the whole board are limited as well, however many
// addresses post them: the board stays open for replies, and for new
// threads again once the window has passed.
TEST_F(FrontBoard, NewThreadsOfTheWholeBoardAreLimited) {
    kel::WriteBytes(home + "/Setup.dat", kel::ReadBytes(home + "/Setup.dat") + "BOARDALLTHREADS\t3\r\n");
    auto thread = [&](int i) {
        extraEnv = {"REMOTE_ADDR=192.0.2." + std::to_string(i)};
        return Cgi("POST", "Parm=Guest!TalkInfo", Tokened("Title=t&Name=n&Body=b&Post=x", "Parm=Guest!TalkInfo"));
    };
    for (int i = 1; i <= 3; ++i) EXPECT_NE(Location(thread(i)).find("&Done=T-"), std::string::npos) << i;
    const std::string refused = thread(4);
    EXPECT_EQ(refused.compare(0, 12, "Status: 429 "), 0) << refused.substr(0, 300);
    EXPECT_NE(refused.find("この掲示板全体で 3 件まで"), std::string::npos);
    EXPECT_FALSE(pfs::Exists(data + "Talk0006.dat"));
    const std::string reply = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    EXPECT_NE(Location(Cgi("POST", reply, Tokened("Name=n&Body=b&Post=x", reply))).find("&Done=R-"), std::string::npos);
    // The window past (the store's times moved back), a new thread passes.
    const std::string log = BoardPostLogPath(root, "Guest", "Talk");
    std::string moved;
    for (const std::string& line : SplitLines(kel::ReadBytes(log)))
        moved += std::to_string(std::atoll(line.c_str()) - 601) + line.substr(line.find('\t')) + "\r\n";
    kel::WriteBytes(log, moved);
    EXPECT_NE(Location(thread(5)).find("&Done=T-0006"), std::string::npos);
}

// A stored lead byte that no trail byte follows does not swallow the "<"
// after it: the thread page and the board's table show markup as text.
TEST_F(FrontBoard, LoneLeadByteBeforeMarkupArrivesEscaped) {
    const std::string attack = "\x82<img src=x onerror=alert(1)>";
    kel::WriteBytes(data + "Talk0001.dat", "0001\t0\t2009/06/20 08:00:00\t0001\t" + attack + "\t" + attack + "\t" +
                                               attack + "\t\t\t\t\t\t$ID\r\n");
    kel::WriteBytes(data + "Talk.dat", "0001\t" + attack + "\t" + attack + "\r\n0002\tt\ta\r\n");
    for (const std::string& page : {Thread(1), Board()}) {
        EXPECT_EQ(page.find("<img"), std::string::npos) << page;
        EXPECT_NE(page.find("\x82&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << page;
    }
}

TEST_F(FrontBoard, PostReadsTheBoardUnderItsLock) {
    // Another writer holds the board's lock and adds a reply to thread 1
    // while the visitor's reply waits: the visitor's reply takes the keys
    // after it, in the thread file and in the post file.
    pfs::File lock;
    const std::string query = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    const pid_t pid = PostAgainstHeldLock(lock, data + "Talk.lck", query, Tokened("Name=b&Body=second&Post=x", query));
    ASSERT_GT(pid, 0);
    const std::string other = "\t0001\t2009/06/20 08:00:00\t0001\t\ta\tfirst\t\t\t\t\t\t$ID\r\n";
    kel::WriteBytes(data + "Talk0001.dat", File("Talk0001.dat") + "0002" + other);
    kel::WriteBytes(data + "Talk.posts", File("Talk.posts") + "0004" + other);
    lock.ReleaseLockFile();
    const std::string page = FinishCgi(pid);
    EXPECT_NE(Location(page).find("&Done=R-0003"), std::string::npos) << page.substr(0, 300);
    EXPECT_EQ(Keys("Talk0001.dat"), (std::vector<std::string>{"0001/0", "0002/0001", "0003/0001"}));
    EXPECT_EQ(Keys("Talk.posts"), (std::vector<std::string>{"0001/0", "0004/0001", "0005/0001", "0002/0", "0003/0002"}));
}

// A board's forms are its new thread and a reply to each thread: a token
// of one writes nothing through another.
TEST_F(FrontBoard, TokenOfAnotherFormWritesNothing) {
    const std::string boardToken = Token("Parm=Guest!TalkInfo");
    const std::string reply1 = Token("Parm=Guest!TalkInfo&Val=DATA!Talk0001");
    const std::string before = Snapshot();
    for (const auto& post : {std::make_pair("Parm=Guest!TalkInfo&Val=DATA!Talk0001", boardToken),
                             std::make_pair("Parm=Guest!TalkInfo&Val=DATA!Talk0002", reply1),
                             std::make_pair("Parm=Guest!TalkInfo", reply1)}) {
        const std::string page = Cgi("POST", post.first, "Title=t&Name=a&Body=b&Post=x&Token=" + post.second);
        EXPECT_NE(page.find("この投稿は受け付けられません"), std::string::npos) << post.first;
    }
    EXPECT_EQ(Snapshot(), before);
}

// A refused post shows its page again with the refusal, the form holding
// the typed title, name and body (the characters without a Shift_JIS form
// left out), and writes nothing.
TEST_F(FrontBoard, RefusedPostsKeepTheTypedText) {
    const std::string board = "Parm=Guest!TalkInfo", thread = "Parm=Guest!TalkInfo&Val=DATA!Talk0001";
    // Name 花子, body 本文.
    const std::string typed = "&Name=%89%D4%8Eq&Post=x";
    const std::string expired = SignedToken({"Guest", "Talk", "thread", ""}, std::time(nullptr) - kTokenLifetime - 60);
    struct Case {
        const char* what;
        std::string query, post;
        const char* told;
        const char* title;  // the title field's value; nullptr: no title field (a reply)
        const char* body;   // the body field's text; nullptr: not looked at
    };
    const std::vector<Case> cases = {
        {"title of blanks", board, Tokened("Title=+%81%40%0D%0A%09" + typed + "&Body=%96%7B%95%B6", board),
         "表題がありません", " 　\r\n\t", "本文"},
        {"reply of blanks", thread, Tokened("Body=+%81%40+" + typed, thread), "本文がありません", nullptr, " 　 "},
        {"reply of line breaks", thread, Tokened("Body=%0D%0A%0D%0A" + typed, thread), "本文がありません", nullptr, "\r\n\r\n"},
        {"post over 16 KiB", board, Tokened("Title=t" + typed + "&Body=" + std::string(kMaxBoardPost, 'x'), board),
         "投稿が長すぎます (16 KB まで)", "t", nullptr},
        {"expired token", board, "Title=t" + typed + "&Body=%96%7B%95%B6&Token=" + expired, "この投稿は受け付けられません",
         "t", "本文"},
        // 😀 and 𠮷 as the browser sends them are refused, 〜 (U+301C) is
        // held by its Shift_JIS form; a typed "&#38;" stays text.
        {"characters without a Shift_JIS form", board,
         Tokened("Title=a%26%23128512%3Bb%26%2338%3B" + typed + "&Body=%26%23134071%3B%96%7B%26%2312316%3B%95%B6%26%23128512%3B",
                 board),
         "次の文字は使えません: &#128512; &#134071;</p>", "ab&amp;#38;", "本〜文"},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string page = Cgi("POST", c.query, c.post);
        EXPECT_EQ(page.compare(0, 15, "Status: 200 OK\r"), 0) << c.what << ": " << page.substr(0, 200);
        EXPECT_NE(page.find(c.told), std::string::npos) << c.what << ": " << page;
        EXPECT_NE(page.find("<input name=\"Name\" size=\"20\" value=\"花子\">"), std::string::npos) << c.what;
        if (c.title) {
            EXPECT_NE(page.find("<input name=\"Title\" size=\"40\" value=\"" + std::string(c.title) + "\">"),
                      std::string::npos)
                << c.what;
        }
        if (c.body) {
            EXPECT_NE(page.find("cols=\"60\">" + std::string(c.body) + "</textarea>"), std::string::npos) << c.what;
        }
        EXPECT_NE(page.find("<form method=post accept-charset=\"Shift_JIS\">\r\n<button type=submit disabled hidden"),
                  std::string::npos)
            << c.what << ": Enter in a field posts nothing";
        if (c.query == thread) {
            EXPECT_NE(page.find("<a href=\"/bn/Mordaunt.exe?Parm=Guest!TalkInfo\">"), std::string::npos) << c.what;
        }
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

TEST_F(FrontBoard, RefusedPostsChangeNothing) {
    struct Case {
        const char* what;
        std::string method, query, body;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"thread number 0", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk0000", "", "400"},
        {"thread number too long", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk01000", "", "400"},
        {"another board's thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Order0001", "", "400"},
        {"path as thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk/../x", "", "400"},
        {"missing thread", "GET", "Parm=Guest!TalkInfo&Val=DATA!Talk0007", "", "404"},
        {"reply to a missing thread", "POST", "Parm=Guest!TalkInfo&Val=DATA!Talk0007",
         "Name=a&Body=b&Post=x&Token=" + SignedToken({"Guest", "Talk", "reply 0007", ""}), "404"},
        {"no post file: no board", "POST", "Parm=Guest!OrderInfo", "Title=t&Body=b&Post=x", "404"},
        {"malformed form", "POST", "Parm=Guest!TalkInfo", "Title=%zz&Body=b&Post=x", "400"},
        {"board of a path", "GET", "Parm=Guest!..%2FTalkInfo", "", "400"},
    };
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        const std::string page = Cgi(c.method, c.query, c.body);
        EXPECT_EQ(page.compare(0, 11, "Status: " + std::string(c.status)), 0) << c.what << ": " << page.substr(0, 200);
        EXPECT_NE(page.find("<h1>エラー</h1>"), std::string::npos) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }

    // The re-sort fails: nothing of the post replaces a board file, the
    // thread file keeps its time too.
    pfs::FileInfo info;
    ASSERT_TRUE(pfs::Stat(data + "Talk0001.dat", info));
    for (int thread : {0, 1}) {
        TBoardTarget target;
        target.board = "Talk";
        target.dataDir = root + "/User/Guest/Data";
        target.thread = thread;
        TBoardPost post;
        post.title = "t", post.name = "a", post.body = "b", post.date = "2009/06/20 08:00:00";
        int written = 0, status = 0;
        std::string postKey;
        bool already = false;
        std::string message;
        EXPECT_FALSE(WriteBoardPost(
            target, post, [](const std::string&, const std::string&, std::string& m) { m = "no re-sort"; return false; },
            written, postKey, already, status, message));
        EXPECT_EQ(message, "no re-sort");
        EXPECT_EQ(Snapshot(), before) << thread;
        EXPECT_EQ(LeftOver(), std::vector<std::string>{}) << thread;
    }
    pfs::FileInfo after;
    ASSERT_TRUE(pfs::Stat(data + "Talk0001.dat", after));
    EXPECT_EQ(after.mtime, info.mtime);
    EXPECT_FALSE(pfs::Exists(data + "Talk.lck"));
}

}  // namespace
}  // namespace front
