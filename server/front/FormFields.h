#pragma once
// The fields of a query or a posted form (application/x-www-form-urlencoded,
// Shift_JIS), decoded once.
#include <string>
#include <vector>

namespace front {

// One form field or query parameter, decoded (Shift_JIS bytes).
struct TField {
    std::string name;
    std::string value;
};

// Decodes application/x-www-form-urlencoded text: "+" is a blank, "%XX" the
// byte XX. False when a "%" is not followed by two hexadecimal digits.
bool DecodeFormText(const std::string& text, std::string& out);

// Splits "a=1&b=2" into its decoded fields, in order (an empty piece is
// skipped; a piece without "=" is a field with an empty value). False with a
// message when a piece does not decode or a decoded text is not Shift_JIS.
// With `utf8` (a form posted as UTF-8) every decoded text is converted from
// UTF-8 first, a character without a Shift_JIS form written as its decimal
// character reference ("&#128512;"), as a browser posts it from a Shift_JIS
// page; text that is not UTF-8 fails.
bool ParseFormFields(const std::string& text, std::vector<TField>& fields, std::string& message,
                     bool utf8 = false);

// Whether every name and value is Shift_JIS text; false with a message
// naming the first field that is not.
bool ShiftJisFields(const std::vector<TField>& fields, std::string& message);

// The value of the first field called `name`; false when there is none.
bool FindField(const std::vector<TField>& fields, const std::string& name, std::string& value);

}  // namespace front
