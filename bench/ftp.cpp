// FTP throughput: a 64 MiB file uploaded to and downloaded from pyftpdlib on
// loopback through the FTP session (events, pump hook and stop checks
// included), as a ratio to a plain libcurl transfer of the same file in the
// same run (one easy handle, curl_easy_perform, the same passive binary
// transfer). A transfer over loopback takes a few hundredths of a second, so
// one is mostly noise: after one untimed transfer of each kind, kRounds
// rounds each time a plain and a session transfer each way, back to back,
// the one that goes first alternating from round to round; the figure is the
// median of the rounds' ratios, so a drift of the machine's load hits both
// sides of a ratio alike.
// bench-deps: kel_net kel_ftppeer
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "platform/net/Ftp.h"
#include "shared/testing/FtpTestPeer.h"

namespace {

constexpr std::size_t kSize = 64u << 20;
constexpr int kRounds = 9;

size_t ReadFile(char* buffer, size_t size, size_t count, void* user) {
    return std::fread(buffer, 1, size * count, static_cast<std::FILE*>(user));
}

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, 1, size * count, static_cast<std::FILE*>(user));
}

// One plain transfer; false when libcurl fails.
bool Plain(CURL* c, const std::string& url, bool upload, const std::string& local) {
    std::FILE* f = std::fopen(local.c_str(), upload ? "rb" : "wb");
    if (f == nullptr) return false;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_UPLOAD, upload ? 1L : 0L);
    if (upload) {
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadFile);
        curl_easy_setopt(c, CURLOPT_READDATA, f);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(kSize));
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, f);
    }
    const CURLcode rc = curl_easy_perform(c);
    std::fclose(f);
    return rc == CURLE_OK;
}

}  // namespace

int main() {
    kel::FtpTestPeer peer;
    std::string err;
    if (!peer.Start(err)) {
        std::fprintf(stderr, "bench ftp: %s\n", err.c_str());
        return 1;
    }
    bench::ScratchDir scratch("kel-bench-ftp");
    pfs::MakeDirs(scratch.path());
    const std::string source = scratch.path() + "/source.bin";
    std::string data(kSize, '\0');
    for (std::size_t i = 0; i < kSize; ++i) data[i] = static_cast<char>((i * 131) >> 7);
    if (!pfs::WriteFileAtomic(source, data)) {
        std::fprintf(stderr, "bench ftp: cannot write %s\n", source.c_str());
        return 1;
    }
    data.clear();

    pnet::FtpSession s;
    long long events = 0, pumps = 0;
    s.events.work = [&](pnet::FtpDirection, std::int64_t) { ++events; };
    s.SetPump([&] { ++pumps; });
    pnet::FtpOptions o;
    o.host = "127.0.0.1";
    o.port = peer.Port();
    o.user = kel::FtpTestPeer::kUser;
    o.password = kel::FtpTestPeer::kPassword;
    o.passive = true;
    if (s.Connect(o, err) != pnet::FtpResult::Ok) {
        std::fprintf(stderr, "bench ftp: %s\n", err.c_str());
        return 1;
    }

    CURL* c = curl_easy_init();
    const std::string userpwd = std::string(kel::FtpTestPeer::kUser) + ":" + kel::FtpTestPeer::kPassword;
    curl_easy_setopt(c, CURLOPT_USERPWD, userpwd.c_str());
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    const std::string url = "ftp://127.0.0.1:" + std::to_string(peer.Port()) + "/plain.bin";

    const std::string plainCopy = scratch.path() + "/plain.bin", sessionCopy = scratch.path() + "/session.bin";
    bool ok = true;
    auto upPlain = [&] { ok = ok && Plain(c, url, true, source); };
    auto upSession = [&] { ok = ok && s.Store(source, "session.bin", false, err) == pnet::FtpResult::Ok; };
    auto downPlain = [&] { ok = ok && Plain(c, url, false, plainCopy); };
    auto downSession = [&] {
        ok = ok && s.Retrieve("session.bin", sessionCopy, false, err) == pnet::FtpResult::Ok;
    };
    upPlain();
    upSession();
    downPlain();
    downSession();

    // Times of both sides of one kind in one round, the side going first
    // alternating with the round.
    std::vector<double> upTimes[2], downTimes[2], upRatios, downRatios;
    auto pair = [&](int round, const std::function<void()>& plain, const std::function<void()>& session,
                    std::vector<double>* times, std::vector<double>& ratios) {
        double t[2];
        if (round % 2 == 0) {
            t[0] = bench::Seconds(plain);
            t[1] = bench::Seconds(session);
        } else {
            t[1] = bench::Seconds(session);
            t[0] = bench::Seconds(plain);
        }
        times[0].push_back(t[0]);
        times[1].push_back(t[1]);
        ratios.push_back(t[1] / t[0]);
    };
    for (int round = 0; round < kRounds && ok; ++round) {
        pair(round, upPlain, upSession, upTimes, upRatios);
        pair(round, downPlain, downSession, downTimes, downRatios);
    }
    curl_easy_cleanup(c);
    if (!ok) {
        std::fprintf(stderr, "bench ftp: a transfer failed: %s\n", err.c_str());
        return 1;
    }
    std::printf("bench ftp-upload: %.2f x plain libcurl (target <= 1.25)\n", bench::Median(upRatios));
    std::printf("bench ftp-download: %.2f x plain libcurl (target <= 1.25)\n", bench::Median(downRatios));
    std::fprintf(stderr,
                 "bench ftp: 64 MiB, medians of %d rounds: up %.3f s (plain %.3f s), down %.3f s (plain %.3f s); "
                 "ratios up %.2f to %.2f, down %.2f to %.2f; %lld events, %lld pumps\n",
                 kRounds, bench::Median(upTimes[1]), bench::Median(upTimes[0]), bench::Median(downTimes[1]),
                 bench::Median(downTimes[0]), *std::min_element(upRatios.begin(), upRatios.end()),
                 *std::max_element(upRatios.begin(), upRatios.end()),
                 *std::min_element(downRatios.begin(), downRatios.end()),
                 *std::max_element(downRatios.begin(), downRatios.end()), events, pumps);
    return 0;
}
