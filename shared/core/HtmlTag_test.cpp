/*
 * Exercises the URL, path, page and tag routines through their results alone, since none of them
 * reports errors in another way. Many tests run a table of inputs and expected texts through one
 * loop, with the input printed on failure so the failing row can be found. The tag walkers are
 * called again and again on one string, because each call takes off what it has read. Several
 * tests reuse an output string that still holds an older value, which shows that a failing call
 * empties it. The Japanese literals must reach the routines as Shift_JIS bytes, as the expected
 * "%8E%F3%92%8D" shows.
 */
#include "shared/core/HtmlTag.h"

#include <gtest/gtest.h>

#include <cstring>

// The port goes only when it is exactly ":80" in the host of an http URL, so ":8080", an https
// host and "x:80" in a path stay. Dot segments need repeated passes: "/a/b/c/../../d.html" first
// loses "c/../", leaving "/a/b/../d.html", and then becomes "/a/d.html". A final "/." stays
// because no "/" follows it.
TEST(HtmlTag, NormalizeURL) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h:8080/a/b.html", "http://h:8080/a/b.html"},
        {"http://h:80/a/b/../c.html", "http://h/a/c.html"},
        {"http://h:80", "http://h"},
        {"HTTP://h:80/x", "HTTP://h/x"},
        {"https://h:80/x", "https://h:80/x"},  // 80 is no default port of https
        {"http://h/x:80/y", "http://h/x:80/y"},
        {"http://h/a/b/c/../../d.html", "http://h/a/d.html"},
        {"http://h/../../x.html", "http://h/x.html"},  // never above the host
        {"http://h/a/././b.html", "http://h/a/b.html"},
        {"http://h/a/./../b.html", "http://h/b.html"},
        {"http://h/a/.", "http://h/a/."},
        {"a/b/../c", "a/c"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        NormalizeURL(c.first, out);
        EXPECT_EQ(out, c.second) << c.first;
    }
}

TEST(HtmlTag, MakeAbsoluteURL) {
    const std::string site = "http://h";
    struct Case {
        const char* link;
        const char* base;
        const char* url;
    } cases[] = {
        {"http://x/y.html", "http://h/a/b.html", "http://x/y.html"},
        {"HTTP://x:80/y.html", "http://h/a/b.html", "HTTP://x/y.html"},
        {"https://x/y.html", "http://h/a/b.html", "https://x/y.html"},
        {"mailto:a@b.example", "http://h/a/b.html", "mailto:a@b.example"},
        {"ftp://f/x", "http://h/a/b.html", "ftp://f/x"},
        {"//cdn/x.js", "https://h/a/b.html", "https://cdn/x.js"},
        {"//cdn/x.js", "http://h/a/b.html", "http://cdn/x.js"},
        {"/top.html", "http://h/a/b.html", "http://h/top.html"},
        {"~user/p.html", "http://h/a/b.html", "http://h/a/~user/p.html"},
        {"a_b:c.html", "http://h/a/b.html", "http://h/a/a_b:c.html"},
        {"?x=1", "http://h/a/b.html?y=2", "http://h/a/b.html?x=1"},
        {"c.html", "http://h/a/b.cgi?to=/x/y", "http://h/a/c.html"},
        {"c.html", "http://h/a/b.html", "http://h/a/c.html"},
        {"../c.html", "http://h/a/b.html", "http://h/c.html"},
        {"../../../c.html", "http://h/a/b.html", "http://h/c.html"},
        {"./d/c.html", "http://h/a/", "http://h/a/d/c.html"},
        {"c.html", "http://h", "http://h/c.html"},
    };
    // The message names link and base together because the same link, such as "c.html", occurs
    // with several bases.
    for (const Case& c : cases) {
        std::string url;
        MakeAbsoluteURL(c.link, site, c.base, url);
        EXPECT_EQ(url, c.url) << c.link << " on " << c.base;
    }
}

TEST(HtmlTag, UrlAndPathParts) {
    EXPECT_EQ(GetURLDir("http://h/a/b.html"), "http://h/a");
    EXPECT_EQ(GetURLDir("http://h/a/"), "http://h/a");
    EXPECT_EQ(GetURLDir("http://h/"), "http://h");
    EXPECT_EQ(GetURLDir("http://h"), "http://h");
    // Without "//" there is no host to protect, so the text is simply cut at its last "/".
    EXPECT_EQ(GetURLDir("/site/a/b.html"), "/site/a");
    EXPECT_EQ(GetURLHost("http://h:8080/a"), "h:8080");
    EXPECT_EQ(GetURLHost("HTTPS://h"), "h");
    EXPECT_EQ(GetURLHost("ftp://h/a"), "");
    EXPECT_EQ(GetPathDir("/a/b.html"), "/a/");
    EXPECT_EQ(GetPathDir("b.html"), "");
    EXPECT_EQ(ParentPath("/a/b/c"), "/a/b");
    EXPECT_EQ(ParentPath("c"), "c");
    EXPECT_TRUE(IsMediaFile("x.MID"));
    // The second byte of this character is 0x5C in Shift_JIS, the code of a backslash, and must
    // not disturb reading the ending.
    EXPECT_TRUE(IsMediaFile("表.jpg"));
    EXPECT_FALSE(IsMediaFile("x.jpeg"));
    // Names shorter than three characters have no three-character ending and must give false, the
    // empty name included.
    EXPECT_FALSE(IsMediaFile("pg"));
    EXPECT_FALSE(IsMediaFile(""));
}

// A ".." that has no ordinary component before it must survive in a relative path: "../../b" stays
// whole, while "../a/../b" loses only "a/../". If one ".." could cancel another, "../../b" would
// wrongly turn into "b". In an absolute path the leading ones are dropped, since nothing lies
// above the root.
TEST(HtmlTag, ResolvePathDotsAlwaysEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"/x/a/../b", "/x/b"},
        {"a/../b", "b"},
        {"/../b", "/b"},
        {"/../../b", "/b"},
        {"../a/../b", "../b"},
        {"../../b", "../../b"},
        {"/a/./././b", "/a/b"},
        {"/a/./../b", "/b"},
        {"/表/../ソ/./x", "/ソ/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePathDots(c.first), c.second) << c.first;
}

// The comparison has to follow resolution and respect component borders.
// "/save/site/a/../../../etc/passwd" starts with the root's text but resolves to "/etc/passwd",
// and "/save/site2/x" shares only the first characters of a longer folder name. A relative root
// gives false whatever the path is.
TEST(HtmlTag, IsInside) {
    EXPECT_TRUE(IsInside("/save/site", "/save/site/a/b.html"));
    EXPECT_TRUE(IsInside("/save/site", "a/../b.html"));
    EXPECT_TRUE(IsInside("/save/site", "/save/site"));
    EXPECT_FALSE(IsInside("/save/site", "../other/x.html"));
    EXPECT_FALSE(IsInside("/save/site", "/save/site/a/../../../etc/passwd"));
    EXPECT_FALSE(IsInside("/save/site", "/save/site2/x"));
    EXPECT_FALSE(IsInside("save/site", "x"));
}

TEST(HtmlTag, PageText) {
    EXPECT_EQ(StripTags("Hello <b>World</b>!"), "Hello World!");
    EXPECT_EQ(StripTags("no tags > here"), "no tags > here");
    EXPECT_EQ(StripTags("a<b>c<unclosed rest"), "ac");
    EXPECT_EQ(StripTags("<p>"), "");
    EXPECT_EQ(RemoveCRLF("a\r\nb\rc\nd"), "abcd");
    EXPECT_EQ(JoinLines("  a\r\nb \r\n"), "ab");

    // The first comment holds a ">" of its own, so only "-->" may end it; the last one is never
    // closed and takes the rest of the text with it.
    std::string t = "a<!-- x > y -->b<!--z-->c<!-- open";
    RemoveComments(t);
    EXPECT_EQ(t, "abc");

    std::string title;
    EXPECT_TRUE(GetTitle("<html><TITLE>My\r\n Page</Title></html>", title));
    EXPECT_EQ(title, "My Page");
    EXPECT_TRUE(GetTitle("<title>表示", title));
    EXPECT_EQ(title, "表示");
    // The title still holds the text of the previous call here, so the check after this one proves
    // that a failure clears it.
    EXPECT_FALSE(GetTitle("<html>no title</html>", title));
    EXPECT_EQ(title, "");
}

TEST(HtmlTag, GetNextTagText) {
    // The link inside the comment must not be reported as a tag, which is why comments are removed
    // before the first ">" is looked for.
    std::string html = "x<!-- <a href=no> --><A HREF=\"a.html\">link</a> <img src=i.gif>";
    std::string tag;
    std::vector<std::string> tags;
    // An empty tag is the only end signal, so it is tested after each call and before the tag is
    // stored.
    for (GetNextTagText(false, html, tag); !tag.empty(); GetNextTagText(false, html, tag))
        tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"A HREF=\"a.html\"", "/a", "img src=i.gif"}));
    EXPECT_EQ(html, "");

    // A comment-like tag that survived the removal is passed over.
    html = "< !-- x ><b>";
    // The blank after "<" keeps comment removal from seeing "<!--", yet the trimmed inside begins
    // with "!--", so the tag is skipped at this second stage and "b" is returned.
    GetNextTagText(false, html, tag);
    EXPECT_EQ(tag, "b");
    html = "< !-- x >";
    GetNextTagText(false, html, tag);
    EXPECT_EQ(tag, "");

    html = "<!-- c --><b>";
    GetNextTagText(true, html, tag);
    EXPECT_EQ(tag, "!-- c --");
    GetNextTagText(true, html, tag);
    EXPECT_EQ(tag, "b");
}

TEST(HtmlTag, GetNextTag) {
    struct Step {
        std::string before, tag;
    };
    // The page is taken by value because each step shortens it.
    auto walk = [](std::string html, int mode) {
        std::vector<Step> steps;
        // The bound keeps the test finite should a step ever fail to consume text.
        for (int guard = 0; guard < 100; ++guard) {
            Step s;
            GetNextTag(mode, html, s.before, s.tag);
            // All three must be empty to stop: a comment in mode 1 gives an empty tag in mid-page,
            // and trailing text empties the page while it is itself still a result.
            if (s.before.empty() && s.tag.empty() && html.empty()) break;
            steps.push_back(s);
        }
        return steps;
    };
    auto steps = walk(" Name <input value=\"a>b\" name=x> after\r\n<br>tail", 0);
    // An assertion that ends the test is needed because the following lines index the steps.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].before, "Name");
    EXPECT_EQ(steps[0].tag, "input value=\"a>b\" name=x");
    EXPECT_EQ(steps[1].before, "after");
    EXPECT_EQ(steps[1].tag, "br");
    EXPECT_EQ(steps[2].before, "tail");
    EXPECT_EQ(steps[2].tag, "");

    // Comment mode 1: a comment gives an empty tag and the text untrimmed.
    steps = walk(" a <!-- c --><b>", 1);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].before, " a ");
    EXPECT_EQ(steps[0].tag, "");
    EXPECT_EQ(steps[1].tag, "b");
    steps = walk(" a <!-- c -->", 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].tag, "!-- c --");

    // A lone CR is empty text; a "<" without ">" ends the page.
    std::string html = "\r<p>", before, tag;
    GetNextTag(0, html, before, tag);
    EXPECT_EQ(before, "");
    EXPECT_EQ(tag, "p");
    html = "text <unclosed";
    GetNextTag(0, html, before, tag);
    // The text before the unclosed "<" is given up too, not only the tag.
    EXPECT_EQ(before, "");
    EXPECT_EQ(tag, "");
    EXPECT_EQ(html, "");
    // An unbalanced quote does not swallow the page.
    html = "<a title=\"x>y<b>";
    GetNextTag(0, html, before, tag);
    // The quote never closes, so the search falls back to the first ">" even though it comes after
    // a quote, and the walk goes on with "y<b>".
    EXPECT_EQ(tag, "a title=\"x");
    EXPECT_EQ(html, "y<b>");
}

TEST(HtmlTag, Attributes) {
    struct Case {
        const char* name;
        const char* tag;
        bool ok;
        const char* value;
    } cases[] = {
        {"href", "a href=\"x y.html\" target=_top", true, "x y.html"},
        {"href", "a href=x.html target=\"_top\"", true, "x.html"},
        {"HREF", "A Href = \"表.html\"", true, "表.html"},
        {"href", "a href=\"open", true, "open"},
        {"href", "href=x.html", false, ""},
        {"href", "a name=x", false, ""},
        {"href", "a href", false, ""},
        {"href", "a href=\"\"", false, ""},
        {"href", "a href=x\r\ntarget=y", true, "x"},
    };
    for (const Case& c : cases) {
        // Starting from "old" shows that a failed lookup leaves an empty value and not the
        // caller's former one.
        std::string v = "old";
        EXPECT_EQ(GetAttrValue(c.name, c.tag, v), c.ok) << c.tag;
        EXPECT_EQ(v, c.value) << c.tag;
    }

    std::string v;
    // The first "name" lies inside the quoted value and is passed over; the second matches in any
    // case, with blanks around its "=", and its quoted value is trimmed.
    EXPECT_TRUE(GetTagParam("name", "input value=\"name=no\" NAME = \" who \" size=3", v));
    EXPECT_EQ(v, "who");
    EXPECT_TRUE(GetTagParam("size", "input value=\"x\" size=3 name=y", v));
    EXPECT_EQ(v, "3");
    EXPECT_FALSE(GetTagParam("name", "input value=\"name=no\"", v));
    EXPECT_FALSE(GetTagParam("name", "input name", v));

    std::string text, value;
    EXPECT_TRUE(GetAnchor("href", "a href=\"p.html\"", " <b>Top</b> page </A> rest", text, value));
    EXPECT_EQ(value, "p.html");
    EXPECT_EQ(text, "Top page");
    // The attribute is present here, so the false result comes from the missing "</a" alone.
    EXPECT_FALSE(GetAnchor("href", "a href=\"p.html\"", "no closing tag", text, value));
    EXPECT_FALSE(GetAnchor("href", "a name=x", "x</a>", text, value));

    // Levels index this array directly, so they must stay within 1 to 4; element 0 is not expected
    // to be used.
    int levels[5] = {};
    for (const THtmlTagLevel& t : kHtmlTagLevels) ++levels[t.level];
    EXPECT_EQ(std::strcmp(kHtmlTagLevels[0].name, "A"), 0);
    EXPECT_EQ(levels[1], 1);  // P alone
}

// Host and program may each bring a "/" or none, and exactly one must stand between them. User and
// entry are encoded separately, so "&" becomes "%26" and cannot split the query, while the "!"
// joining them stays plain.
TEST(HtmlTag, MakeEntryURL) {
    const struct { const char *host, *program, *user, *entry, *url; } cases[] = {
        {"127.0.0.1", "/bn/Mordaunt.exe", "Guest", "Order", "http://127.0.0.1/bn/Mordaunt.exe?Parm=Guest!Order"},
        {"www.example.jp/", "cgi/f", "Demo", "a&b", "http://www.example.jp/cgi/f?Parm=Demo!a%26b"},
        {"h/", "/f", "Demo", "x#y", "http://h/f?Parm=Demo!x%23y"},
        {"h", "f", "Demo", "受注", "http://h/f?Parm=Demo!%8E%F3%92%8D"},
        {"www.example.com/", "bn/Mordaunt.exe", "Demo", "a b", "http://www.example.com/bn/Mordaunt.exe?Parm=Demo!a%20b"},
        {"h", "//x", "u&v", "注文", "http://h/x?Parm=u%26v!%92%8D%95%B6"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.url, MakeEntryURL(c.host, c.program, c.user, c.entry)) << c.host;
}

TEST(HtmlTag, SafeHrefsHaveAKnownSchemeAfterDecoding) {
    // The check must see the decoded text: "&#x6A;" is "j", "&#58;" is ":" and "&#0010;" is a line
    // feed, which is then dropped. A ":" counts as the end of a scheme only after a valid scheme
    // name, so "a_b:c.html", "1x:y" and "a/b.html?x=1:2" are kept as relative references.
    const std::pair<const char*, bool> cases[] = {
        {"http://h/a.html", true},     {"HTTPS://h/", true},         {"ftp://f/x", true},
        {"mailto:a@b.example", true},  {"a/b.html?x=1:2", true},     {"/top.html", true},
        {"#frag", true},               {"javascript:alert(1)", false}, {"JaVaScRiPt&#58;x", false},
        {"java\tscript:x", false},     {"&#x6A;avascript:x", false}, {"data:text/html,x", false},
        {" vbscript:x", false},        {"file:///etc/passwd", false}, {"jav&#0010;ascript:x", false},
        // Relative references: no scheme before a ":" that follows other bytes.
        {"about_us.html", true},       {"~user/page.html", true},    {"caf%C3%A9.html", true},
        {"a_b:c.html", true},          {"1x:y", true},               {"my_missing_page.html", true},
    };
    for (const auto& [url, safe] : cases) EXPECT_EQ(safe, IsSafeRecordHref(url)) << url;
}

// Markup never passes: a double-byte character passes whole (表 ends in the
// byte 0x5C), while a lead byte that no trail byte follows stands alone and
// what follows it is escaped.
TEST(HtmlTag, HtmlEscapeLeadBytes) {
    // Shift_JIS trail bytes are 0x40 to 0x7E and 0x80 to 0xFC, so "<" (0x3C), the quote (0x22),
    // 0x1F and 0xFD cannot complete a pair. In such literals the character after a "\x" escape
    // must not be a hexadecimal digit, or the compiler would take it into the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
        {"表<", "表&lt;"},
        {"\x82<img src=x onerror=alert(1)>", "\x82&lt;img src=x onerror=alert(1)&gt;"},
        {"\x82\"", "\x82&quot;"},
        {"\xE0\x1F<", "\xE0\x1F&lt;"},
        {"\xFC\xFD>", "\xFC\xFD&gt;"},
        {"\x82", "\x82"},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEscape(c.first), c.second) << c.first;
}
