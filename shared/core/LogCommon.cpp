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

    // The stamp, the text and CR LF, buffered; nothing when the log is not
    // open or a write failed.
    void WriteLine(std::string_view text);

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

void LogState::WriteLine(std::string_view text) {
    if (!file.IsOpen() || failed) return;
    const std::string& prefix = Stamp(*this);
    const std::size_t size = prefix.size() + text.size() + 2;
    if (buffer.size() - used < size) buffer.resize(std::max({2 * buffer.size(), used + size, kFlushSize}));
    char* at = &buffer[used];
    std::memcpy(at, prefix.data(), prefix.size());
    at += prefix.size();
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    at[0] = '\r';
    at[1] = '\n';
    used += size;
    if (used >= kFlushSize) FlushBuffer();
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

void WriteLogLine(std::string_view text) { State().WriteLine(text); }

void LogLine(std::string_view text) {
    LogState& s = State();
    if (s.on) s.WriteLine(text);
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
