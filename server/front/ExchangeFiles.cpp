/*
 * Gives exchange files random names and later recognises that same pattern, by which the sweep
 * picks what to remove from Tmp.
 */
#include "server/front/ExchangeFiles.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "shared/core/FileUtil.h"

namespace front {

const char* const kSweepStamp = "Mordaunt-sweep.stamp";

std::string RandomHex(std::size_t count) { return sec::ToHex(sec::RandomBytes(count)); }

std::string RandomName(const std::string& suffix) { return "Mordaunt-" + RandomHex(12) + suffix; }

bool IsExchangeName(const std::string& name) {
    // A temporary file of one: "." + the name + ".tmp...".
    std::string n = name;
    const std::size_t tmp = n.rfind(".tmp");
    // For a name such as ".X.tmp7" only "X" is tested below; other names pass on unchanged.
    if (n.size() > 1 && n[0] == '.' && tmp != std::string::npos && tmp > 1) n = n.substr(1, tmp - 1);
    static const std::string start = "Mordaunt-";
    // The length must be 9 + 24 + 4 = 37, which also keeps the suffix and digit ranges below in
    // bounds.
    if (n.size() != start.size() + 24 + 4 || n.compare(0, start.size(), start) != 0) return false;
    const std::string suffix = n.substr(n.size() - 4);
    if (suffix != ".htm" && suffix != ".rec" && suffix != ".txt") return false;
    return std::all_of(n.begin() + static_cast<long>(start.size()), n.end() - 4,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void SweepTmp(const std::string& root, std::time_t now) {
    const std::string tmpDir = pfs::Join(root, "Tmp");
    const std::string stamp = pfs::Join(tmpDir, kSweepStamp);
    pfs::FileInfo info;
    // A stamp dated later than `now` does not count as recent, so a clock set back cannot hold off
    // the sweep.
    if (pfs::Stat(stamp, info) && info.mtime > now - 60 && info.mtime <= now) return;
    pfs::AtomicWriter w(false);
    // Renewing the stamp first lets requests that arrive during the sweep return early.
    if (!w.Open(stamp) || !w.Commit()) return;
    RemoveStaleFiles(tmpDir, IsExchangeName, kStaleSeconds, now);
}

}  // namespace front
