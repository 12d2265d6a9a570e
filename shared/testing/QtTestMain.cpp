// The main of test programs that drive windows: as the plain test main (fresh
// private settings and runtime folders per process, settings per test), with one
// QApplication made first. Windows go to the offscreen platform unless
// QT_QPA_PLATFORM names another (a person may watch with "xcb").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "shared/testing/TestEnv.h"

int main(int argc, char** argv) {
    kel::TestFolders folders;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new kel::SettingsPerTest);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
