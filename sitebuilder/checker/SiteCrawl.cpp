/*
 * Starts and ends the crawl of one site and stores its settings. StartTansaku resets the shared
 * context `c`, derives the host and start folder, and passes the start page through PerformCheck
 * to the engine. EndSite is the other end: it writes the log, makes and saves the tree record,
 * then either stops at a limit or tidies up and may close. The window is reached through optional
 * callbacks, so each is tested before it is called.
 */
#include "sitebuilder/checker/SiteCrawl.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/HtmlTag.h"
#include "sitebuilder/checker/LinkTree.h"
#include "sitebuilder/checker/MlCommon.h"
#include "sitebuilder/checker/Tansaku.h"

namespace {

// The kind boxes stored by name ("CGI" apart; "REF" is not stored).
struct TKindValue {
    int index;
    const char* name;
    int defCode;
};
// The order of the rows is free, because loading and saving go through `index`. Kinds 6 and 8 are
// handled apart, by the two constants below.
const TKindValue kKindValues[] = {
    {0, "fmHTTP.CheckHTML", 1},  {4, "fmHTTP.CheckMail", 1},  {1, "fmHTTP.CheckGif", 7},
    {2, "fmHTTP.CheckJPG", 7},   {3, "fmHTTP.CheckPNG", 7},   {5, "fmHTTP.CheckMidi", 7},
    {11, "fmHTTP.CheckJavaS", 7}, {12, "fmHTTP.CheckCSS", 7}, {13, "fmHTTP.CheckLZH", 7},
    {14, "fmHTTP.CheckSWF", 7},  {7, "fmHTTP.CheckFTP", 7},   {9, "fmHTTP.CheckPDF", 7},
};
constexpr int kCgiKind = 6;
constexpr int kRefKind = 8;

}  // namespace

// Most strings and numbers pass their present value as the default, so a missing entry leaves the
// setting alone. The host and mail limits fall back to 1000 and the column widths to
// kResultWidths.
void LoadSiteSettings(reg::TRegIniFile& r, TCrawlSettings& s, TSiteWindowSettings& w) {
    const char* S = "Setting";
    s.EditStartURL = r.ReadString(S, "fmSite.StartURL", s.EditStartURL);
    s.EditSaveHTML = r.ReadString(S, "fmSite.SaveHTML", s.EditSaveHTML);
    s.ScMaxLink = r.ReadInteger(S, "fmSite.MaxLink", s.ScMaxLink);
    s.ScMaxDepth = r.ReadInteger(S, "fmSite.MaxDepth", s.ScMaxDepth);
    w.SpHostMax = r.ReadInteger(S, "fmSite.HostMax", 1000);
    w.SpMailMax = r.ReadInteger(S, "fmSite.MailMax", 1000);
    s.CheckTopPageOnly = r.ReadCheck(S, "fmSite.TopPageOnly", 1, 7);
    s.KindBox[kCgiKind] = r.ReadCheck(S, "fmSite.CheckCGI", 1, 1);
    s.KindBox[kCgiKind] = r.ReadCheck(S, "fmHTTP.CheckCGI", 1, 7);
    for (const TKindValue& k : kKindValues) s.KindBox[k.index] = r.ReadCheck(S, k.name, 1, k.defCode);
    // Set on every load, whatever the box held before.
    s.KindBox[kRefKind] = true;
    s.CheckCGITenkai = r.ReadCheck(S, "fmHTTP.CheckCGITenkai", 1, 7);
    s.EditThreadMax = r.ReadString(S, "fmHTTP.EditThreadMax", s.EditThreadMax);
    s.EditKeika = r.ReadString(S, "fmHTTP.EditKeika", s.EditKeika);
    s.EditTimeOut = r.ReadString(S, "fmHTTP.EditTimeOut", s.EditTimeOut);
    s.ScPri = r.ReadInteger(S, "fmHTTP.ScPri", s.ScPri);
    s.ScrollSpeed = r.ReadInteger(S, "fmHTTP.ScSpeed", s.ScrollSpeed);
    for (int i = 0; i < kResultCols; ++i)
        w.ListWidths[i] = r.ReadInteger(S, "fmHTTP.UView" + std::to_string(i), kResultWidths[i]);
}

// The start URL, thread, time, priority and scroll values are written either way. A closing save
// adds the save folder setting, column widths and two flags; the other one adds limits and check
// boxes, which closing leaves as stored.
void SaveSiteSettings(reg::TRegIniFile& r, const TCrawlSettings& s, const TSiteWindowSettings& w, bool closing) {
    const char* S = "Setting";
    r.WriteString(S, "fmSite.StartURL", s.EditStartURL);
    r.WriteString(S, "fmHTTP.EditThreadMax", s.EditThreadMax);
    r.WriteString(S, "fmHTTP.EditKeika", s.EditKeika);
    r.WriteString(S, "fmHTTP.EditTimeOut", s.EditTimeOut);
    r.WriteInteger(S, "fmHTTP.ScPri", s.ScPri);
    r.WriteInteger(S, "fmHTTP.ScSpeed", s.ScrollSpeed);
    if (closing) {
        r.WriteString(S, "fmSite.SaveHTML", s.EditSaveHTML);
        for (int i = 0; i < kResultCols; ++i) r.WriteInteger(S, "fmHTTP.UView" + std::to_string(i), w.ListWidths[i]);
        // These two flags go under "fmHTTP." here and under "fmSite." in the other save, so
        // neither save overwrites the other's entries.
        r.WriteBool(S, "fmHTTP.CkSiteMap", s.CheckSiteMap);
        r.WriteBool(S, "fmHTTP.CkAutoClose", w.CkAutoClose);
        return;
    }
    r.WriteInteger(S, "fmSite.MaxLink", s.ScMaxLink);
    r.WriteInteger(S, "fmSite.MaxDepth", s.ScMaxDepth);
    r.WriteInteger(S, "fmSite.HostMax", w.SpHostMax);
    r.WriteInteger(S, "fmSite.MailMax", w.SpMailMax);
    r.WriteCheck(S, "fmSite.TopPageOnly", s.CheckTopPageOnly, 1);
    r.WriteCheck(S, "fmSite.CheckCGI", s.KindBox[kCgiKind], 1);
    r.WriteCheck(S, "fmHTTP.CheckCGI", s.KindBox[kCgiKind], 1);
    for (const TKindValue& k : kKindValues) r.WriteCheck(S, k.name, s.KindBox[k.index], 1);
    r.WriteCheck(S, "fmHTTP.CheckCGITenkai", s.CheckCGITenkai, 1);
    r.WriteCheck(S, "fmHTTP.CheckRenzoku", w.CheckRenzoku, 1);
    r.WriteBool(S, "fmSite.CkSiteMap", s.CheckSiteMap);
    r.WriteBool(S, "fmSite.CkAutoClose", w.CkAutoClose);
}

std::string SiteLogHead(const std::string& labelDomain, TDateTime when) {
    char buf[128];
    // Pads a short label to 50 bytes. A very long one is cut at the buffer's 127 bytes, closing
    // bracket included.
    std::snprintf(buf, sizeof buf, "【%-50s】", labelDomain.c_str());
    return buf + FormatDateTime("yyyy/mm/dd", when);
}

std::string SiteLogCounts(const TResultList& l) {
    char buf[256];
    // "%3.3d" fills with zeros to three digits: 7 gives "007", while 1234 is written in full.
    std::snprintf(buf, sizeof buf, "   URL:%3.3d  完了:%3.3d  失敗:%3.3d  SKIP:%3.3d  CtMail:%3.3d  CtHTTP:%3.3d  CtHost:%3.3d",
                  l.CtURL, l.CtKanryou, l.CtShippai, l.CtSkip, l.CtMail, l.CtHTTP, l.CtHost);
    return buf;
}

TSiteCrawl::TSiteCrawl(TCrawlContext& ctx) : c(ctx), logFile(pfs::ProgramDir() + "/Log/MlSite.log") {}

bool TSiteCrawl::StartTansaku(const std::string& startLabel) {
    // Runs before any setting is read, so a change it makes to `c.s` counts for this crawl.
    if (prepare) prepare();
    // The site identifier names a folder below the save folder.
    if (!c.s.SiteId.empty() && !pfs::IsBareName(c.s.SiteId)) {
        c.status[0] = "サイト名称にフォルダー名として使えない文字があります: " + c.s.SiteId;
        c.Log(c.status[0]);
        return false;
    }
    // The busy flag is set only while a page is analysed: a start page that
    // is never fetched must not keep the crawl from ending.
    c.flgKaiseki = false;
    // CtMailTotal is not among the counts set back here; EndSite adds each site's CtMail to it.
    c.list.CtMail = c.list.CtHTTP = c.list.CtHost = 0;
    c.ClearResults();
    c.createdDirs.clear();
    if (c.s.TansakuMode == 0) {
        c.VisitedList.clear();
        c.visitedSet.clear();
    }
    // Needed before the EditTarget fallback below, and later as the heading of the log entry.
    c.LabelDomain = "http://" + GetURLHost(c.s.EditStartURL);
    c.glStartDir = GetStartROOT(c.s.EditStartURL);
    // Links from the site's root are made absolute against the crawl root:
    // a URL crawl started from the window without one takes the start's host.
    if (c.s.TansakuMode == 1 && c.s.EditTarget.empty()) c.s.EditTarget = c.LabelDomain;
    // A refused start returns false with the results already cleared.
    return PerformCheck(c.s.EditStartURL, startLabel);
}

bool TSiteCrawl::PerformCheck(const std::string& startUrl, const std::string& startLabel) {
    if (startUrl.empty()) return false;
    if (IsMediaFile(startUrl)) {
        c.Log(" 画像");
        return false;
    }
    // Outside mode 1 the start is a local file and must exist; in mode 1 it is a URL, which the
    // disk cannot confirm.
    if (c.s.TansakuMode != 1 && !pfs::IsFile(startUrl)) {
        c.Log(" Not FileExists ");
        return false;
    }
    // True means that the start passed the checks; without an engine nothing is begun, yet the
    // result is the same.
    SetBeginHTTP(startUrl, startLabel);
    return true;
}

void TSiteCrawl::SetBeginHTTP(const std::string& startUrl, const std::string& startLabel) {
    label = startLabel;
    if (!engine) return;
    // Set back before the engine begins, so that no ticks of an earlier crawl are carried over.
    engine->HeaderTicks = 0;
    engine->SetBeginHTTP(startUrl);
    if (c.pump) c.pump();
}

std::string TSiteCrawl::RootFolder() const {
    if (c.s.TansakuMode == 0) return c.s.EditTarget;
    const std::string root = SaveRoot(c);
    // An empty root stays empty, since adding "/" would turn it into the root of the file system.
    return root.empty() ? root : root + "/";
}

// Appends by reading the whole log and writing it back with the new entry at its end.
bool TSiteCrawl::SaveLog() {
    const std::string text = SiteLogHead(c.LabelDomain, now()) + "\r\n" + SiteLogCounts(c.list) + "\r\n";
    std::string old, err;
    // The Log folder is the installation's: it is never made here.
    bool ok = pfs::IsDir(pfs::DirName(logFile));
    // A log that exists but cannot be read ends the save here; writing on would replace the old
    // entries with the new one alone.
    if (ok && pfs::Exists(logFile)) ok = pfs::ReadFile(logFile, old, &err);
    if (ok) ok = pfs::WriteFileAtomic(logFile, old + text, &err);
    if (!ok) c.status[2] = "Cannot Write " + logFile;
    return ok;
}

// Takes only folders strictly below the crawl folder, and none when that folder is not set.
void TSiteCrawl::RemoveCreatedDirs() {
    std::vector<std::string> dirs;
    for (const std::string& d : c.createdDirs)
        if (!c.glTansakuDir.empty() && pfs::LiesBelow(c.glTansakuDir, d) && pfs::Normalize(d) != pfs::Normalize(c.glTansakuDir))
            dirs.push_back(d);
    // A subfolder's path is longer than its parent's, so "/s/a/b" goes before "/s/a", which may be
    // empty by the time it is tested.
    std::sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& d : dirs) {
        std::vector<pfs::DirEntry> entries;
        // ListDir must succeed, because a failed listing could also leave `entries` empty.
        if (pfs::IsDir(d) && pfs::ListDir(d, entries) && entries.empty()) pfs::RemoveDir(d);
    }
}

void TSiteCrawl::EndSite(const std::string& reason) {
    ++ends_;
    c.stopEnabled = false;
    c.status[0] = "探索終了 " + reason;
    SaveLog();

    const std::string root = RootFolder();
    if (c.s.TansakuMode == 0) {
        // The visited pages are logged before the list is cleared; other modes keep their list.
        for (std::size_t i = 0; i < c.VisitedList.size(); ++i)
            c.Log(std::to_string(i) + ":" + c.VisitedList[i]);
        c.VisitedList.clear();
        c.visitedSet.clear();
    }
    // Asked once, so the index step and the closing below act on the same answer.
    const bool index = wantsIndex && wantsIndex();
    std::string message = c.status[0];
    if (model && MakeRecord(c, *model, c.s.EditStartURL, c.s.SiteId, root)) {
        if (makeLinkTree) makeLinkTree();
        message.clear();
        // `saveTree`, when set, takes the place of the model's own save. The message was emptied
        // first, so the end text no longer stands in it.
        const bool saved = saveTree ? saveTree(message) : model->SaveTreeRecord(0, message) == TSaveResult::Saved;
        if (!saved) c.Log(message);
        model->SetChanged(0, false);
        if (index && makeNamazu) makeNamazu(message);
    }
    if (endMessage) endMessage(message);

    if (w.CheckRenzoku) {
        c.list.CtMailTotal += c.list.CtMail;
        for (TSlotState& t : c.th) t.index = 0;
        if (pause) pause(2000);
        std::string stop;
        // The limits themselves are still allowed: with 1000, a total of 1000 goes on and 1001
        // stops. Mail is tested first, so it gives the reason when both are exceeded.
        if (w.SpMailMax < c.list.CtMailTotal)
            stop = "収集MAX メールアドレス";
        else if (w.SpHostMax < c.list.CtHost)
            stop = "探索MAX ホスト";
        if (!stop.empty()) {
            c.Log(stop);
            c.status[3] = stop;
            if (changed) changed();
            // Leaves before the created folders are removed and before `close`, with the reason
            // kept in status[3].
            return;
        }
        c.Log("******* 連続探索 *******");
        c.status[0].clear();
        c.status[1].clear();
        c.status[2] = "抽出メール数:(0 + " + std::to_string(c.list.CtMailTotal) + ")";
        c.status[3].clear();
    }
    RemoveCreatedDirs();
    if (changed) changed();
    // Comes last, so nothing else in this method runs after the callback.
    if (close && (index || w.CkAutoClose)) close();
}

// This and the methods below pass events on to the window; calling an empty std::function would
// throw, hence the tests.
void TSiteCrawl::ListChanged() {
    if (changed) changed();
}

void TSiteCrawl::SlotPanel(int slot, const std::string& text) {
    if (slotPanel) slotPanel(slot, text);
}

void TSiteCrawl::SlotPage(int slot, const std::string& text) {
    if (slotPage) slotPage(slot, text);
}

void TSiteCrawl::SlotHeader(int slot, const std::string& text) {
    if (slotHeader) slotHeader(slot, text);
}

void TSiteCrawl::ListMemo(const std::string& line) {
    if (listMemo) listMemo(line);
}
