#pragma once
// The front program: the CGI program the web server runs for every visitor's
// request to an entry page ("/bn/Mordaunt.exe?Parm=<user>!<entry>"). It finds
// the entry, starts Quillet with its 17 arguments in the server's Home folder,
// serves the fragment Quillet writes inside a page with a form, and carries
// the values a visitor submits into the entry's record file through the text
// record database.
//
// Requests:
//   GET   renders the entry from the first page of its record list.
//   POST  (application/x-www-form-urlencoded, Shift_JIS) carries the form;
//         the pressed button decides:
//           "Submit:Next-<key>"   the next page of the list;
//           "Submit:<n>-<key>"    the item button of line n for record <key>:
//                                 register (1), change (18) or delete (8)
//                                 write the record file;
//           "Submit:<n>"          the item button of the blank form: register
//                                 writes a new record;
//         any other post renders the entry again with the posted values.
//
// Files, all below the server's settings (Home/"Setup.dat": ROOT, USERDIR):
//   <USERDIR>/<user>/Entry/<entry>.ext     read: items and entry variables;
//   <USERDIR>/<user>/Data/<data file>      written under the record lock;
//   <ROOT>/Tmp/Mordaunt-<random>.htm       Quillet's output, deleted after;
//   <ROOT>/Tmp/Mordaunt-<random>.rec       the posted values handed to
//                                          Quillet (mode 0600), deleted after;
//   <ROOT>/Tmp/Mordaunt-sweep.stamp        the time leftovers were last
//                                          looked for (SweepTmp).
//
// A request whose entry is "<board>Info" for a board of the user goes to
// the board pages instead (Board.h).
//
// Nothing is started through a shell; the user and the entry must be bare
// names; the request body is bounded (kMaxBody). Every failure answers a
// plain error page and leaves every file as it was. Texts are Shift_JIS.
#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"
#include "shared/core/pgTextDB.h"  // StoredValue

namespace front {

// The largest request body read (bytes); a longer one is refused unread.
constexpr std::size_t kMaxBody = 1 << 20;
// How long Quillet may run (milliseconds) before it is stopped.
constexpr int kQuilletWaitMs = 30000;
// Argument 8 of Quillet: the name part of the next-page button.
extern const char* const kNextPageName;

// ---- Request -------------------------------------------------------------------------

// One form field or query parameter, decoded (Shift_JIS bytes).
struct TField {
    std::string name;
    std::string value;
};

// Decodes application/x-www-form-urlencoded text: "+" is a blank, "%XX" the
// byte XX. False when a "%" is not followed by two hexadecimal digits.
bool DecodeFormText(const std::string& text, std::string& out);

// Splits "a=1&b=2" into its decoded fields, in order (an empty piece is
// skipped; a piece without "=" is a field with an empty value). False with a
// message when a piece does not decode or a decoded text is not Shift_JIS.
bool ParseFormFields(const std::string& text, std::vector<TField>& fields, std::string& message);

// The value of the first field called `name`; false when there is none.
bool FindField(const std::vector<TField>& fields, const std::string& name, std::string& value);

// "user!entry": both parts must be bare names. False with a message.
bool ParseParm(const std::string& parm, std::string& user, std::string& entry,
               std::string& message);

// The users the system ships as data, not users of the site: "Sys" (in
// any case, as its folder is found) and the sample users "Form", "Demo",
// "Samp", "Model" and "Site". No page of theirs is served.
bool IsBuiltInUser(const std::string& user);

// Lines of a text, CR LF or LF alone ending a line.
std::vector<std::string> SplitLines(const std::string& data);

// TAB fields of a line (a TAB byte is never part of a double-byte character).
std::vector<std::string> SplitTabs(const std::string& line);

// `count` random bytes as hexadecimal digits.
std::string RandomHex(std::size_t count);

// A fresh name for a file of this request in <ROOT>/Tmp: "Mordaunt-", 24
// random hexadecimal digits, then `suffix`.
std::string RandomName(const std::string& suffix);

// Whether `name` is one of this program's exchange files in <ROOT>/Tmp
// (RandomName with ".htm", ".rec" or ".txt") or a temporary file of one.
// The used-token stores and the boards' recent posts are not.
bool IsExchangeName(const std::string& name);

// The stamp file of SweepTmp in <ROOT>/Tmp.
extern const char* const kSweepStamp;

// Removes the exchange files in <ROOT>/Tmp that requests which were stopped
// or timed out left behind (IsExchangeName, older than kStaleSeconds). At
// most once a minute, which costs a request one look at the stamp file: its
// time is that of the last sweep.
void SweepTmp(const std::string& root, std::time_t now);

// ---- Settings and entry ------------------------------------------------------------

// The server's settings: "Setup.dat" in the Home folder.
struct TServerSettings {
    std::string home;      // the folder that holds "Setup.dat"
    std::string ROOT;
    std::string USERDIR;
    std::string PGMENTRY;
    std::string key;       // the server key (ReadServerKey), read by HandleRequest
};

// Reads <home>/"Setup.dat" (shared/core/SetupDat). False with a message when
// the file cannot be read or ROOT or USERDIR is missing or not an absolute
// path.
bool ReadServerSettings(const std::string& home, TServerSettings& settings, std::string& message);

// One line of an entry's ".ext" file, as far as the front program needs it.
struct TEntryLine {
    std::string kind;       // item column 2
    std::string attr;       // item column 7
    bool shown = true;      // false when column 12 (link) or 13 (hidden) is "on":
                            // Quillet writes no control for the item
    std::vector<std::string> cols;  // the line's TAB fields: column k is cols[k - 1]
    // Column k (FmConst's FM_ numbers); empty when the line has fewer.
    std::string Col(int k) const {
        return k >= 1 && k <= static_cast<int>(cols.size()) ? cols[static_cast<std::size_t>(k) - 1] : std::string();
    }
};

// The entry as the front program needs it.
struct TEntryInfo {
    std::string entryDir, dataDir;  // <USERDIR>/<user>/Entry, .../Data
    std::string extPath;            // <entryDir>/<entry>.ext
    // Line n of the ".ext" file (n from 1; element 0 unused).
    std::vector<TEntryLine> lines;
    // The line number of each entry variable: variable k is record field k
    // (variable 0 the key).
    std::vector<int> varLines;
    std::string dataName;  // the data file's name in dataDir
    std::string dataPath;
    std::string recOrder;  // "880" ascending, "881" descending
    int pageSize = kDefaultPageSize;  // records on a page: the page-break item's value
    bool pageMode = false; // the "820" item's option is "on" (Quillet's other walk)
};

// Reads the entry of `user`: the lines of its ".ext", its variables (through
// the shared entry text reader) and its data file (ReadEntryVariables); the
// record order "881" when the data file setting says descending, else "880". False with a message and an
// HTTP status: 404 for an unknown user or entry, 500 when the entry cannot
// be read or its data file name is no bare name.
bool ReadEntryInfo(const TServerSettings& settings, const std::string& user,
                   const std::string& entry, TEntryInfo& info, int& status,
                   std::string& message);

// The entry text file through the shared reader: `varLines` the line of each
// entry variable, `dataName` the data file's name (the master file name after
// substitution, ".dat" appended when it holds no "."; "<entry>.dat" without
// one), `descending` an attribute-"800" line with column 10 "on". `user` and
// `entry` are those of the request.
bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& dataName, bool& descending,
                        std::string& message);

// ---- Buttons ---------------------------------------------------------------------------

// The pressed button of a post: the first field whose name starts "Submit:".
struct TButton {
    bool present = false;
    bool nextPage = false;  // "Submit:Next-<key>"
    int line = 0;           // "Submit:<n>..." : n
    bool hasKey = false;
    std::string key;        // the text after "-"
};

// "<Kind>:<n>" or "<Kind>:<n>-<key>": the kind (not empty), the item line
// n (digits in canonical decimal: no sign, no leading zero) and the key.
// False for any other name.
bool SplitItemName(const std::string& name, std::string& kind, int& line, bool& hasKey, std::string& key);

// A record key as a button or a row field may carry it: 1 to 64 bytes, no
// control character.
bool SafeKey(const std::string& key);

// Reads the button from the posted fields. False with a message when a
// "Submit:" name is malformed (no number, a key with control characters or
// TAB, or longer than 64 bytes).
bool FindButton(const std::vector<TField>& fields, TButton& button, std::string& message);

// Quillet's resume key for the next page after `key`: key + 1 for "880",
// key - 1 for "881", "%4.4d"; for a sorted list (sort field 1 not 0) the key
// unchanged. False when the key is not a number (unsorted list).
bool NextResumeKey(const std::string& key, const std::string& recOrder, int sortField1,
                   std::string& resumeKey);

// ---- Records -----------------------------------------------------------------------

struct TPostedItems;  // PostCheck.h

// The record line of a write from the posted row `rowKey` (the record
// list's fields "REC:<n>-<rowKey>"; empty: the blank form's "<Kind>:<n>").
// Field k takes the value posted for line varLines[k]; field 0 is `newKey`.
// `stored` (a change) gives every field that is not posted, and every field
// of attribute "51" or "53" posted empty, its stored value; without it such
// fields are empty. A browser posts nothing for a check box
// that is not ticked, so on a change a field whose item is a shown "Check"
// item (every record row carries it) and that is not posted becomes empty.
std::string BuildRecordLine(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                            const std::string& newKey, const std::string* stored);

// The record file handed to Quillet as argument 15: one line per posted
// item field, "REC:<n>-<key>" TAB value ("<n>-0" for a blank-form field).
std::string RecordFileText(const TPostedItems& posted);

// ---- Quillet -----------------------------------------------------------------------

struct TQuilletCall {
    std::string cgiPath;
    std::string user, entry;
    std::string outName;         // bare name in <ROOT>/Tmp
    std::string dataName;
    std::string resumeKey = "-1";
    std::string sortField1 = "0", sortField2 = "0";
    std::string recOrder{ATTR_ASCENDING};
    std::string recordName;      // bare name in <ROOT>/Tmp, or empty
};

// Quillet's 17 arguments (argument 1 first).
std::vector<std::string> BuildQuilletArgs(const TQuilletCall& call);

// ---- The request as a whole --------------------------------------------------------

struct TCgiRequest {
    std::string home;           // the Home folder (holds "Setup.dat")
    std::string method;         // REQUEST_METHOD
    std::string query;          // QUERY_STRING
    std::string contentType;    // CONTENT_TYPE
    std::string contentLength;  // CONTENT_LENGTH
    std::string scriptName;     // SCRIPT_NAME
    std::string host;           // HTTP_HOST
    std::string https;          // HTTPS ("on" for a TLS connection)
    std::string origin;         // HTTP_ORIGIN
    std::string referer;        // HTTP_REFERER
    std::string cookies;        // HTTP_COOKIE
    std::string remoteAddr;     // REMOTE_ADDR
    // Reads exactly n bytes of the body; false when fewer arrive.
    std::function<bool(std::size_t n, std::string& body)> readBody;
    // Environment values handed on to Quillet ("NAME" -> value).
    std::map<std::string, std::string> quilletEnv;
};

struct TCgiResponse {
    int status = 200;
    std::string body;  // the page (Shift_JIS)
    // Headers beyond those of every answer ("Location", "Allow", "Retry-After",
    // "Set-Cookie").
    std::vector<std::pair<std::string, std::string>> headers;
    // Status line and headers, then the body, as the web server wants them.
    std::string Text() const;
};

// The CGI environment names Quillet reads; main hands them on.
const std::vector<std::string>& QuilletEnvNames();

// Answers one request.
void HandleRequest(const TCgiRequest& request, TCgiResponse& response);

// A plain error page: the message escaped, a link back to `back` when it is
// not empty; "Allow" on 405, "Retry-After" on 503. A server fault's
// (5xx) message that holds a "/" may name a file of the server: the page
// then says only that the request failed, and the message goes to standard
// error (the web server's error log).
void ErrorPage(int status, const std::string& message, TCgiResponse& response,
               const std::string& back = std::string());

// 303 See Other to `location` (a path of this site).
void SeeOther(const std::string& location, TCgiResponse& response);

// The start of every page: the character set, the viewport line, the
// title (escaped) and the stylesheet.
std::string PageStart(const std::string& title);

// The front program's stylesheet: controls no wider than the window, a
// ".kel-box" that scrolls what is wider within itself, and, below a narrow
// width, a "table.kel-stack" laid out as one column, each cell under its
// "data-label", the ".kel-head" row hidden.
extern const char* const kPageStyle;

// Quillet's list as the page shows it: the heading row, which Quillet
// writes alone in a table before the list's table, becomes the first row
// (class "kel-head") of the list's table, so that each heading stands over
// its column; each control of a list row (not hidden, not a button) is
// labelled ("aria-label") by its column's heading and its cell carries the
// heading as "data-label". `stack` marks the list's table "kel-stack" (a
// visitor's form: one column on a narrow window); otherwise the table is
// put in a "kel-box" (a record list scrolls within its box). A fragment
// without a heading row is returned unchanged.
std::string LayOutList(const std::string& fragment, bool stack);

// The fixed line of a "Done" field of a page's address: "<code>-<key>" with
// the action code 1, 18 or 8 of an entry's button (T or R for the board: a
// new thread, a reply) and a key of digits and ASCII letters. False for
// anything else.
bool DoneLine(const std::string& done, std::string& code, std::string& key, std::string& line);

// Quillet's resume key that starts the page holding `key` of the data file
// (keys in the file's order as CompareTextCI gives it, pages of
// info.pageSize records from the first); "-1" for the first page. A key not
// in the file gives the page where it would stand.
std::string PageResumeKey(const TEntryInfo& info, const std::string& key);

// Whether an entry is a visitor's form: its only writing button is register
// (attribute 1; no change 18, no delete 8) and it has no data list button
// (attribute 10, "データ一覧", the owner's choice to show the records). The
// front program shows such an entry's blank form alone, never the records
// others wrote.
bool IsVisitorForm(const TEntryInfo& info);

// Whether a register stores what was typed: false, with a message for each
// fault, when the entry names no record field besides the key (no input
// item has a "%" relation), when every shown Text and Memo item of the row
// (hidden ones, attribute "52", aside) is posted empty or only blanks and
// line breaks, or when its key field (the first variable) is a
// visible input that no key option numbers ("#AUTO") and a value was typed
// into it, which the new record's key would replace. `rowKey` is the posted
// row's key, empty for the blank form.
bool CheckRegisterFields(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                         std::vector<std::string>& messages);


// Runs a server program (a bare program name, found beside this program) in
// the Home folder with `args` after its name and the environment `env`, and
// waits for it up to `waitMs`; a program still running then is killed. Its
// standard output is not the visitor's page. False with an HTTP status (500:
// not started, 504: too slow) and a message.
bool RunServerProgram(const TServerSettings& settings, const std::string& program,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int waitMs, int& status,
                      std::string& message);

}  // namespace front
