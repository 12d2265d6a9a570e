#pragma once
// What the benchmarks of the web road share: one HTTP request on loopback
// and a helper program run to its end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process/Process.h"

namespace bench {

// Sends `text` to 127.0.0.1:port and reads the answer to its end (HTTP/1.0);
// empty when the connection fails.
inline std::string Request(int port, const std::string& text) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = write(s, text.data() + sent, text.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        char buf[65536];
        ssize_t n;
        while ((n = read(s, buf, sizeof buf)) > 0) answer.append(buf, static_cast<std::size_t>(n));
    }
    close(s);
    return answer;
}

// The environment variable that makes a benchmark program the floor CGI
// program (ServeFixedPage) when lighttpd runs it.
constexpr const char* kFixedPageVar = "KEL_BENCH_FIXED_PAGE";

// Run by lighttpd as the floor CGI program: a fixed page of the size given.
inline int ServeFixedPage(const char* sizeText) {
    const long size = std::strtol(sizeText, nullptr, 10);
    std::string page = "Status: 200 OK\r\nContent-Type: text/html; charset=Shift_JIS\r\n\r\n";
    page.append(static_cast<std::size_t>(size > 0 ? size : 0), 'x');
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
}

// The lighttpd configuration lines that serve "/floor.cgi" (outside "/bn/",
// where nothing but the front program is served) by running `program` as the
// floor CGI program with pages of `pageSize` bytes.
inline std::string FloorConf(const std::string& program, const std::string& pageSize) {
    return "alias.url += ( \"/floor.cgi\" => \"" + program + "\" )\n"
           "$HTTP[\"url\"] =~ \"^/floor\\.cgi$\" {\n  cgi.assign = ( \"\" => \"\" )\n"
           "  setenv.add-environment += ( \"" + std::string(kFixedPageVar) + "\" => \"" + pageSize + "\" )\n}\n";
}

// Runs a program to its end (at most a minute); false, with a line naming
// the benchmark `bench`, when it cannot start or does not end with 0.
inline bool Run(const char* bench, const std::vector<std::string>& argv) {
    pproc::Process p;
    std::string err;
    int code = -1;
    if (!pproc::Spawn(argv, {}, &p, &err) || !p.Wait(60000, code) || code != 0) {
        std::fprintf(stderr, "bench %s: %s failed %s\n", bench, argv[0].c_str(), err.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
