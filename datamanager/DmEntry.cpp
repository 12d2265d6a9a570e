/*
 * Reads an entry's item table from disk, and checks and calculates the items of one record held in
 * it. ReadFormEntry fills the table and leaves the row and column maxima in gLayout. DealCheck
 * walks the items in order: an input item gets its label and goes through EntryCheckTextZokusei, a
 * calculated item through EnzanCheck, and results go back into the same rows, so that a later item
 * sees what an earlier one got. Both lend the rows to the shared checks through a TRecordItems.
 * Failures collect in gErrorText, which like gLayout outlives the call.
 */
#include "datamanager/DmEntry.h"

#include <algorithm>

#include "datamanager/DmLog.h"
#include "platform/fs/Fs.h"
#include "shared/calc/FmCalc.h"
#include "shared/core/DateTime.h"
#include "shared/core/EntryLines.h"
#include "shared/core/EntryRead.h"
#include "shared/core/FmCheck.h"
#include "shared/core/Hensuu.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/WaitOpen.h"

namespace tolvane {
namespace {

constexpr int kSlot = 3;
constexpr int kColRequired = 12;  // "on": the item must be filled
constexpr int kColTable = 16;     // the item's table number
constexpr int kColLine = 17;      // the line number while reading an ".ent"
constexpr int kColGroupLabel = 18;

TEntryLayout gLayout;
std::string gErrorText;

void AppendError(int item, const std::string& message) {
    gErrorText += "[" + std::to_string(item) + "]:" + message;
}

// The record's items as the checks and the calculation see them: the value
// of an item is its column 0, else its column 4; of a web request only the
// window's user, the title met so far and the record's key.
class TRecordItems : public THensuuLookup, public TFmCheckItems {
public:
    // Row 0 is no item, so a table of 10 rows holds at most item 9 and a larger count is cut to
    // that. count_ must stay declared before vars_, since members are set in order of declaration
    // and SetArValue is given count_. The rows and the known values are kept by reference, so both
    // must outlive the object.
    TRecordItems(const TArForm& items, int count, const TCheckVars& known)
        : items_(items), count_(std::min(count, static_cast<int>(items.size()) - 1)),
          vars_(SetArValue(count_, items)), known_(known) {}
    std::string User() const override { return known_.user; }
    std::string LinkEntry() const override { return std::string(); }
    std::string ProgramEntry() const override { return std::string(); }
    std::string Title() const override { return known_.title; }
    std::string RecordKey() const override { return known_.recordKey; }
    std::string Env(const std::string&) const override { return std::string(); }
    int ItemCount() const override { return count_; }
    std::string ItemField(int item, int column) const override {
        if (item < 0 || item > count_ || column < 0 || column >= kFormColumns) return std::string();
        return items_[item][column];
    }
    std::string ItemValue(int item) const override {
        if (item < 1 || item > count_) return std::string();
        const TArFormData& row = items_[item];
        return row[FM_REQ].empty() ? row[FM_VALUE] : row[FM_REQ];
    }
    int VariableCount() const override { return static_cast<int>(vars_.size()); }
    std::string VariableName(int k) const override { return vars_[k].name; }
    std::string VariableValue(int k) const override { return ItemValue(vars_[k].index); }
    // TFmCheckItems
    bool FindRelation(const std::string& name, int& item, std::string& value) const override {
        return LookupRelation(*this, name, value, item);
    }
    std::string ReplaceAllVariable(const std::string& text) const override {
        // The leading :: and the cast pick the shared function for a THensuuLookup; the plain name
        // would find this method itself.
        return ::ReplaceAllVariable(static_cast<const THensuuLookup&>(*this), text);
    }

private:
    const TArForm& items_;
    int count_;
    std::vector<TFormVariable> vars_;
    const TCheckVars& known_;
};

// The calculation of one item in its desktop form (no web request: the
// environment outputs are empty).
bool EnzanCheck(TArForm& items, int count, int item, const TCheckVars& known, std::string& message,
                std::string& value) {
    // The result is built in stages: an Output item starts with a text chosen by its attribute, a
    // formula may replace it, and CheckOutputZokusei decides last whether it stands. Storing it in
    // column 0 is left to the caller.
    TRecordItems vars(items, count, known);
    TArFormData& row = items[item];
    const std::string attr = row[FM_ZOKUSEI];
    const bool output = KindOf(row[FM_TYPE]) == KIND_OUTPUT;
    value.clear();
    message.clear();
    if (output) {
        const TDateTime now = Now();
        if (attr == ATTR_DATE) value = FormatDateTime("yyyy/mm/dd", now);
        else if (attr == ATTR_MONTH_DAY) value = FormatDateTime("mm/dd", now);
        else if (attr == ATTR_MONTH_DAY_TIME) value = FormatDateTime("mm/dd hh:nn", now);
        else if (attr == ATTR_FULL_TIME) value = FormatDateTime("yyyy/mm/dd hh:nn:ss", now);
        else if (attr.rfind("72", 0) == 0 && attr.size() == 3) value.clear();
        else value = JPos("$", row[FM_VALUE]) == 0 ? vars.ItemValue(item) : HenkanLine(vars, row[FM_VALUE]);
    }
    // One permit item whose value is not "on" is enough to skip the formula: the item passes with
    // what it has so far, which is an empty value unless it is an Output item.
    for (int i = 1; i <= vars.ItemCount(); ++i)
        if (items[i][FM_ZOKUSEI] == ATTR_CALC_PERMIT && vars.ItemValue(i) != "on") return true;  // not permitted
    if ((!output && (attr.empty() || attr[0] != '3')) || attr == ATTR_CALC) {
        std::string result, why;
        if (FieldEnzan(vars, row[FM_VALUE], why, result)) {
            value = result;
        } else {
            DmLog("  演算エラー " + why);
            if (attr == ATTR_CALC) value = ReceiveOutValue(vars, item, row[FM_VALUE]);
        }
    }
    value = JTrim(value);
    std::string checkMsg;
    if (CheckOutputZokusei(vars, items, item, attr, checkMsg, value)) return true;
    message = checkMsg;
    return false;
}

}  // namespace

const TEntryLayout& EntryLayout() { return gLayout; }
void ResetEntryLayout() { gLayout = TEntryLayout(); }
const std::string& CheckErrorText() { return gErrorText; }
void ClearCheckErrorText() { gErrorText.clear(); }

bool ReadFormEntry(bool append, int& count, TArForm& items, bool expand, const std::string& folder,
                   const std::string& entry, const std::string& extension, std::string& message) {
    DmLog("ReadFormEntry " + folder + " " + entry + extension + (expand ? " expand" : ""));
    const std::string dir = CurrentEntryDir();
    const std::string file = dir + "/" + entry + ".ext";
    if (dir.empty() || !pfs::IsBareName(entry) || !pfs::Exists(file)) {
        message = "エントリが見つかりません   " + entry + "  [Kelvodra Ver 2.01]";
        return false;
    }
    // From here on the old table is gone, even if the file then cannot be opened. The count set
    // here is a first figure that each item placed below overwrites.
    if (!append) {
        count = CountFormLines(file);
        items.assign(kFormRows, TArFormData());
    }
    if (!WaitOpen(kSlot, 1, file, message)) {
        message = "ERROR ReadFormEntry " + message;
        return false;
    }
    TTextFile& in = TextSlot(kSlot);
    // The maxima start again with each read, also an appending one, so they then describe the
    // appended items alone; highestTable is left as it is.
    for (int t = 0; t <= kMaxTable; ++t) gLayout.rowMax[t] = gLayout.colMax[t] = 0;
    int n = append ? count : 0;
    int lineNo = n;
    std::string line;
    bool ok = true;
    while (in.ReadLn(line)) {
        if (IsGnumLine(line)) break;
        ++n;
        ++lineNo;
        if (n >= kFormRows) {
            message = kMaxItemOverMessage;
            ok = false;
            break;
        }
        if (static_cast<int>(items.size()) <= n) items.resize(n + 1);
        if (!ExtractFormData(items, n, line)) {
            message = "配列不足(ExtractForm)";
            ok = false;
            break;
        }
        // Taken after the resize above, which may move the rows and leave an earlier reference
        // dangling.
        TArFormData& row = items[n];
        if (extension == ".ent") row[kColLine] = std::to_string(lineNo);
        // A blank, non-numeric or below 1 table number counts as table 1; 20 is counted in table
        // 15, which keeps the index inside rowMax and colMax.
        int table = 1;
        if (!TryStrToInt(row[kColTable], table) || table < 1) table = 1;
        if (table > kMaxTable) {
            DmLog(" Max Table Number Over");
            table = kMaxTable;
        }
        gLayout.highestTable = std::max(gLayout.highestTable, table);
        if (row[FM_HIDE] != "on") {
            int v = 0;
            if (TryStrToInt(row[FM_GYOU], v)) gLayout.rowMax[table] = std::max(gLayout.rowMax[table], v);
            if (KindOf(row[FM_TYPE]) != KIND_SYSTEM && TryStrToInt(row[FM_RETSU], v))
                gLayout.colMax[table] = std::max(gLayout.colMax[table], v);
        }
        count = n;
    }
    in.Close();
    if (!ok) return false;
    gLayout.layout = false;
    for (int t = 1; t <= gLayout.highestTable; ++t)
        if (gLayout.rowMax[t] > 0 && gLayout.colMax[t] > 0) gLayout.layout = true;
    return true;
}

bool IsNotDataItem(const std::string& kind, const std::string& attribute,
                   const std::string& fileNumber, const std::string& relation) {
    // The shared rule, but an Image whose relation names a variable holds its file's name.
    if (KindOf(kind) == KIND_IMAGE && fileNumber != "0" && !relation.empty() && relation[0] == '%') return false;
    // Without the leading :: this would call itself without end, as the function of this namespace
    // hides the shared one.
    return ::IsNotDataItem(kind, attribute, fileNumber, relation);
}

// Each later step runs only while the label is still empty. For a Text item 7 with relation
// "%NAME" and no Label in row 6 the result is "NAME"; a bare "%" gives nothing and the search goes
// on.
void GetItemLabel(const TArForm& items, int count, int item, std::string& label) {
    label.clear();
    const TArFormData& row = items[item];
    const TItemKind kind = KindOf(row[FM_TYPE]);
    if (kind == KIND_RDGRP || kind == KIND_SELECT) label = row[kColGroupLabel];
    if (label.empty() && item > 1 && KindOf(items[item - 1][FM_TYPE]) == KIND_LABEL) label = items[item - 1][FM_VALUE];
    if (label.empty() && !row[FM_KANREN].empty() && row[FM_KANREN][0] == '%')
        label = row[FM_KANREN].substr(1);
    if (label.empty()) {
        const std::string number = std::to_string(item);
        for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
            // Compared as text, so "7" matches item 7 and "07" does not. The first match ends the
            // search even if its value is empty.
            if (items[i][FM_KANREN] == number) {
                label = items[i][FM_VALUE];
                break;
            }
        }
    }
    if (label.empty()) label = std::to_string(item);
}

// An empty value is settled first; what is left of a Text item goes to CheckText. The trimmed
// value serves the check alone, and column 0 keeps its blanks unless a converted value comes back.
bool EntryCheckTextZokusei(TArForm& items, int count, int item, std::string& message,
                           const std::string& label, const TCheckVars& known) {
    TArFormData& row = items[item];
    std::string data = JTrim(row[FM_REQ]);
    int related = 0;
    std::string relatedValue;
    // A relation such as "5" points to item 5 if the table has one; "%NAME", a blank or a number
    // out of range gives 0, no related item. Of the related item column 0 alone counts, not its
    // default.
    if (TryStrToInt(row[FM_KANREN], related) && related >= 1 && related <= count &&
        related < static_cast<int>(items.size()))
        relatedValue = items[related][FM_REQ];
    else
        related = 0;
    const std::string attr = row[FM_ZOKUSEI];
    message.clear();
    if (data.empty()) {
        if (row[FM_HIDE] == "on") {
            row[FM_REQ] = row[FM_VALUE];
            return true;
        }
        if (row[kColRequired] == "on") {
            if (row[FM_VALUE].empty()) {
                message = label + " 入力必須 ";
                AppendError(item, message);
                return false;
            }
        } else if (KindOf(row[FM_TYPE]) == KIND_TEXT && GetZokuseiName(KIND_TEXT, attr).empty()) {
            message = label + " Not Found 属性コード  " + attr + ":" + std::to_string(item);
            AppendError(item, message);
            return false;
        }
    }
    if (!(related != 0 || row[kColRequired] == "on" || !data.empty()) || KindOf(row[FM_TYPE]) != KIND_TEXT)
        return true;
    TRecordItems vars(items, count, known);
    std::string output;
    TCheckOptions options;
    options.form = TCheckForm::Desktop;
    options.secret = row[FM_OPTION] == kPasswordOption ||
                     (related != 0 && items[related][FM_OPTION] == kPasswordOption);
    if (!CheckText(vars, attr, message, output, row[FM_KANREN], relatedValue, data, options)) {
        message = label + " " + message;
        const int code = LastCheckCode();
        // For these codes the failure is booked on the related item: with item 4 relating to item
        // 3 the added text starts with "[3]", while the message keeps item 4's label.
        AppendError(code == AttrNumber(ATTR_EQUALS_RELATED) || code == 110 || code == 111 ? related : item, message);
        return false;
    }
    if (!output.empty()) row[FM_REQ] = output;
    return true;
}

bool DealCheck(TArForm& items, int count, TDealResult& result, std::string& message, const TCheckVars& given) {
    // A copy, since the title is filled in on the way: a title found at item 4 is seen by the
    // items from 5 on.
    TCheckVars known = given;
    count = std::min(count, static_cast<int>(items.size()) - 1);
    bool all = true;
    message.clear();
    result.failedItem = 0;
    for (int i = 1; i <= count; ++i) {
        TArFormData& row = items[i];
        const TItemKind kind = KindOf(row[FM_TYPE]);
        std::string msg;
        bool ok = true;
        if (kind == KIND_TEXT || kind == KIND_MEMO || kind == KIND_RDGRP || kind == KIND_PASSWORD) {
            std::string label;
            GetItemLabel(items, count, i, label);
            ok = EntryCheckTextZokusei(items, count, i, msg, label, known);
        }
        // Runs after the check, so in an item that is both checked and calculated the result
        // replaces the value checked, while an earlier failure still stands.
        if (IsCalcItem(row)) {
            std::string value, why;
            if (EnzanCheck(items, count, i, known, why, value)) {
                row[FM_REQ] = value;
            } else {
                msg = why;
                AppendError(i, why);
                ok = false;
            }
        }
        if (!ok) {
            all = false;
            result.failedItem = i;
            message = msg;
        }
        // Done for failed items too. For a calculated item a non-empty result lands where its
        // formula stood, so the formula is no longer in the table after this call.
        if (!row[FM_REQ].empty()) row[FM_VALUE] = row[FM_REQ];
        const std::string& attr = row[FM_ZOKUSEI];
        // The first non-empty value met wins. Of `result` just failedItem is reset at the start,
        // so a title already in it is kept and known.title stays as given.
        if (attr == ATTR_TITLE && result.title.empty()) known.title = result.title = row[FM_REQ];
        if (attr == ATTR_BODY_COLOR && result.value221.empty()) result.value221 = row[FM_REQ];
        if (attr == ATTR_BODY_IMAGE && result.value223.empty()) result.value223 = row[FM_REQ];
    }
    if (all) message.clear();
    return all;
}

}  // namespace tolvane
