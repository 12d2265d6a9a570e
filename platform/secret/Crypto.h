#pragma once
// Keyed hashes, password hashes and random bytes for the web road's logins
// and form tokens (libsodium). Nothing here logs or shows a secret.
#include <cstddef>
#include <string>

namespace sec {

// HMAC-SHA-256 of `message` under `key`: 32 bytes.
std::string HmacSha256(const std::string& key, const std::string& message);

// A 16-byte fingerprint of `text` (BLAKE2b, unkeyed): tells a changed text
// from the one it was taken of, nothing more.
std::string Fingerprint16(const std::string& text);

// Whether two texts are equal, in a time that does not depend on where they
// first differ (texts of different sizes are unequal at once).
bool EqualSecret(const std::string& a, const std::string& b);

// `count` random bytes.
std::string RandomBytes(std::size_t count);

// Bytes as lower-case hexadecimal digits, and back (false for anything
// that is not an even count of hexadecimal digits; `bytes` then empty).
std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string& bytes);

// A password's stored form: an ASCII text that names its own method and
// salt (Argon2id), never TAB, CR or LF. False with a message when it cannot
// be made.
bool HashPassword(const std::string& password, std::string& hash, std::string& err);

// Whether `password` is the one `hash` was made from (false for a text that
// is no stored form, or one made with other costs than HashPassword's, so
// that no stored text can make a check take more memory or time than ours).
bool PasswordMatches(const std::string& hash, const std::string& password);

// Checks `password` against a fixed stored form that no password matches,
// at the cost of PasswordMatches: what a login of an unknown ID does, so
// that it takes as long as one of a known ID. Always false.
bool DummyPasswordCheck(const std::string& password);

}  // namespace sec
