/*
 * Issues signed form tokens and checks them, then records which ones have been spent. A token
 * carries its own issue time and random digits, so checking it needs only the key and the scope,
 * while spending it needs a file whose path is derived from the token. Callers pass FormTokenValid
 * first, then UsedTokenPath, then either CheckUsedToken, which leaves writing the mark to the
 * caller, or TakeUsedToken, which writes it itself. Both of these go through PrepareHour, so old
 * hour folders are cleared as new tokens are spent.
 */
#include "server/front/FormToken.h"

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace front {

const char* const kTokenField = "Token";

namespace {

constexpr std::size_t kStampDigits = 8, kRandomDigits = 16, kMacDigits = 32;
constexpr std::size_t kTokenDigits = kStampDigits + kRandomDigits + kMacDigits;

// The signed part of a token: its time and random digits.
std::string TokenMac(const std::string& key, const TTokenScope& s, const std::string& head) {
    // The NUL after each part keeps neighbouring parts apart: user "ab" with entry "c" signs other
    // bytes than user "a" with entry "bc". It is appended as a char because a "\0" literal would
    // add nothing.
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
        // Capital digits give -1 and are refused, so a token has one spelling and therefore one
        // used-token file name.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        if (i < kStampDigits) issued = issued * 16 + d;
    }
    return true;
}

bool Fresh(long long issued, std::time_t now) {
    const long long t = static_cast<long long>(now);
    // With now at 1000000, issue times from 913601 to 1000300 pass; a token exactly kTokenLifetime
    // old has expired.
    return issued <= t + 300 && issued > t - kTokenLifetime;
}

}  // namespace

std::string NewFormToken(const std::string& key, const TTokenScope& scope, std::time_t now) {
    static const char* hex = "0123456789abcdef";
    std::string head;
    // Takes four bits at a time from the top, so a time of 0x12345678 becomes "12345678", the
    // order TokenTime reads back.
    for (int shift = 28; shift >= 0; shift -= 4) head += hex[(static_cast<unsigned long>(now) >> shift) & 15];
    head += sec::ToHex(sec::RandomBytes(kRandomDigits / 2));
    return head + TokenMac(key, scope, head);
}

bool FormTokenValid(const std::string& token, const std::string& key, const TTokenScope& scope,
                    std::time_t now) {
    long long issued = 0;
    // An empty key is refused outright, and form and age are checked before the HMAC is computed.
    if (key.empty() || !TokenTime(token, issued) || !Fresh(issued, now)) return false;
    const std::string head = token.substr(0, kStampDigits + kRandomDigits);
    return sec::EqualSecret(token.substr(head.size()), TokenMac(key, scope, head));
}

namespace {

constexpr long kHour = 3600;

// The hour a store's folder name stands for (false for any other name).
bool HourOf(const std::string& name, long long& hour) {
    // At most 12 digits always fit a long long; a folder with any other name is left alone.
    return !name.empty() && name.size() <= 12 && AllDigits(name) && TryStrToInt64(name, hour);
}

// Removes the hour folders of `store` whose tokens have all expired at
// `now`, with what they hold.
void DropExpiredHours(const std::string& store, std::time_t now) {
    std::vector<pfs::DirEntry> hours, files;
    if (!pfs::ListDir(store, hours)) return;
    // The extra hour is a margin. With now at 360000, (360000 - 86400) / 3600 - 1 is 75, so
    // folders 74 and below go; the newest token in 74 was issued at 269999, well past its day.
    const long long last = (static_cast<long long>(now) - kTokenLifetime) / kHour - 1;
    for (const pfs::DirEntry& h : hours) {
        long long hour = 0;
        if (!h.isDir || !HourOf(h.name, hour) || hour >= last) continue;
        const std::string folder = pfs::Join(store, h.name);
        files.clear();
        pfs::ListDir(folder, files);
        for (const pfs::DirEntry& f : files) pfs::RemoveFile(pfs::Join(folder, f.name));
        pfs::RemoveDir(folder);
    }
}

// The hour folder of `path` made, the expired ones of its store gone.
bool PrepareHour(const std::string& path, std::time_t now, std::string& message) {
    const std::string hourDir = pfs::DirName(path);
    DropExpiredHours(pfs::DirName(hourDir), now);
    std::string err;
    if (!pfs::MakeDirs(hourDir, &err)) {
        message = "受付記録を書けません: " + err;
        return false;
    }
    return true;
}

}  // namespace

std::string UsedTokenPath(const std::string& root, const std::string& user, const std::string& name,
                          const std::string& token) {
    long long issued = 0;
    // Must run before the path is built, since it also sets `issued`. An accepted name is
    // hexadecimal digits alone, so it cannot hold a path separator.
    const std::string file = TokenTime(token, issued) ? token : "invalid";
    return pfs::Join(pfs::Join(pfs::Join(pfs::Join(root, "Tmp"), "Mordaunt-used-" + UrlEncode(user) + "!" +
                                                                      UrlEncode(name)),
                               std::to_string(issued / kHour)),
                     file);
}

bool CheckUsedToken(const std::string& path, std::time_t now, bool& already, std::string& mark,
                    std::string& message) {
    // This only looks; the caller must keep the lock until `mark` is written, or two posts could
    // both find the token free.
    already = pfs::Exists(path);
    mark.clear();
    if (already) return false;
    if (!PrepareHour(path, now, message)) return false;
    mark = std::to_string(static_cast<long long>(now)) + "\r\n";
    return true;
}

bool TakeUsedToken(const std::string& path, std::time_t now, bool& already, std::string& message) {
    already = false;
    if (!PrepareHour(path, now, message)) return false;
    // A second name for a file of our own fails when the token's file is
    // there already, whoever made it first.
    const std::string temp = pfs::TempNameOf(path);
    std::string err;
    if (!pfs::WriteFileAtomic(temp, std::to_string(static_cast<long long>(now)) + "\r\n", &err, 0600)) {
        message = "受付記録を書けません: " + err;
        return false;
    }
    const bool made = pfs::Link(temp, path, &err);
    pfs::RemoveFile(temp);
    if (made) return true;
    // The link can fail for other reasons than a used token, so the file's presence decides
    // between `already` and a message.
    already = pfs::Exists(path);
    if (!already) message = "受付記録を書けません: " + err;
    return false;
}

bool ReadUsedTokens(const std::string& path, std::string& stored, std::string& message) {
    stored.clear();
    std::string err;
    const std::string name = pfs::BaseName(path);
    // The filter matches temporary names of this store alone, leaving those of its neighbours in
    // the folder.
    RemoveStaleFiles(pfs::DirName(path), [&](const std::string& n) { return pfs::IsTempNameOf(n, name); },
                     kStaleSeconds, std::time(nullptr));
    if (pfs::Exists(path) && !pfs::ReadFile(path, stored, &err)) {
        message = "受付記録を読めません: " + err;
        return false;
    }
    return true;
}

}  // namespace front
