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

TestFolders::TestFolders() : config_(MakeTemp("kel-config")), runtime_(MakeTemp("kel-runtime")) {
    setenv("KELVODRA_CONFIG_DIR", config_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
}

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

}  // namespace kel
