// The text record database on a file of 100,000 records: one insert (the
// whole sorted rewrite) and one search for the last key, each as a ratio to a
// plain copy of the same file measured in the same run (the floor for a
// whole-file rewrite), and the insert's peak memory as a ratio to the file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "shared/core/pgTextDB.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRuns = 7;

// A record as the record client writes it: the key, then item values.
std::string Record(int key) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%6.6d\t山田 太郎%d\tyamada%d@example.jp\t03-1234-%4.4d\t東京都千代田区%d-2-3\t"
                  "2024/05/01 12:34:56\t備考<BR>二行目\t%d",
                  key, key % 97, key, key % 10000, key % 50, key % 3);
    return buf;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench textdb: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    const bench::ScratchDir scratch("kel-bench-textdb");
    const std::string& dir = scratch.path();
    const std::string data = dir + "/Shop.dat";
    const std::string copy = dir + "/Copy.dat";
    if (!pfs::MakeDirs(dir)) return Fail("cannot create " + dir);

    // Even keys, ascending; the inserts go in between.
    {
        pfs::AtomicWriter w;
        if (!w.Open(data)) return Fail("cannot write " + data);
        std::string chunk;
        for (int i = 1; i <= kRecords; ++i) {
            chunk += Record(2 * i) + "\r\n";
            if (chunk.size() > (1 << 20)) {
                w.Write(chunk);
                chunk.clear();
            }
        }
        w.Write(chunk);
        if (!w.Commit()) return Fail("cannot write " + data);
    }
    pfs::FileInfo info;
    pfs::Stat(data, info);
    const double fileBytes = static_cast<double>(info.size);

    SetTextDBCount(0);
    std::string msg;
    if (!InitialTextDB(0, 1, 1, data, msg)) return Fail(msg);

    // Peak memory of one insert, before anything else grows the process.
    const bool reset = bench::ResetPeak();
    const long long before = bench::StatusBytes("VmRSS:");
    if (!UpdateTextDB(0, 0, 0, "050001", Record(50001), msg)) return Fail(msg);
    const long long peak = bench::StatusBytes("VmHWM:");
    if (!reset) std::fprintf(stderr, "bench textdb: the peak could not be reset; memory is an upper bound\n");

    std::vector<double> copies, inserts, searches;
    for (int run = 0; run < kRuns; ++run) {
        bool ok = true;
        copies.push_back(bench::Seconds([&] { ok = pfs::CopyFile(data, copy); }));
        if (!ok) return Fail("cannot copy " + data);
        const int key = 2 * (run * (kRecords / kRuns)) + 3;  // spread over the file
        char k[16];
        std::snprintf(k, sizeof k, "%6.6d", key);
        inserts.push_back(bench::Seconds([&] { ok = UpdateTextDB(0, 0, 0, k, Record(key), msg); }));
        if (!ok) return Fail(msg);
        std::string line;
        char last[16];
        std::snprintf(last, sizeof last, "%6.6d", 2 * kRecords);
        searches.push_back(bench::Seconds([&] { ok = SearchTextDB(0, last, "", line); }));
        if (!ok) return Fail(std::string("key not found: ") + last);
    }

    const double copyTime = bench::Median(copies);
    std::fprintf(stderr, "bench textdb: %d records, %.1f MB; copy %.1f ms, insert %.1f ms, search %.1f ms\n",
                 kRecords, fileBytes / 1e6, copyTime * 1e3, bench::Median(inserts) * 1e3,
                 bench::Median(searches) * 1e3);
    std::printf("bench textdb-insert: %.2f x copy (target <= 3)\n", bench::Median(inserts) / copyTime);
    std::printf("bench textdb-search: %.2f x copy (target <= 1)\n", bench::Median(searches) / copyTime);
    std::printf("bench textdb-insert-memory: %.2f x file size (target <= 3)\n",
                static_cast<double>(peak - before) / fileBytes);
    return 0;
}
