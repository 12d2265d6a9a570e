/*
 * Turns the raw fields of a form post into item values and refuses a row that the entry would not
 * accept or could not store. ParsePostedItems fills a TPostedItems; the two row checks then read
 * each value through its Find, addressed by item line and row key, so parsing has to come first.
 * CheckControlCharacters and DecodeReferences need only raw fields or text. The parser and the
 * control check stop at their first fault, while CheckPostedRow goes on and collects a message for
 * each refused value.
 */
#include "server/front/PostCheck.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "server/front/Button.h"
#include "shared/core/EntryText.h"
#include "shared/core/FmCheck.h"
#include "shared/core/FmConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace front {

namespace {

// The posted row as the shared checks see the program's items.
class TRowItems : public TFmCheckItems {
public:
    TRowItems(const TEntryInfo& info, const TPostedItems& posted, const std::string& key)
        : info_(info), posted_(posted), key_(key) {}

    // A field the row did not post reads as "", the same as one posted blank.
    std::string ItemValue(int item) const override {
        std::string value;
        posted_.Find(item, key_, value);
        return JTrim(value);
    }
    bool FindRelation(const std::string& name, int& item, std::string& value) const override {
        for (std::size_t n = 1; n < info_.lines.size(); ++n) {
            if (info_.lines[n].Col(FM_KANREN) != "%" + name) continue;
            item = static_cast<int>(n);
            value = ItemValue(item);
            return true;
        }
        return false;
    }
    // The designer's variables are not the visitor's business: a posted
    // value is checked as it came.
    std::string ReplaceAllVariable(const std::string& text) const override { return text; }

private:
    // Held by reference, so the entry, the posted items and the key must outlive this object.
    const TEntryInfo& info_;
    const TPostedItems& posted_;
    const std::string& key_;
};

// What the messages call an item: its variable name ("%qty" -> "qty"), else
// its line number.
std::string ItemLabel(const TEntryLine& line, int n) {
    const std::string rel = line.Col(FM_KANREN);
    if (rel.size() > 1 && rel[0] == '%') return rel.substr(1);
    const std::string value = line.Col(FM_VALUE);
    if (value.size() > 1 && value[0] == '%') return value.substr(1);
    return "項目 " + std::to_string(n);
}

// The choices of a select or radio group; false when they are not known here.
bool Choices(const TEntryInfo& info, int n, std::vector<std::string>& choices) {
    const TEntryLine& item = info.lines[static_cast<std::size_t>(n)];
    const std::string attr = item.Col(FM_ZOKUSEI);
    std::string file;
    int field = 1;
    if (attr == ATTR_ALIAS_FILE) {
        file = item.Col(FM_CONT);
        field = StrToIntDef(file, 1);
    } else if (attr == ATTR_DATA_FILE) {
        file = item.Col(FM_VALUE);
        // Field numbers count from 1: "#AUTO" takes the second, "3" the third, and text that is no
        // number the first.
        field = item.Col(FM_CONT) == "#AUTO" ? 2 : StrToIntDef(item.Col(FM_CONT), 1);
    } else if (attr == ATTR_CALENDAR || attr == ATTR_MODULE || attr == ATTR_ENTRY || attr == ATTR_DATA_LIST) {
        return false;
    }
    if (!file.empty()) {
        std::string data;
        // False here makes CheckPostedRow skip the choice test, so an unreadable file does not
        // refuse every value.
        if (!pfs::IsBareName(file) || !pfs::ReadFile(pfs::Join(info.dataDir, file + ".dat"), data)) return false;
        for (const std::string& line : SplitLines(data)) {
            const std::vector<std::string> f = SplitTabs(line);
            if (field >= 1 && field <= static_cast<int>(f.size())) choices.push_back(f[static_cast<std::size_t>(field) - 1]);
        }
        return true;
    }
    const TItemKind member = item.Kind() == KIND_SELECT ? KIND_OPTION : KIND_RADIO;
    // The members are the unbroken run of lines behind the group: the first line of another kind
    // ends it, while a hidden member is skipped without ending it.
    for (std::size_t i = static_cast<std::size_t>(n) + 1; i < info.lines.size() && info.lines[i].Kind() == member; ++i) {
        if (info.lines[i].Col(FM_HIDE) == "on") continue;
        choices.push_back(info.lines[i].Col(FM_VALUE));
        if (!info.lines[i].Col(FM_KANREN).empty()) choices.push_back(info.lines[i].Col(FM_KANREN));
    }
    return !choices.empty();
}

}  // namespace

bool TPostedItems::Find(int line, const std::string& key, std::string& value) const {
    for (const TPostedItem& item : items) {
        // "REC:4" without a key is stored with an empty key, like "Text:4", so only the kind
        // separates them.
        if (item.line != line || item.key != key || (key.empty() && item.kind == "REC")) continue;
        value = item.value;
        return true;
    }
    return false;
}

bool ParsePostedItems(const TEntryInfo& info, const std::vector<TField>& fields, TPostedItems& posted,
                      std::string& message) {
    posted = TPostedItems();
    std::set<std::pair<int, std::string>> seen;
    for (const TField& f : fields) {
        if (f.name.find(':') == std::string::npos || f.name.compare(0, 7, "Submit:") == 0) continue;
        TPostedItem item;
        bool hasKey = false;
        const bool named = SplitItemName(f.name, item.kind, item.line, hasKey, item.key);
        // Order matters: the name must split before item.line means anything, and the range test
        // guards the index after it. The posted kind need not equal the line's own, so "Memo:4"
        // passes for a Text item.
        const bool ok = named && (item.kind == "REC" || !IsNoInputKind(item.kind)) &&
                        item.line < static_cast<int>(info.lines.size()) &&
                        !IsNoInputKind(info.lines[static_cast<std::size_t>(item.line)].kind) &&
                        (!hasKey || (item.kind == "REC" && SafeKey(item.key)));
        if (!ok) {
            message = "この項目はエントリにありません: " + f.name;
            return false;
        }
        // The kind is left out of the pair, so "Text:4" and "Memo:4" collide, while "Text:4" and
        // "REC:4-0002" belong to different rows.
        if (!seen.insert({item.line, item.key}).second) {
            message = "同じ項目が二度送られています: " + f.name;
            return false;
        }
        item.value = f.value;
        posted.items.push_back(std::move(item));
    }
    return true;
}

bool CheckControlCharacters(const std::vector<TField>& fields, std::string& message) {
    auto control = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            // A plain char may be signed; a Shift_JIS lead byte such as 0x82 would then be
            // negative and count as a control.
            const unsigned char u = static_cast<unsigned char>(c);
            return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
        });
    };
    for (const TField& f : fields) {
        if (!control(f.name) && !control(f.value)) continue;
        message = "制御文字は送信できません (タブと改行のほかの 0x00-0x1F): " +
                  (control(f.name) ? std::string("項目の名前") : f.name);
        return false;
    }
    return true;
}

bool CheckPostedRow(const TEntryInfo& info, const TPostedItems& posted, const std::string& key,
                    std::vector<std::string>& messages) {
    // messages may already hold texts from before this call, so the verdict compares sizes instead
    // of testing for emptiness.
    const std::size_t before = messages.size();
    const TRowItems items(info, posted, key);
    for (std::size_t i = 1; i < info.lines.size(); ++i) {
        const TEntryLine& item = info.lines[i];
        const int n = static_cast<int>(i);
        if (!item.shown) continue;
        const TItemKind kind = item.Kind();
        const bool text = kind == KIND_TEXT;
        const bool choice = kind == KIND_SELECT || kind == KIND_RDGRP;
        if (!text && !choice && kind != KIND_MEMO && kind != KIND_PASSWORD) continue;
        std::string value;
        // A Text item missing from the post goes on as empty, so a required one is refused as if
        // left blank.
        if (!posted.Find(n, key, value) && !text) continue;
        const std::string data = JTrim(value);
        const std::string label = ItemLabel(item, n);
        const std::string attr = item.Col(FM_ZOKUSEI);
        const bool required = item.Col(12) == "on";
        if (data.empty()) {
            if (required) messages.push_back(label + " 入力必須");
            continue;
        }
        if (choice) {
            std::vector<std::string> list;
            if (Choices(info, n, list) && std::find(list.begin(), list.end(), value) == list.end())
                messages.push_back(label + " 選択肢にない値です : " + value);
            continue;
        }
        if (!text) continue;
        int size = 0;
        // The length is that of the untrimmed value: with size 10, twelve characters are refused
        // even if the last two are blanks. A size that is zero or no number sets no limit.
        if (TryStrToInt(item.Col(FM_CONT), size) && size > 0 && JLength(value) > size) {
            messages.push_back(label + " " + std::to_string(size) + " 文字までです (" +
                               std::to_string(JLength(value)) + " 文字)");
            continue;
        }
        const std::string relation = item.Col(FM_KANREN);
        // A relation such as "4" is resolved here from the same row; any other text leaves
        // relatedValue empty and goes to CheckText together with items, which can look up names.
        int related = 0;
        std::string relatedValue;
        if (TryStrToInt(relation, related) && related >= 1 && related < static_cast<int>(info.lines.size()))
            relatedValue = items.ItemValue(related);
        // output is dropped: this function judges values and changes none.
        std::string message, output;
        if (!CheckText(items, attr, message, output, relation, relatedValue, data)) messages.push_back(label + " " + message);
    }
    return messages.size() == before;
}

std::string DecodeReferences(const std::string& text, std::vector<unsigned>& unsendable) {
    // Neither "&", "#", the digits nor ";" is ever the second byte of a
    // double-byte character.
    std::string out;
    // from marks the first byte not yet copied. A reference skipped by continue stays in that
    // pending stretch and so comes out as typed.
    std::size_t from = 0;
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
        std::size_t end = at + 2;
        unsigned long cp = 0;
        // At most eight digits are read, which keeps cp below 100000000 and within 32 bits. A
        // ninth digit stands where ";" is expected, so the reference stays text.
        while (end < text.size() && end - at < 10 && text[end] >= '0' && text[end] <= '9')
            cp = cp * 10 + static_cast<unsigned long>(text[end++] - '0');
        if (end == at + 2 || end >= text.size() || text[end] != ';') continue;
        if (cp < 0x80 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        std::string utf8, sjis;
        if (cp < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        } else if (cp < 0x10000) {
            // For example 12354 is 0x3042 and becomes the bytes E3 81 82.
            utf8 = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        }
        if (!enc::FromUtf8(utf8, sjis)) {
            sjis.clear();
            if (std::find(unsendable.begin(), unsendable.end(), cp) == unsendable.end())
                unsendable.push_back(static_cast<unsigned>(cp));
        }
        // In "a&#12354;b", at is 1 and end is 8: "a" and the converted bytes are added, and from
        // becomes 9. Moving at to the ";" makes the next search start past this reference.
        out += text.substr(from, at - from) + sjis;
        from = end + 1;
        at = end;
    }
    return out + text.substr(from);
}

std::string UnsendableHtml(const std::vector<unsigned>& found) {
    // Only numbers enter the HTML, so nothing needs escaping, and a reference can show a character
    // that the page's encoding lacks.
    std::string html = "次の文字は使えません:";
    for (unsigned cp : found) html += " &#" + std::to_string(cp) + ";";
    return html;
}

bool CheckRegisterFields(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                         std::vector<std::string>& messages) {
    // Each test returns at its fault, so one call adds at most one message. This size test also
    // covers the read of varLines[0] below.
    if (info.varLines.size() < 2) {
        messages.push_back("このエントリには保存する項目がありません。入力項目の「関連」と「値」に "
                           "%名前 (例 %name) を指定してください");
        return false;
    }
    // A row of shown text fields that are all blank holds nothing to store.
    bool textFields = false, anyTyped = false;
    // An entry with no such field, say one made of selects, leaves textFields false and is not
    // refused as blank.
    for (std::size_t i = 1; i < info.lines.size(); ++i) {
        const TEntryLine& line = info.lines[i];
        if (!line.shown || (line.Kind() != KIND_TEXT && line.Kind() != KIND_MEMO) || line.attr == ATTR_HIDDEN) continue;
        textFields = true;
        std::string value;
        if (posted.Find(static_cast<int>(i), rowKey, value) && !JTrim(value).empty()) anyTyped = true;
    }
    if (textFields && !anyTyped) {
        messages.push_back("何も入力されていません");
        return false;
    }
    const int keyLine = info.varLines[0];
    if (keyLine < 1 || keyLine >= static_cast<int>(info.lines.size())) return true;
    const TEntryLine& item = info.lines[static_cast<std::size_t>(keyLine)];
    if (!item.shown || item.attr == ATTR_HIDDEN || item.Col(FM_OPTION) == "#AUTO") return true;
    std::string typed;
    // With "%name" as the key item, posting "山田" is refused and posting only blanks passes.
    if (posted.Find(keyLine, rowKey, typed) && !JTrim(typed).empty()) {
        messages.push_back("「" + item.Col(FM_KANREN) + "」はレコードのキーになる最初の入力項目のため、"
                           "入力された値は保存されません。先頭にキー項目 (キー設定「数値（自動採番）」) を置いてください");
        return false;
    }
    return true;
}

}  // namespace front
