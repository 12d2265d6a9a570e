#include "server/front/FormToken.h"

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"

namespace front {

const char* const kTokenField = "Token";

namespace {

constexpr std::size_t kStampDigits = 8, kRandomDigits = 16, kMacDigits = 32;
constexpr std::size_t kTokenDigits = kStampDigits + kRandomDigits + kMacDigits;

// The signed part of a token: its time and random digits.
std::string TokenMac(const std::string& key, const TTokenScope& s, const std::string& head) {
    const std::string message = std::string("form-token") + '\0' + s.user + '\0' + s.entry + '\0' + s.kind +
                                '\0' + s.login + '\0' + head;
    return sec::ToHex(sec::HmacSha256(key, message)).substr(0, kMacDigits);
}

// The time a token of the right form was issued; false for any other text.
bool TokenTime(const std::string& token, long long& issued) {
    if (token.size() != kTokenDigits) return false;
    issued = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        if (i < kStampDigits) issued = issued * 16 + d;
    }
    return true;
}

bool Fresh(long long issued, std::time_t now) {
    const long long t = static_cast<long long>(now);
    return issued <= t + 300 && issued > t - kTokenLifetime;
}

}  // namespace

std::string NewFormToken(const std::string& key, const TTokenScope& scope, std::time_t now) {
    static const char* hex = "0123456789abcdef";
    std::string head;
    for (int shift = 28; shift >= 0; shift -= 4) head += hex[(static_cast<unsigned long>(now) >> shift) & 15];
    head += sec::ToHex(sec::RandomBytes(kRandomDigits / 2));
    return head + TokenMac(key, scope, head);
}

bool FormTokenValid(const std::string& token, const std::string& key, const TTokenScope& scope,
                    std::time_t now) {
    long long issued = 0;
    if (key.empty() || !TokenTime(token, issued) || !Fresh(issued, now)) return false;
    const std::string head = token.substr(0, kStampDigits + kRandomDigits);
    return sec::EqualSecret(token.substr(head.size()), TokenMac(key, scope, head));
}

std::string UsedTokenPath(const std::string& root, const std::string& user, const std::string& name) {
    return pfs::Join(pfs::Join(root, "Tmp"), "Mordaunt-used-" + UrlEncode(user) + "!" + UrlEncode(name) + ".tok");
}

bool AddUsedToken(const std::string& stored, const std::string& token, std::time_t now, bool& already,
                  std::string& out) {
    already = false;
    out.clear();
    for (const std::string& line : SplitLines(stored)) {
        const std::string used = line.substr(0, line.find('\t'));
        long long issued = 0;
        if (!TokenTime(used, issued) || !Fresh(issued, now)) continue;
        if (used == token) {
            already = true;
            out.clear();
            return false;
        }
        out += line + "\r\n";
    }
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
