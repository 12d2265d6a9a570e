#pragma once
// The files a request exchanges with the server programs in <ROOT>/Tmp,
// and the sweep of those that stopped requests left behind.
#include <cstddef>
#include <ctime>
#include <string>

namespace front {

// `count` random bytes as hexadecimal digits.
std::string RandomHex(std::size_t count);

// A fresh name for a file of this request in <ROOT>/Tmp: "Mordaunt-", 24
// random hexadecimal digits, then `suffix`.
std::string RandomName(const std::string& suffix);

// Whether `name` is one of this program's exchange files in <ROOT>/Tmp
// (RandomName with ".htm", ".rec" or ".txt") or a temporary file of one.
// The used-token stores and the boards' recent posts are not.
bool IsExchangeName(const std::string& name);

// The stamp file of SweepTmp in <ROOT>/Tmp.
extern const char* const kSweepStamp;

// Removes the exchange files in <ROOT>/Tmp that requests which were stopped
// or timed out left behind (IsExchangeName, older than kStaleSeconds). At
// most once a minute, which costs a request one look at the stamp file: its
// time is that of the last sweep.
void SweepTmp(const std::string& root, std::time_t now);

}  // namespace front
