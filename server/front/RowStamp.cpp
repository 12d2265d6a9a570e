/*
 * Ties a change or delete to the record its page showed, by comparing a hash of the stored line
 * with one the form carried. RowStampFields puts the hashes into a page, and the check made by
 * WithRowStamp compares the posted one with the file at write time. Both sides hash the line
 * without its line end, through the same line walker, and must go on doing so or unchanged rows
 * would be refused. DoneLine and ReceiptHolds serve the notice after a write: the first splits the
 * code and key, the second compares such a pair with the data file.
 */
#include "server/front/RowStamp.h"

#include <map>
#include <set>
#include <string_view>

#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/Button.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"

namespace front {

std::string RowStampName(const std::string& key) { return "Row-" + key; }

std::string RowFingerprint(std::string_view line) { return sec::ToHex(sec::Fingerprint16(std::string(line))); }

namespace {

// Calls `each` with every line of `data` (without its line end) until it
// returns false.
template <class F>
void EachLine(const std::string& data, F each) {
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        // A last line without a line feed still counts as a line.
        if (end == std::string::npos) end = data.size();
        std::size_t len = end - start;
        // Dropping the carriage return makes a line hash the same whether it ends in CR LF or LF
        // alone.
        if (len > 0 && data[start + len - 1] == '\r') --len;
        if (!each(std::string_view(data).substr(start, len))) return;
        start = end + 1;
    }
}

// Without a TAB, find gives npos and the whole line is the key.
std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find('\t')); }

}  // namespace

bool StoredRow(const std::string& data, const std::string& key, std::string& line) {
    bool found = false;
    EachLine(data, [&](std::string_view l) {
        if (KeyOf(l) != key) return true;
        // Written only on a match; otherwise the caller's `line` keeps its old content.
        line = std::string(l);
        found = true;
        return false;
    });
    return found;
}

std::string RowStampFields(const std::string& fragment, const std::string& data) {
    // Quillet writes a button's name in double quotes, a double quote of the
    // key as "&quot;".
    static const std::string mark = "name=\"Submit:";
    // A row's change and delete buttons share a key, and the set reduces them to one hidden field.
    // The transparent comparison lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> keys;
    for (std::size_t at = fragment.find(mark); at != std::string::npos; at = fragment.find(mark, at + 1)) {
        const std::size_t end = fragment.find('"', at + mark.size());
        if (end == std::string::npos) break;
        // The 6 skips the characters name=" so that the item name, such as Submit:11-0002,
        // remains.
        std::string name = fragment.substr(at + 6, end - at - 6), kind, key;
        for (std::size_t q = name.find("&quot;"); q != std::string::npos; q = name.find("&quot;", q + 1))
            name.replace(q, 6, "\"");
        int line = 0;
        bool hasKey = false;
        if (SplitItemName(name, kind, line, hasKey, key) && hasKey) keys.insert(key);
    }
    // One pass over the file; the first line of a key is its record.
    std::map<std::string, std::string, std::less<>> rows;
    EachLine(data, [&](std::string_view line) {
        const std::string_view key = KeyOf(line);
        if (keys.count(key) && !rows.count(key)) rows.emplace(std::string(key), RowFingerprint(line));
        // Reading stops once every wanted key is found; with no keyed buttons, 0 < 0 ends it after
        // the first line.
        return rows.size() < keys.size();
    });
    std::string fields;
    for (const auto& row : rows)
        fields += "<input type=hidden name=\"" + HtmlEscape(RowStampName(row.first)) + "\" value=\"" + row.second + "\">";
    return fields;
}

std::function<bool(std::string& message)> WithRowStamp(std::function<bool(std::string& message)> check,
                                                       const std::string& dataPath, const std::string& key,
                                                       const std::vector<TField>& fields, bool& stale) {
    // The posted value is taken now, not when the check runs. If the field is missing the stamp
    // stays empty, which cannot equal 32 hexadecimal digits, so an existing record is refused.
    std::string stamp;
    FindField(fields, RowStampName(key), stamp);
    // All is captured by copy except `stale`, so the caller's variable must outlive the returned
    // function.
    return [check, dataPath, key, stamp, &stale](std::string& message) {
        if (check && !check(message)) return false;
        std::string data, row;
        if (!pfs::ReadFile(dataPath, data) || !StoredRow(data, key, row)) return true;
        stale = RowFingerprint(row) != stamp;
        return !stale;
    };
}

bool ReceiptHolds(const std::string& dataPath, const std::string& code, const std::string& key) {
    std::string data, row;
    pfs::ReadFile(dataPath, data);
    // Compares presence with expectation: for a delete the right side is false, so finding the row
    // makes the receipt untrue.
    return StoredRow(data, key, row) == (code != ATTR_DELETE);
}

bool DoneLine(const std::string& done, std::string& code, std::string& key, std::string& line) {
    // The first dash divides the text: "18-0002" gives code 18 and key 0002. A further dash falls
    // into the key and fails the character test below.
    const std::size_t dash = done.find('-');
    if (dash == std::string::npos) return false;
    code = done.substr(0, dash);
    key = done.substr(dash + 1);
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // The outputs code and key are already set when an unknown code returns false, so callers must
    // go by the return value.
    if (code == ATTR_REGISTER) line = "登録完了 : No." + key;
    else if (code == ATTR_CHANGE) line = "変更完了 : No." + key;
    else if (code == ATTR_DELETE) line = "削除完了 : No." + key;
    else if (code == "T") line = "スレッドを作りました: " + key;
    else if (code == "R") line = "返信しました: " + key;
    else return false;
    return true;
}

}  // namespace front
