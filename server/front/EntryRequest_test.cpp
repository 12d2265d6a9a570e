// An entry's page and its posts through the built Mordaunt in CGI mode
// (environment and standard input, no socket), starting the built Quillet.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/front/CgiPage.h"
#include "server/front/FrontFixture.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

const std::string kPageHead =
    std::string("Status: 200 OK\r\nContent-Type: text/html; charset=Shift_JIS\r\nCache-Control: no-store\r\n"
                "X-Content-Type-Options: nosniff\r\n"
                "Content-Security-Policy: object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'self'\r\n\r\n"
                "<html><head><meta charset=\"Shift_JIS\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                "<title>ご注文</title>\r\n") +
    kPageStyle + "</head>\r\n<body>\r\n";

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

}  // namespace
}  // namespace front
