// Front program latency: the median time of one entry page (30 records of a
// 10,000-record entry) fetched through lighttpd, the front program and
// Quillet, against the floor of a CGI round trip: this same program run by
// lighttpd as a CGI program that only prints a fixed page of the same size,
// measured in the same run on the same server.
//
// On standard error the figure is taken apart: the front program run
// directly as a CGI program (no web server) and Quillet alone with the
// arguments the front program gives it, each the median of its own runs.
//
// Beside it, a search of the same 10,000 records against the plain page,
// both as Quillet writes them for the front program (bench front-search).
//
// The demo root is made by server/front/site/make-site in a temporary
// folder from the programs of the build (build/bin), the server listens on a
// free loopback port and is stopped at the end.
// bench-deps: kel_front kel_process
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bench/BenchWeb.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "server/front/Auth.h"
#include "server/front/EntryInfo.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/QuilletCall.h"
#include "server/front/ServerSettings.h"
#include "shared/testing/FreePort.h"

namespace {

// One GET on 127.0.0.1:port with `cookie`; the whole answer (empty on failure).
std::string Get(int port, const std::string& target, const std::string& cookie = "") {
    return bench::Request(port, "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                                    (cookie.empty() ? "" : "Cookie: " + cookie + "\r\n") + "\r\n");
}

// The owner's login of the sample entry, which is served to it alone: an ID
// made for it and the cookie the entrance would set.
bool OwnerLogin(const std::string& home, std::string& cookie) {
    front::TServerSettings settings;
    front::TEntryInfo info;
    front::TAuthGroup group;
    std::string key, message;
    int status = 0;
    if (!front::ReadServerSettings(home, settings, message) ||
        !front::ReadEntryInfo(settings, "Guest", "Order", info, status, message) ||
        !front::ReadAuthGroup(info, group, message) || !group.present || !front::ReadServerKey(settings.ROOT, key, message) ||
        !front::AddLoginId(pfs::Join(info.dataDir, group.dataName), "owner", front::RandomHex(8), message)) {
        std::fprintf(stderr, "bench front-page: no login: %s\n", message.c_str());
        return false;
    }
    const std::string idPath = pfs::Join(info.dataDir, group.dataName);
    std::string ids, hash;
    if (!pfs::ReadFile(idPath, ids) || !front::FindLoginId(ids, "owner", hash)) {
        std::fprintf(stderr, "bench front-page: no login: the ID is not there\n");
        return false;
    }
    cookie = front::LoginCookieName("Guest", group) + "=" +
             front::LoginCookieValue(key, "Guest", group, "owner", hash, std::time(nullptr) + 86400);
    return true;
}

std::string Body(const std::string& answer) {
    const std::size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : answer.substr(at + 4);
}

// The median time of `runs` starts of a program, each waited for.
double MedianRunMs(const std::vector<std::string>& argv, const pproc::SpawnOptions& opt, int runs) {
    using clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        pproc::Process p;
        std::string err;
        int code = -1;
        const auto t0 = clock::now();
        if (!pproc::Spawn(argv, opt, &p, &err) || !p.Wait(60000, code) || code != 0) {
            std::fprintf(stderr, "bench front-page: %s failed %s\n", argv[0].c_str(), err.c_str());
            return 0;
        }
        times.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    return bench::Median(times);
}

bool Run(const std::vector<std::string>& argv) { return bench::Run("front-page", argv); }

}  // namespace

int main() {
    if (const char* size = std::getenv(bench::kFixedPageVar)) return bench::ServeFixedPage(size);

    const std::string self = pfs::ProgramDir() + "/bench-front";
    const std::string binDir = pfs::DirName(pfs::ProgramDir()) + "/bin";
    const std::string site = std::string(KEL_SOURCE_DIR) + "/server/front/site";
    char tmpl[] = "/tmp/kel-bench-front-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string tmp = tmpl, root = tmp + "/root";
    if (!Run({"/bin/bash", site + "/make-site", root, binDir})) return 1;

    // 10,000 records, written in the file's ascending text order.
    std::vector<std::string> lines;
    for (int k = 1; k <= 10000; ++k) {
        char buf[160];
        // The sample entry's fields: key, name, goods, quantity, unit price, note.
        std::snprintf(buf, sizeof buf, "%4.4d\t名前%d\t品物%d\t%d\t%d\t備考 %d", k, k, k % 97, k % 13,
                      100 + k % 50, k);
        lines.push_back(buf);
    }
    std::sort(lines.begin(), lines.end());
    std::string data;
    for (const std::string& l : lines) data += l + "\r\n";
    if (!pfs::WriteFileAtomic(root + "/User/Guest/Data/Order.dat", data)) return 1;
    // The sample entry shows 20 records a page; the measure is a page of 30.
    const std::string ext = root + "/User/Guest/Entry/Order.ext";
    std::string entry;
    const std::string pageItem = "\tSystem\t\t20\t\t\t820\t";
    const std::size_t at = pfs::ReadFile(ext, entry) ? entry.find(pageItem) : std::string::npos;
    if (at == std::string::npos) {
        std::fprintf(stderr, "bench front-page: the sample entry has no page size item\n");
        return 1;
    }
    entry.replace(at, pageItem.size(), "\tSystem\t\t30\t\t\t820\t");
    if (!pfs::WriteFileAtomic(ext, entry)) return 1;

    // The server: the demo configuration plus the floor program.
    const int port = kel::FreeLoopbackPort();
    const std::string conf = root + "/Home/lighttpd.conf";
    // lighttpd-conf prints the configuration: into the file.
    if (!Run({"/bin/bash", "-c", "exec \"$0\" \"$1\" \"$2\" > \"$3\"", site + "/lighttpd-conf", root,
              std::to_string(port), conf}))
        return 1;
    pproc::Process server;
    std::string err;
    auto start = [&](const std::string& pageSize) {
        std::string text;
        pfs::ReadFile(conf, text);
        const std::size_t cut = text.find("# bench floor");
        if (cut != std::string::npos) text.erase(cut);
        text += "# bench floor\n" + bench::FloorConf(self, pageSize);
        pfs::WriteFileAtomic(conf, text);
        // In a process group of its own: lighttpd signals its whole group when it stops.
        if (!pproc::Spawn({"setsid", "lighttpd", "-D", "-f", conf}, {}, &server, &err)) return false;
        for (int i = 0; i < 100; ++i) {
            if (!Get(port, "/").empty()) return true;
            usleep(50000);
        }
        return false;
    };
    auto stop = [&] {
        int code = 0;
        if (server.Valid() && !server.Ended()) {
            server.Kill(15);
            if (!server.Wait(5000, code)) kill(-server.Pid(), SIGKILL), server.Wait(5000, code);  // its workers too
        }
    };

    const std::string pageUrl = "/bn/Mordaunt.exe?Parm=Guest!Order";
    std::string cookie;
    if (!OwnerLogin(root + "/Home", cookie)) return 1;
    if (!start("0")) {
        std::fprintf(stderr, "bench front-page: lighttpd did not start %s\n", err.c_str());
        stop();
        return 1;
    }
    const std::string first = Get(port, pageUrl, cookie);
    const std::string body = Body(first);
    stop();
    if (first.compare(0, 12, "HTTP/1.0 200") != 0 || body.find("REC:4-0030") == std::string::npos) {
        std::fprintf(stderr, "bench front-page: no page of 30 records: %s\n", first.substr(0, 200).c_str());
        return 1;
    }
    if (!start(std::to_string(body.size()))) {
        stop();
        return 1;
    }

    using clock = std::chrono::steady_clock;
    std::vector<double> front, floor;
    for (int i = 0; i < 10; ++i) Get(port, pageUrl, cookie), Get(port, "/floor.cgi");
    for (int i = 0; i < 100; ++i) {
        auto t0 = clock::now();
        const std::string a = Get(port, pageUrl, cookie);
        auto t1 = clock::now();
        const std::string b = Get(port, "/floor.cgi");
        auto t2 = clock::now();
        if (a.size() < body.size() || Body(b).size() != body.size()) {
            std::fprintf(stderr,
                         "bench front-page: short answer at round %d: page %zu bytes \"%s\", floor %zu bytes \"%s\"%s\n",
                         i, a.size(), a.substr(0, a.find('\r')).c_str(), Body(b).size(),
                         b.substr(0, b.find('\r')).c_str(), server.Ended() ? " (the web server has ended)" : "");
            stop();
            return 1;
        }
        front.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        floor.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    stop();
    const double f = bench::Median(front), b = bench::Median(floor);
    std::printf("bench front-page: %.2f x cgi-floor (target <= 3)\n", b > 0 ? f / b : 0);
    std::fflush(stdout);

    // The breakdown: the front program alone, and Quillet alone.
    const std::string home = root + "/Home";
    pproc::SpawnOptions cgi;
    cgi.replaceEnv = true;
    cgi.stdoutFile = "/dev/null";
    cgi.env = {"PATH=/usr/bin:/bin", "KELVODRA_HOME=" + home, "REQUEST_METHOD=GET",
               "QUERY_STRING=Parm=Guest!Order", "SCRIPT_NAME=/bn/Mordaunt.exe", "HTTP_COOKIE=" + cookie};
    const double mordaunt = MedianRunMs({home + "/Mordaunt"}, cgi, 100);
    front::TQuilletCall call;
    call.cgiPath = "/bn/Mordaunt.exe";
    call.user = "Guest";
    call.entry = "Order";
    call.outName = "bench-front.htm";
    call.dataName = "Order.dat";
    std::vector<std::string> quilletArgv = front::BuildQuilletArgs(call);
    quilletArgv.insert(quilletArgv.begin(), home + "/Quillet");
    pproc::SpawnOptions quilletOpt;
    quilletOpt.workDir = home;
    quilletOpt.stdoutFile = "/dev/null";
    quilletOpt.replaceEnv = true;
    quilletOpt.env = {"PATH=/usr/bin:/bin", "REQUEST_METHOD=GET", "SCRIPT_NAME=/bn/Mordaunt.exe"};
    const double quillet = MedianRunMs(quilletArgv, quilletOpt, 100);
    std::string out;
    if (!pfs::ReadFile(root + "/Tmp/bench-front.htm", out) || out.find("REC:4-0030") == std::string::npos) {
        std::fprintf(stderr, "bench front-page: Quillet alone wrote no page of 30 records\n");
    }
    // A search of the 10,000 records (a word 111 of them hold) and the sorted
    // list by quantity, beside the plain page, each the first page Quillet
    // writes for the front program.
    auto quilletMs = [&](const std::string& keywords, const std::string& sort1) {
        front::TQuilletCall c = call;
        c.keywords = keywords;
        c.sortField1 = sort1;
        std::vector<std::string> argv = front::BuildQuilletArgs(c);
        argv.insert(argv.begin(), home + "/Quillet");
        return MedianRunMs(argv, quilletOpt, 30);
    };
    const double search = quilletMs("名前77", "0"), sorted = quilletMs("-0", "4");
    if (!pfs::ReadFile(root + "/Tmp/bench-front.htm", out) || out.find("REC:4-") == std::string::npos)
        std::fprintf(stderr, "bench front-page: the sorted list wrote no records\n");
    std::printf("bench front-search: %.2f x plain-page (target <= 3)\n", quillet > 0 ? search / quillet : 0);
    std::fflush(stdout);
    std::fprintf(stderr, "  (Quillet: plain page %.2f ms, search %.2f ms, sorted list %.2f ms)\n", quillet, search,
                 sorted);
    std::fprintf(stderr,
                 "  (front page: through the server %.2f ms, fixed page of %zu bytes %.2f ms; "
                 "front program alone %.2f ms, of which Quillet %.2f ms, the front program's own %.2f ms; "
                 "the web server's part %.2f ms)\n",
                 f, body.size(), b, mordaunt, quillet, mordaunt - quillet, f - mordaunt);
    Run({"/bin/rm", "-rf", tmp});
    return 0;
}
