// The server's settings file "Setup.dat".
#include <gtest/gtest.h>

#include <string>

#include "server/front/ServerSettings.h"
#include "shared/testing/TempDir.h"

namespace front {
namespace {

// ROOT and USERDIR must be absolute paths; without them no request is served.
TEST(FrontSettings, RootAndUserFolderAreAbsolute) {
    kel::TempDir dir;
    TServerSettings s;
    std::string msg;
    // The fresh folder has no setup file yet, which gives a different message from a file with bad
    // contents.
    EXPECT_FALSE(ReadServerSettings(dir.path(), s, msg));
    EXPECT_EQ(msg, "システム設定ファイルが見つかりません: Setup.dat");
    // In turn: USERDIR missing, ROOT missing, ROOT relative, USERDIR relative. One bad folder is
    // enough to refuse the file.
    for (const char* bad : {"ROOT\t/r\r\n", "USERDIR\t/r/User\r\n", "ROOT\tr\r\nUSERDIR\t/r/User\r\n",
                            "ROOT\t/r\r\nUSERDIR\tr/User\r\n"}) {
        kel::WriteBytes(dir / "Setup.dat", bad);
        // Emptied so that the message of the previous case cannot satisfy the comparison.
        msg.clear();
        EXPECT_FALSE(ReadServerSettings(dir.path(), s, msg)) << bad;
        EXPECT_EQ(msg, "Setup.dat の ROOT または USERDIR がないか、絶対パスではありません") << bad;
    }
    // The first line ends in LF alone and the others in CR LF; neither may remain in a value.
    kel::WriteBytes(dir / "Setup.dat", "ROOT\t/r\nUSERDIR\t/r/User\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n");
    ASSERT_TRUE(ReadServerSettings(dir.path(), s, msg)) << msg;
    EXPECT_EQ(s.home, dir.path());
    EXPECT_EQ(s.ROOT, "/r");
    EXPECT_EQ(s.USERDIR, "/r/User");
    EXPECT_EQ(s.PGMENTRY, "/bn/Mordaunt.exe");
}

}  // namespace
}  // namespace front
