/*
 * Holds the parts of a crawl's state that need code: the texts of columns and row states, ordering
 * and lookup in the result list, the status line, the reset before a crawl and the folders made
 * while saving. Nothing here locks, so the context belongs to one thread.
 */
#include "sitebuilder/checker/CrawlContext.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/NumConv.h"

const char* const kResultHeadings[kResultCols] = {"URL",      "深さ",   "No",   "タイトル", "状態",    "作成日時",
                                                  "Thread",   "親",     "ﾌﾚｰﾑ", "コメント", "SaveName"};
const int kResultWidths[kResultCols] = {250, 30, 30, 100, -1, -1, 0, 30, 30, -1, -1};

const char* const kStWait = "wait..";
const char* const kStStop = "中止";
const char* const kStDup = "重複";
const char* const kStGetting = "取得中";
const char* const kStEnd = "終了";
const char* const kStDone = "完了";
const char* const kStFail = "失敗";
const char* const kStError = "エラー";
const char* const kStRefused = "----";

void TResultList::SortByOya() {
    std::stable_sort(rows.begin(), rows.end(), [](const TResultRow& a, const TResultRow& b) {
        return StrToIntDef(a[kColOya], 0) < StrToIntDef(b[kColOya], 0);
    });
}

int TResultList::FindNo(const std::string& no) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i][kColNo] == no) return static_cast<int>(i);
    return -1;
}

// The pump may run timer or event handlers before this returns, so a caller has to leave list and
// counters consistent first.
void TCrawlContext::DisplaySiteStatus() {
    status[1] = "URL数:" + std::to_string(list.CtURL) + "  完了:" + std::to_string(list.CtKanryou) +
                "  失敗:" + std::to_string(list.CtShippai) + "  SKIP:" + std::to_string(list.CtSkip);
    if (pump) pump();
}

void TCrawlContext::ClearResults() {
    list.rows.clear();
    list.CtURL = list.CtKanryou = list.CtShippai = list.CtSkip = 0;
    curPath.clear();
    status[0].clear();
    status[1].clear();
}

int TCrawlContext::Interval(int otherwise) const {
    int v = 0;
    return TryStrToInt(s.EditInterval, v) ? v : otherwise;
}

// The parent folder has to exist already. A folder found on disk is not recorded, which keeps it
// out of the clean-up at the crawl's end.
bool TCrawlContext::MakeDirOnce(const std::string& dir) {
    if (pfs::IsDir(dir)) return true;
    if (!pfs::MakeDir(dir)) return false;
    if (std::find(createdDirs.begin(), createdDirs.end(), dir) == createdDirs.end()) createdDirs.push_back(dir);
    return true;
}
