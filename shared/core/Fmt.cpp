/*
 * Formats into a 256-byte stack buffer, and again into a string of the measured length when that
 * is too small.
 */
#include "shared/core/Fmt.h"

#include <cstdarg>
#include <cstdio>

std::string Fmt(const char* format, ...) {
    char small[256];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    // The first pass used up ap, so it is started again.
    va_start(ap, format);
    std::vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    big.resize(static_cast<std::size_t>(n));
    return big;
}
