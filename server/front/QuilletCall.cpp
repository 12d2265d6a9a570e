/*
 * Prepares what a Quillet run needs: its positional arguments, the names of request variables, and
 * the record key a listing resumes from. NextResumeKey derives that key from one record's key
 * alone, while PageResumeKey reads and sorts the data file to find the first key of the page
 * holding a record, answering "-1" for the first page or when no page can be worked out. The
 * functions share no state.
 */
#include "server/front/QuilletCall.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "server/front/Button.h"
#include "shared/core/CompareText.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace front {

// Each argument is known by its place alone, so the empty ones must stay to keep the later ones in
// position.
std::vector<std::string> BuildQuilletArgs(const TQuilletCall& c) {
    return {
        c.cgiPath,                                  // 1 front program's path for links
        c.user,                                     // 2
        "",                                         // 3 folder of the master data file
        c.entry,                                    // 4
        "Tmp/" + c.outName,                         // 5 relative to ROOT
        c.dataName,                                 // 6
        c.entry,                                    // 7 link entry
        kNextPageName,                              // 8
        "1",                                        // 9 file number
        c.resumeKey,                                // 10
        c.sortField1,                               // 11
        c.sortField2,                               // 12
        c.recOrder,                                 // 13
        c.keywords,                                 // 14
        c.recordName.empty() ? "-0" : c.recordName, // 15
        "",                                         // 16
        "",                                         // 17
    };
}

const std::vector<std::string>& QuilletEnvNames() {
    static const std::vector<std::string> names = {
        "HTTP_REFERER", "HTTP_USER_AGENT", "HTTP_X_FORWARDED_FOR", "HTTP_COOKIE",
        "REMOTE_HOST",  "REMOTE_ADDR",     "SERVER_NAME",          "SERVER_PORT",
        "SCRIPT_NAME",  "REQUEST_METHOD",  "QUERY_STRING",
    };
    return names;
}

bool NextResumeKey(const std::string& key, const std::string& recOrder, int sortField1,
                   std::string& resumeKey) {
    if (sortField1 != 0) {
        resumeKey = key;
        return true;
    }
    int k = 0;
    if (!TryStrToInt(key, k)) return false;
    // Without a sort field the neighbouring number is used: "0012" gives "0013", or "0011" when
    // descending. The LL keeps the sum from overflowing int.
    resumeKey = ZeroPad(recOrder == ATTR_DESCENDING ? k - 1LL : k + 1LL, 4);
    return true;
}

std::string PageResumeKey(const TEntryInfo& info, const std::string& key) {
    if (info.pageMode || info.pageSize < 1) return "-1";
    std::string data;
    if (!pfs::ReadFile(info.dataPath, data)) return "-1";
    std::vector<std::string> keys;
    for (const std::string& line : SplitLines(data)) {
        const std::string k = line.substr(0, line.find('\t'));
        if (!k.empty()) keys.push_back(k);
    }
    const bool descending = info.recOrder == ATTR_DESCENDING;
    // sort and lower_bound must share this ordering, or the search would fail on a descending
    // list.
    auto before = [descending](const std::string& a, const std::string& b) {
        const int c = CompareTextCI(a, b);
        return descending ? c > 0 : c < 0;
    };
    std::sort(keys.begin(), keys.end(), before);
    if (keys.empty()) return "-1";
    // A key not in the file lands where it would stand; past the end, the last record is taken.
    std::size_t at = static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), key, before) - keys.begin());
    if (at >= keys.size()) at = keys.size() - 1;
    // With pageSize 10, position 23 gives 20 and so keys[20]; position 7 gives 0, hence "-1".
    const std::size_t start = at / static_cast<std::size_t>(info.pageSize) * static_cast<std::size_t>(info.pageSize);
    return start == 0 ? std::string("-1") : keys[start];
}

}  // namespace front
