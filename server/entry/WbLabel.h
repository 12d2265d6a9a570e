#pragma once
// Labels, links and menu lines of the form-entry server program. A Label
// item shows a caption, a computed value, an amount, a date, a link to a
// page, a mail address or another entry, a menu line that calls the front
// CGI program, or the month calendar (attribute "340", WbCalendar.h).
//
// Links back to the front CGI program have the form
//   <CGI path>?Parm=<user>!<entry>
// User names, entry names taken from values, "Val" words, "Value" texts and
// variable values are URL-encoded (UrlEncode); link texts the entry gives
// (which may carry their own "&name=value" parts) keep their URL characters
// and only blanks, quotes, angle brackets, control and double-byte bytes
// are encoded (EncodeLinkText, HtmlAttr.h). Every attribute value is
// written in double quotes through AttrQuote, a target text following a
// link after a blank staying outside them.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// The front CGI program named by links that lead to another entry.
extern const char* const kFrontProgram;  // "/bn/Mordaunt.exe"

// Writes label item `index` (colour: a colour taken from another item, may
// be empty) into the item buffer. False, writing nothing, for a record-footer
// item, for attributes "730", "203", "370", "373" and "220", and for "381"
// and "204" when the PGMENTRY setting is "Quillet.com".
bool WriteLabel(TRunState& rs, int index, const std::string& colour);

// The HTML of a label: its text with blanks as "&nbsp;", its font colour and
// size, its decoration, and by attribute a link ("202"), a link to another
// entry ("903"), a menu line ("201", "210"), an amount ("350"), month and
// day ("307"), automatic links ("205") or the month calendar ("340"; when it
// cannot be written, "Cannot Write Calendar " + the value). An empty text
// becomes "&nbsp;". A "903" label sets the run's CGI path to kFrontProgram
// for the rest of the run.
void LabelItemLine(TRunState& rs, int index, const std::string& colour, std::string& line);

// The anchor of a link label or linked image `index` over `text`:
//   a non-zero number (with a link column shorter than 5 characters) or a
//   text starting with "#": a page anchor;
//   a related item whose working value holds "@": a mailto anchor;
//   a label designed as "%URL": an anchor to the related item's value;
//   otherwise the related item's link (attributes "202", "903", "250") or
//   value: a mail address, a link to an entry of the front CGI program
//   (the host of column 10 when it starts with "//" or "http://"), or any
//   other URL; exactly "http://" or "https://" gives the text alone.
// `result` the anchor, `link` the link (a target text after a blank),
// `shown` the shown text.
void GetLinkLine(TRunState& rs, int index, const std::string& text, const std::string& fontColour,
                 std::string& result, std::string& link, std::string& shown,
                 const std::string& fontSize);

// One menu line: "<A HREF=\"href\"target>text</a>", with the menu number and
// a blank in front when `number` is 0 or above.
void MenuDisplay(int number, const std::string& href, const std::string& text, std::string& line,
                 const std::string& target);

// The entry part of a menu link: its first word, then, when more words
// follow, "&Val=" and each further word followed by ";" (an empty word ends
// the list). "e a b" gives "e&Val=a;b;".
std::string BuildLinkValues(const std::string& text);

// Every address of the schemes "http://", "ftp://" and "https://" in the
// text made an anchor; an address ends at "&nbsp;" or "<BR>", which is kept
// after the anchor ("&nbsp;" is added after an address at the very end).
void ReplaceAutoLink(std::string& text);

}  // namespace quillet
