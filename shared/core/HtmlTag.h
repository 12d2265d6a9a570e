#pragma once
// Small text routines over HTML pages and URLs, for the site checker (which
// walks pages, follows links and reads titles) and the HTML form importer:
// making links absolute and normal, folder parts of URLs and paths, page
// titles, stripping tags and comments, stepping from tag to tag and reading
// attribute values. Texts are Shift_JIS; searches step over double-byte
// characters, and "any case" means ASCII letters compared without regard to
// case. None of these reports errors other than by its result.
#include <string>
#include <string_view>

// The byte index of the first occurrence of `sub` in `text` from `from`,
// ASCII letters compared without regard to case, matching only at character
// boundaries; std::string::npos when there is none.
std::size_t FindCI(const std::string& sub, const std::string& text, std::size_t from = 0);

// ---- Tag levels -----------------------------------------------------------------

struct THtmlTagLevel {
    const char* name;  // upper case
    int level;         // 1 to 4
};
constexpr int kHtmlTagCount = 41;
// A, B, BIG ... UL with their levels, for a tag filter by level.
extern const THtmlTagLevel kHtmlTagLevels[kHtmlTagCount];

// ---- URLs and paths -----------------------------------------------------------------

// The absolute form of a link found on the page `basePage`. A link that
// begins with a scheme ("http:", "https:", "mailto:", any "name:") stays; a
// link "//host/..." takes the scheme of the base page; a link beginning with
// "/" gets `site` (scheme, "//" and host) in front; a link that is only a
// query ("?...") replaces the base page's query; any other link (a relative
// reference of RFC 3986, "~user/a.html" and "a_b:c.html" included) is joined
// with "/" to the folder of the base page's path (GetURLDir of the page
// without its query). The result goes through NormalizeURL.
void MakeAbsoluteURL(const std::string& link, const std::string& site, const std::string& basePage,
                     std::string& url);

// Removes the port ":80" of an http host (followed by "/" or the end); turns
// every "/./" into "/" and takes away every "/../" with the folder before it
// (never the host), again and again until nothing changes.
void NormalizeURL(const std::string& url, std::string& result);

// Scheme, "//", host and every path segment but the last, joined by "/",
// without a trailing "/": "http://h/a/b.html" and "http://h/a/" give
// "http://h/a", "http://h/" and "http://h" give "http://h". For a text
// without "//", the text before its last "/" (empty when there is none).
std::string GetURLDir(const std::string& url);

// For a text beginning with "http" (any case): the part after the first "//"
// up to the next "/" (the rest when none follows), a port included; empty for
// any other text.
std::string GetURLHost(const std::string& url);

// The text up to and including its last "/"; empty when it has no "/".
std::string GetPathDir(const std::string& urlPath);

// The path without its last "/"-separated component; a path without "/" is
// returned whole.
std::string ParentPath(const std::string& path);

// Turns every "/./" into "/" and takes away every "/../" with the component
// before it (a leading ".." has none and is dropped; a ".." component is
// never taken as the one before), until nothing changes.
std::string ResolvePathDots(const std::string& path);

// True when `path` lies inside the folder `root` (or is root itself) after
// its ".." and "." components are resolved. `root` must be absolute; a
// relative `path` is taken below `root`. Callers that build local paths from
// links check them with this before they touch the file.
bool IsInside(const std::string& root, const std::string& path);

// True when the last three characters of the name, lower-cased, are "jpg",
// "gif", "wav" or "mid".
bool IsMediaFile(const std::string& name);

// The text with character references decoded (numeric ones, and the named
// ones that matter for a scheme), then every control byte and blank dropped,
// lower-cased: the form in which a browser would read a link's scheme.
std::string CanonicalUrlText(const std::string& value);

// True when a URL from a record, a request, the environment or a crawled page
// may stand in an href: after decoding character references and dropping
// control bytes and blanks it holds no "javascript:" or "vbscript:", and its
// scheme is http, https, ftp or mailto (a reference without a scheme is kept).
bool IsSafeRecordHref(const std::string& url);

// ---- Page text -------------------------------------------------------------------------

// The text with &, <, >, " and ' written as character references, for text
// and attribute values written into a page; double-byte characters pass whole
// (a trail byte is never markup), while a lead byte that no trail byte follows
// is a byte of its own and the byte after it is escaped as any other.
std::string HtmlEscape(const std::string& text);

// The text with every byte but ASCII letters, digits and "-", "_", ".", "~"
// written as "%XX" (upper-case hexadecimal): for a value in a query or a
// path segment of a link.
std::string UrlEncode(const std::string& text);

// The web server's host and the front program's path the desktop programs
// use when the settings ("host_ROOT", "pgm_Entry") name none.
constexpr const char* kDefaultHost = "127.0.0.1";
constexpr const char* kPgmEntry = "/bn/Mordaunt.exe";

// The address of an entry on the web server, as the front program answers
// it: "http://<host><entry program>?Parm=<user>!<entry>". A trailing "/" of
// the host is dropped and the program path starts with one "/"; the user and
// the entry go through UrlEncode (their Shift_JIS bytes, which the front
// program decodes).
std::string MakeEntryURL(const std::string& host, const std::string& entryProgram,
                         const std::string& user, const std::string& entry);
// Its two halves: "http://<host><entry program>" (normalised as above), and
// an address with "?Parm=<user>!<entry>" appended (both URL-encoded).
std::string EntryProgramURL(const std::string& host, const std::string& entryProgram);
std::string AddEntryParm(const std::string& address, const std::string& user, const std::string& entry);

// Every CR and every LF removed.
std::string RemoveCRLF(const std::string& text);

// Every CR LF pair removed, then blanks trimmed at both ends.
std::string JoinLines(const std::string& text);

// False, with an empty title, when the page holds no "<title>" (any case);
// else true, with the text between the first "<title>" and the next
// "</title>" (any case; up to the end of the page when it is missing), CR and
// LF removed.
bool GetTitle(const std::string& page, std::string& title);

// The text outside tags: before the first "<", between each ">" and the next
// "<", and after the last ">"; a "<" without a later ">" drops the rest. A
// text without "<" comes back unchanged.
std::string StripTags(const std::string& text);

// Removes every comment from "<!--" to the next "-->" (an unclosed one runs
// to the end); the text before, between and after the comments remains.
void RemoveComments(std::string& text);

// Takes the next tag off `html`: unless `keepComments`, comments are removed
// first. The part of `html` up to its first ">" is taken off; the text after
// that part's first "<" (the whole part when it has none), trimmed, is the
// tag. Without comments kept, a tag whose inside begins "!--" is passed over.
// When no ">" is left, the tag is the trimmed rest and `html` becomes empty;
// an empty tag means the page is used up.
void GetNextTagText(bool keepComments, std::string& html, std::string& tag);

// One step of the importer's tag reader: textBefore := the text before the
// next "<" (a lone CR counts as empty), tag := the inside of that tag up to
// the first ">" outside double quotes; `html` continues after that ">". Both
// results are trimmed. When no ">" follows the "<", both results are empty
// and `html` becomes empty; when `html` holds no "<", all of it is the text
// before and `html` becomes empty. In comment mode 1 a comment tag (inside
// beginning "!--") gives an empty tag and an untrimmed text before.
void GetNextTag(int commentMode, std::string& html, std::string& textBefore, std::string& tag);
// The same step on `html` from byte `pos`, which moves past what was taken
// instead of the text getting shorter (a long page is walked in linear time).
void GetNextTagAt(int commentMode, std::string_view html, std::size_t& pos, std::string& textBefore,
                  std::string& tag);

// ---- Attributes -------------------------------------------------------------------------

// The value of attribute `name` in a tag's inside. The name (any case) must
// occur after other text (a name at the very beginning, or absent, gives
// false) and an "=" must follow it; blanks after the "=" are skipped; a value
// that begins with a double quote runs to the closing quote (quotes removed),
// any other to the next blank or the end. True when the value is not empty.
bool GetAttrValue(const std::string& name, const std::string& tag, std::string& value);

// The value of parameter `name` (any case), counting only occurrences outside
// double-quoted parts (the first of at most six occurrences); an "=" must
// follow it. The value, trimmed, is the text between its first two double
// quotes when it begins with one, else the text up to its first blank. False
// when the name or the "=" is missing.
bool GetTagParam(const std::string& name, const std::string& tag, std::string& value);

// value := GetAttrValue(attrName, tag); linkText := the text of `after` (the
// page after the tag) before its first "</a" (any case), trimmed and without
// tags. False when the attribute is missing or `after` holds no "</a".
bool GetAnchor(const std::string& attrName, const std::string& tag, const std::string& after,
               std::string& linkText, std::string& value);
