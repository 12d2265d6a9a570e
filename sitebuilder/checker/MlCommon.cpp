/*
 * Judges the links a crawl has listed and works out where fetched pages go on disk. GetNextSiteURL
 * walks the result rows from the top, asks IsExpandable about the row's kind and HyoukaURL about
 * the link, and hands the first row that passes to a slot. HyoukaURL takes the kind from
 * StyleCheck, which reads kKindTable, and in a URL crawl leaves the question of the host to
 * IsNaibuLink. PrepareSaveFile and ConvEntrySaveFile turn an address into a relative save name and
 * share EntryOfAddress for entry pages. Row states, slot records and the skip counter are kept in
 * the crawl context.
 */
#include "sitebuilder/checker/MlCommon.h"

#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "sitebuilder/site/SitePath.h"

// The row number is the kind's number and is used as a literal below (0, 4, 7, 8, 15), so rows
// have to keep their places. The search takes the first match from the top, so the empty third
// slot of HTML catches an empty extension and later empty slots are never reached.
const TKindEntry kKindTable[kKinds] = {
    {"HTML", {"html", "htm", ""}}, {"GIF", {"gif", "", ""}},        {"JPEG", {"jpg", "jpeg", ""}},
    {"PNG", {"png", "", ""}},      {"MAIL", {"", "", ""}},          {"MIDI", {"mid", "midi", ""}},
    {"CGI", {"cgi", "exe", "com"}}, {"FTP", {"", "", ""}},          {"REF", {"", "", ""}},
    {"PDF", {"pdf", "", ""}},      {"", {"", "", ""}},              {"JAVAS", {"js", "", ""}},
    {"CSS", {"css", "", ""}},      {"LZH", {"lzh", "", ""}},        {"FLASH", {"swf", "", ""}},
    {"ENTRY", {"ent", "", ""}},
};

namespace {

const char* const kEntryPatterns[] = {"mordaunt.cgi?parm=", "wistow.cgi?parm=", "mordaunt.exe?parm=",
                                      "wistow.exe?parm=",   "keddle.com?parm=", "keddle.exe?parm="};

void SetKind(int index, std::string& name, int& out) {
    out = index;
    name = kKindTable[index].name;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// One path or query component as a file or folder name: "." and ".." give
// nothing; separators, ":" and control characters become "_"; double-byte
// characters pass whole.
std::string CleanComponent(const std::string& s) {
    if (s == "." || s == "..") return std::string();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The second byte is copied unseen: in a double-byte code such as Shift-JIS it can have
        // the value of "\" and must not be replaced on its own.
        if (JIsLeadByte(s, i) && i + 1 < s.size()) {
            out += s.substr(i, 2);
            ++i;
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(s[i]);
        // A lead byte gets this far only as the last byte, without its partner. "?" and "=" stay,
        // so "list.cgi?a=b/c:d" becomes "list.cgi?a=b_c_d".
        const bool bad = u < 0x20 || u == 0x7F || u == '/' || u == '\\' || u == ':' || JIsLeadByte(s, i);
        out += bad ? '_' : s[i];
    }
    return out;
}

// User and entry of an entry address: after "parm=" (any case) up to the
// first "&", split at the first "!". False when either is no bare name.
bool EntryOfAddress(const std::string& url, std::string& user, std::string& entry) {
    // "Parm=Guest!Order&x=1" gives "Guest" and "Order". Both outputs may be filled even when the
    // result is false, so callers use them only after true.
    const std::size_t p = FindCI("parm=", url);
    if (p == std::string::npos) return false;
    std::string rest = url.substr(p + 5);
    rest = rest.substr(0, rest.find('&'));
    const std::size_t bang = rest.find('!');
    if (bang == std::string::npos) return false;
    user = rest.substr(0, bang);
    entry = rest.substr(bang + 1);
    return pfs::IsBareName(user) && pfs::IsBareName(entry);
}

}  // namespace

// An empty search text is never contained: an empty exclusion shuts out nothing, but an empty
// EditTarget makes HyoukaURL refuse every link of a folder crawl.
bool ContainsNoCase(const std::string& text, const std::string& sub) {
    return !sub.empty() && FindCI(sub, text) != std::string::npos;
}

std::string UrlCaseKey(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t end = url.find_first_of("/?#", scheme + 3);
    const std::size_t cut = end == std::string::npos ? url.size() : end;
    return JLowerCase(url.substr(0, cut)) + url.substr(cut);
}

bool IsEntryLink(const std::string& url) {
    const std::string u = JLowerCase(url);
    for (const char* p : kEntryPatterns)
        if (u.find(p) != std::string::npos) return true;
    return false;
}

// Index 0 stands both for HTML and for no match, so callers have to look at the name. The entry
// test comes before the extensions, since "mordaunt.exe?parm=u!e" would otherwise end as CGI by
// its "exe".
void StyleCheck(const std::string& url, int& index, std::string& name) {
    index = 0;
    name.clear();
    const std::string u = JLowerCase(url);
    if (!u.empty() && u.back() == '/') return SetKind(0, name, index);
    if (u.find("mailto:") != std::string::npos) return SetKind(4, name, index);
    if (IsEntryLink(u)) return SetKind(15, name, index);
    const std::size_t dot = u.rfind('.');
    if (dot == std::string::npos) return;
    std::string ext = u.substr(dot + 1);
    ext = ext.substr(0, ext.find('?'));
    for (int k = 0; k < kKinds; ++k)
        for (const char* e : kKindTable[k].ext)
            if (ext == e) return SetKind(k, name, index);
}

bool IsKindSelected(const TCrawlContext& c, int index) {
    if (index == 10 || index == 15) return true;
    return index >= 0 && index < kKinds && c.s.KindBox[index];
}

bool IsExpandable(const TCrawlContext& c, const std::string& name) {
    const bool image = name == "JPEG" || name == "GIF" || name == "PNG";
    // A URL crawl checks every listed image; "画像のダウンロード" decides
    // whether it is also saved.
    if (image && c.s.TansakuMode == 1) return true;
    if (image && c.s.TansakuMode == 0 && c.s.CheckGazouExist) return true;
    if (name == "CGI" && c.s.CheckCGITenkai) return true;
    for (const char* n : {"MAIL", "JPEG", "GIF", "PNG", "MIDI", "LZH", "JAVAS", "CSS", "FTP", "PDF", "CGI", "REF",
                          "FLASH"}) {
        if (name == n) {
            c.Log(" 展開対象外 : " + name);
            return false;
        }
    }
    return true;
}

bool IsNaibuLink(const TCrawlContext& c, const std::string& url) {
    // An address without http or https counts as inside, even "mailto:a@host"; HyoukaURL has its
    // own later rule for that one.
    if (!ContainsNoCase(url, "http://") && !ContainsNoCase(url, "https://")) return true;
    if (JLowerCase("http://" + GetURLHost(url)) == JLowerCase(c.LabelDomain)) return true;
    if (c.s.TansakuMode == 0 && ContainsNoCase(url, c.s.EditPath)) {
        c.Log("  基準パス OK ");
        return true;
    }
    c.Log(" NaibuLink: ◆◆外部リンク ");
    return false;
}

bool HyoukaURL(TCrawlContext& c, int row, const std::string& url, const std::string& fullName, std::string& name,
               int& index) {
    const std::string u = JLowerCase(url);
    StyleCheck(u, index, name);
    if (c.s.CheckTopPageOnly && row > 0 && (name == "HTML" || name == "CGI" || name.empty())) return false;
    if (!c.s.CheckCGITenkai && (name == "CGI" || name == "ENTRY")) return false;
    if (u.find("ftp:") != std::string::npos) {
        SetKind(7, name, index);
        return false;
    }
    if (c.s.TansakuMode == 0) {
        // An empty fullName contains nothing and is refused here; GetNextSiteURL relies on this
        // when a path could not be built.
        if (!ContainsNoCase(fullName, c.s.EditTarget)) {
            c.Log(" Not 内部リンク:" + fullName);
            return false;
        }
    } else if (!IsNaibuLink(c, url)) {
        c.Log(" Not NaibuLink :" + url);
        return false;
    }
    if (ContainsNoCase(u, c.s.EditJogai)) return false;
    if (u.find("mailto:") != std::string::npos) {
        SetKind(4, name, index);
        return false;
    }
    if (StartsWith(u, "#")) {
        SetKind(8, name, index);
        return false;
    }
    if (!c.s.CheckUrlOnly) return true;
    if (c.s.TansakuMode == 1) {
        // The folder's path keeps its case; the host does not.
        if (UrlCaseKey(url).find(UrlCaseKey(GetURLDir(c.s.EditStartURL)) + "/") != std::string::npos) return true;
        c.Log(" URL 下層以外(HyoukaURL(MlCommon)) " + u + "   <==  " + c.s.EditStartURL);
        return false;
    }
    return fullName.empty() || ContainsNoCase(fullName, c.glStartDir);
}

bool GetNextSiteURL(TCrawlContext& c, int slot, std::string& url, std::string& kind) {
    if (slot < 0 || slot >= kSlots) return false;
    std::vector<TResultRow>& rows = c.list.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TResultRow& r = rows[i];
        if (r[kColState] != kStWait) continue;
        // url is overwritten for rows that are then passed over, so it counts only when the result
        // is true.
        url = r[kColURL];
        if (url.find("///") != std::string::npos) {
            // Refused, not kept waiting: a waiting row keeps the crawl going.
            c.Log("▲ Invalid URL:" + url);
            r[kColState] = kStRefused;
            continue;
        }
        // A URL crawl checks a link without a kind too (the answer tells
        // whether it is a page).
        if ((r[kColComment].empty() && c.s.TansakuMode == 0) || !IsExpandable(c, r[kColComment])) {
            r[kColState] = kStRefused;
            continue;
        }
        std::string style;
        // A link from the host's root gets the host and goes to the slot without HyoukaURL's
        // rules, with an empty style.
        if (StartsWith(url, "/")) {
            url = "http://" + c.s.EditHost + url;
        } else {
            std::string full;
            if (c.s.TansakuMode == 0) {
                std::string message;
                // The row's own file (its folder part and name), so that a
                // page in the start folder lies below glStartDir.
                if (!SetFullPathFile(c.glStartDir, r[kColSaveName] + r[kColURL], c.glServerRoot, full, message)) {
                    c.Log(message);
                    full.clear();
                }
            }
            int index = 0;
            // An entry row does not pass through HyoukaURL, so the CGI setting and the folder rule
            // do not stop it here.
            if (r[kColComment] == "ENTRY") {
                style = "ENTRY";
            } else if (!HyoukaURL(c, static_cast<int>(i), url, full, style, index)) {
                // Only refusals by HyoukaURL raise the skip counter; the other refused rows just
                // change their state.
                r[kColState] = kStRefused;
                ++c.list.CtSkip;
                c.DisplaySiteStatus();
                continue;
            }
            // In a folder crawl the address column holds the bare file name and the save column
            // its folder: "sub/" and "b.htm" give "sub/b.htm". An address that itself contains "/"
            // is refused here.
            if (c.s.TansakuMode == 0) {
                if (r[kColComment] == "ENTRY") {
                    url = "http://" + c.s.EditHostRoot + "/bn/" + r[kColURL];
                } else if (r[kColURL].find('/') != std::string::npos) {
                    c.Log(" ◆◆対象外:" + r[kColURL]);
                    r[kColState] = kStRefused;
                    continue;
                } else {
                    url = r[kColSaveName] + r[kColURL];
                }
            }
        }
        TSlotState& t = c.th[slot];
        t.index = static_cast<int>(i);
        t.memo = -1;
        t.depth = StrToIntDef(r[kColDepth], 0);
        t.style = style;
        t.base.clear();
        r[kColState] = kStGetting;
        r[kColThread] = std::to_string(slot);
        kind = r[kColComment];
        return true;
    }
    c.Log(" False(GetNextURL)");
    return false;
}

std::string SaveRoot(const TCrawlContext& c) {
    // ".../Site" with the identifier "demo" gives ".../Site/demo", while ".../demo" stays. Final
    // slashes go first so that the last component can be compared; a lone "/" is kept.
    std::string dir = c.glSiteDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const std::string last = pfs::BaseName(dir);
    if (last == c.s.SiteId || last != "Site") return dir;
    // An identifier that is no bare name gives an empty root, on which PrepareSaveFile leaves the
    // page without a save name.
    if (!pfs::IsBareName(c.s.SiteId)) return std::string();
    return dir + "/" + c.s.SiteId;
}

bool PrepareSaveFile(TCrawlContext& c, const std::string& url, std::string& name) {
    name.clear();
    const std::string root = SaveRoot(c);
    if (root.empty() || root[0] != '/') {
        c.Log(" 保存フォルダーがありません: " + url);
        return true;
    }
    std::string u = url;
    if (u.find('/') != std::string::npos && u.back() == '/') u += "Index.html";
    const std::size_t scheme = FindCI("http://", u);
    if (!c.MakeDirOnce(root)) c.Log(" ERROR ************** CreateDir :" + root);
    if (scheme == std::string::npos) return true;
    std::string rest = u.substr(scheme + 7);
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return true;
    rest = rest.substr(slash + 1);
    // The query is cut off before the path is split, so a "/" in it makes no folder; it joins the
    // file name again below.
    const std::size_t q = rest.find('?');
    const std::string query = q == std::string::npos ? std::string() : rest.substr(q);
    std::string path = rest.substr(0, q);

    std::vector<std::string> parts;
    while (true) {
        const std::size_t s = path.find('/');
        parts.push_back(path.substr(0, s));
        if (s == std::string::npos) break;
        path = path.substr(s + 1);
    }
    const std::string rawFile = parts.back() + query;
    parts.pop_back();
    std::vector<std::string> folders;
    // Dropped components do not step up a level: "a/../../../x" ends as folder "a" and file "x".
    for (const std::string& p : parts) {
        const std::string f = CleanComponent(p);
        if (!f.empty()) folders.push_back(f);
    }
    std::string file = CleanComponent(rawFile);
    std::string user, entry;
    if (!folders.empty() && JLowerCase(folders[0]) == "bn" && rawFile.find('!') != std::string::npos &&
        FindCI("parm=", rawFile) != std::string::npos) {
        if (!EntryOfAddress(rawFile, user, entry)) {
            c.Log(" エントリ名が不正です: " + url);
            return true;
        }
        folders.resize(1);
        file = user + "!" + entry + ".htm";
    }
    // Tested before the loop below, so an address without a usable file name makes no folders
    // beneath the root.
    if (file.empty()) return true;

    std::string rel, dir = root;
    for (const std::string& f : folders) {
        dir += "/" + f;
        rel += f + "/";
        if (!c.MakeDirOnce(dir)) {
            c.Log(" ERROR ************** CreateDir :" + dir);
            return false;
        }
    }
    if (!IsInside(root, root + "/" + rel + file)) return true;
    name = rel + file;
    return true;
}

std::string ConvEntrySaveFile(TCrawlContext& c, const std::string& url) {
    std::string user, entry;
    if (!EntryOfAddress(url, user, entry)) {
        c.Log(" エントリ名が不正です: " + url);
        return std::string();
    }
    // Reached only with two bare names. A failed folder is logged and the name is returned all the
    // same.
    const std::string dir = c.s.EditTarget + "/_Ez";
    if (!c.MakeDirOnce(dir)) c.Log(" ERROR ************** CreateDir :" + dir);
    return "_Ez/" + user + "!" + entry + ".htm";
}
