// The one-time form tokens and the logins of the front program, run as a
// CGI program directly (no web server) on a demo root made by
// server/front/site/make-site from the programs of the build (build/bin):
//
//   front-register-tokens: the median time of a register on the sample
//     visitor form with 500,000 used tokens of its data file stored (spread
//     over the last day, as a day of steady posting leaves them), against
//     the same with 300 stored; a write must cost the same whatever the
//     store holds.
//   front-login-timing: how far apart the median times of a failed login
//     of an ID that is not there and of one that is (a wrong password) lie:
//     an outsider must not tell the two apart.
// bench-deps: kel_front kel_process
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bench/BenchWeb.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/EntryInfo.h"
#include "server/front/ExchangeFiles.h"
#include "server/front/ServerSettings.h"
#include "server/front/FormToken.h"

namespace {

const char kName[] = "front-register-tokens";

struct TRoot {
    std::string root, home, bin, key;
};

// Runs Mordaunt on `query` (a POST of `body` when not empty); the answer.
std::string Cgi(const TRoot& r, const std::string& query, const std::string& body, const std::string& address) {
    pproc::SpawnOptions opt;
    opt.replaceEnv = true;
    opt.env = {"PATH=" + r.bin + ":/usr/bin:/bin", "KELVODRA_HOME=" + r.home, "QUERY_STRING=" + query,
               "SCRIPT_NAME=/bn/Mordaunt.exe", "REMOTE_ADDR=" + address, "HTTP_HOST=127.0.0.1"};
    const std::string in = r.root + "/../cgi.in", out = r.root + "/../cgi.out";
    pfs::WriteFileAtomic(in, body);
    if (body.empty()) {
        opt.env.push_back("REQUEST_METHOD=GET");
    } else {
        opt.env.push_back("REQUEST_METHOD=POST");
        opt.env.push_back("CONTENT_TYPE=application/x-www-form-urlencoded");
        opt.env.push_back("CONTENT_LENGTH=" + std::to_string(body.size()));
    }
    opt.stdinFile = in;
    opt.stdoutFile = out;
    opt.stderrFile = "/dev/null";
    pproc::Process p;
    int code = -1;
    std::string answer;
    if (!pproc::Spawn({r.bin + "/Mordaunt"}, opt, &p) || !p.Wait(60000, code)) return answer;
    pfs::ReadFile(out, answer);
    return answer;
}

std::string Token(const TRoot& r, const std::string& entry, const std::string& kind) {
    return front::NewFormToken(r.key, {"Guest", entry, kind, ""}, std::time(nullptr));
}

// The median seconds of `runs` posts made by `post`, each checked by `ok`.
template <class Post, class Ok>
double MedianPost(int runs, Post post, Ok ok) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        std::string answer;
        times.push_back(bench::Seconds([&] { answer = post(i); }));
        if (!ok(answer)) {
            std::fprintf(stderr, "bench %s: unexpected answer: %s\n", kName, answer.substr(0, 200).c_str());
            return 0;
        }
    }
    return bench::Median(times);
}

// `count` used tokens of the visitor form's data file, issued over the
// last day.
bool StoreTokens(const TRoot& r, int count) {
    const std::time_t now = std::time(nullptr);
    std::string folder;
    for (int i = 0; i < count; ++i) {
        const std::time_t issued = now - 60 - static_cast<std::time_t>((static_cast<long long>(i) * 86000) / count);
        const std::string path = front::UsedTokenPath(
            r.root, "Guest", "Inquiry.dat", front::NewFormToken(r.key, {"Guest", "Inquiry", "entry", ""}, issued));
        if (pfs::DirName(path) != folder && !pfs::MakeDirs(folder = pfs::DirName(path))) return false;
        pfs::File f;
        if (f.Open(path, pfs::OpenMode::Rewrite) != pfs::OpenResult::Ok) return false;
    }
    return true;
}

double RegisterSeconds(const TRoot& r) {
    return MedianPost(
        15,
        [&](int) {
            return Cgi(r, "Parm=Guest!Inquiry", "Text%3A4=bench&Submit%3A10=x&Token=" + Token(r, "Inquiry", "entry"),
                       "192.0.2.1");
        },
        [](const std::string& a) { return a.compare(0, 12, "Status: 303 ") == 0; });
}

double LoginSeconds(const TRoot& r, const std::string& id, int& round) {
    return MedianPost(
        7,
        [&](int) {
            // Addresses of their own, so that the address's cap is not met.
            return Cgi(r, "Parm=Guest!Ninshou&Back=Order",
                       "ID=" + id + "&PASS=wrong&Login=x&Token=" + Token(r, "Order", "login"),
                       "198.51.100." + std::to_string(++round));
        },
        [](const std::string& a) { return a.compare(0, 15, "Status: 200 OK\r") == 0; });
}

}  // namespace

int main() {
    const std::string binDir = pfs::DirName(pfs::ProgramDir()) + "/bin";
    const std::string demo = std::string(KEL_SOURCE_DIR) + "/server/front/testdata/demo/User/Guest/";
    bench::ScratchDir tmp("kel-bench-tokens");
    TRoot r{tmp.path() + "/root", tmp.path() + "/root/Home", binDir, std::string(32, 'k')};
    std::string message, text;
    // The sample entries, the settings, the server key and registers
    // enough for the runs.
    bool made = pfs::MakeDirs(r.home + "/Tmp/Log") && pfs::MakeDirs(r.root + "/Tmp") && pfs::MakeDirs(r.root + "/Log") &&
                pfs::MakeDirs(r.root + "/Settings") && pfs::MakeDirs(r.root + "/User/Guest/Entry") &&
                pfs::MakeDirs(r.root + "/User/Guest/Data");
    for (const char* f : {"Entry/Order.ext", "Entry/Order.ent", "Entry/Order.ess", "Entry/Inquiry.ext", "Entry/Inquiry.ent",
                          "Entry/Inquiry.ess", "Data/Order.dat", "Data/Goods.dat"})
        made = made && pfs::ReadFile(demo + f, text) && pfs::WriteFileAtomic(r.root + "/User/Guest/" + f, text);
    made = made &&
           pfs::WriteFileAtomic(r.home + "/Setup.dat",
                                "HOST\t127.0.0.1\r\nROOT\t" + r.root + "\r\nCGIPATH\t\r\nPGMENTRY\t/bn/Mordaunt.exe\r\n"
                                "USERDIR\t" + r.root + "/User\r\nENTRYREGISTERS\t100000\r\nENTRYALLREGISTERS\t100000\r\n") &&
           pfs::WriteFileAtomic(r.root + "/Settings/" + front::kServerKeyFile, sec::ToHex(r.key) + "\n");
    if (!made) {
        std::fprintf(stderr, "bench %s: cannot make the root\n", kName);
        return 1;
    }

    if (!StoreTokens(r, 300)) return 1;
    const double few = RegisterSeconds(r);
    if (!StoreTokens(r, 500000 - 300)) return 1;
    const double many = RegisterSeconds(r);
    if (few <= 0 || many <= 0) return 1;
    std::printf("bench %s: %.2f x 300 tokens (target <= 1.2)\n", kName, many / few);
    std::fprintf(stderr, "  300 tokens %.1f ms, 500,000 tokens %.1f ms a register\n", few * 1000, many * 1000);

    // The owner's ID, as the install makes it.
    front::TServerSettings settings;
    front::TEntryInfo info;
    front::TAuthGroup group;
    int status = 0;
    if (!front::ReadServerSettings(r.home, settings, message) ||
        !front::ReadEntryInfo(settings, "Guest", "Order", info, status, message) ||
        !front::ReadAuthGroup(info, group, message) ||
        !front::AddLoginId(pfs::Join(info.dataDir, group.dataName), "owner", front::RandomHex(8), message)) {
        std::fprintf(stderr, "bench %s: no owner's ID: %s\n", kName, message.c_str());
        return 1;
    }
    int round = 0;
    const double known = LoginSeconds(r, "owner", round), unknown = LoginSeconds(r, "nobody", round);
    if (known <= 0 || unknown <= 0) return 1;
    std::printf("bench front-login-timing: %.1f %% apart (target <= 10)\n", std::fabs(unknown / known - 1) * 100);
    std::fprintf(stderr, "  known ID %.1f ms, unknown ID %.1f ms a failed login\n", known * 1000, unknown * 1000);
    return 0;
}
