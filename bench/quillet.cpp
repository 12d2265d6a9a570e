// bench-deps: kel_entry
// The form-entry server program over an entry whose data file holds 100,000
// records: rendering page 1 of the list (file order) and the newest-first
// page (the whole file through the page ring) from the record file, each as
// a ratio to a line-by-line read of the same file with the project's line
// reader measured in the same run; and the peak memory of a whole
// newest-first run, which must not grow with the file. The times of whole
// runs (with the entry, the log and the output file) go to standard error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "server/entry/Quillet.h"
#include "server/entry/RecordEngine.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/WbCommon.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRuns = 7;

// A record of the entry: key (six digits; the highest keys lie past the
// paging key 99999), name, memo, check.
std::string Record(int key) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%6.6d\t山田 太郎%d\t備考 %d<BR>二行目 <b>太字</b>\t%s", key, key % 97, key,
                  key % 3 ? "on" : "");
    return buf;
}

// An entry line: the number, then columns 2 to 19.
std::string Item(int no, std::vector<std::pair<int, std::string>> cols) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3.3d", no);
    std::string line = buf;
    for (int c = 2; c <= 19; ++c) {
        std::string v;
        for (const auto& p : cols)
            if (p.first == c) v = p.second;
        line += "\t" + v;
    }
    return line + "\r\n";
}

std::string Cell(int no, const std::string& members) {
    return std::to_string(no) + "\t\t1\t0\t0\t1\t1\t1\t0\t\t0\t0\t0\t" + members + "\t\t\t\r\n";
}

std::string Entry(const std::string& pageMode) {
    return Item(1, {{2, "Text"}, {4, "%no"}, {5, "4"}, {8, "1"}, {9, "1"}, {11, "%no"}}) +
           Item(2, {{2, "Text"}, {4, "%name"}, {5, "20"}, {8, "1"}, {9, "2"}, {11, "%name"}}) +
           Item(3, {{2, "Memo"}, {4, "%note"}, {5, "2"}, {6, "30"}, {8, "2"}, {9, "1"}, {11, "%note"}}) +
           Item(4, {{2, "Check"}, {3, "on"}, {4, "%ok"}, {8, "2"}, {9, "2"}, {11, "%ok"}}) +
           Item(5, {{2, "System"}, {3, pageMode}, {4, "30"}, {7, "820"}}) + "GNUM\t4\t2\t2\r\n" + Cell(4, "1;") +
           Cell(5, "2;") + Cell(6, "3;") + Cell(7, "4;");
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench quillet: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    const bench::ScratchDir scratch("kel-bench-quillet");
    const std::string& root = scratch.path();
    const std::string home = root + "/Home";
    const std::string entryDir = root + "/User/taro/Entry";
    const std::string dataDir = root + "/User/taro/Data";
    for (const std::string& d : {home + "/Tmp/Log", root + "/Tmp", entryDir, dataDir})
        if (!pfs::MakeDirs(d)) return Fail("cannot create " + d);
    if (!pfs::WriteFileAtomic(home + "/Setup.dat", "ROOT\t" + root + "\r\nUSERDIR\t" + root + "/User\r\n") ||
        !pfs::WriteFileAtomic(entryDir + "/first.ext", Entry("")) ||
        !pfs::WriteFileAtomic(entryDir + "/newest.ext", Entry("on")))
        return Fail("cannot write the entry");

    const std::string data = dataDir + "/shop.dat";
    {
        pfs::AtomicWriter w;
        if (!w.Open(data)) return Fail("cannot write " + data);
        std::string chunk;
        for (int i = 1; i <= kRecords; ++i) {
            chunk += Record(i) + "\r\n";
            if (chunk.size() > (1 << 20)) {
                w.Write(chunk);
                chunk.clear();
            }
        }
        w.Write(chunk);
        if (!w.Commit()) return Fail("cannot write " + data);
    }

    auto run = [&](const std::string& entry) {
        quillet::TRunState rs;
        rs.settingsDir = home;
        rs.argv = {"/bn/Mordaunt.exe", "taro", "", entry, "Tmp/out.htm", "shop.dat", entry, "next", "1",
                   "-1", "0", "0", "880", "-0", "-0", "", ""};
        quillet::RunQuillet(rs);
        return rs;
    };
    // The newest-first run first: its peak, before anything else grows the process.
    const bool reset = bench::ResetPeak();
    const long long before = bench::StatusBytes("VmRSS:");
    const quillet::TRunState newestRun = run("newest");
    const long long peak = bench::StatusBytes("VmHWM:");
    if (!reset) std::fprintf(stderr, "bench quillet: the peak could not be reset; memory is an upper bound\n");
    const quillet::TRunState firstRun = run("first");
    const std::vector<std::string>& first = firstRun.list.pageKeys;
    const std::vector<std::string>& newest = newestRun.list.pageKeys;
    if (first.size() != 30 || first.front() != "000001" || newest.size() != 30 || newest.front() != "100000")
        return Fail("unexpected pages: " + (first.empty() ? std::string("-") : first.front()) + " / " +
                    (newest.empty() ? std::string("-") : newest.front()));

    // The record list of a run again, on the run's entry and items.
    auto render = [&](const quillet::TRunState& done) {
        quillet::TRunState rs = done;
        rs.list = quillet::TListState();
        rs.sys_key = "99999";
        quillet::KaisekiEntryData(rs);
        HtmlBuffer().clear();
        std::string msg;
        quillet::ReadDataFile(rs, rs.dataFile, msg);
        return rs.list.pageKeys.size();
    };

    std::vector<double> reads, firsts, newests, wholeFirsts, wholeNewests;
    for (int r = 0; r < kRuns; ++r) {
        long long lines = 0;
        reads.push_back(bench::Seconds([&] {
            std::string msg, line;
            if (!WaitOpen(2, 1, data, msg)) return;
            TTextFile& f = TextSlot(2);
            while (f.ReadLn(line)) ++lines;
            f.Close();
        }));
        if (lines != kRecords) return Fail("read " + std::to_string(lines) + " lines");
        std::size_t shown = 0;
        firsts.push_back(bench::Seconds([&] { shown = render(firstRun); }));
        newests.push_back(bench::Seconds([&] { shown += render(newestRun); }));
        if (shown != 60) return Fail("pages of " + std::to_string(shown) + " records");
        wholeFirsts.push_back(bench::Seconds([&] { run("first"); }));
        wholeNewests.push_back(bench::Seconds([&] { run("newest"); }));
    }
    const double read = bench::Median(reads);
    std::fprintf(stderr,
                 "bench quillet: %d records; read %.1f ms; page 1 %.2f ms (whole run %.1f ms), "
                 "newest first %.1f ms (whole run %.1f ms)\n",
                 kRecords, read * 1e3, bench::Median(firsts) * 1e3, bench::Median(wholeFirsts) * 1e3,
                 bench::Median(newests) * 1e3, bench::Median(wholeNewests) * 1e3);
    std::printf("bench quillet-page1: %.2f x read (target <= 2)\n", bench::Median(firsts) / read);
    std::printf("bench quillet-newest: %.2f x read (target <= 2)\n", bench::Median(newests) / read);
    std::printf("bench quillet-memory: %.1f MiB (target <= 20)\n",
                static_cast<double>(peak - before) / (1024.0 * 1024.0));
    return 0;
}
