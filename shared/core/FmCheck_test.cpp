/*
 * Runs the attribute checks against a small fake item set. Most cases are table rows: each goes
 * through CheckText, and the verdict and message are compared, with the output compared only for
 * accepted values. One table uses the default server form, a shorter one the desktop form, where
 * the two dispatchers differ. The logging tests write a real log into a temporary directory, close
 * it and search its bytes for secrets. The era and output checks are called directly, and the
 * output check also reads and writes a small item table.
 */
#include "shared/core/FmCheck.h"

#include <map>

#include <gtest/gtest.h>

#include "shared/core/LogCommon.h"
#include "shared/testing/TempDir.h"

namespace {

// Items 1 to 3 with values; item 2 carries the relation name "%price".
class FakeItems : public TFmCheckItems {
public:
    // Tests may change this map before a check. FindRelation and ItemValue read it at call time,
    // so a new value of item 2 is also what the relation name "price" yields.
    std::map<int, std::string> values{{1, "abc"}, {2, "500"}, {3, "2004/03/05"}};
    std::string ItemValue(int item) const override {
        auto it = values.find(item);
        return it == values.end() ? std::string() : it->second;
    }
    bool FindRelation(const std::string& name, int& item, std::string& value) const override {
        // The name arrives without its "%". For an unknown name both output arguments stay
        // untouched, so a caller may use them only after true.
        if (name != "price") return false;
        item = 2;
        value = values.at(2);
        return true;
    }
    // Replaces the first "%day" only, which is enough because no test text holds more than one.
    std::string ReplaceAllVariable(const std::string& text) const override {
        std::string t = text;
        const std::string var = "%day";
        auto p = t.find(var);
        if (p != std::string::npos) t.replace(p, var.size(), "2004/03/05");
        return t;
    }
};

// One row of a check table. The message is compared for accepted and refused rows alike, since
// codes such as 999 accept a value and still leave a message. The output text of a refused row is
// never compared.
struct CheckCase {
    const char* code;
    const char* value;
    const char* fmKanren;
    const char* kanren;
    bool accepted;
    const char* message;
    const char* output;
};

TEST(FmCheck, CheckTextTable) {
    // In the range rows, 12 with "$MAX=20;$MIN=15" passes the maximum, then fails the minimum and
    // reports "12/15"; over "$MAX=10" it reports "12:". In the first row of code 10 the relation
    // and the related value are both "2" while item 2 holds "500", so "500" is accepted only if
    // the check fetches that item's value. With relation "price", code 111 compares with 500: 600
    // passes, 400 is refused.
    const CheckCase cases[] = {
        // months, read as entered
        {"331", "12", "", "", true, "", "12"},
        {"331", "13", "", "", false, "エラー 月 : 13", ""},
        {"331", "１２", "", "", false, "エラー 月 : １２", ""},
        {"330", "1867", "", "", false, "エラー 年（西暦） : 1867", ""},
        {"332", "31", "", "", true, "", "31"},
        // digits and letters by their half-width form; output as entered
        {"400", "１２３", "", "", true, "", "１２３"},
        {"400", "12a", "", "", false, "エラー Not 数字 : 12a", ""},
        {"401", "abc", "", "", true, "", "abc"},
        {"402", "ab12", "", "", true, "", "ab12"},
        {"402", "ab-1", "", "", false, "エラー Not 英数 : ab-1", ""},
        {"403", "a-1.b", "", "", true, "", "a-1.b"},
        {"404", "03-1234-5678", "", "", true, "", "03-1234-5678"},
        {"404", "03 1234", "", "", false, "エラー Not 数字ハイフン : 03 1234", ""},
        {"100", "１.５", "", "", true, "", "１.５"},
        {"100", "1.5x", "", "", false, "エラー Not 実数 : 1.5x", ""},
        {"101", "-7", "", "", true, "", "-7"},
        {"101", "7.0", "", "", false, "エラー Not 整数 : 7.0", ""},
        // range options
        {"101", "12", "$MAX=10", "", false, "エラー 範囲外 : 12:", ""},
        {"101", "12", "$MAX=20;$MIN=15", "", false, "エラー 範囲外 : 12/15", ""},
        {"101", "16", "$MAX=20;$MIN=15", "", true, "", "16"},
        {"0", "5", "$MIN=10", "", false, "エラー 範囲外 : 5/10", ""},
        {"0", "abc", "$MAX=1", "", true, "", "abc"},
        // mail
        {"600", "ab@cd", "", "", true, "", "ab@cd"},
        {"600", "a@cd", "", "", false, "エラー Not メール・アドレス : a@cd", ""},
        {"600", "ab@c", "", "", false, "エラー Not メール・アドレス : ab@c", ""},
        {"600", "abcd", "", "", false, "エラー Not メール・アドレス : abcd", ""},
        {"600", "ｕｓｅｒ＠ｅｘ.jp", "", "", true, "", "ｕｓｅｒ＠ｅｘ.jp"},
        // hiragana and katakana
        {"711", "あい う　え", "", "", true, "", "あい う　え"},
        {"711", "あいa", "", "", false, "エラー Not ひらがな : あいa", ""},
        {"711", "カナ", "", "", false, "エラー Not ひらがな : カナ", ""},
        {"712", "ｶﾀｶﾅ", "", "", true, "", "ｶﾀｶﾅ"},
        {"712", "カタカナ", "", "", true, "", "カタカナ"},
        {"712", "かな", "", "", false, "エラー Not カタカナ : かな", ""},
        // era dates: letter upper-cased, 令和 known, unfilled input
        {"301", "h16.3.5", "", "", true, "", "h16.3.5"},
        {"301", "R1.5.1", "", "", true, "", "R1.5.1"},
        {"301", "H31.5.1", "", "", false, "エラー Not 和暦 : H31.5.1", ""},
        {"301", "X16.3.5", "", "", false, "エラー 元号 : X16.3.5", ""},
        {"301", "H16.2.30", "", "", false, "エラー Not 和暦 : H16.2.30", ""},
        {"301", "年月日", "", "", false, "エラー 元号 : 年月日", ""},
        // dates
        {"311", "2004/03/05", "", "", true, "", "2004/03/05"},
        {"311", "2004/02/30", "", "", false, "エラー 日付エラー　(yyyy/mm/dd) : 2004/02/30", ""},
        {"310", "04/3/5", "", "", true, "", "04/3/5"},
        // URL
        {"610", "http://", "", "", true, "", "http://"},
        {"610", "http://a", "", "", false, "エラー Not URL : http://a", ""},
        {"610", "HTTP://example.jp/x", "", "", true, "", "HTTP://example.jp/x"},
        {"610", "ftp://example.jp/", "", "", false, "エラー Not URL : ftp://example.jp/", ""},
        // related values: equality, minimum, maximum; relation by name
        {"10", "500", "2", "2", true, "", "500"},
        {"10", "abc", "", "abc", true, "", "abc"},
        {"10", "x", "", "1", false, "エラー 指定値以外 : x <> 1", ""},
        {"110", "9", "", "10", true, "", "9"},
        {"110", "11", "", "10", false, "エラー 最小値 : 10 < 11", ""},
        {"110", "b", "", "a", false, "エラー 最小値 : a < b", ""},
        {"111", "9", "", "10", false, "エラー 最大値 : 10 > 9", ""},
        {"111", "", "", "10", true, "", ""},
        {"111", "600", "price", "", true, "", "600"},
        {"111", "400", "price", "", false, "エラー 最大値 : 500 > 400", ""},
        // codes without a check of their own
        {"350", "1234", "", "", true, "", "1234"},
        {"999", "x", "", "", true, "    ● 属性該当なし : 999", "x"},
        {"abc", "x", "", "", true, "Error CheckText Code : abc", ""},
        {"", "x", "", "", true, "", ""},
    };
    FakeItems items;
    for (const CheckCase& c : cases) {
        // Both strings start as "old", so a message that CheckText fails to empty, or an output it
        // fails to set, shows up as a mismatch.
        std::string message = "old", output = "old";
        bool ok = CheckText(items, c.code, message, output, c.fmKanren, c.kanren, c.value);
        SCOPED_TRACE(std::string(c.code) + " " + c.value);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(message, c.message);
        if (c.accepted) {
            EXPECT_EQ(output, c.output);
        }
    }
}

// The code is recorded for a refused value too: 11 is above the related 10, yet 110 is reported. A
// code that is no number must then reset it to 0, or the stale 110 would tie the next failure to
// the wrong item.
TEST(FmCheck, LastCheckCodeNamesTheDispatchedCode) {
    FakeItems items;
    std::string message, output;
    CheckText(items, "110", message, output, "", "10", "11");
    EXPECT_EQ(LastCheckCode(), 110);
    CheckText(items, "abc", message, output, "", "", "1");
    EXPECT_EQ(LastCheckCode(), 0);
}

TEST(FmCheck, PasswordValuesReachTheLogMasked) {
    kel::TempDir dir;
    const std::string path = dir / "Quillet.log";
    FakeItems items;
    // Puts a secret behind the relation name, so the first call of the loop gets its related value
    // by lookup and not from its argument.
    items.values[2] = "rel-secret";
    // An assertion and not an expectation: without an open log the searches below would prove
    // nothing.
    ASSERT_TRUE(OpenLog(1, path));
    std::string message, output;
    // Two routes per code: a related value found through "price", then one passed in directly.
    // "$MAX=5" does not refuse "typed-secret", because a value that is no integer passes the range
    // test.
    for (const char* code : {"51", "53"}) {
        EXPECT_TRUE(CheckText(items, code, message, output, "price", "", "typed-secret")) << code;
        EXPECT_EQ(output, "typed-secret");  // the value itself is unchanged
        EXPECT_TRUE(CheckText(items, code, message, output, "$MAX=5", "kanren-secret", "typed-secret"));
    }
    // The control case. Without a value that must appear in the log, the searches for absent
    // secrets would also succeed on an empty file.
    CheckText(items, "1", message, output, "", "", "plain-value");
    // Close before reading, so that everything logged is in the file.
    CloseLog();
    const std::string log = kel::ReadBytes(path);
    for (const char* secret : {"typed-secret", "rel-secret", "kanren-secret"})
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    // "typed-secret" is 12 bytes long. The related length is left open because it differs between
    // the calls: 10 bytes for "rel-secret", 13 for "kanren-secret".
    EXPECT_NE(std::string::npos, log.find("str:<12 bytes>;kanren:<"));  // the lengths alone
    EXPECT_NE(std::string::npos, log.find("plain-value"));  // other codes log the value as before
}

TEST(FmCheck, PasswordItemValuesReachTheLogMaskedWhateverTheCode) {
    kel::TempDir dir;
    const std::string path = dir / "Client.log";
    FakeItems items;
    ASSERT_TRUE(OpenLog(1, path));
    std::string message, output;
    TCheckOptions options;
    // Here the option alone must mask the values, since codes 0 and 101 are not password codes.
    options.secret = true;
    for (TCheckForm form : {TCheckForm::Server, TCheckForm::Desktop}) {
        options.form = form;
        // The same value is accepted under code 0 and refused under 101 as no integer. The refusal
        // matters because its message text contains the value, which must not reach the log by
        // that way either.
        EXPECT_TRUE(CheckText(items, "0", message, output, "", "rel-pass", "match-pass", options));
        EXPECT_FALSE(CheckText(items, "101", message, output, "", "rel-pass", "match-pass", options));
    }
    CloseLog();
    const std::string log = kel::ReadBytes(path);
    EXPECT_EQ(std::string::npos, log.find("match-pass"));
    EXPECT_EQ(std::string::npos, log.find("rel-pass"));
}

// The desktop form: a code that is no integer is refused, code 10 is outside
// its table, and 110/111 compare with the related value passed in (a
// relation name is not looked up).
TEST(FmCheck, DesktopFormOfTheDispatcher) {
    // The row with relation "price" separates the two forms: 400 is accepted against the passed
    // 300, but would be refused against the 500 of item 2. The "$MAX=5" row shows that range
    // options still apply in this form.
    const CheckCase cases[] = {
        {"10", "x", "", "1", true, "    ● 属性該当なし : 10", "x"},
        {"abc", "x", "", "", false, "Error CheckText Code : abc", ""},
        {"", "x", "", "", false, "Error CheckText Code : ", ""},
        {"110", "9", "", "10", true, "", "9"},
        {"110", "11", "", "10", false, "エラー 最小値 : 10 < 11", ""},
        {"111", "9", "", "10", false, "エラー 最大値 : 10 > 9", ""},
        {"111", "400", "price", "300", true, "", "400"},  // the server compares with item "price" (500)
        {"101", "7", "$MAX=5", "", false, "エラー 範囲外 : 7:", ""},
        {"999", "y", "", "", true, "    ● 属性該当なし : 999", "y"},
    };
    FakeItems items;
    TCheckOptions desktop;
    desktop.form = TCheckForm::Desktop;
    for (const CheckCase& c : cases) {
        std::string message = "old", output = "old";
        const bool ok = CheckText(items, c.code, message, output, c.fmKanren, c.kanren, c.value, desktop);
        SCOPED_TRACE(std::string(c.code) + " " + c.value);
        EXPECT_EQ(ok, c.accepted);
        EXPECT_EQ(message, c.message);
        if (c.accepted) {
            EXPECT_EQ(output, c.output);
        }
    }
}

TEST(FmCheck, EraTexts) {
    TDateTime date = 0;
    // Era year 1 of 平成 is 1989, so year 16 is 1988 + 16 = 2004; for 令和 it is 2018 + 2 = 2020.
    EXPECT_TRUE(CheckWarekiStr("平成16年3月5日", date));
    EXPECT_EQ(DateToStr(date), "2004/03/05");
    EXPECT_TRUE(CheckWarekiStr("令和2年1月1日", date));
    EXPECT_EQ(DateToStr(date), "2020/01/01");
    // 昭和 ended in its 64th year, so year 65 is refused although the month and day are valid. The
    // next two lines fail earlier, on an unknown era name and on a year that is no number.
    EXPECT_FALSE(CheckWarekiStr("昭和65年1月1日", date));
    EXPECT_FALSE(CheckWarekiStr("西暦16年3月5日", date));
    EXPECT_FALSE(CheckWarekiStr("平成X年3月5日", date));
    EXPECT_EQ(EraIndex("明治"), 1);
    EXPECT_EQ(EraIndex("令和"), 5);
    // EraIndex knows the era names only; the letters belong to the "Gyy.mm.dd" form of code 301.
    EXPECT_EQ(EraIndex("M"), 0);
    EXPECT_TRUE(CheckYMDFormat("2004年3月5日"));
    EXPECT_TRUE(CheckYMDFormat(""));
    EXPECT_FALSE(CheckYMDFormat("2004年13月5日"));
}

TEST(FmCheck, OutputValues) {
    FakeItems items;
    // Three rows give items 1 and 2, as row 0 is no item.
    TArForm form(3);
    std::string message;
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "301", message, "平成16年3月5日"));
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "301", message, "年月日"));
    EXPECT_FALSE(CheckOutputZokusei(items, form, 1, "301", message, "平成16年13月5日"));
    EXPECT_EQ(message, "エラー Not 和暦 : 平成16年13月5日");
    // "%day" is no date itself; it passes because FakeItems turns it into "2004/03/05" before the
    // check.
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "302", message, "%day"));
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "306", message, "2004/03/05"));
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "306", message, "2004年3月5日"));
    EXPECT_TRUE(CheckOutputZokusei(items, form, 1, "306", message, "年月日"));
    // FM_LINK is the column 12 that code 306 looks at. The unfilled "年月日" accepted just above is
    // refused once this column holds text, so the two checks must stay in this order.
    form[1][FM_LINK] = "on";
    EXPECT_FALSE(CheckOutputZokusei(items, form, 1, "306", message, "年月日"));
    EXPECT_EQ(message, "エラー Not 西暦 : 年月日");
    // The result goes into the item's row, not into an output argument. Digits are grouped from
    // the decimal point leftwards, with sign and fraction kept.
    EXPECT_TRUE(CheckOutputZokusei(items, form, 2, "350", message, "-1234567.5"));
    EXPECT_EQ(form[2][FM_REQ], "-1,234,567.5");
    EXPECT_TRUE(CheckOutputZokusei(items, form, 2, "999", message, "x"));
}

}  // namespace
