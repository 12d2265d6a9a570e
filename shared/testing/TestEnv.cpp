/*
 * Points environment variables at fresh temporary folders and restores the earlier values when the
 * objects go, so a test's settings folder can nest inside the process's.
 */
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

// path_ is declared before env_, so the folder exists before the variable names it.
EnvFolder::EnvFolder(const char* name, const char* stem) : path_(MakeTemp(stem)), env_(name, path_) {}

EnvFolder::~EnvFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TestFolders::TestFolders()
    : config_("KELVODRA_CONFIG_DIR", "kel-config"), runtime_("XDG_RUNTIME_DIR", "kel-runtime") {}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied because setenv may invalidate getenv's pointer; had_ tells an empty
    // value from an unset one.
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

void SettingsPerTest::OnTestStart(const testing::TestInfo&) {
    settings_ = std::make_unique<EnvFolder>("KELVODRA_CONFIG_DIR", "kel-config");
}

// Destroying the folder object also makes the variable name the process's own folder again.
void SettingsPerTest::OnTestEnd(const testing::TestInfo&) { settings_.reset(); }

}  // namespace kel
