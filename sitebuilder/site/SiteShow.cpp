/*
 * Works out what the tree views show, from the model and the node lists, without touching a
 * widget. A record number leads through GetHTMLFIleName and ResolveMember to a file, whose title
 * and date then fill the record or a list row. The functions that walk nodes go by position and
 * take a node's data as a record number, which they check against the model's count before using
 * it. Only GetHTMLInfo changes the model; the others read it or work on texts alone.
 */
#include "sitebuilder/site/SiteShow.h"

#include <cctype>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/SysRoot.h"
#include "shared/core/FileUtil.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/site/SiteServices.h"

namespace {

void Log(const TLogFn& log, const std::string& s) {
    if (log) log(s);
}

}  // namespace

bool GetHTMLFIleName(const TSiteModel& m, int a, int r, const std::string& rootPath, std::string& file,
                     std::string& message) {
    if (r < 0 || r >= m.Count(a)) {
        message = "Not Exists:";
        return false;
    }
    if (!ResolveMember(m.Rec(a, r), m.Roots(a, rootPath), file, message)) return false;
    // With "/" as the folder ResolveMember gives "//name"; this makes it "/name".
    NormalizePath(file);
    return true;
}

bool HyoujiHTMLFile(const TSiteModel& m, int a, int r, const std::string& rootPath, std::string& file,
                    std::string& message) {
    if (r < 0 || r >= m.Count(a)) {
        message = "Not Exists:";
        return false;
    }
    const TArCommon& rec = m.Rec(a, r);
    // A path wins over the user: a member with both goes through the resolver.
    if (rec.AcUser[0] && !rec.AcPath[0]) {
        std::string err;
        // Both texts become parts of the path below, so a user ".." would lead out of the User
        // folder.
        for (const char* n : {rec.AcUser, rec.AcName}) {
            if (!pfs::IsBareName(n, &err)) {
                message = std::string("Not Exists:") + n;
                return false;
            }
        }
        file = m.sysRoot + "/User/" + rec.AcUser + "/HTML/" + rec.AcName;
        return true;
    }
    return GetHTMLFIleName(m, a, r, rootPath, file, message);
}

bool UserImageDir(const std::string& sysRoot, const std::string& user, std::string& dir, std::string& message) {
    std::string err;
    // An empty system root is refused as well, since the path would otherwise start at "/User" of
    // the file system.
    if (sysRoot.empty() || !pfs::IsBareName(user, &err)) {
        message = "imageDir Blank:" + user;
        return false;
    }
    dir = UserFolder(sysRoot + "/User", user) + "/Images";
    return true;
}

bool GazouFile(const TSiteModel& m, int tag, int r, const std::string& rootPath, const std::string& user,
               const std::string& nodeText, const std::string& file, std::string& out, std::string& message) {
    // In these trees the record alone decides; user, nodeText and file are ignored.
    if (tag == 0 || tag == 5) return GetHTMLFIleName(m, GetSx(tag), r, rootPath, out, message);
    if (!file.empty()) {
        out = file;
    } else {
        std::string dir, err;
        if (!UserImageDir(m.sysRoot, user, dir, message)) return false;
        if (!pfs::IsBareName(nodeText, &err)) {
            message = "Not Exists:" + nodeText;
            return false;
        }
        out = dir + "/" + nodeText;
    }
    NormalizePath(out);
    return true;
}

void GetHTMLInfo(TSiteModel& m, int a, int r, const std::string& rootPath) {
    std::string file, message, title;
    TDateTime date = 0;
    if (GetHTMLFIleName(m, a, r, rootPath, file, message)) {
        GetHTMLTitle(file, title);
        GetFileDate(file, date);
    }
    // This runs for a refused path or an unreadable file too, with an empty title and date 0, so
    // the record is marked in either case.
    m.SetInfo(a, r, title, date);
}

std::string YmdText(TDateTime dt) { return dt == 0 ? std::string() : FormatDateTime("yyyy/mm/dd", dt); }

std::vector<TSozaiRow> SozaiIchiran(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, int p,
                                    const TSozaiFilter& f, const std::string& rootPath,
                                    const std::vector<std::string>& kindLabels, const TLogFn& log) {
    std::vector<TSozaiRow> rows;
    const TSiteRoots roots = m.Roots(a, rootPath);
    // Children follow their parent in tree order, so the walk can start right behind p.
    for (int k = p + 1; k < static_cast<int>(nodes.size()); ++k) {
        const TTreeNode& n = nodes[static_cast<std::size_t>(k)];
        // This test stands before the record check so that image-0 nodes are passed over without a
        // log line.
        if (n.image == 0) continue;
        if (!f.zenken && n.parent != p) continue;
        if (n.data < 0 || n.data >= m.Count(a)) {
            Log(log, " Error **** " + n.text);
            continue;
        }
        const TArCommon& r = m.Rec(a, n.data);
        // The range test also guards the six slots of f.kind. An AP folder, kind 8, drops out
        // here.
        if (r.AcExtent < 1 || r.AcExtent > 5 || !f.kind[r.AcExtent]) continue;
        TSozaiRow row;
        row.record = n.data;
        row.name = r.AcName;
        // Labels start at kind 1, so kind 2 reads kindLabels[1]; a label list that is too short
        // leaves the cell empty.
        if (r.AcExtent - 1 < static_cast<int>(kindLabels.size())) row.kind = kindLabels[r.AcExtent - 1];
        row.title = n.text;
        row.oyaNo = n.parent >= 0 ? std::to_string(n.parent) : std::string();
        row.folder = r.AcPath;
        row.no = std::to_string(k);
        std::string file, message;
        TDateTime date = 0;
        // With http set the disk is not touched. ResolveMember fills message only when it refuses
        // a path, so a file that does not exist gives a row with empty cells and no log line.
        if (!f.http && ResolveMember(r, roots, file, message) && GetFileDate(file, date)) {
            row.ymd = YmdText(date);
            // Adding 1023 rounds up: 2000 bytes give 3023 / 1024 = 2, and an empty file gives 0.
            row.sizeKB = std::to_string((FileSizeOf(file) + 1023) / 1024);
        } else if (!message.empty()) {
            Log(log, " Error **** " + message);
        }
        rows.push_back(row);
    }
    Log(log, "表示終了");
    return rows;
}

std::vector<TSozaiRow> APFolderRows(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, int p) {
    std::vector<TSozaiRow> rows;
    if (p < 0 || p >= static_cast<int>(nodes.size())) return rows;
    TSozaiRow head;
    head.name = nodes[static_cast<std::size_t>(p)].text;
    rows.push_back(head);
    for (int k = p + 1; k < static_cast<int>(nodes.size()); ++k) {
        const TTreeNode& n = nodes[static_cast<std::size_t>(k)];
        // Unlike SozaiIchiran, this skips a record number out of range without logging it.
        if (n.parent != p || n.image == 6 || n.image == 0 || n.data < 0 || n.data >= m.Count(a)) continue;
        const TArCommon& r = m.Rec(a, n.data);
        TSozaiRow row;
        row.record = n.data;
        row.name = r.AcName;
        row.title = r.AcTitle;
        // The date is the one held in the record; the disk is not asked.
        row.ymd = YmdText(r.AcYMD);
        rows.push_back(row);
    }
    return rows;
}

int SozaiCompare(const std::string& x, const std::string& y) {
    long long a = 0, b = 0;
    // Both texts must be integers: "9" comes before "10", but "9" against "10a" is compared as
    // text and comes after it.
    if (TryStrToInt64(x, a) && TryStrToInt64(y, b)) return a < b ? -1 : a > b ? 1 : 0;
    return x.compare(y) < 0 ? -1 : x == y ? 0 : 1;
}

void TSortState::Click(int col) {
    // The direction must be set before column is overwritten, since it depends on the old column.
    // Clicks on 5, 5 and 0 give ascending, descending, ascending.
    descending = col == column ? !descending : false;
    column = col;
}

TPopMenuDesign ChangePopMenuDesign(int tag, int image, int type, bool editorShown) {
    TPopMenuDesign d;
    // The editor item starts from its earlier state; the branches below can switch it on but not
    // off.
    d.editor = editorShown;
    if (tag == 3 || tag == 8) {
        d.newFolder = true;
        if (image == 0) {
            d.kanri = d.kanriChecked = true;
        } else if (image == 4) {
            d.kanri = d.ap = d.apChecked = true;
            d.wizard = d.wizardTarget = true;
        }
    }
    // This does not depend on the tag, so an entry in a link tree gets the wizard item without the
    // folder items.
    if (type == 3) {
        d.wizard = true;
        d.editor = true;
    }
    d.entry = type == 3;
    if (type == 1 || type == 4) d.editor = true;
    return d;
}

TResultTarget ResultTarget(const std::string& text) {
    TResultTarget t;
    if (text.empty()) return t;
    // This test comes first, so "A!B.dat" is a data file and not an entry page.
    if (text.find(".dat") != std::string::npos) {
        t.kind = TResultTarget::Data;
        t.path = DataFileName(text);
        return t;
    }
    const std::size_t bang = text.find('!');
    if (bang != std::string::npos) {
        // The static page of an entry: "<user>!<entry>.htm" as the last part.
        std::string name = text.substr(text.rfind('/') == std::string::npos ? 0 : text.rfind('/') + 1);
        const std::size_t b = name.find('!');
        if (b != std::string::npos) {
            const std::string user = name.substr(0, b), rest = name.substr(b + 1);
            const std::string entry = rest.substr(0, rest.find('.'));
            // If either name is refused, kind stays None and the text can still become a page or
            // an outside address below.
            if (pfs::IsBareName(user) && pfs::IsBareName(entry)) {
                t.kind = TResultTarget::Entry;
                t.user = user;
                t.entry = entry;
            }
        }
    }
    std::string path = text;
    if (path.compare(0, 7, "file://") == 0) path = path.substr(7);
    if (path.size() > 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == '|')
        path = path.substr(3);
    // An entry found in a local path gets its path here and keeps its kind; one found in an http
    // address keeps an empty path.
    if (!path.empty() && path[0] == '/' && path.find("://") == std::string::npos) {
        t.path = pfs::Normalize(path);
        if (t.kind == TResultTarget::None) t.kind = TResultTarget::Page;
    } else if (t.kind == TResultTarget::None && path.find("://") != std::string::npos) {
        t.kind = TResultTarget::Outside;
        t.path = text;
    }
    return t;
}

std::string DataFileName(const std::string& file) {
    const std::string base = pfs::BaseName(file);
    // The dot is looked for in the last part only, so "/a.b/Board" still becomes "/a.b/Board.dat".
    return base.find('.') == std::string::npos ? file + ".dat" : file;
}

bool CheckSeigousei(const TSiteModel& m, int a, const std::vector<TTreeNode>& nodes, std::string& message) {
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const TTreeNode& n = nodes[k];
        // A top node has parent -1, so the sign is tested before the parent is used as an index.
        if (n.parent < 0 || nodes[static_cast<std::size_t>(n.parent)].image != 6) continue;
        if (n.data < 0 || n.data >= m.Count(a)) continue;
        const std::string user = m.Rec(a, n.data).AcUser;
        const std::string& parent = nodes[static_cast<std::size_t>(n.parent)].text;
        if (user != parent) {
            message = "ユーザー不正 [" + std::to_string(k) + "]:" + user + " " + n.text + " parent:" + parent;
            return false;
        }
    }
    return true;
}
