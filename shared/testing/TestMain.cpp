// The main of every test program: each test process gets fresh, private
// settings and runtime folders, so no test touches a person's settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shared/testing/TestEnv.h"

int main(int argc, char** argv) {
    kel::TestFolders folders;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
