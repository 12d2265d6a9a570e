#pragma once
// Who may use an entry, and from where a post may come.
//
// An entry whose authentication group (a System item of attribute 810)
// names an entrance entry (column 4) is served, read and written only for a
// visitor holding a login for it; any other visitor is sent (303) to the
// entrance: "?Parm=<user>!<entrance>&Back=<entry>", the login form of an ID
// (its caption column 11, "ID" when empty) and a password. The IDs are the
// lines of the group's data file (column 3; EntryDataFileName with the
// entrance entry's name, in the user's Data folder): key TAB ID TAB the
// password's stored form (sec::HashPassword), never the password itself.
//
// A login is the cookie LoginCookieName: the ID, its expiry and the server
// key's HMAC over the user, the entrance, the data file, the ID, the ID's
// stored password form and the expiry; HttpOnly, SameSite=Strict, its path
// the front program's. It lasts the group's period in days (column 5);
// without one the browser keeps it for its session and the server for a
// day. An ID no longer in the data file is no login, and neither is one
// whose password has changed or that was removed and made again: every
// older cookie of it stops at once. Login attempts are limited as
// LoginLimits.h says, and the login form's token is good for one attempt.
//
// The IDs' file is written by MordauntId alone: the front program serves
// and writes no entry whose data file is the IDs' file of a group of any of
// the user's entries.
//
// The server key (32 bytes) is made once at install, in
// <ROOT>/Settings/kServerKeyFile as 64 hexadecimal digits (mode 0600); it
// signs the logins and the form tokens. Without it no entry is served.
#include <ctime>
#include <string>
#include <vector>

#include "server/front/CgiPage.h"
#include "server/front/EntryInfo.h"
#include "server/front/FormFields.h"
#include "server/front/LoginLimits.h"
#include "server/front/ServerSettings.h"

namespace front {

// The server key's file in <ROOT>/Settings.
extern const char* const kServerKeyFile;
// The query field that names the entry a login is for.
extern const char* const kBackField;

// The longest period a login lasts (days).
constexpr int kMaxLoginDays = 3650;

// Reads the server key. False with a message (naming no path) when the file
// is missing or does not hold 64 hexadecimal digits.
bool ReadServerKey(const std::string& root, std::string& key, std::string& message);

// An entry's authentication group.
struct TAuthGroup {
    bool present = false;  // the entry names an entrance entry
    std::string entrance;  // the entrance entry
    std::string dataName;  // the IDs' data file (a bare name in the user's Data folder)
    std::string idName;    // the caption of the ID field
    int days = 0;          // the period of a login; 0: the browser's session
};

// The group of the entry `info` (the first System item of attribute 810).
// False with a message when it names an entrance or data file that is no
// bare name.
bool ReadAuthGroup(const TEntryInfo& info, TAuthGroup& group, std::string& message);

// The stored form of the password of `id` in the IDs' file text; false when
// the file holds no such ID.
bool FindLoginId(const std::string& idFile, const std::string& id, std::string& hash);

// Adds `id` with the stored form of `password` to the IDs' file at `path`
// under its record lock, with the next key. False with a message when the ID
// is empty, holds a control character, or is there already, or the file
// cannot be written.
bool AddLoginId(const std::string& path, const std::string& id, const std::string& password,
                std::string& message);

// Gives `id` of the IDs' file at `path` the stored form of a new
// `password` (with `remove`: takes the ID's line out), under the file's
// record lock. False with a message when the file holds no such ID or
// cannot be written.
bool ChangeLoginId(const std::string& path, const std::string& id, const std::string& password, bool remove,
                   std::string& message);

// Whether `dataName` (a data file in `entryDir`'s user's Data folder) is
// the IDs' file of the authentication group of any entry in `entryDir`.
bool IsLoginIdFile(const std::string& entryDir, const std::string& dataName);

// The cookie of a login for the group of `user`'s entry, and its value for
// `id`, whose stored password form is `hash`.
std::string LoginCookieName(const std::string& user, const TAuthGroup& group);
std::string LoginCookieValue(const std::string& key, const std::string& user, const TAuthGroup& group,
                             const std::string& id, const std::string& hash, std::time_t expiry);

// The ID of a login the request's cookies hold for the group (signed by
// `key` for that ID as the IDs' file text `idFile` holds it, not expired at
// `now`); false when they hold none.
bool LoginFromCookies(const std::string& key, const std::string& user, const TAuthGroup& group,
                      const std::string& cookies, const std::string& idFile, std::time_t now, std::string& id);

// Whether a POST comes from this site's own pages: its Origin (or, without
// one, its Referer) is this site (the scheme and the Host the request came
// to); a post with neither comes from no browser page and passes.
bool SameOrigin(const TCgiRequest& request);

// For the entry `info` of a request: true with its group and the visitor's
// login ID (empty for an entry without a group) when the entry may be
// served; false with the answer in `response` (a 303 to the entrance, a 403
// page for an entry whose data file is an IDs' file (IsLoginIdFile), or
// another error page).
bool RequireLogin(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                  const std::string& entry, const TEntryInfo& info, TAuthGroup& group, std::string& loginId,
                  TCgiResponse& response);

// Answers a request of the login form "?Parm=<user>!<entrance>&Back=<entry>":
// GET the form; POST "Logout" clears the cookie; any other POST (ID, PASS
// and the form's token) is a login, which sets the cookie and goes on to the
// entry.
void HandleLoginRequest(const TServerSettings& settings, const TCgiRequest& request, const std::string& user,
                        const std::string& entrance, const std::string& back, const std::vector<TField>& fields,
                        TCgiResponse& response);

// The log-out form an entry page of a group shows for `loginId`.
std::string LogoutForm(const std::string& cgi, const std::string& user, const std::string& entry,
                       const TAuthGroup& group, const std::string& loginId);

}  // namespace front
