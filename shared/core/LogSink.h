#pragma once
// Where a unit of the shared library sends its log lines. Until a program
// sets a destination (its log file or log window), lines go to standard
// error as UTF-8.
#include <functional>
#include <string>

class TLogSink {
public:
    using Fn = std::function<void(const std::string&)>;

    void Set(Fn fn) { fn_ = std::move(fn); }
    void Write(const std::string& line) const;

private:
    Fn fn_;
};
