#pragma once
// Text to number as the system converts it: an optional sign and decimal
// digits, nothing else (no blanks, no "$" hexadecimal, no decimal point).
// Every caller handles the failure next to the call.
#include <string>

// True with `value` set when `text` is an optional "+" or "-" followed by one
// or more decimal digits and fits an int; false (and `value` untouched)
// otherwise.
bool TryStrToInt(const std::string& text, int& value);

// The number of `text`, or `def` when it is not one (TryStrToInt).
int StrToIntDef(const std::string& text, int def);

// True with `value` set when `text` is an optional "+" or "-", decimal digits
// and an optional decimal part ("12", "-1.5", "3.", ".5"), with a finite
// value; false (and `value` untouched) otherwise (no blanks, no exponent).
bool TryStrToFloat(const std::string& text, double& value);

// A number in its general form with 15 significant digits ("%.15g"): 7.5,
// 1500, 1e+20, 0.1.
std::string FloatToStr(double value);
