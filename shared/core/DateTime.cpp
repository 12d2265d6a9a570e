/*
 * Keeps time as a day count with a fraction and converts it to and from calendar fields, Unix time
 * and text. Decoding goes through Split, which separates whole days from milliseconds, and then
 * through CivilFromDays and TimeOfDay; encoding checks the field ranges before it counts days. Now
 * reads the system clock unless SetClock has installed another one, and the two-digit year rule
 * depends on it too. The parsers pass one index from step to step and set their result only after
 * the whole text has been accepted.
 */
#include "shared/core/DateTime.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <mutex>

#include "platform/encoding/Encoding.h"
#include "shared/core/NumConv.h"

namespace {

constexpr double kMsPerDay = 86400000.0;

std::mutex gClockMutex;
std::function<TDateTime()> gClock;
// Lets Now and SecondTick skip the mutex when no clock is set; gClock itself is read and written
// under gClockMutex.
std::atomic<bool> gHasClock{false};

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, which puts the leap day at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Division rounds towards zero, so negative years are shifted first to get the era below: year
    // -1 gives (-1 - 399) / 400 = -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 and February month 11. The 153 formula gives the days before a month: for
    // April, (153 * 1 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; the last term moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and years that start in March.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999, which gives year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following calendar year.
    y = static_cast<int>(yy + (m <= 2));
}

// 1970-01-01 is day 25569 of the system's count.
constexpr std::int64_t kUnixDay = 25569;

// The fraction counts forward within the day even when the value is negative: -1.25 is day -1
// (1899-12-29) at 06:00.
void Split(TDateTime dt, std::int64_t& days, std::int64_t& ms) {
    days = static_cast<std::int64_t>(dt);  // towards zero, as the date part
    double frac = std::fabs(dt - static_cast<double>(days));
    ms = static_cast<std::int64_t>(std::llround(frac * kMsPerDay));
    // A fraction just below 1 can round up to a full day. The day is already settled, so the time
    // stops at 23:59:59.999 instead of giving hour 24.
    if (ms >= 86400000) ms = 86399999;
}

// The hour, minute, second and millisecond of `ms` into the day.
void TimeOfDay(std::int64_t ms, int& h, int& n, int& s, int& msec) {
    h = static_cast<int>(ms / 3600000);
    n = static_cast<int>(ms / 60000 % 60);
    s = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime SystemNow() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // The local time of a second is looked up once: the log asks for the
    // time of every line.
    thread_local std::time_t lastSecond = -1;
    // The cached value is per thread, so it needs no lock. It holds the whole second; the
    // milliseconds are added on return.
    thread_local TDateTime lastValue = 0;
    if (ts.tv_sec != lastSecond) {
        lastValue = UnixToDateTime(ts.tv_sec, 0);
        lastSecond = ts.tv_sec;
    }
    return lastValue + static_cast<double>(ts.tv_nsec / 1000000) / kMsPerDay;
}

}  // namespace

TDateTime Now() {
    // The common case (no clock set) takes no lock: the log stamps every line.
    if (!gHasClock.load(std::memory_order_acquire)) return SystemNow();
    std::function<TDateTime()> c;
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        // The function is copied under the lock and called outside it, so a clock that itself
        // calls Now or SetClock does not deadlock.
        c = gClock;
    }
    // The copy is empty when the clock was removed between the flag check and the lock.
    return c ? c() : SystemNow();
}

TDateTime Date() { return std::floor(Now()); }

long long SecondTick() {
    if (!gHasClock.load(std::memory_order_acquire)) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME_COARSE, &ts);
        return static_cast<long long>(ts.tv_sec);
    }
    // A clock set by a test: its own seconds, kept apart from the system's.
    return -1 - static_cast<long long>(std::floor(Now() * 86400.0));
}

void SetClock(std::function<TDateTime()> clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    // The flag must be taken before the move below, which leaves `clock` unspecified. A reader
    // that already sees the flag waits for the mutex and then finds the new gClock.
    gHasClock.store(static_cast<bool>(clock), std::memory_order_release);
    gClock = std::move(clock);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also keeps the table index in range.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool TryEncodeDate(int y, int m, int d, TDateTime& out) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    // 1900-01-01 is -25567 days from 1970-01-01, so it becomes 2. `out` is left alone when a field
    // is refused.
    out = static_cast<double>(DaysFromCivil(y, m, d) + kUnixDay);
    return true;
}

bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& out) {
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
    // 18:00 gives 64800000 / 86400000 = 0.75.
    out = ((h * 3600.0 + n * 60.0 + s) * 1000.0 + ms) / kMsPerDay;
    return true;
}

TDateTime EncodeDate(int y, int m, int d) {
    TDateTime t = 0;
    // 0 is also the valid date 1899-12-30; a caller that must tell the two apart needs
    // TryEncodeDate.
    return TryEncodeDate(y, m, d, t) ? t : 0;
}

TDateTime EncodeTime(int h, int n, int s, int ms) {
    TDateTime t = 0;
    return TryEncodeTime(h, n, s, ms, t) ? t : 0;
}

void DecodeDate(TDateTime dt, int& y, int& m, int& d) {
    std::int64_t days, ms;
    Split(dt, days, ms);
    CivilFromDays(days - kUnixDay, y, m, d);
}

void DecodeTime(TDateTime dt, int& h, int& n, int& s, int& msec) {
    std::int64_t days, ms;
    Split(dt, days, ms);
    TimeOfDay(ms, h, n, s, msec);
}

void DecodeDateTime(TDateTime dt, int& y, int& m, int& d, int& h, int& n, int& s, int& msec) {
    std::int64_t days, ms;
    Split(dt, days, ms);
    CivilFromDays(days - kUnixDay, y, m, d);
    TimeOfDay(ms, h, n, s, msec);
}

int DayOfWeek(TDateTime dt) {
    // The remainder is negative before day 0, so 7 is added before the second division. Day 38047
    // leaves 2, and (2 + 7 + 6) % 7 + 1 = 2, a Monday.
    const std::int64_t days = static_cast<std::int64_t>(dt);
    // Day 0 (1899-12-30) was a Saturday (7).
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

TDateTime UnixToDateTime(std::time_t t, long nsec) {
    struct tm lt;
    localtime_r(&t, &lt);
    TDateTime d = EncodeDate(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
    TDateTime tm = 0;
    // A leap second (60) is lowered to 59, because TryEncodeTime would refuse it and leave the
    // time at midnight.
    TryEncodeTime(lt.tm_hour, lt.tm_min, lt.tm_sec > 59 ? 59 : lt.tm_sec,
                  static_cast<int>(nsec / 1000000), tm);
    return d + tm;
}

std::time_t DateTimeToUnix(TDateTime dt) {
    int y, m, d, h, n, s, ms;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, ms);
    struct tm lt = {};
    lt.tm_year = y - 1900;
    lt.tm_mon = m - 1;
    lt.tm_mday = d;
    lt.tm_hour = h;
    lt.tm_min = n;
    lt.tm_sec = s;
    // Lets mktime find out whether summer time applies on that date. Milliseconds are dropped, as
    // struct tm has no field for them.
    lt.tm_isdst = -1;
    return mktime(&lt);
}

// ---- Text --------------------------------------------------------------------

namespace {


// Only the text is folded, so `tok` must be given in lower case.
bool StartsCI(const std::string& s, std::size_t at, const char* tok) {
    for (std::size_t k = 0; tok[k]; ++k) {
        if (at + k >= s.size()) return false;
        char c = s[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tok[k]) return false;
    }
    return true;
}

}  // namespace

std::string FormatDateTime(const std::string& f, TDateTime dt) {
    static const char* const kWeek[] = {"日", "月", "火", "水", "木", "金", "土"};
    int y, m, d, h, n, s, ms;
    DecodeDate(dt, y, m, d);
    DecodeTime(dt, h, n, s, ms);
    std::string out;
    out.reserve(f.size() + 8);
    std::size_t i = 0;
    while (i < f.size()) {
        const unsigned char c = f[i];
        // Tested first because the second byte of a double-byte character may look like a token
        // letter.
        if (enc::IsLeadByte(c) && i + 1 < f.size()) {
            out.append(f, i, 2);
            i += 2;
        } else if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            // Only the same kind of quote closes the text, so the other kind can stand inside it.
            // Without a closing quote the rest of the format is copied.
            while (j < f.size() && f[j] != static_cast<char>(c)) {
                j += (enc::IsLeadByte(f[j]) && j + 1 < f.size()) ? 2 : 1;
            }
            out.append(f, i + 1, (j < f.size() ? j : f.size()) - i - 1);
            i = j < f.size() ? j + 1 : j;
        } else if (StartsCI(f, i, "yyyy")) {
            // Longer tokens must be tested before their own beginnings, or "yyyy" would be read as
            // "yy" twice. The same holds for mm and m, and for dd and d.
            AppendZeroPad(out, y, 4);
            i += 4;
        } else if (StartsCI(f, i, "yy")) {
            AppendZeroPad(out, y % 100, 2);
            i += 2;
        } else if (StartsCI(f, i, "mm")) {
            AppendZeroPad(out, m, 2);
            i += 2;
        } else if (StartsCI(f, i, "m")) {
            AppendZeroPad(out, m, 1);
            i += 1;
        } else if (StartsCI(f, i, "aaa")) {
            out += kWeek[DayOfWeek(dt) - 1];
            i += 3;
        } else if (StartsCI(f, i, "dd")) {
            AppendZeroPad(out, d, 2);
            i += 2;
        } else if (StartsCI(f, i, "d")) {
            AppendZeroPad(out, d, 1);
            i += 1;
        } else if (StartsCI(f, i, "hh")) {
            AppendZeroPad(out, h, 2);
            i += 2;
        } else if (StartsCI(f, i, "nn")) {
            AppendZeroPad(out, n, 2);
            i += 2;
        } else if (StartsCI(f, i, "ss")) {
            AppendZeroPad(out, s, 2);
            i += 2;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

namespace {

// "yyyy/mm/dd" and, with `time`, " hh:nn:ss": FormatDateTime's result for
// those formats, without reading a format (logs write many of them).
std::string FixedDateTimeText(TDateTime dt, bool date, bool time) {
    std::string out;
    // Room for the 19 characters of a date and time with a four-digit year.
    out.reserve(20);
    if (date) {
        int y, m, d;
        DecodeDate(dt, y, m, d);
        AppendZeroPad(out, y, 4);
        out += '/';
        AppendZeroPad(out, m, 2);
        out += '/';
        AppendZeroPad(out, d, 2);
    }
    if (time) {
        int h, n, s, ms;
        DecodeTime(dt, h, n, s, ms);
        if (date) out += ' ';
        AppendZeroPad(out, h, 2);
        out += ':';
        AppendZeroPad(out, n, 2);
        out += ':';
        AppendZeroPad(out, s, 2);
    }
    return out;
}

}  // namespace

std::string DateToStr(TDateTime dt) { return FixedDateTimeText(dt, true, false); }
std::string TimeToStr(TDateTime dt) { return FixedDateTimeText(dt, false, true); }
std::string DateTimeToStr(TDateTime dt) {
    std::int64_t days, ms;
    Split(dt, days, ms);
    // Decided on the rounded milliseconds, so a fraction below half a millisecond shows no time,
    // while half a second after midnight shows " 00:00:00".
    return FixedDateTimeText(dt, true, ms != 0);
}

int ExpandTwoDigitYear(int yy) {
    int cy, cm, cd;
    DecodeDate(Now(), cy, cm, cd);
    const int start = cy - 50;  // first year of the window
    // Places the year in the century of the window's start, then moves it on if it falls before
    // the window. In 2026 the window starts at 1976: 76 stays 1976, while 75 gives 1975 and
    // becomes 2075.
    int y = (start / 100) * 100 + yy;
    if (y < start) y += 100;
    return y;
}

namespace {

// Reads 1..maxDigits ASCII digits at `i`.
inline bool Digits(const std::string& s, std::size_t& i, int maxDigits, int& value, int& count) {
    value = 0;
    count = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && count < maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    // Fails when a further digit follows, so "123" with a limit of 2 is refused and not split into
    // 12 and 3. On failure `i` may already have moved; the callers then give up.
    return count > 0 && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

void SkipBlanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool ParseDate(const std::string& s, std::size_t& i, TDateTime& out) {
    int y, m, d, ny, nm, nd;
    if (!Digits(s, i, 4, y, ny) || i >= s.size() || s[i] != '/') return false;
    ++i;
    if (!Digits(s, i, 2, m, nm) || i >= s.size() || s[i] != '/') return false;
    ++i;
    if (!Digits(s, i, 2, d, nd)) return false;
    // The number of digits decides, not the value: "99" is expanded, while "099" means the year
    // 99.
    if (ny <= 2) y = ExpandTwoDigitYear(y);
    return TryEncodeDate(y, m, d, out);
}

bool ParseTime(const std::string& s, std::size_t& i, TDateTime& out) {
    int h, n, sec = 0, c;
    if (!Digits(s, i, 2, h, c) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!Digits(s, i, 2, n, c)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!Digits(s, i, 2, sec, c)) return false;
    }
    // The range check happens here: "25:00" has the right form but is refused.
    return TryEncodeTime(h, n, sec, 0, out);
}

}  // namespace

bool TryStrToDateTime(const std::string& s, TDateTime& out) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    TDateTime d = 0, t = 0;
    if (!ParseDate(s, i, d)) return false;
    const std::size_t afterDate = i;
    SkipBlanks(s, i);
    if (i < s.size()) {
        // Text right after the date without a blank is refused, as in "2004/3/7x".
        if (i == afterDate || !ParseTime(s, i, t)) return false;
        SkipBlanks(s, i);
        if (i < s.size()) return false;
    }
    out = d + t;
    return true;
}

bool TryStrToDate(const std::string& s, TDateTime& out) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    TDateTime d = 0;
    if (!ParseDate(s, i, d)) return false;
    SkipBlanks(s, i);
    // Anything left over is refused, including a valid time.
    if (i < s.size()) return false;
    out = d;
    return true;
}

bool TryStrToTime(const std::string& s, TDateTime& out) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    TDateTime t = 0;
    if (!ParseTime(s, i, t)) return false;
    SkipBlanks(s, i);
    if (i < s.size()) return false;
    out = t;
    return true;
}
