#pragma once
// Values the form-entry server program writes into HTML attributes and links.
#include <string>

namespace quillet {

// The text for a double-quoted attribute value: every double quote written
// as "&quot;", everything else (including "&") unchanged, so a value cannot
// leave its attribute and a value sent back by the form arrives unchanged.
std::string AttrQuote(const std::string& text);

// The text as a query parameter: every byte but the letters, digits and
// "-", "_", ".", "~" written as "%" and two upper-case hexadecimal digits
// (Shift_JIS bytes as they are).
std::string UrlEncode(const std::string& text);

}  // namespace quillet
