#pragma once
// Values the form-entry server program writes into HTML attributes and links.
#include <string>

#include "shared/core/HtmlTag.h"  // UrlEncode

namespace quillet {

struct TRunState;

// The text for a double-quoted attribute value: every double quote written
// as "&quot;", everything else (including "&") unchanged, so a value cannot
// leave its attribute and a value sent back by the form arrives unchanged.
std::string AttrQuote(const std::string& text);

// A value that came from a record or a request, as the run holds it: HTML-
// escaped (HtmlEscape), and "$" and "%" as the character references "&#36;"
// and "&#37;", so the value reads as text wherever it lands (an element, an
// attribute, a TEXTAREA, a calculated cell) and no variable pass of the run
// finds a variable in it. Its line-break marks "<BR>" stay marks.
std::string DataText(const std::string& value);

// Whether a working value (DataText) is the choice `choice` of the design.
bool SameChoice(const std::string& working, const std::string& choice);

// A link text with blanks, quotes, angle brackets, "\", "^", "`", "{", "|",
// "}", control bytes and bytes above 127 URL-encoded; every other character,
// "%" included, kept.
std::string EncodeLinkText(const std::string& text);

// A link for the front CGI program: unchanged when it starts with "/",
// "http://" or "https://" (any case); otherwise
// <CGI path>?Parm=<user>!<link>, a target text after the link's first blank
// kept after it.
std::string MakeCgiLink(const TRunState& rs, const std::string& link);

}  // namespace quillet
