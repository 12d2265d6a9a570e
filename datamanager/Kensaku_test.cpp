// The page "検索・編集" free of widgets: keyword reading, record editing through
// the text record database, the item edit window's text, the entry's data
// names and the checks, on small files in a temporary root.
#include <gtest/gtest.h>

#include "datamanager/DmEntry.h"
#include "datamanager/Henkan.h"
#include "datamanager/Kensaku.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/pgTextDB.h"
#include "shared/testing/TempDir.h"

namespace {

using namespace tolvane;

// The sample order entry of the record client's browser test, and the record
// the browser registered through it.
const std::string kOrderExt = KEL_SOURCE_DIR "/client/testdata/browser/Order.ext";
const std::string kOrderRecord = "0003\t鈴木一郎\tぶどう\t12\t250\t玄関前に<BR>置いてください\tギフト包装";

class Kensaku : public testing::Test {
protected:
    kel::TempDir tmp;
    std::string data;
    TKensakuModel m;
    std::vector<std::string> logged;
    void SetUp() override {
        SetTextDBCount(kTextRecordSlot);
        SetEntryRoots(tmp.path(), tmp / "User", tmp / "User/Sys/Module");
        data = tmp / "User/Guest/Data";
        pfs::MakeDirs(data);
        pfs::MakeDirs(tmp / "User/Guest/Entry");
        m.userRoot = tmp / "User";
        m.logWindow = [this](const std::string& line) { logged.push_back(line); };
        ResetEntryLayout();
    }
    void Read(const std::string& name, const std::string& keywords = "") {
        std::string message, path;
        int count = 0;
        ASSERT_TRUE(m.DataRead("Guest", name, keywords, message, path, count)) << message;
    }
};

TEST_F(Kensaku, KeywordsAndOrAndEmptyKeywords) {
    kel::WriteBytes(data + "/Shop.dat",
                    "0001\t東京\t大阪\r\n0002\t東京\r\n0003\t大阪\r\n0004\t名古屋\r\n");
    struct { const char* keywords; bool orMode; std::vector<std::string> keys; } cases[] = {
        {"東京 大阪", false, {"0001"}},
        {"東京 大阪", true, {"0001", "0002", "0003"}},
        {"東京  大阪", false, {}},
        {"東京 ", false, {}},
        {"", false, {"0001", "0002", "0003", "0004"}},
    };
    for (const auto& c : cases) {
        m.orMode = c.orMode;
        Read("Shop", c.keywords);
        std::vector<std::string> keys;
        for (const std::string& line : m.ListIchiran) keys.push_back(line.substr(0, 4));
        EXPECT_EQ(keys, c.keys) << c.keywords << " or:" << c.orMode;
    }
    std::string message, path;
    int count = 7;
    EXPECT_FALSE(m.DataRead("Guest", "None", "", message, path, count));
    EXPECT_EQ(message, "Not Exists:" + data + "/None.dat");
    EXPECT_FALSE(m.DataRead("Guest", "../Shop", "", message, path, count));
}

TEST_F(Kensaku, ChangeNewAndDeleteThroughTheRecordDatabase) {
    const std::string file = data + "/Shop.dat";
    kel::WriteBytes(file, "0001\tapple\t100\t\r\n0003\tpear\t\r\nabc\tx\r\n0005\tplum\r\n");
    Read("Shop", "e");  // apple and pear; 0005 is hidden by the filter
    ASSERT_EQ(m.ListIchiran.size(), 2u);
    EXPECT_FALSE(m.descending);

    // A trailing empty field is not listed and not written back.
    m.SelectRecord(0);
    EXPECT_EQ(m.ListEdit, (std::vector<std::string>{"0001", "apple", "100"}));
    std::string text, message;
    ASSERT_TRUE(m.SelectField(1, text));
    EXPECT_EQ(text, "apple");
    ASSERT_TRUE(m.TakeField("green\tapple"));
    ASSERT_TRUE(m.SaveTextRecord(kTextDBChange, message)) << message;
    EXPECT_EQ(kel::ReadBytes(file), "0001\tgreen apple\t100\r\n0003\tpear\t\r\n0005\tplum\r\nabc\tx\r\n");

    // A new record: the highest key of the whole file + 1, not of the list.
    ASSERT_TRUE(m.SaveTextRecord(kTextDBInsert, message)) << message;
    EXPECT_EQ(m.ListIchiran.back(), "0006\tgreen apple\t100");
    EXPECT_NE(kel::ReadBytes(file).find("0006\tgreen apple\t100\r\n"), std::string::npos);

    m.SelectRecord(1);
    ASSERT_TRUE(m.DeleteTextRecord(message)) << message;
    EXPECT_EQ(message, "削除完了 : 1 件");
    EXPECT_EQ(kel::ReadBytes(file).find("0003"), std::string::npos);
    EXPECT_EQ(m.ListIchiran.size(), 2u);
    m.SelectRecord(-1);
    EXPECT_FALSE(m.DeleteTextRecord(message));

    // Keys 0001, 0003 and abc give 0004.
    kel::WriteBytes(file, "0001\ta\r\n0003\tb\r\nabc\tc\r\n");
    Read("Shop");
    m.SelectRecord(0);
    ASSERT_TRUE(m.SaveTextRecord(kTextDBInsert, message)) << message;
    EXPECT_EQ(m.ListIchiran.back(), "0004\ta");
}

TEST_F(Kensaku, DescendingFileGetsTheNewRecordOnTop) {
    const std::string file = data + "/Desc.dat";
    kel::WriteBytes(file, "0002\tb\r\n0001\ta\r\n");
    Read("Desc");
    EXPECT_TRUE(m.descending);
    m.SelectRecord(1);
    std::string message;
    ASSERT_TRUE(m.SaveTextRecord(kTextDBInsert, message)) << message;
    EXPECT_EQ(m.ListIchiran.front(), "0003\ta");
    EXPECT_EQ(kel::ReadBytes(file), "0003\ta\r\n0002\tb\r\n0001\ta\r\n");
}

TEST_F(Kensaku, ItemEditWindowShowsMarkersAsLinesAndStoresBR) {
    struct { const char* field; std::vector<std::string> lines; const char* stored; } cases[] = {
        {"a#$%b", {"a", "b"}, "a<BR>b"},
        {"c<br>d", {"c", "d"}, "c<BR>d"},
        {"one", {"one"}, "one"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = KoumokuLines(c.field);
        EXPECT_EQ(lines, c.lines) << c.field;
        std::string memo;
        for (std::size_t i = 0; i < lines.size(); ++i) memo += (i ? "\n" : "") + lines[i];
        EXPECT_EQ(KoumokuField(memo), c.stored) << c.field;
    }
}

TEST_F(Kensaku, EntryDataNamesAndChecksOfTheListedRecords) {
    kel::WriteBytes(tmp / "User/Guest/Entry/Order.ext", kel::ReadBytes(kOrderExt));
    std::vector<std::string> names;
    int radio = -1;
    std::string message;
    ASSERT_TRUE(m.EntryKaiseki("Guest", "Order", names, radio, message)) << message;
    EXPECT_EQ(names, std::vector<std::string>{"Order"});
    EXPECT_EQ(radio, 0);
    // An entry without data-file items keeps its records in <entry>.dat, as
    // the server program does.
    kel::WriteBytes(tmp / "User/Guest/Entry/Bare.ext", "001\tText\t\t%a\t\t\t1\t1\t1\t\t%a\r\n");
    radio = 2;
    ASSERT_TRUE(m.EntryKaiseki("Guest", "Bare", names, radio, message)) << message;
    EXPECT_EQ(names, std::vector<std::string>{"Bare"});
    EXPECT_EQ(radio, 0);
    EXPECT_FALSE(m.EntryKaiseki("Guest", "None", names, radio, message));
    EXPECT_EQ(message, "エントリ 該当無し None");

    // The record the browser registered passes; a quantity that is no number
    // fails; only the first `limit` records are checked.
    std::string file = kOrderRecord + "\r\n";
    for (int i = 4; i <= 12; ++i)
        file += "00" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\t名\tぶどう\t" +
                (i == 5 ? "abc" : "1") + "\t250\t\t\r\n";
    kel::WriteBytes(data + "/Order.dat", file);
    Read("Order");
    ASSERT_EQ(m.ListIchiran.size(), 10u);
    int failures = -1;
    ASSERT_TRUE(m.Check("Guest", "Order", 1, failures, message)) << message;
    EXPECT_EQ(failures, 0) << (logged.empty() ? "" : logged[0]);
    // Each field in its own item: the key in %key (3), then %name, %item,
    // %qty, %price, %note and %gift; the picture holds no record field.
    EXPECT_EQ(m.arData, (std::vector<int>{3, 4, 5, 6, 7, 9, 14}));
    EXPECT_EQ(message, "チェック完了 :1 件 ()");
    ASSERT_TRUE(m.Check("Guest", "Order", 3, failures, message)) << message;
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].rfind("[0005] %qty / ", 0), 0u) << logged[0];
    EXPECT_EQ(message.rfind("チェック完了 :3 件 (", 0), 0u) << message;
}

}  // namespace
