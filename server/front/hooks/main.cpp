// MordauntHooks: the front program for its tests, with two settings of the
// environment the shipped program does not read.
// $KELVODRA_TEST_LOCK_ATTEMPTS shortens the wait for a record lock held by
// another writer: it can lower the number of attempts, never raise it.
// $KELVODRA_TEST_STOP="<point>[:<n>]" stops the program (SIGKILL) at the
// n-th (default first) stop point of that name of a change of several files
// (SetJournalStopHook).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "server/front/CgiMain.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"
#include "shared/core/pgTextDB.h"

namespace {

void ShortenLockWait() {
    const char* v = std::getenv("KELVODRA_TEST_LOCK_ATTEMPTS");
    int wanted = 0, attempts = 0;
    std::chrono::milliseconds delay{0};
    GetTextDBLockRetry(attempts, delay);
    if (v && TryStrToInt(v, wanted) && wanted >= 1 && wanted < attempts) SetTextDBLockRetry(wanted, delay);
}

void StopWhenAsked() {
    const char* v = std::getenv("KELVODRA_TEST_STOP");
    if (!v || !*v) return;
    std::string point = v;
    int n = 1;
    const std::size_t colon = point.find(':');
    if (colon != std::string::npos) {
        if (!TryStrToInt(point.substr(colon + 1), n)) n = 1;
        point.erase(colon);
    }
    SetJournalStopHook([point, n, seen = 0](const std::string& at) mutable {
        if (at == point && ++seen == n) std::raise(SIGKILL);
    });
}

}  // namespace

int main() {
    ShortenLockWait();
    StopWhenAsked();
    return front::CgiMain();
}
