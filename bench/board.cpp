// Ambrel's re-sort of a board of 50,000 posts, as a ratio to `LC_ALL=C sort`
// of the same file measured in the same run (a plain whole-file sort is the
// floor for a re-sort that reads, sorts and rewrites every line).
// bench-deps: kel_board kel_process
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "server/board/Ambrel.h"

namespace {

constexpr int kPosts = 50000;
constexpr int kRuns = 7;

// The fastest run: the least disturbed by whatever else the machine does.
double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench board: %s\n", what.c_str());
    return 1;
}

// A board as the front program writes it: threads of 1 to 40 posts, replies
// after their first post, every post of 20 fields.
std::string Board() {
    std::mt19937 rng(12345);
    std::string text;
    int key = 0;
    while (key < kPosts) {
        const int first = key + 1;
        const int size = std::min<int>(1 + static_cast<int>(rng() % 40), kPosts - key);
        for (int i = 0; i < size; ++i) {
            ++key;
            char line[512];
            std::snprintf(line, sizeof line,
                          "%d\t%d\t2009/%02d/%02d %02d:%02d:%02d\t山田 太郎\tyamada%d@example.jp\t"
                          "スレッド %d の表題\t本文です。<BR>二行目の本文 %d\t\t\t\t\t%s\t%s\t\t\t\t\t\t\t",
                          key, i == 0 ? 0 : first, 1 + static_cast<int>(rng() % 12),
                          1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                          static_cast<int>(rng() % 60), static_cast<int>(rng() % 60), key, first, key,
                          key % 7 == 0 ? "photo.jpg" : "", key % 3 == 0 ? "$ID" : "U123");
            text += line;
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace

int main() {
    const bench::ScratchDir scratch("kel-bench-board");
    const std::string& dir = scratch.path();
    const std::string data = dir + "/User/u/Data";
    const std::string board = data + "/Board.dat";
    const std::string source = dir + "/Board.src";
    const std::string sorted = dir + "/Board.sorted";
    if (!pfs::MakeDirs(data) || !pfs::MakeDirs(dir + "/Tmp") || !pfs::MakeDirs(dir + "/Log")) {
        return Fail("cannot create " + dir);
    }
    if (!pfs::WriteFileAtomic(source, Board())) return Fail("cannot write " + source);

    pproc::SpawnOptions sortEnv;
    sortEnv.replaceEnv = true;
    sortEnv.env = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
    std::vector<double> sorts, resorts, rewrites;
    std::string sourceText;
    if (!pfs::ReadFile(source, sourceText)) return Fail("cannot read " + source);
    for (int run = 0; run < kRuns; ++run) {
        bool ok = true;
        std::string err;
        sorts.push_back(bench::Seconds([&] {
            pproc::Process p;
            int code = -1;
            ok = pproc::Spawn({"sort", source, "-o", sorted}, sortEnv, &p, &err) && p.Wait(-1, code) &&
                 code == 0;
        }));
        if (!ok) return Fail("sort failed " + err);

        // The part of the re-sort that is only the safe rewrite of the post
        // file: its bytes written to a temporary file, flushed and renamed.
        rewrites.push_back(bench::Seconds([&] { ok = pfs::WriteFileAtomic(dir + "/Rewrite.dat", sourceText); }));
        if (!ok) return Fail("cannot write " + dir + "/Rewrite.dat");

        if (!pfs::CopyFile(source, board)) return Fail("cannot copy " + source);
        resorts.push_back(bench::Seconds([&] {
            AmbrelCommandLine({dir + "/Tmp/result.txt", "", "u", "Board.dat", "Board.dat"});
        }));
        std::string result;
        if (!pfs::ReadFile(dir + "/Tmp/result.txt", result) || result != "\r\n") {
            return Fail("Ambrel failed: " + result);
        }
    }
    pfs::FileInfo in, out;
    pfs::Stat(source, in);
    pfs::Stat(board, out);
    if (out.size < in.size) return Fail("the re-sorted board is shorter than its source");

    const double ratio = Best(resorts) / Best(sorts);
    std::printf("bench board-resort: %.2f x sort (target <= 3)\n", ratio);
    std::fflush(stdout);
    pfs::FileInfo log;
    pfs::Stat(dir + "/Log/Ellory.log", log);
    std::fprintf(stderr,
                 "  (board re-sort: %d posts, %.1f MB, log %.1f MB; best of %d: sort %.1f ms, Ambrel %.1f ms, "
                 "of which at least %.1f ms the safe rewrite of the post file alone)\n",
                 kPosts, static_cast<double>(in.size) / 1e6, static_cast<double>(log.size) / 1e6, kRuns,
                 Best(sorts) * 1e3, Best(resorts) * 1e3, Best(rewrites) * 1e3);
    return 0;
}
