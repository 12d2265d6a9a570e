#include "shared/testing/TestEnv.h"

#include <cstdlib>
#include <filesystem>

namespace kel {
namespace {

std::string MakeTemp(const char* stem) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

}  // namespace

TestFolders::TestFolders()
    : config_(MakeTemp("kel-config")),
      runtime_(MakeTemp("kel-runtime")),
      configEnv_("KELVODRA_CONFIG_DIR", config_),
      runtimeEnv_("XDG_RUNTIME_DIR", runtime_) {}

TestFolders::~TestFolders() {
    std::error_code ec;
    std::filesystem::remove_all(config_, ec);
    std::filesystem::remove_all(runtime_, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) {
        setenv(name_, old_.c_str(), 1);
    } else {
        unsetenv(name_);
    }
}

void FoldersPerTest::OnTestStart(const testing::TestInfo&) {
    folders_ = std::make_unique<TestFolders>();
}

void FoldersPerTest::OnTestEnd(const testing::TestInfo&) { folders_.reset(); }

}  // namespace kel
