#pragma once
// The calculation pass of calculated items, shared by the form-entry server
// program and the data manager: item references "$" + one or two digits in
// an expression ("$01 + $02", "$1+$2*2"), their values, the expression's
// value (the expression language of platform/expr) and the "+" sums of item
// references. What the routines read of the program's items and entry
// variables they ask of the program's THensuuLookup.
#include <string>

#include "shared/core/FmConst.h"
#include "shared/core/Hensuu.h"

// True for the items the calculation pass evaluates: Label and Text with
// attribute ATTR_CALC, Output with any attribute but ATTR_LIST_HEADER,
// ATTR_LIST_FOOTER, ATTR_NONE and ATTR_NOT_CALCULATED.
bool IsCalcItem(const TArFormData& row);

// The display value of item n; when it is empty and the program is not the
// one the "PGMENTRY" setting names (THensuuLookup::ServesProgramEntry): the
// entry variable of its relation ("%name"), or the display value of the item
// its relation numbers. Empty for no such item.
std::string GetFieldValue(const THensuuLookup& vars, int n);

// The expression with its blanks removed and every "$nn" (one or two ASCII
// digits) replaced by GetFieldValue(nn); entry variables replaced when "%"
// remains. False, `text` undefined, when a "$" is followed by no digit or by
// a number above the item count.
bool ConvField(const THensuuLookup& vars, const std::string& expression, std::string& text);

// ConvField, then the expression's value as "%.15g". False with
// "演算エラー" + the expression text.
bool FieldEnzan(const THensuuLookup& vars, const std::string& expression, std::string& message,
                std::string& value);

// "$3+$4": for a calculated item (attribute "300") real ("100") and integer
// ("101") items add up and other items' values are joined; for any other
// item the values of the shown, non-Option items whose variable number
// (column 17) is each number are joined. The joined text when not empty,
// else the sum ("%.15g"). A text without "+" comes back unchanged.
std::string ReceiveOutValue(const THensuuLookup& vars, int item, const std::string& text);
