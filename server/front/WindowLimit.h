#pragma once
// How many writes strangers may make within a window: a board's new threads
// and replies, a public entry's registers. Each kind of write is counted per
// client address (an IPv6 address by its /64, which one host holds whole)
// and over every address together, so that neither one address nor many
// can fill a board or a data file in one go; past either limit the write is
// refused (429) until the oldest counted write leaves the window.
//
// The counted writes of a domain are a small store below <ROOT>/Tmp, a line
// "<time> TAB <kind> TAB <address group>" per write within the window, read
// under the domain's record lock and rewritten in one step with the write
// (its journal). The overall limit bounds its size.
#include <ctime>
#include <functional>
#include <string>

namespace front {

struct TWindowLimit {
    int perAddress = 0;  // writes of one address group
    int overall = 0;     // writes of every address together
    long window = 600;   // seconds
};

// The group a client address counts in: an IPv6 address's first 64 bits
// ("2001:db8:0:1::/64"), an IPv4 address (also one mapped into IPv6) as it
// is; any other text as it is.
std::string AddressGroup(const std::string& address);

// The limit a Setup.dat value gives: a whole number above 0; `def` for a
// missing value or any other text.
int SetupLimitValue(const std::string& value, int def);

// The recent writes `log` with one of `kind` from `address` at `now`
// added, in `out`, the lines older than the window dropped. False with
// `retryAfter` (seconds until a counted write leaves the window, at least
// 1) when the address group's, or everyone's, writes of that kind within
// the window are at their limit.
bool AddRecentWrite(const std::string& log, const TWindowLimit& limit, const std::string& kind,
                    const std::string& address, std::time_t now, std::string& out, long& retryAfter);

// The limits of a public entry's registers: the Setup.dat values
// "ENTRYREGISTERS" (per address, default 10), "ENTRYALLREGISTERS" (every
// address, default 100) and "ENTRYWINDOW" (seconds, default 600) in
// `home`'s Setup.dat.
TWindowLimit ReadRegisterLimit(const std::string& home);

// The store of the counted registers of the data file `dataName` of `user`:
// <ROOT>/Tmp/Mordaunt-registers-<user>!<dataName>.log, both names
// URL-encoded.
std::string RegisterLogPath(const std::string& root, const std::string& user, const std::string& dataName);

// `check` followed, under the same lock, by the count of a write of `kind`
// from `address` in the store `logPath`: false with `limited` and
// `retryAfter` past the limit; `newLog` receives the store to stage.
std::function<bool(std::string& message)> WithWriteLimit(std::function<bool(std::string& message)> check,
                                                         const std::string& logPath, const TWindowLimit& limit,
                                                         const std::string& kind, const std::string& address,
                                                         std::string& newLog, bool& limited, long& retryAfter);

}  // namespace front
