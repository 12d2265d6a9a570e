/*
 * Fills an entry model's cell records from the lines of a table-cell block. ReadSetTDParm sends
 * the head line to SetTDGroup, which sizes the record list, and splits a cell line into fields
 * that SetParmTDValue stores one at a time. SetParmTDValue drops a field whose cell lies beyond
 * the list, so the head line belongs before the cell lines.
 */
#include "shared/core/CellLines.h"

#include <algorithm>

#include "shared/core/EntryLines.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"

namespace {

void Log(const std::string& text) { LogLine(text); }

// The most table cells the records hold: cells 4 .. 299.
constexpr int kMaxTableCells = kTDParmCount - 4;

}  // namespace

bool TTDParmReader::ReadSetTDParm(int kind, const std::string& line) {
    Log(".ReadSetTDParm ");
    if (oldTD_) return false;
    if (kind == 0) {
        SetTDGroup(line);
        return true;
    }
    std::string cell;
    std::vector<std::string> fields;
    SplitGnumCellLine(line, cell, fields);
    const int group = StrToIntDef(cell, 0);
    Log(" gNum:" + std::to_string(group));
    if (group < 0 || group >= kTDParmCount) {
        Log(" Max TD Limit Over " + cell);
        return false;
    }
    // Counting starts behind the cell number: in "5 TAB TAB 2" the empty field is 0 and the 2 is
    // field 1, tableNo. Fields the line lacks are not visited and keep their values.
    for (std::size_t i = 0; i < fields.size(); ++i)
        SetParmTDValue(static_cast<int>(i), group, fields[i]);
    return true;
}

void TTDParmReader::SetTDGroup(const std::string& line) {
    Log(".SetTDGroup :" + line);
    std::string count, rows, columns;
    SplitGnumHeader(line, count, rows, columns);
    int n = StrToIntDef(count, 0);
    if (n > kMaxTableCells) {
        Log(" 行列MAX Limit Over( " + std::to_string(n) + " )");
        n = kMaxTableCells;
    }
    model_.curTDNumber = n;
    // Only grows: counts of 8 and then 6 leave curTDNumber at 6 and maxTDNumber at 8.
    model_.maxTDNumber = std::max(model_.maxTDNumber, n);
    // Records already present keep their contents, so a second head line does not clear cells.
    model_.arTDParm.resize(kTDParmCount);
    if (model_.arForm.empty()) model_.arForm.resize(1);
    TArFormData& entryRow = model_.arForm[0];
    // The row count alone decides for both values; once it is set, the line's columns are ignored
    // too.
    if (entryRow[FM_GYOU].empty()) {
        entryRow[FM_GYOU] = rows;
        entryRow[FM_RETSU] = columns;
        Log(" arForm[0]-行:" + rows + " -列:" + columns);
    } else {
        Log(" 行列指定済み　(by 補正処理)");
    }
}

void TTDParmReader::SetParmTDValue(int field, int group, const std::string& text) {
    Log(".SetParmTDValue");
    if (group < 0 || group >= static_cast<int>(model_.arTDParm.size())) return;
    TTDParm& c = model_.arTDParm[static_cast<std::size_t>(group)];
    // Converted for every field, though the text fields do not use it; an empty text gives 1 as
    // well.
    const int n = StrToIntDef(text, 1);
    switch (field) {
        case 1: c.tableNo = n; break;
        case 2: c.gyou = n < 0 ? 0 : n; break;
        case 3: c.retsu = n < 0 ? 0 : n; break;
        case 4: c.td = n; break;
        case 5: c.rowspan = n; break;
        case 6: c.colspan = n; break;
        case 8: SetFixedString(text, c.background); break;
        case 9: c.align = n; break;
        case 10: c.valign = n; break;
        case 11: c.nowrap = n; break;
        case 12: SetFixedString(text, c.sMember); break;
        case 13: AddBGColorMember(group, text); break;
        case 14:
            c.iwid = n;
            // Depends on the text, not the number: an empty width stores 1 but leaves upSize
            // alone.
            if (!text.empty()) c.upSize = 1;
            break;
        case 15:
            c.ihei = n;
            if (!text.empty()) c.upSize = 1;
            break;
        default:
            Log(" Invalid(SetParmTDValue) ct:" + std::to_string(field) + " val:" + text);
            break;
    }
}

void TTDParmReader::AddBGColorMember(int group, const std::string& color) {
    Log(".AddBGColorMember :" + color);
    if (group < 0 || group >= static_cast<int>(model_.arTDParm.size())) return;
    SetFixedString(color, model_.arTDParm[static_cast<std::size_t>(group)].bgcolor);
    // The list gets the whole text, while the record holds what fits its fixed field.
    if (colors_) colors_->Add(color);
}
