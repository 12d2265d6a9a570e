/*
 * Puts a login in front of entries. RequireLogin is the gate: it looks for a valid cookie and
 * otherwise redirects to the entrance of the entry's authentication group, with the wanted entry
 * in the Back field. HandleLoginRequest answers at that entrance, checks ID and password against
 * the group's ID file and sends the browser back with a cookie. The login itself is kept in the
 * cookie alone, as ID, expiry and a MAC made with the server key. The MAC also covers the stored
 * password hash, so a changed password or a removed ID ends the logins made before.
 */
#include "server/front/Auth.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/FormToken.h"
#include "shared/core/EntryText.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

const char* const kServerKeyFile = "Server.key";
// The field of a login address that names the entry to return to once the login has passed.
const char* const kBackField = "Back";

namespace {

// A count of seconds: decimal digits alone, at most 18 of them.
bool Seconds(const std::string& text, long long& value) {
    // A long long holds every number of 18 digits, so the length limit rules out overflow before
    // the conversion is tried.
    return text.size() <= 18 && AllDigits(text) && TryStrToInt64(text, value);
}

// `group` must have passed ReadAuthGroup, which accepts its data name only as a bare file name;
// nothing is checked here.
std::string IdFilePath(const TEntryInfo& info, const TAuthGroup& group) {
    return pfs::Join(info.dataDir, group.dataName);
}

std::string LoginMac(const std::string& key, const std::string& user, const TAuthGroup& g, const std::string& id,
                     const std::string& hash, const std::string& expiry) {
    // The NUL between the parts keeps "ab" + "c" apart from "a" + "bc". It is added as a char,
    // since the literal "\0" would append nothing. The word "login" keeps this MAC distinct from
    // other uses of the key. A change to the parts or their order makes every cookie already
    // handed out invalid.
    return sec::ToHex(sec::HmacSha256(key, std::string("login") + '\0' + user + '\0' + g.entrance + '\0' +
                                               g.dataName + '\0' + id + '\0' + hash + '\0' + expiry));
}

// The value of the cookie `name` in a Cookie header; false when it has none.
bool CookieValue(const std::string& cookies, const std::string& name, std::string& value) {
    std::size_t start = 0;
    while (start < cookies.size()) {
        std::size_t end = cookies.find(';', start);
        if (end == std::string::npos) end = cookies.size();
        std::string pair = cookies.substr(start, end - start);
        // Without a further ';' `end` is the header's length, so `start` passes it and the loop
        // ends. "a=1; b=2" gives "a=1" and then " b=2", whose leading space is removed below.
        start = end + 1;
        const std::size_t first = pair.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        pair.erase(0, first);
        const std::size_t eq = pair.find('=');
        // The whole name has to match, case included, and the first such pair wins. The split is
        // at the first '=', so a value may contain more of them.
        if (eq != std::string::npos && pair.compare(0, eq, name) == 0 && eq == name.size()) {
            value = pair.substr(eq + 1);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            return true;
        }
    }
    return false;
}

// A configured PGMENTRY goes before the request's script name. The result is also the cookie's
// Path, so login and logout must get the same one: a browser replaces a cookie only when name and
// path agree.
std::string CgiPath(const TServerSettings& settings, const TCgiRequest& request) {
    return settings.PGMENTRY.empty() ? request.scriptName : settings.PGMENTRY;
}

std::string EntryAddress(const std::string& cgi, const std::string& user, const std::string& entry) {
    return cgi + "?Parm=" + UrlEncode(user) + "!" + UrlEncode(entry);
}

// The entrance stands where the entry would, and the wanted entry moves to Back: user "taro",
// entrance "door" and entry "guest" give "?Parm=taro!door&Back=guest" after the program's path.
std::string LoginAddress(const std::string& cgi, const std::string& user, const TAuthGroup& group,
                         const std::string& back) {
    return EntryAddress(cgi, user, group.entrance) + "&" + kBackField + "=" + UrlEncode(back);
}

// The Set-Cookie value of a login (empty `value`: one that clears it).
std::string SetCookie(const std::string& cgi, const TCgiRequest& request, const std::string& name,
                      const std::string& value, int maxAge) {
    std::string text = name + "=" + value + "; Path=" + cgi + "; HttpOnly; SameSite=Strict";
    // Secure is added for HTTPS requests only, because browsers do not send such a cookie over
    // plain HTTP and the login would be lost there.
    if (JLowerCase(request.https) == "on") text += "; Secure";
    // A negative maxAge leaves the attribute out, so the cookie ends with the browser session; 0
    // makes the browser drop it at once.
    if (maxAge >= 0) text += "; Max-Age=" + std::to_string(maxAge);
    return text;
}

// Replaces the whole response, headers included, so a header meant for this page has to be added
// after the call. The form has no action and therefore posts to the address it was loaded from,
// which keeps Parm and Back.
void LoginPage(const std::string& user, const std::string& back, const TAuthGroup& group,
               const std::string& key, const std::string& statusLine, TCgiResponse& response) {
    // AnswerLogin checks the token against the same four parts, so the two places must change
    // together. A token made for one entry does not fit the login of another.
    const TTokenScope scope{user, back, "login", ""};
    response.status = 200;
    response.headers.clear();
    response.body = PageStart("ログイン") + "<body>\r\n<h1>ログイン</h1>\r\n";
    if (!statusLine.empty()) response.body += "<p class=\"status\">" + HtmlEscape(statusLine) + "</p>\r\n";
    response.body += "<form method=post accept-charset=\"Shift_JIS\">\r\n<input type=hidden name=\"" +
                     std::string(kTokenField) + "\" value=\"" + NewFormToken(key, scope, std::time(nullptr)) +
                     "\">\r\n<p><label>" + HtmlEscape(group.idName) +
                     " <input name=\"ID\" size=\"20\" autocomplete=\"username\"></label></p>\r\n"
                     "<p><label>パスワード <input type=password name=\"PASS\" size=\"20\" "
                     "autocomplete=\"current-password\"></label></p>\r\n"
                     "<p><input type=submit name=\"Login\" value=\"ログイン\"></p>\r\n</form>\r\n</body></html>\r\n";
}

}  // namespace

// The key is 64 hex digits, which give 32 bytes; line ends after them are dropped. Every failure
// leaves `key` empty, and LoginFromCookies refuses to work with an empty key.
bool ReadServerKey(const std::string& root, std::string& key, std::string& message) {
    std::string text;
    key.clear();
    if (!pfs::ReadFile(pfs::Join(pfs::Join(root, "Settings"), kServerKeyFile), text)) {
        message = "サーバーの鍵がありません (設置をやり直してください)";
        return false;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.size() != 64 || !sec::FromHex(text, key)) {
        key.clear();
        message = "サーバーの鍵が壊れています (設置をやり直してください)";
        return false;
    }
    return true;
}

// The first authentication line of the entry decides and later ones are not looked at. No such
// line, or one with an empty column 4, gives true with `present` off. False means a bad name;
// `present` is already on then, so callers must test the result first.
bool ReadAuthGroup(const TEntryInfo& info, TAuthGroup& group, std::string& message) {
    group = TAuthGroup();
    for (const TEntryLine& line : info.lines) {
        if (line.Kind() != KIND_SYSTEM || line.attr != ATTR_AUTH) continue;
        if (line.Col(4).empty()) return true;
        group.present = true;
        group.entrance = line.Col(4);
        group.dataName = EntryDataFileName(line.Col(3), group.entrance);
        group.idName = line.Col(11).empty() ? "ID" : line.Col(11);
        int days = 0;
        // A number above zero in column 5 is taken, up to kMaxLoginDays; anything else leaves the
        // default of TAuthGroup.
        if (TryStrToInt(line.Col(5), days) && days > 0) group.days = std::min(days, kMaxLoginDays);
        std::string err;
        // Both names end up in file paths or addresses, so they are checked here once for the
        // functions that use the group later.
        if (!pfs::IsBareName(group.entrance, &err) || !pfs::IsBareName(group.dataName, &err)) {
            message = "認証の設定が正しくありません: " + err;
            return false;
        }
        return true;
    }
    return true;
}

// `idFile` is the content of the file, not its path. A record is number, ID and hash, separated by
// tabs; lines with fewer fields are passed over. The first match wins, an empty ID matches
// nothing, and `hash` stays untouched without a match.
bool FindLoginId(const std::string& idFile, const std::string& id, std::string& hash) {
    for (const std::string& line : SplitLines(idFile)) {
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() >= 3 && !id.empty() && f[1] == id) {
            hash = f[2];
            return true;
        }
    }
    return false;
}

bool AddLoginId(const std::string& path, const std::string& id, const std::string& password,
                std::string& message) {
    // A tab or line break in an ID would shift the fields or start a new record. The cast matters
    // where char is signed: bytes from 0x80 up, as in Japanese text, would be negative and count
    // as control characters.
    if (id.empty() || std::any_of(id.begin(), id.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        })) {
        message = "ID が正しくありません";
        return false;
    }
    std::string hash;
    if (!sec::HashPassword(password, hash, message)) return false;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, path, message)) return false;
    int keyNumber = 0;
    // The callback receives the number for the new record and builds its line, or returns false to
    // refuse it. The file is read inside it and not earlier, so that the search for a duplicate
    // sees the present records. A file that does not exist yet counts as empty.
    return InsertTextDBNext(
        0, 0,
        [&](int n, std::string& line, std::string& m) {
            std::string data, old;
            if (pfs::Exists(path) && !pfs::ReadFile(path, data, &m)) return false;
            if (FindLoginId(data, id, old)) {
                m = "この ID はすでにあります: " + id;
                return false;
            }
            // Number 7 and ID "taro" give "0007", "taro" and the hash, the layout FindLoginId
            // reads.
            line = ZeroPad(n, 4) + "\t" + id + "\t" + hash;
            return true;
        },
        keyNumber, message);
}

bool ChangeLoginId(const std::string& path, const std::string& id, const std::string& password, bool remove,
                   std::string& message) {
    std::string hash;
    // Hashing comes before the file is touched, so a failure here changes nothing. For a removal
    // the password is not looked at.
    if (!remove && !sec::HashPassword(password, hash, message)) return false;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, path, message)) return false;
    // Reading, changing and writing happen in one callback under the lock; with the reading
    // outside it, a record added in between would be overwritten by the older copy.
    return HoldTextDBLock(
        0,
        [&](std::string& m) {
            std::string data, out;
            bool found = false;
            if (pfs::Exists(path) && !pfs::ReadFile(path, data, &m)) return false;
            for (const std::string& line : SplitLines(data)) {
                std::vector<std::string> f = SplitTabs(line);
                if (line.empty()) continue;
                // Every record with this ID is changed or removed, not just the first. Fields
                // after the hash are kept, and empty lines are dropped from the new file.
                if (f.size() >= 3 && f[1] == id && !id.empty()) {
                    found = true;
                    if (remove) continue;
                    f[2] = hash;
                    out += f[0] + "\t" + f[1] + "\t" + f[2];
                    for (std::size_t i = 3; i < f.size(); ++i) out += "\t" + f[i];
                    out += "\r\n";
                    continue;
                }
                out += line + "\r\n";
            }
            // Returns before the write, so an unknown ID leaves the file exactly as it was.
            if (!found) {
                m = "この ID はありません: " + id;
                return false;
            }
            // Mode 0600 limits the file to its owner, since it holds password hashes.
            return pfs::WriteFileAtomic(path, out, &m, 0600);
        },
        message);
}

// Tells whether some entry of the folder uses `dataName` as its ID file, by reading the
// authentication lines of all its ".ext" files. RequireLogin uses this to keep such a file from
// being served as ordinary entry data.
bool IsLoginIdFile(const std::string& entryDir, const std::string& dataName) {
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(entryDir, entries)) return false;
    const std::string mark = "\t" + std::string(ATTR_AUTH) + "\t";
    for (const pfs::DirEntry& e : entries) {
        std::string text;
        if (e.isDir || e.name.size() < 5 || e.name.compare(e.name.size() - 4, 4, ".ext") != 0 ||
            !pfs::ReadFile(pfs::Join(entryDir, e.name), text))
            continue;
        for (const std::string& line : SplitLines(text)) {
            // A plain text search for the attribute as a whole field comes first and spares
            // splitting the many lines that lack it.
            if (line.find(mark) == std::string::npos) continue;
            const std::vector<std::string> f = SplitTabs(line);
            // The fields count from 0 here and from 1 in Col, so f[2] and f[3] are the columns 3
            // and 4 that ReadAuthGroup uses. The file name must be derived in the same way in
            // both.
            if (f.size() > 6 && KindOf(f[1]) == KIND_SYSTEM && f[6] == ATTR_AUTH && !f[3].empty() &&
                EntryDataFileName(f[2], f[3]) == dataName)
                return true;
        }
    }
    return false;
}

// Hex keeps characters that a cookie name may not contain out of it: "a!b" becomes "612162". The
// name depends on the entrance, so entries that share an entrance share the cookie; a different ID
// file still gives a different MAC.
std::string LoginCookieName(const std::string& user, const TAuthGroup& group) {
    return "KelvodraLogin-" + sec::ToHex(user + "!" + group.entrance);
}

// Hex digits and decimal digits contain no '.', so the value can be split again at its first two
// dots: ID "ab" and expiry 1000 give "6162.1000." followed by the MAC.
std::string LoginCookieValue(const std::string& key, const std::string& user, const TAuthGroup& group,
                             const std::string& id, const std::string& hash, std::time_t expiry) {
    const std::string e = std::to_string(static_cast<long long>(expiry));
    return sec::ToHex(id) + "." + e + "." + LoginMac(key, user, group, id, hash, e);
}

bool LoginFromCookies(const std::string& key, const std::string& user, const TAuthGroup& group,
                      const std::string& cookies, const std::string& idFile, std::time_t now, std::string& id) {
    std::string value;
    if (key.empty() || !CookieValue(cookies, LoginCookieName(user, group), value)) return false;
    // When there is no first dot, `b` becomes npos as well, so the one test below covers both
    // missing dots.
    const std::size_t a = value.find('.'), b = a == std::string::npos ? a : value.find('.', a + 1);
    if (b == std::string::npos) return false;
    const std::string expiry = value.substr(a + 1, b - a - 1);
    long long e = 0;
    std::string who, hash;
    // The hash comes from the present ID file and not from the cookie, so a removed ID fails here
    // and a changed password fails at the MAC. A cookie whose expiry equals `now` has already run
    // out.
    if (!sec::FromHex(value.substr(0, a), who) || who.empty() || !Seconds(expiry, e) ||
        e <= static_cast<long long>(now) || !FindLoginId(idFile, who, hash))
        return false;
    if (!sec::EqualSecret(value.substr(b + 1), LoginMac(key, user, group, who, hash, expiry))) return false;
    // Set only after the MAC has matched, so a refused cookie leaves the caller's `id` unchanged.
    id = who;
    return true;
}

// Origin decides alone when it is given, and Referer is looked at only without it. Scheme and host
// are compared in lower case, and an empty host matches neither header.
bool SameOrigin(const TCgiRequest& request) {
    const std::string own = (JLowerCase(request.https) == "on" ? "https://" : "http://") + JLowerCase(request.host);
    if (!request.origin.empty()) return !request.host.empty() && JLowerCase(request.origin) == own;
    if (request.referer.empty()) return true;
    // One character more than the own origin is taken, so that the host must end there: for host
    // "a", a Referer from host "ab" is cut to end in "ab" and does not equal the form ending in
    // "a/".
    const std::string referer = JLowerCase(request.referer.substr(0, own.size() + 1));
    return !request.host.empty() && (referer == own + "/" || JLowerCase(request.referer) == own);
}

// True lets the caller go on, with an empty `loginId` when the entry asks for no login. False
// means `response` already holds the error page or the redirect.
bool RequireLogin(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                  const std::string& entry, const TEntryInfo& info, TAuthGroup& group, std::string& loginId,
                  TCgiResponse& response) {
    loginId.clear();
    std::string message, idFile;
    if (!ReadAuthGroup(info, group, message)) {
        ErrorPage(500, message, response);
        return false;
    }
    // Comes before the test of `present`, so an entry without any login is also kept from showing
    // an ID file as its data.
    if (IsLoginIdFile(info.entryDir, info.dataName)) {
        ErrorPage(403,
                  "このエントリのデータファイルはログイン ID の記録です。ID は MordauntId で変更してください: " +
                      info.dataName,
                  response);
        return false;
    }
    if (!group.present) return true;
    std::string id;
    // An ID file that cannot be read is treated like a missing cookie and leads to the login page.
    if (pfs::ReadFile(IdFilePath(info, group), idFile) &&
        LoginFromCookies(settings.key, user, group, request.cookies, idFile, std::time(nullptr), id)) {
        loginId = id;
        return true;
    }
    SeeOther(LoginAddress(CgiPath(settings, request), user, group, entry), response);
    return false;
}

namespace {

// The entry `back` and its authentication group, which must name
// `entrance`; false with the error page made.
bool ReadLoginTarget(const TServerSettings& settings, const std::string& user, const std::string& entrance,
                     const std::string& back, TEntryInfo& info, TAuthGroup& group, TCgiResponse& response) {
    std::string message, err;
    // ReadAuthGroup reports no status, so this 500 stands for its failures unless ReadEntryInfo
    // has set another.
    int status = 500;
    if (!pfs::IsBareName(back, &err)) {
        ErrorPage(400, "エントリ名が正しくありません: " + err, response);
        return false;
    }
    if (!ReadEntryInfo(settings, user, back, info, status, message) || !ReadAuthGroup(info, group, message)) {
        ErrorPage(status, message, response);
        return false;
    }
    // `back` comes from the request, so its group has to name the very entrance the request came
    // to; otherwise the form would check IDs for an entry that belongs elsewhere.
    if (!group.present || group.entrance != entrance) {
        ErrorPage(404, "このエントリのログインはここではありません: " + back, response);
        return false;
    }
    return true;
}

// A posted login: the form's token, a place for the password check, the
// token marked used, the attempt counted, then the ID and password; a login
// that passes is sent on to the entry with its cookie. An unknown ID costs
// the check of a known one.
void AnswerLogin(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                 const std::string& back, const TEntryInfo& info, const TAuthGroup& group,
                 const std::vector<TField>& fields, TCgiResponse& response) {
    std::string token, id, password, idFile, hash, message;
    FindField(fields, kTokenField, token);
    FindField(fields, "ID", id);
    FindField(fields, "PASS", password);
    const std::time_t now = std::time(nullptr);
    const TLoginSubject who{request.remoteAddr, user + "!" + group.entrance, id};
    if (!FormTokenValid(token, settings.key, TTokenScope{user, back, "login", ""}, now)) {
        LogLoginAttempt(settings.ROOT, now, who, TLoginOutcome::BadToken);
        LoginPage(user, back, group, settings.key,
                  "このログインは受け付けられません (フォームが古いか、受付番号がありません)。もう一度ログインしてください。",
                  response);
        return;
    }
    bool matches = false;
    {
        // The inner block ends the life of `place` before the wait after a failed login, so that a
        // waiting request does not hold on to it.
        TPasswordCheckPlace place;
        if (!place.Take(settings.ROOT)) {
            LogLoginAttempt(settings.ROOT, now, who, TLoginOutcome::Busy);
            ErrorPage(503, "ただいまログインが混み合っています。しばらくしてからもう一度どうぞ。", response);
            return;
        }
        bool already = false;
        // The token is used up before the password is looked at: one form gives one try, and a
        // further try needs the new form that LoginPage makes.
        if (!TakeUsedToken(UsedTokenPath(settings.ROOT, user, "login", token), now, already, message)) {
            LogLoginAttempt(settings.ROOT, now, who, already ? TLoginOutcome::UsedToken : TLoginOutcome::Busy);
            if (already)
                LoginPage(user, back, group, settings.key, "このログインはすでに受け付けています。もう一度ログインしてください。",
                          response);
            else
                ErrorPage(503, "ログインを受け付けられません (記録を書けません)。しばらくしてからもう一度どうぞ。", response);
            return;
        }
        long retryAfter = 0;
        if (!TakeLoginAttempt(settings.ROOT, settings.key, who, now, retryAfter)) {
            LogLoginAttempt(settings.ROOT, now, who, retryAfter == 0 ? TLoginOutcome::Busy : TLoginOutcome::Limited);
            // A refusal with a retryAfter of 0 means the attempt could not be recorded, which is
            // answered with 503. Any other value is the wait in seconds, sent along with 429.
            if (retryAfter == 0) {
                ErrorPage(503, "ログインを受け付けられません (記録を書けません)。しばらくしてからもう一度どうぞ。", response);
                return;
            }
            ErrorPage(429, "ログインの失敗が続いたため、しばらく受け付けません。", response);
            response.headers.emplace_back("Retry-After", std::to_string(retryAfter));
            return;
        }
        const bool known = pfs::ReadFile(IdFilePath(info, group), idFile) && FindLoginId(idFile, id, hash);
        matches = known ? sec::PasswordMatches(hash, password) : sec::DummyPasswordCheck(password);
    }
    if (!matches) {
        LogLoginAttempt(settings.ROOT, now, who, TLoginOutcome::Failure);
        std::this_thread::sleep_for(std::chrono::seconds(kLoginFailDelay));
        // The same words serve an unknown ID and a wrong password, so the page does not tell which
        // IDs exist.
        LoginPage(user, back, group, settings.key, group.idName + " かパスワードが違います。", response);
        return;
    }
    ForgetLoginFailures(settings.ROOT, settings.key, who, now);
    LogLoginAttempt(settings.ROOT, now, who, TLoginOutcome::Success);
    const std::string cgi = CgiPath(settings, request);
    // Without a number of days the signed expiry is one day ahead and the cookie gets no Max-Age,
    // so it also ends with the browser session. With 7 days both the expiry and Max-Age use 604800
    // seconds.
    const std::time_t expiry = now + (group.days > 0 ? group.days * 86400L : 86400L);
    SeeOther(EntryAddress(cgi, user, back), response);
    response.headers.emplace_back(
        "Set-Cookie", SetCookie(cgi, request, LoginCookieName(user, group),
                                LoginCookieValue(settings.key, user, group, id, hash, expiry),
                                group.days > 0 ? group.days * 86400 : -1));
}

}  // namespace

// The target is checked before anything else, so a logout also needs an entrance that fits `back`.
// Requests other than POST just get an empty form.
void HandleLoginRequest(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                        const std::string& entrance, const std::string& back, const std::vector<TField>& fields,
                        TCgiResponse& response) {
    TEntryInfo info;
    TAuthGroup group;
    if (!ReadLoginTarget(settings, user, entrance, back, info, group, response)) return;
    std::string button;
    // The presence of the field counts, not its text, and it is tested before the login so that no
    // token is needed.
    if (request.method == "POST" && FindField(fields, "Logout", button)) {
        const std::string cgi = CgiPath(settings, request);
        SeeOther(LoginAddress(cgi, user, group, back), response);
        // Name and Path must equal those of the login cookie, or the browser would keep that one
        // beside the cleared one.
        response.headers.emplace_back("Set-Cookie", SetCookie(cgi, request, LoginCookieName(user, group), "", 0));
        return;
    }
    if (request.method != "POST") LoginPage(user, back, group, settings.key, "", response);
    else AnswerLogin(settings, request, user, back, info, group, fields, response);
}

// Posts to the login address, where HandleLoginRequest finds the Logout field; Back brings the
// user to the login page of the same entry. The address is escaped because it holds a "&" inside
// an attribute.
std::string LogoutForm(const std::string& cgi, const std::string& user, const std::string& entry,
                       const TAuthGroup& group, const std::string& loginId) {
    return "<form method=post action=\"" + HtmlEscape(LoginAddress(cgi, user, group, entry)) +
           "\" accept-charset=\"Shift_JIS\"><p class=\"login\">" + HtmlEscape(loginId) +
           " <input type=submit name=\"Logout\" value=\"ログアウト\"></p></form>\r\n";
}

}  // namespace front
