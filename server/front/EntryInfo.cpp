/*
 * Loads an entry's ".ext" file into the form the front program works from. ReadEntryInfo goes
 * through the file twice: once column by column for the buttons, page settings and title, and once
 * through ReadEntryVariables, which has the shared reader work out the record fields, the data
 * file and its order. Paths are built along the way, each checked before the next step needs it.
 * IsVisitorForm then judges the finished lines.
 */
#include "server/front/EntryInfo.h"

#include "platform/fs/Fs.h"
#include "shared/core/EntryText.h"
#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"

namespace front {

namespace {

// What the system variables see while the front program reads an entry: the
// user, the entry and the front program's address; no items, no entry
// variables, no request environment, no title and no resume key yet.
class TEntryReadVars : public THensuuLookup {
public:
    TEntryReadVars(const TServerSettings& settings, const std::string& user,
                   const std::string& entry)
        : programEntry_(settings.PGMENTRY), user_(user), entry_(entry) {}
    std::string User() const override { return user_; }
    std::string LinkEntry() const override { return entry_; }
    std::string ProgramEntry() const override { return programEntry_; }
    std::string Title() const override { return std::string(); }
    std::string RecordKey() const override { return std::string(); }
    std::string Env(const std::string&) const override { return std::string(); }
    // With a count of 0 there is no valid index, so the item getters below, and likewise those for
    // variables, have nothing to give but empty text.
    int ItemCount() const override { return 0; }
    std::string ItemField(int, int) const override { return std::string(); }
    std::string ItemValue(int) const override { return std::string(); }
    int VariableCount() const override { return 0; }
    std::string VariableName(int) const override { return std::string(); }
    std::string VariableValue(int) const override { return std::string(); }

private:
    std::string programEntry_, user_, entry_;
};

}  // namespace

// Reads the entry with its system variables replaced. The three results are set only on success;
// on failure the caller's values stay as they were and message comes from the reader.
bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& dataName, bool& descending,
                        std::string& message) {
    const TEntryReadVars vars(settings, user, entry);
    // Holds vars by reference, so it must not outlive this call.
    auto substitute = [&vars](const std::string& text) { return HenkanLine(vars, text); };
    TArForm items;
    TEntryText et;
    if (!ReadEntryText(extPath, "1", items, 0, substitute, et, message)) return false;
    varLines = et.arIndex;
    dataName = EntryDataFileName(et.masterFile, entry);
    descending = et.masterDescending;
    return true;
}


// Status and message are set only on failure: 404 when the user or the entry does not exist, 500
// when it exists but cannot be used. After a failure info is partly filled and should not be used.
bool ReadEntryInfo(const TServerSettings& settings, const std::string& user,
                   const std::string& entry, TEntryInfo& info, int& status,
                   std::string& message) {
    // Clears what an earlier read left, as lines are appended below.
    info = TEntryInfo();
    const std::string userDir = UserFolder(settings.USERDIR, user);
    if (!pfs::IsDir(userDir)) {
        status = 404;
        message = "ユーザーが見つかりません: " + user;
        return false;
    }
    info.entryDir = pfs::Join(userDir, "Entry");
    info.dataDir = pfs::Join(userDir, "Data");
    info.extPath = pfs::Join(info.entryDir, entry + ".ext");
    if (!pfs::IsFile(info.extPath)) {
        status = 404;
        message = "エントリが見つかりません: " + entry;
        return false;
    }
    std::string data, err;
    if (!pfs::ReadFile(info.extPath, data, &err)) {
        status = 500;
        message = "エントリを読めません: " + entry;
        return false;
    }
    // An empty line at index 0 lets line numbers, which count from 1, serve as indexes.
    info.lines.push_back(TEntryLine());
    for (const std::string& line : SplitLines(data)) {
        std::vector<std::string> f = SplitTabs(line);
        TEntryLine el;
        // A line may end early, so each column is tested before it is read; a missing one leaves
        // the default.
        if (f.size() > 1) el.kind = f[1];
        if (f.size() > 6) el.attr = f[6];
        // Either of the two columns set to "on" hides the item.
        el.shown = !((f.size() > 11 && f[11] == "on") || (f.size() > 12 && f[12] == "on"));
        if (el.attr == ATTR_PAGE_BREAK) {
            int n = kDefaultPageSize;
            // A column of "20" gives pages of 20; an empty or unreadable one gives the default. If
            // there are several page breaks, the last one counts.
            info.pageSize = f.size() > 3 && TryStrToInt(f[3], n) ? n : kDefaultPageSize;
            info.pageMode = f.size() > 2 && f[2] == "on";
        }
        // The entry's title: the value of its last title item that has one.
        if (el.attr == ATTR_TITLE && f.size() > 3 && !f[3].empty()) info.title = f[3];
        // Moves the columns away, so everything read from f has to come before this.
        el.cols = std::move(f);
        info.lines.push_back(std::move(el));
    }

    bool descending = false;
    if (!ReadEntryVariables(settings, user, entry, info.extPath, info.varLines, info.dataName,
                            descending, message)) {
        status = 500;
        return false;
    }
    info.recOrder = descending ? ATTR_DESCENDING : ATTR_ASCENDING;
    // The name comes from the entry's text, so it must be a bare file name before it is joined to
    // the Data folder.
    if (!pfs::IsBareName(info.dataName, &err)) {
        status = 500;
        message = "データファイル名が正しくありません: " + err;
        return false;
    }
    info.dataPath = pfs::Join(info.dataDir, info.dataName);
    return true;
}

// True for an entry that can register but has no button to list, call up or change records.
// Register with mail qualifies; register with search does not, nor does an entry without a
// register button.
bool IsVisitorForm(const TEntryInfo& info) {
    bool registers = false;
    for (const TEntryLine& line : info.lines) {
        if (line.Kind() != KIND_SUBMIT) continue;
        // Buttons that list, call up or change stored records.
        for (const std::string_view code : {ATTR_CHANGE, ATTR_DELETE, ATTR_RECORD_LIST, ATTR_REGISTER_OR_CHANGE,
                                            ATTR_CALL, ATTR_SEARCH, ATTR_CALL_MATCH, ATTR_DELETE_MATCH,
                                            ATTR_SORT_LIST, ATTR_CHANGE_MATCH, ATTR_CALL_2ND})
            if (line.attr == code) return false;
        // Only noted, not returned, because a later button can still rule the entry out.
        if (line.attr == ATTR_REGISTER) registers = true;
    }
    return registers;
}

}  // namespace front
