#pragma once
// The item-editing commands of the settings window, on an entry's item table
// free of widgets: the text replace over the item columns and the move of
// hidden items to row 0, column 0. Texts are Shift_JIS.
#include <string>

#include "shared/core/FmConst.h"

// Replaces, in columns 1 to 19 of items 1..count, the first occurrence of
// `target` (found character-wise) by `replacement`. Returns the number of
// changed columns; -1 (nothing changed) when the target or the replacement
// is empty. `message` is "置換完了 %d 件" after a change, "対象該当なし " and
// the target when nothing was found, "置換設定エラー" for -1.
int ReplaceItemText(TArForm& items, int count, const std::string& target,
                    const std::string& replacement, std::string& message);

// Every hidden item (column 13 "on") of items 1..count gets row and column
// "0". Returns the number of items moved; `message` is
// "非表示アイテム　行・列　移動完了" when at least one moved, else empty.
int MoveHiddenItems(TArForm& items, int count, std::string& message);
