/*
 * Finds which submit button a form post carries and splits its field name into an item line and a
 * record key. FindButton stops at the first field starting with "Submit:", sends ordinary names
 * through SplitItemName and next-page names through a branch of their own, then checks a key with
 * SafeKey. A post without a button still returns true, with present left false.
 */
#include "server/front/Button.h"

#include "shared/core/NumConv.h"

namespace front {

const char* const kNextPageName = "Next";

bool SplitItemName(const std::string& name, std::string& kind, int& line, bool& hasKey,
                   std::string& key) {
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    kind = name.substr(0, colon);
    std::string rest = name.substr(colon + 1);
    const std::size_t dash = rest.find('-');
    hasKey = dash != std::string::npos;
    key = hasKey ? rest.substr(dash + 1) : std::string();
    const std::string num = hasKey ? rest.substr(0, dash) : rest;
    // One spelling per line: "6", never "06" or "+6".
    int n = 0;
    if (num.empty() || num[0] < '1' || num[0] > '9' || num.find_first_not_of("0123456789") != std::string::npos ||
        !TryStrToInt(num, n))
        return false;
    line = n;
    return true;
}

bool SafeKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    // The bytes are read unsigned: as signed char, the high bytes of double-byte characters would
    // compare below 0x20 and be refused.
    for (unsigned char c : key)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool FindButton(const std::vector<TField>& fields, TButton& button, std::string& message) {
    button = TButton();
    for (const TField& f : fields) {
        if (f.name.compare(0, 7, "Submit:") != 0) continue;
        button.present = true;
        const std::string rest = f.name.substr(7);
        const std::string next = std::string(kNextPageName) + "-";
        // Tested before SplitItemName, which would refuse "Next-0001" because its number part is
        // not digits.
        if (rest.compare(0, next.size(), next) == 0) {
            button.nextPage = true;
            button.hasKey = true;
            button.key = rest.substr(next.size());
        } else {
            std::string kind;
            if (!SplitItemName(f.name, kind, button.line, button.hasKey, button.key)) {
                message = "ボタンの名前が正しくありません";
                return false;
            }
        }
        if (button.hasKey && !SafeKey(button.key)) {
            message = "ボタンのレコードキーが正しくありません";
            return false;
        }
        return true;
    }
    return true;
}

}  // namespace front
