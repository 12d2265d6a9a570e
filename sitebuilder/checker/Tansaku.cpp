/*
 * Finds the links of a fetched page and adds them to the crawl's result list. TansakuSource walks
 * the page tag by tag and passes the addresses to Addlink, which resolves them, applies the
 * limits, the duplicate check and the kind filter, and appends a row. Mode 1 works with absolute
 * URLs and looks for duplicates among the listed rows; mode 0 resolves links against the target
 * folder and looks among the visited names. The state is held in TCrawlContext, where the slot
 * tells which row is the parent. The last functions open a row, or its parent, outside the
 * program.
 */
#include "sitebuilder/checker/Tansaku.h"

#include <vector>

#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/Launcher.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/checker/MlCommon.h"
#include "sitebuilder/site/SitePath.h"
#include "sitebuilder/site/SiteServices.h"

namespace {

bool StartsWithCI(const std::string& text, const char* head) { return FindCI(head, text) == 0; }

bool ValidRow(const TCrawlContext& c, int row) {
    return row >= 0 && row < static_cast<int>(c.list.rows.size());
}

}  // namespace

// Needs the page's own row in c.th[slot].index. With a slot or row out of range the links are
// still taken, but without a parent, title or frame mark.
void TansakuSource(TCrawlContext& c, int slot, const std::string& page) {
    c.flgKaiseki = true;
    const int row = slot >= 0 && slot < kSlots ? c.th[slot].index : -1;
    // Addlink puts curPath before relative links in mode 0, so the value of the page before must
    // not remain.
    c.curPath.clear();
    if (ValidRow(c, row) && c.s.TansakuMode == 0 && c.list.rows[row][kColURL].find('/') != std::string::npos)
        c.curPath = GetPathDir(c.list.rows[row][kColURL]);
    std::string title;
    GetTitle(page, title);
    // A page without a title keeps what the row already has.
    if (!title.empty() && ValidRow(c, row)) c.list.rows[row][kColTitle] = title;
    // The title is stored before this stop, so the site map page is itself listed with its title
    // while its links are not followed.
    if (c.s.CheckSiteMap && JPos("サイトマップ", title) > 0) {
        c.Log(" 探索中止（サイトマップ）");
        c.flgKaiseki = false;
        return;
    }
    std::string html = page, tag;
    GetNextTagText(false, html, tag);
    while (!tag.empty()) {
        c.flgKaiseki = true;
        const std::string lower = JLowerCase(tag);
        if (lower.find("frameset") != std::string::npos && ValidRow(c, row)) c.list.rows[row][kColFrame] = "FRAME";
        // The href of a base tag is no link to a page. The next tag must be fetched before
        // "continue", or the loop would meet this one for ever.
        if (lower.compare(0, 4, "base") == 0) {
            c.Log(" Baseタグ(Skip)");
            GetNextTagText(false, html, tag);
            continue;
        }
        std::string link, text;
        int index = 0;
        // The three attributes are tested one after another, so a single tag can add more than one
        // link.
        if (GetAnchor("href", tag, html, text, link)) {
            Addlink(c, slot, link, RemoveCRLF(JCopy(text, 1, 60)), index);
            // Counted for each mail link found, even when Addlink adds no row for it.
            if (link.find("mailto:") != std::string::npos) ++c.list.CtMail;
        }
        if (GetAttrValue("src", tag, link)) Addlink(c, slot, link, std::string(), index);
        if (GetAttrValue("background", tag, link)) Addlink(c, slot, link, std::string(), index);
        // Tested after a tag's links are added, so a stop keeps all the rows found so far.
        if (!c.stopEnabled) {
            c.Log("BtStop Break  ★");
            break;
        }
        GetNextTagText(false, html, tag);
    }
    c.flgKaiseki = false;
    c.Log("探索終了 " + std::to_string(slot));
}

void Addlink(TCrawlContext& c, int slot, const std::string& linkIn, const std::string& linkText, int& index) {
    c.status[0] = linkIn;
    // Set first, so the caller gets 0 when the link is dropped early.
    index = 0;
    std::string link = linkIn;
    // A drive path such as "C:\web\a.htm" is reduced to its file name, "a.htm".
    if (link.find(":\\") != std::string::npos) link = link.substr(link.rfind('\\') + 1);
    // A local path below the base folder (the start page of a folder crawl).
    if (c.s.TansakuMode == 0 && !c.s.EditTarget.empty() && link.compare(0, c.s.EditTarget.size() + 1,
                                                                        c.s.EditTarget + "/") == 0)
        link = link.substr(link.rfind('/') + 1);
    // 0 means no limit. CtURL grows with each row added below, so a limit of 100 refuses the link
    // after the 100th.
    if (c.s.ScMaxLink != 0 && c.list.CtURL >= c.s.ScMaxLink) {
        c.status[0] = "LINK MAX";
        c.Log("★ Link Max");
        return;
    }
    const int parent = slot >= 0 && slot < kSlots && !c.list.rows.empty() ? c.th[slot].index : -1;
    // Points into the row vector, so it must not be used after the push_back below, which may move
    // the rows.
    const TResultRow* parentRow = ValidRow(c, parent) ? &c.list.rows[parent] : nullptr;
    const std::string parentSave = parentRow ? (*parentRow)[kColSaveName] : std::string();
    // The scheme is judged on the whole value: a character reference such
    // as "&#58;" holds a "#".
    if (!IsSafeRecordHref(link)) {
        c.Log(" 対象外のスキーム(Skip): " + link);
        return;
    }
    // "a.htm#top" becomes "a.htm"; a link to a place in the same page becomes empty and is
    // dropped.
    link = link.substr(0, link.find('#'));
    if (link.empty()) return;
    std::string fullName, folderPart;
    if (c.s.TansakuMode == 1) {
        if (FindCI("ftp:", link) == std::string::npos && FindCI("mailto:", link) == std::string::npos &&
            !StartsWithCI(link, "http:")) {
            // Against the address the page came from (after a redirect on
            // the site), else the parent's own.
            std::string base;
            if (parentRow) base = c.th[slot].base.empty() ? (*parentRow)[kColURL] : c.th[slot].base;
            std::string absolute;
            MakeAbsoluteURL(link, c.s.EditTarget, base, absolute);
            link = absolute;
        }
    } else {
        // Only a relative link gets the page's folder in front; one starting with a slash or
        // holding "http:" is complete.
        if (link[0] != '/' && link[0] != '\\' && FindCI("http:", link) == std::string::npos) link = c.curPath + link;
        std::string fileName;
        ConvDirPath(c, parentSave, link, fileName, folderPart);
        // What still holds a "/" after ConvDirPath was not reduced to a file name, so it is kept
        // as an address. Any other link is resolved to a file, and dropped with a message when
        // that fails.
        if (link.find('/') != std::string::npos || link.find("ftp:") != std::string::npos ||
            link.find("mailto:") != std::string::npos) {
            fullName = link;
        } else {
            std::string message;
            if (!SetFullPathFile(c.s.EditTarget, folderPart + link, c.glServerRoot, fullName, message)) {
                c.Log(" " + message);
                return;
            }
        }
    }
    std::string state = kStWait;
    // With a limit of 3, links from a page at depth 3 are still listed, but as stopped and not as
    // waiting.
    if (c.s.ScMaxDepth != 0 && slot >= 0 && slot < kSlots && c.th[slot].depth >= c.s.ScMaxDepth) {
        state = kStStop;
        c.status[0] = "階層 MAX";
        c.Log(" 階層 MAX");
    }
    const bool duplicate = c.s.TansakuMode == 1 ? ExistsURLLink(c, link) : IsVisited(c, fullName);
    // Duplicates are dropped unless CheckJouchou is set. When kept, their state replaces a stop
    // set by the depth limit.
    if (duplicate) {
        if (!c.s.CheckJouchou) {
            c.Log(" Not 冗長");
            return;
        }
        state = kStDup;
    }
    if (c.s.TansakuMode == 0) {
        const std::string lower = JLowerCase(fullName);
        // The list and the set take the same lower-case name and must be filled together;
        // IsVisited looks only at the set. This happens before the kind filter, so a name the
        // filter refuses counts as visited too.
        c.VisitedList.push_back(lower);
        c.visitedSet.insert(lower);
    }
    std::string name;
    HyoukaURL(c, 0, link, fullName, name, index);
    if (!IsKindSelected(c, index)) {
        c.Log(" リスト追加対象外（拡張子）");
        c.fetchInterval = c.Interval(100);
        return;
    }
    if (link.empty()) return;
    TResultRow r;
    r[kColURL] = link;
    r[kColDepth] = std::to_string(GetDirDepth(c, link));
    // Taken before the row is appended, so numbering starts at 1 and "0" is free to mean "no
    // parent".
    r[kColNo] = std::to_string(c.list.rows.size() + 1);
    r[kColState] = state;
    // The date column holds the anchor text of a new row; the site map page shows it there.
    r[kColDate] = linkText;
    r[kColThread] = std::to_string(slot);
    r[kColOya] = c.list.rows.empty() || !parentRow ? "0" : (*parentRow)[kColNo];
    r[kColComment] = name;
    if (c.s.TansakuMode == 0) {
        r[kColSaveName] = folderPart;
    } else if (name != "MAIL") {
        std::string save;
        if (!PrepareSaveFile(c, link, save)) {
            c.Log(" ERROR PrepareSaveFile " + link);
            // The row is listed all the same, with the error in front of its URL and no save name.
            r[kColURL] = " ERROR  " + link;
            save.clear();
        }
        r[kColSaveName] = save;
    }
    c.list.rows.push_back(r);
    c.flgLinkAdd = true;
    ++c.list.CtURL;
    c.DisplaySiteStatus();
    c.fetchInterval = c.Interval(100);
}

int GetDirDepth(const TCrawlContext& c, const std::string& url) {
    if (c.glStartDir.empty()) return 0;
    const std::size_t at = FindCI(c.glStartDir, url);
    if (at == std::string::npos) return 0;
    int n = 0;
    for (std::size_t i = at + c.glStartDir.size(); i < url.size(); ++i)
        if (url[i] == '/') ++n;
    return n;
}

std::string GetStartROOT(const std::string& url) {
    const std::size_t last = url.rfind('/');
    return last == std::string::npos ? std::string() : url.substr(0, last + 1);
}

void ConvDirPath(TCrawlContext& c, const std::string& parentSaveName, std::string& link, std::string& fileName,
                 std::string& folderPart) {
    folderPart.clear();
    bool useParent = true;
    if (FindCI("http://", link) != std::string::npos || FindCI("https://", link) != std::string::npos) {
        fileName = link;
        // Only the link is lowered, so glBaseURL has to be in lower case already. An address
        // outside it returns unchanged, with an empty folder.
        const std::size_t at = c.glBaseURL.empty() ? std::string::npos : JLowerCase(link).find(c.glBaseURL);
        if (at == std::string::npos) return;
        link = link.substr(at + c.glBaseURL.size());
        useParent = false;
    } else if (!link.empty() && link[0] == '/') {
        useParent = false;
    }
    if (c.s.CheckPath && c.paths) c.paths->ConvVirtualPath(link);
    fileName = link;
    // The link is cut down to the file name and its folder moves to folderPart, which Addlink
    // joins again for the full path.
    if (link.find('/') != std::string::npos) {
        std::string folder, file, slashFolder;
        GetHTMLPath(link, folder, file, slashFolder);
        link = fileName = file;
        folderPart = slashFolder;
    }
    // Only a relative link is placed below the parent: "a.htm" from a parent saved under "sub/"
    // gets the folder "sub/". Site-wide links start from the root.
    if (useParent) folderPart = parentSaveName + folderPart;
}

bool ExistsURLLink(const TCrawlContext& c, const std::string& url) {
    // Both sides go through UrlCaseKey, so they are compared by the same rule for case. The scan
    // covers the whole list for each new link.
    const std::string u = UrlCaseKey(url);
    for (const TResultRow& r : c.list.rows)
        if (UrlCaseKey(r[kColURL]) == u) return true;
    return false;
}

bool IsVisited(const TCrawlContext& c, const std::string& fullName) {
    return c.visitedSet.count(JLowerCase(fullName)) > 0;
}

bool OpenListedURL(const TCrawlContext& c, int row, std::string& message) {
    // Here the message stays as it was; the caller sees only false.
    if (!ValidRow(c, row)) return false;
    const TResultRow& r = c.list.rows[row];
    const std::string& url = r[kColURL];
    if (StartsWithCI(url, "http://") || StartsWithCI(url, "https://")) return ShellOpenFile(url);
    std::string file;
    // Only a plain file name of a folder crawl is resolved on disk. If that fails, the general
    // message below replaces the specific one.
    if (c.s.TansakuMode == 0 && url.find('/') == std::string::npos &&
        SetFullPathFile(c.s.EditTarget, r[kColSaveName] + url, c.glServerRoot, file, message))
        return ShellOpenFile(file);
    message = "開けません: " + url;
    return false;
}

bool OpenInEditor(const TCrawlContext& c, const std::string& caption, const std::string& folder,
                  std::string& message) {
    // A caption with a slash is an address or path, not a file name; it is refused without a
    // message.
    if (caption.find('/') != std::string::npos) return false;
    const std::string path = c.s.EditRoot + "/" + folder + caption;
    // The folder may hold slashes of its own, so the joined path as a whole is checked against
    // EditRoot before anything is started.
    if (!IsInside(c.s.EditRoot, path)) {
        message = "エディターで開けません: " + path;
        return false;
    }
    // Without an editor the desktop's opener takes the file.
    if (c.s.EditEditor.empty()) return ShellOpenFile(path);
    return ExecProgram(c.s.EditEditor, std::vector<std::string>{path});
}

bool OpenParentInEditor(const TCrawlContext& c, int row, std::string& message) {
    if (!ValidRow(c, row)) return false;
    // The parent is looked up by its number, not by its position. A row without a parent holds
    // "0", a number Addlink gives to no row.
    const int parent = c.list.FindNo(c.list.rows[row][kColOya]);
    if (parent < 0) return false;
    const TResultRow& p = c.list.rows[parent];
    // A parent listed by its full URL holds a slash, so OpenInEditor returns false for it.
    return OpenInEditor(c, p[kColURL], p[kColSaveName], message);
}
