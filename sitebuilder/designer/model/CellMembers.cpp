/*
 * Edits the member lists that the cell records hold as fixed-size text. A change reads the text,
 * splits it with MemberTokens, alters the tokens and writes the text back. Bulk changes write
 * through StoreMembers, which tidies the breaks and keeps the byte limit, while AddItemTDMember
 * and KaijoTDMember write the text themselves. The renumbering functions touch only the lists, not
 * arForm, so each must run exactly once for the matching change of the items.
 */
#include "sitebuilder/designer/model/CellMembers.h"

#include <algorithm>

#include "shared/core/EntryRead.h"
#include "shared/core/Fmt.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"

namespace {

void Say(const std::function<void(const std::string&)>& log, const std::string& s) {
    if (log) log(s);
}

}  // namespace

void TEditNotes::Full(int cell) {
    // The set's insert succeeds only for a cell not seen before, so a cell is named once for as
    // long as the same TEditNotes is passed along.
    if (fullCells.insert(cell).second)
        lines.push_back(Fmt("メンバーリストが一杯です (gNum:%d, %d バイト)", cell, kMemberBytes));
}

// Empty pieces are skipped and a last token without its ";" still counts: "3;;-;5" gives "3", "-",
// "5".
std::vector<std::string> MemberTokens(const std::string& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(std::count(list.begin(), list.end(), ';')) + 1);
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = list.find(';', start);
        const std::size_t n = (end == std::string::npos ? list.size() : end) - start;
        if (n > 0) out.emplace_back(list, start, n);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string JoinMembers(const std::vector<std::string>& tokens) {
    std::string out;
    std::string prev;
    for (const std::string& t : tokens) {
        // A skipped break leaves prev as it was, so a whole run collapses: "-;3;-;-;5;" becomes
        // "3;-;5;". A break at the very end stays.
        if (t == "-" && (prev.empty() || prev == "-")) continue;
        out += t + ";";
        prev = t;
    }
    return out;
}

void StoreMembers(TEntryModel& m, int cell, const std::vector<std::string>& tokens, TEditNotes& notes) {
    std::vector<std::string> kept = tokens;
    std::string text = JoinMembers(kept);
    // Measured on the joined text, because dropped breaks take no room. Two-digit numbers need 3
    // bytes each, so 16 of them (48 bytes) fit and a 17th (51) is popped. The loop ends at the
    // latest with no tokens, whose text is empty.
    if (static_cast<int>(text.size()) > kMemberBytes) {
        while (static_cast<int>(JoinMembers(kept).size()) > kMemberBytes) kept.pop_back();
        text = JoinMembers(kept);
        notes.Full(cell);
    }
    SetFixedString(text, m.arTDParm[static_cast<std::size_t>(cell)].sMember);
}

bool ExstsMember(int item, const std::string& list) {
    // Whole tokens are compared as text, so item 1 is not found in "12;".
    const std::string n = std::to_string(item);
    for (const std::string& t : MemberTokens(list))
        if (t == n) return true;
    return false;
}

bool AddItemTDMember(TEntryModel& m, int item, int cell, TEditNotes& notes,
                     const std::function<void(const std::string&)>& log) {
    Say(log, Fmt("▲▲.AddItemTDMember▲▲ ix:%d  gNum:%d", item, cell));
    // True also means "nothing to do"; false is kept for a full cell. The check also guards the
    // indexing of arTDParm and arForm below.
    if (item <= 0 || item > m.glCount || cell < 0 || cell >= static_cast<int>(m.arTDParm.size())) return true;
    TTDParm& p = m.arTDParm[static_cast<std::size_t>(cell)];
    const std::string list = FixedText(p.sMember);
    if (ExstsMember(item, list)) return true;
    if (IsMemberKind(KindOf(m.arForm[static_cast<std::size_t>(item)][FM_TYPE]))) {
        Say(log, " Option or Radio メンバー参加不可");
        return true;
    }
    const std::string text = list + std::to_string(item) + ";";
    // Tested before anything is written: the list stays as it was, and no earlier member gives way
    // to the new one.
    if (static_cast<int>(text.size()) > kMemberBytes) {
        notes.Full(cell);
        return false;
    }
    SetFixedString(text, p.sMember);
    return true;
}

int PlaceUnlistedItems(TEntryModel& m, int columns, int lastCell, TEditNotes& notes,
                       const std::function<void(const std::string&)>& log) {
    lastCell = std::min(lastCell, static_cast<int>(m.arTDParm.size()) - 1);
    // Indexed by item number, so slot 0 is unused. Numbers outside 1 to glCount are ignored below,
    // which keeps the index in range.
    std::vector<bool> listed(static_cast<std::size_t>(std::max(m.glCount, 0)) + 1, false);
    for (int c = 0; c <= lastCell; ++c)
        for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(c)].sMember))) {
            int n = 0;
            if (TryStrToInt(t, n) && n >= 1 && n <= m.glCount) listed[static_cast<std::size_t>(n)] = true;
        }
    int placed = 0;
    for (int i = 1; i <= m.glCount; ++i) {
        const TArFormData& it = m.arForm[static_cast<std::size_t>(i)];
        if (listed[static_cast<std::size_t>(i)] || it[FM_HIDE] == "on" || IsMemberKind(KindOf(it[FM_TYPE]))) continue;
        const int cell = GetGroupByGyouretsu(it[FM_GYOU], it[FM_RETSU], columns);
        if (cell < 4 || cell > lastCell) continue;
        std::vector<std::string> tokens = MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember));
        // For item 5 the list "2;-;7;" becomes "2;-;5;7;". With no higher number the item goes to
        // the end.
        auto at = std::find_if(tokens.begin(), tokens.end(), [i](const std::string& t) {
            int n = 0;
            return TryStrToInt(t, n) && n > i;
        });
        tokens.insert(at, std::to_string(i));
        // Checked here because StoreMembers would make room by dropping tokens from the end, which
        // could push out a member already listed. Later items are still tried, as they may belong
        // to other cells.
        if (static_cast<int>(JoinMembers(tokens).size()) > kMemberBytes) {
            notes.Full(cell);
            continue;
        }
        StoreMembers(m, cell, tokens, notes);
        Say(log, Fmt(" 未配置アイテム ix:%d => gNum:%d", i, cell));
        ++placed;
    }
    return placed;
}

void KaijoTDMember(TEntryModel& m, int item, int cell) {
    if (cell < 0 || cell >= static_cast<int>(m.arTDParm.size())) return;
    TTDParm& p = m.arTDParm[static_cast<std::size_t>(cell)];
    const std::string n = std::to_string(item);
    std::string out;
    // The breaks are copied as they stand: taking 5 out of "3;-;5;-;7;" leaves "3;-;-;7;". The
    // next StoreMembers on the cell folds the doubled break.
    for (const std::string& t : MemberTokens(FixedText(p.sMember)))
        if (t != n) out += t + ";";
    SetFixedString(out, p.sMember);
}

namespace {

// Table cells start at 4, so a table of n cells ends at n + 3. Taking the larger of the two counts
// also renumbers lists in records beyond the current table.
int LastListCell(const TEntryModel& m) {
    return std::min(std::max(m.curTDNumber, m.maxTDNumber) + 3, static_cast<int>(m.arTDParm.size()) - 1);
}

}  // namespace

void CompressMemberList(TEntryModel& m, int n, TEditNotes& notes) {
    for (int c = 0; c <= LastListCell(m); ++c) {
        std::vector<std::string> out;
        for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(c)].sMember))) {
            int v = 0;
            // With n = 3, "2;3;5;" becomes "2;4;". Tokens that are neither a break nor a number
            // are dropped.
            if (t == "-") out.push_back(t);
            else if (TryStrToInt(t, v) && v != n) out.push_back(std::to_string(v > n ? v - 1 : v));
        }
        StoreMembers(m, c, out, notes);
    }
}

void ExpandMemberList(TEntryModel& m, int n, TEditNotes& notes) {
    for (int c = 0; c <= LastListCell(m); ++c) {
        std::vector<std::string> out;
        for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(c)].sMember))) {
            int v = 0;
            // With n = 8, "8;9;" becomes "8;10;", leaving 9 free for the new item. A number can
            // gain a digit here, so a nearly full list may overflow and lose its last tokens.
            if (t == "-") out.push_back(t);
            else if (TryStrToInt(t, v)) out.push_back(std::to_string(v > n ? v + 1 : v));
        }
        StoreMembers(m, c, out, notes);
    }
}

void RenumberTDMember(TEntryModel& m, int cell, const std::vector<int>& conv, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log) {
    std::vector<std::string> out;
    // Each token is mapped once from its old number, so numbers that trade places do not collide.
    // The cell must be a valid index of arTDParm.
    for (const std::string& t : MemberTokens(FixedText(m.arTDParm[static_cast<std::size_t>(cell)].sMember))) {
        int v = 0;
        if (t == "-") {
            out.push_back(t);
        } else if (TryStrToInt(t, v)) {
            if (v > 0 && v < static_cast<int>(conv.size()) && conv[static_cast<std::size_t>(v)] > 0)
                out.push_back(std::to_string(conv[static_cast<std::size_t>(v)]));
            else
                Say(log, Fmt(" Invalid Member ix:%d gNum:%d (dropped)", v, cell));
        }
    }
    StoreMembers(m, cell, out, notes);
}

void MoveMemberNumber(TEntryModel& m, int from, int to, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log) {
    // Moving down, the gap left by the item shifts `to` one lower, so the item lands on `to`
    // itself. From 5 behind 2 gives target 3, from 2 behind 4 gives target 4, and `to` 0 moves the
    // item to the front.
    const int target = to < from ? to + 1 : to;
    if (target == from || from < 1 || from > m.glCount || target < 1 || target > m.glCount) return;
    // The map starts as the identity and covers every number up to glCount, so no valid member is
    // dropped. For 5 to 3, the old 3 and 4 become 4 and 5; for 2 to 4, the old 3 and 4 become 2
    // and 3.
    std::vector<int> conv(static_cast<std::size_t>(m.glCount) + 1);
    for (int i = 0; i <= m.glCount; ++i) conv[static_cast<std::size_t>(i)] = i;
    conv[static_cast<std::size_t>(from)] = target;
    if (target < from) {
        for (int i = target; i < from; ++i) conv[static_cast<std::size_t>(i)] = i + 1;
    } else {
        for (int i = from + 1; i <= target; ++i) conv[static_cast<std::size_t>(i)] = i - 1;
    }
    for (int i = 1; i <= m.glCount; ++i) Say(log, Fmt(" arCon[%d]:%d ", i, conv[static_cast<std::size_t>(i)]));
    for (int c = 0; c <= LastListCell(m); ++c) RenumberTDMember(m, c, conv, notes, log);
}
