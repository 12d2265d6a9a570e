#pragma once
// What stands between a password guesser and the IDs of a root.
//
// Failed logins are counted per client address (an IPv6 address by its /64,
// WindowLimit.h) and per ID of an authentication group, whatever address
// tries it. An attempt is counted before its password is looked at, so
// attempts at once count too; after kMaxLoginFailures failures of an address,
// or kMaxIdLoginFailures of an ID, within kLoginWindow, every attempt there
// is refused (429) until the window has passed. A login that succeeds gives
// its own attempt back and forgets the failures of that ID alone, never
// those of the address.
//
// The counts are a table of fixed slots in <ROOT>/Tmp/kLoginTableFile,
// changed in place under the file's own lock: an attempt reads and writes a
// few slots, whatever the table holds, and the file never grows past its
// slots. A slot is found by the server key's HMAC of what it counts, so
// nobody can choose which counts share a slot; when every slot an attempt may
// use is taken, the one with the fewest failures gives way.
//
// At most kMaxPasswordChecks password checks run at once on a root (each
// takes the memory of one hash); past that a login is answered at once with
// 503. Every attempt is a line of <ROOT>/Log/kLoginLogFile (mode 0600): the
// time, the address, the group, the ID as typed (its control characters
// written as "\xNN", at most 64 bytes) and the outcome; never the password.
#include <ctime>
#include <string>

#include "platform/fs/Fs.h"

namespace front {

constexpr int kMaxLoginFailures = 10;     // of one address group
constexpr int kMaxIdLoginFailures = 20;   // of one ID, from every address
constexpr long kLoginWindow = 15 * 60;    // seconds
constexpr int kLoginFailDelay = 1;        // seconds a failed login waits
constexpr int kMaxPasswordChecks = 4;     // at once on a root

extern const char* const kLoginTableFile;
extern const char* const kLoginLogFile;

// What a login attempt counts under: the address and the ID of a group.
struct TLoginSubject {
    std::string address;  // the client address (REMOTE_ADDR)
    std::string group;    // "<user>!<entrance>"
    std::string id;       // as posted
};

// Counts an attempt of `who` at `now`. False with `retryAfter` seconds when
// its address or its ID has used up its attempts of the window; false with
// `retryAfter` 0 when the attempts cannot be counted. `key` is the server key.
bool TakeLoginAttempt(const std::string& root, const std::string& key, const TLoginSubject& who, std::time_t now,
                      long& retryAfter);

// After a login of `who` that succeeded: the address's attempt given back,
// the ID's failures forgotten.
void ForgetLoginFailures(const std::string& root, const std::string& key, const TLoginSubject& who,
                         std::time_t now);

// One of the root's kMaxPasswordChecks places for a password check, held
// while the object lives.
class TPasswordCheckPlace {
public:
    TPasswordCheckPlace() = default;
    ~TPasswordCheckPlace() { lock_.ReleaseLockFile(); }
    TPasswordCheckPlace(const TPasswordCheckPlace&) = delete;
    TPasswordCheckPlace& operator=(const TPasswordCheckPlace&) = delete;

    // Takes a free place without waiting; false when all are taken (or the
    // lock files cannot be made).
    bool Take(const std::string& root);

private:
    pfs::File lock_;
};

// The outcome of a login attempt, as the log names it.
enum class TLoginOutcome { Success, Failure, Limited, Busy, BadToken, UsedToken };

// Adds the line of an attempt to the root's login log.
void LogLoginAttempt(const std::string& root, std::time_t now, const TLoginSubject& who, TLoginOutcome outcome);

}  // namespace front
