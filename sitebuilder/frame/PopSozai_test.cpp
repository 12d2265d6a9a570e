/*
 * Checks that an editor record survives the trip through TSozaiEdit's text fields and back, and
 * that type and kind stay separate values. Both tests load the same sample, change fields or
 * selections, and look at what Record returns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shared/core/DateTime.h"
#include "shared/core/TDParm.h"
#include "sitebuilder/frame/PopSozai.h"

namespace {

TArCommon Sample() {
    TArCommon r = ZeroRecord();
    r.AcFolder = 1;
    r.AcINFO = 0;
    r.AcSakujo = 1;
    r.AcType = 2;
    // Type 2 and kind 5 differ on purpose, so a mix-up of the two would show.
    r.AcRenban = 17;
    r.AcExtent = 5;
    r.AcOyaNo = -1;
    r.AcRootNo = 3;
    TryStrToDateTime("2003/04/05 06:07:08", r.AcYMD);
    SetFixedString("ゲスト", r.AcUser);
    SetFixedString("絵.png", r.AcName);
    SetFixedString("Images/旅", r.AcPath);
    SetFixedString("表題", r.AcTitle);
    SetFixedString("説明", r.AcComment);
    SetFixedString("12", r.AcPage);
    return r;
}

}  // namespace

TEST(SozaiEdit, RecordToFieldsToRecordKeepsEveryField) {
    const TArCommon in = Sample();
    TSozaiEdit e;
    e.Load(in);
    EXPECT_EQ("2003/04/05 06:07:08", e.fields.ymd);
    EXPECT_EQ("絵.png", e.fields.name);
    const TArCommon out = e.Record();
    // A byte compare also covers what lies behind each text's end, so those bytes must come back
    // unchanged too.
    EXPECT_EQ(0, std::memcmp(&in, &out, sizeof in));

    // A long title is cut at a character boundary (48 bytes: 24 characters).
    std::string longTitle;
    for (int i = 0; i < 30; ++i) longTitle += "題";
    e.fields.title = "x" + longTitle;
    // "x" takes 1 byte and 23 characters take 46, which makes 47; a 24th would end at byte 49,
    // past the width of 48.
    const std::string cut = FixedText(e.Record().AcTitle);
    EXPECT_EQ(47u, cut.size()) << "half a character left out";
    EXPECT_EQ("x" + longTitle.substr(0, 46), cut);

    // An unreadable date keeps the loaded one; an empty one is none, and no
    // date shows as an empty text.
    e.fields.ymd = "someday";
    EXPECT_EQ(in.AcYMD, e.Record().AcYMD);
    e.fields.ymd = "";
    EXPECT_EQ(0, e.Record().AcYMD);
    e.Load(e.Record());
    EXPECT_EQ("", e.fields.ymd);
}

TEST(SozaiEdit, ChoosingATypeMovesTheKindBoxButNotTheStoredKind) {
    TSozaiEdit e;
    e.Load(Sample());
    e.SelectType(7);
    EXPECT_EQ(7, e.ShownKind());
    EXPECT_EQ(7, e.Record().AcType);
    EXPECT_EQ(5, e.Record().AcExtent);
    e.SelectKind(1);
    // The kind chosen by hand stays 1 although the box now shows 4.
    e.SelectType(4);
    EXPECT_EQ(4, e.ShownKind());
    EXPECT_EQ(1, e.Record().AcExtent);
}
