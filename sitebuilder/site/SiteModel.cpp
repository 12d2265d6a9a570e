/*
 * Keeps several site trees in memory and moves them between tree files, folder listings and each
 * other. Each array has a vector of records and one of child lists, where slot 0 lists the
 * top-level records and slot i + 1 the children of record i; AcOyaNo points back to the parent,
 * and both sides must agree. Deleting only marks a record, so indices stay valid during editing,
 * and marked records are left out on saving. Record 0 stands for the site itself, with the base
 * folder as its name.
 */
#include "sitebuilder/site/SiteModel.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/fs/Fs.h"
#include "shared/core/CompareText.h"
#include "shared/core/DateTime.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FileUtil.h"
#include "shared/core/TextUtil.h"

namespace {

bool ValidArray(int a) { return a >= 0 && a < kTreeArrays; }

// The first occurrence (without regard to case) of `root` as a whole folder
// in `line`: followed by "/", TAB or the end.
std::size_t FindRoot(const std::string& line, const std::string& root) {
    if (root.empty()) return std::string::npos;
    // The offset is found in the lower-cased copy but used on the original line, so JLowerCase has
    // to keep byte lengths. With root "/srv/sb", "/srv/sb2/x" is passed over because "2" follows
    // the match.
    const std::string low = JLowerCase(line), lowRoot = JLowerCase(root);
    std::size_t at = 0;
    while ((at = low.find(lowRoot, at)) != std::string::npos) {
        const std::size_t end = at + root.size();
        if (end == line.size() || line[end] == '/' || line[end] == '\t') return at;
        ++at;
    }
    return std::string::npos;
}

}  // namespace

// Tags 1 and 2 share array 0, tags 6 and 7 share array 5. Any other tag comes back unchanged, even
// one outside the arrays, so the result still has to pass ValidArray.
int GetSx(int tag) {
    if (tag == 1 || tag == 2) return 0;
    if (tag == 6 || tag == 7) return 5;
    return tag;
}

TSiteModel::TSiteModel() {
    // Slot 0 must exist even in an empty tree, because kids always has one more entry than rec.
    for (TArray& t : arr_) t.kids.assign(1, {});
}

bool TSiteModel::Valid(int a, int i) const {
    return ValidArray(a) && i >= 0 && i < static_cast<int>(arr_[a].rec.size());
}

int TSiteModel::Count(int a) const { return ValidArray(a) ? static_cast<int>(arr_[a].rec.size()) : 0; }

const TArCommon& TSiteModel::Rec(int a, int i) const { return arr_[a].rec.at(static_cast<std::size_t>(i)); }

bool TSiteModel::Changed(int a) const { return ValidArray(a) && arr_[a].changed; }
void TSiteModel::SetChanged(int a, bool changed) {
    if (ValidArray(a)) arr_[a].changed = changed;
}

const std::vector<int>& TSiteModel::Children(int a, int i) const {
    static const std::vector<int> none;
    if (!ValidArray(a) || i < -1 || i >= Count(a)) return none;
    return arr_[a].kids[static_cast<std::size_t>(i + 1)];
}

// True when the record or one of its ancestors is marked, since Delete does not mark descendants.
// The number of steps is limited by the record count, so a ring of parents cannot hang the walk.
bool TSiteModel::IsHidden(int a, int i) const {
    for (int guard = 0; Valid(a, i) && guard <= Count(a); ++guard) {
        if (arr_[a].rec[i].AcSakujo) return true;
        i = arr_[a].rec[i].AcOyaNo;
    }
    return false;
}

// Walks depth first with its own stack; lists are pushed in reverse so that the first child is
// popped first. A marked record is dropped together with everything below it.
std::vector<int> TSiteModel::VisibleOrder(int a) const {
    std::vector<int> order;
    if (!ValidArray(a)) return order;
    std::vector<int> stack;
    const std::vector<int>& tops = arr_[a].kids[0];
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (arr_[a].rec[i].AcSakujo) continue;
        order.push_back(i);
        const std::vector<int>& kids = arr_[a].kids[i + 1];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

TSiteRoots TSiteModel::Roots(int a, const std::string& siteRoot) const {
    TSiteRoots r;
    r.sysRoot = sysRoot;
    if (Count(a) > 0) r.base = Rec(a, 0).AcName;
    r.siteRoot = siteRoot;
    return r;
}

void TSiteModel::Clear(int a) {
    if (!ValidArray(a)) return;
    arr_[a].rec.clear();
    arr_[a].kids.assign(1, {});
    arr_[a].changed = true;
}

// For the two child modes anchor is the new parent, -1 meaning top level; for the others it is a
// sibling whose parent is used. kBefore without an anchor, and a mode not named here, insert at
// the front. The record must not stand in a child list already.
void TSiteModel::Attach(int a, int i, int mode, int anchor) {
    TArray& t = arr_[a];
    int parent = anchor;
    if (mode != kLastChild && mode != kFirstChild) parent = anchor >= 0 ? t.rec[anchor].AcOyaNo : -1;
    std::vector<int>& list = t.kids[static_cast<std::size_t>(parent + 1)];
    if (mode == kLastChild || mode == kLastSibling) {
        list.push_back(i);
    } else if (mode == kBefore && anchor >= 0) {
        list.insert(std::find(list.begin(), list.end(), anchor), i);
    } else {
        list.insert(list.begin(), i);
    }
    t.rec[i].AcOyaNo = parent;
    t.changed = true;
}

// Finds the list through the old AcOyaNo, so it has to run before Attach overwrites that field.
void TSiteModel::Detach(int a, int i) {
    std::vector<int>& list = arr_[a].kids[static_cast<std::size_t>(arr_[a].rec[i].AcOyaNo + 1)];
    list.erase(std::remove(list.begin(), list.end(), i), list.end());
}

bool TSiteModel::InSubtree(int a, int root, int i) const {
    for (int guard = 0; Valid(a, i) && guard <= Count(a); ++guard) {
        if (i == root) return true;
        i = arr_[a].rec[i].AcOyaNo;
    }
    return false;
}

// The new index is the old size; rec and kids grow together before Attach uses both. Returns -1
// and adds nothing when the array or anchor does not exist.
int TSiteModel::AddAt(int a, TArCommon rec, int mode, int anchor) {
    if (!ValidArray(a) || anchor < -1 || anchor >= Count(a)) return -1;
    TArray& t = arr_[a];
    const int i = static_cast<int>(t.rec.size());
    t.rec.push_back(rec);
    t.kids.emplace_back();
    Attach(a, i, mode, anchor);
    return i;
}

bool TSiteModel::Move(int a, int i, int mode, int anchor, std::string& message) {
    if (!Valid(a, i) || i == 0 || anchor < -1 || anchor >= Count(a)) {
        message = "移動できません";
        return false;
    }
    // An anchor inside the moved branch would close a ring cut off from the top level. The record
    // itself as anchor is refused by the same test.
    if (anchor >= 0 && InSubtree(a, i, anchor)) {
        message = "自分の下へは移動できません";
        return false;
    }
    Detach(a, i);
    Attach(a, i, mode, anchor);
    return true;
}

bool TSiteModel::Delete(int a, int i) {
    if (!Valid(a, i) || i == 0) return false;
    // Only the mark is set. The record keeps its place and index, so the AcOyaNo of its children
    // and indices held elsewhere stay right.
    arr_[a].rec[i].AcSakujo = 1;
    arr_[a].changed = true;
    return true;
}

bool TSiteModel::OneUp(int a, int i) {
    if (!Valid(a, i)) return false;
    std::vector<int>& list = arr_[a].kids[static_cast<std::size_t>(arr_[a].rec[i].AcOyaNo + 1)];
    auto it = std::find(list.begin(), list.end(), i);
    // The nearest sibling before it that is shown.
    auto prev = it;
    while (prev != list.begin()) {
        --prev;
        if (!arr_[a].rec[*prev].AcSakujo) {
            // Hidden siblings in between keep their places: with A, hidden B and C, moving C up
            // gives C, B, A.
            std::iter_swap(prev, it);
            arr_[a].changed = true;
            return true;
        }
    }
    return false;
}

void TSiteModel::SetInfo(int a, int i, const std::string& title, TDateTime ymd) {
    if (!Valid(a, i)) return;
    TArCommon& r = arr_[a].rec[i];
    StrToFixedBuf(title, r.AcTitle);
    if (ymd != 0) r.AcYMD = ymd;
    r.AcINFO = 1;
}

// Takes over the descriptive fields only. AcOyaNo, AcSakujo, AcRenban and AcYMD stay, so the
// record keeps its place in the tree.
void TSiteModel::SetAttributes(int a, int i, const TArCommon& from) {
    if (!Valid(a, i)) return;
    TArCommon& r = arr_[a].rec[i];
    r.AcType = from.AcType;
    r.AcExtent = from.AcExtent;
    r.AcFolder = from.AcType == 0 || from.AcType == 7 || from.AcType == 8 ? 1 : r.AcFolder;
    std::memcpy(r.AcUser, from.AcUser, sizeof r.AcUser);
    std::memcpy(r.AcName, from.AcName, sizeof r.AcName);
    std::memcpy(r.AcPath, from.AcPath, sizeof r.AcPath);
    std::memcpy(r.AcTitle, from.AcTitle, sizeof r.AcTitle);
    std::memcpy(r.AcComment, from.AcComment, sizeof r.AcComment);
    std::memcpy(r.AcPage, from.AcPage, sizeof r.AcPage);
    arr_[a].changed = true;
}

TArCommon TSiteModel::GenerateNewRecord(int type, const std::string& name) const {
    TArCommon r = ZeroRecord();
    r.AcFolder = type == 0 || type == 7 || type == 8;
    r.AcType = type;
    r.AcYMD = Now();
    StrToFixedBuf(name, r.AcName);
    return r;
}

int TSiteModel::AddSozaiRecord(int tag, int parent, int type, const std::string& path, const std::string& comment,
                               const std::string& title, const std::string& name, const std::string& user,
                               int mode) {
    if (name.empty()) return -1;
    const int a = GetSx(tag);
    TArCommon r = ZeroRecord();
    r.AcType = r.AcExtent = type;
    r.AcRenban = Count(a);
    StrToFixedBuf(user, r.AcUser);
    StrToFixedBuf(name, r.AcName);
    StrToFixedBuf(title, r.AcTitle);
    StrToFixedBuf(comment, r.AcComment);
    // Only type 1 stores a path; for other types the argument is ignored. An empty one becomes the
    // user's HTML folder, written with the root mark instead of the real root.
    if (type == 1) StrToFixedBuf(path.empty() ? std::string(kSysRootMark) + "/User/" + user + "/HTML" : path, r.AcPath);
    return AddAt(a, r, mode, parent);
}

void TSiteModel::AddDataRecord(int tag, int parent, const std::string& user, const std::vector<std::string>& names) {
    const int a = GetSx(tag);
    for (const std::string& n : names) {
        TArCommon r = ZeroRecord();
        r.AcType = r.AcExtent = 4;
        r.AcINFO = 1;
        r.AcRenban = Count(a);
        StrToFixedBuf(user, r.AcUser);
        StrToFixedBuf(std::string(kSysRootMark) + "/User/" + user + "/Data", r.AcPath);
        StrToFixedBuf(n, r.AcName);
        AddAt(a, r, kLastChild, parent);
    }
}

bool TSiteModel::CopyRecord(bool reown, int sa, int si, int ta, TArCommon& out, std::string& message) {
    const TArCommon& src = Rec(sa, si);
    out = src;
    out.AcSakujo = 0;
    // With reown set, a type 3 record of another user brings its files along. CopyEntry needs the
    // old owner, so AcUser changes only after it has succeeded.
    if (reown && out.AcType == 3 && user != out.AcUser) {
        Log(" エントリコピー -> " + user);
        bool replace = false;
        for (const char* e : {".ext", ".ent", ".ess"}) {
            if (pfs::Exists(GetEntryFileName(user, out.AcName, e))) {
                // Asked once for the whole entry, at the first of its files that exists. Without a
                // confirmReplace function the copy is refused.
                if (!confirmReplace || !confirmReplace(user, out.AcName)) {
                    message = "コピー先のエントリがあります: " + user + " / " + out.AcName;
                    return false;
                }
                replace = true;
                break;
            }
        }
        if (CopyEntry(out.AcUser, out.AcName, user, message, std::string(), replace)) {
            StrToFixedBuf(user, out.AcUser);
        } else {
            return false;
        }
    }
    // A path that names a folder below the source's base is stored anew for
    // the target's base; an HTML member without a path lies in the source's
    // base folder.
    std::string path = src.AcPath;
    const bool relative = path.find("://") == std::string::npos && (path.empty() || path[0] != '/') &&
                          path.compare(0, std::string(kSysRootMark).size(), kSysRootMark) != 0;
    // A non-empty relative path changes only between different arrays, as within one array the
    // base is the same. An empty path is worked out just for type 1, and then also within one
    // array.
    if (relative && (sa != ta || (path.empty() && src.AcType == 1)) && (!path.empty() || src.AcType == 1)) {
        std::string folder;
        if (!ResolveSitePath(path, Roots(sa), folder, message)) return false;
        if (!StoreFolderPath(folder, Roots(ta), path, message)) return false;
        StrToFixedBuf(path, out.AcPath);
    }
    // The static page of an entry (saved by a crawl below "bn") is the entry.
    const std::string name = out.AcName;
    const std::size_t bang = name.find('!');
    // For example "abc!top.html" below "bn" becomes a type 3 record with AcUser "abc" and AcName
    // "top". The test reads src, because out.AcPath may just have been rewritten.
    if (bang != std::string::npos && (std::strncmp(src.AcPath, "bn", 2) == 0 || std::strncmp(src.AcPath, "BN", 2) == 0)) {
        Log("静的ＨＴＭＬはエントリとしてコピー");
        StrToFixedBuf(name.substr(0, bang), out.AcUser);
        const std::string rest = name.substr(bang + 1);
        StrToFixedBuf(rest.substr(0, rest.find('.')), out.AcName);
        out.AcType = 3;
    }
    return true;
}

// Returns the index of the copied root, or -1 when the root itself fails. A failing descendant is
// logged and skipped with its branch and can leave its text in message, so the index tells the
// outcome.
int TSiteModel::CopySubtree(int sa, int si, int ta, int mode, int anchor, bool reown, std::string& message) {
    if (!Valid(sa, si) || IsHidden(sa, si) || !ValidArray(ta) || anchor < -1 || anchor >= Count(ta)) {
        message = "コピーできません";
        return -1;
    }
    // The subtree as it stands before anything is added.
    std::vector<std::pair<int, int>> items;  // (record, index of its parent in items)
    // Breadth first, so a parent stands before its children and made[p] is settled when they are
    // reached. Collecting first also keeps a branch copied into itself from growing without end.
    items.push_back({si, -1});
    for (std::size_t k = 0; k < items.size(); ++k)
        for (int c : Children(sa, items[k].first))
            if (!Rec(sa, c).AcSakujo) items.push_back({c, static_cast<int>(k)});
    std::vector<int> made(items.size(), -1);
    for (std::size_t k = 0; k < items.size(); ++k) {
        TArCommon r;
        if (!CopyRecord(reown, sa, items[k].first, ta, r, message)) {
            if (k == 0) return -1;
            Log(message);
            continue;
        }
        const int p = items[k].second;
        if (p >= 0 && made[p] < 0) continue;  // its parent was not copied
        made[k] = k == 0 ? AddAt(ta, r, mode, anchor) : AddAt(ta, r, kLastChild, made[p]);
    }
    return made[0];
}

// Arrays 3 and 8 have fixed file names; the others use the title of record 0, so "shop" gives
// "shop_0.tre" in the Site folder. An empty result means there is no usable name.
std::string TSiteModel::TreeFilePath(int a) const {
    if (!ValidArray(a) || pbUserDir.empty()) return std::string();
    if (a == 3 || a == 8) return pbUserDir + "/Site/SiteKinou_" + std::to_string(a) + ".tre";
    if (Count(a) == 0) return std::string();
    const std::string id = Rec(a, 0).AcTitle;
    if (!pfs::IsBareName(id)) return std::string();
    return pbUserDir + "/Site/" + id + "_0.tre";
}

// Remembers the time and size of the file as this model last read or wrote it. If Stat fails,
// stamped becomes false and SaveTreeRecord skips its comparison.
void TSiteModel::Stamp(int a, const std::string& path) {
    pfs::FileInfo info;
    TArray& t = arr_[a];
    t.stamped = pfs::Stat(path, info);
    t.mtime = info.mtime;
    t.nsec = info.mtimeNsec;
    t.size = info.size;
}

TSaveResult TSiteModel::SaveTreeRecord(int tag, std::string& message, bool overwriteChanged) {
    const int a = GetSx(tag);
    if (!ValidArray(a) || Count(a) == 0) {
        message = "保存するサイトがありません";
        return TSaveResult::Failed;
    }
    const std::string path = TreeFilePath(a);
    if (path.empty()) {
        message = "サイト識別子が正しくありません: " + std::string(Rec(a, 0).AcTitle);
        return TSaveResult::Failed;
    }
    TArray& t = arr_[a];
    pfs::FileInfo info;
    if (!overwriteChanged && t.stamped && pfs::Stat(path, info) &&
        (info.mtime != t.mtime || info.mtimeNsec != t.nsec || info.size != t.size)) {
        message = "ファイルが他で変更されています: " + path;
        return TSaveResult::ChangedOnDisk;
    }
    std::string data, line, why;
    data.reserve(t.rec.size() * 96);
    // Positions count written lines, not record indices, so records left out make no gaps. If
    // record 1 is hidden and record 2 comes next, record 2 gets position 1.
    int written = 0;
    // Record 0 first, then every top-level subtree in order.
    std::vector<std::pair<int, int>> stack;  // (record, position of its written ancestor)
    const std::vector<int>& tops = t.kids[0];
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (*it != 0) stack.push_back({*it, -1});
    stack.push_back({0, -1});
    while (!stack.empty()) {
        const auto [i, parentPos] = stack.back();
        stack.pop_back();
        const TArCommon& r = t.rec[i];
        if (r.AcSakujo) continue;
        // A record that is not written hands on its parent's position, so its children are
        // attached to the nearest written ancestor.
        int myPos = parentPos;
        if (i == 0 || r.AcType != 0 || r.AcName[0] != '\0') {
            bool ok;
            if (written == 0) {
                ok = FormatTreeLine(r, written, parentPos, line, why);
                // Only the first line has the real root replaced by the mark. ReadSiteList puts
                // its own sysRoot back, so the file can be used under another root folder.
                const std::size_t at = ok ? FindRoot(line, sysRoot) : std::string::npos;
                if (at != std::string::npos) line.replace(at, sysRoot.size(), kSysRootMark);
                if (ok) data += line + "\r\n";
            } else {
                ok = AppendTreeLine(data, r, written, parentPos, why);
            }
            if (ok) {
                myPos = written++;
            } else if (i == 0) {
                message = "INVALID " + why;
                return TSaveResult::Failed;
            } else {
                Log("INVALID " + why);
            }
        }
        const std::vector<int>& kids = t.kids[i + 1];
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, myPos});
    }
    std::string err;
    pfs::MakeDirs(pfs::DirName(path));
    if (!pfs::WriteFileAtomic(path, data, &err)) {
        message = "Cannot Write " + path;
        return TSaveResult::Failed;
    }
    // Without a new stamp the next save would take this write for a change made by others.
    Stamp(a, path);
    message = "保存完了 " + path;
    return TSaveResult::Saved;
}

bool TSiteModel::ReadSiteList(int tag, const std::string& name, bool plainName, std::string& base,
                              std::string& message) {
    const int a = GetSx(tag);
    std::string err;
    if (!ValidArray(a) || !pfs::IsBareName(name, &err) || pbUserDir.empty()) {
        message = "Not Found:" + name;
        return false;
    }
    const std::string path = pbUserDir + "/Site/" + name + (plainName ? ".tre" : "_0.tre");
    if (!pfs::IsFile(path)) {
        message = "Not Found:" + path;
        return false;
    }
    std::string data;
    if (!pfs::ReadFile(path, data)) {
        message = "Cannot Read " + path;
        return false;
    }
    // The tree is built in this local and moved into the array only at the end, so an unreadable
    // or empty file leaves the loaded tree as it was.
    TArray t;
    std::size_t lines = 1;
    // Counting line feeds gives an upper bound: two lines that both end in LF count as 3. Sizing
    // once spares the vector from growing during the parse.
    for (const char* p = data.data(); (p = static_cast<const char*>(std::memchr(p, '\n', data.data() + data.size() - p)));
         ++p)
        ++lines;
    // Every record zero-filled at once; parsed in place; cut to the lines read.
    t.rec.resize(lines);
    std::memset(static_cast<void*>(t.rec.data()), 0, lines * sizeof(TArCommon));
    std::size_t count = 0;
    t.kids.reserve(lines + 1);
    t.kids.assign(1, {});
    // The record of each position: positions count lines, so most stand in
    // `dense`; others (a file with gaps or large numbers) in `sparse`.
    std::vector<int> dense(lines, -1);
    std::unordered_map<int, int> sparse;
    const auto recordAt = [&](int p) {
        if (static_cast<std::size_t>(p) < dense.size()) return dense[static_cast<std::size_t>(p)];
        const auto found = sparse.find(p);
        return found == sparse.end() ? -1 : found->second;
    };
    std::string first;
    for (std::size_t from = 0; from < data.size();) {
        // The lines of SplitLines: up to LF, without a CR before it.
        std::size_t end = data.find('\n', from);
        if (end == std::string::npos) end = data.size();
        std::string_view line(data.data() + from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const int i = static_cast<int>(count);
        if (i == 0) {
            first.assign(line);
            // Undoes the replacement made on saving, so the name of record 0, handed back as base,
            // holds a real folder.
            const std::size_t at = JLowerCase(first).find("$sysroot");
            if (at != std::string::npos) first.replace(at, std::string(kSysRootMark).size(), sysRoot);
            line = first;
        }
        TArCommon& r = t.rec[count++];
        int pos = -1, parentPos = -1;
        if (!ParseTreeLine(line, r, pos, parentPos, true)) Log("エラー:" + std::string(line));
        int parent = -1;
        // The parent is looked up before this line's own position is entered, so it always has a
        // smaller index and no ring can arise. An unknown parent puts the record below record 0;
        // the first record is always top level.
        if (i > 0 && parentPos >= 0) {
            parent = recordAt(parentPos);
            if (parent < 0) {
                Log(" 親なし: " + std::string(line));
                parent = 0;
            }
        }
        if (pos >= 0) {
            // In a file of three lines each ending in LF, dense covers positions 0 to 3, and a
            // position 7 goes to sparse. A repeated position means the later line from then on.
            if (static_cast<std::size_t>(pos) < dense.size()) dense[static_cast<std::size_t>(pos)] = i;
            else sparse[pos] = i;
        }
        r.AcOyaNo = parent;
        t.kids.emplace_back();
        t.kids[static_cast<std::size_t>(parent + 1)].push_back(i);
    }
    t.rec.resize(count);
    message = "読込完了 " + path + " :" + std::to_string(t.rec.size()) + "件";
    if (t.rec.empty()) return false;
    arr_[a] = std::move(t);
    // Has to follow the move, which replaces the stamp fields as well.
    Stamp(a, path);
    base = Rec(a, 0).AcName;
    return true;
}

bool TSiteModel::CopyEntry(const std::string& fromUser, const std::string& entry, const std::string& newUser,
                           std::string& message, const std::string& newEntry, bool replace) {
    const std::string to = newEntry.empty() ? entry : newEntry;
    std::string err;
    for (const std::string* n : {&fromUser, &entry, &newUser, &to}) {
        if (!pfs::IsBareName(*n, &err)) {
            message = "名前が正しくありません: " + *n + " (" + err + ")";
            return false;
        }
    }
    if (fromUser == newUser && entry == to) {
        message = "コピー不可";
        return false;
    }
    const char* const exts[3] = {".ext", ".ent", ".ess"};
    if (!replace) {
        for (const char* e : exts) {
            if (pfs::Exists(GetEntryFileName(newUser, to, e))) {
                message = "コピー先のエントリがあります: " + newUser + " / " + to;
                return false;
            }
        }
    }
    const std::string dir = pfs::DirName(GetEntryFileName(newUser, to, ".ext"));
    if (dir.empty()) {
        message = "ユーザーディレクトリが設定されていません";
        return false;
    }
    if (!pfs::MakeDirs(dir, &err)) Log("Error CreateDir " + dir);
    bool ok = true;
    // The loop goes on after a failed copy, so false can leave some of the three files copied, and
    // message names the last failure.
    for (const char* e : exts) {
        const std::string s = GetEntryFileName(fromUser, entry, e), d = GetEntryFileName(newUser, to, e);
        Log("From:" + s);
        Log("==> :" + d);
        if (!pfs::CopyFile(s, d, &err)) {
            Log("ERROR " + s + "  " + d);
            message = "ERROR " + s + "  " + d;
            ok = false;
        }
    }
    if (ok) message = "エントリ　コピー完了  " + newUser + " / " + to;
    return ok;
}

// Expects the base folder in list[0] and each folder, marked by a trailing "/", before its
// contents. With base "/srv/site", the line "/srv/site/img/a.png" gives rel "img/a.png", relFolder
// "img" and name "a.png".
void TSiteModel::SiteListToArRecord(int a, const std::vector<std::string>& list, const std::string& base,
                                    const std::string& identifier, const TSozaiKinds& kinds,
                                    const std::function<void()>& pump) {
    if (!ValidArray(a)) return;
    TArray& t = arr_[a];
    t.rec.clear();
    t.kids.assign(1, {});
    // The new content does not come from the tree file, so the next save must not be compared with
    // an earlier stamp.
    t.stamped = false;
    const std::string root = pfs::Normalize(base);
    std::unordered_map<std::string, int> folders;  // relative folder -> record
    for (std::size_t line = 0; line < list.size(); ++line) {
        if (pump && line % 64 == 63) pump();
        std::string p = list[line];
        const bool folder = !p.empty() && p.back() == '/';
        if (folder) p.pop_back();
        std::string rel;
        if (line > 0) {
            if (p.size() <= root.size() || p.compare(0, root.size(), root) != 0 || p[root.size()] != '/') {
                Log(" 対象外 : " + list[line]);
                continue;
            }
            rel = p.substr(root.size() + 1);
        }
        // The first record keeps the full folder path as its name, which Roots hands out as the
        // base.
        const std::string name = line == 0 ? p : pfs::BaseName(p);
        if (HasLineBreak(rel)) {
            Log(" TAB/改行を含む名前は登録しません: " + list[line]);
            continue;
        }
        const std::string relFolder = rel.find('/') == std::string::npos ? std::string() : pfs::DirName(rel);
        // The limit counts bytes and 80 itself passes; the base path on the first line is not held
        // to it.
        if ((folder ? rel : relFolder).size() > 80 || (line > 0 && name.size() > 80)) {
            Log(" 長すぎるパスは登録しません: " + list[line]);
            continue;
        }
        TArCommon r = ZeroRecord();
        r.AcFolder = folder;
        if (!folder) {
            // The last dot decides: "a.tar.gz" is looked up as ".gz", and a name without a dot
            // gets kind 0.
            const std::size_t dot = name.rfind('.');
            r.AcExtent = r.AcType = kinds.GetICNType(dot == std::string::npos ? std::string() : name.substr(dot), log);
        }
        r.AcRenban = static_cast<int>(line);
        StrToFixedBuf(name, r.AcName);
        StrToFixedBuf(folder ? rel : relFolder, r.AcPath);
        int parent = -1;
        if (line > 0) {
            auto f = folders.find(relFolder);
            // An item whose folder was not listed before it goes directly below the base record.
            parent = f != folders.end() ? f->second : (t.rec.empty() ? -1 : 0);
        } else {
            r.AcType = 0;
            StrToFixedBuf(identifier, r.AcTitle);
        }
        r.AcOyaNo = parent;
        const int i = static_cast<int>(t.rec.size());
        t.rec.push_back(r);
        t.kids.emplace_back();
        t.kids[static_cast<std::size_t>(parent + 1)].push_back(i);
        if (folder) folders[line == 0 ? std::string() : rel] = i;
    }
    t.changed = true;
    Log(" End(SiteListToArRecord  glRec[" + std::to_string(a) + "]:" + std::to_string(t.rec.size()));
}

// Fills root and list from the disk without touching a model, so a tree can stay in use until the
// listing is complete. The list is emptied even when the folder is missing.
bool ListFolderSite(const std::string& base, const TSozaiKinds& kinds, std::string& root,
                    std::vector<std::string>& list, std::string& message,
                    const std::function<void()>& pump) {
    root = pfs::Normalize(base);
    list.clear();
    if (root.empty() || root[0] != '/' || !pfs::IsDir(root)) {
        message = "フォルダーがありません: " + base;
        return false;
    }
    // Without kinds no file is listed: an extension no name can have keeps
    // FindFiles from listing every entry.
    const std::vector<std::string> exts = kinds.extents.empty() ? std::vector<std::string>{"/"} : kinds.extents;
    list.push_back(root + "/");
    int count = 0;
    FindFiles(true, true, root + "/*.*", "", exts, count, list, pump);
    return true;
}

std::string FolderSiteMessage(const std::string& root, int count) {
    return "読込完了 " + root + " :" + std::to_string(count) + "件";
}

// The array is replaced only after the folder has been listed, so a missing folder leaves it
// alone. The count in message is taken from the records: it includes the base and leaves out
// skipped lines.
bool TSiteModel::ScanFolderSite(int a, const std::string& base, const std::string& identifier,
                                const TSozaiKinds& kinds, std::string& message) {
    std::string root;
    std::vector<std::string> list;
    if (!ListFolderSite(base, kinds, root, list, message)) return false;
    SiteListToArRecord(a, list, root, identifier, kinds);
    message = FolderSiteMessage(root, Count(a));
    return true;
}
