#pragma once
// The site search over the outside searcher (platform/namazu): the search
// configuration file of a site, the searcher's run into <root>/Tmp, its
// output read into the result table, and the results given as lines, as an
// HTML table or tab-separated lines, or as the site map with every page that
// matched marked by its rank. Also the split of a static entry page's name.
// Texts are Shift_JIS; paths use "/". No display: a window hands its pump in.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/HtmlTag.h"  // kPgmEntry
#include "sitebuilder/site/SiteServices.h"

// The file-name part of `address` split at the first "!" into the user and
// the entry (up to its first "."); `userEntry` is "<user>!<entry>".
void BunkaiEntryFileName(const std::string& address, std::string& user, std::string& userEntry,
                         std::string& entry);

// One hit, in the searcher's order. Title, date and summary are cut to 81,
// 81 and 301 characters (never inside a double-byte character); the path is
// the page's file as the searcher names it, whole and in its own case.
struct TArResult {
    int kind = 0;
    int number = 0;  // position of the hit, from 0
    std::string title, path, date, summary;
};

// Reads the searcher's output (EUC-JP text; the document paths in it are
// on-disk paths, UTF-8) into `hits`, emptied first. A hit begins with a line
// holding "(スコア": its title lies after the first "." and before "(スコア";
// the next line is passed over, the one after holds the date after its first
// ":", the next the summary, the next the page's path followed by
// " (<n> bytes)". A path with no Shift_JIS form drops its hit (logged).
void ParseKensakuKekka(const std::string& output, std::vector<TArResult>& hits,
                       const std::function<void(const std::string&)>& log = nullptr);

// What a search takes from the settings and the program.
struct TKensakuSettings {
    std::string sysRoot;                  // <sysRoot>/Tmp receives the searcher's output
    std::string namazuDir;                // the folder whose bin/ holds the searcher
    std::string entryProgram = kPgmEntry; // the front program's path, for entry pages
    int limitMs = 60 * 1000;              // the bound of one search; then it is stopped
    int sliceMs = 100;
    std::function<void(int elapsedSeconds)> pump;  // called while the searcher runs
    std::function<void(const std::string&)> log;
};

// Shows a drawn result map (the lines of its page) in the site map window.
using TKensakuMapShow = std::function<void(const std::vector<std::string>& lines)>;

class TKensaku {
public:
    TKensakuSettings settings;
    std::string siteUserDir;   // <root>/User/<user>/Site (set by the caller)
    std::string siteId;        // the last site searched
    std::string siteURL;       // from line 1 of the map file, or the caller's override
    std::string localDir;      // from line 1 of the map file, ending in "/"
    bool searchMode = false;   // true while a result map is drawn
    bool tabLines = false;     // an output file of result lines gets tab-separated lines, not a table
    std::vector<TArResult> ArResult;
    std::vector<std::string> kekkaLines;  // the result lines box
    TKensakuMapShow showMap;   // the site map window; none: a result map is only saved
    // The site map window's result lines box, given the lines (none at the
    // start of a search) when they are not written to a file; none: they
    // stay in kekkaLines.
    std::function<void(const std::vector<std::string>& lines)> showLines;

    // Types 0 site map search, 1 HTML search, 2 entry search (any other:
    // false); output modes 0 result lines, 1 result map. Empties the lines
    // and the table, keeps the identifier, for type 0 in mode 1 reads line 1
    // of "<siteUserDir>/<siteId>.map", searches and presents the hits (into
    // `outFile` when given). False with `message` when the search could not
    // run or its results could not be written to `outFile`; otherwise true
    // with the parser's message, also without hits.
    bool KensakuExec(int type, int mode, std::string& message, const std::string& outFile,
                     const std::string& siteUrl, const std::string& keyword, const std::string& siteId,
                     const std::string& indexDir);

    // The configuration file: "<indexDir>/<siteId>.rc" with the flag, else
    // "<siteUserDir>/<siteId>.rc".
    void GetNamazuRcFile(bool inIndexDir, const std::string& indexDir, std::string& fileName,
                         const std::string& siteId) const;

    // Runs the searcher (-q, -f <rc>, -o <Tmp/tmpnmz.pid>, -n 1000, "--", the
    // keyword in EUC-JP) and reads its hits into the table. False with
    // "Cannot Exec : " and the command line when it cannot be started, or
    // with the reason when it fails or outlives the bound; true otherwise.
    bool NamazuKensaku(int type, int mode, const std::string& indexDir, std::string& message,
                       const std::string& keyword, const std::string& siteId);

    // Parses the output file into the table: "検索完了 :<n> 件", or
    // "検索該当なし" (false) when there is no hit.
    bool GetKensakuKekka(const std::string& outputFile, std::string& message);

    // The result lines; with `outFile`, also written there as an HTML table
    // or tab-separated lines. False with "Cannot Open :" and the path (also
    // logged) when the file cannot be written.
    bool ShowKekkaLine(const std::string& outFile, std::string& message);
    // The result map: the site map of "<siteUserDir>/<siteId>.map" drawn in
    // search mode with links, the keyword title and each page's rank, saved
    // into `outFile` or, when that is empty, shown through showMap.
    bool ShowKekkaMap(const std::string& keyword, const std::string& siteUrl, const std::string& outFile,
                      std::string& message);

    // The web link of a hit: an entry page (its path holds "!") gives the
    // front program's address for its user and entry; a page below the local
    // folder the site URL and its path below that folder; any other hit none
    // (empty).
    std::string ConvURLLine(const TArResult& hit) const;

    // The 1-based rank of the page of a map node (its PATH and NAME below
    // the local folder), 0 when no hit matches. Entry pages compare by user
    // and entry in any folder, other pages by their path, both without regard
    // to case.
    int Rank(const std::string& path, const std::string& name) const;

    // The hits for the frame's result tree (title and path).
    std::vector<TKensakuHit>& Kekka() { return kekka_; }

private:
    bool ReadMapTop(std::string& message);
    void Log(const std::string& text) const;
    // Writes an output file; false with "Cannot Open :" and the path (also
    // logged with the reason) when it cannot be written.
    bool WriteOut(const std::string& outFile, const std::string& text, std::string& message) const;
    std::vector<TKensakuHit> kekka_;
};

// The program's one search; the site map window sets its showMap.
TKensaku& Kensaku();

// The command-line search mode takes six or seven arguments; the other
// starts of the site builder take none, one or two.
bool IsKensakuCommandLine(const std::vector<std::string>& args);

// The command-line search: argument 1 the file for the HTML result or the
// message (below <root>/Tmp, which gives the root), 3 the user, 4 the site
// identifier, 5 the keyword, 6 "リスト" for a result list, 7 the file for the
// tab-separated lines (result list only, below <root>/Tmp). `settings` gives
// the searcher's folder and the front program's path; its root is replaced.
// Returns the program's exit status: 0 when argument 1 received the result
// or the message, 1 when argument 1 itself was refused.
int KensakuCommandLine(const std::vector<std::string>& args, TKensakuSettings settings);
