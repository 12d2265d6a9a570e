#pragma once
// What the buttons of an entry do on a served page, apart from the request:
// the action codes the designer offers, the record list a search or a
// sorted list asks Quillet for, the records a call-up or a match finds, the
// confirmation page of typed values and the address a jump button names.
//
// Item options read here (column 3 of an input item): "#KEY" or "#AUTO" the
// field a call-up key is typed into, "#MATCH" a field a match compares,
// "#KEYWORD" a search field. A button's parameter (column 6) names the
// entry or address a jump goes to.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "shared/core/FmConst.h"
#include "server/front/EntryInfo.h"
#include "server/front/FormFields.h"
#include "server/front/PostCheck.h"
#include "server/front/QuilletCall.h"

namespace front {

// The action codes of a Submit item (its attribute) as numbers, for the
// switch over them.
enum TAction : int {
    kActNone = AttrNumber(ATTR_PLAIN),
    kActRegister = AttrNumber(ATTR_REGISTER),
    kActRegisterOrChange = AttrNumber(ATTR_REGISTER_OR_CHANGE),
    kActCheck = AttrNumber(ATTR_INPUT_CHECK),
    kActConfirm = AttrNumber(ATTR_CONFIRM),
    kActErase = AttrNumber(ATTR_ERASE),
    kActReset = AttrNumber(ATTR_RESET),
    kActCall = AttrNumber(ATTR_CALL),
    kActDelete = AttrNumber(ATTR_DELETE),
    kActJump = AttrNumber(ATTR_JUMP),
    kActDataList = AttrNumber(ATTR_RECORD_LIST),
    kActSearch = AttrNumber(ATTR_SEARCH),
    kActEntryCall = AttrNumber(ATTR_ENTRY_CALL),
    kActItemSet = AttrNumber(ATTR_ITEM_SET),
    kActCallMatch = AttrNumber(ATTR_CALL_MATCH),
    kActChange = AttrNumber(ATTR_CHANGE),
    kActDeleteMatch = AttrNumber(ATTR_DELETE_MATCH),
    kActSortList = AttrNumber(ATTR_SORT_LIST),
    kActJumpEntry = AttrNumber(ATTR_JUMP_ENTRY),
    kActAllLinked = AttrNumber(ATTR_ALL_LINKED),
    kActEntrySwitch = AttrNumber(ATTR_ENTRY_SWITCH),
    kActChangeMatch = AttrNumber(ATTR_CHANGE_MATCH),
    kActCall2nd = AttrNumber(ATTR_CALL_2ND),
    kActMail = AttrNumber(ATTR_MAIL),
    kActExternal = AttrNumber(ATTR_EXTERNAL_PROGRAM),
    kActFileList = AttrNumber(ATTR_FILE_LIST),
    kActUpload = AttrNumber(ATTR_UPLOAD_BUTTON),
};

// The designer's caption of action `code` ("検索"); the code itself when the
// designer has none.
std::string ActionName(const std::string& code);

// The most search words one list takes (Quillet's argument 14).
constexpr std::size_t kMaxWords = 8;

// The record list a page asks for: search words and sort fields.
struct TListChoice {
    std::vector<std::string> words;  // lower case, none empty, none holding "," or a blank
    bool all = false;                // a record must hold every word (AND), else any (OR)
    int sort1 = 0, sort2 = 0;        // Quillet's field numbers (the key is field 1); 0 none
    bool Empty() const { return words.empty() && sort1 == 0; }
};

// The call's keywords (argument 14: "-0" for none, else the words joined by
// ",") and sort fields. Quillet's plain list takes a record holding any word
// and its sorted list one holding every word, so AND over more than one word
// is the sorted list in key order (field 1) when no sort field is chosen.
void ApplyListChoice(const TListChoice& choice, TQuilletCall& call);

// The search words typed into the row of `rowKey` (the pressed button's row;
// "" the blank form): the Text items whose option is
// "#KEYWORD", or, when the entry has none, every Text item; each value split
// at blanks (ASCII and full-width), "," and "、". AND when the blank form's
// row's AND/OR choice (a Select or RdGrp of attribute 257) is not "OR".
// False with a message when more than kMaxWords words were typed.
bool ReadSearchWords(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                     TListChoice& choice, std::string& message);

// The sort fields of the chosen SORT-1 and SORT-2 radios (attributes 871,
// 872), which post their own value once for the page: the radio's relation
// names the field ("%name": that variable's field, or a field number).
// Without a chosen SORT-1 the first field after the key (2).
void ReadSortChoice(const TEntryInfo& info, const TPostedItems& posted, TListChoice& choice);

// The page's hidden fields that carry `choice` on to its next page ("" for
// an empty choice), escaped.
std::string ListChoiceFields(const TListChoice& choice);

// Reads those fields back from a post; `fieldCount` is the number of the
// entry's record fields. False with a message when they are malformed.
bool ReadListChoice(const std::vector<TField>& fields, int fieldCount, TListChoice& choice,
                    std::string& message);

// The key typed for a call-up into the row of `rowKey` ("" the blank form):
// the value of the item whose option is "#KEY" or "#AUTO", else of the key
// item (the first variable); trimmed.
std::string TypedKey(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey);

// One typed value a match compares: record field `field` (the key is 0).
using TMatchValue = std::pair<std::size_t, std::string>;

// The match values typed into the row of `rowKey`: each record field whose
// item has the option "#MATCH" and a value typed; when no item of the entry
// has that option, every record field with a value typed.
std::vector<TMatchValue> MatchValues(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey);

// The keys of the records of the data file's text `data` whose fields hold
// the match values (each compared trimmed, as the value is stored), in file
// order.
std::vector<std::string> MatchingKeys(const std::string& data, const std::vector<TMatchValue>& match);

// The record file text (RecordFileText) that shows the stored record `line`
// in the blank form: one blank-form field per record field of the entry.
std::string CalledRecordText(const TEntryInfo& info, const std::string& line);

// The values of the row of `rowKey` ("" the blank form) as the row of
// record `key`: they take that key and every other posted item is dropped,
// so a write of record `key` reads them. With `typedOnly` a blank value is
// dropped as well.
void RowAs(TPostedItems& posted, const std::string& rowKey, const std::string& key, bool typedOnly);

// The confirmation page's body of the values typed into the row of
// `rowKey` ("" the blank form): a table of each shown record field's label
// and value (escaped; a password as "*"), then a form posting the same
// values as the blank form's with `token` to the register button of line
// `registerLine`, and a link back to `self`.
std::string ConfirmHtml(const TEntryInfo& info, const TPostedItems& posted, const std::string& rowKey,
                        int registerLine, const std::string& token, const std::string& self);

// The Submit lines button `line` is linked to, in the order its option
// (column 3, ";"-separated, read up to its first empty part) names them:
// a number names that item, a word the Submit button whose relation is
// "%" and the word. The button itself and repeats are left out. False with
// a message naming a part that names no button of the entry.
bool LinkedButtons(const TEntryInfo& info, int line, std::vector<int>& linked, std::string& message);

// The address a jump button goes to. `button` is the Submit line; its
// parameter (column 6), else its link (column 12), names the target. An
// entry jump (`entry` true) takes "<entry>" of `user` or "<user>!<entry>"
// of this root and gives "<cgiPath>?Parm=<user>!<entry>"; a general jump
// takes an http or https address, or a path of this site ("/..."), bytes
// beyond ASCII percent-encoded. False with a message for anything else (no
// target, another scheme, blanks or control characters).
bool JumpTarget(const TEntryLine& button, bool entry, const std::string& cgiPath, const std::string& user,
                std::string& location, std::string& targetUser, std::string& targetEntry, std::string& message);

}  // namespace front
