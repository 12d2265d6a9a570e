/*
 * Checks the text rules a mail passes on its way out: parameter lines, the body, address-list
 * lines, recipient values and the finished message. The first tests are tables in which a row
 * holds an input and what must come of it, and the loop prints a text of the row when a check
 * fails. The MailMessage tests build whole messages in memory and search their bytes, so no server
 * takes part. Japanese literals are Shift_JIS here, the encoding the functions take.
 */
#include "mailsender/MailParm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "mailsender/MailMessage.h"

namespace {

// The index must be bare decimal digits right at the line's start: 18 is the last one taken and 19
// the first refused. Only the first TAB separates, so the value of row 15 keeps its second TAB and
// the one at its end, and blanks in a value are not trimmed at this stage.
TEST(ParmLine, IndexTabValue) {
    struct Case {
        const char* line;
        bool ok;
        int index;
        const char* value;
    } cases[] = {
        {"3\tmail.example.jp", true, 3, "mail.example.jp"},
        {"0\t", true, 0, ""},
        {"18\tlast", true, 18, "last"},
        {"15\t件名\tの続き\t", true, 15, "件名\tの続き\t"},
        {"8\t a@x, b@y ", true, 8, " a@x, b@y "},
        {"25\tout of range", false, 0, ""},
        {"19\tout of range", false, 0, ""},
        {"-1\tnegative", false, 0, ""},
        {"HOST\tword", false, 0, ""},
        {" 3\tblank before", false, 0, ""},
        {"3x\tnot a number", false, 0, ""},
        {"\tno index", false, 0, ""},
        {"3", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        // -5 and "unchanged" occur in no row, so a call that returns true without setting its
        // outputs fails the comparisons below. For refused lines the outputs are not checked.
        int index = -5;
        std::string value = "unchanged";
        EXPECT_EQ(ParseParmLine(c.line, index, value), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(index, c.index) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

// Message file lines to the text that is sent.
TEST(Honbun, BodyTransform) {
    // The order of the steps decides these results. Lines are trimmed before they are joined, so
    // the TAB in front of 字下げ vanishes, while the TAB inside "A\tB" lives on to become CR LF. The
    // appended text is joined before the replacing, so its TAB breaks the line too.
    struct Case {
        std::vector<std::string> file;
        const char* append;
        const char* sent;
    } cases[] = {
        // Blank lines and indentation go; a full-width space inside stays.
        {{"  本文です  ", "", "\t", "\t字下げ", "全角　空白"}, "", "本文です\r\n字下げ\r\n全角　空白\r\n"},
        // A TAB or a <br> starts a new line, also in the appended text.
        {{"A\tB", "C<br>D<BR>E<Br>F<bR>G"}, "署名\t以上", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\n署名\r\n以上"},
        // &GT; without &LT;, and the lower-case forms stay.
        {{"x &GT; y", "&lt;b&gt;"}, "", "x > y\r\n&lt;b&gt;\r\n"},
        // Escaped tags come back as tags; an escaped <br> then breaks the line.
        {{"&LT;br&GT;"}, "", "\r\n\r\n"},
        {{}, "", "\r\n"},
        // "ソ" and "表" carry 0x5C as their trail byte: no harm.
        {{"ソ表\tー"}, "", "ソ表\r\nー\r\n"},
    };
    // Traced for "&LT;br&GT;" with nothing appended: the join gives "&LT;br&GT;" and CR LF, the
    // escapes turn that into "<br>" and CR LF, and the tag then becomes a second CR LF. If tags
    // were replaced before the escapes, "<br>" would be left in the mail. An empty file still
    // sends the one CR LF that stands before the appended text.
    for (const Case& c : cases) EXPECT_EQ(MakeHonbun(BodyLines(c.file), c.append), c.sent) << c.sent;
}

// Only an exact "on" in the field right after the address takes a line out: "ON" does not, nor
// does "on" one field further, as in "off\ton". "@notanaddress" has its "@" in first place, so it
// is no address and serves as the ID of the field behind it.
TEST(AddressList, Lines) {
    struct Case {
        const char* line;
        bool ok;
        const char* id;
        const char* address;
    } cases[] = {
        {"0001\ttaro@example.jp", true, "0001", "taro@example.jp"},
        {"taro@example.jp", true, "", "taro@example.jp"},
        {"山田\t花子\t hanako@example.jp \tx\ty", true, "花子", "hanako@example.jp"},
        {"0002\tjiro@example.jp\ton", false, "", ""},
        {"0002\tjiro@example.jp\tON", true, "0002", "jiro@example.jp"},
        {"0002\tjiro@example.jp\toff\ton", true, "0002", "jiro@example.jp"},
        {"0003\t@notanaddress\tsaburo@example.jp", true, "@notanaddress", "saburo@example.jp"},
        {"0004\tno address here", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // New strings for each row, so that a result left over from the row before can't make a
        // check pass.
        std::string id, address;
        EXPECT_EQ(GetListAddress(c.line, id, address), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.line;
            EXPECT_EQ(address, c.address) << c.line;
        }
    }
}

// Only "," separates: "a@x; b@y" stays one piece and is refused, as are a display name with angle
// brackets and a piece with a blank or CR inside. One bad piece refuses the whole value, even when
// a good one came first.
TEST(Recipients, SplitTrimAndRefuse) {
    struct Case {
        const char* value;
        bool ok;
        std::vector<std::string> list;
    } cases[] = {
        {"a@x", true, {"a@x"}},
        {"a@x, b@y", true, {"a@x", "b@y"}},
        {" a@x ,, b@y , ", true, {"a@x", "b@y"}},
        {"", true, {}},
        {" , ", true, {}},
        {"a@x, b y@z", false, {}},
        {"a@x>\rRCPT TO:<c@z", false, {}},
        {"a@x; b@y", false, {}},
        {"name <a@x>", false, {}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the list is replaced and not added to. It must be gone after a
        // refusal as well, where the expected list is empty.
        std::vector<std::string> list{"old"};
        std::string message;
        EXPECT_EQ(SplitAddresses(c.value, list, message), c.ok) << c.value;
        EXPECT_EQ(list, c.list) << c.value;
        if (!c.ok) {
            EXPECT_FALSE(message.empty());
        }
    }
    // The length is given because a string made from the bare literal would end at the NUL and
    // hold only "a".
    EXPECT_TRUE(HasLineBreak(std::string("a\0b", 3)));
    EXPECT_TRUE(HasLineBreak("a\rb"));
    EXPECT_FALSE(HasLineBreak("件名\tタブ"));
}

TEST(MailMessage, HeadersAndBody) {
    TMailHeader h;
    h.fromAddress = "from@example.jp";
    h.fromName = "送信者";
    h.subject = "件名";
    h.to = {"a@example.jp", "b@example.jp"};
    h.cc = {"c@example.jp"};
    h.replyTo = "reply@example.jp";
    // The body comes without a line break at its end, and the message must still end in CR LF.
    const std::string m = BuildMailMessage(h, "あ\r\nx", 0);
    const std::size_t split = m.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // The 2 keeps the CR LF of the last header field, so the searches for a field with its line
    // end also work for whichever field comes last.
    const std::string head = m.substr(0, split + 2);
    // あ is the byte pair 0x24 0x22 in JIS, set between the escape into JIS and the one back to
    // ASCII. The return must come before the line's CR LF.
    EXPECT_EQ(m.substr(split + 4), "\x1b$B\x24\x22\x1b(B\r\nx\r\n");
    EXPECT_NE(head.find("From: =?ISO-2022-JP?B?"), std::string::npos);
    EXPECT_NE(head.find("?= <from@example.jp>\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nTo: a@example.jp, b@example.jp\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nCc: c@example.jp\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nSubject: =?ISO-2022-JP?B?"), std::string::npos);
    EXPECT_NE(head.find("\r\nReply-To: reply@example.jp\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nX-Mailer: VeskMail Ver1.0\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nMIME-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nContent-Transfer-Encoding: 7bit\r\n"), std::string::npos);
    EXPECT_NE(head.find("\r\nDate: "), std::string::npos);
    // The char is unsigned on purpose: where char is signed, a byte from 0x80 up would be negative
    // and pass the comparison.
    for (unsigned char c : m) EXPECT_LT(c, 0x80);

    // Without To, Cc and Reply-To their fields are left out.
    h.to.clear();
    h.cc.clear();
    h.replyTo.clear();
    const std::string bare = BuildMailMessage(h, "x\r\n", 0);
    EXPECT_EQ(bare.find("\r\nTo:"), std::string::npos);
    EXPECT_EQ(bare.find("\r\nCc:"), std::string::npos);
    EXPECT_EQ(bare.find("Reply-To:"), std::string::npos);
    // This body already ends in CR LF and must not get another. The five bytes are the end of the
    // blank line, "x" and one CR LF.
    EXPECT_EQ(bare.substr(bare.size() - 5), "\r\nx\r\n");
}

// Twelve addresses of 21 or 22 characters with ", " between them come to 276 characters, far over
// the 78 allowed for a line, so the To field has to fold.
TEST(MailMessage, LongAddressListsFold) {
    TMailHeader h;
    h.fromAddress = "from@example.jp";
    h.fromName = "x";
    for (int i = 0; i < 12; ++i) h.to.push_back("recipient" + std::to_string(i) + "@example.jp");
    const std::string m = BuildMailMessage(h, "", 0);
    // With the last CR LF kept, the loop finds an end for every line and stops exactly at the
    // head's size.
    const std::string head = m.substr(0, m.find("\r\n\r\n") + 2);
    std::size_t pos = 0;
    while (pos < head.size()) {
        const std::size_t end = head.find("\r\n", pos);
        EXPECT_LE(end - pos, 78u) << head.substr(pos, end - pos);
        pos = end + 2;
    }
    // A fold comes after a comma, and the next line starts with a blank, which marks it as a
    // continuation of the same field.
    EXPECT_NE(head.find(",\r\n recipient"), std::string::npos);
}

TEST(MailMessage, DateForm) {
    // The time and zone of the machine are not fixed, so only the form is checked. MatchesRegex
    // compares the whole text, so nothing may stand before or after the date.
    const std::string d = MailDate(std::time(nullptr));
    EXPECT_THAT(d, testing::MatchesRegex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-3][0-9] "
                                         "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                         "[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [+-][0-9]{4}"));
}

}  // namespace
