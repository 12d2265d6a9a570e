/*
 * Wraps libsodium calls for hashing, comparing and encoding secrets, passing bytes in and out as
 * std::string. The functions keep no state of their own beyond the library's one-time
 * initialisation. Stored passwords run through HashPassword and later PasswordMatches, which rely
 * on the same cost limits; DummyPasswordCheck takes the same path with a fixed hash.
 */
#include "platform/secret/Crypto.h"

#include <sodium.h>

#include <cstring>

namespace sec {
namespace {

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure, so repeated
// calls are fine.
bool Ready() { return sodium_init() >= 0; }

}  // namespace

std::string Fingerprint16(const std::string& text) {
    Ready();
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    return std::string(reinterpret_cast<const char*>(hash), sizeof hash);
}

std::string HmacSha256(const std::string& key, const std::string& message) {
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    // The multi-part form is used because it takes a key of any length; the one-shot call expects
    // a fixed key size.
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&st, mac);
    // The state holds material derived from the key, so it is wiped before the stack is reused.
    sodium_memzero(&st, sizeof st);
    return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

bool EqualSecret(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count > 0 && Ready()) randombytes_buf(&out[0], count);
    return out;
}

std::string ToHex(const std::string& bytes) {
    static const char* hex = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // The bytes are read as unsigned so that values from 0x80 up do not shift to a negative index;
    // 0xAF gives "af".
    for (unsigned char b : bytes) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

bool FromHex(const std::string& hex, std::string& bytes) {
    bytes.clear();
    if (hex.size() % 2 != 0) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            bytes.clear();
            return false;
        }
        // For "4a", hi is 4 and lo is 10, giving 4 * 16 + 10 = 74.
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool HashPassword(const std::string& password, std::string& hash, std::string& err) {
    hash.clear();
    char out[crypto_pwhash_STRBYTES];
    if (!Ready() || crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        err = "パスワードを変換できません (メモリ不足)";
        return false;
    }
    hash = out;
    sodium_memzero(out, sizeof out);
    return true;
}

bool PasswordMatches(const std::string& hash, const std::string& password) {
    // The size must stay below the buffer size so that the zero-filled copy keeps its terminating
    // NUL.
    if (!Ready() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    char stored[crypto_pwhash_STRBYTES] = {};
    std::memcpy(stored, hash.data(), hash.size());
    // The costs are read from the stored text before any hashing is done. A non-zero result means
    // other costs or a malformed text, and either ends here without the expensive verify.
    if (crypto_pwhash_str_needs_rehash(stored, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
        0)
        return false;
    return crypto_pwhash_str_verify(stored, password.data(), password.size()) == 0;
}

bool DummyPasswordCheck(const std::string& password) {
    // Made by HashPassword from a random password nobody kept.
    static const char kDummy[] =
        "$argon2id$v=19$m=65536,t=2,p=1$d9XFHRuptu7cLoIk+pQgYw$swOIHbGdbEloOd62hfYqKGNv/SE2sE4+2JwDok/Uqcc";
    // The cost fields in kDummy (m=65536 KiB, t=2) must equal HashPassword's limits. If those
    // change, this text must be made anew, or PasswordMatches would return before the slow step.
    PasswordMatches(kDummy, password);
    return false;
}

}  // namespace sec
