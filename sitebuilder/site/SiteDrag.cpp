/*
 * Turns drops and deletions on the site tree into record changes in TSiteModel. MoveResource,
 * DragEntry and DragSozai first have ValidDrop check the target, then take the insert position
 * from DropMode and let the model add the records; a refusal here returns -1 with a message before
 * anything is changed. A move is a copy followed by SakujoRecord on the source.
 */
#include "sitebuilder/site/SiteDrag.h"

#include "platform/fs/Fs.h"

int GetTsuikaMode(const TSiteModel& m, int a, int dropRecord) {
    if (dropRecord < 0 || dropRecord >= m.Count(a)) return kLastChild;
    const TArCommon& r = m.Rec(a, dropRecord);
    return r.AcFolder || r.AcType == 8 || r.AcType == 0 ? kLastChild : kBefore;
}

namespace {

// Record 0 is the site itself: a drop on it adds as its last child.
int DropMode(const TSiteModel& m, int a, int dropRecord) {
    return dropRecord == 0 ? kLastChild : GetTsuikaMode(m, a, dropRecord);
}

// Climbs from i through the parent numbers (AcOyaNo) until it meets root; i == root counts as
// inside. If 7 has parent 4, record 7 is found under 4 on the second step. The guard ends the
// climb after Count + 1 steps, so a loop among the parents gives false.
bool InSubtreeOf(const TSiteModel& m, int a, int root, int i) {
    for (int guard = 0; i >= 0 && i < m.Count(a) && guard <= m.Count(a); ++guard) {
        if (i == root) return true;
        i = m.Rec(a, i).AcOyaNo;
    }
    return false;
}

bool ValidDrop(const TSiteModel& m, int a, int dropRecord, std::string& message) {
    if (dropRecord < 0 || dropRecord >= m.Count(a) || m.IsHidden(a, dropRecord)) {
        message = "追加先がありません";
        return false;
    }
    return true;
}

}  // namespace

int MoveResource(TSiteModel& m, int sa, int sr, int ta, int dropRecord, bool reown, bool keepSource,
                 std::string& message) {
    if (!ValidDrop(m, ta, dropRecord, message)) return -1;
    if (sr < 0 || sr >= m.Count(sa) || m.IsHidden(sa, sr)) {
        message = "移動元がありません";
        return -1;
    }
    // Record numbers compare only within one array, so a drop on another array skips this test.
    if (sa == ta && InSubtreeOf(m, sa, sr, dropRecord)) {
        message = dropRecord == sr ? "移動先が同じです" : "自分の下へは移動できません";
        return -1;
    }
    if (sa == ta && sr == 0) {
        message = "サイトは移動できません";
        return -1;
    }
    if (reown && m.log) m.log(" リネームモード（公開用 or ワーク)");
    const int made = m.CopySubtree(sa, sr, ta, DropMode(m, ta, dropRecord), dropRecord, reown, message);
    if (made < 0) return -1;
    if (m.log) m.log(" 追加完了");
    // Deleted last, so a failed copy leaves the source in place. Record 0 is the site itself and
    // stays even when copied to another array.
    if (!keepSource && sr != 0) SakujoRecord(m, sa, sr);
    return made;
}

int DragEntry(TSiteModel& m, int tag, int dropRecord, const std::string& user, const std::string& entry,
              const std::string& title, std::string& message) {
    const int a = GetSx(tag);
    if (!ValidDrop(m, a, dropRecord, message)) return -1;
    std::string err;
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(entry, &err)) {
        message = "エントリがありません: " + user + " / " + entry;
        return -1;
    }
    const int mode = DropMode(m, a, dropRecord);
    return m.AddSozaiRecord(tag, dropRecord, 3, std::string(), std::string(), title, entry, user, mode);
}

int DragSozai(TSiteModel& m, int sa, int sr, int ta, int dropRecord, std::string& message) {
    if (!ValidDrop(m, ta, dropRecord, message)) return -1;
    if (sa == ta && InSubtreeOf(m, sa, sr, dropRecord)) {
        message = "自分の下へはコピーできません";
        return -1;
    }
    return m.CopySubtree(sa, sr, ta, DropMode(m, ta, dropRecord), dropRecord, false, message);
}

bool SakujoRecord(TSiteModel& m, int tag, int record) {
    const bool ok = m.Delete(GetSx(tag), record);
    if (ok && m.log) m.log(" 終了（削除）");
    return ok;
}
