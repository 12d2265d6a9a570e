// Whole runs of Quillet over entries with calculated columns, sums,
// record expansion and sorted lists, compared with golden fragments in
// testdata/golden (the output file with each CR written as a line end).
// KEL_UPDATE_GOLDEN=1 rewrites the golden files from the runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/entry/Quillet.h"
#include "server/entry/QuilletFixture.h"

namespace quillet {
namespace {

class QuilletCalcTest : public QuilletFixture {
protected:
    std::vector<std::string> Args(const std::string& entryArg = "shop") const {
        return {"/bn/Mordaunt.exe", "taro", "master", entryArg, "Tmp/out.htm", "shop.dat", "shop",
                "next", "1", "-1", "0", "0", "880", "-0", "-0", "", ""};
    }
    void Entry(const std::string& body) { kel::WriteBytes(entryDir + "/shop.ext", body); }
    // Runs and returns the output file with "\r" made "\n".
    std::string Run(const std::vector<std::string>& args) {
        TRunState rs = State(args);
        EXPECT_EQ(RunQuillet(rs), 0);
        std::string out = kel::ReadBytes(root + "/Tmp/out.htm");
        for (char& c : out)
            if (c == '\r') c = '\n';
        return out;
    }
    void Golden(const std::string& name, const std::string& out) {
        const std::string path = std::string(KEL_TESTDATA) + "/golden/calc/" + name;
        const char* update = std::getenv("KEL_UPDATE_GOLDEN");
        if (update && *update == '1') {
            ASSERT_TRUE(pfs::MakeDirs(std::string(KEL_TESTDATA) + "/golden/calc"));
            kel::WriteBytes(path, out);
        }
        EXPECT_EQ(out, kel::ReadBytes(path)) << name;
    }
    // Each record's line of an output: "key<br>price<br>quantity<br><b>total</b>",
    // in page order.
    static std::vector<std::string> Rows(const std::string& out) {
        std::vector<std::string> rows;
        std::size_t at = 0;
        for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = out.substr(at, end - at);
            if (line.size() > 8 && line.compare(4, 4, "<br>") == 0) rows.push_back(line);
        }
        return rows;
    }
    // Items 1 to 3 carry the record fields (key, price, quantity); item 4 is
    // price * quantity (in bold), all written outside tables, one line per
    // record.
    static std::string CalcItems() {
        return ItemLine(1, {{2, "Output"}, {4, "%key"}, {7, "0"}, {8, "0"}, {11, "%key"}}) +
               ItemLine(2, {{2, "Output"}, {4, "%price"}, {6, "br"}, {7, "0"}, {8, "0"}, {11, "%price"}}) +
               ItemLine(3, {{2, "Output"}, {4, "%qty"}, {6, "br"}, {7, "0"}, {8, "0"}, {11, "%qty"}}) +
               ItemLine(4, {{2, "Output"}, {4, "$02 * $03"}, {6, "br;b"}, {7, "300"}, {8, "0"}});
    }

};

TEST_F(QuilletCalcTest, CalculatedColumn) {
    Entry(CalcItems() + "GNUM\t0\t1\t3\r\n");
    kel::WriteBytes(dataDir + "/shop.dat", "0001\t120\t3\r\n0002\t1.5\t4\r\n0003\tabc\t2\r\n");
    const std::string out = Run(Args());
    Golden("calc_column.htm", out);
    // A text that is no number fails the calculation: the fixed text shows,
    // never the expression with the record's values in it.
    EXPECT_EQ(Rows(out), (std::vector<std::string>{"0001<br>120<br>3<br><b>360</b>", "0002<br>1.5<br>4<br><b>6</b>",
                                                   "0003<br>abc<br>2<br><b>演算エラー</b>"}));
}

TEST_F(QuilletCalcTest, SumsFooter) {
    Entry(CalcItems() + ItemLine(5, {{2, "Output"}, {3, "#ccccff"}, {4, "件数"}, {7, "383"}}) +
          ItemLine(6, {{2, "Output"}, {3, "#eeeeee"}, {4, "合計@3;@2;計"}, {7, "384"}}) +
          "GNUM\t0\t1\t3\r\n");
    kel::WriteBytes(dataDir + "/shop.dat", "0001\t120\t3\r\n0002\t80\t-10\r\n0003\tx\t2\r\n");
    const std::string out = Run(Args());
    EXPECT_NE(out.find("<th><b>合計-5</b></th>\n<th><b>200</b></th>\n<th><b>計</b></th>"), std::string::npos)
        << out;
    Golden("sums_footer.htm", out);

    // An "841" item that is not "on": no calculation, no sums.
    Entry(CalcItems() + ItemLine(5, {{2, "Output"}, {4, "件数"}, {7, "383"}}) +
          ItemLine(6, {{2, "Output"}, {4, "合計@3;@2;計"}, {7, "384"}}) +
          ItemLine(7, {{2, "Check"}, {4, "off"}, {7, "841"}, {13, "on"}}) + "GNUM\t0\t1\t3\r\n");
    const std::string off = Run(Args());
    EXPECT_NE(off.find("<th><b>合計0</b></th>\n<th><b>0</b></th>"), std::string::npos) << off;
}

// Argument 4 "shop;0012" or "shop;ALL": the master data file named by the
// entry's second "800" item, in the folder of argument 3.
TEST_F(QuilletCalcTest, RecordExpansion) {
    Entry(CalcItems() + ItemLine(5, {{2, "System"}, {4, "shop"}, {7, "800"}}) +
          ItemLine(6, {{2, "System"}, {4, "items"}, {7, "800"}}) + "GNUM\t0\t1\t3\r\n");
    kel::WriteBytes(dataDir + "/shop.dat", "0001\t120\t3\r\n0002\t80\t\r\n");
    ASSERT_TRUE(pfs::MakeDirs(root + "/master"));
    kel::WriteBytes(root + "/master/items.dat",
                    "0011\tA\t@#\t1|3`7\t2|3`1\r\n"
                    "0012\tB\t@#\t2|3`5\r\n");
    const std::string one = Run(Args("shop;0012"));
    Golden("expand_0012.htm", one);
    // Record 0002 has no quantity: item 0012 of the master gives 5.
    EXPECT_EQ(Rows(one), (std::vector<std::string>{"0001<br>120<br>3<br><b>360</b>", "0002<br>80<br>5<br><b>400</b>"}));
    const std::string all = Run(Args("shop;ALL"));
    Golden("expand_all.htm", all);
    const std::string none = Run(Args("shop;0099"));
    EXPECT_NE(none.find("データが見つかりません : </b></font> 0099<br>"), std::string::npos) << none;
}

// Five records sorted by field 3, three to a page: the second page starts
// after the last record of the first.
TEST_F(QuilletCalcTest, SortedListOverTwoPages) {
    Entry(CalcItems() + ItemLine(5, {{2, "System"}, {4, "3"}, {7, "820"}}) + "GNUM\t0\t1\t3\r\n");
    kel::WriteBytes(dataDir + "/shop.dat",
                    "0001\t10\t5\r\n0002\t20\t3\r\n0003\t30\t1\r\n0004\t40\t4\r\n0005\t50\t2\r\n");
    std::vector<std::string> a = Args();
    a[10] = "3";
    const std::string first = Run(a);
    Golden("sorted_page1.htm", first);
    EXPECT_EQ(Rows(first), (std::vector<std::string>{"0003<br>30<br>1<br><b>30</b>", "0005<br>50<br>2<br><b>100</b>",
                                                     "0002<br>20<br>3<br><b>60</b>"}));
    EXPECT_NE(first.find("name=\"Submit:next-0002\""), std::string::npos) << first;
    a[9] = "0002";
    const std::string second = Run(a);
    Golden("sorted_page2.htm", second);
    EXPECT_EQ(Rows(second), (std::vector<std::string>{"0004<br>40<br>4<br><b>160</b>", "0001<br>10<br>5<br><b>50</b>"}));
    EXPECT_EQ(second.find("Submit:next"), std::string::npos) << second;
    a[12] = "881";  // last entry first
    a[9] = "-1";
    const std::string reverse = Run(a);
    EXPECT_LT(reverse.find("0001"), reverse.find("0004")) << reverse;
}

}  // namespace
}  // namespace quillet
