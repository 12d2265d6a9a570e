/*
 * Exercises the item-kind functions with Google Test, mainly by running tables of expected rows
 * through lookups that work in both directions. Where the code under test needs a combo box, a
 * dialog or a settings object, a small fake derived from its interface records the calls or
 * returns fixed answers. Each test builds its own fakes and rows, so the tests share nothing but
 * tables they only read and can run in any order. Output arguments often start with a marker
 * value, which shows whether a failed lookup clears them or leaves them alone.
 */
#include "shared/core/ItemKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(ItemKinds, KindLookups) {
    struct Case {
        const char* keyword;
        int number;         // GetTypeNumber
        bool found;         // GetTypeName
        int code;           // GetTypeName's code
        const char* display;
    };
    const Case cases[] = {
        {"Label", 1, true, 1, "ラベル"},
        {"Text", 2, true, 2, "テキスト項目"},
        {"Memo", 4, true, 4, "メモエリア"},
        {"Submit", 5, true, 5, "ボタン"},
        {"Check", 7, true, 7, "チェックボックス"},
        {"RdGrp", 14, true, 14, "ラジオグループ"},
        {"Radio", 6, true, 6, "ラジオボタン"},
        {"Select", 9, true, 9, "選択項目"},
        {"Option", 10, true, 10, "----選択肢"},
        {"Output", 12, true, 12, "出力項目"},
        {"Image", 8, true, 8, "画像"},
        {"Pattern", 11, true, 11, "パターン"},
        {"Module", 15, true, 15, "モジュール"},
        {"System", 13, true, 13, "システム条件"},
        {"LabelTx", 0, true, 0, "ラベル＆テキスト"},
        {"Password", 0, false, 0, ""},
        {"label", 0, false, 0, ""},
        {"", 0, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // The number alone is ambiguous: LabelTx really is 0, and an unknown keyword gives 0 as
        // well. Only the result of GetTypeName tells the two apart.
        EXPECT_EQ(GetTypeNumber(c.keyword), c.number);
        // No row expects -1 or "x", so the unknown keywords also prove that a failed lookup writes
        // 0 and an empty text. Matching is case-sensitive: "label" is not found.
        int code = -1;
        std::string display = "x";
        EXPECT_EQ(GetTypeName(c.keyword, code, display), c.found);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(display, c.display);
        // Only found rows are looked up backwards, because the unknown keywords share one empty
        // display text that leads back to none of them.
        if (c.found) {
            std::string keyword;
            EXPECT_EQ(GetTypeFromName(c.display, keyword), c.code);
            EXPECT_EQ(keyword, c.keyword);
        }
    }
}

TEST(ItemKinds, AttributeLookups) {
    // (kind, code, text): code -> text and text -> code, unless marked one-way.
    struct Case {
        int kind;
        const char* code;
        const char* text;
        // A row is one-way when the opposite lookup gives something else. For Submit, "0" gives an
        // empty text, while the full-width space gives "0".
        enum { Both, ToTextOnly, ToCodeOnly } dir;
    };
    const Case cases[] = {
        {KIND_TEXT, "350", "金額", Case::Both},
        {KIND_TEXT, "901", "アップロード", Case::Both},
        {KIND_LABEL, "201", "メニュー項目", Case::Both},
        {KIND_OUTPUT, "720", "AGENT", Case::Both},
        {KIND_CHECK, "885", "画像リスト表示", Case::Both},
        {KIND_RADIO, "872", "SORT-2", Case::Both},
        {KIND_SELECT, "256", "関連ALIAS(File）", Case::Both},
        {KIND_OPTION, "20", "削除(#MATCH)", Case::Both},
        {KIND_IMAGE, "252", "可変", Case::Both},
        {KIND_MEMO, "182", "折り返し", Case::Both},
        {KIND_RDGRP, "450", "データファイル", Case::Both},
        {KIND_SUBMIT, "38", "外部プログラム", Case::Both},
        // Submit: code "0" has no text, but the text "　" gives "0".
        {KIND_SUBMIT, "0", "", Case::ToTextOnly},
        {KIND_SUBMIT, "0", "　", Case::ToCodeOnly},
        {KIND_TEXT, "0", "　", Case::Both},
        // The first matching row counts ("変更" is 18 in the Radio table).
        {KIND_RADIO, "18", "変更", Case::Both},
        // Unknown codes and texts give empty results.
        {KIND_TEXT, "999", "", Case::ToTextOnly},
        {KIND_TEXT, "", "存在しない", Case::ToCodeOnly},
        // Pattern and Module: the name itself both ways.
        {KIND_PATTERN, "Button", "Button", Case::Both},
        {KIND_MODULE, "受注明細", "受注明細", Case::Both},
        // A kind without a table has no text.
        {KIND_SYSTEM, "800", "", Case::ToTextOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + c.code);
        if (c.dir != Case::ToCodeOnly) {
            EXPECT_EQ(GetZokuseiName(c.kind, c.code), c.text);
        }
        if (c.dir != Case::ToTextOnly) {
            // The marker separates two outcomes: a text missing from a kind's table must empty the
            // code, while a kind without a table, checked after the loop, must keep "old".
            std::string code = "old";
            GetZokuseiCode(c.kind, c.text, code);
            EXPECT_EQ(code, c.code);
        }
    }
    // Kind 17 takes the text as the code; a kind without a table leaves it.
    std::string code = "old";
    GetZokuseiCode(17, "abc", code);
    EXPECT_EQ(code, "abc");
    // The previous call left "abc", which is also the text passed next. Without this reset a wrong
    // overwrite would look the same as an untouched code.
    code = "old";
    GetZokuseiCode(KIND_SYSTEM, "abc", code);
    EXPECT_EQ(code, "old");
    // The values carried for the server program.
    EXPECT_STREQ(OutputZokuseiTable[11].sub, "HTTP_USER_AGENT");
    // Rows are addressed by position here, so inserting or reordering table entries changes which
    // value is compared.
    EXPECT_STREQ(LabelZokuseiTable[1].sub, "2");
    EXPECT_STREQ(TextZokuseiTable[29].sub, "0");
}

// Keeps the entries and the selection that SetupDisplay writes, so the test can compare them
// afterwards.
class FakeCombo : public TComboItems {
public:
    // Clearing drops the selection too, so an index of 0 at the end means it was set after the
    // list was cleared.
    void Clear() override { items.clear(), index = -1; }
    void Add(const std::string& t) override { items.push_back(t); }
    void SetItemIndex(int i) override { index = i; }
    // Starts with one entry, so a setup that does not clear the list first fails the very first
    // comparison.
    std::vector<std::string> items{"stale"};
    int index = -1;
};

TEST(ItemKinds, SetupDisplay) {
    FakeCombo combo;
    SetupDisplay(combo, false);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"テキスト項目", "メモエリア", "チェックボックス",
                                                     "ラジオグループ", "選択項目", "出力項目", "画像"}));
    EXPECT_EQ(combo.index, 0);
    SetupDisplay(combo, true);
    // The same combo is filled again, so 13 also proves that the seven earlier entries are gone;
    // appending would give 20. The assertion stops the test here because front() and back() need a
    // list that is not empty.
    ASSERT_EQ(combo.items.size(), 13u);
    EXPECT_EQ(combo.items.front(), "ラベル");
    EXPECT_EQ(combo.items.back(), "モジュール");
}

// Answers for Text and Module only and logs each kind it is asked about, so the test can also see
// which rows never reach the dialog.
class FakeDialog : public TItemDialogAttributes {
public:
    std::string AttributeText(int kind) override {
        asked.push_back(kind);
        return kind == KIND_TEXT ? "金額" : kind == KIND_MODULE ? "明細" : "";
    }
    std::vector<int> asked;
};

// Follows the attribute from dialog to code: a Text row turns the dialog's answer into "350"
// through the attribute table, while a Module row uses the answer itself as the code.
TEST(ItemKinds, HanneiZokusei) {
    TArForm items(4);
    items[1][FM_TYPE] = "Text";
    items[2][FM_TYPE] = "Module";
    items[3][FM_TYPE] = "System";
    FakeDialog dialog;
    std::string text, code;
    HanneiZokusei(items, 1, dialog, text, code);
    EXPECT_EQ(text, "金額");
    EXPECT_EQ(code, "350");
    HanneiZokusei(items, 2, dialog, text, code);
    EXPECT_EQ(text, "明細");
    EXPECT_EQ(code, "明細");
    // The code still holds the module's name from the call before, so the empty result shows that
    // it was cleared.
    HanneiZokusei(items, 3, dialog, text, code);
    EXPECT_EQ(code, "");
    HanneiZokusei(items, 9, dialog, text, code);  // no such row
    EXPECT_EQ(code, "");
    // Two entries for four calls: neither the System row nor the row past the end asks the dialog.
    EXPECT_EQ(dialog.asked, (std::vector<int>{KIND_TEXT, KIND_MODULE}));
}

TEST(ItemKinds, SmallHelpers) {
    const std::pair<const char*, int> sizes[] = {{"1", 8}, {"3", 10}, {"4", 12}, {"7", 24},
                                                 {"0", 12}, {"8", 12}, {"abc", 12}, {"", 12}};
    // "0", "8", "abc" and the empty text all give 12, the same as size "4", so a result of 12 does
    // not show that the input was a valid size.
    for (const auto& s : sizes) EXPECT_EQ(ConvFontSizeWebToWin(s.first), s.second) << s.first;

    std::string hex, html;
    // The first output is the value in six hex digits, the second has the outer two bytes swapped.
    // 255 is 0000ff and becomes ff0000; in 0x00CCEEAA the middle byte ee stays in place.
    ColorToHTML(255, hex, html);
    EXPECT_EQ(hex, "0000ff");
    EXPECT_EQ(html, "ff0000");
    ColorToHTML(0x00CCEEAA, hex, html);
    EXPECT_EQ(hex, "cceeaa");
    EXPECT_EQ(html, "aaeecc");

    TArForm items(2);
    int group = 0, pos = 0;
    items[1][FM_HAICHI] = "5";
    items[1][FM_CONT] = "2";
    EXPECT_TRUE(GetGroupNumber(items, 1, group, pos));
    EXPECT_EQ(group, 5);
    EXPECT_EQ(pos, 2);
    // FM_HAICHI still holds "5", so an empty FM_CONT alone is enough to make the call fail.
    items[1][FM_CONT] = "";
    EXPECT_FALSE(GetGroupNumber(items, 1, group, pos));

    // With an empty suffix the name is keyword, colon and number. With a suffix, "REC" replaces
    // the keyword and the suffix follows the number directly.
    EXPECT_EQ(GetNameField(5, "", "Text"), "Text:5");
    EXPECT_EQ(GetNameField(5, "-0003", "Text"), "REC:5-0003");

    EXPECT_STREQ(HAlignTable[0], "left");
    EXPECT_STREQ(HAlignTable[1], "left");
}

TEST(ItemKinds, DataItemPredicates) {
    struct Case {
        const char* kind;
        const char* attribute;
        const char* file;
        bool notData;
    };
    const Case cases[] = {
        {"Text", "0", "", false},       {"Password", "", "1", false},
        {"Option", "", "", false},      {"Label", "200", "", true},
        {"Label", "871", "", false},    {"Submit", "872", "1", false},
        {"Text", "0", "0", true},       {"System", "800", "", true},
        {"Image", "0", "1", true},
    };
    // Neighbouring inputs can flip the answer: Text with attribute "0" is data when the file is
    // empty but not when it is "0", and Label is data with "871" but not with "200".
    for (const Case& c : cases)
        EXPECT_EQ(IsNotDataItem(c.kind, c.attribute, c.file, ""), c.notData) << c.kind << c.attribute;

    EXPECT_TRUE(EntryCheckFileField("Text", "", "2"));
    EXPECT_FALSE(EntryCheckFileField("Radio", "", "1"));
    EXPECT_FALSE(EntryCheckFileField("Option", "", "1"));
    // Radio passes with "12" and "2" after being refused with an empty attribute and "1". Text
    // goes the other way: accepted with an empty attribute, refused with "1".
    EXPECT_TRUE(EntryCheckFileField("Radio", "12", "2"));
    EXPECT_FALSE(EntryCheckFileField("Text", "1", "2"));
}

// The server's input kinds take Radio, the designer's do not; nothing else differs.
TEST(ItemKinds, InputKindPredicates) {
    const std::set<std::string> inputs = {"Text", "Memo", "Check", "RdGrp", "Radio", "Select", "Output", "Password"};
    std::vector<std::string> keywords = {"Password", "", "text", "Bogus"};
    // Adding the table's own keywords means a new kind is checked here at once, and it fails
    // unless it counts as non-input or is added to the set above.
    for (const TKindDef& k : KindTable) keywords.push_back(k.keyword);
    for (const std::string& kw : keywords) {
        // Both functions answer the negative question, so true is expected for whatever is outside
        // the set, including the empty and the lower-case keyword.
        EXPECT_EQ(IsNoInputKind(kw), inputs.count(kw) == 0) << kw;
        EXPECT_EQ(IsNoInputType(kw), inputs.count(kw) == 0 || kw == "Radio") << kw;
    }
}

class FakeImageDir : public TImageDirSetting {
public:
    bool UseImageDir() const override { return use; }
    std::string ImageDir() const override { return dir; }
    bool use = false;
    std::string dir;
};

// The configured directory is used only when the switch is on and the path is not empty.
// Otherwise, and also with no settings object, the result is root, user and "Images" joined by
// slashes.
TEST(ItemKinds, GetImageDir) {
    FakeImageDir s;
    s.dir = "/pics";
    EXPECT_EQ(GetImageDir(&s, "/root/User", "Guest"), "/root/User/Guest/Images");
    s.use = true;
    EXPECT_EQ(GetImageDir(&s, "/root/User", "Guest"), "/pics");
    s.dir.clear();
    EXPECT_EQ(GetImageDir(&s, "/root/User", "Guest"), "/root/User/Guest/Images");
    EXPECT_EQ(GetImageDir(nullptr, "/r", "u"), "/r/u/Images");
}

}  // namespace

// ---- Groups, keywords and the designer's kind index ------------------------------

namespace {

TEST(ItemKinds, GroupsKeywordsAndDesignerIndex) {
    // Every kind goes back to the keyword it was read from.
    for (const TKindDef& k : KindTable) EXPECT_EQ(KindOf(KeywordOf(k.kind)), k.kind) << k.keyword;
    // Password has a keyword here although GetTypeName does not find it, so the two lookups do not
    // cover the same kinds.
    EXPECT_STREQ(KeywordOf(KIND_PASSWORD), "Password");
    EXPECT_STREQ(KeywordOf(KIND_NONE), "");

    for (const TKindDef& k : KindTable) {
        SCOPED_TRACE(k.keyword);
        const bool group = k.kind == KIND_SELECT || k.kind == KIND_RDGRP;
        const bool member = k.kind == KIND_OPTION || k.kind == KIND_RADIO;
        EXPECT_EQ(IsGroupKind(k.kind), group);
        EXPECT_EQ(IsMemberKind(k.kind), member);
    }
    EXPECT_EQ(MemberKindOf(KIND_RDGRP), KIND_RADIO);
    EXPECT_EQ(MemberKindOf(KIND_SELECT), KIND_OPTION);

    // The designer offers every kind but LabelTx and System, in the table's order.
    std::vector<std::string> offered;
    for (int i = 0; i < kDesignerKindCount; ++i) {
        offered.push_back(DesignerKeyword(i));
        // Index to kind and back must give the same index, so no kind may be offered twice.
        EXPECT_EQ(DesignerIndexOf(DesignerKind(i)), i);
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Label", "Text", "Memo", "Submit", "Check", "RdGrp", "Radio",
                                                 "Select", "Option", "Output", "Image", "Pattern", "Module"}));
    for (const TItemKind k : {KIND_LABELTX, KIND_SYSTEM, KIND_PASSWORD, KIND_NONE}) EXPECT_EQ(DesignerIndexOf(k), -1);
    // These are the first indexes outside the range on either side. -1 is also what
    // DesignerIndexOf returns for a kind not offered, so that result can be passed back and gives
    // KIND_NONE and an empty keyword.
    for (const int i : {-1, kDesignerKindCount}) {
        EXPECT_EQ(DesignerKind(i), KIND_NONE);
        EXPECT_STREQ(DesignerKeyword(i), "");
    }
}

}  // namespace
