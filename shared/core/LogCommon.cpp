#include "shared/core/LogCommon.h"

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
    std::string buffer;
    // The time prefix of the last line and the second it belongs to.
    long long stampSecond = -1;
    std::string stamp;
    int tries = 200;
    std::chrono::milliseconds delay{5};

    // A program that ends without CloseLog still keeps its lines.
    ~LogState() { FlushBuffer(); }

    void FlushBuffer() {
        if (buffer.empty()) return;
        if (!failed && file.IsOpen() && !file.Write(buffer)) failed = true;
        buffer.clear();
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
    s.buffer += Stamp(s);
    s.buffer += text;
    s.buffer += "\r\n";
    if (s.buffer.size() >= kFlushSize) s.FlushBuffer();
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
