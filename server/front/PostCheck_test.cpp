// The checks of posted item fields: names read once, control characters,
// what a register would not store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/EntryInfo.h"
#include "server/front/FormFields.h"
#include "server/front/FrontFixture.h"
#include "server/front/PostCheck.h"

namespace front {
namespace {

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

}  // namespace
}  // namespace front
