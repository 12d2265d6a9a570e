/*
 * Projects the item table into list rows and decides which items stay folded away; the model is
 * read afresh on every call and never changed here.
 */
#include "sitebuilder/designer/model/ItemListView.h"

#include "shared/core/ItemKinds.h"

const int kListDesignWidth[kListColumns] = {80, 30, 1, 60, 140, 36, 36, 80, 20, 20, 1, 64, 36, 36, 30, 40, 1, 1};
const char* const kListCaption[kListColumns] = {"種類", "No",  "Type", "ｵﾌﾟｼｮﾝ", "値",     "LEN",
                                                "MAX",  "属性", "行",   "列",     "配置",   "関連",
                                                "必須", "非表示", "File", "FieldNo", "TBLNum", "ListIndex"};

bool TItemListView::IsFolded(int item) const {
    if (expanded_) return false;
    const TArFormData& r = model_.arForm[item];
    // An Option or Radio whose FM_HAICHI is empty has no group to fold into, so it stays listed.
    return IsMemberKind(KindOf(r[FM_TYPE])) && !r[FM_HAICHI].empty();
}

TListRow TItemListView::Row(int item) const {
    const TArFormData& r = model_.arForm[item];
    TListRow row;
    row.item = item;
    int code = 0;
    GetTypeName(r[FM_TYPE], code, row.caption);
    row.image = code;
    for (int k = 1; k <= kListedItemColumns; ++k) row.Column(k) = r[k];
    // Must follow the copying loop, which would otherwise put the raw code back.
    if (code != KIND_PATTERN && code != KIND_MODULE) row.Column(FM_ZOKUSEI) = GetZokuseiName(code, r[FM_ZOKUSEI]);
    return row;
}
