/*
 * Both commands change the item table in place, starting at item 1 and stopping at the smaller of
 * count and the last index, so a count beyond the table's size stays in bounds.
 */
#include "sitebuilder/frame/ItemEdit.h"

#include "shared/core/JStr.h"

int ReplaceItemText(TArForm& items, int count, const std::string& target,
                    const std::string& replacement, std::string& message) {
    if (target.empty() || replacement.empty()) {
        message = "置換設定エラー";
        return -1;
    }
    int changed = 0;
    for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
        for (int c = 1; c <= 19; ++c) {
            std::string& text = items[i][c];
            const std::size_t pos = JFind(target, text);
            if (pos == std::string::npos) continue;
            // Only the first match in a column is replaced, and the column counts once: with
            // target "ab" and replacement "x", "abcab" becomes "xcab".
            text = text.substr(0, pos) + replacement + text.substr(pos + target.size());
            ++changed;
        }
    }
    message = changed > 0 ? "置換完了 " + std::to_string(changed) + " 件" : "対象該当なし " + target;
    return changed;
}

int MoveHiddenItems(TArForm& items, int count, std::string& message) {
    int moved = 0;
    for (int i = 1; i <= count && i < static_cast<int>(items.size()); ++i) {
        // The flag must be exactly "on"; other values leave the item's position alone.
        if (items[i][FM_HIDE] != "on") continue;
        items[i][FM_GYOU] = "0";
        items[i][FM_RETSU] = "0";
        ++moved;
    }
    message = moved > 0 ? "非表示アイテム　行・列　移動完了" : "";
    return moved;
}
