#pragma once
// Text to number as the system converts it: an optional sign and decimal
// digits, nothing else (no blanks, no "$" hexadecimal, no decimal point).
// Every caller handles the failure next to the call.
#include <string>
#include <string_view>

// True with `value` set when `text` is an optional "+" or "-" followed by one
// or more decimal digits and fits an int; false (and `value` untouched)
// otherwise. The one integer parser of the system: a caller with a narrower
// rule (no sign, a length limit) checks that next to its call.
bool TryStrToInt(std::string_view text, int& value);

// The number of `text`, or `def` when it is not one (TryStrToInt).
int StrToIntDef(std::string_view text, int def);

// TryStrToInt's rule for a long long: an optional "+" or "-" and one or more
// decimal digits whose number fits a long long (counts of seconds, sizes).
bool TryStrToInt64(std::string_view text, long long& value);

// True when `text` is one or more decimal digits "0" to "9" and nothing else:
// no sign, no blanks, any length (a digit string too long for an int still
// passes). The check for a field that holds digits rather than a number:
// a key, a size column, a date part.
bool AllDigits(std::string_view text);

// `value` in decimal with at least `digits` digits, zero-padded on the left,
// a "-" before a negative number: C's "%N.Nd" with N = digits ("%4.4d" of 7
// is "0007", of -7 "-0007", of 12345 "12345").
std::string ZeroPad(long long value, int digits);
// ZeroPad appended to `out`.
void AppendZeroPad(std::string& out, long long value, int digits);

// True with `value` set when `text` is an optional "+" or "-", decimal digits
// and an optional decimal part ("12", "-1.5", "3.", ".5"), with a finite
// value; false (and `value` untouched) otherwise (no blanks, no exponent).
bool TryStrToFloat(const std::string& text, double& value);

// A number in its general form with 15 significant digits ("%.15g"): 7.5,
// 1500, 1e+20, 0.1.
std::string FloatToStr(double value);
