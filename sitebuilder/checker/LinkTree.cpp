/*
 * Rebuilds the site tree from the rows a crawl left in its result list. MakeRecord empties the
 * tree, adds one record for the site and hangs a record for each row below it, with reference
 * records for entry pages. Only then does a second pass move the pages under their parents, since
 * a row may name a parent that comes later in the list. The finished tree is marked as changed.
 */
#include "sitebuilder/checker/LinkTree.h"

#include <map>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/site/SiteEntry.h"
#include "sitebuilder/site/SiteServices.h"

// Names are compared exactly, in capitals; an empty or unknown one falls to 5. The result becomes
// the AcType of a page's record.
int GetRecordKind(const std::string& kindName) {
    if (kindName == "HTML") return 1;
    if (kindName == "GIF" || kindName == "JPEG" || kindName == "PNG") return 2;
    if (kindName == "ENTRY") return 3;
    return 5;
}

bool MakeRecord(TCrawlContext& c, TSiteModel& m, const std::string& startURL, const std::string& rootName,
                const std::string& rootPath) {
    // Without rows the existing tree is left untouched. Past this point it is replaced, and the
    // result is true even when single records could not be moved or given their references; those
    // cases are only logged.
    if (c.list.rows.empty()) return false;
    c.Log(".MakeRecord " + rootName);
    const int tag = 0;
    const int a = GetSx(tag);
    // A crawl started without a site (the checker's own start) keeps the
    // identifier of the site the tree shows, so the rebuilt tree is saved
    // under that site's tree file.
    const std::string siteId = !c.s.SiteId.empty() || m.Count(a) == 0 ? c.s.SiteId : std::string(m.Rec(a, 0).AcTitle);
    // The identifier has to be copied before this call, because it may come from record 0, which
    // is removed here.
    m.Clear(a);

    TArCommon site = ZeroRecord();
    site.AcFolder = 1;
    site.AcOyaNo = -1;
    site.AcRootNo = c.s.TansakuMode == 1 ? 2 : 1;
    StrToFixedBuf(JLowerCase(c.LabelDomain), site.AcUser);
    std::string rootStored = AddBackslash(rootPath), ignored;
    TSiteRoots roots;
    roots.sysRoot = m.sysRoot;
    // The stored form of the folder is used when StoreFolderPath can give one; otherwise the path
    // stays as it was passed in. Both end in a separator.
    if (StoreFolderPath(rootPath, roots, rootStored, ignored)) rootStored = AddBackslash(rootStored);
    StrToFixedBuf(rootStored, site.AcName);
    std::string startPath = startURL;
    if (c.s.TansakuMode == 1) {
        std::string folder, file, slash;
        GetHTMLPath(startURL, folder, file, slash);
        startPath = slash.empty() ? file : slash + file;
    }
    StrToFixedBuf(startPath, site.AcPath);
    StrToFixedBuf(siteId, site.AcTitle);
    // Added to the emptied tree, this becomes record 0, which the page records below name as their
    // parent.
    m.AddAt(a, site, kLastChild, -1);

    std::map<int, int> recordOfNo;
    std::vector<std::pair<int, int>> parents;  // record, its row's "親"
    for (const TResultRow& row : c.list.rows) {
        std::string caption = row[kColURL], title = row[kColTitle];
        const std::string& kind = row[kColComment];
        const std::string& save = row[kColSaveName];
        const std::string& date = row[kColDate];
        std::string dir = save.rfind('/') == std::string::npos ? std::string() : save.substr(0, save.rfind('/'));
        if (c.s.TansakuMode == 1 && !c.LabelDomain.empty()) {
            const std::size_t at = FindCI(c.LabelDomain, caption);
            if (at != std::string::npos) caption = caption.substr(at + c.LabelDomain.size());
        }
        if (title.empty() && !date.empty()) {
            const std::string& state = row[kColState];
            std::string mark = "□";
            if (state == kStError || state == kStFail)
                mark = "●";
            else if (caption.find("http://") != std::string::npos &&
                     caption.find(c.s.EditTarget) == std::string::npos)
                mark = "▲";
            title = mark + date;
        }
        std::string user, name;
        if (kind == "ENTRY") {
            std::string joined;
            BunkaiUserEntry(caption, user, name, joined);
        } else {
            GetHTMLPath(caption, user, name, dir);
        }
        // Kept apart because name may be replaced below, by "Index.html" or by a page name, while
        // the reference records need the entry as it was split.
        const std::string entryUser = user, entryName = name;
        if (name.empty()) name = "Index.html";
        if (!save.empty() && save.back() == '/') dir = save.substr(0, save.size() - 1);
        // This comes after the default name, so a page with neither title nor name is shown as
        // "Index.html".
        if (title.empty()) title = name;

        TArCommon r = ZeroRecord();
        r.AcType = GetRecordKind(kind);
        r.AcRenban = StrToIntDef(row[kColNo], 0);
        r.AcExtent = GetStyleImageIndex(kind);
        if (c.s.SiteType == 2 && !dir.empty() && dir[0] == '/') dir.erase(0, 1);
        if (kind == "ENTRY" && c.s.SiteType == 2) {
            c.Log(" 探索タイプＵＲＬのエントリは静的ＨＴＭＬとして扱う");
            r.AcType = 1;
            r.AcExtent = 3;
            // The page name is what follows "parm=" up to the next "&": "?Parm=user1!form1&x=1"
            // gives "user1!form1.htm". The kind itself stays ENTRY, so the reference records are
            // still added.
            const std::size_t p = FindCI("parm=", caption);
            std::string page = p == std::string::npos ? std::string() : caption.substr(p + 5);
            name = page.substr(0, page.find('&')) + ".htm";
        }
        StrToFixedBuf(name, r.AcName);
        StrToFixedBuf(user, r.AcUser);
        StrToFixedBuf(dir, r.AcPath);
        StrToFixedBuf(title, r.AcTitle);
        StrToFixedBuf(kind, r.AcComment);
        const int index = m.AddAt(a, r, kLastChild, 0);
        // With a number used twice the first row keeps it, and children naming that number go to
        // the first. A number that cannot be read counts as 0.
        recordOfNo.emplace(r.AcRenban, index);
        parents.emplace_back(index, StrToIntDef(row[kColOya], 0));
        if (kind == "ENTRY") {
            std::string message;
            if (AddEntryRefRecords(m, tag, index, entryUser, entryName, message) < 0) c.Log(message);
        }
    }
    // The indexes were noted before any move, so this relies on Move leaving the indexes of the
    // records unchanged. A page whose parent number is unknown, or is its own, stays directly
    // below the site record.
    for (const auto& [index, oya] : parents) {
        const auto p = recordOfNo.find(oya);
        std::string message;
        if (p != recordOfNo.end() && p->second != index && !m.Move(a, index, kLastChild, p->second, message))
            c.Log(" " + message);
    }
    m.SetChanged(a, true);
    return true;
}
