// The layout computation on the fixture entry Guest/Order and on small
// hand-made entries, with a fixed-width text measurer.
#include <gtest/gtest.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/FuTable.h"

namespace {

const std::string kFixture = KEL_TESTDATA "/root";

class Layout : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "root";
    TFixedMeasurer measurer;

    void SetUp() override {
        const std::string entryDir = root + "/User/Guest/Entry";
        pfs::MakeDirs(entryDir);
        pfs::MakeDirs(root + "/User/Guest/Images");
        pfs::MakeDirs(root + "/Pattern");
        pfs::MakeDirs(root + "/User/Sys/Module");
        for (const char* f : {"Order.ent", "Order.ess"})
            ASSERT_TRUE(pfs::CopyFile(kFixture + "/User/Guest/Entry/" + f, entryDir + "/" + f));
        ASSERT_TRUE(pfs::CopyFile(kFixture + "/Pattern/pat1.ent", root + "/Pattern/pat1.ent"));
        ASSERT_TRUE(pfs::CopyFile(kFixture + "/User/Sys/Module/mod1.ent", root + "/User/Sys/Module/mod1.ent"));
        SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    }
    void ReadOrder(TEntryDoc& doc) {
        std::string message;
        ASSERT_TRUE(doc.EntryRead("Guest", "Order", message)) << message;
    }
    void Inputs(TDesignLayout& l) {
        l.in.imageDir = root + "/User/Guest/Images";
        l.in.dataDir = root + "/User/Guest/Data";
    }
};

// A model of `n` items of one kind (columns 2, 4, 5, 6, 8, 9 as given).
struct Row {
    const char* kind;
    const char* value;
    const char* init;
    const char* cont;
    const char* row;
    const char* column;
};
TEntryModel Make(const std::vector<Row>& rows) {
    TEntryModel m;
    m.glCount = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TArFormData& r = m.arForm[i + 1];
        r[FM_TYPE] = rows[i].kind;
        r[FM_VALUE] = rows[i].value;
        r[FM_INIT] = rows[i].init;
        r[FM_CONT] = rows[i].cont;
        r[FM_GYOU] = rows[i].row;
        r[FM_RETSU] = rows[i].column;
    }
    m.curTDNumber = 0;
    return m;
}

TEST_F(Layout, GoldenDumpOfTheFixture) {
    TEntryDoc doc(0);
    ReadOrder(doc);
    TDesignLayout a(doc.model, measurer);
    Inputs(a);
    ASSERT_TRUE(a.Designlayout());
    const std::string dump = DumpLayout(a.Result());
    // The golden file is UTF-8 so that it can be read.
    std::string golden;
    ASSERT_TRUE(pfs::ReadFile(KEL_TESTDATA "/Order.layout", golden));
    EXPECT_EQ(golden, enc::ToUtf8Lossy(dump)) << enc::ToUtf8Lossy(dump);
    // A second computation over the same model gives the same result.
    ASSERT_TRUE(a.Designlayout());
    EXPECT_EQ(dump, DumpLayout(a.Result()));
}

}  // namespace
