#include "shared/core/SetupDat.h"

#include <gtest/gtest.h>

#include "shared/testing/TempDir.h"

TEST(SetupDat, KeysValuesAndLineEnds) {
    kel::TempDir dir;
    // CR LF and LF alone; a later line wins; the value is the rest of the line
    // after the first TAB; keys are exact; a line without TAB is skipped. "表"
    // ends in the byte 0x5C and stays as it is.
    kel::WriteBytes(dir / "Setup.dat",
                    "ROOT\t/srv/表\r\nUSERDIR\t/x\nUSERDIR\t/srv/kel/User\r\nroot\tlower\r\n"
                    "HOST\th\tt\r\nnoise\r\nCGIPATH\t\r\nPGMENTRY\tbn/Mordaunt.exe");
    TSetupDat s;
    std::string err;
    ASSERT_TRUE(s.Read(dir.path(), &err)) << err;
    EXPECT_EQ(s.Value("ROOT"), "/srv/表");
    EXPECT_EQ(s.Value("USERDIR"), "/srv/kel/User");
    EXPECT_EQ(s.Value("root"), "lower");
    EXPECT_EQ(s.Value("HOST"), "h\tt");
    EXPECT_EQ(s.Value("noise"), "");
    EXPECT_EQ(s.Value("CGIPATH"), "");
    EXPECT_EQ(s.Value("PGMENTRY"), "bn/Mordaunt.exe");  // a last line without its end

    // The absolute-path step: a relative or missing path is empty.
    EXPECT_EQ(s.PathValue("ROOT"), "/srv/表");
    EXPECT_EQ(s.PathValue("PGMENTRY"), "");
    EXPECT_EQ(s.PathValue("NAMAZU"), "");

    // A folder without the file: false, and nothing is left of the last read.
    kel::TempDir empty;
    EXPECT_FALSE(s.Read(empty.path(), &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(s.Value("ROOT"), "");
}
