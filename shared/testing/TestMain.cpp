// The main of every test program: each test process gets fresh, private
// settings and runtime folders, so no test touches a person's settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    testing::InitGoogleMock(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(config, ec);
    std::filesystem::remove_all(runtime, ec);
    return rc;
}
