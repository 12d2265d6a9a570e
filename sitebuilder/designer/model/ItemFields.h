#pragma once
// The item dialog's fields as a record: what the entry window's ShowItem
// fills and EditToLView reads. Texts are Shift_JIS.
#include <array>
#include <string>

#include "shared/core/ItemKinds.h"
#include "sitebuilder/designer/model/ItemListView.h"

class TItemFields : public TItemDialogAttributes {
public:
    int page = 0;                              // the kind code of the shown page
    int index = 0;                             // SpIndex: item shown
    std::array<std::string, kListedItemColumns + 1> column;  // item columns 1..18 (0 unused)
    std::array<std::string, 16> attribute;     // attribute combo text per kind code
    bool required = false;                     // "必須入力"
    bool hidden = false;                       // "非表示"
    int column6Width = 33;                     // 99 for a Submit item
    bool modified = false;
    std::string AttributeText(int kind) override {
        return kind >= 0 && kind < static_cast<int>(attribute.size()) ? attribute[kind] : std::string();
    }
};
