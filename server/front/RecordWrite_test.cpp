// The record line and the record file a post writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/front/EntryInfo.h"
#include "server/front/FormFields.h"
#include "server/front/FrontFixture.h"
#include "server/front/RecordWrite.h"

namespace front {
namespace {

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

}  // namespace
}  // namespace front
