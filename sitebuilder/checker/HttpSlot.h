#pragma once
// The fetch engine's per-slot values and its steps that need neither a
// worker nor a window: marking a failed fetch, saving a fetched page and
// reading a page's response headers.
#include <atomic>
#include <string>

#include "sitebuilder/checker/CrawlContext.h"

// The number of slots of a crawl from "スレッド数": 3 when it is not a
// number, at most 8 and at least 1.
constexpr int kHttpSlots = 8;
int ThreadMaxOf(const std::string& text);

// Slot states (glTBLMode).
enum TSlotMode : int { kSlotFree = 0, kSlotGetting = 1, kSlotGot = 2, kSlotAnalysing = 3 };

// A slot's state and save name (the engine keeps the rest of a slot in
// TEngineSlot); the row, its kind and depth are in the context's th[slot].
struct THttpSlot {
    std::atomic<int> mode{kSlotFree};          // glTBLMode
    std::atomic<bool> disconnected{false};     // flgDisconnected
    std::string saveName;                      // svFilename: relative, "/"
};

// The slot's fetch failed: its row, while "取得中" or "終了", becomes
// "エラー" (row 0 too; -1 is no row) and counts in "失敗", and the slot is
// free.
void SetListURLError(TCrawlContext& c, THttpSlot& s, int slot);

// A local page of a folder crawl: for the kind "HTML" the whole file is read
// into `page` (a failed read logs " Cannot Read :" and gives false); any
// other kind is true when the file exists.
bool GetHTMLFile(TCrawlContext& c, int slot, const std::string& path, std::string& page);

// Saves the slot's page below the save root (URL crawl) or EditTarget
// (folder crawl) under its save name, lines ended by CR LF, replacing an old
// file; only for the kinds "HTML", "ENTRY" and "CGI" and only with
// "HTMLのダウンロード". Its folders are not made here. A target outside the
// root or a failed write is logged and gives false; nothing to save is true.
bool SaveHTTPBody(TCrawlContext& c, const THttpSlot& s, int slot, const std::string& page);

// The date of a "Last-Modified" value ("Thu, 17 Dec 2026 10:04:02 GMT", or
// "Thursday, 17-Dec-26 10:04:02 GMT") as "yyyy/mm/dd", 9 hours added unless
// `jst`. Two-digit years below 80 are 2000 onward. False for any other text.
bool ConvertYMD(const std::string& value, bool jst, std::string& ymd);

// Reads a page's response header lines: the "Last-Modified" date goes into
// the "作成日時" column of the slot's row. An empty text only logs "No Text ".
void KaisekiHeader(TCrawlContext& c, int slot, const std::string& header);
