// robots.txt: the group and rule chosen for a path, and the cache that reads
// each host's file once while its workers wait.
#include "sitebuilder/checker/Robots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Robots, TheCrawlersGroupOrElseTheStarGroupDecidesByTheLongestRule) {
    const std::string text =
        "# comment\r\n"
        "User-agent: OtherBot\r\n"
        "Disallow: /\r\n"
        "\r\n"
        "User-agent: *\r\n"
        "Disallow: /private/   # trailing comment\r\n"
        "Allow: /private/open.html\r\n"
        "Disallow: /*.cgi$\r\n"
        "Disallow: /%E9%9D%9E/\n"
        u8"Disallow: /秘密/\n"  // UTF-8, as robots.txt is written
        "Disallow: /%7euser/\n"
        "Disallow:\n"
        "Sitemap: http://h/map.xml\n";
    const TRobotsRules rules(text, "Kelvodra-SiteChecker");
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"/", true},
        {"/index.html", true},
        {"/private/", false},
        {"/private/a.html", false},
        {"/private/open.html", true},  // the longer rule
        {"/PRIVATE/a.html", true},     // paths keep their case
        {"/run.cgi", false},
        {"/run.cgi?x=1", true},  // "$": the end
        {"/a/b/run.cgi", false},
        {"/%e9%9d%9e/a.html", false},  // escapes in any case
        {"/%E7%A7%98%E5%AF%86/a.html", false},  // UTF-8 of the pattern escaped
        {"/~user/a.html", false},
        {"/robots.txt", true},
    };
    for (const auto& k : cases) EXPECT_EQ(k.allowed, rules.Allowed(k.path)) << k.path;

    // A group naming the crawler wins over "*"; none at all allows all.
    const TRobotsRules own("User-agent: *\nDisallow: /\n\nUser-agent: kelvodra-sitechecker\nDisallow: /x/\n",
                           "Kelvodra-SiteChecker");
    EXPECT_TRUE(own.Allowed("/a.html"));
    EXPECT_FALSE(own.Allowed("/x/a.html"));
    EXPECT_TRUE(TRobotsRules("User-agent: OtherBot\nDisallow: /\n", "Kelvodra-SiteChecker").Allowed("/a"));
    EXPECT_TRUE(TRobotsRules().Allowed("/a"));

    EXPECT_EQ("/a/b.html?x=1", UrlPathQuery("http://h:8/a/b.html?x=1#f"));
    EXPECT_EQ("/?x=1", UrlPathQuery("http://h?x=1"));
    EXPECT_EQ("/", UrlPathQuery("http://h#f"));
}

TEST(Robots, EachHostIsReadOnceWhileTheOtherAskersWait) {
    TRobotsCache cache("Kelvodra-SiteChecker");
    std::atomic<int> reads{0}, asking{0};
    // The first read lasts until every asker has come to ask.
    const TRobotsCache::TReader read = [&](const std::string& url, std::string& text) {
        ++reads;
        while (asking.load() < 8) std::this_thread::yield();
        if (url != "http://h:80/robots.txt") return TRobotsCache::TRead::NoRules;
        text = "User-agent: *\nDisallow: /no/\n";
        return TRobotsCache::TRead::Rules;
    };
    const auto never = [] { return false; };
    std::vector<std::thread> askers;
    std::atomic<int> refused{0};
    for (int i = 0; i < 8; ++i)
        askers.emplace_back([&, i] {
            const std::string url = i % 2 ? "http://H/no/a.html" : "http://h:80/yes.html";
            ++asking;
            if (cache.Ask(url, read, never) == TRobotsCache::TAnswer::Disallowed) ++refused;
        });
    for (std::thread& t : askers) t.join();
    EXPECT_EQ(1, reads.load());
    EXPECT_EQ(4, refused.load());
    // Another host has its own file; a read that was stopped is done again.
    EXPECT_EQ(TRobotsCache::TAnswer::Stopped,
              cache.Ask("http://other/a", [](const std::string&, std::string&) { return TRobotsCache::TRead::Stopped; },
                        never));
    EXPECT_EQ(TRobotsCache::TAnswer::Allowed, cache.Ask("http://other/no/a", read, never));
    EXPECT_EQ(2, reads.load());
}

}  // namespace
