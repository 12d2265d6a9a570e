#pragma once
// The private folders every test process gets: fresh settings
// (KELVODRA_CONFIG_DIR) and runtime (XDG_RUNTIME_DIR) folders, set in the
// environment while the object lives and removed with it, so no test touches
// a person's settings.
#include <string>

namespace kel {

class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

private:
    std::string config_, runtime_;
};

// Sets an environment variable for one test and restores it (or removes it
// when it was not set) when the object goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace kel
