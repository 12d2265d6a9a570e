// The text record database on a file of 100,000 records: one insert (the
// whole sorted rewrite) and one search for the last key, each as a ratio to a
// plain copy of the same file measured in the same run (the floor for a
// whole-file rewrite), and the insert's peak memory as a ratio to the file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

// Resident and peak resident memory of this process, in bytes.
long long StatusBytes(const char* field) {
    std::string status;
    if (!pfs::ReadFile("/proc/self/status", status)) return -1;
    const std::size_t at = status.find(field);
    if (at == std::string::npos) return -1;
    return std::atoll(status.c_str() + at + std::string(field).size()) * 1024;
}

// Starts the peak over from the current resident size.
bool ResetPeak() {
    pfs::File f;
    return f.Open("/proc/self/clear_refs", pfs::OpenMode::Append) == pfs::OpenResult::Ok &&
           f.Write("5", 1);
}

template <class F>
double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench textdb: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("kel-bench-textdb-" + std::to_string(std::random_device()())))
                                .string();
    const std::string data = dir + "/Shop.dat";
    const std::string copy = dir + "/Copy.dat";
    if (!pfs::MakeDirs(dir)) return Fail("cannot create " + dir);
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};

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
    const bool reset = ResetPeak();
    const long long before = StatusBytes("VmRSS:");
    if (!UpdateTextDB(0, 0, 0, "050001", Record(50001), msg)) return Fail(msg);
    const long long peak = StatusBytes("VmHWM:");
    if (!reset) std::fprintf(stderr, "bench textdb: the peak could not be reset; memory is an upper bound\n");

    std::vector<double> copies, inserts, searches;
    for (int run = 0; run < kRuns; ++run) {
        bool ok = true;
        copies.push_back(Seconds([&] { ok = pfs::CopyFile(data, copy); }));
        if (!ok) return Fail("cannot copy " + data);
        const int key = 2 * (run * (kRecords / kRuns)) + 3;  // spread over the file
        char k[16];
        std::snprintf(k, sizeof k, "%6.6d", key);
        inserts.push_back(Seconds([&] { ok = UpdateTextDB(0, 0, 0, k, Record(key), msg); }));
        if (!ok) return Fail(msg);
        std::string line;
        char last[16];
        std::snprintf(last, sizeof last, "%6.6d", 2 * kRecords);
        searches.push_back(Seconds([&] { ok = SearchTextDB(0, last, "", line); }));
        if (!ok) return Fail(std::string("key not found: ") + last);
    }

    const double copyTime = Median(copies);
    std::fprintf(stderr, "bench textdb: %d records, %.1f MB; copy %.1f ms, insert %.1f ms, search %.1f ms\n",
                 kRecords, fileBytes / 1e6, copyTime * 1e3, Median(inserts) * 1e3,
                 Median(searches) * 1e3);
    std::printf("bench textdb-insert: %.2f x copy (target <= 3)\n", Median(inserts) / copyTime);
    std::printf("bench textdb-search: %.2f x copy (target <= 1)\n", Median(searches) / copyTime);
    std::printf("bench textdb-insert-memory: %.2f x file size (target <= 3)\n",
                static_cast<double>(peak - before) / fileBytes);
    return 0;
}
