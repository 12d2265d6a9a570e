#pragma once
// Choice items of the form-entry server program: Select items become
// drop-down lists and RdGrp items radio-button groups. The choices come from
// the Option or Radio items that directly follow the group item, or by the
// group's attribute from outside:
//   "450" (Select, RdGrp)  a data file of the user: field n (column 6,
//                          "#AUTO" 2) of each line of DataDir/<name>.dat;
//   "256" (Select)         the same, the data name in column 6;
//   "340" (Select)         the days of the month (WbCalendar.h);
//   "452" / "903" (Select) the Option items of a module of the system user
//                          or of another entry of the user (<name>.ent);
//   "453" (Select)         the user's data files.
// A data name must be a bare file name; "$KEY" stands for the resume key,
// which must then be digits only. Option and Radio items are never written
// on their own. Everything goes to the item buffer (AddData), except the
// failure lines noted below, which go to the output buffer.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// The selected value rs.wb.glSelData of a Select or RdGrp item, set before
// it is written: its working value, else GetDefaultRadioValue; column 4 for
// attribute "453" with a working value; an alias turned into its value for
// attribute "255".
void SetSelectedValue(TRunState& rs, int index);

// "<Select Name=\"Select:n\" Size=\"..\">" and the choices of its source;
// "</Select>" closes the list when a source writer fails.
bool WriteSelect(TRunState& rs, int index, const std::string& dataName);
// A radio group: from a data file ("450") or from the Radio items after it,
// "<BR>" after every column-5 buttons (5 when column 5 is no number).
bool WriteRdGrp(TRunState& rs, int index, const std::string& dataName);

// The Option items after item `index` (hidden ones skipped) as
// "<OPTION value=\"v\" Selected>v"; an option is selected when `sel` is its
// value or its non-empty alias; with an empty `sel` and column 5 "on" the
// first option shown is. Then "</Select>".
void OptionWrite(TRunState& rs, int index, const std::string& sel);
// The Radio items after item `index` (hidden ones skipped), named
// "REC:<index>" with the current record's key as value (empty outside the
// record list). True.
bool RadioWrite(TRunState& rs, int index, const std::string& sel);

// Choices from a data file as options (`kind` KIND_SELECT) or radio buttons
// (KIND_RDGRP). An empty name takes glSelData; a "%name" or "$name" that names
// an item's relation takes that item's value. At most one choice is marked:
// the first whose field is the group's working value, glSelData, or empty.
// The file can be a record file filled by visitors, so each choice is written
// as text (EscapeHtml), in the option and in the radio's caption and value.
// False (logged) when the name is no bare name or the file cannot be read;
// false with "不正な FieldNo " in the output buffer when the field number is
// outside 1 to 20.
bool WriteSentakuData(TRunState& rs, int index, const std::string& name, TItemKind kind);

// The Option lines of <name>.ent in the system user's Module folder ("452")
// or the user's Entry folder ("903"), then "</SELECT>". False with a red
// "★  Not Found(Module or Entry属性 )" line and the path in the output buffer
// when the file cannot be read (or the name is no bare name).
bool ModuleSubEntry(TRunState& rs, int index, const std::string& name);

// The ".dat" files of ROOT/User/<user>/Data as options (the name up to its
// first "."), then "</SELECT>". False with "ディレクトリが見つかりません" and
// the folder in the output buffer when the folder does not exist.
bool DataDirList(TRunState& rs, int index);

// A data name that refers to another item's value: "%name" as it is,
// "$name" as "%name"; the first item whose relation is that name gives its
// value (DisplayValue) and true. Any other name, or no such item: false.
bool ReplaceVarData(const TRunState& rs, const std::string& name, std::string& value);

// Column 4 of the group when not empty; otherwise the first Radio after it
// with column 5 "on" gives its column 3 (group attribute "245") or column 4.
std::string GetDefaultRadioValue(const TRunState& rs, int index);

// The value of the first Option or Radio item whose alias (column 11) is
// `value`; `value` unchanged when there is none.
void ConvINputKanrenAlias(const TRunState& rs, std::string& value);

}  // namespace quillet
