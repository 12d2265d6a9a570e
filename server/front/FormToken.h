#pragma once
// One post, one write: every form the front program renders carries a
// one-time token, and a post that writes must bring one that is well formed,
// less than a day old and not used before. The used tokens of a data file
// (or a board) are kept in a file below <ROOT>/Tmp, marked and read under
// that data file's record lock, so two posts of the same token cannot both
// write; lines older than a day are dropped and at most kMaxUsedTokens kept.
//
// A token is 32 hexadecimal digits: 8 of the time it was issued (seconds
// since 1970) and 24 random ones. Nothing secret rides on it: a client that
// wants another write fetches the form again, as a person would.
#include <ctime>
#include <string>

namespace front {

// The name of the hidden field of the token.
extern const char* const kTokenField;
// How long a token is good for (seconds).
constexpr long kTokenLifetime = 24 * 60 * 60;
// The most used tokens one file keeps.
constexpr std::size_t kMaxUsedTokens = 4096;

std::string NewFormToken(std::time_t now);

// Well formed and issued within the last day (or up to five minutes ahead,
// another machine's clock).
bool FormTokenValid(const std::string& token, std::time_t now);

// The file of the used tokens of the lock domain `name` (a data file or a
// board's index) of `user`: <ROOT>/Tmp/Mordaunt-used-<user>!<name>.tok, both
// names URL-encoded so that no two domains share a file.
std::string UsedTokenPath(const std::string& root, const std::string& user, const std::string& name);

// Marks `token` used in the file at `path`; call it under the domain's lock.
// False with `already` set when the token was used before; false with a
// message (and `already` false) when the file cannot be read or written.
bool MarkTokenUsed(const std::string& path, const std::string& token, std::time_t now, bool& already,
                   std::string& message);

// Takes back a mark of MarkTokenUsed whose write then failed, so the visitor
// can post the same form again. Under the domain's lock.
void UnmarkToken(const std::string& path, const std::string& token);

// MarkTokenUsed under the record lock of `lockedFile` (a data file, or a
// board's index): slot 0 of the text record database. False with `already`
// when the token was used; false with an HTTP status (503 the lock held by
// another writer, 500 otherwise) and a message when it cannot be marked.
bool ClaimFormToken(const std::string& lockedFile, const std::string& tokenPath, const std::string& token,
                    bool& already, int& status, std::string& message);

// UnmarkToken under the same lock, after the write the claim was for failed.
void ReleaseFormToken(const std::string& lockedFile, const std::string& tokenPath, const std::string& token);

}  // namespace front
