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
