// Crawl speed: a flat site of 65 pages (a start page linking 64 pages
// directly) on the HTTP fixture server, which waits 3 s before every
// answer, crawled by the fetch engine with 8 slots at the crawl's 100 ms
// ticks, as a ratio of pages per second to a recursive wget of the same site
// (one level, robots.txt not asked) in the same run. The ideal ratio is
// 195 s / 27 s = 7.2; a tick starts one fetch and analyses one page, which
// costs a little of it.
// bench-deps: kel_checker kel_net kel_httppeer
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/testing/HttpTestPeer.h"
#include "sitebuilder/checker/CheckerTestRows.h"

namespace {

constexpr int kPages = 64;
constexpr int kDelayMs = 3000;

int CountFiles(const std::string& dir) {
    std::vector<pfs::DirEntry> entries;
    pfs::ListDir(dir, entries);
    int n = 0;
    for (const pfs::DirEntry& e : entries) n += e.isDir ? CountFiles(dir + "/" + e.name) : 1;
    return n;
}

}  // namespace

int main() {
    kel::HttpTestPeer peer;
    std::string err;
    if (!peer.Start(err, kDelayMs)) {
        std::fprintf(stderr, "bench crawl: %s\n", err.c_str());
        return 1;
    }
    std::string index = "<title>top</title>";
    for (int i = 1; i <= kPages; ++i) {
        const std::string name = "p" + std::to_string(i) + ".html";
        index += "<a href=\"" + name + "\">" + name + "</a>\n";
        kel::WriteBytes(peer.Site() + "/" + name, "<title>" + name + "</title><p>page " + name + "</p>");
    }
    kel::WriteBytes(peer.Site() + "/index.html", index);
    const std::string start = peer.Url("/index.html");
    bench::ScratchDir scratch("kel-bench-crawl");
    pfs::MakeDirs(scratch.path() + "/wget");

    TCrawlContext c;
    c.s.EditThreadMax = "8";
    c.s.ScMaxLink = 0;
    c.glSiteDir = scratch.path();
    TCurlCrawlHttp http;
    THttpEngine engine(c, http);
    int crawled = 0;
    const double crawlSeconds = bench::Seconds([&] {
        BeginUrlCrawl(c, engine, start);
        engine.RunCrawl(600000);
    });
    for (const TResultRow& r : c.list.rows) crawled += r[kColState] == kStDone ? 1 : 0;

    pproc::Process wget;
    int code = -1;
    const double wgetSeconds = bench::Seconds([&] {
        if (pproc::Spawn({"wget", "-q", "-r", "-l", "1", "-e", "robots=off", "-P", scratch.path() + "/wget", start},
                         {}, &wget, &err))
            wget.Wait(900000, code);
    });
    const int fetched = CountFiles(scratch.path() + "/wget");
    if (!engine.Ended() || crawled != kPages + 1 || code != 0 || fetched != kPages + 1) {
        std::fprintf(stderr, "bench crawl: engine %d pages (%s), wget %d pages (exit %d) %s\n", crawled,
                     engine.Ended() ? "ended" : "not ended", fetched, code, err.c_str());
        return 1;
    }
    const double ratio = (crawled / crawlSeconds) / (fetched / wgetSeconds);
    std::printf("bench crawl-8-workers: %.1f x wget (target >= 6)\n", ratio);
    return 0;
}
