#include "server/front/FormToken.h"

#include "platform/fs/Fs.h"
#include "server/front/Front.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/pgTextDB.h"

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

bool MarkTokenUsed(const std::string& path, const std::string& token, std::time_t now, bool& already,
                   std::string& message) {
    already = false;
    std::string data, err;
    if (pfs::Exists(path) && !pfs::ReadFile(path, data, &err)) {
        message = "受付記録を読めません: " + err;
        return false;
    }
    // Only lines of tokens still good are kept: an expired token is refused
    // anyway. The newest kMaxUsedTokens - 1 stay beside the new one.
    std::vector<std::string> kept;
    for (const std::string& line : SplitLines(data)) {
        const std::string used = LineToken(line, now);
        if (used.empty()) continue;
        if (used == token) {
            already = true;
            return false;
        }
        kept.push_back(line);
    }
    const std::size_t from = kept.size() >= kMaxUsedTokens ? kept.size() - (kMaxUsedTokens - 1) : 0;
    std::string out;
    for (std::size_t i = from; i < kept.size(); ++i) out += kept[i] + "\r\n";
    out += token + "\t" + std::to_string(static_cast<long long>(now)) + "\r\n";
    if (!pfs::WriteFileAtomic(path, out, &err)) {
        message = "受付記録を書けません: " + err;
        return false;
    }
    return true;
}

void UnmarkToken(const std::string& path, const std::string& token) {
    std::string data;
    if (!pfs::ReadFile(path, data)) return;
    std::string out;
    for (const std::string& line : SplitLines(data))
        if (line.compare(0, token.size() + 1, token + "\t") != 0) out += line + "\r\n";
    pfs::WriteFileAtomic(path, out);
}

bool ClaimFormToken(const std::string& lockedFile, const std::string& tokenPath, const std::string& token,
                    bool& already, int& status, std::string& message) {
    already = false;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, lockedFile, message)) {
        status = 500;
        return false;
    }
    TTextDBResult result = TTextDBResult::Failed;
    const bool ok = HoldTextDBLock(
        0, [&](std::string& m) { return MarkTokenUsed(tokenPath, token, std::time(nullptr), already, m); }, message,
        &result);
    if (!ok) status = result == TTextDBResult::Busy ? 503 : 500;
    return ok;
}

void ReleaseFormToken(const std::string& lockedFile, const std::string& tokenPath, const std::string& token) {
    std::string message;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, lockedFile, message)) return;
    HoldTextDBLock(0, [&](std::string&) {
        UnmarkToken(tokenPath, token);
        return true;
    }, message);
}

}  // namespace front
