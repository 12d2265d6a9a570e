#pragma once
// Variables of the form-entry server program: the 28 system variables
// ("$NOW", "$USER", ...), item references ("$" and an item number) and entry
// variables ("%name", whose values are the fields of the record being
// written), with the tag level of an entry and the blank conversion.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// The value of system variable `number` (1 to 28, table order of
// SystemVariableTable); empty for any other number. Values that come from
// the request or the environment ($USER, $ENTRY, $DIR, $PROXY, $RECKEY) are
// HTML-escaped. "$AUTO", "$DTFILE" and "$CMD" have no value of their own and
// give an empty text.
std::string GetPublicValue(const TRunState& rs, int number);

// Every system variable found in the text (exact search) replaced at its
// first occurrence, in table order; the text unchanged when none occurs.
std::string HenkanLine(const TRunState& rs, const std::string& text);

// One word: a word holding "%" and a double quote comes back unchanged,
// "$COOKIE" gives an empty text, "$HIDDEN" comes back unchanged, any other
// word goes through HenkanLine. A word holding "$" and "<" converts only the
// variable between its first "$" and the next "<".
std::string ConvSystemHensuu(const TRunState& rs, const std::string& word,
                             const std::string& relation);

// The words of the text (split at blanks) converted and appended to
// `output`, one blank between results (none before the first when `output`
// is empty). `output` is not cleared.
void SystemHensuu(const TRunState& rs, const std::string& text, const std::string& relation,
                  std::string& output);

// System variables, then the first item reference "$n" replaced by the
// display value of item n.
std::string ParmHenkan(const TRunState& rs, const std::string& text);
// Every item reference replaced.
std::string ParmhenkanAll(const TRunState& rs, const std::string& text);

// The longest entry variable that occurs in the text replaced at its first
// occurrence by its value; `replaced` tells whether it was. A text holding
// "%" followed by a double quote comes back unchanged and counts as
// replaced; a variable with an empty value leaves the text unchanged.
std::string ReplaceVariable(const TRunState& rs, const std::string& text, bool& replaced);

// All entry variables replaced: sweeps for "%", then for "$", each replacing
// the first occurrence of every variable that occurs, until a sweep replaces
// nothing or the marker is gone. A value that holds a variable's name cannot
// make this endless: at most kMaxVariableSweeps sweeps per marker, and the
// sweeps stop once the text exceeds kMaxVariableText bytes.
constexpr int kMaxVariableSweeps = 256;
constexpr std::size_t kMaxVariableText = 1 << 20;
std::string ReplaceAllVariable(const TRunState& rs, const std::string& text);

// "%" followed by one or two digits: the text with entry variable n
// (1-based) in place of "%n". False when no number follows or n is not a
// variable's number.
bool VariableByNumber(const TRunState& rs, const std::string& text, std::string& result);

// A reference to an item: a text starting with "%" gives false; a non-zero
// number n gives item := n and false; otherwise the item whose column 11 is
// "%" + reference gives its number, its display value and true.
bool LookupRelation(const TRunState& rs, const std::string& reference, std::string& value,
                    int& item);

// The value of the first item with attribute "260" as an integer; 4 when not
// a number or when no item has that attribute.
int GetKinshiTagLevel(const TRunState& rs);

// Blanks outside tags become "&nbsp;"; blanks inside a tag stay.
std::string ConvSpaceToNBSP(const std::string& text);

// The banner of "$VER".
extern const char* const kVersionBanner;

}  // namespace quillet
