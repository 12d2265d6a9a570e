/*
 * Carries the exploration dialog's values from the settings store, through the form, into a crawl.
 * A caller loads or prepares a TTansakuValues, lets ShowTansakuValues fill the gaps, then passes
 * it to TansakuStart, which checks it, makes the folders, copies it into the crawl's context and
 * calls StartTansaku last, since the crawl works from that context. PageCon splits the path: 0
 * explores a local folder, 1 a URL. TansakuStart also writes back to the values, such as a site
 * name that was asked for.
 */
#include "sitebuilder/checker/TansakuStart.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/checker/MlCommon.h"

namespace {
const char* const S = "Setting";
}

// EditSaveDir, siteId, siteType and CheckPath have no stored form and keep what they held;
// PrepareTansaku sets the first three.
void TTansakuValues::Load(reg::TRegIniFile& r) {
    EditSiteName = r.ReadString(S, "fmTansaku.EditSiteName", "");
    EditRoot = r.ReadString(S, "fmTansaku.EditRoot", "");
    EditHTML = r.ReadString(S, "fmTansaku.EditHTML", "");
    EditPath = r.ReadString(S, "fmTansaku.EditPath", "");
    EditHost = r.ReadString(S, "fmTansaku.EditHost", "");
    EditURL = r.ReadString(S, "fmTansaku.EditURL", "");
    // Any stored number but 1 becomes 0, so that PageCon holds one of its two pages.
    PageCon = r.ReadInteger(S, "fmTansaku.PageCon", 0) == 1 ? 1 : 0;
    SpKaisou = r.ReadInteger(S, "fmTansaku.SpKaisou", 1);
    CkJouchou = r.ReadBool(S, "fmTansaku.CkJouchou", true);
    CkDownHTML = r.ReadBool(S, "fmTansaku.CkDownHTML", true);
    CkDownImage = r.ReadBool(S, "fmTansaku.CkDownImage", true);
    CkNamazu = r.ReadBool(S, "fmTansaku.CkNamazu", false);
    CkGazou = r.ReadBool(S, "fmTansaku.CkGazou", false);
    CkCGIExpand = r.ReadBool(S, "fmTansaku.CkCGIExpand", false);
}

// The keys must stay the same as those in Load, or a value falls back to its default at the next
// start.
void TTansakuValues::Save(reg::TRegIniFile& r) const {
    r.WriteString(S, "fmTansaku.EditSiteName", EditSiteName);
    r.WriteString(S, "fmTansaku.EditRoot", EditRoot);
    r.WriteString(S, "fmTansaku.EditHTML", EditHTML);
    r.WriteString(S, "fmTansaku.EditPath", EditPath);
    r.WriteString(S, "fmTansaku.EditHost", EditHost);
    r.WriteString(S, "fmTansaku.EditURL", EditURL);
    r.WriteInteger(S, "fmTansaku.PageCon", PageCon);
    r.WriteInteger(S, "fmTansaku.SpKaisou", SpKaisou);
    r.WriteBool(S, "fmTansaku.CkJouchou", CkJouchou);
    r.WriteBool(S, "fmTansaku.CkDownHTML", CkDownHTML);
    r.WriteBool(S, "fmTansaku.CkDownImage", CkDownImage);
    r.WriteBool(S, "fmTansaku.CkNamazu", CkNamazu);
    r.WriteBool(S, "fmTansaku.CkGazou", CkGazou);
    r.WriteBool(S, "fmTansaku.CkCGIExpand", CkCGIExpand);
}

std::string ExplorationFolder(const std::string& saveDir, const std::string& siteId) {
    // A temporary context with the two fields set lets SaveRoot decide, so the folder rule is not
    // written a second time here.
    TCrawlContext c;
    c.glSiteDir = saveDir;
    c.s.SiteId = siteId;
    return SaveRoot(c);
}

std::string BaseUrlOf(const std::string& path) {
    std::string url = JLowerCase(path);
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

void PrepareTansaku(TTansakuValues& v, int type, const std::string& site, const std::string& id, bool index,
                    const std::string& base, const std::string& start) {
    v.siteType = type;
    v.EditSiteName = site;
    v.siteId = id;
    v.CkNamazu = index;
    v.EditURL = start;
    v.EditPath = start;
    // With base "/home/site/index.html" the root and save folder are "/home/site" and the start
    // file is "index.html".
    if (type == 1) {
        v.EditRoot = pfs::DirName(base);
        v.EditHTML = pfs::BaseName(base);
        v.EditSaveDir = v.EditRoot;
        v.PageCon = 0;
    } else {
        v.EditRoot = base;
        v.EditHTML.clear();
        v.EditSaveDir = base;
        v.PageCon = 1;
    }
}

void ShowTansakuValues(TTansakuValues& v, const std::string& settingsHost, const std::string& namazuDir) {
    if (v.EditHost.empty()) v.EditHost = settingsHost;
    if (namazuDir.empty()) v.CkNamazu = false;
}

bool TansakuStart(TTansakuValues& v, TSiteCrawl& crawl, const TPathTable* paths, const TTansakuHooks& h,
                  std::string& status, bool* started) {
    TCrawlContext& c = crawl.c;
    auto say = [&](const std::string& text) {
        if (h.message) h.message(text);
    };
    // Reset before the first check, so an early return leaves no result of a former start behind.
    if (started) *started = false;
    status.clear();
    c.Log("探索開始 --------------------------");
    const bool folder = v.PageCon == 0;
    // The identifier can become a folder name under the save folder, so one that is no bare name
    // stops the start before any folder is made. An empty one passes.
    if (!v.siteId.empty() && !pfs::IsBareName(v.siteId)) {
        status = "サイト識別子にフォルダー名として使えない文字があります: " + v.siteId;
        say(status);
        return false;
    }
    std::string tansakuDir;
    if (folder) {
        // EditStartURL is later joined with "/", so one trailing slash goes; a root of just "/" is
        // kept.
        if (v.EditRoot.size() > 1 && v.EditRoot.back() == '/') v.EditRoot.pop_back();
        tansakuDir = v.EditRoot;
        std::string root;
        // Links beginning with "/" need a local root: the table's entry for "/" if there is one,
        // even with CheckPath off, else the explored folder.
        c.glServerRoot = paths && paths->GetSavePath("/", root) ? root : v.EditRoot;
    } else {
        tansakuDir = ExplorationFolder(v.EditSaveDir, v.siteId);
    }
    c.s.TansakuMode = folder ? 0 : 1;
    if (!folder && (v.EditSaveDir.empty() || v.EditSaveDir == "http://" || tansakuDir.empty())) {
        say("保存ディレクトリを設定してください");
        return false;
    }
    if (v.EditSiteName.empty()) {
        std::string name = "新規サイト";
        // A missing hook, a cancel and an empty name all end the start here, before any folder is
        // made.
        if (!h.askSiteName || !h.askSiteName(name) || name.empty()) return false;
        v.EditSiteName = name;
    }
    // A folder that can't be made is logged and the start goes on.
    for (const std::string& dir : {v.EditSaveDir, tansakuDir}) {
        std::string err;
        if (!dir.empty() && !pfs::IsDir(dir) && !pfs::MakeDir(dir, &err)) c.Log("ERROR " + dir + " " + err);
    }
    c.glSiteDir = v.EditSaveDir;
    c.glTansakuDir = tansakuDir;
    c.s.SiteId = v.siteId;
    c.s.SiteType = v.siteType;
    c.s.CheckJouchou = v.CkJouchou;
    c.s.CheckGazouExist = v.CkGazou;
    c.s.CheckHTMLDL = v.CkDownHTML;
    c.s.CheckGazouDL = v.CkDownImage;
    c.s.CheckPath = v.CheckPath;
    c.s.EditPath = v.EditPath;
    c.s.EditHost = v.EditHost;
    c.s.EditRoot = v.EditRoot;
    // The context keeps the pointer, not a copy, so the table must live as long as the crawl uses
    // it. Null turns path conversion off.
    c.paths = v.CheckPath ? const_cast<TPathTable*>(paths) : nullptr;
    if (h.prepareMainWindow) h.prepareMainWindow();
    c.s.ScMaxDepth = v.SpKaisou;
    if (h.showCrawlWindow) h.showCrawlWindow();
    c.s.CheckCGITenkai = v.CkCGIExpand;
    bool begun = false;
    if (!folder) {
        c.s.EditStartURL = v.EditURL;
        c.s.EditTarget = "http://" + GetURLHost(v.EditURL);
        begun = crawl.StartTansaku(v.EditURL);
    } else {
        // Both are emptied, as names left by an earlier crawl on this context would count as
        // visited.
        c.VisitedList.clear();
        c.visitedSet.clear();
        c.glBaseURL = BaseUrlOf(v.EditPath);
        // Reported in the status text alone: begun stays false, yet the site is still added and
        // the result is true.
        if (v.EditHTML.empty()) {
            status = "開始ＨＴＭＬファイルが指定されていません";
        } else {
            c.s.EditTarget = v.EditRoot;
            c.s.EditStartURL = v.EditRoot + "/" + v.EditHTML;
            begun = crawl.StartTansaku(v.siteId);
        }
    }
    if (h.addSite) h.addSite(v.EditSiteName);
    if (started) *started = begun;
    return true;
}
