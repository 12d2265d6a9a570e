#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kel {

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

// Fresh private settings (KELVODRA_CONFIG_DIR) and runtime (XDG_RUNTIME_DIR)
// folders, set in the environment while the object lives and removed with it
// (the environment is restored), so no test touches a person's settings.
class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

private:
    std::string config_, runtime_;
    ScopedEnv configEnv_, runtimeEnv_;
};

// Gives every test its own TestFolders, from before its fixture is made until
// after it is gone, so tests that share a process see what a process of
// their own would.
class FoldersPerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

private:
    std::unique_ptr<TestFolders> folders_;
};

}  // namespace kel
