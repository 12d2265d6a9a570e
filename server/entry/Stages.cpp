#include "server/entry/Stages.h"

#include <string_view>

#include "server/entry/EntCalc.h"
#include "server/entry/EntCommon.h"
#include "server/entry/RecCommon.h"
#include "server/entry/WbLabel.h"
#include "server/entry/WbOutput.h"
#include "server/entry/WbPreview.h"
#include "server/entry/WbSelect.h"
#include "shared/core/Hensuu.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"

namespace quillet {

using namespace std::string_view_literals;

namespace {

// The writer of the item's kind. Every kind is listed and there is no
// default: a kind added to TItemKind stops the build (-Wswitch) until it has
// a writer here or is listed with the kinds that write nothing.
bool Dispatch(TRunState& rs, int index, const std::string& colour) {
    switch (KindOf(rs.arForm[index][FM_TYPE])) {
    case KIND_LABEL: return WriteLabel(rs, index, colour);
    case KIND_TEXT: return WriteInput(rs, index);
    case KIND_MEMO: return WriteMemo(rs, index);
    case KIND_SUBMIT: return WriteSubmit(rs, index);
    case KIND_CHECK: return WriteCheckBox(rs, index);
    case KIND_IMAGE: return WriteImage(rs, index);
    case KIND_OUTPUT: return WriteOutput(rs, index);
    case KIND_SELECT:
        SetSelectedValue(rs, index);
        return WriteSelect(rs, index, DesignedValue(rs, index));
    case KIND_RDGRP:
        SetSelectedValue(rs, index);
        return WriteRdGrp(rs, index, DesignedValue(rs, index));
    // Options and radio buttons are written by their Select or RdGrp item;
    // System items are the entry's settings; Pattern items only give their
    // value to calculations. Module, LabelTx and the older Password items, and
    // any other text, show nothing.
    case KIND_RADIO:
    case KIND_OPTION:
    case KIND_SYSTEM:
    case KIND_PATTERN:
    case KIND_MODULE:
    case KIND_LABELTX:
    case KIND_PASSWORD:
    case KIND_NONE:
        return false;
    }
    return false;
}

bool ValidIndex(const TRunState& rs, int index) {
    return index >= 1 && index < static_cast<int>(rs.arForm.size());
}

// Whether a text holds an item reference: "$" followed by a digit.
bool HoldsItemReference(const std::string& text) {
    for (std::size_t at = JFind("$", text); at != std::string::npos; at = JFind("$", text, at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9') return true;
    return false;
}

}  // namespace

bool WriteItemData(TRunState& rs, int index, const std::string& colour) {
    if (!ValidIndex(rs, index)) return false;
    TArFormData& row = rs.arForm[index];
    LogLine("○WriteItemData(WbPreview)[ix:" + std::to_string(index) + "]val:" +
            JCopy(LogSafeValue(rs, index, row[FM_VALUE]), 1, 30) + ";Req:" +
            JCopy(LogSafeValue(rs, index, row[FM_REQ]), 1, 30));
    LogDetail(" FM_LINK:" + row[FM_LINK]);
    if (row[FM_KANREN] == "-1"sv || row[FM_HIDE] == "on"sv || row[FM_LINK] == "on"sv) return false;
    const int only = StrToIntDef(row[FM_FILE], 1);
    if ((only == 2 && rs.list.recKind == REC_REFERENCE) || (only == 3 && rs.list.recKind == REC_ROOT)) return false;
    TakePostedValue(rs, index);
    if (row[FM_ZOKUSEI] != ATTR_DATA_LIST && !row[FM_REQ].empty()) {
        row[FM_VALUE] = row[FM_REQ];
        LogLine("   Request 入力(30Byte) :" + JCopy(LogSafeValue(rs, index, row[FM_REQ]), 1, 30));
    }
    // A calculated item whose expression is still there was not calculated
    // (the blank form, or calculation not permitted): nothing to show.
    if (row[FM_ZOKUSEI] == ATTR_CALC && HoldsItemReference(row[FM_VALUE])) row[FM_VALUE].clear();
    if (row[FM_ZOKUSEI] != ATTR_AS_IS) {
        if (JPos("$", row[FM_VALUE]) > 0) row[FM_VALUE] = ParmHenkan(rs, row[FM_VALUE]);
        if (JPos("%", row[FM_VALUE]) > 0) row[FM_VALUE] = ReplaceAllVariable(rs, row[FM_VALUE]);
        if (JPos("%", row[FM_LINK]) > 0) row[FM_LINK] = ReplaceAllVariable(rs, row[FM_LINK]);
        if (JPos("%", row[FM_CONT]) > 0) row[FM_CONT] = ReplaceAllVariable(rs, row[FM_CONT]);
        if (JPos("$", row[FM_CONT]) > 0) {
            std::string t;
            SystemHensuu(rs, row[FM_CONT], row[FM_KANREN], t);
            if (!t.empty()) row[FM_CONT] = t;
        }
    }
    const bool wrote = Dispatch(rs, index, colour);
    LogLine(" End  WriteItemData");
    return wrote;
}

void RecordStages(TRunState& rs, const std::string& key, const std::string& line) {
    const TListState& ls = rs.list;
    if (rs.expanded) SetRecordData(rs, key);
    CalculationPass(rs);
    if (ls.sumsSetUp) ShuukeiShori(rs);
    if (ls.footerCells && rs.sortField1 == 0) AddFooterCells(rs, line);
    std::string message;
    DealCheck(rs, message);
}

}  // namespace quillet
