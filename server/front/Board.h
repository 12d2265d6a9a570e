#pragma once
// The board files as the front program reads and writes them, and the
// board a request is for (the pages: BoardRequest.h).
//
// A board of a user lies in <ROOT>/User/<user>/Data, where the board programs
// look for it: the index <board>.dat (number TAB title TAB author per
// thread), one thread file <board>NNNN.dat per thread (0001 to 0999) and the
// post file <board>.posts, which holds every post of the board and which
// Ambrel keeps sorted newest thread activity first. The post file makes the
// board: a name without one is no board.
//
// Addresses (those of Ferrant's links):
//   "?Parm=<user>!<board>Info"                      the board page: Ferrant's
//                                                   thread table and a form for
//                                                   a new thread;
//   "?Parm=<user>!<board>Info&Val=DATA!<board>NNNN"  the thread page: its posts
//                                                   and a reply form.
// A post of either form ("Title" for a new thread, "Name", "Body", the button
// "Post") is written to the board files under the board's record lock, Ambrel
// re-sorting the new post file before it replaces the old one.
//
// A post line, in the thread file and in the post file alike: 1 the key (the
// next one of that file, "%4.4d"), 2 "0" for a thread's first post, else the
// key of the thread's first post in that file, 3 "yyyy/mm/dd hh:nn:ss",
// 4 the thread number "%4.4d", 5 the title (first post only), 6 the name,
// 7 the body, 8 to 11 empty, 12 the attachment (empty: posts carry none),
// 13 the poster ID, "$ID" (visitors have none). Every posted text is stored
// as StoredValue makes it, so a post cannot forge another line or field.
#include <functional>
#include <string>
#include <vector>

#include "server/front/FormFields.h"
#include "server/front/ServerSettings.h"

namespace front {

// How long a board program may run (milliseconds).
constexpr int kBoardWaitMs = 30000;

// The longest post (title, name and body together, bytes).
constexpr std::size_t kMaxBoardPost = 16 * 1024;

// The board page's address ("?Parm=<user>!<board>Info"), or a thread page's
// ("&Val=DATA!<board>NNNN") when `thread` is above 0.
std::string BoardAddress(const std::string& cgi, const std::string& user, const std::string& board,
                         int thread = 0);

// Field n (from 1) of a board file line's TAB fields (SplitTabs); empty
// when the line has fewer.
std::string FieldOf(const std::vector<std::string>& fields, std::size_t n);

// The post file of a board: <board>.posts.
std::string BoardPostFileName(const std::string& board);

// How many posts a board takes within a window (WindowLimit.h), from one
// client address and from every address together: the server's settings
// (Setup.dat) "BOARDTHREADS" (new threads of an address, default 5),
// "BOARDREPLIES" (replies of an address, default 20), "BOARDALLTHREADS"
// (new threads of all, default 10), "BOARDALLREPLIES" (replies of all,
// default 100) and "BOARDWINDOW" (seconds, default 600); a value that is not
// a whole number above 0 gives the default. The board-wide limit keeps
// strangers with many addresses from filling a board's threads in one go.
struct TBoardLimits {
    int threads = 5;
    int replies = 20;
    int allThreads = 10;
    int allReplies = 100;
    long window = 600;
};
TBoardLimits ReadBoardLimits(const std::string& home);

// The store of a board's recent posts: <ROOT>/Tmp/Mordaunt-posts-<user>!<board>.log,
// both names URL-encoded; a line "<time> TAB <T or R> TAB <address group>"
// per post within the window (AddRecentWrite).
std::string BoardPostLogPath(const std::string& root, const std::string& user, const std::string& board);

// What a request names when it names a board.
struct TBoardTarget {
    std::string board;
    std::string dataDir;  // <ROOT>/User/<user>/Data
    int thread = 0;       // the thread of a thread page; 0 for the board page
};

// Whether Parm's entry part and the "Val" field name a board of the user:
// the entry part is <board>Info and the board's post file exists. False
// (not a board; `status` 0) otherwise. True with `status` 400 and a message
// when it is a board but "Val" is not "DATA!<board>NNNN" with NNNN from 0001
// to 0999, with `status` 403 when the board's index is the IDs' file of an
// authentication group (Auth.h); with `status` 0 when the request is good.
bool FindBoardTarget(const TServerSettings& settings, const std::string& user,
                     const std::string& entry, const std::vector<TField>& query,
                     TBoardTarget& target, int& status, std::string& message);

// A new post (target.thread 0: a new thread) as the board files take it.
struct TBoardPost {
    std::string title;  // a new thread's title
    std::string name;
    std::string body;
    std::string date;   // "yyyy/mm/dd hh:nn:ss"
    std::string token;      // the form's one-time token
    std::string tokenPath;  // its store (UsedTokenPath); empty: no token is marked
    std::string address;    // the poster's client address
    std::string logPath;    // the board's recent posts (BoardPostLogPath); empty: no limit
    TBoardLimits limits;
};

// Ambrel's re-sort of the post file `input` into the file `output` (full
// paths). False with a message.
using TBoardResort =
    std::function<bool(const std::string& input, const std::string& output, std::string& message)>;

// Writes the post to the thread file, the post file (re-sorted by `resort`)
// and, for a new thread, the index, and marks the token used, all as one
// change under the board's record lock: the new files are written beside
// the old ones and a journal (TextDBJournalFile of the index) makes them
// replace the old ones together, so a writer stopped anywhere leaves either
// the whole post or nothing once the next holder of the lock has looked at
// the journal. Holding the lock, leftover temporary files of the board older
// than kStaleSeconds are removed first. `thread` receives the thread number,
// `postKey` the new post's key in the thread file ("%4.4d").
// False with `already` set (and nothing written) when the token was used
// before. False with an HTTP status and a message, nothing written: 400 a
// body or (new thread) title that is empty or only blanks and line breaks,
// 404 an unknown thread, 409 a full board or a thread whose first post is
// missing, 429 the address's, or the whole board's, posts of that kind
// within the window at their limit, 503 the lock held by another
// writer, 500 a file that cannot be read or written or the re-sort failing.
// The post is added to the recent posts in the same change.
// True once the change is decided: a rename that then fails is left to the
// next holder of the lock.
bool WriteBoardPost(const TBoardTarget& target, const TBoardPost& post, const TBoardResort& resort,
                    int& thread, std::string& postKey, bool& already, int& status, std::string& message);

}  // namespace front
