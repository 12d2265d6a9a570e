// The main of every test program: the process gets fresh, private settings
// and runtime folders and each test fresh settings, so no test touches a
// person's settings or another test's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/testing/TestEnv.h"

int main(int argc, char** argv) {
    kel::TestFolders folders;
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new kel::SettingsPerTest);
    return RUN_ALL_TESTS();
}
