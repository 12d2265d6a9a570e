#pragma once
// Test helper: the time a step took, for the generous "does not hang" bounds
// of tests (speed itself is measured in bench/, never in a test).
#include <chrono>

namespace kel {

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void Restart() { start_ = std::chrono::steady_clock::now(); }
    // Whole milliseconds since the start (or the last Restart).
    long long Ms() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace kel
