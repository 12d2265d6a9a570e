#pragma once
// Variables of an entry: the 28 system variables ("$NOW", "$USER", ...),
// item references ("$" and an item number) and entry variables ("%name",
// whose values are the fields of the record being written), with the tag
// level of an entry and the blank conversion.
//
// What the routines read of the program's run (the items, the entry
// variables, the user and entry, the request's environment) they ask of a
// THensuuLookup the program provides. The clock is the shared one (Now()).
#include <cstddef>
#include <string>

// The program's run as the variable routines see it.
class THensuuLookup {
public:
    virtual ~THensuuLookup() = default;

    // ---- The run's environment ----
    // The user of the run ($USER) and the entry it links to ($ENTRY).
    virtual std::string User() const = 0;
    virtual std::string LinkEntry() const = 0;
    // The front program's address from the settings ($PGMENTRY).
    virtual std::string ProgramEntry() const = 0;
    // True when this program is the one "PGMENTRY" names: an empty item
    // value then stays empty in calculations (no look-up by its relation).
    virtual bool ServesProgramEntry() const { return false; }
    // The entry's title value ($TITLE).
    virtual std::string Title() const = 0;
    // The resume key of the request ($RECKEY).
    virtual std::string RecordKey() const = 0;
    // The value of a variable of the request's environment ("HTTP_REFERER",
    // "HTTP_X_FORWARDED_FOR"); empty when it is not set.
    virtual std::string Env(const std::string& name) const = 0;

    // ---- The items of the entry ----
    // The highest item number (items run from 1); 0 when there are none.
    virtual int ItemCount() const = 0;
    // Column `column` (FM_KANREN, FM_ZOKUSEI, FM_VALUE, ...) of item `item`
    // (1 to ItemCount()).
    virtual std::string ItemField(int item, int column) const = 0;
    // The display value of item `item`: its shown value, filtered at the
    // run's tag level; empty when there is no such item.
    virtual std::string ItemValue(int item) const = 0;

    // ---- The entry variables ----
    // The number of entry variables; the name ("%name") of variable k (0 to
    // VariableCount() - 1) and its current value (empty when it has none).
    virtual int VariableCount() const = 0;
    virtual std::string VariableName(int k) const = 0;
    virtual std::string VariableValue(int k) const = 0;
};

// The value of system variable `number` (1 to 28, table order of
// SystemVariableTable); empty for any other number. Values that come from
// the request or the environment ($USER, $ENTRY, $DIR, $PROXY, $RECKEY) are
// HTML-escaped. "$AUTO", "$DTFILE" and "$CMD" have no value of their own and
// give an empty text.
std::string GetPublicValue(const THensuuLookup& vars, int number);

// Every system variable found in the text (exact search) replaced at its
// first occurrence, in table order; the text unchanged when none occurs.
std::string HenkanLine(const THensuuLookup& vars, const std::string& text);

// One word: a word holding "%" and a double quote comes back unchanged,
// "$COOKIE" gives an empty text, "$HIDDEN" comes back unchanged, any other
// word goes through HenkanLine. A word holding "$" and "<" converts only the
// variable between its first "$" and the next "<".
std::string ConvSystemHensuu(const THensuuLookup& vars, const std::string& word,
                             const std::string& relation);

// The words of the text (split at blanks) converted and appended to
// `output`, one blank between results (none before the first when `output`
// is empty). `output` is not cleared.
void SystemHensuu(const THensuuLookup& vars, const std::string& text, const std::string& relation,
                  std::string& output);

// System variables, then the first item reference "$n" replaced by the
// display value of item n.
std::string ParmHenkan(const THensuuLookup& vars, const std::string& text);
// Every item reference replaced.
std::string ParmhenkanAll(const THensuuLookup& vars, const std::string& text);

// The longest entry variable that occurs in the text replaced at its first
// occurrence by its value; `replaced` tells whether it was. A text holding
// "%" followed by a double quote comes back unchanged and counts as
// replaced; a variable with an empty value leaves the text unchanged.
std::string ReplaceVariable(const THensuuLookup& vars, const std::string& text, bool& replaced);

// All entry variables replaced: sweeps for "%", then for "$", each replacing
// the first occurrence of every variable that occurs, until a sweep replaces
// nothing or the marker is gone. A value that holds a variable's name cannot
// make this endless: at most kMaxVariableSweeps sweeps per marker, and the
// sweeps stop once the text exceeds kMaxVariableText bytes.
constexpr int kMaxVariableSweeps = 256;
constexpr std::size_t kMaxVariableText = 1 << 20;
std::string ReplaceAllVariable(const THensuuLookup& vars, const std::string& text);

// "%" followed by one or two digits: the text with entry variable n
// (1-based) in place of "%n". False when no number follows or n is not a
// variable's number.
bool VariableByNumber(const THensuuLookup& vars, const std::string& text, std::string& result);

// A reference to an item: a text starting with "%" gives false; a non-zero
// number n gives item := n and false; otherwise the item whose column 11 is
// "%" + reference gives its number, its display value and true.
bool LookupRelation(const THensuuLookup& vars, const std::string& reference, std::string& value,
                    int& item);

// The value of the first item with attribute "260" as an integer; 4 when not
// a number or when no item has that attribute.
int GetKinshiTagLevel(const THensuuLookup& vars);

// Blanks outside tags become "&nbsp;"; blanks inside a tag stay.
std::string ConvSpaceToNBSP(const std::string& text);

// "HTTP_REFERER" without its last "/" part; empty when it holds no "/".
std::string ReferrerFolder(const THensuuLookup& vars);

// True when the text before the first "." is an integer; otherwise the text
// is emptied and false.
bool NumericPrefix(std::string& text);

// The banner of "$VER".
extern const char* const kVersionBanner;
