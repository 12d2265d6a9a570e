#pragma once
// The in-memory output of the form-entry server program: the output buffer
// that becomes the output file in one piece, the item buffer the item writers
// fill before the table layout places it, and the program-wide message text
// that collects check messages. All three are program-wide texts, empty at
// start; a run may empty them through the accessors.
#include <string>

// ---- Output buffer --------------------------------------------------------------

// The output buffer. Every line appended ends with one CR (13) and no LF.
std::string& HtmlBuffer();

// Appends text + CR.
void AddHtmlLine(const std::string& text);
// Appends text + "<br>" + CR.
void AddHtmlLineBR(const std::string& text);
// Appends one table cell as a line and empties `text`: kind 1 gives
// "<th>" + text + "</th>", any other kind "<td>" + text + "</td>"; an empty
// text is shown as the full-width blank "　".
void AddHtmlCell(int kind, std::string& text);

// The decimal text of n.
std::string FontSizeText(int n);
// out := " size=\"" + x rounded to a whole number (halves away from zero) +
// "\" " (with the trailing blank).
void FontSizeAttr(std::string& out, double x);

// ---- Item buffer ----------------------------------------------------------------

// The item buffer.
std::string& ItemBuffer();
// Appends text to the item buffer as it is (no CR).
void AddData(const std::string& text);

// ---- Message text ---------------------------------------------------------------

// The message text.
std::string& MessageText();
// Appends text to the message text. When the message text is not empty the
// separator goes in front, except when its first occurrence in the message
// text is a four-byte separator standing at the very end (the text then
// already ends in it).
void AddMessage(const std::string& separator, const std::string& text);
