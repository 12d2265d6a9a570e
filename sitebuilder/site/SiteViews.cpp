/*
 * Turns the site's records into flat lists for display: four tree builders and one row builder.
 * Each walks the record order given by the model and appends one node at a time, and a node names
 * its parent by position in the same vector. A parent therefore has to be appended before its
 * children, and nodes must not be reordered or removed afterwards. The data value of a node leads
 * back to the record it came from.
 */
#include "sitebuilder/site/SiteViews.h"

#include <cstdio>
#include <unordered_map>

#include "platform/fs/Fs.h"
#include "sitebuilder/site/SiteServices.h"

namespace {

// An empty std::function throws when called, so the test lets callers pass no log.
void Log(const TLogFn& log, const std::string& s) {
    if (log) log(s);
}

// Returns the new node's position, which the builders keep as the parent index for later children.
int Add(std::vector<TTreeNode>& nodes, int parent, const std::string& text, int image, int selected, int data) {
    nodes.push_back({parent, text, image, selected, data});
    return static_cast<int>(nodes.size()) - 1;
}

}  // namespace

// The comparison is exact and case-sensitive, so "jpeg" matches no branch and is shown even with
// image off.
bool TStyleFilter::IsStyleShown(const std::string& style) const {
    if (style == "HTML") return html;
    if (style == "JPEG" || style == "GIF" || style == "PNG") return image;
    if (style == "ENTRY") return entry;
    if (style == "DATA") return data;
    return true;
}

void TStyleFilter::SetKind(int kind, bool on) {
    switch (kind) {
        case 1: html = on; break;
        case 2: image = on; break;
        case 3: entry = on; break;
        case 4: data = on; break;
        default: break;
    }
}

std::vector<TTreeNode> LinkTreeNodes(const TSiteModel& m, int a, const TStyleFilter& f, const TLogFn& log) {
    std::vector<TTreeNode> nodes;
    if (m.Count(a) == 0) {
        Log(log, " exit");
        return nodes;
    }
    // Maps record index to node index. A filtered record keeps -1, which is also the top-level
    // parent: if record 4 is hidden, its child 5 reads node[4] == -1 and moves to the top level.
    std::vector<int> node(static_cast<std::size_t>(m.Count(a)), -1);
    for (int i : m.VisibleOrder(a)) {
        const TArCommon& r = m.Rec(a, i);
        // Handled before the style test, so the filter cannot remove the root.
        if (i == 0) {
            node[0] = Add(nodes, -1, r.AcTitle, 8, 9, 0);
            continue;
        }
        if (!f.IsStyleShown(r.AcComment)) {
            Log(log, std::string(" 対象外 : ") + r.AcComment);
            continue;
        }
        std::string text = r.AcTitle;
        // The mark is added only when the name stands in for a missing title; a titled HTML member
        // gets none.
        if (text.empty() && r.AcName[0]) {
            text = r.AcName;
            if (r.AcType == 1) text = (text.find("http://") != std::string::npos ? "▲" : "□") + text;
        }
        const int parent = r.AcOyaNo >= 0 ? node[static_cast<std::size_t>(r.AcOyaNo)] : -1;
        node[static_cast<std::size_t>(i)] = Add(nodes, parent, text, TypeImage(r.AcType), TypeSelectedImage(r.AcType), i);
    }
    return nodes;
}

std::vector<TTreeNode> KinouTreeNodes(const TSiteModel& m, int a) {
    std::vector<TTreeNode> nodes;
    std::vector<int> node(static_cast<std::size_t>(m.Count(a)), -1);
    for (int i : m.VisibleOrder(a)) {
        const TArCommon& r = m.Rec(a, i);
        const int parent = r.AcOyaNo >= 0 ? node[static_cast<std::size_t>(r.AcOyaNo)] : -1;
        node[static_cast<std::size_t>(i)] = Add(nodes, parent, r.AcName, TypeImage(r.AcType), TypeSelectedImage(r.AcType), i);
    }
    return nodes;
}

std::vector<TTreeNode> FolderTreeNodes(const TSiteModel& m, int a, const std::string& base, const TLogFn& log,
                                       const std::function<void()>& pump) {
    std::vector<TTreeNode> nodes;
    if (m.Count(a) == 0) return nodes;
    // A copy of the model's roots, so replacing the base affects only this call.
    TSiteRoots roots = m.Roots(a);
    roots.base = base;
    std::unordered_map<std::string, int> folderNode;  // AcPath of a folder record -> its node
    int rootNode = -1;
    for (int i : m.VisibleOrder(a)) {
        if (pump) pump();
        const TArCommon& r = m.Rec(a, i);
        if (i == 0) {
            rootNode = Add(nodes, -1, pfs::BaseName(pfs::Normalize(r.AcName)), TypeImage(0), TypeSelectedImage(0), 0);
            // The empty path stands for the root, so records lying directly in the site find it by
            // the same lookup as the others.
            folderNode[""] = rootNode;
            continue;
        }
        // A folder's own folder is its path without the last component.
        std::string folder = r.AcPath;
        // A folder record with path "a/b" looks up "a", and one with path "a" looks up the empty
        // path, the root. Any other record looks up its AcPath unchanged.
        if (r.AcFolder) folder = folder.find('/') == std::string::npos ? std::string() : pfs::DirName(folder);
        int parent = rootNode;
        auto found = folderNode.find(folder);
        if (found != folderNode.end()) {
            parent = found->second;
        } else {
            Log(log, " ERROR ****************** " + std::string(r.AcName));
        }
        std::string text = r.AcName;
        if (r.AcType == 1 && !r.AcINFO) {
            std::string file, message, title;
            // The order matters: ResolveMember supplies the file that GetHTMLTitle reads. If
            // either fails, the record's name stays as the text.
            if (ResolveMember(r, roots, file, message) && GetHTMLTitle(file, title)) text = title;
        }
        const int n = Add(nodes, parent, text, TypeImage(r.AcType), TypeSelectedImage(r.AcType), i);
        // emplace keeps an existing entry, so when two folder records share a path, later members
        // go under the first.
        if (r.AcFolder) folderNode.emplace(r.AcPath, n);
    }
    return nodes;
}

std::vector<TTreeNode> SozaiTreeNodes(const TSiteModel& m, int a, const TStyleFilter& f, const TLogFn& log) {
    std::vector<TTreeNode> nodes;
    // Slot 0 is unused, and -1 marks a group that was filtered out.
    int group[6] = {-1, -1, -1, -1, -1, -1};  // by type 1..5
    int first = -1;
    auto addGroup = [&](int type, const char* label, int image) {
        group[type] = Add(nodes, -1, label, image, image + 1, 0);
        // With HTML and images off but entries on, the entry group becomes first. The group of
        // type 5 is added unconditionally, so first is set before the records are walked.
        if (first < 0) first = group[type];
    };
    if (f.IsStyleShown("HTML")) addGroup(1, "HTML", 8);
    if (f.IsStyleShown("JPEG")) addGroup(2, "画像", 10);
    if (f.IsStyleShown("ENTRY")) addGroup(3, "エントリ", 6);
    if (f.IsStyleShown("DATA")) addGroup(4, "データ", 18);
    addGroup(5, "その他", 12);
    for (int i : m.VisibleOrder(a)) {
        if (i == 0) continue;
        const TArCommon& r = m.Rec(a, i);
        if (!f.IsStyleShown(r.AcComment)) {
            Log(log, std::string(" 対象外 : ") + r.AcComment);
            continue;
        }
        const int g = r.AcType >= 1 && r.AcType <= 5 ? group[r.AcType] : first;
        // Style and type are separate tests: a type 2 record with an unlisted style passes the
        // filter, yet is dropped here when images are off.
        if (g < 0) continue;  // its group is filtered out
        Add(nodes, g, r.AcTitle[0] ? r.AcTitle : r.AcName, TypeImage(r.AcType), TypeSelectedImage(r.AcType), i);
        // The second node carries the same record index, so one record can own two nodes.
        if (r.AcType == 1 && r.AcExtent == 3 && group[3] >= 0) {
            Log(log, "静的ＨＴＭＬはエントリとしても扱う");
            Add(nodes, group[3], r.AcTitle[0] ? r.AcTitle : r.AcName, TypeImage(3), TypeSelectedImage(3), i);
        }
    }
    return nodes;
}

std::vector<TModelRow> ModelListRows(const TSiteModel& m) {
    std::vector<TModelRow> rows;
    for (int a : {3, 8}) {
        const char* label = a == 3 ? "ひな型" : "モデル";
        for (int i : m.VisibleOrder(a)) {
            const TArCommon& r = m.Rec(a, i);
            if (r.AcType != 8) continue;
            char buf[256];
            // The widths are minimums counted in bytes: a 40-byte name is printed whole and pushes
            // the title right. snprintf cuts the row at 255 bytes.
            std::snprintf(buf, sizeof buf, "%-8s %-30s %-s", label, r.AcName, r.AcTitle);
            rows.push_back({buf, a, i});
        }
    }
    return rows;
}
