#pragma once
// The trees as lists of nodes, built from the records alone: what the
// frame's tree views show. Each builder walks the visible records (parents
// before children, siblings in order); a node's data is its record index
// (group nodes of the material tree carry 0).
#include <string>
#include <vector>

#include "sitebuilder/site/SiteModel.h"

struct TTreeNode {
    int parent = -1;  // index of the parent node in the list, -1 for the top level
    std::string text;
    int image = 0, selected = 0;
    int data = 0;
};

// The link style filter (the frame's "HTML", "画像", "エントリ", "データ").
struct TStyleFilter {
    bool html = true, image = false, entry = true, data = false;
    // "HTML" follows html; "JPEG", "GIF", "PNG" image; "ENTRY" entry; "DATA"
    // data; every other style (the empty one too) is shown.
    bool IsStyleShown(const std::string& style) const;
    // The flag of a file-kind check box (1 HTML, 2 画像, 3 エントリ, 4 データ;
    // 5 その他 and others filter no style).
    void SetKind(int kind, bool on);
};

// The link tree: the root (record 0's title, images 8/9), then each record
// whose style is shown under its parent's node (top level when the parent
// is not shown). An untitled member shows its name, an HTML one preceded by
// "▲" when the name holds "http://", else by "□". Empty without records.
std::vector<TTreeNode> LinkTreeNodes(const TSiteModel& m, int a, const TStyleFilter& f, const TLogFn& log = nullptr);

// The model tree: every record with its name and type's images.
std::vector<TTreeNode> KinouTreeNodes(const TSiteModel& m, int a);

// The folder tree of a folder site: each record under the node of its
// folder's record (the root when none is found); an HTML member without
// information shows its page's title when it has one. `pump`, when given,
// runs before every record (a page's title is read from its file).
std::vector<TTreeNode> FolderTreeNodes(const TSiteModel& m, int a, const std::string& base, const TLogFn& log = nullptr,
                                       const std::function<void()>& pump = nullptr);

// The material tree: groups "HTML", "画像", "エントリ", "データ" (each when its
// style is shown) and "その他" (always); members of types 1 to 5 under their
// group, others under the first group; an HTML member of kind 3 also under
// "エントリ".
std::vector<TTreeNode> SozaiTreeNodes(const TSiteModel& m, int a, const TStyleFilter& f, const TLogFn& log = nullptr);

// A row of the model list: "%-8s %-30s %-s" of the tree's label, the AP
// folder's name and title, with the array and record it came from.
struct TModelRow {
    std::string text;
    int array = 0, index = 0;
};
// The AP folders (type 8) of arrays 3 ("ひな型") and 8 ("モデル"), in order.
std::vector<TModelRow> ModelListRows(const TSiteModel& m);
