#include "server/front/RowStamp.h"

#include <sodium.h>

#include <set>

#include "server/front/Front.h"
#include "shared/core/HtmlTag.h"

namespace front {

std::string RowStampName(const std::string& key) { return "Row-" + key; }

std::string RowFingerprint(const std::string& line) {
    static const bool ready = sodium_init() >= 0;
    (void)ready;  // the hash itself needs no set-up; init only picks a faster one
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(line.data()), line.size(), nullptr, 0);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned char b : hash) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

bool StoredRow(const std::string& data, const std::string& key, std::string& line) {
    for (const std::string& l : SplitLines(data)) {
        if (l.compare(0, l.find('\t'), key) != 0) continue;
        line = l;
        return true;
    }
    return false;
}

std::string RowStampFields(const std::string& fragment, const std::string& data) {
    // Quillet writes a button's name in double quotes, a double quote of the
    // key as "&quot;".
    static const std::string mark = "name=\"Submit:";
    std::set<std::string> keys;
    for (std::size_t at = fragment.find(mark); at != std::string::npos; at = fragment.find(mark, at + 1)) {
        const std::size_t end = fragment.find('"', at + mark.size());
        if (end == std::string::npos) break;
        std::string name = fragment.substr(at + 6, end - at - 6), kind, key;
        for (std::size_t q = name.find("&quot;"); q != std::string::npos; q = name.find("&quot;", q + 1))
            name.replace(q, 6, "\"");
        int line = 0;
        bool hasKey = false;
        if (SplitItemName(name, kind, line, hasKey, key) && hasKey) keys.insert(key);
    }
    std::string fields;
    for (const std::string& key : keys) {
        std::string line;
        if (!StoredRow(data, key, line)) continue;
        fields += "<input type=hidden name=\"" + HtmlEscape(RowStampName(key)) + "\" value=\"" + RowFingerprint(line) +
                  "\">";
    }
    return fields;
}

}  // namespace front
