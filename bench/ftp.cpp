// FTP throughput: a 64 MiB file uploaded to and downloaded from pyftpdlib on
// loopback through the FTP session (events, pump hook and stop checks
// included), as a ratio to a plain libcurl transfer of the same file in the
// same run (one easy handle, curl_easy_perform, the same passive binary
// transfer). The median of three runs each way.
// bench-deps: kel_net kel_ftppeer
#include <curl/curl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "platform/net/Ftp.h"
#include "shared/testing/FtpTestPeer.h"

namespace {

constexpr std::size_t kSize = 64u << 20;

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

    std::vector<double> upSession, upPlain, downSession, downPlain;
    bool ok = true;
    for (int run = 0; run < 3 && ok; ++run) {
        upPlain.push_back(bench::Seconds([&] { ok = ok && Plain(c, url, true, source); }));
        upSession.push_back(bench::Seconds(
            [&] { ok = ok && s.Store(source, "session.bin", false, err) == pnet::FtpResult::Ok; }));
        downPlain.push_back(bench::Seconds([&] { ok = ok && Plain(c, url, false, scratch.path() + "/plain.bin"); }));
        downSession.push_back(bench::Seconds([&] {
            ok = ok && s.Retrieve("session.bin", scratch.path() + "/session.bin", false, err) == pnet::FtpResult::Ok;
        }));
    }
    curl_easy_cleanup(c);
    if (!ok) {
        std::fprintf(stderr, "bench ftp: a transfer failed: %s\n", err.c_str());
        return 1;
    }
    std::printf("bench ftp-upload: %.2f x plain libcurl (target <= 1.25)\n",
                bench::Median(upSession) / bench::Median(upPlain));
    std::printf("bench ftp-download: %.2f x plain libcurl (target <= 1.25)\n",
                bench::Median(downSession) / bench::Median(downPlain));
    std::fprintf(stderr, "bench ftp: 64 MiB up %.3f s (plain %.3f s), down %.3f s (plain %.3f s); %lld events, %lld pumps\n",
                 bench::Median(upSession), bench::Median(upPlain), bench::Median(downSession),
                 bench::Median(downPlain), events, pumps);
    return 0;
}
