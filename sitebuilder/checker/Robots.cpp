/*
 * Decides whether the crawl may fetch a URL. TRobotsCache::Ask splits the URL into an origin,
 * which is the cache key, and a path with query. The first asker of an origin reads and parses its
 * robots.txt, and later askers use the stored rules. Patterns and paths both go through Canonical,
 * so Matches can compare them byte by byte.
 */
#include "sitebuilder/checker/Robots.h"

#include <cctype>
#include <chrono>

#include "shared/core/TextUtil.h"

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// One spelling for a path or a pattern: unreserved characters plain, every
// other escape in upper case, non-ASCII bytes and blanks escaped.
std::string Canonical(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A "%" without two hex digits after it fails this test and is copied as a plain character
        // by the branch below.
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            c = static_cast<unsigned char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            // "%7e" becomes "~", but "%2f" stays an escape and comes out as "%2F", so an escaped
            // slash does not match a real one.
            if (Unreserved(c)) {
                out += static_cast<char>(c);
                continue;
            }
        } else if (c > 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// `pattern` ("*" any run, a final "$" the end) matches the beginning of
// `path` (all of it with "$").
bool Matches(const std::string& pattern, const std::string& path) {
    // An added "*" turns the prefix match into a match of the whole path, so one loop serves both
    // kinds of pattern.
    std::string p = pattern;
    if (!p.empty() && p.back() == '$')
        p.pop_back();
    else
        p += '*';
    // `star` is the last "*" met and `mark` the path position where the text after it is being
    // tried. On a mismatch the "*" takes one more character and the rest is tried again; earlier
    // stars need no retry.
    std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (j < path.size()) {
        // Tested before equality, so that a "*" in the path itself does not use up the wildcard.
        if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (i < p.size() && p[i] == path[j]) {
            ++i;
            ++j;
        } else if (star != std::string::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    return i == p.size();
}

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

TRobotsRules::TRobotsRules(const std::string& text, const std::string& productToken) {
    struct TGroup {
        std::vector<std::string> agents;
        std::vector<TRule> rules;
    };
    std::vector<TGroup> groups;
    // True during a run of User-agent lines, which then share one group. Only Allow or Disallow
    // ends the run; other keys, such as Sitemap, do not.
    bool inAgents = false;
    // A CR LF leaves an extra empty line, which is skipped below for having no colon, and a lone
    // CR ends a line too.
    std::string all = text;
    for (char& c : all)
        if (c == '\r') c = '\n';
    for (std::string line : SplitLines(all)) {
        line = line.substr(0, line.find('#'));
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = JLowerCase(Trim(line.substr(0, colon)));
        const std::string value = Trim(line.substr(colon + 1));
        if (key == "user-agent") {
            if (!inAgents) groups.emplace_back();
            groups.back().agents.push_back(JLowerCase(value));
            inAgents = true;
        } else if (key == "allow" || key == "disallow") {
            inAgents = false;
            // Rules ahead of the first User-agent belong to no group and are dropped, and an empty
            // value adds no rule.
            if (!groups.empty() && !value.empty()) groups.back().rules.push_back({Canonical(value), key == "allow"});
        }
    }
    const std::string token = JLowerCase(productToken);
    for (const std::string& wanted : {token, std::string("*")}) {
        for (const TGroup& g : groups)
            for (const std::string& a : g.agents)
                if (a == wanted) {
                    rules_.insert(rules_.end(), g.rules.begin(), g.rules.end());
                    // A group that lists the same agent twice gives its rules once.
                    break;
                }
        if (!rules_.empty()) break;
    }
}

bool TRobotsRules::Allowed(const std::string& path) const {
    if (path == "/robots.txt") return true;
    const std::string p = Canonical(path);
    std::size_t best = 0;
    bool allow = true, any = false;
    for (const TRule& r : rules_) {
        if (!Matches(r.pattern, p)) continue;
        // Length is counted on the canonical pattern, wildcards included. For "/private/open.html"
        // the Allow of 18 characters beats "/private/" with 9, whatever their order in the file.
        if (!any || r.pattern.size() > best || (r.pattern.size() == best && r.allow)) {
            best = r.pattern.size();
            allow = r.allow;
            any = true;
        }
    }
    return allow;
}

std::string UrlOrigin(const std::string& url) {
    const std::string low = JLowerCase(url);
    const std::size_t scheme = low.find("://");
    if (scheme == std::string::npos) return "";
    const std::string name = low.substr(0, scheme);
    if (name != "http" && name != "https") return "";
    const std::size_t from = scheme + 3;
    std::size_t to = low.find_first_of("/?#", from);
    if (to == std::string::npos) to = low.size();
    std::string authority = low.substr(from, to - from);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    if (authority.empty()) return "";
    if (authority.find(':') == std::string::npos || authority.back() == ']')
        authority += name == "https" ? ":443" : ":80";
    return name + "://" + authority;
}

std::string UrlPathQuery(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "/";
    const std::size_t start = url.find_first_of("/?#", scheme + 3);
    if (start == std::string::npos || url[start] == '#') return "/";
    // Without a "#" the count is still larger than what is left, so substr takes everything to the
    // end.
    std::string rest = url.substr(start, url.find('#', start) - start);
    return rest[0] == '/' ? rest : "/" + rest;
}

TRobotsCache::TAnswer TRobotsCache::Ask(const std::string& url, const TReader& read,
                                        const std::function<bool()>& stopped) {
    const std::string origin = UrlOrigin(url);
    const std::string path = UrlPathQuery(url);
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        auto it = hosts_.find(origin);
        if (it == hosts_.end()) {
            // The new entry starts with `reading` true, which makes other askers for this origin
            // wait.
            hosts_[origin];  // reading
            // The transfer runs unlocked, so askers for other hosts are not held up by it.
            lock.unlock();
            std::string text;
            const TRead got = read(origin + "/robots.txt", text);
            lock.lock();
            // Waiters need the mutex to go on, so they see the entry only after it is updated or
            // erased below.
            cv_.notify_all();
            if (got == TRead::Stopped) {
                // With the entry gone, the next asker finds none and reads the file itself.
                hosts_.erase(origin);
                return TAnswer::Stopped;
            }
            THost& h = hosts_[origin];
            h.reading = false;
            // For NoRules the default rules stay, which allow everything.
            if (got == TRead::Rules) h.rules = TRobotsRules(text, token_);
            return h.rules.Allowed(path) ? TAnswer::Allowed : TAnswer::Disallowed;
        }
        if (!it->second.reading) return it->second.rules.Allowed(path) ? TAnswer::Allowed : TAnswer::Disallowed;
        if (stopped()) return TAnswer::Stopped;
        // The time limit lets `stopped` be polled even when nobody notifies. The loop then looks
        // the entry up afresh, since a stopped read may have erased it.
        cv_.wait_for(lock, std::chrono::milliseconds(50));
    }
}
