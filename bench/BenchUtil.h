#pragma once
// What every benchmark program needs: timing, the median of runs, the
// process's memory figures and a scratch folder removed at the end.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/Fs.h"

namespace bench {

// Seconds that f() takes.
template <class F>
double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The middle value of the runs (0 for none).
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A field of /proc/self/status given in kB ("VmRSS:", "VmHWM:"), in bytes;
// -1 when it cannot be read.
inline long long StatusBytes(const char* field) {
    std::string status;
    if (!pfs::ReadFile("/proc/self/status", status)) return -1;
    const std::size_t at = status.find(field);
    if (at == std::string::npos) return -1;
    return std::atoll(status.c_str() + at + std::string(field).size()) * 1024;
}

// Starts the peak resident size over from the current one.
inline bool ResetPeak() {
    pfs::File f;
    return f.Open("/proc/self/clear_refs", pfs::OpenMode::Append) == pfs::OpenResult::Ok &&
           f.Write("5", 1);
}

// A fresh folder below the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem)
        : path_((std::filesystem::temp_directory_path() /
                 (stem + "-" + std::to_string(std::random_device()())))
                    .string()) {}
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
