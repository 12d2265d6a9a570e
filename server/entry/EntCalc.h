#pragma once
// Item evaluation of the form-entry server program: the calculation pass of
// one record (environment and clock outputs, calculated items over other
// items, "+" sums of item references), the per-item checks by attribute code
// (FmCheck) and the calculation permission of the entry. Also the two small
// services of the writers: the text decoration of an item and the data files
// of a folder.
//
// Calculated items (attribute "300") hold an arithmetic expression over item
// references "$" + one or two digits ("$01 + $02", "$1+$2*2"); the
// expression language is that of platform/expr; the pass itself
// (GetFieldValue, ConvField, FieldEnzan, ReceiveOutValue) is shared/calc's.
#include <string>
#include <vector>

#include "server/entry/RunState.h"
#include "shared/calc/FmCalc.h"
#include "shared/core/FmCheck.h"

namespace quillet {

// The run's items as the value checks see them.
class TRunCheckItems : public TFmCheckItems {
public:
    explicit TRunCheckItems(const TRunState& rs) : rs_(rs) {}
    std::string ItemValue(int item) const override;
    bool FindRelation(const std::string& name, int& item, std::string& value) const override;
    std::string ReplaceAllVariable(const std::string& text) const override;

private:
    const TRunState& rs_;
};

// True unless some item with attribute "841" has a display value other than
// "on".
bool KyokaEnzan(const TRunState& rs);

// An environment or clock output (attributes 720 to 723 and 302 to 305):
// value set, true. Items of kind "Pattern": their own value, true. Any other
// attribute: false. Environment values are HTML-escaped; 723 is kept only
// when the text before its first "." is an integer.
bool KankyouHensuu(const TRunState& rs, int item, std::string& value);

// Evaluates one item of the calculation pass: `value` its new value. True
// when the output check of its attribute passes; otherwise `message` says
// why (label first). Turns the summing flag on, or off when calculation is
// not permitted.
bool EnzanCheckEntry(TRunState& rs, int item, std::string& message, std::string& value,
                     const std::string& label);

// The calculation pass of one record: every calculated item's value
// (column 4) becomes its result; a failure appends "演算エラー " + message +
// "<br>" to the output buffer.
void CalculationPass(TRunState& rs);

// The value check of one input item by its attribute code; on success
// column 0 takes the converted value.
bool EntryCheckTextZokusei(TRunState& rs, int item, std::string& message,
                           const std::string& label);

// The per-item checks of one record (inputs, calculated items, the title
// "220" and the calendar page colour "221"). False when an item fails; the
// failures reach only the log.
bool DealCheck(TRunState& rs, std::string& message);

// Text decoration "b;Blink;br;x": prefix "<b><Blink><br>", suffix
// "</b></Blink>". True when the prefix is not empty.
bool TextDecoration(const std::string& text, std::string& prefix, std::string& suffix);

// The ".dat" files of a folder, sorted by name. False with
// "ディレクトリが見つかりません" + folder when the folder does not exist.
bool DisplayEntryList(const std::string& folder, std::vector<std::string>& list,
                      std::string& message);

}  // namespace quillet
