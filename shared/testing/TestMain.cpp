// The main of every test program: the process and each of its tests get
// fresh, private settings and runtime folders, so no test touches a person's
// settings or another test's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/testing/TestEnv.h"

int main(int argc, char** argv) {
    kel::TestFolders folders;
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new kel::FoldersPerTest);
    return RUN_ALL_TESTS();
}
