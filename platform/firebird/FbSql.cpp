/*
 * Checks and rewrites SQL text before it goes to the engine. A name to be pasted into a statement
 * is tested by CheckIdentifier; a whole statement goes through PositionalSql, which copies it in
 * one scan and swaps named parameters for markers. Both rest on the same ASCII character tests.
 */
#include "platform/firebird/FbSql.h"

namespace fb {
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

}  // namespace

bool IsIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 31 || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool CheckIdentifier(const std::string& name, std::string& err) {
    if (IsIdentifier(name)) return true;
    err = "SQL に使えない名前です (英字で始まる英数字・_・$ の 31 バイトまで): " + name;
    return false;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded, by their distance of 32 ('a' 97 to 'A' 65); other bytes
        // have to be equal.
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string PositionalSql(const std::string& sql, std::vector<std::string>& names) {
    names.clear();
    std::string out;
    out.reserve(sql.size());
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        // Going byte by byte works for Shift_JIS text: its trail bytes start at 0x40, above the
        // quotes, "-", "/", ":" and "?" looked for here.
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quoted text, a doubled quote inside it standing for itself.
            std::size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // In 'it''s :y' the doubled quote is stepped over, so the text goes on and :y
                    // stays data.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            if (j > n) j = n;
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            std::size_t j = sql.find('\n', i);
            j = j == std::string::npos ? n : j;
            out.append(sql, i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            std::size_t j = sql.find("*/", i + 2);
            // A comment that is not closed runs to the end of the text.
            j = j == std::string::npos ? n : j + 2;
            out.append(sql, i, j - i);
            i = j;
        } else if (c == ':' && i + 1 < n && IsLetter(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < n && IsNameChar(sql[j])) ++j;
            names.push_back(sql.substr(i + 1, j - i - 1));
            out += '?';
            i = j;
        } else {
            // An empty name keeps names[i] in step with marker i.
            if (c == '?') names.emplace_back();
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace fb
