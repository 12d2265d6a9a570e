/*
 * Reads an entry's tab-separated text file line by line and derives the variables, item links and
 * settings it defines. ReadEntryText takes the settings from a line first, then links the line to
 * an item row, and last asks EntryTextVariable whether it defines a variable. ItemTextVariable
 * applies that same rule to a row of the item table, so both sources give equal names.
 */
#include "shared/core/EntryText.h"

#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"

namespace {

// Fields beyond the nineteenth are ignored.
constexpr int kEntryTextFields = 19;

// Lines of a kind other than the input kinds and Submit, and Radio and Option
// lines, define no variable and number no item.
bool PassedKind(TItemKind kind) {
    // The Radio and Option tests stand outside the parentheses, so these kinds are passed whatever
    // IsInputKind says of them.
    return (!IsInputKind(kind) && kind != KIND_SUBMIT) || kind == KIND_RADIO || kind == KIND_OPTION;
}

}  // namespace

bool EntryTextVariable(const std::string& kind, const std::string& relation, const std::string& fileList,
                       const std::string& fileNo, std::string& name) {
    name.clear();
    const TItemKind k = KindOf(kind);
    if (PassedKind(k)) return false;
    // The file list filters only for file "1"; for file "2" a line with the list "1,4" still
    // defines its variable.
    if (!EntryCheckFileField(kind, fileList, fileNo) && fileNo == "1") return false;
    if (JPos("%", relation) == 0 || k == KIND_SUBMIT || JPos("%\"", relation) > 0) return false;
    if (fileList == "2" || fileList == "3") return false;
    std::string rest = relation;
    // "%abc;name;x" is cut to "abc;name;x", then to "name;x", and gives "%name"; "%no" has no ";"
    // and gives "%no".
    CutThrough("%", rest);
    if (JPos(";", rest) > 0) CutThrough(";", rest);
    name = "%" + GetToken(";", rest);
    return true;
}

bool ItemTextVariable(const TArFormData& item, const std::string& fileNo, std::string& name) {
    return EntryTextVariable(item[FM_TYPE], item[FM_KANREN], item[FM_FILE], fileNo, name);
}

bool ReadEntryText(const std::string& path, const std::string& fileNo, TArForm& items, int count,
                   const std::function<std::string(const std::string&)>& substitute,
                   TEntryText& result, std::string& message) {
    result = TEntryText();
    std::string openMsg;
    TTextFile f;  // its own: `substitute` may read files while this one is open
    if (!WaitOpen(f, 1, path, openMsg)) {
        message = "ReadEntryText:" + openMsg;
        return false;
    }
    // Keeps the row loop below inside the table when the caller's count is too large.
    if (count > static_cast<int>(items.size()) - 1) count = static_cast<int>(items.size()) - 1;
    result.GyakuRec.assign(static_cast<std::size_t>(count < 0 ? 0 : count) + 30, 0);
    int masterCount = 0;
    std::string line;
    for (int n = 1; f.ReadLn(line); ++n) {
        std::string fields[kEntryTextFields];
        std::string rest = line;
        for (int k = 0; k < kEntryTextFields; ++k) fields[k] = GetToken("\t", rest);
        const std::string& kind = fields[1];
        const std::string& option = fields[2];
        const std::string& value = fields[3];
        const std::string& attr = fields[6];
        const std::string& relation = fields[10];
        const std::string& fileList = fields[13];

        // Only the first key line counts. It is kept provisionally, since the "%CALL" line that
        // confirms it may come later in the file.
        if ((option == "#AUTO" || option == "#KEY") && result.etKeyNumber == 0) result.etKeyNumber = n;
        if (attr == ATTR_TAG_LEVEL && !TryStrToInt(value, result.kinshiLevel)) result.kinshiLevel = 4;
        if (relation == "%CALL") result.hasCall = true;
        if (attr == ATTR_TEXT_FILE) {
            const std::string v = substitute ? substitute(value) : value;
            // The first such line names the master file; later ones overwrite entryFile, so the
            // last wins.
            if (masterCount++ == 0) result.masterFile = v;
            else result.entryFile = v;
            if (fields[9] == "on") result.masterDescending = true;
        }
        // Must stay below the settings above, because System lines are of a passed kind and would
        // otherwise lose their values.
        if (PassedKind(KindOf(kind))) continue;

        const std::string rel = JPos("%", relation) > 0 ? relation : "%" + ZeroPad(n, 3);
        for (int i = 1; i <= count; ++i) {
            if (JPos(rel, items[static_cast<std::size_t>(i)][FM_KANREN]) > 0) {
                items[static_cast<std::size_t>(i)][FM_TEMP] = std::to_string(n);
                // A long file can have line numbers beyond the item count + 30.
                if (n >= static_cast<int>(result.GyakuRec.size())) result.GyakuRec.resize(n + 1, 0);
                result.GyakuRec[static_cast<std::size_t>(n)] = i;
                break;
            }
        }

        std::string name;
        // Comes after the linking, so a line that defines no variable, such as a Submit line, can
        // still be tied to its item.
        if (!EntryTextVariable(kind, relation, fileList, fileNo, name)) continue;
        // Both lists grow together: entry i of arIndex is the line of variable i.
        result.arValue.push_back(name);
        result.arIndex.push_back(n);
    }
    if (!result.hasCall) result.etKeyNumber = 0;
    f.Close();
    return true;
}

std::string EntryDataFileName(const std::string& masterFile, const std::string& entry) {
    if (masterFile.empty()) return entry + ".dat";
    return JPos(".", masterFile) > 0 ? masterFile : masterFile + ".dat";
}
