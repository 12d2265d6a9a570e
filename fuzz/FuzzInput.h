#pragma once
// What every harness shares: the input split into the files a reader takes,
// and a scratch system root that lives as long as the process.
//
// An input holds one or more parts separated by a line "#FILE" (CR LF or LF
// around it); each harness says what its parts are. The scratch root is made
// once per process below $TMPDIR (else /tmp) and removed when the process
// ends normally; it holds Home, Tmp, Log, Pattern, the Entry, Data and DB
// folders of user "taro", and Config, the settings folder (registry values
// and the password key) while the process runs. File waits and log opens try once, without delay,
// so a harness never sleeps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kfuzz {

// The separator between the parts of one input.
extern const char* const kPartSeparator;  // "#FILE"

// The parts of the input; missing parts are empty, so parts[n] for n below
// `atLeast` always exists.
std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size,
                                    std::size_t atLeast);

// The scratch root (made on first use; the retry settings set then).
const std::string& Root();
inline std::string Home() { return Root() + "/Home"; }
inline std::string EntryDir() { return Root() + "/User/taro/Entry"; }
inline std::string DataDir() { return Root() + "/User/taro/Data"; }
inline std::string DbDir() { return Root() + "/User/taro/DB"; }

// Writes `bytes` to `path` whole (plain write, the folder must exist).
void Put(const std::string& path, const std::string& bytes);
// Removes `path` when it exists.
void Drop(const std::string& path);

}  // namespace kfuzz
