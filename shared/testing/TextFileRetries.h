#pragma once
// Test helper: the retry settings of the text files for one test. WaitOpen
// and OpenLog (and, when asked, the record lock of the text record database)
// wait less while the object lives; every setting in force before comes back
// when it goes. Tests that include it link kel_core.
#include <chrono>

#include "shared/core/LogCommon.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/pgTextDB.h"

namespace kel {

class TextFileRetries {
public:
    // WaitOpen and OpenLog: `tries` attempts `delay` apart. The record lock:
    // `lockTries` attempts `lockDelay` apart; unchanged when lockTries is 0.
    TextFileRetries(int tries, std::chrono::milliseconds delay, int lockTries = 0,
                    std::chrono::milliseconds lockDelay = std::chrono::milliseconds(0)) {
        GetWaitOpenRetry(openTries_, openDelay_);
        GetOpenLogRetry(logTries_, logDelay_);
        GetTextDBLockRetry(lockTries_, lockDelay_);
        SetWaitOpenRetry(tries, delay);
        SetOpenLogRetry(tries, delay);
        if (lockTries > 0) SetTextDBLockRetry(lockTries, lockDelay);
    }
    ~TextFileRetries() {
        SetWaitOpenRetry(openTries_, openDelay_);
        SetOpenLogRetry(logTries_, logDelay_);
        SetTextDBLockRetry(lockTries_, lockDelay_);
    }
    TextFileRetries(const TextFileRetries&) = delete;
    TextFileRetries& operator=(const TextFileRetries&) = delete;

private:
    int openTries_ = 0, logTries_ = 0, lockTries_ = 0;
    std::chrono::milliseconds openDelay_{0}, logDelay_{0}, lockDelay_{0};
};

}  // namespace kel
