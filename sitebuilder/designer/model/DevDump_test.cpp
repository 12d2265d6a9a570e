/*
 * Checks which side of the TRecover snapshot can be dumped before a snapshot, after it and after
 * an undo.
 */
#include "sitebuilder/designer/model/DevDump.h"

#include <gtest/gtest.h>

#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/Recover.h"

namespace {

TEST(DevDump, TheOtherSideOfTheSnapshotIsDumpedOnlyAfterAnUndo) {
    TEntryDoc doc(0);
    doc.Model().glCount = 1;
    doc.Model().arForm[1][FM_TYPE] = "Label";
    doc.Model().curTDNumber = 2;
    TRecover r;
    EXPECT_TRUE(r.DumpSv().empty());
    r.RecoverIn(doc, 1, 0);
    EXPECT_EQ(r.DumpRc().size(), 1u + 6u);  // the head line, cells 0 to 5
    // RecoverIn fills the rc side alone.
    EXPECT_TRUE(r.DumpSv().empty());
    ASSERT_TRUE(r.Undo(doc));
    const std::vector<std::string> sv = r.DumpSv();
    ASSERT_EQ(sv.size(), 1u + 6u);
    EXPECT_EQ(sv[0], "svTDNumber:2  ");
    // The label sits in FM_TYPE, so column 1 is empty.
    EXPECT_EQ(DumpArForm(doc.Model()).front(), "arForm[1][1]]:");
}

}  // namespace
