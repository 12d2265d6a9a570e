/*
 * Cuts page text into tags, reads attributes from them, and builds, tidies and judges the
 * addresses found there. A page walk calls GetNextTag or GetNextTagAt repeatedly; the tag text
 * they give, without its angle brackets, is what the attribute readers expect, and a link read
 * that way can go to MakeAbsoluteURL, which relies on GetURLDir and NormalizeURL. HtmlEscape and
 * UrlEncode work the other way, preparing values for output in a page or an address. The routines
 * keep no state between calls: progress through a page lives in the caller's string or position.
 */
#include "shared/core/HtmlTag.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

// The index is found in a lower-cased copy but used on the original text, which relies on
// JLowerCase keeping byte positions. Both strings are copied on each call.
std::size_t FindCI(const std::string& sub, const std::string& text, std::size_t from) {
    return JFind(JLowerCase(sub), JLowerCase(text), from);
}

// Names are in upper case and in alphabetical order, with levels from 1 (P) to 4 (such as FORM and
// SCRIPT). A new tag also needs kHtmlTagCount raised, or the table does not compile.
const THtmlTagLevel kHtmlTagLevels[kHtmlTagCount] = {
    {"A", 3},      {"B", 2},      {"BIG", 2},      {"BLINK", 2},  {"BR", 2},     {"CENTER", 3},
    {"DD", 3},     {"DIV", 3},    {"DL", 3},       {"DT", 3},     {"EM", 2},     {"FONT", 3},
    {"FORM", 4},   {"H1", 3},     {"H2", 3},       {"H3", 3},     {"H4", 3},     {"H5", 3},
    {"H6", 3},     {"HR", 3},     {"I", 2},        {"IMG", 4},    {"INPUT", 4},  {"LI", 3},
    {"OL", 3},     {"P", 1},      {"PRE", 3},      {"S", 4},      {"SCRIPT", 4}, {"SELECT", 4},
    {"SMALL", 2},  {"STRONG", 2}, {"STYLE", 4},    {"TABLE", 3},  {"TBODY", 3},  {"TD", 3},
    {"TEXTAREA", 4}, {"TH", 3},   {"TR", 3},       {"U", 3},      {"UL", 3},
};

namespace {

// The bytes "<", ">", "/", ".", ":", "=", the double quote and the blanks
// are below 0x40 and so never the trail byte of a double-byte character:
// plain byte searches for them are safe in Shift_JIS text.

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// The text without blanks (control bytes and spaces) at both ends.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlankByte(s[b])) ++b;
    while (e > b && IsBlankByte(s[e - 1])) --e;
    // A text of blanks alone ends with b equal to e and gives an empty result.
    return s.substr(b, e - b);
}

// Byte index of `sub` in `text` from `from`, ASCII letters in any case,
// character-wise.
bool StartsWithCI(const std::string& text, const char* prefix) {
    // Only the text is folded, so the prefix has to be given in lower case. A text shorter than
    // the prefix does not match.
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The length of a leading "scheme:" (letters, digits, "+", "-", "." after a
// first letter), 0 when there is none.
std::size_t SchemeLength(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') return i + 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

}  // namespace

// ---- URLs and paths -----------------------------------------------------------------

void MakeAbsoluteURL(const std::string& link, const std::string& site, const std::string& basePage,
                     std::string& url) {
    std::string r;
    if (link.compare(0, 2, "//") == 0) {
        std::size_t n = SchemeLength(basePage);
        std::string scheme = n ? basePage.substr(0, n) : "";
        if (scheme.empty()) {
            n = SchemeLength(site);
            scheme = n ? site.substr(0, n) : "http:";
        }
        r = scheme + link;
    } else if (SchemeLength(link) > 0) {
        r = link;
    } else if (!link.empty() && link[0] == '/') {
        // Joined as they stand, so site is expected without a "/" at its end.
        r = site + link;
    } else if (!link.empty() && link[0] == '?') {
        r = basePage.substr(0, basePage.find('?')) + link;
    } else {
        r = GetURLDir(basePage.substr(0, basePage.find_first_of("?#"))) + "/" + link;
    }
    // The output is written only now, from a local, so url may be the same string as one of the
    // inputs.
    NormalizeURL(r, url);
}

void NormalizeURL(const std::string& url, std::string& result) {
    std::string s = url;
    if (StartsWithCI(s, "http://")) {
        std::size_t hostEnd = s.find('/', 7);
        if (hostEnd == std::string::npos) hostEnd = s.size();
        if (hostEnd >= 10 && s.compare(hostEnd - 3, 3, ":80") == 0) s.erase(hostEnd - 3, 3);
    }
    // Every step makes the text shorter, so this ends.
    // "/./" goes first, so that "a/./.." takes "a" away.
    for (;;) {
        std::size_t p = s.find("/./");
        if (p != std::string::npos) {
            s.replace(p, 3, "/");
            continue;
        }
        p = s.find("/../");
        if (p != std::string::npos) {
            s = GetURLDir(s.substr(0, p)) + "/" + s.substr(p + 4);
            continue;
        }
        break;
    }
    result = s;
}

// The result has no "/" at its end, and callers add their own.
std::string GetURLDir(const std::string& url) {
    const std::size_t dslash = url.find("//");
    if (dslash != std::string::npos) {
        // An address of only scheme and host is its own folder; the last "/" here would be one of
        // the two before the host.
        if (url.find('/', dslash + 2) == std::string::npos) return url;
        return url.substr(0, url.rfind('/'));
    }
    const std::size_t last = url.rfind('/');
    return last == std::string::npos ? std::string() : url.substr(0, last);
}

std::string GetURLHost(const std::string& url) {
    if (!StartsWithCI(url, "http")) return std::string();
    const std::size_t dslash = url.find("//");
    if (dslash == std::string::npos) return std::string();
    const std::size_t start = dslash + 2;
    const std::size_t end = url.find('/', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Keeps the final "/", unlike GetURLDir and ParentPath.
std::string GetPathDir(const std::string& urlPath) {
    const std::size_t last = urlPath.rfind('/');
    return last == std::string::npos ? std::string() : urlPath.substr(0, last + 1);
}

// A path without "/" comes back whole, where GetURLDir would give an empty text; "/a" gives an
// empty text.
std::string ParentPath(const std::string& path) {
    const std::size_t last = path.rfind('/');
    return last == std::string::npos ? path : path.substr(0, last);
}

// For plain paths: unlike NormalizeURL it knows no host, and it keeps the leading ".." parts of a
// relative path. Each round of the outer loop makes one change and starts over, since a removal
// can bring new dot parts together.
std::string ResolvePathDots(const std::string& path) {
    std::string s = path;
    // Every step makes the text shorter, so this ends. "/./" goes first, so
    // that "a/./.." takes "a" away.
    for (;;) {
        const std::size_t dot = s.find("/./");
        if (dot != std::string::npos) {
            s.replace(dot, 3, "/");
            continue;
        }
        bool changed = false;
        std::size_t from = 0;
        for (std::size_t p = s.find("/../"); p != std::string::npos; p = s.find("/../", from)) {
            if (p == 0) {  // nothing before the "..": drop it
                // Three bytes go and the second "/" stays, so "/../a" becomes "/a" and remains
                // absolute.
                s.erase(0, 3);
                changed = true;
                break;
            }
            // Finds the start of the part before the "..". In "a/b/../c" p is 3, prev is 1 and
            // start is 2, so "b/../" is cut out and "a/c" remains.
            const std::size_t prev = s.rfind('/', p - 1);
            const std::size_t start = prev == std::string::npos ? 0 : prev + 1;
            if (s.compare(start, p - start, "..") == 0 && p - start == 2) {
                // Moving past this match also keeps the inner loop from finding it again without
                // end.
                from = p + 1;  // "../.." keeps both
                continue;
            }
            s = s.substr(0, start) + s.substr(p + 4);
            changed = true;
            break;
        }
        if (!changed) return s;
    }
}

// The root must be absolute, or the answer is false. An empty path stands for the root itself, a
// relative one is put below it ("/d" and "a.txt" give "/d/a.txt"), and an absolute one is tested
// as it stands.
bool IsInside(const std::string& root, const std::string& path) {
    if (root.empty() || root[0] != '/') return false;
    const std::string full = path.empty() ? root : path[0] == '/' ? path : root + "/" + path;
    return pfs::LiesBelow(root, full);
}

bool IsMediaFile(const std::string& name) {
    // Compares the last three characters and does not ask for a dot. A name ending in "jpeg" gives
    // "peg" and is not counted.
    const std::string last = JLowerCase(JCopy(name, JLength(name) - 2, 3));
    return last == "jpg" || last == "gif" || last == "wav" || last == "mid";
}

// ---- Page text -------------------------------------------------------------------------

std::string RemoveCRLF(const std::string& text) {
    // Takes out single CR and LF bytes as well as pairs and puts nothing in their place, so words
    // on two lines run together.
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string JoinLines(const std::string& text) {
    std::string s = text;
    // Only the CR LF pair is taken out here; a lone CR or LF inside the text stays, while those at
    // the ends go with the trimming.
    ReplaceAll("\r\n", "", s);
    return Trim(s);
}

bool GetTitle(const std::string& page, std::string& title) {
    title.clear();
    // The tag is found in any case but only without attributes. An empty title still returns true.
    const std::size_t open = FindCI("<title>", page);
    if (open == std::string::npos) return false;
    const std::size_t start = open + 7;
    const std::size_t close = FindCI("</title>", page, start);
    // Without a closing tag the rest of the page is taken as the title.
    title = RemoveCRLF(page.substr(start, close == std::string::npos ? std::string::npos : close - start));
    return true;
}

std::string StripTags(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    for (;;) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, lt - i);
        const std::size_t gt = text.find('>', lt + 1);
        // A "<" that is not closed drops what follows: "a<b" gives "a".
        if (gt == std::string::npos) break;
        i = gt + 1;
    }
    return out;
}

void RemoveComments(std::string& text) {
    if (text.find("<!--") == std::string::npos) return;
    std::string out;
    std::size_t i = 0;
    for (;;) {
        const std::size_t open = text.find("<!--", i);
        if (open == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        // Searching starts after the four opening bytes, so their dashes cannot serve as the end
        // in "<!-->".
        const std::size_t close = text.find("-->", open + 4);
        // A comment without an end takes the rest of the text with it.
        if (close == std::string::npos) break;
        i = close + 3;
    }
    text = out;
}

void GetNextTagText(bool keepComments, std::string& html, std::string& tag) {
    // Has to come before the search for ">", because a ">" inside a comment would otherwise end
    // the piece there.
    if (!keepComments) RemoveComments(html);
    for (;;) {
        const std::size_t gt = html.find('>');
        std::string piece;
        if (gt == std::string::npos) {
            // The last piece leaves html empty, which tells a calling loop that the page is used
            // up.
            piece.swap(html);
        } else {
            piece = html.substr(0, gt);
            html.erase(0, gt + 1);
        }
        const std::size_t lt = piece.find('<');
        // Text in front of the "<" is dropped: "x <b>" gives "b". A piece without "<" is returned
        // whole, so the result may be plain text.
        tag = Trim(lt == std::string::npos ? piece : piece.substr(lt + 1));
        if (!keepComments && tag.compare(0, 3, "!--") == 0) continue;  // html got shorter
        return;
    }
}

// Moves pos instead of cutting the page, so walking a long page copies only the pieces returned.
// pos equal to the page's size means that nothing is left, and a pos beyond it is brought back to
// it.
void GetNextTagAt(int commentMode, std::string_view html, std::size_t& pos, std::string& textBefore,
                  std::string& tag) {
    textBefore.clear();
    tag.clear();
    if (pos >= html.size()) {
        pos = html.size();
        return;
    }
    const std::size_t lt = html.find('<', pos);
    if (lt == std::string_view::npos) {
        const std::string rest(html.substr(pos));
        textBefore = rest == "\r" ? std::string() : Trim(rest);
        pos = html.size();
        return;
    }
    std::size_t gt = std::string_view::npos;
    bool quoted = false;
    // A ">" inside double quotes does not end the tag: an IMG tag with the attribute alt="a>b" is
    // returned in one piece. Single quotes have no such effect.
    for (std::size_t j = lt + 1; j < html.size(); ++j) {
        if (html[j] == '"') {
            quoted = !quoted;
        } else if (html[j] == '>' && !quoted) {
            gt = j;
            break;
        }
    }
    // An unbalanced quote: the tag ends at its first ">" after all.
    if (gt == std::string_view::npos) gt = html.find('>', lt + 1);
    // A tag that is not closed ends the walk: both outputs stay empty, including the text before
    // the tag.
    if (gt == std::string_view::npos) {
        pos = html.size();
        return;
    }
    std::string before(html.substr(pos, lt - pos));
    const std::string inside(html.substr(lt + 1, gt - lt - 1));
    pos = gt + 1;
    // Needed for the comment case below, which returns the text untrimmed.
    if (before == "\r") before.clear();
    // Mode 1 reports a comment as an empty tag with the text before it. In other modes the comment
    // comes back as a tag text starting with "!--".
    if (commentMode == 1 && inside.compare(0, 3, "!--") == 0) {
        textBefore = before;
        return;
    }
    textBefore = Trim(before);
    tag = Trim(inside);
}

// The walk for callers that hold the page as a string: what was read is cut from the front, so
// html is empty at the end. Each call moves the remaining bytes, which GetNextTagAt avoids.
void GetNextTag(int commentMode, std::string& html, std::string& textBefore, std::string& tag) {
    std::size_t pos = 0;
    GetNextTagAt(commentMode, html, pos, textBefore, tag);
    html.erase(0, pos);
}

// ---- Attributes -------------------------------------------------------------------------

bool GetAttrValue(const std::string& name, const std::string& tag, std::string& value) {
    value.clear();
    if (name.empty()) return false;
    const std::size_t at = FindCI(name, tag);
    // Position 0 is where the tag's own name stands, so a match there is not an attribute.
    if (at == std::string::npos || at == 0) return false;
    const std::size_t eq = tag.find('=', at + name.size());
    if (eq == std::string::npos) return false;
    std::size_t i = eq + 1;
    while (i < tag.size() && IsBlankByte(tag[i])) ++i;
    if (i < tag.size() && tag[i] == '"') {
        // A quoted value may hold blanks. Without the closing quote it runs to the end of the tag.
        const std::size_t close = tag.find('"', i + 1);
        value = tag.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    } else {
        std::size_t end = i;
        while (end < tag.size() && !IsBlankByte(tag[end])) ++end;
        value = tag.substr(i, end - i);
    }
    // An attribute with an empty value counts as absent here; GetTagParam reports it as found.
    return !value.empty();
}

bool GetTagParam(const std::string& name, const std::string& tag, std::string& value) {
    value.clear();
    if (name.empty()) return false;
    const std::string lowTag = JLowerCase(tag), lowName = JLowerCase(name);
    std::size_t found = std::string::npos, from = 0;
    // Looks at no more than six places where the name occurs; if all of those lie inside quotes,
    // the attribute counts as absent.
    for (int considered = 0; considered < 6; ++considered) {
        const std::size_t p = JFind(lowName, lowTag, from);
        if (p == std::string::npos) break;
        std::size_t quotes = 0;
        // An odd number of quotes before the match means it lies inside a quoted value. In a
        // title="href=1" href="x" the first "href" has one quote before it and is passed over; the
        // second has two and is taken.
        for (std::size_t j = 0; j < p; ++j)
            if (tag[j] == '"') ++quotes;
        if (quotes % 2 == 0) {
            found = p;
            break;
        }
        from = p + lowName.size();
    }
    if (found == std::string::npos) return false;
    const std::size_t eq = tag.find('=', found + name.size());
    if (eq == std::string::npos) return false;
    const std::string v = Trim(tag.substr(eq + 1));
    if (!v.empty() && v[0] == '"') {
        // Blanks just inside the quotes are dropped, which GetAttrValue does not do.
        value = Trim(GetQuoted(v));
    } else {
        std::size_t end = 0;
        while (end < v.size() && !IsBlankByte(v[end])) ++end;
        value = v.substr(0, end);
    }
    return true;
}

// after is the page text that follows the tag. The link text runs to the closing tag, with inner
// tags such as B removed.
bool GetAnchor(const std::string& attrName, const std::string& tag, const std::string& after,
               std::string& linkText, std::string& value) {
    linkText.clear();
    if (!GetAttrValue(attrName, tag, value)) return false;
    const std::size_t close = FindCI("</a", after);
    // value is already filled at this point, so on false it may still hold the attribute.
    if (close == std::string::npos) return false;
    linkText = StripTags(Trim(after.substr(0, close)));
    return true;
}

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        // A trail byte is never markup; a lead byte without one is a byte of
        // its own, and what follows it is escaped as ever.
        if (JIsLeadByte(text, i) && enc::IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            // A lead byte at the very end meets the string's closing null, which is not a trail
            // byte, and so goes through the switch below.
            out.append(text, i, 2);
            ++i;
            continue;
        }
        switch (c) {
            // References already in the text are escaped again ("&amp;" becomes "&amp;amp;"), so a
            // value must pass through here just once.
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // The numeric form is used because HTML 4 has no named reference for the apostrophe.
            case '\'': out += "&#39;"; break;
            default: out += static_cast<char>(c);
        }
    }
    return out;
}

// Works on bytes, so both bytes of a double-byte character are judged separately. A blank becomes
// "%20", not "+".
std::string UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: with a signed char, bytes from 0x80 up would give a negative
    // index into kHex.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EntryProgramURL(const std::string& host, const std::string& entryProgram) {
    std::string h = host;
    while (!h.empty() && h.back() == '/') h.pop_back();
    std::size_t from = 0;
    while (from < entryProgram.size() && entryProgram[from] == '/') ++from;
    return "http://" + h + "/" + entryProgram.substr(from);
}

std::string AddEntryParm(const std::string& address, const std::string& user, const std::string& entry) {
    // The "!" between the two stays plain, while one inside the user or entry becomes "%21", so a
    // reader can split at the first "!". The address must not have a query yet.
    return address + "?Parm=" + UrlEncode(user) + "!" + UrlEncode(entry);
}

std::string MakeEntryURL(const std::string& host, const std::string& entryProgram,
                         const std::string& user, const std::string& entry) {
    return AddEntryParm(EntryProgramURL(host, entryProgram), user, entry);
}

namespace {

// The scheme of a URL text (canonical form), as RFC 3986 reads it: a letter
// followed by letters, digits, "+", "-" and ".", ended by a ":"; empty when
// the text does not begin so (a relative reference such as "about_us.html",
// "~user/a.html" or "a/b:c").
std::string SchemeOf(const std::string& url) {
    const std::size_t n = SchemeLength(url);
    return n > 0 ? url.substr(0, n - 1) : std::string();
}

}  // namespace

std::string CanonicalUrlText(const std::string& value) {
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '&') {
            std::size_t j = i + 1;
            if (j < value.size() && value[j] == '#') {
                ++j;
                bool hex = j < value.size() && (value[j] == 'x' || value[j] == 'X');
                if (hex) ++j;
                std::size_t start = j;
                while (j < value.size() && (hex ? std::isxdigit(static_cast<unsigned char>(value[j]))
                                                : std::isdigit(static_cast<unsigned char>(value[j]))))
                    ++j;
                // Without digits, as in "&#;", the "&" is copied as it stands.
                if (j > start) {
                    long code = std::strtol(value.substr(start, std::min<std::size_t>(j - start, 8)).c_str(),
                                            nullptr, hex ? 16 : 10);
                    // Codes outside 1 to 127 become "?", so that a reference cannot add a null or
                    // half of a double-byte character.
                    decoded += (code > 0 && code < 128) ? static_cast<char>(code) : '?';
                    // i rests on the last byte used, since the loop adds one. The ";" is optional:
                    // "&#58a" gives ":" and then "a".
                    i = (j < value.size() && value[j] == ';') ? j : j - 1;
                    continue;
                }
            } else {
                static const struct { const char* name; char c; } kNamed[] = {
                    {"colon;", ':'}, {"tab;", '\t'}, {"newline;", '\n'}, {"lpar;", '('},
                    {"rpar;", ')'},  {"amp;", '&'},  {"lt;", '<'},       {"gt;", '>'},
                    {"quot;", '"'},  {"apos;", '\''},
                };
                // Eight bytes are enough for the longest name, "newline;". The names include their
                // ";", so here the ";" is required.
                std::string rest = JLowerCase(value.substr(j, 8));
                bool hit = false;
                for (const auto& n : kNamed) {
                    std::string nm = n.name;
                    if (rest.compare(0, nm.size(), nm) == 0) {
                        decoded += n.c;
                        i = j + nm.size() - 1;
                        hit = true;
                        break;
                    }
                }
                if (hit) continue;
            }
        }
        decoded += value[i];
    }
    std::string out;
    for (char c : decoded) {
        unsigned char u = static_cast<unsigned char>(c);
        // Has to follow the decoding, because references such as "&tab;" produce blanks of their
        // own. Browsers drop tabs and line breaks inside an address too.
        if (u <= 32 || u == 127) continue;
        out += c;
    }
    return JLowerCase(out);
}

bool IsSafeRecordHref(const std::string& url) {
    const std::string canon = CanonicalUrlText(url);
    // Searched in the whole text, not just at its start, so an address that carries one of these
    // in its query is refused as well.
    if (canon.find("javascript:") != std::string::npos || canon.find("vbscript:") != std::string::npos)
        return false;
    const std::string scheme = SchemeOf(canon);
    // A relative address has no scheme and is accepted; schemes outside these four, such as
    // "data", are refused. The decision uses the canonical form alone and leaves url unchanged.
    return scheme.empty() || scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}
