#pragma once
// One post, one write: every form the front program renders carries a
// one-time token, and a post that writes must bring one that the server
// signed for that very form (the site's user, the entry or board, the kind
// of form and the visitor's login), less than a day old and not used
// before. A used token of a data file (or a board) is one small file below
// <ROOT>/Tmp, looked for under that data file's record lock and made in one
// step with the write it is for (one journal), so two posts of the same
// token cannot both write and a token is marked used exactly when its write
// is made; a used token is kept until it has expired, however many writes
// come after it. Looking a token up and marking it cost the same however
// many tokens are kept, and the tokens of an hour go together once they
// have all expired, so the store holds no more than a day's used tokens.
//
// A token is 56 hexadecimal digits: 8 of the time it was issued (seconds
// since 1970), 16 random ones and 32 of the server key's HMAC over the form
// it is for and those 24.
#include <ctime>
#include <string>

namespace front {

// The name of the hidden field of the token.
extern const char* const kTokenField;
// How long a token is good for (seconds).
constexpr long kTokenLifetime = 24 * 60 * 60;

// The form a token is for.
struct TTokenScope {
    std::string user;   // the site's user
    std::string entry;  // the entry, or the board
    std::string kind;   // the kind of form ("entry", a board's "thread" or "reply NNNN", "login")
    std::string login;  // the visitor's login ID; empty for none
};

std::string NewFormToken(const std::string& key, const TTokenScope& scope, std::time_t now);

// Signed by `key` for `scope` and issued within the last day (or up to five
// minutes ahead, another machine's clock).
bool FormTokenValid(const std::string& token, const std::string& key, const TTokenScope& scope,
                    std::time_t now);

// The file that marks `token` used in the lock domain `name` (a data file
// or a board's index) of `user`:
// <ROOT>/Tmp/Mordaunt-used-<user>!<name>/<hour>/<token>, both names
// URL-encoded so that no two domains share a folder, <hour> the hour the
// token was issued (hours since 1970). `token` is one FormTokenValid
// accepted.
std::string UsedTokenPath(const std::string& root, const std::string& user, const std::string& name,
                          const std::string& token);

// Under the domain's lock: whether the token of `path` (UsedTokenPath) is
// free. True with `mark`, the text to write at `path` in the same step as
// the write the token is for, once its hour's folder is there; the folders
// of hours whose tokens have all expired are removed first. False with
// `already` when the token was used before; false with a message when the
// folder cannot be made.
bool CheckUsedToken(const std::string& path, std::time_t now, bool& already, std::string& mark,
                    std::string& message);

// Marks the token of `path` used at once, for a post that writes nothing
// else (a login): true when it was free, false with `already` when it was
// used before, false with a message when it cannot be marked.
bool TakeUsedToken(const std::string& path, std::time_t now, bool& already, std::string& message);

// Reads a small store of the front program at `path` (empty when there is
// none yet) under its domain's lock, removing the store's own leftover
// temporary files first. False with a message when it cannot be read.
bool ReadUsedTokens(const std::string& path, std::string& stored, std::string& message);

}  // namespace front
