/*
 * Limits how many writes of one kind an address, and all addresses together, may make within a
 * sliding time window. The state is a text log with one line per accepted write: time, kind and
 * address group, separated by tabs. The check built here reads that log, drops what has expired,
 * and either refuses with a waiting time or hands back the new log text. Nothing here writes the
 * log: storing that text is left to the caller.
 */
#include "server/front/WindowLimit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <vector>

#include "platform/fs/Fs.h"
#include "server/front/FormToken.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/SetupDat.h"
#include "shared/core/TextUtil.h"

namespace front {

// An IPv6 address is cut to its first 64 bits, so 2001:db8:1:2:3:4:5:6 counts as
// 2001:db8:1:2::/64.
std::string AddressGroup(const std::string& address) {
    unsigned char a[16];
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), a) != 1) return address;
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN];
    if (std::equal(mapped, mapped + 12, a)) return inet_ntop(AF_INET, a + 12, text, sizeof text) ? text : address;
    std::fill(a + 8, a + 16, 0);
    return inet_ntop(AF_INET6, a, text, sizeof text) ? std::string(text) + "/64" : address;
}

int SetupLimitValue(const std::string& value, int def) {
    int v = 0;
    return TryStrToInt(value, v) && v > 0 ? v : def;
}

bool AddRecentWrite(const std::string& log, const TWindowLimit& limit, const std::string& kind,
                    const std::string& address, std::time_t now, std::string& out, long& retryAfter) {
    out.clear();
    retryAfter = 0;
    const std::string group = AddressGroup(address);
    int mine = 0, all = 0;
    long long oldestMine = now, oldestAll = now;
    for (const std::string& line : SplitLines(log)) {
        const std::vector<std::string> f = SplitTabs(line);
        long long at = 0;
        // At most 18 digits, so the number fits a long long.
        const bool dated = f.size() == 3 && f[0].size() < 19 && AllDigits(f[0]) && TryStrToInt64(f[0], at);
        // With a window of 600 and now 1600, a line of 1000 has expired and one of 1001 counts;
        // lines from the future go too.
        if (!dated || at <= now - limit.window || at > now) continue;
        if (f[1] == kind) {
            oldestAll = std::min(oldestAll, at), ++all;
            if (f[2] == group) oldestMine = std::min(oldestMine, at), ++mine;
        }
        // Lines of other kinds are kept, though not counted.
        out += line + "\r\n";
    }
    const bool mineFull = mine >= limit.perAddress, allFull = all >= limit.overall;
    if (mineFull || allFull) {
        const long long oldest = mineFull ? oldestMine : oldestAll;
        // Oldest 1000, window 600, now 1200: retry after 400 seconds.
        retryAfter = std::max(static_cast<long>(oldest + limit.window - now), 1L);
        out.clear();
        return false;
    }
    out += std::to_string(static_cast<long long>(now)) + "\t" + kind + "\t" + group + "\r\n";
    return true;
}

TWindowLimit ReadRegisterLimit(const std::string& home) {
    TWindowLimit limit{10, 100, 600};
    TSetupDat setup;
    if (!setup.Read(home)) return limit;
    // A value that is not a positive number keeps its own default.
    limit.perAddress = SetupLimitValue(setup.Value("ENTRYREGISTERS"), limit.perAddress);
    limit.overall = SetupLimitValue(setup.Value("ENTRYALLREGISTERS"), limit.overall);
    limit.window = SetupLimitValue(setup.Value("ENTRYWINDOW"), static_cast<int>(limit.window));
    return limit;
}

std::string RegisterLogPath(const std::string& root, const std::string& user, const std::string& dataName) {
    return pfs::Join(pfs::Join(root, "Tmp"),
                     "Mordaunt-registers-" + UrlEncode(user) + "!" + UrlEncode(dataName) + ".log");
}

std::function<bool(std::string& message)> WithWriteLimit(std::function<bool(std::string& message)> check,
                                                         const std::string& logPath, const TWindowLimit& limit,
                                                         const std::string& kind, const std::string& address,
                                                         std::string& newLog, bool& limited, long& retryAfter) {
    // The three references must outlive the returned function. A refusal by the limit sets
    // `limited` and leaves `m` without a text from here.
    return [=, &newLog, &limited, &retryAfter](std::string& m) {
        if (check && !check(m)) return false;
        std::string log;
        if (!ReadUsedTokens(logPath, log, m)) return false;
        limited = !AddRecentWrite(log, limit, kind, address, std::time(nullptr), newLog, retryAfter);
        return !limited;
    };
}

}  // namespace front
