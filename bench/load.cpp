// The web road under load: the demo site (make-site) behind lighttpd on a
// free loopback port, its visitor's form "Inquiry" read and registered by
// one client, then by 16 clients at once.
//
// Reads: the entry page (GET). Registers: a post of the form with a fresh
// one-time token (the form's GET before it is not timed), answered 303.
// Each figure is a ratio to the single client's median of the same kind in
// the same run: the 90th percentile of 16 concurrent reads, the median of
// 16 concurrent registers. At the end every register must be in the data
// file once, under a key of its own.
//
// On standard error, for judging a figure on a shared machine: the same
// reads of the floor, this program run by the same server as a CGI program
// that prints a fixed page of the entry page's size. What the machine and
// the web server's starts of CGI programs cost under the same concurrency
// shows there; the entry page's ratio can only be as good as the floor's.
// Below the floor, the machine itself: starts of /bin/true by one thread,
// then by 16 threads at once. Where those do not run side by side (a guest
// whose page-table updates go through its host one at a time), no CGI
// program's ratio can be below theirs.
// bench-deps: kel_front kel_process
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchUtil.h"
#include "bench/BenchWeb.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/TextUtil.h"
#include "shared/testing/FreePort.h"

namespace {

constexpr int kClients = 16;

using bench::Request;

const char* const kPage = "/bn/Mordaunt.exe?Parm=Guest!Inquiry";

std::string Get(int port, const char* target = kPage) {
    return Request(port, std::string("GET ") + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string Token(const std::string& page) {
    const std::string mark = "name=\"Token\" value=\"";
    const std::size_t at = page.find(mark);
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + mark.size(), end = page.find('"', from);
    return end == std::string::npos ? std::string() : page.substr(from, end - from);
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// A read: its time, or -1 when the answer is not the page.
double TimedRead(int port) {
    const auto t0 = Clock::now();
    const std::string a = Get(port);
    const auto t1 = Clock::now();
    return a.compare(0, 12, "HTTP/1.0 200") == 0 && !Token(a).empty() ? Ms(t0, t1) : -1;
}

// A read of the floor page: its time, or -1 when it is not answered 200.
double TimedFloorRead(int port) {
    const auto t0 = Clock::now();
    const std::string a = Get(port, "/floor.cgi");
    const auto t1 = Clock::now();
    return a.compare(0, 12, "HTTP/1.0 200") == 0 ? Ms(t0, t1) : -1;
}

// One start of /bin/true to its end: its time, or -1 when it failed.
double TimedStart(int, int) {
    static char* const argv[] = {const_cast<char*>("true"), nullptr};
    const auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Ms(t0, Clock::now());
}

// A register of the name `name`: the form's GET, then the timed post; its
// time, or -1 when it is not answered 303.
double TimedRegister(int port, const std::string& name) {
    const std::string token = Token(Get(port));
    if (token.empty()) return -1;
    const std::string body = "Text%3A4=" + name + "&Text%3A6=1&Text%3A7=100&Submit%3A10=x&Token=" + token;
    const std::string post = std::string("POST ") + kPage + " HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body;
    const auto t0 = Clock::now();
    const std::string a = Request(port, post);
    const auto t1 = Clock::now();
    if (a.compare(0, 12, "HTTP/1.0 303") != 0) {
        std::fprintf(stderr, "bench load: register %s answered %s\n", name.c_str(), a.substr(0, 200).c_str());
        return -1;
    }
    return Ms(t0, t1);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// `work(client, i)` `each` times in each of `clients` threads at once; the
// times, or nothing when one failed.
template <class F>
std::vector<double> Concurrent(int clients, int each, F work) {
    std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            for (int i = 0; i < each && !failed; ++i) {
                const double t = work(c, i);
                if (t < 0) failed = true;
                times[static_cast<std::size_t>(c)].push_back(t);
            }
        });
    for (std::thread& t : threads) t.join();
    std::vector<double> all;
    if (failed) return all;
    for (const auto& v : times) all.insert(all.end(), v.begin(), v.end());
    return all;
}

bool Run(const std::vector<std::string>& argv) { return bench::Run("load", argv); }

}  // namespace

int main() {
    if (const char* size = std::getenv(bench::kFixedPageVar)) return bench::ServeFixedPage(size);
    const std::string binDir = pfs::DirName(pfs::ProgramDir()) + "/bin";
    const std::string site = std::string(KEL_SOURCE_DIR) + "/server/front/site";
    bench::ScratchDir tmp("kel-bench-load");
    const std::string root = tmp.path() + "/root";
    if (!pfs::MakeDirs(tmp.path()) || !Run({"/bin/bash", site + "/make-site", root, binDir})) return 1;
    // Every register of the runs comes from this one address: no limit on
    // strangers' registers may refuse one.
    std::string setup;
    if (!pfs::ReadFile(root + "/Home/Setup.dat", setup) ||
        !pfs::WriteFileAtomic(root + "/Home/Setup.dat",
                              setup + "ENTRYREGISTERS\t1000000\r\nENTRYALLREGISTERS\t1000000\r\n"))
        return 1;
    const std::string dataFile = root + "/User/Guest/Data/Inquiry.dat";

    const int port = kel::FreeLoopbackPort();
    const std::string conf = root + "/Home/lighttpd.conf";
    if (!Run({"/bin/bash", "-c", "exec \"$0\" \"$1\" \"$2\" > \"$3\"", site + "/lighttpd-conf", root,
              std::to_string(port), conf}))
        return 1;
    std::string conftext;
    // More CGI requests at once than lighttpd's default allows; the floor
    // program, its page as long as the entry page's body (about 1.4 KiB).
    if (pfs::ReadFile(conf, conftext))
        pfs::WriteFileAtomic(conf, conftext + "server.max-connections = 256\n" +
                                       bench::FloorConf(pfs::ProgramDir() + "/bench-load", "1400"));
    pproc::Process server;
    std::string err;
    // In a process group of its own: lighttpd signals its whole group when it stops.
    if (!pproc::Spawn({"setsid", "lighttpd", "-D", "-f", conf}, {}, &server, &err)) {
        std::fprintf(stderr, "bench load: lighttpd did not start %s\n", err.c_str());
        return 1;
    }
    auto stop = [&] {
        int code = 0;
        if (server.Valid() && !server.Ended()) {
            server.Kill(15);
            if (!server.Wait(5000, code)) kill(-server.Pid(), SIGKILL), server.Wait(5000, code);  // its workers too
        }
    };
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        up = TimedRead(port) >= 0;
        if (!up) usleep(50000);
    }
    if (!up) {
        std::fprintf(stderr, "bench load: no entry page\n");
        stop();
        return 1;
    }

    std::string data;
    pfs::ReadFile(dataFile, data);
    const std::size_t lines0 = SplitLines(data).size();

    for (int i = 0; i < 10; ++i) TimedRead(port);
    const std::vector<double> read1 = Concurrent(1, 100, [&](int, int) { return TimedRead(port); });
    const std::vector<double> readN = Concurrent(kClients, 40, [&](int, int) { return TimedRead(port); });
    const std::vector<double> floor1 = Concurrent(1, 100, [&](int, int) { return TimedFloorRead(port); });
    const std::vector<double> floorN = Concurrent(kClients, 40, [&](int, int) { return TimedFloorRead(port); });
    const std::vector<double> write1 =
        Concurrent(1, 40, [&](int, int i) { return TimedRegister(port, "one" + std::to_string(i)); });
    const std::vector<double> writeN = Concurrent(kClients, 16, [&](int c, int i) {
        return TimedRegister(port, "c" + std::to_string(c) + "n" + std::to_string(i));
    });
    stop();
    const std::vector<double> start1 = Concurrent(1, 100, TimedStart);
    const std::vector<double> startN = Concurrent(kClients, 40, TimedStart);
    if (read1.empty() || readN.empty() || floor1.empty() || floorN.empty() || write1.empty() || writeN.empty() ||
        start1.empty() || startN.empty()) {
        std::fprintf(stderr, "bench load: a request failed\n");
        return 1;
    }

    // Every register once, each under its own key.
    pfs::ReadFile(dataFile, data);
    std::set<std::string> keys, names;
    std::size_t lines = 0;
    for (const std::string& line : SplitLines(data)) {
        if (line.empty()) continue;
        ++lines;
        const std::vector<std::string> f = SplitTabs(line);
        keys.insert(f[0]);
        if (f.size() > 1) names.insert(f[1]);
    }
    const std::size_t wanted = lines0 + write1.size() + writeN.size();
    bool allThere = true;
    for (int c = 0; c < kClients; ++c)
        for (int i = 0; i < 16; ++i) allThere = allThere && names.count("c" + std::to_string(c) + "n" + std::to_string(i));
    const long lost = static_cast<long>(wanted) - static_cast<long>(lines);
    const long duplicateKeys = static_cast<long>(lines) - static_cast<long>(keys.size());

    const double r1 = bench::Median(read1), w1 = bench::Median(write1);
    std::printf("bench load-read-p90: %.2f x one-client-median (target <= 3)\n", Percentile(readN, 0.9) / r1);
    std::printf("bench load-register-median: %.2f x one-client-median (target <= 4)\n", bench::Median(writeN) / w1);
    std::printf("bench load-lost-records: %ld records (target = 0)\n", lost + (allThere ? 0 : 1));
    std::printf("bench load-duplicate-keys: %ld keys (target = 0)\n", duplicateKeys);
    // Every figure, the two without a target as well.
    auto figures = [&](const char* what, double one, const std::vector<double>& many) {
        std::fprintf(stderr,
                     "  (%s: one client median %.2f ms; %d clients median %.2f ms = %.2f x, 90th %.2f ms = %.2f x, "
                     "max %.2f ms)\n",
                     what, one, kClients, bench::Median(many), bench::Median(many) / one, Percentile(many, 0.9),
                     Percentile(many, 0.9) / one, Percentile(many, 1.0));
    };
    figures("reads", r1, readN);
    figures("registers", w1, writeN);
    figures("floor reads", bench::Median(floor1), floorN);
    figures("process starts", bench::Median(start1), startN);
    std::fprintf(stderr, "  (%zu records)\n", lines);
    return lost == 0 && allThere && duplicateKeys == 0 ? 0 : 1;
}
