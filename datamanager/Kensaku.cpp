/*
 * Reads a text record file into a list, filtered by keywords, and lets one record of it be edited,
 * saved, copied under a new key or deleted. DataRead sets the file, its key order and the list;
 * SelectRecord splits a listed line into fields, and TakeField changes that copy only.
 * SaveTextRecord and DeleteTextRecord work through the database slot and touch the list only after
 * the database has accepted the change. Check puts listed records into the entry's item table,
 * using the field-to-item map that SetDataArray builds.
 */
#include "datamanager/Kensaku.h"

#include <cstdio>
#include <string_view>

#include "datamanager/Bunseki.h"
#include "datamanager/DmEntry.h"
#include "datamanager/Henkan.h"
#include "platform/fs/Fs.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntryText.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/SysRoot.h"
#include "shared/core/TextUtil.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/pgTextDB.h"

namespace tolvane {

namespace {

// The pieces of `text` between the separators, in order (empty ones too).
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // One piece more than there are separators: "a\t\tb" gives "a", "" and "b", and an empty text
    // gives one empty piece. The result thus has at least one element, which Check relies on when
    // it logs fields[0].
    for (;;) {
        const std::size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) break;
        start = at + sep.size();
    }
    return pieces;
}

// `format` must take exactly one int; a longer result is cut at 95 bytes.
std::string Fmt(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

}  // namespace

std::vector<std::string> KensakuKeywords(const std::string& text) {
    // Split would turn an empty text into one empty keyword, which in AND mode rejects every line
    // instead of listing them all.
    return text.empty() ? std::vector<std::string>() : Split(text, " ");
}

bool KensakuMatch(const std::string& line, const std::vector<std::string>& keywords, bool orMode) {
    if (keywords.empty()) return true;
    for (const std::string& k : keywords) {
        // An empty keyword rejects every line in AND mode but is merely passed over in OR mode.
        const bool held = !k.empty() && JPos(k, line) > 0;
        if (orMode && held) return true;
        if (!orMode && !held) return false;
    }
    // No keyword decided in the loop: in AND mode all were held, in OR mode none was.
    return !orMode;
}

std::vector<std::string> KoumokuLines(const std::string& field) {
    std::string converted, lines;
    // Two steps, because ConvBRLine makes line breaks of "#$%" but only evens out the case of
    // "<br>"; BRToLines then breaks the line at those. "a#$%b<br>c" ends as three lines.
    ConvBRLine(field, converted);
    BRToLines(converted, lines);
    return Split(lines, "\r\n");
}

std::string KoumokuField(const std::string& memoText) { return StoredValue(memoText); }

bool TKensakuModel::DataRead(const std::string& user, const std::string& dataName,
                             const std::string& keywords, std::string& message, std::string& path,
                             int& count) {
    count = 0;
    std::string err;
    // Both names become parts of the path, so one such as "../Shop" is refused before the path is
    // built.
    if (!pfs::IsBareName(user, &err) || !pfs::IsBareName(dataName, &err)) {
        message = "データ名称が正しくありません : " + err;
        return false;
    }
    path = UserFolder(userRoot, user) + "/Data/" + dataName + ".dat";
    Log(" DataRead " + keywords + " fname:" + path);
    if (!pfs::IsFile(path)) {
        message = "Not Exists:" + path;
        Log(message);
        return false;
    }
    dataFile = path;
    descending = false;
    // Declared outside the block because the loop below still uses the lines after the file object
    // is gone.
    std::string text;
    std::vector<std::string_view> lines;
    {
        TTextFile in;
        if (!WaitOpen(in, 0, path, message)) return false;
        if (!in.ReadLines(text, lines)) {
            message = "Cannot Read : " + path;
            return false;
        }
    }
    const std::vector<std::string> words = KensakuKeywords(keywords);
    for (std::size_t i = 0; i < words.size(); ++i)
        Log(" arkwd[" + std::to_string(i) + "] :" + words[i]);
    Status(0, "");
    ListIchiran.clear();
    ListEdit.clear();
    // The old indexes point into the lists just emptied.
    selRecord = selField = -1;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Status(0, Fmt("実行中 .. %d 件", static_cast<int>(n + 1)));
        Pump();
        const std::string line(lines[n]);
        // The order is judged from the keys of the file's first two lines, before the filter, so
        // hidden lines count too: "0002" above "0001" is descending. Equal keys or a single line
        // count as ascending.
        if (n == 1) {
            const std::string_view first = lines[0].substr(0, lines[0].find('\t'));
            const std::string_view second = lines[1].substr(0, lines[1].find('\t'));
            descending = second < first;
        }
        // The whole line is searched, key included, not one field.
        if (!KensakuMatch(line, words, orMode)) continue;
        ListIchiran.push_back(line);
        ++count;
    }
    message = Fmt("読込完了 :%d 件", count);
    return true;
}

void TKensakuModel::Kensaku(const std::string& user, const std::string& dataName,
                            const std::string& keywords) {
    Log(".Kensaku");
    Log(".ZenkenKensaku");
    std::string message, path;
    int count = 0;
    const bool ok = DataRead(user, dataName, keywords, message, path, count);
    Log(message);
    if (!ok) {
        // A failed DataRead can leave the previous file's records listed, so they are removed
        // here.
        ListIchiran.clear();
        ListEdit.clear();
        selRecord = selField = -1;
    }
    // A failed read also has a count of 0 and shows "検索該当無し"; its reason goes to the log only.
    Status(0, count == 0 ? "検索該当無し" : Fmt("検索完了 :%d 件", count));
}

// An index out of range, such as -1, clears the selection.
void TKensakuModel::SelectRecord(int index) {
    ListEdit.clear();
    selField = -1;
    changeEnabled = false;
    selRecord = index >= 0 && index < static_cast<int>(ListIchiran.size()) ? index : -1;
    if (selRecord < 0) return;
    // "0001\tapple\t100\t" splits into four pieces, of which three stay. A record with nothing but
    // empty fields leaves the list empty, and SaveTextRecord then refuses it.
    ListEdit = Split(ListIchiran[selRecord], "\t");
    while (!ListEdit.empty() && ListEdit.back().empty()) ListEdit.pop_back();
}

bool TKensakuModel::SelectField(int index, std::string& text) {
    if (index < 0 || index >= static_cast<int>(ListEdit.size())) return false;
    selField = index;
    text = ListEdit[index];
    return true;
}

bool TKensakuModel::TakeField(const std::string& text) {
    if (selField < 0 || selField >= static_cast<int>(ListEdit.size())) return false;
    // StoredValue makes a TAB a blank, so "green\tapple" stays one field when the line is joined
    // again. The file is unchanged until SaveTextRecord.
    ListEdit[selField] = StoredValue(text);
    changeEnabled = true;
    return true;
}

bool TKensakuModel::OpenSlot(std::string& message) const {
    if (dataFile.empty()) {
        message = "データが読み込まれていません";
        return false;
    }
    return InitialTextDB(kTextRecordSlot, 1, 1, dataFile, message);
}

bool TKensakuModel::SaveTextRecord(int mode, std::string& message) {
    if (ListEdit.empty()) {
        message = "レコードが選択されていません";
        return false;
    }
    if (!OpenSlot(message)) return false;
    std::string rest;
    // Everything but the key, each field with its TAB in front, so that either the old key or a
    // new number can precede it.
    for (std::size_t i = 1; i < ListEdit.size(); ++i) rest += "\t" + ListEdit[i];
    if (mode == kTextDBChange) {
        const std::string line = ListEdit[0] + rest;
        if (!UpdateTextDB(kTextRecordSlot, kTextDBChange, descending ? 1 : 0, ListEdit[0], line,
                          message))
            return false;
        if (selRecord >= 0 && selRecord < static_cast<int>(ListIchiran.size()))
            ListIchiran[selRecord] = line;
        changeEnabled = false;
        return true;
    }
    std::string written;
    int key = 0;
    // The database calls this with the number it has chosen; 6 becomes "0006". The line is kept in
    // `written` because the list needs it afterwards.
    auto makeLine = [&](int number, std::string& line, std::string&) {
        line = ZeroPad(number, 4) + rest;
        written = line;
        return true;
    };
    if (!InsertTextDBNext(kTextRecordSlot, descending ? 1 : 0, makeLine, key, message)) return false;
    Log(" new key:" + std::to_string(key));
    // The new line is listed even if it does not match the keywords. Put on top, it moves the
    // others down by one, so the selection moves along to stay on the same record.
    if (descending) {
        ListIchiran.insert(ListIchiran.begin(), written);
        if (selRecord >= 0) ++selRecord;
    } else {
        ListIchiran.push_back(written);
    }
    return true;
}

bool TKensakuModel::DeleteTextRecord(std::string& message) {
    if (selRecord < 0 || selRecord >= static_cast<int>(ListIchiran.size())) {
        message.clear();
        return false;
    }
    // Key and rest come from the listed line, so edits not yet saved have no effect. The reference
    // must not be used after the erase below.
    const std::string& line = ListIchiran[selRecord];
    const std::size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    if (!OpenSlot(message)) return false;
    if (!UpdateTextDB(kTextRecordSlot, kTextDBDelete, descending ? 1 : 0, key, rest, message))
        return false;
    ListIchiran.erase(ListIchiran.begin() + selRecord);
    // The index would now point to the record that followed the deleted one.
    selRecord = -1;
    ListEdit.clear();
    selField = -1;
    message = Fmt("削除完了 : %d 件", 1);
    return true;
}

bool TKensakuModel::ReadClientEntry(const std::string& user, const std::string& entry,
                                    std::string& message) {
    std::string entryDir, dataDir;
    if (!SetUpEntryDir(user, entryDir, dataDir)) {
        message = "ユーザー名が不正です : " + user;
        return false;
    }
    Log(".ReadClientEntry  dir:" + entryDir);
    user_ = user;
    items.assign(kFormRows, TArFormData());
    itemCount = 0;
    arData.clear();
    if (!ReadFormEntry(false, itemCount, items, true, entryDir, entry, ".ext", message)) {
        // The reader can fail after counting items; a count of 0 makes Check read the entry again.
        itemCount = 0;
        Status(0, message);
        return false;
    }
    Log(" End ReadClientEntry");
    return true;
}

bool TKensakuModel::EntryKaiseki(const std::string& user, const std::string& entry,
                                 std::vector<std::string>& dataNames, int& radioFile,
                                 std::string& message) {
    Log(".EntryKaiseki");
    dataNames.clear();
    if (!ReadClientEntry(user, entry, message)) {
        // Replaces the reader's message, which the status panel already shows.
        message = "エントリ 該当無し " + entry;
        return false;
    }
    Log(" データ抽出 glCount:" + std::to_string(itemCount));
    // Items are numbered from 1.
    for (int i = 1; i <= itemCount; ++i) {
        const std::string& attr = items[i][FM_ZOKUSEI];
        const std::string& value = items[i][FM_VALUE];
        if (attr == ATTR_TEXT_FILE) {
            dataNames.push_back(value);
            // The last data item decides: a value with "@" followed by an Excel item ends as 1.
            radioFile = value.find('@') != std::string::npos ? 2 : 0;
        } else if (attr == ATTR_EXCEL_FILE) {
            dataNames.push_back(value);
            radioFile = 1;
        }
    }
    if (dataNames.empty()) {
        dataNames.push_back(entry);
        radioFile = 0;
    }
    Log(" End entrykaiseki");
    message.clear();
    return true;
}

bool TKensakuModel::SetDataArray(const std::string& entry, std::string& message) {
    Log(".SetDataArray");
    arData.clear();
    TEntryText et;
    // The reader works on a copy, so `items` stays as ReadClientEntry left it.
    TArForm copy = items;
    if (!ReadEntryText(CurrentEntryDir() + "/" + entry + ".ext", "1", copy, itemCount, nullptr, et,
                       message))
        return false;
    for (std::size_t k = 0; k < et.arIndex.size(); ++k) {
        const int line = et.arIndex[k];
        // A line without an item gives 0. It is still stored, so that later fields keep their
        // places; Check skips it.
        const int item = line >= 0 && line < static_cast<int>(et.GyakuRec.size()) ? et.GyakuRec[line] : 0;
        Log("arData[" + std::to_string(k) + "] : " + std::to_string(item));
        arData.push_back(item);
    }
    return true;
}

bool TKensakuModel::Check(const std::string& user, const std::string& entry, int limit,
                          int& failures, std::string& message) {
    failures = 0;
    Status(0, "");
    if (itemCount == 0 || user != user_) {
        if (!ReadClientEntry(user, entry, message)) return false;
    }
    if (!SetDataArray(entry, message)) return false;
    const TArForm pristine = items;
    std::string last;
    int checked = 0;
    for (std::size_t i = 0; i < ListIchiran.size(); ++i) {
        Status(0, Fmt("チェック中 [%4.4d]", static_cast<int>(i)));
        Pump();
        // A limit of 3 checks records 0, 1 and 2.
        if (static_cast<int>(i) >= limit) break;
        // Every record is checked against the entry as read, so that no
        // value of the previous record stands in for an empty field.
        items = pristine;
        const std::vector<std::string> fields = Split(ListIchiran[i], "\t");
        for (std::size_t k = 0; k < fields.size() && k < arData.size(); ++k) {
            // With arData {3, 4, 5, 6}, field 3 of the record goes into item 6. Fields beyond the
            // map are ignored.
            const int item = arData[k];
            if (item >= 1 && item <= itemCount) items[item][FM_REQ] = fields[k];
        }
        // The error text is shared and collects messages, so without this a record would be logged
        // with those of earlier ones.
        ClearCheckErrorText();
        TDealResult result;
        std::string checkMessage;
        ++checked;
        TCheckVars known;
        known.user = user;
        known.recordKey = fields.empty() ? std::string() : fields[0];
        if (!DealCheck(items, itemCount, result, checkMessage, known)) {
            ++failures;
            last = checkMessage;
            Log("エラー: " + checkMessage);
            const int f = result.failedItem;
            const std::string kanren = f >= 1 && f <= itemCount ? items[f][FM_KANREN] : std::string();
            if (logWindow) logWindow("[" + fields[0] + "] " + kanren + " / " + CheckErrorText());
        }
    }
    // Takes the last checked record's values out of the table again.
    items = pristine;
    char buf[64];
    std::snprintf(buf, sizeof buf, "チェック完了 :%d 件 (", checked);
    // The check message is added outside the buffer, since its length has no bound. The result is
    // true even when records failed; `failures` tells.
    message = buf + last + ")";
    return true;
}

}  // namespace tolvane
