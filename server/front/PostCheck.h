#pragma once
// The one reading of a post's item fields, and the checks of a posted row
// before the front program writes it: the entry's own value checks, as
// Quillet applies them to a row, over the values the visitor posted. The
// checks and the writer both read the values from that one reading, so what
// is checked is what is written. Nothing is written unless every check
// passes.
//   - Each shown Text item: the shared CheckText (shared/core/FmCheck) with
//     the item's attribute code, its relation and the related item's posted
//     value; a required item (column 12 "on") posted empty is refused. Memo,
//     radio group and password items: the required test.
//   - A Text item whose column 6 is a number: at most that many characters
//     (its size setting, the page's maxlength).
//   - A select or radio group: the posted value is one of its choices: the
//     Option or Radio items that follow it, or the field of its choice file
//     (attribute 256: the file of column 6, field 1; attribute 450: the file
//     of column 4, field column 6). Choices the page computes (a calendar, a
//     module's entries, a folder list) and a file named through a variable
//     are not checked here.
//   - The record line at most kMaxRecordLine bytes.
#include <string>
#include <vector>

#include "server/front/EntryInfo.h"
#include "server/front/FormFields.h"

namespace front {

// The longest record line the front program writes (bytes).
constexpr std::size_t kMaxRecordLine = 64 * 1024;

// One posted item field: "<Kind>:<line>" of the blank form (key empty) or
// "REC:<line>-<key>" of the row of record <key>.
struct TPostedItem {
    std::string kind;
    int line = 0;
    std::string key;
    std::string value;
};

// The item fields of a post, in the order posted, each read once.
struct TPostedItems {
    std::vector<TPostedItem> items;
    // The value posted for item `line` of the row `key`; the blank form's
    // ("" as key) is that of a "<Kind>:<line>" field other than "REC" (a
    // blank form's radio group carries no value of its own). False when the
    // row posts none.
    bool Find(int line, const std::string& key, std::string& value) const;
};

// Reads the item fields of a post: every name holding ":" other than a
// button's ("Submit:...") must be "<Kind>:<n>" or "REC:<n>-<key>" with n a
// line of the entry written in canonical decimal (no sign, no leading zero),
// whose item takes input (a Text, Memo, Select, Check, Password, Output,
// radio group or radio item), Kind one of those kinds or "REC" (a key only
// with "REC"), the key as FindButton takes it, and each line of each row at
// most once. Names without ":" are the page's own fields (the token, the
// key range) and are never written. False with a message naming the first
// field refused.
bool ParsePostedItems(const TEntryInfo& info, const std::vector<TField>& fields, TPostedItems& posted,
                      std::string& message);

// C0 control characters other than TAB, CR and LF: false with a message
// naming the first field whose name or value holds one.
bool CheckControlCharacters(const std::vector<TField>& fields, std::string& message);

// Characters the form's Shift_JIS cannot carry: a browser posting a form
// whose accept-charset is Shift_JIS sends each as the decimal reference
// "&#N;". `text` with every such reference to a character beyond ASCII
// replaced by the character's Shift_JIS form, and every one to a character
// without a Shift_JIS form left out, its code point added to `unsendable`
// (each once, in order of first appearance). A reference to an ASCII
// character is never the browser's (it sends those as they are) and stays as
// typed, so a typed "&#38;" stays "&#38;"; a typed reference beyond ASCII
// cannot be told from the browser's and is read alike.
std::string DecodeReferences(const std::string& text, std::vector<unsigned>& unsendable);

// The refusal naming the characters, as HTML (Shift_JIS): "次の文字は使えません: "
// and each character as its reference, separated by blanks.
std::string UnsendableHtml(const std::vector<unsigned>& found);

// Runs the checks over the row of `key` (empty: the blank form); `messages`
// receives one text per refused value (Shift_JIS, not escaped). True when
// every value passes.
bool CheckPostedRow(const TEntryInfo& info, const TPostedItems& posted, const std::string& key,
                    std::vector<std::string>& messages);

// Whether a register stores what was typed: false, with a message for each
// fault, when the entry names no record field besides the key (no input
// item has a "%" relation), when every shown Text and Memo item of the row
// (hidden ones, attribute "52", aside) is posted empty or only blanks and
// line breaks, or when its key field (the first variable) is a
// visible input that no key option numbers ("#AUTO") and a value was typed
// into it, which the new record's key would replace. `rowKey` is the posted
// row's key, empty for the blank form.
bool CheckRegisterFields(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                         std::vector<std::string>& messages);

}  // namespace front
