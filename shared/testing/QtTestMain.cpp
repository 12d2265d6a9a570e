// The main of test programs that drive windows: as the plain test main (fresh
// private settings and runtime folders per process, settings per test), with one
// QApplication made first. Windows go to the offscreen platform unless
// QT_QPA_PLATFORM names another (a person may watch with "xcb").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "shared/testing/TestEnv.h"

namespace {

// Every test starts with no mouse button held. A synthesized press whose
// release went to a window that had gone, or to one shown by the press
// itself, leaves the button down in the application's pointer state, and
// the next test's moves would then be drags.
class ReleaseButtonsPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (held == Qt::NoButton) return;
        QWidget pad;
        pad.resize(10, 10);
        pad.show();
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b) QTest::mouseRelease(pad.windowHandle(), b, {}, QPoint(5, 5));
    }
};

}  // namespace

int main(int argc, char** argv) {
    kel::TestFolders folders;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new kel::SettingsPerTest);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ReleaseButtonsPerTest);
    return RUN_ALL_TESTS();
}
