// The main of test programs that drive windows: as the plain test main (fresh
// private settings and runtime folders per test process), with one
// QApplication made first. Windows go to the offscreen platform unless
// QT_QPA_PLATFORM names another (a person may watch with "xcb").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string MakeTemp(const char* stem) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string config = MakeTemp("kel-config");
    const std::string runtime = MakeTemp("kel-runtime");
    setenv("KELVODRA_CONFIG_DIR", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleMock(&argc, argv);
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
    std::filesystem::remove_all(runtime, ec);
    return rc;
}
