#pragma once
// robots.txt for the crawl: the rules a host gives the crawler, and a cache
// that reads each host's file once per crawl, shared by the crawl's workers.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The rules of one robots.txt for one crawler (RFC 9309): those of the groups
// whose "User-agent" is the crawler's product token (any case), else those of
// the groups "*". The longest matching pattern decides, "Allow" on a tie; "*"
// in a pattern matches any run of characters and a final "$" the end. Paths
// and patterns are compared with their non-ASCII bytes percent-encoded and
// their percent-escapes of unreserved characters decoded.
class TRobotsRules {
public:
    TRobotsRules() = default;  // no rules: everything allowed
    TRobotsRules(const std::string& text, const std::string& productToken);
    // `path`: the path and query of a URL ("/" for none).
    bool Allowed(const std::string& path) const;

private:
    struct TRule {
        std::string pattern;
        bool allow;
    };
    std::vector<TRule> rules_;
};

// "scheme://host[:port]" of an http(s) URL, lower-cased, without user
// information; empty for anything else.
std::string UrlOrigin(const std::string& url);

// The path and query of an http(s) URL, without its fragment; "/" when it
// has none.
std::string UrlPathQuery(const std::string& url);

class TRobotsCache {
public:
    explicit TRobotsCache(std::string productToken) : token_(std::move(productToken)) {}

    enum class TRead { Rules, NoRules, Stopped };
    // Reads a robots.txt: Rules with its text, NoRules when the host has none
    // that counts (not found, not answered), Stopped when the transfer was
    // stopped.
    using TReader = std::function<TRead(const std::string& robotsUrl, std::string& text)>;
    enum class TAnswer { Allowed, Disallowed, Stopped };

    // May `url` be fetched? The first asker for the URL's host (scheme, host
    // and port) reads its robots.txt through `read`; askers for the same host
    // wait meanwhile, until it is read or `stopped` holds. A read that was
    // stopped is done again by the next asker. Any thread.
    TAnswer Ask(const std::string& url, const TReader& read, const std::function<bool()>& stopped);

private:
    struct THost {
        bool reading = true;
        TRobotsRules rules;
    };
    std::string token_;
    std::mutex m_;
    std::condition_variable cv_;
    std::map<std::string, THost> hosts_;
};
