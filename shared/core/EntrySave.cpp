/*
 * Builds the ".ext" text of an entry and drives the save and the copy of entry files. SaveEntry
 * finds the user's folder and hands a TExtentMaker to SaveEntryFiles; the maker leads back into
 * MakeExtentFile, which reads the given ".ent" with expansion into a scratch model and an item
 * table. That table then takes the settings lines through AddSystemItem, and its shift column
 * steers how ShiftMemberList renumbers the model's member lists before JoinMembers adds the
 * expanded members. Failures travel back as false with a text in `message`.
 */
#include "shared/core/EntrySave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/fs/Fs.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

// The most bytes a member list of the ".ext" holds (every reader keeps 50).
constexpr std::size_t kExtMemberBytes = 50;

// A closing ";" yields no empty last token, but an empty member in the middle does: "a;;4" gives
// "a", "" and "4", so the callers have to drop empty ones.
std::vector<std::string> MemberTokens(const std::string& list) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string::npos) end = list.size();
        tokens.push_back(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return tokens;
}

// `first` followed by the members of `added` it does not hold yet, cut after
// the last whole member that fits the field.
std::string JoinMembers(const std::string& first, const std::string& added) {
    std::vector<std::string> tokens = MemberTokens(first);
    // Breaks ("-") may occur several times in one list, so they skip the duplicate test.
    for (const std::string& t : MemberTokens(added))
        if (t == "-" || std::find(tokens.begin(), tokens.end(), t) == tokens.end())
            tokens.push_back(t);
    std::string out;
    for (const std::string& t : tokens) {
        if (t.empty()) continue;
        // The 1 stands for the ";" written after the member. With members such as "101;" of 4
        // bytes, twelve take 48 bytes and the thirteenth would make 52. The loop stops there
        // instead of skipping, so a shorter member further on cannot slip in out of turn.
        if (out.size() + t.size() + 1 > kExtMemberBytes) {
            Log(" Member List Over :" + t);
            break;
        }
        out += t + ";";
    }
    return out;
}

}  // namespace

std::string ShiftMemberList(bool shift, const TArForm& items, const std::string& list) {
    if (!shift) return list;
    std::string out;
    for (const std::string& t : MemberTokens(list)) {
        if (t == "-") {
            out += "-;";
            continue;
        }
        int n = 0;
        if (!TryStrToInt(t, n) || n == 0) continue;
        int add = 0;
        // The upper bound keeps the row lookup inside the table; a number past it is kept with a
        // shift of 0.
        if (n > 0 && n < static_cast<int>(items.size()))
            add = StrToIntDef(items[static_cast<std::size_t>(n)][FM_SHIFT], 0);
        out += std::to_string(n + add) + ";";
    }
    return out;
}

bool AddSystemItem(TArForm& items, const std::string& line, int& group, int& count,
                   std::string& message) {
    std::string rest = line;
    const std::string groupText = GetToken("\t", rest);
    const std::string code = GetToken("\t", rest);
    const std::string columnText = GetToken("\t", rest);
    int g = 0, column = 0;
    // Both numbers are checked before anything changes, so a skipped line leaves `group`, `count`
    // and the table as they were.
    if (!TryStrToInt(groupText, g) || !TryStrToInt(columnText, column) || column < 0 ||
        column >= kFormColumns) {
        Log(" Error :No " + line);
        return true;
    }
    // With no item yet, a new one is started even if the line's group equals the initial `group`,
    // because row 0 is not an item.
    if (g != group || count < 1) {
        if (count + 1 > kMaxItems || count + 1 >= static_cast<int>(items.size())) {
            message = kMaxItemOverMessage;
            Log(message + " (AddSystemItem)");
            return false;
        }
        ++count;
        TArFormData& it = items[static_cast<std::size_t>(count)];
        for (int c = FM_NO; c <= FM_SHIFT; ++c) it[c].clear();
        it[FM_TYPE] = "System";
        it[FM_ZOKUSEI] = code;
        group = g;
    }
    TArFormData& it = items[static_cast<std::size_t>(count)];
    if (column == FM_VALUE && !rest.empty() && rest[0] == '%')
        it[FM_KANREN] = rest;
    else
        it[column] = rest;
    return true;
}

bool MakeExtentFile(const TEntryModel& model, const std::vector<std::string>& settingsLines,
                    const std::string& entPath, const std::string& user, bool& write,
                    std::string& text, std::string& message) {
    Log(".MakeExtentFile sysEntry:" + entPath + "  glCount:" + std::to_string(model.glCount));
    write = false;
    text.clear();
    if (model.glCount == 0) return true;
    // Has to come before ReadFormFile, whose expansion uses the occurrence data of this user.
    SetOccurrenceUser(user);

    // The expansion works on a copy: its cells take only the members the
    // expansion adds; the model's own lists are renumbered below.
    TEntryModel scratch = model;
    for (TTDParm& c : scratch.arTDParm) SetFixedString(std::string(), c.sMember);
    TArForm items(kFormRows);
    int count = 0;
    if (!ReadFormFile(&scratch, 0, count, items, true, entPath, false, message)) return false;
    Log(" end(ReadFormEntry)");

    bool noted = false;
    // One shift on any item means numbers have moved, so all member lists get renumbered below.
    // This runs before the System items join the table, as they carry no shift.
    for (int k = 1; k <= count; ++k) {
        if (!items[static_cast<std::size_t>(k)][FM_SHIFT].empty()) noted = true;
        items[static_cast<std::size_t>(k)][FM_TEMP].clear();
    }
    int group = 0;
    for (const std::string& line : settingsLines)
        if (!AddSystemItem(items, line, group, count, message)) return false;

    for (int k = 1; k <= count; ++k) {
        text += ItemLineText(items[static_cast<std::size_t>(k)], k);
        text += "\r\n";
    }
    for (std::size_t c = 0; c < scratch.arTDParm.size() && c < model.arTDParm.size(); ++c) {
        const std::string own = FixedText(model.arTDParm[c].sMember);
        const std::string added = FixedText(scratch.arTDParm[c].sMember);
        // With no shift and nothing added, the field is copied byte for byte. JoinMembers would
        // rewrite it, for example "3" as "3;".
        if (!noted && added.empty()) {
            std::memcpy(scratch.arTDParm[c].sMember, model.arTDParm[c].sMember,
                        sizeof scratch.arTDParm[c].sMember);
            continue;
        }
        // Only the model's own list is shifted; the members in `added` come from the expansion and
        // are joined with the numbers they already have.
        SetFixedString(JoinMembers(ShiftMemberList(noted, items, own), added),
                       scratch.arTDParm[c].sMember);
    }
    text += SaveAllTDParm(scratch);
    // Set last, so `write` is true only together with a complete text.
    write = true;
    return true;
}

bool SaveEntry(const TEntryModel& model, const TXmlSettings* xml, std::string& message,
               const std::string& entry, const std::string& user) {
    Log(".SaveEntry  user:" + user + "  entry:" + entry);
    std::string entryDir, dataDir;
    if (!SetUpEntryDir(user, entryDir, dataDir)) {
        message = "Cannot Write " + entry + ".ess";
        Log(message + " (no user folder)");
        return false;
    }
    TExtentMaker maker(user);
    return SaveEntryFiles(model, xml, entryDir, entry, &maker, message);
}

bool CopyEntryFile(const std::string& folder, const std::string& user, const std::string& entry,
                   std::string& message) {
    std::string err;
    const std::string source = GetEntryFileName(user, entry, ".ent");
    // Tested before the folder is made, so a missing entry creates no directory. When no path
    // could be formed, the message names the entry instead.
    if (source.empty() || !pfs::IsFile(source)) {
        message = "レコードが見つかりません " + (source.empty() ? entry : source);
        Log(message);
        return false;
    }
    if (folder.empty() || !pfs::MakeDirs(folder, &err)) {
        message = "ディレクトリ作成エラー " + folder;
        Log(message + " " + err);
        return false;
    }
    const std::string target = pfs::Join(folder, entry + ".ent");
    if (!pfs::CopyFile(source, target, &err)) {
        message = "Error CopyFile " + target;
        Log(message + " " + err);
        return false;
    }
    return true;
}
