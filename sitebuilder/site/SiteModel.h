#pragma once
// The site trees without a display: ten arrays of member records (one per
// tree tag, shared as GetSx says), their tree files and the operations on
// members. The records are the truth: `AcOyaNo` is always the index of the
// parent record in the same array (-1: top level), each array keeps the
// order of siblings, and a deleted record keeps its slot and hides its
// subtree. Views are built from here and never read back.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "shared/core/TreeLine.h"
#include "sitebuilder/site/SiteKinds.h"
#include "sitebuilder/site/SitePath.h"

constexpr int kTreeArrays = 10;

// The record array a tree tag uses: tags 1 and 2 use 0, 6 and 7 use 5, every
// other tag its own number.
int GetSx(int tag);

// Where to add a record or move one, relative to an anchor record (the
// modes of MakeTree): last child of the anchor (top level when the anchor is
// -1), first child, the sibling before the anchor, the last sibling, the
// first sibling.
enum TAddMode : int { kLastChild = 0, kFirstChild = 1, kBefore = 2, kLastSibling = 3, kFirstSibling = 4 };

enum class TSaveResult { Saved, Failed, ChangedOnDisk };

class TSiteModel {
public:
    // The system root, the current user's folder (pbUserDir: tree files lie
    // in its Site folder) and the current user.
    std::string sysRoot, pbUserDir, user;
    TLogFn log;
    // Asked before a copy for the current user replaces an entry of the same
    // name ("エントリ上書き"); without it such a copy is refused.
    std::function<bool(const std::string& user, const std::string& entry)> confirmReplace;

    TSiteModel();

    // ---- Reading the arrays ----
    int Count(int a) const;  // glRec
    const TArCommon& Rec(int a, int i) const;
    bool Changed(int a) const;
    void SetChanged(int a, bool changed);
    // The children of record `i` (-1: the top level) in sibling order, deleted
    // ones included.
    const std::vector<int>& Children(int a, int i) const;
    // Deleted, or below a deleted record.
    bool IsHidden(int a, int i) const;
    // Every record not hidden, parents before children, siblings in order.
    std::vector<int> VisibleOrder(int a) const;
    // The roots by which the array's paths resolve (base: record 0's name).
    TSiteRoots Roots(int a, const std::string& siteRoot = std::string()) const;

    // ---- Changes (each sets the array's changed flag) ----
    void Clear(int a);
    // Adds `rec` as told by `mode` and `anchor`; its `AcOyaNo` becomes the new
    // parent. The new index, or -1 for an anchor that is no record.
    int AddAt(int a, TArCommon rec, int mode, int anchor);
    // Moves a record with its subtree; refused for record 0 and for an anchor
    // inside the subtree.
    bool Move(int a, int i, int mode, int anchor, std::string& message);
    // Copies a visible record with its visible subtree (CopyRecord for each);
    // the new index of the copy, or -1 with a message.
    int CopySubtree(int sa, int si, int ta, int mode, int anchor, bool reown, std::string& message);
    // Marks the record deleted (its subtree is hidden); not record 0.
    bool Delete(int a, int i);
    // Swaps the record with the sibling before it.
    bool OneUp(int a, int i);
    // The information read from a member's file: its title (cut to 48
    // bytes), its date unless 0, and the information flag. Not a change of
    // the tree.
    void SetInfo(int a, int i, const std::string& title, TDateTime ymd);
    // The member's attributes from an edited copy: type, kind, user, name,
    // path, title, comment and page (its place in the tree stays); a change.
    void SetAttributes(int a, int i, const TArCommon& from);

    // A record of the type and name for the caller to add: folder for types
    // 0, 7 and 8, dated now.
    TArCommon GenerateNewRecord(int type, const std::string& name) const;
    // Appends a member below `parent` (nothing for an empty name). A type-1
    // member without a path lies in "$SYSROOT/User/<user>/HTML".
    int AddSozaiRecord(int tag, int parent, int type, const std::string& path, const std::string& comment,
                       const std::string& title, const std::string& name, const std::string& user,
                       int mode = kLastChild);
    // One data record per name below `parent`, in "$SYSROOT/User/<user>/Data".
    void AddDataRecord(int tag, int parent, const std::string& user, const std::vector<std::string>& names);

    // ---- Files ----
    // <pbUserDir>/Site/<identifier>_0.tre, or SiteKinou_<a>.tre for arrays 3
    // and 8; empty when the identifier is no bare name.
    std::string TreeFilePath(int a) const;
    // Writes the array's visible records (record 0 first, parents before
    // children, siblings in order). A record of type 0 without a name is left
    // out and its children hang on its parent; so is a record whose text
    // holds TAB, CR or LF (logged). Refuses an array without record 0, and,
    // unless `overwriteChanged`, a file changed on disk since it was read or
    // written here (ChangedOnDisk).
    TSaveResult SaveTreeRecord(int tag, std::string& message, bool overwriteChanged = false);
    // Reads <pbUserDir>/Site/<name>_0.tre (<name>.tre when `plainName`, for
    // the model trees "SiteKinou_3" and "SiteKinou_8") into the tag's array.
    // Each line's parent is found by its position (field 6 against field 0),
    // so files with position gaps and appended lines read right; a parent
    // that is not found is record 0. False with the array unchanged when the
    // file is missing or unreadable; false for a file without lines.
    bool ReadSiteList(int tag, const std::string& name, bool plainName, std::string& base, std::string& message);

    // Copies an entry's three files (.ext, .ent, .ess) to another user (and
    // name). Refuses names that are not bare, the same user and entry, and
    // an existing target unless `replace`.
    bool CopyEntry(const std::string& fromUser, const std::string& entry, const std::string& newUser,
                   std::string& message, const std::string& newEntry = std::string(), bool replace = false);

    // ---- Folder sites ----
    // Records of a folder site from the lines of a scan (the first line the
    // base folder, folders ending in "/"): every record hangs on its folder's
    // record (the root when that is missing); names holding TAB, CR or LF are
    // skipped with a log line. `pump`, when given, runs every 64 lines.
    void SiteListToArRecord(int a, const std::vector<std::string>& list, const std::string& base,
                            const std::string& identifier, const TSozaiKinds& kinds,
                            const std::function<void()>& pump = nullptr);
    // Scans the base folder (the kinds' extensions) into array a.
    bool ScanFolderSite(int a, const std::string& base, const std::string& identifier, const TSozaiKinds& kinds,
                        std::string& message);

private:
    // Records made by resize are left as they are (the reader zero-fills a
    // whole file's records with one fill, then parses them in place).
    template <class T>
    struct TNoInit : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = TNoInit<U>;
        };
        TNoInit() = default;
        template <class U>
        TNoInit(const TNoInit<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... A>
        void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    struct TArray {
        std::vector<TArCommon, TNoInit<TArCommon>> rec;
        std::vector<std::vector<int>> kids;  // kids[i + 1]: children of i; kids[0]: top level
        bool changed = false;
        bool stamped = false;                // the file as last read or written here
        std::time_t mtime = 0;
        long nsec = 0;
        std::int64_t size = 0;
    };
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    bool Valid(int a, int i) const;
    void Attach(int a, int i, int mode, int anchor);
    void Detach(int a, int i);
    bool InSubtree(int a, int root, int i) const;
    bool CopyRecord(bool reown, int sa, int si, int ta, TArCommon& out, std::string& message);
    void Stamp(int a, const std::string& path);
    TArray arr_[kTreeArrays];
};

// The lines of a folder site's scan: the base folder itself (ending in "/"),
// then every folder (ending in "/") and every file with one of the kinds'
// extensions, as full paths. `root` is the base folder normalised. False
// with a message when the base is no folder. `pump`, when given, runs for
// every folder entry read.
bool ListFolderSite(const std::string& base, const TSozaiKinds& kinds, std::string& root,
                    std::vector<std::string>& list, std::string& message,
                    const std::function<void()>& pump = nullptr);

// The message of a scan read into `count` records.
std::string FolderSiteMessage(const std::string& root, int count);
