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

// A fresh temporary folder named in the environment variable <name> while
// the object lives; removed with it, and the variable restored.
class EnvFolder {
public:
    EnvFolder(const char* name, const char* stem);
    ~EnvFolder();
    EnvFolder(const EnvFolder&) = delete;
    EnvFolder& operator=(const EnvFolder&) = delete;

private:
    std::string path_;
    ScopedEnv env_;
};

// The private folders of a test process: fresh settings (KELVODRA_CONFIG_DIR)
// and runtime (XDG_RUNTIME_DIR) folders, so no test touches a person's
// settings, sockets or lock files.
class TestFolders {
public:
    TestFolders();

private:
    EnvFolder config_, runtime_;
};

// Gives every test a fresh settings folder of its own, from before its
// fixture is made until after it is gone, so tests that share a process see
// the settings a process of their own would. The runtime folder stays the
// process's: the database engine keeps its lock folder for the process.
class SettingsPerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override;
    void OnTestEnd(const testing::TestInfo&) override;

private:
    std::unique_ptr<EnvFolder> settings_;
};

}  // namespace kel
