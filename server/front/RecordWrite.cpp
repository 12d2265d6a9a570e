/*
 * Builds a tab-separated record line from posted values and carries out the register, change or
 * delete that a button asks for. WriteRecord prepares the text database, then hands it a callback
 * that calls BuildRecordLine once the new key or the stored line is known, so the line is made
 * inside the database's own write step. The callback also checks the line's length, and its
 * verdict is combined with the database result into an HTTP status. RecordFileText is separate: it
 * lists the posted items as text without touching the database.
 */
#include "server/front/RecordWrite.h"

#include <algorithm>

#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace front {

std::string BuildRecordLine(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                            const std::string& newKey, const std::string* stored) {
    std::vector<std::string> storedFields;
    if (stored) storedFields = SplitTabs(*stored);
    // At least one field is needed because out[0] is assigned unconditionally. A stored record
    // wider than the entry keeps its surplus: five variables and six stored fields give a count of
    // 6, and the sixth is copied through.
    std::size_t count = std::max<std::size_t>(info.varLines.size(), 1);
    if (storedFields.size() > count) count = storedFields.size();
    std::vector<std::string> out(count);
    for (std::size_t k = 0; k < count; ++k) out[k] = k < storedFields.size() ? storedFields[k] : "";
    out[0] = newKey;

    // Starting at 1 keeps a value posted for the key's own line from replacing newKey: "Text:2"
    // posted as 9999 still gives a record keyed 0007.
    for (std::size_t k = 1; k < info.varLines.size(); ++k) {
        const int line = info.varLines[k];
        std::string value;
        // A line number of 0 or beyond the entry's lines gives no item; a value posted for it is
        // still stored, but the check box and secret rules do not apply.
        const TEntryLine* item =
            line > 0 && line < static_cast<int>(info.lines.size()) ? &info.lines[line] : nullptr;
        // The lookup includes the row key, so for row 0003 a field "REC:4-0004" counts as not
        // posted.
        if (!posted.Find(line, rowKey, value)) {
            // An unticked check box of the changed row.
            if (stored && item && item->Kind() == KIND_CHECK && item->shown) out[k].clear();
            continue;
        }
        const std::string attr = item ? item->attr : "";
        if (stored && value.empty() && IsSecretItem(attr)) continue;
        // StoredValue keeps the separators out of a field: a TAB becomes a space and a line break
        // "<BR>", so "x\r\ny" is stored as "x<BR>y".
        out[k] = StoredValue(value);
    }
    std::string result;
    for (std::size_t k = 0; k < count; ++k) {
        if (k) result += '\t';
        result += out[k];
    }
    return result;
}

std::string RecordFileText(const TPostedItems& posted) {
    std::string text;
    for (const TPostedItem& item : posted.items)
        text += "REC:" + std::to_string(item.line) + "-" + (item.key.empty() ? std::string("0") : item.key) + "\t" +
                StoredValue(item.value) + "\r\n";
    return text;
}

namespace {

// The HTTP status of a record write the database refused.
int WriteStatus(TTextDBResult result) {
    switch (result) {
    case TTextDBResult::Busy: return 503;
    case TTextDBResult::NotFound: return 404;
    case TTextDBResult::Duplicate: return 409;
    default: return 500;
    }
}

}  // namespace

bool WriteRecord(const TEntryInfo& info, const TButton& button, const std::string& action,
                 const TPostedItems& posted, const TTextDBAlso& also, std::string& writtenKey, int& status,
                 std::string& message) {
    const int descending = info.recOrder == ATTR_DESCENDING ? 1 : 0;
    SetTextDBCount(0);
    if (!InitialTextDB(0, 1, 1, info.dataPath, message)) {
        status = 500;
        return false;
    }
    SetTextDBFileOrder(descending);
    TTextDBResult result = TTextDBResult::Failed;
    bool tooLong = false;
    // Runs inside the database call, which reports only its own result; tooLong carries the reason
    // out. A line of exactly kMaxRecordLine bytes is accepted.
    auto bounded = [&](const std::string& line, std::string& m) {
        if (line.size() <= kMaxRecordLine) return true;
        tooLong = true;
        m = "レコードが長すぎます (" + std::to_string(kMaxRecordLine) + " バイトまで)";
        return false;
    };
    if (action == ATTR_REGISTER) {
        // The key is chosen under the same hold of the lock as the insert, so
        // two registers at once get different keys.
        int keyNumber = 0;
        InsertTextDBNext(
            0, descending,
            [&](int n, std::string& line, std::string& m) {
                line = BuildRecordLine(info, posted, button.key, ZeroPad(n, 4), nullptr);
                return bounded(line, m);
            },
            keyNumber, message, &result, &also);
        // Assigned before the result is examined, so writtenKey means something only when the
        // function returns true.
        writtenKey = ZeroPad(keyNumber, 4);
    } else if (action == ATTR_CHANGE) {
        // The stored record is read, merged and written under one hold of the
        // lock, so a writer in between cannot have its edits overwritten.
        ChangeTextDBWith(
            0, descending, button.key,
            [&](const std::string& stored, std::string& line, std::string& m) {
                line = BuildRecordLine(info, posted, button.key, button.key, &stored);
                return bounded(line, m);
            },
            message, &result, &also);
        writtenKey = button.key;
    } else {
        // Every action other than register and change ends here, so the caller must have settled
        // the action beforehand.
        UpdateTextDB(0, kTextDBDelete, descending, button.key, "", message, &result, &also);
        writtenKey = button.key;
    }
    if (result == TTextDBResult::Ok) return true;
    // The length verdict comes first, since the database's result alone would not give 413.
    status = tooLong ? 413 : WriteStatus(result);
    return false;
}

}  // namespace front
