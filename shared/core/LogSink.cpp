/*
 * Passes a line unchanged to the set function, or prints it with a newline to standard error.
 */
#include "shared/core/LogSink.h"

#include <cstdio>

#include "platform/encoding/Encoding.h"

void TLogSink::Write(const std::string& line) const {
    if (fn_) {
        fn_(line);
    } else {
        std::fprintf(stderr, "%s\n", enc::ToUtf8Lossy(line).c_str());
    }
}
