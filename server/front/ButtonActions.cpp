/*
 * Turns an entry's item lines and the values of a posted row into what the button actions work
 * with, returning results or a message to the caller. ReadSearchWords and ReadSortChoice fill
 * parts of a TListChoice, ApplyListChoice copies it into the Quillet call, and ListChoiceFields
 * and ReadListChoice carry it from one page to the next. MatchValues supplies what MatchingKeys
 * compares, and CalledRecordText puts a stored record into the blank form. Two numberings meet in
 * varLines: the index is the record field, counted from 0, and the value is the item line, while
 * sort fields count from 1.
 */
#include "server/front/ButtonActions.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "server/front/RecordWrite.h"
#include "shared/core/EntryText.h"
#include "shared/core/FmConst.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/pgTextDB.h"

namespace front {

namespace {

const char* const kWordsField = "SYSWORDS";
const char* const kMatchField = "SYSMATCH";
const char* const kSortField = "SYSSORT";

// The value of item `line` in the row of `key` ("" the blank form); a radio
// group's radios post "REC:<line>" with no key in every row.
bool RowValue(const TPostedItems& posted, int line, const std::string& key, std::string& value) {
    // The row's own value wins. Only when it has none, or the key is empty, does the first keyless
    // item of that line count, so "REC:9" answers for a button pressed in any row.
    if (!key.empty() && posted.Find(line, key, value)) return true;
    for (const TPostedItem& item : posted.items) {
        if (item.line != line || !item.key.empty()) continue;
        value = item.value;
        return true;
    }
    return false;
}

// Splits a typed text at blanks (ASCII and full-width), "," and "、".
void SplitWords(const std::string& text, std::vector<std::string>& words) {
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(JLowerCase(word));
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        // Double-byte characters are taken as whole pairs, so a second byte is never read as the
        // start of the next character. A lead byte that ends the text has no partner and is kept
        // as a single byte below.
        if (lead && i + 1 < text.size()) {
            const std::string two = text.substr(i, 2);
            if (two == "　" || two == "、") flush();
            else word += two;
            i += 2;
            continue;
        }
        if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n') flush();
        else word += static_cast<char>(c);
        ++i;
    }
    flush();
}

// The record field an item's relation "%name" defines: its variable number
// (the key is 0); -1 when no variable has that name.
int VariableOf(const TEntryInfo& info, const std::string& relation) {
    // The result is an index into varLines, not an item line. ReadSortChoice adds 1 to get a sort
    // field, which turns the -1 of an unknown name into 0, outside its accepted range.
    for (std::size_t k = 0; k < info.varLines.size(); ++k) {
        const int line = info.varLines[k];
        if (line > 0 && line < static_cast<int>(info.lines.size()) &&
            info.lines[static_cast<std::size_t>(line)].Col(FM_KANREN) == relation)
            return static_cast<int>(k);
    }
    return -1;
}

// What the confirmation page calls the item of line n.
std::string Label(const TEntryLine& line, int n) {
    const std::string rel = line.Col(FM_KANREN);
    if (rel.size() > 1 && rel[0] == '%') return rel.substr(1);
    return "項目 " + std::to_string(n);
}

}  // namespace

std::string ActionName(const std::string& code) {
    for (const TZokuseiDef& row : SubmitZokuseiTable)
        if (code == row.code) return row.text;
    return code;
}

void ApplyListChoice(const TListChoice& choice, TQuilletCall& call) {
    std::string words;
    for (const std::string& w : choice.words) words += (words.empty() ? "" : ",") + w;
    call.keywords = words.empty() ? "-0" : words;
    int sort1 = choice.sort1;
    // Two words with AND and no sort field give sort field 1. A single word stays on the plain
    // list, since holding any word and holding every word are then the same.
    if (sort1 == 0 && choice.all && choice.words.size() > 1) sort1 = 1;
    call.sortField1 = std::to_string(sort1);
    // A second sort field means nothing without a first, so it is sent as 0 in that case.
    call.sortField2 = std::to_string(sort1 == 0 ? 0 : choice.sort2);
}

bool ReadSearchWords(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                     TListChoice& choice, std::string& message) {
    bool keywordItems = false;
    // This needs a pass of its own: a "#KEYWORD" item further down decides whether a plain Text
    // item above it counts as a search field.
    for (const TEntryLine& line : info.lines)
        if (line.Kind() == KIND_TEXT && line.Col(FM_OPTION) == "#KEYWORD") keywordItems = true;
    std::vector<std::string> words;
    choice.all = true;
    for (std::size_t n = 1; n < info.lines.size(); ++n) {
        const TEntryLine& line = info.lines[n];
        std::string value;
        if (line.attr == ATTR_SEARCH_MODE && (line.Kind() == KIND_SELECT || line.Kind() == KIND_RDGRP) &&
            RowValue(posted, static_cast<int>(n), rowKey, value)) {
            std::string upper = JTrim(value);
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            // Only a value that contains OR and not AND switches to matching any word, so an
            // absent, empty or unknown choice leaves AND in force.
            choice.all = !(upper.find("OR") != std::string::npos && upper.find("AND") == std::string::npos);
        }
        if (line.Kind() != KIND_TEXT || (keywordItems && line.Col(FM_OPTION) != "#KEYWORD")) continue;
        // Unlike the AND/OR choice, words are read with the exact row key and have no keyless
        // fallback.
        if (posted.Find(static_cast<int>(n), rowKey, value)) SplitWords(value, words);
    }
    // Repeated words count each time, as nothing removes duplicates. On refusal choice.words is
    // left as it was, though choice.all has already been set.
    if (words.size() > kMaxWords) {
        message = "検索語は " + std::to_string(kMaxWords) + " 語までです (" + std::to_string(words.size()) + " 語)";
        return false;
    }
    choice.words = words;
    return true;
}

void ReadSortChoice(const TEntryInfo& info, const TPostedItems& posted, TListChoice& choice) {
    choice.sort1 = choice.sort2 = 0;
    int group = 0;
    for (std::size_t n = 1; n < info.lines.size(); ++n) {
        const TEntryLine& line = info.lines[n];
        // A radio's value is posted under the line of its group, so the loop remembers the latest
        // RdGrp and reads that line for the radios after it.
        if (line.Kind() == KIND_RDGRP) group = static_cast<int>(n);
        if (line.Kind() != KIND_RADIO || (line.attr != ATTR_SORT1 && line.attr != ATTR_SORT2) || group == 0) continue;
        std::string chosen;
        if (!RowValue(posted, group, "", chosen) || chosen != line.Col(FM_VALUE)) continue;
        const std::string rel = line.Col(FM_KANREN);
        int field = 0;
        // With the variables key, name, city and score, a chosen radio related to "%score" is
        // index 3 and so field 4. A relation that is already a number is used as it stands.
        if (!TryStrToInt(rel, field)) field = VariableOf(info, rel) + 1;
        if (field < 1 || field > static_cast<int>(info.varLines.size())) continue;
        (line.attr == ATTR_SORT1 ? choice.sort1 : choice.sort2) = field;
    }
    // Field 2 exists only when the entry has more than the key; an entry with just a key is sorted
    // by field 1.
    if (choice.sort1 == 0) choice.sort1 = info.varLines.size() > 1 ? 2 : 1;
}

std::string ListChoiceFields(const TListChoice& choice) {
    if (choice.Empty()) return std::string();
    std::string words;
    for (const std::string& w : choice.words) words += (words.empty() ? "" : ",") + w;
    auto hidden = [](const char* name, const std::string& value) {
        return std::string("<input type=hidden name=\"") + name + "\" value=\"" + HtmlEscape(value) + "\">";
    };
    return hidden(kWordsField, words) + hidden(kMatchField, choice.all ? "AND" : "OR") +
           hidden(kSortField, std::to_string(choice.sort1) + "," + std::to_string(choice.sort2));
}

bool ReadListChoice(const std::vector<TField>& fields, int fieldCount, TListChoice& choice, std::string& message) {
    choice = TListChoice();
    std::string words, match, sort;
    // The single | is deliberate: || would stop at the first field found and leave the other
    // strings unread.
    const bool any = FindField(fields, kWordsField, words) | FindField(fields, kMatchField, match) |
                     FindField(fields, kSortField, sort);
    if (!any) return true;
    // Set in advance so that each return below carries it; it is cleared once all the checks have
    // passed.
    message = "一覧の条件が正しくありません";
    std::string rest = words;
    while (!rest.empty()) {
        const std::string w = GetToken(",", rest);
        // The size is tested before the push, so the ninth word is refused. An empty word, as in
        // "a,,b", is refused too.
        if (w.empty() || w.find(' ') != std::string::npos || choice.words.size() == kMaxWords) return false;
        choice.words.push_back(w);
    }
    if (match != "AND" && match != "OR") return false;
    choice.all = match == "AND";
    const std::size_t comma = sort.find(',');
    if (comma == std::string::npos || !TryStrToInt(sort.substr(0, comma), choice.sort1) ||
        !TryStrToInt(sort.substr(comma + 1), choice.sort2))
        return false;
    // Zero stands for no sort field. In an entry of four fields "4,0" passes and "9,0" is refused.
    for (int s : {choice.sort1, choice.sort2})
        if (s < 0 || s > fieldCount) return false;
    message.clear();
    return true;
}

std::string TypedKey(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey) {
    // The first variable's line is only the fallback; the first input item with either option
    // replaces it. When nothing was posted there, the returned key is empty.
    int keyLine = info.varLines.empty() ? 0 : info.varLines[0];
    for (std::size_t n = 1; n < info.lines.size(); ++n) {
        const std::string option = info.lines[n].Col(FM_OPTION);
        if (IsNoInputKind(info.lines[n].kind) || (option != "#KEY" && option != "#AUTO")) continue;
        keyLine = static_cast<int>(n);
        break;
    }
    std::string value;
    if (keyLine > 0) posted.Find(keyLine, rowKey, value);
    return JTrim(value);
}

std::vector<TMatchValue> MatchValues(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey) {
    bool matchItems = false;
    // Whether any field is marked "#MATCH" must be known before values are collected, as one mark
    // excludes the unmarked fields. Both loops start at 1, so the key is never compared.
    for (std::size_t k = 1; k < info.varLines.size(); ++k) {
        const int line = info.varLines[k];
        if (line > 0 && line < static_cast<int>(info.lines.size()) &&
            info.lines[static_cast<std::size_t>(line)].Col(FM_OPTION) == "#MATCH")
            matchItems = true;
    }
    std::vector<TMatchValue> match;
    for (std::size_t k = 1; k < info.varLines.size(); ++k) {
        const int line = info.varLines[k];
        if (line < 1 || line >= static_cast<int>(info.lines.size())) continue;
        if (matchItems && info.lines[static_cast<std::size_t>(line)].Col(FM_OPTION) != "#MATCH") continue;
        std::string value;
        // The value goes through StoredValue because MatchingKeys compares it with text as the
        // data file holds it.
        if (posted.Find(line, rowKey, value) && !JTrim(value).empty()) match.emplace_back(k, StoredValue(JTrim(value)));
    }
    return match;
}

std::vector<std::string> MatchingKeys(const std::string& data, const std::vector<TMatchValue>& match) {
    std::vector<std::string> keys;
    for (const std::string& line : SplitLines(data)) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.empty() || fields[0].empty()) continue;
        // A record too short to have the field does not match. With an empty match list all_of is
        // true, so every record with a key is returned; callers must deal with "nothing typed"
        // themselves.
        const bool all = std::all_of(match.begin(), match.end(), [&](const TMatchValue& m) {
            return m.first < fields.size() && JTrim(fields[m.first]) == m.second;
        });
        if (all) keys.push_back(fields[0]);
    }
    return keys;
}

std::string CalledRecordText(const TEntryInfo& info, const std::string& line) {
    const std::vector<std::string> fields = SplitTabs(line);
    TPostedItems shown;
    // Stops at the shorter of the two lists, so fields beyond the entry's variables are ignored
    // and a short record simply yields fewer items.
    for (std::size_t k = 0; k < info.varLines.size() && k < fields.size(); ++k) {
        const int n = info.varLines[k];
        if (n < 1 || n >= static_cast<int>(info.lines.size())) continue;
        shown.items.push_back(TPostedItem{info.lines[static_cast<std::size_t>(n)].kind, n, "", fields[k]});
    }
    return RecordFileText(shown);
}

void RowAs(TPostedItems& posted, const std::string& rowKey, const std::string& key, bool typedOnly) {
    std::vector<TPostedItem> row;
    for (TPostedItem item : posted.items) {
        // With an empty row key, keyless "REC" items are skipped: they are the page-wide radio
        // groups, not values typed into the blank form.
        if (item.key != rowKey || (rowKey.empty() && item.kind == "REC")) continue;
        if (typedOnly && JTrim(item.value).empty()) continue;
        item.kind = "REC";
        item.key = key;
        row.push_back(std::move(item));
    }
    posted.items = std::move(row);
}

std::string ConfirmHtml(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                        int registerLine, const std::string& token, const std::string& self) {
    std::string html = "<p class=\"status\">この内容で登録します。よろしければ「登録」を押してください。</p>\r\n"
                       "<table class=\"kel-confirm\" border=1>\r\n";
    for (std::size_t k = 1; k < info.varLines.size(); ++k) {
        const int n = info.varLines[k];
        if (n < 1 || n >= static_cast<int>(info.lines.size())) continue;
        const TEntryLine& line = info.lines[static_cast<std::size_t>(n)];
        // Hidden items are left out of the table only; the form below still posts their values.
        if (!line.shown || line.attr == ATTR_HIDDEN) continue;
        std::string value;
        RowValue(posted, n, rowKey, value);
        if (IsSecretItem(line.attr) || line.Kind() == KIND_PASSWORD) value = std::string(JLength(value), '*');
        std::string shown = HtmlEscape(value);
        // Runs after HtmlEscape, which would otherwise turn the inserted tag into visible text.
        for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at))
            shown.replace(at, 2, "<br>");
        html += "<tr><th>" + HtmlEscape(Label(line, n)) + "</th><td>" + shown + "</td></tr>\r\n";
    }
    html += "</table>\r\n<form method=post accept-charset=\"Shift_JIS\">\r\n"
            "<input type=hidden name=\"Token\" value=\"" + HtmlEscape(token) + "\">";
    // The row's values as the blank form's, which the register button stores.
    for (const TPostedItem& item : posted.items) {
        if (item.key != rowKey || (rowKey.empty() && item.kind == "REC")) continue;
        // The name is rebuilt from the entry's kind and drops the key, so "REC:2-0001" becomes
        // "Text:2". The submit name below has no key either, so FindButton reports a blank-form
        // button.
        html += "<input type=hidden name=\"" +
                HtmlEscape(info.lines[static_cast<std::size_t>(item.line)].kind + ":" + std::to_string(item.line)) +
                "\" value=\"" + HtmlEscape(item.value) + "\">";
    }
    html += "\r\n<input type=submit name=\"Submit:" + std::to_string(registerLine) + "\" value=\"登録\">\r\n</form>\r\n"
            "<p><a href=\"" + HtmlEscape(self) + "\">入力画面に戻る</a></p>\r\n";
    return html;
}

bool JumpTarget(const TEntryLine& button, bool entry, const std::string& cgiPath, const std::string& user,
                std::string& location, std::string& targetUser, std::string& targetEntry, std::string& message) {
    std::string target = JTrim(button.Col(FM_CONT));
    if (target.empty()) target = JTrim(button.Col(FM_LINK));
    if (target.empty()) {
        message = "このボタンには行き先がありません";
        return false;
    }
    if (entry) {
        targetUser = user;
        targetEntry = target;
        // "Guest!Order" names both parts, while "Order" alone stays with the given user. Only the
        // first "!" separates; the parts are encoded one by one below so that the separator itself
        // stays literal.
        const std::size_t bang = target.find('!');
        if (bang != std::string::npos) {
            targetUser = target.substr(0, bang);
            targetEntry = target.substr(bang + 1);
        }
        if (!pfs::IsBareName(targetUser) || !pfs::IsBareName(targetEntry)) {
            message = "行き先のエントリが正しくありません: " + target;
            return false;
        }
        location = cgiPath + "?Parm=" + UrlEncode(targetUser) + "!" + UrlEncode(targetEntry);
        return true;
    }
    const std::string lower = JLowerCase(target.substr(0, 8));
    const bool web = lower.compare(0, 7, "http://") == 0 || lower.compare(0, 8, "https://") == 0;
    // A path starting with "//" or "/\" is refused because browsers take what follows as another
    // host.
    const bool path = target[0] == '/' && (target.size() == 1 || (target[1] != '/' && target[1] != '\\'));
    if (!web && !path) {
        message = "この行き先には移動できません (http, https のアドレスかこのサイトのパスに限ります): " + target;
        return false;
    }
    static const char hex[] = "0123456789ABCDEF";
    location.clear();
    auto encode = [&](unsigned char c) { location += std::string("%") + hex[c >> 4] + hex[c & 15]; };
    for (std::size_t i = 0; i < target.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(target[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            // Both bytes of a double-byte character (its second may be ASCII).
            encode(c);
            // The second byte is encoded even when it is ASCII: the Shift_JIS bytes 96 7B become
            // "%96%7B", not "%96{".
            if (i + 1 < target.size()) encode(static_cast<unsigned char>(target[++i]));
            continue;
        }
        // A line break would end the Location header early, and quotes or angle brackets would
        // break the markup of a link. A "%" passes unchanged, so an address that is already
        // encoded is not encoded twice.
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') {
            message = "行き先のアドレスに使えない文字があります: " + target;
            return false;
        }
        if (c >= 0x80) encode(c);
        else location += static_cast<char>(c);
    }
    return true;
}

bool LinkedButtons(const TEntryInfo& info, int line, std::vector<int>& linked, std::string& message) {
    linked.clear();
    if (line <= 0 || line >= static_cast<int>(info.lines.size())) return true;
    std::string parts = info.lines[static_cast<std::size_t>(line)].Col(FM_OPTION);
    while (!parts.empty()) {
        const std::string part = JTrim(GetToken(";", parts));
        if (part.empty()) break;
        int found = 0;
        // Zero marks a part that is not a positive number, and it is then looked up as a relation:
        // "29" is item 29, "Go" the Submit item related to "%Go".
        const int number = StrToIntDef(part, 0);
        for (std::size_t n = 1; n < info.lines.size() && found == 0; ++n) {
            const TEntryLine& other = info.lines[n];
            if (other.Kind() != KIND_SUBMIT) continue;
            if (number > 0 ? static_cast<int>(n) == number : other.Col(FM_KANREN) == "%" + part)
                found = static_cast<int>(n);
        }
        if (found == 0) {
            message = "このボタンの連動先がエントリにありません: " + part;
            return false;
        }
        // Only direct links are gathered; the options of the buttons found are not followed. When
        // a later part fails, linked still holds those found before it.
        if (found != line && std::find(linked.begin(), linked.end(), found) == linked.end()) linked.push_back(found);
    }
    return true;
}

}  // namespace front
