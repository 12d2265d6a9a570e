// The client definition file's lines: written and read back, and the files
// the designer wrote read and written again byte for byte.
#include "shared/core/Clt.h"

#include <gtest/gtest.h>

#include "platform/fs/Fs.h"

namespace {

TEST(Clt, WriteThenReadGivesTheSameFile) {
    TCltFile file;
    file.lines.push_back(TCltLine("SYSINFO") << "Guest" << "Guest" << 13);
    file.lines.push_back(TCltLine("Text") << 0 << 1 << "" << "%key" << "表示");
    file.lines.push_back(TCltLine(""));  // an empty line stays a line
    file.AddText("disp\t1\tkey\t\t○");
    const std::string text = WriteClt(file);
    EXPECT_EQ("SYSINFO\tGuest\tGuest\t13\r\nText\t0\t1\t\t%key\t表示\r\n\r\ndisp\t1\tkey\t\t○\r\n", text);
    EXPECT_EQ(file, ReadClt(text));
    EXPECT_TRUE(ReadClt("").lines.empty());
}

TEST(Clt, ValuesKeepTheirLineAndFields) {
    const TCltLine line = TCltLine("Text") << "a\tb" << "c\r\nd";
    EXPECT_EQ("Text\ta b\tc<BR>d\r\n", WriteClt({{line}}));
    // LF alone ends a line too; a missing field reads as empty.
    const TCltFile read = ReadClt("Memo\t0\nLabel");
    ASSERT_EQ(2u, read.lines.size());
    EXPECT_EQ("0", read.lines[0].Field(2));
    EXPECT_EQ("", read.lines[1].Field(2));
    EXPECT_TRUE(read.lines[1].StartsWith("Lab"));
    EXPECT_FALSE(read.lines[1].StartsWith("Labels"));
}

TEST(Clt, NamedFieldsLandWhereTheyAreNumbered) {
    // Set fills the fields before a named one with empty ones and stores a
    // value as << does; a later Set replaces a field.
    TCltLine line(clt::kDisp);
    line.Set(clt::disp::Index, 0).Set(clt::disp::Length, 60).Set(clt::disp::DoubleByte, "○");
    line.Set(clt::disp::Name, "a\tb").Set(clt::disp::Index, 1);
    EXPECT_EQ("disp\t1\t\ta b\t\t\t60\t\t\t○\r\n", WriteClt({{line}}));
    EXPECT_EQ("60", line.Field(clt::disp::Length));
}

TEST(Clt, TheDesignersFilesReadAndWriteAgainUnchanged) {
    for (const char* path : {"/client/testdata/Writer.clt", "/server/front/testdata/demo/User/Guest/DB/Order.clt"}) {
        std::string text;
        ASSERT_TRUE(pfs::ReadFile(std::string(KEL_SOURCE_DIR) + path, text)) << path;
        const TCltFile file = ReadClt(text);
        EXPECT_FALSE(file.lines.empty()) << path;
        EXPECT_EQ(text, WriteClt(file)) << path;
    }
}

}  // namespace
