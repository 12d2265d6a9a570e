#include "server/front/LoginLimits.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/secret/Crypto.h"
#include "server/front/WindowLimit.h"
#include "shared/core/DateTime.h"
#include "shared/core/NumConv.h"

namespace front {

const char* const kLoginTableFile = "Mordaunt-logins.tbl";
const char* const kLoginLogFile = "Login.log";

namespace {

// A slot: the 32 hexadecimal digits of what it counts, TAB, the failures
// (4 digits), TAB, the time of the first (12 digits), CR LF. A slot past
// the end of the file, or of any other text, is free.
constexpr std::size_t kSlotSize = 52;
constexpr std::size_t kDigestDigits = 32;
// The table's two parts (addresses, then IDs), and the slots one count may
// use: kProbes in a row from where its digest points.
constexpr long kPartSlots = 1024;
constexpr long kProbes = 8;
constexpr int kOpenAttempts = 200;  // 10 ms apart

struct TSlot {
    std::string digest;  // empty: free
    int failures = 0;
    long long first = 0;
};

// The failures a slot holds at `now` (0 once its window has passed).
int Live(const TSlot& s, std::time_t now) {
    return !s.digest.empty() && s.first > static_cast<long long>(now) - kLoginWindow ? s.failures : 0;
}

TSlot ParseSlot(const std::string& text) {
    TSlot s;
    long long n = 0;
    if (text.size() < kSlotSize || text[kDigestDigits] != '\t' || text[kDigestDigits + 5] != '\t') return s;
    const std::string digest = text.substr(0, kDigestDigits), failures = text.substr(kDigestDigits + 1, 4),
                      first = text.substr(kDigestDigits + 6, 12);
    if (!AllDigits(failures) || !AllDigits(first) || !TryStrToInt64(failures, n)) return s;
    s.failures = static_cast<int>(n);
    if (!TryStrToInt64(first, s.first)) return TSlot();
    s.digest = digest;
    return s;
}

std::string SlotText(const TSlot& s) {
    if (s.digest.empty()) return std::string(kSlotSize - 2, ' ') + "\r\n";
    return s.digest + "\t" + ZeroPad(std::min(s.failures, 9999), 4) + "\t" + ZeroPad(s.first, 12) + "\r\n";
}

// Makes `path` as an empty file of mode 0600 unless it is there.
bool MakePrivateFile(const std::string& path) {
    if (pfs::Exists(path)) return true;
    const std::string temp = pfs::TempNameOf(path);
    if (!pfs::WriteFileAtomic(temp, "", nullptr, 0600)) return false;
    pfs::Link(temp, path);  // another process may have made it first
    pfs::RemoveFile(temp);
    return pfs::Exists(path);
}

// The slots one count may use in the open table.
class TSlotRun {
public:
    TSlotRun(pfs::File& file, const std::string& key, long part, const std::string& what) : file_(file) {
        const std::string mac = sec::HmacSha256(key, std::string("login-count") + '\0' + what);
        digest_ = sec::ToHex(mac).substr(0, kDigestDigits);
        unsigned long h = 0;
        for (std::size_t i = 0; i < 4; ++i) h = h * 256 + static_cast<unsigned char>(mac[i]);
        start_ = part * kPartSlots + static_cast<long>(h % static_cast<unsigned long>(kPartSlots - kProbes + 1));
    }

    // Reads the run: the slot of this count, else the one to give it.
    bool Read(std::time_t now) {
        std::string text(kSlotSize * kProbes, '\0');
        if (!file_.Seek(static_cast<std::int64_t>(start_) * kSlotSize)) return false;
        std::size_t got = 0;
        for (long n; got < text.size() && (n = file_.Read(&text[got], text.size() - got)) > 0;)
            got += static_cast<std::size_t>(n);
        text.resize(got);
        int best = -1;
        for (long i = 0; i < kProbes; ++i) {
            const TSlot s = static_cast<std::size_t>(i + 1) * kSlotSize <= text.size()
                                ? ParseSlot(text.substr(static_cast<std::size_t>(i) * kSlotSize, kSlotSize))
                                : TSlot();
            if (s.digest == digest_) {
                at_ = i, slot_ = s, found_ = true;
                return true;
            }
            // The slot that gives way: a free or spent one, else the fewest
            // failures, the oldest first.
            const int live = Live(s, now);
            if (best < 0 || live < best || (live == best && s.first < slot_.first)) best = live, at_ = i, slot_ = s;
        }
        slot_ = TSlot();
        return true;
    }
    int Failures(std::time_t now) const { return found_ ? Live(slot_, now) : 0; }
    long long First() const { return slot_.first; }
    // Writes the slot with `failures` (0 frees it).
    bool Write(int failures, std::time_t now) {
        TSlot s;
        if (failures > 0) {
            s.digest = digest_;
            s.first = Failures(now) > 0 ? slot_.first : static_cast<long long>(now);
            s.failures = failures;
        }
        return file_.Seek(static_cast<std::int64_t>(start_ + at_) * kSlotSize) && file_.Write(SlotText(s));
    }

private:
    pfs::File& file_;
    std::string digest_;
    long start_ = 0, at_ = 0;
    TSlot slot_;
    bool found_ = false;
};

bool OpenTable(const std::string& root, pfs::File& file) {
    const std::string path = pfs::Join(pfs::Join(root, "Tmp"), kLoginTableFile);
    if (!MakePrivateFile(path)) return false;
    for (int i = 0; i < kOpenAttempts; ++i) {
        const pfs::OpenResult r = file.Open(path, pfs::OpenMode::ReadWrite);
        if (r == pfs::OpenResult::Ok) return true;
        if (r != pfs::OpenResult::Busy) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string AddressCount(const TLoginSubject& who) { return "address\t" + AddressGroup(who.address); }
std::string IdCount(const TLoginSubject& who) { return "id\t" + who.group + "\t" + who.id; }

}  // namespace

bool TakeLoginAttempt(const std::string& root, const std::string& key, const TLoginSubject& who, std::time_t now,
                      long& retryAfter) {
    retryAfter = 0;
    pfs::File file;
    if (!OpenTable(root, file)) return false;
    TSlotRun address(file, key, 0, AddressCount(who)), id(file, key, 1, IdCount(who));
    if (!address.Read(now) || !id.Read(now)) return false;
    const int a = address.Failures(now), i = id.Failures(now);
    if (a >= kMaxLoginFailures || i >= kMaxIdLoginFailures) {
        long long until = 0;
        if (a >= kMaxLoginFailures) until = address.First() + kLoginWindow;
        if (i >= kMaxIdLoginFailures) until = std::max(until, id.First() + kLoginWindow);
        retryAfter = std::max(static_cast<long>(until - now), 1L);
        return false;
    }
    return address.Write(a + 1, now) && id.Write(i + 1, now);
}

void ForgetLoginFailures(const std::string& root, const std::string& key, const TLoginSubject& who,
                         std::time_t now) {
    pfs::File file;
    if (!OpenTable(root, file)) return;
    TSlotRun address(file, key, 0, AddressCount(who)), id(file, key, 1, IdCount(who));
    if (address.Read(now) && address.Failures(now) > 0) address.Write(address.Failures(now) - 1, now);
    if (id.Read(now) && id.Failures(now) > 0) id.Write(0, now);
}

bool TPasswordCheckPlace::Take(const std::string& root) {
    for (int i = 0; i < kMaxPasswordChecks; ++i)
        if (lock_.TryLockFile(pfs::Join(pfs::Join(root, "Tmp"), "Mordaunt-check-" + std::to_string(i) + ".lck")) ==
            pfs::OpenResult::Ok)
            return true;
    return false;
}

void LogLoginAttempt(const std::string& root, std::time_t now, const TLoginSubject& who, TLoginOutcome outcome) {
    const char* what = "";
    switch (outcome) {
        case TLoginOutcome::Success: what = "OK"; break;
        case TLoginOutcome::Failure: what = "FAILED"; break;
        case TLoginOutcome::Limited: what = "LIMITED"; break;
        case TLoginOutcome::Busy: what = "BUSY"; break;
        case TLoginOutcome::BadToken: what = "BAD-TOKEN"; break;
        case TLoginOutcome::UsedToken: what = "USED-TOKEN"; break;
    }
    // The ID as typed, at most 64 bytes of whole characters, its control
    // characters shown by their code.
    std::string id;
    static const char* hex = "0123456789ABCDEF";
    for (std::size_t i = 0; i < who.id.size() && id.size() < 64; ++i) {
        const unsigned char c = static_cast<unsigned char>(who.id[i]);
        if (c < 0x20 || c == 0x7F) {
            id += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        } else if (enc::IsLeadByte(c) && i + 1 < who.id.size() && static_cast<unsigned char>(who.id[i + 1]) >= 0x40 &&
                   who.id[i + 1] != 0x7F) {
            id += who.id.substr(i, 2);
            ++i;
        } else {
            id += static_cast<char>(c);
        }
    }
    std::string address;
    for (char c : who.address)
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F) address += c;
    const std::string path = pfs::Join(pfs::Join(root, "Log"), kLoginLogFile);
    pfs::File log;
    if (!MakePrivateFile(path) || log.Open(path, pfs::OpenMode::AppendShared) != pfs::OpenResult::Ok) return;
    log.Write(FormatDateTime("yyyy/mm/dd hh:nn:ss", UnixToDateTime(now)) + "\t" + address.substr(0, 64) + "\t" +
              who.group + "\t" + id + "\t" + what + "\r\n");
}

}  // namespace front
