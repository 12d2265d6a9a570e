#include "shared/core/LogCommon.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

struct LogState {
    pfs::File file;
    bool on = false;
    bool detail = false;
    bool failed = false;
    // Whole lines waiting to be written: the first `used` bytes of `buffer`,
    // which only grows, so that a line is copied in without a growing
    // string's bookkeeping for each piece.
    std::string buffer;
    std::size_t used = 0;
    // The time prefix of the last line and the second it belongs to.
    long long stampSecond = -1;
    std::string stamp;
    int tries = 200;
    std::chrono::milliseconds delay{5};

    // A program that ends without CloseLog still keeps its lines.
    ~LogState() { FlushBuffer(); }

    void FlushBuffer() {
        if (used == 0) return;
        if (!failed && file.IsOpen() && !file.Write(buffer.data(), used)) failed = true;
        used = 0;
    }
};

LogState& State() {
    static LogState s;
    return s;
}

const std::string& Stamp(LogState& s) {
    const long long second = SecondTick();
    if (second != s.stampSecond) {
        s.stampSecond = second;
        s.stamp = FormatDateTime("mm/dd hh:nn:ss ", Now());
    }
    return s.stamp;
}

}  // namespace

bool OpenLog(int mode, const std::string& path) {
    LogState& s = State();
    CloseLog();
    // Every run appends without a lock; only emptying the log for a run that
    // rewrites it takes the file's lock, for that moment.
    if (s.file.Open(path, pfs::OpenMode::AppendShared) != pfs::OpenResult::Ok) return false;
    for (int attempt = 1; mode == 1 && attempt <= s.tries; ++attempt) {
        const pfs::OpenResult r = s.file.TruncateLocked();
        if (r == pfs::OpenResult::Ok) break;
        if (r != pfs::OpenResult::Busy || attempt == s.tries) {
            s.file.Close();
            return false;
        }
        std::this_thread::sleep_for(s.delay);
    }
    s.on = true;
    s.failed = false;
    return true;
}

void WriteLogLine(std::string_view text) {
    LogState& s = State();
    if (!s.file.IsOpen() || s.failed) return;
    const std::string& stamp = Stamp(s);
    const std::size_t size = stamp.size() + text.size() + 2;
    if (s.buffer.size() - s.used < size) {
        s.buffer.resize(std::max({2 * s.buffer.size(), s.used + size, kFlushSize}));
    }
    char* at = &s.buffer[s.used];
    std::memcpy(at, stamp.data(), stamp.size());
    at += stamp.size();
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    at[0] = '\r';
    at[1] = '\n';
    s.used += size;
    if (s.used >= kFlushSize) s.FlushBuffer();
}

void LogLine(std::string_view text) {
    if (State().on) WriteLogLine(text);
}

void LogDetail(std::string_view text) {
    if (State().detail) LogLine(text);
}

void CloseLog() {
    LogState& s = State();
    s.FlushBuffer();
    s.file.Close();
    s.on = false;
    s.failed = false;
}

bool IsLogOn() { return State().on; }

void SetOpenLogRetry(int tries, std::chrono::milliseconds delay) {
    State().tries = tries < 1 ? 1 : tries;
    State().delay = delay;
}

void GetOpenLogRetry(int& tries, std::chrono::milliseconds& delay) {
    tries = State().tries;
    delay = State().delay;
}
