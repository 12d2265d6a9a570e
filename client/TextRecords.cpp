/*
 * Searches a data file a page at a time, writes the screen as a record and orders list rows. A
 * search runs from SplitKeywords through a fresh read of the whole file to MatchKeywords on its
 * lines; a write runs from HenkouText through ScreenLine to the text record database. TTextPager
 * carries its marks from one Search to the next, so KeywordChanged must come before a search with
 * new text, or that search starts in the middle of the matches.
 */
#include "client/TextRecords.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/CompareText.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

std::vector<std::string> SplitKeywords(const std::string& text) {
    // The blank is never part of a double-byte character.
    std::vector<std::string> keywords;
    std::size_t start = 0;
    while (keywords.size() < 3) {
        const std::size_t blank = text.find(' ', start);
        const std::string piece =
            JTrim(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        // "a b  c" gives "a" and "b" only. A leading blank gives no keywords at all, and then
        // every line matches.
        if (piece.empty()) break;
        keywords.push_back(piece);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return keywords;
}

bool MatchKeywords(const std::string& line, const std::vector<std::string>& keywords, bool orMode) {
    if (keywords.empty()) return true;
    for (const std::string& k : keywords) {
        const bool found = JPos(k, line) > 0;
        if (orMode && found) return true;
        if (!orMode && !found) return false;
    }
    // Getting here means that no keyword decided early: all were found in AND mode, none in OR
    // mode.
    return !orMode;
}

bool TTextPager::Search(const std::string& dataFile, const std::string& keywordText, bool orMode,
                        int pageSize, bool unlimited, std::vector<std::string>& lines,
                        std::string& message) {
    end_ = unlimited ? 0 : end_ + pageSize;
    lines.clear();
    const std::vector<std::string> keywords = SplitKeywords(keywordText);
    std::string text;
    if (!pfs::ReadFile(dataFile, text)) {
        message = "Cannot Read " + dataFile;
        return false;
    }
    int n = 0;
    for (const std::string& line : SplitLines(text)) {
        if (line.empty() || !MatchKeywords(line, keywords, orMode)) continue;
        ++n;
        if (unlimited) {
            lines.push_back(line);
            continue;
        }
        // With 50 matches and a page size of 20, the first search shows 1 to 20 and match 21 sets
        // start_ to 21; the second shows 21 to 40 and sets 41. The third shows 41 to 50 and meets
        // no later match, so start_ stays at 41 and further searches repeat that page.
        if (n < start_) continue;
        if (n <= end_) {
            lines.push_back(line);
            continue;
        }
        start_ = n;
        break;
    }
    if (n == 0) {
        message = "検索該当無し";
        return false;
    }
    // Counts the lines of this page, not all matches.
    message = "検索完了 :" + std::to_string(lines.size()) + " 件";
    return true;
}

std::string ScreenLine(const TCltDef& def, TRecordScreen& screen, const std::string& key) {
    std::string line = StoredValue(key);
    for (int n = 2; n <= def.ItemMax(); ++n) {
        std::string value;
        // The TAB is added even when there is no value, so later fields keep their places. `items`
        // is indexed by item number and must reach ItemMax().
        if (def.items[static_cast<std::size_t>(n)].kind != kKoumokuNone)
            screen.GetDispItem(kDispText, n, key, value);
        line += '\t';
        line += StoredValue(value);
    }
    return line;
}

bool HenkouText(const TCltDef& def, TRecordScreen& screen, int mode, const std::string& keyText,
                bool fileDescending, const std::string& dispOrder, std::string& key,
                std::string& message, TTextDBResult* result) {
    const int descending = fileDescending ? 1 : 0;
    if (mode == kTextDBChange) {
        key = keyText;
        return UpdateTextDB(0, kTextDBChange, descending, key, ScreenLine(def, screen, key), message,
                            result);
    }
    int number = 0;
    // Empty text, zero, a negative number or anything that is not an integer counts as no typed
    // number.
    if (!TryStrToInt(keyText, number) || number <= 0) {
        int chosen = 0;
        const bool ok = InsertTextDBNext(
            0, descending,
            [&](int k, std::string& line, std::string&) {
                // The line begins with its own key, so it can be built only once the database has
                // offered `k`.
                line = ScreenLine(def, screen, ZeroPad(k, 4));
                return true;
            },
            chosen, message, result);
        key = ZeroPad(chosen, 4);
        return ok;
    }
    std::string buffer;
    // `number` goes in as typed and comes back as the key to use; if the call fails, the record is
    // tried under "0001".
    if (!GetNextKeyTextDB(0, 0, dispOrder, number, buffer)) number = 1;
    key = ZeroPad(number, 4);
    return UpdateTextDB(0, kTextDBInsert, descending, key, ScreenLine(def, screen, key), message,
                        result);
}

bool SakujoText(const std::string& keyText, bool fileDescending, std::string& message,
                TTextDBResult* result) {
    return UpdateTextDB(0, kTextDBDelete, fileDescending ? 1 : 0, keyText, std::string(), message,
                        result);
}

int ListCompare(const std::vector<std::string>& a, const std::vector<std::string>& b, int column,
                bool order) {
    const auto cell = [column](const std::vector<std::string>& r) {
        return column >= 0 && column < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(column)]
                                                                   : std::string();
    };
    const std::string x = cell(a), y = cell(b);
    int c = 0;
    bool textRule = false;
    int nx = 0, ny = 0;
    // Column 0 is compared as text even when it holds numbers, so "10" sorts before "9" there,
    // while padded keys such as "0009" and "0010" keep their numeric order.
    if (column != 0 && TryStrToInt(x, nx) && TryStrToInt(y, ny)) {
        c = nx < ny ? -1 : nx > ny ? 1 : 0;
    } else {
        c = CompareTextCI(x, y);
        textRule = column != 0;
    }
    const bool greater = c > 0;
    // With the flag off, 3 comes before 7 but the text "b" before "a"; turning it on reverses
    // both. The negated cases also return 1 for equal values.
    const bool after = textRule ? (order ? greater : !greater) : (order ? !greater : greater);
    return after ? 1 : 0;
}

void SortRows(std::vector<std::vector<std::string>>& rows, int column, bool order) {
    // x goes before y when y goes after x and not the other way round: a
    // strict order whichever way the flag stands.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& x, const auto& y) {
        // Two equal texts with the flag off give 1 in both directions; the second test then makes
        // neither go first, and the stable sort keeps their present order.
        return ListCompare(y, x, column, order) == 1 && ListCompare(x, y, column, order) == 0;
    });
}
