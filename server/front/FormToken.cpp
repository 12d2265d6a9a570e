#include "server/front/FormToken.h"

#include "platform/fs/Fs.h"
#include "server/front/Front.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"

namespace front {

const char* const kTokenField = "Token";

namespace {

bool ParseHex(const std::string& text, long long& value) {
    value = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        value = value * 16 + d;
    }
    return !text.empty();
}

// The token of a line "token TAB time"; empty for a line that is not one.
std::string LineToken(const std::string& line, std::time_t now) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::string();
    const std::string token = line.substr(0, tab);
    return FormTokenValid(token, now) ? token : std::string();
}

}  // namespace

std::string NewFormToken(std::time_t now) {
    static const char* hex = "0123456789abcdef";
    std::string time;
    for (int shift = 28; shift >= 0; shift -= 4) time += hex[(static_cast<unsigned long>(now) >> shift) & 15];
    return time + RandomHex(12);
}

bool FormTokenValid(const std::string& token, std::time_t now) {
    long long issued = 0, random = 0;
    if (token.size() != 32 || !ParseHex(token.substr(0, 8), issued) || !ParseHex(token.substr(8, 12), random) ||
        !ParseHex(token.substr(20), random))
        return false;
    const long long t = static_cast<long long>(now);
    return issued <= t + 300 && issued > t - kTokenLifetime;
}

std::string UsedTokenPath(const std::string& root, const std::string& user, const std::string& name) {
    return pfs::Join(pfs::Join(root, "Tmp"), "Mordaunt-used-" + UrlEncode(user) + "!" + UrlEncode(name) + ".tok");
}

bool AddUsedToken(const std::string& stored, const std::string& token, std::time_t now, bool& already,
                  std::string& out) {
    already = false;
    // Only lines of tokens still good are kept: an expired token is refused
    // anyway. The newest kMaxUsedTokens - 1 stay beside the new one.
    std::vector<std::string> kept;
    for (const std::string& line : SplitLines(stored)) {
        const std::string used = LineToken(line, now);
        if (used.empty()) continue;
        if (used == token) {
            already = true;
            return false;
        }
        kept.push_back(line);
    }
    const std::size_t from = kept.size() >= kMaxUsedTokens ? kept.size() - (kMaxUsedTokens - 1) : 0;
    out.clear();
    for (std::size_t i = from; i < kept.size(); ++i) out += kept[i] + "\r\n";
    out += token + "\t" + std::to_string(static_cast<long long>(now)) + "\r\n";
    return true;
}

bool ReadUsedTokens(const std::string& path, std::string& stored, std::string& message) {
    stored.clear();
    std::string err;
    const std::string name = pfs::BaseName(path);
    RemoveStaleFiles(pfs::DirName(path), [&](const std::string& n) { return pfs::IsTempNameOf(n, name); },
                     kStaleSeconds, std::time(nullptr));
    if (pfs::Exists(path) && !pfs::ReadFile(path, stored, &err)) {
        message = "受付記録を読めません: " + err;
        return false;
    }
    return true;
}

}  // namespace front
