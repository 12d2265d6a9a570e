#pragma once
// Values the form-entry server program writes into HTML attributes and links.
#include <string>

#include "shared/core/HtmlTag.h"  // UrlEncode

namespace quillet {

// The text for a double-quoted attribute value: every double quote written
// as "&quot;", everything else (including "&") unchanged, so a value cannot
// leave its attribute and a value sent back by the form arrives unchanged.
std::string AttrQuote(const std::string& text);

}  // namespace quillet
