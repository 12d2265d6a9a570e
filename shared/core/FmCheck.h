#pragma once
// Value checks by attribute code: whether one typed value fits the attribute
// code of its item (a number, a date, a Japanese-era date, a mail address,
// hiragana, ...), with the error text the program shows; and the check of a
// computed output value. The checks never fail loudly: a refused value comes
// back as false with its message, and nothing escapes a routine.
//
// What a check needs of the program's items (the value of another item, an
// item found by its relation name, entry variables) it asks of a
// TFmCheckItems the program provides.
#include <string>

#include "shared/core/DateTime.h"
#include "shared/core/FmConst.h"

// The program's items as the checks see them.
class TFmCheckItems {
public:
    virtual ~TFmCheckItems() = default;
    // The value of item `item` (its display value); empty when there is no
    // such item.
    virtual std::string ItemValue(int item) const = 0;
    // The item whose relation column is "%" + `name`: its number and value.
    // False when no item has it.
    virtual bool FindRelation(const std::string& name, int& item, std::string& value) const = 0;
    // The text with every entry variable replaced by its value.
    virtual std::string ReplaceAllVariable(const std::string& text) const = 0;
};

// Format("%s %s : %s", "エラー", label, data): "エラー 月 : 13".
std::string FormatCheckError(const std::string& label, const std::string& data);

// Checks `value` against attribute `code`. `fmKanren` is the item's relation
// column (an item number, a relation name, or range options "$MAX=n;$MIN=m");
// `kanren` the value of the related item.
//   - A relation name (not starting with "%", not a non-zero number) that an
//     item carries as "%" + name makes that item the related one: fmKanren
//     becomes its number and kanren its value.
//   - A code that is not a number: true, output empty, message
//     "Error CheckText Code : " + code (nothing for an empty code).
//   - A number with no check of its own: true, output := value, message
//     "    ● 属性該当なし : " + code, no range check.
//   - Otherwise the code's check; when it accepts, output := the value as
//     entered and the range options of fmKanren decide (TandokuHanniCheck).
// True when the value is accepted; false with the reason in `message`.
// `message` is emptied first. The check is logged; for the password codes 51
// and 53, and for a check whose options say `secret`, the log shows only the
// lengths of the value and the related value ("<n bytes>").
//
// The desktop form (the record client and the data manager) differs in three
// points: a code that is not a number (an empty one too) gives false with
// "Error CheckText Code : " + code; code 10 has no check of its own there
// (accepted with "    ● 属性該当なし : 10"); and the related value is the
// `kanren` passed in, never looked up by a relation name.
enum class TCheckForm { Server, Desktop };
struct TCheckOptions {
    TCheckForm form = TCheckForm::Server;
    // The value or the related value is a password item's (the item whose
    // option is "#MATCH"), or the entry's values are the owner's: neither
    // reaches the log.
    bool secret = false;
};
bool CheckText(const TFmCheckItems& items, const std::string& code, std::string& message,
               std::string& output, std::string fmKanren, std::string kanren,
               const std::string& value, const TCheckOptions& options = {});

// The option that makes an item the password item of its entry.
constexpr const char* kPasswordOption = "#MATCH";

// The code the last CheckText dispatched (0 when the code was no number).
// Failures of codes 10, 110 and 111 belong to the related item.
int LastCheckCode();

// Range options: "$MAX=n" (up to a ";") and then "$MIN=m" (to the end). A
// value above the maximum: FormatCheckError("範囲外", value + ":"); below the
// minimum: FormatCheckError("範囲外", value + "/" + m). A value or bound that
// is not an integer passes that test.
bool TandokuHanniCheck(const std::string& value, const std::string& options,
                       std::string& message);

// Code 301, "Gyy.mm.dd": an era letter (M, T, S, H, R; any case), era year,
// month and day separated by ".". FormatCheckError("元号", value) for an
// unknown letter, FormatCheckError("Not 和暦", value) for a date that does
// not exist in its era (no message for the unfilled inputs "昭和年月日" and
// "年月日").
bool CheckWareki2(const std::string& value, std::string& message);

// True, with `date` the western date, when the era date exists (TZynDate).
bool CheckWareki(int era, int eraYear, int month, int day, TDateTime& date);
// "平成16年3月5日": an era name of two characters, then year, month and day cut
// at "年", "月" and "日".
bool CheckWarekiStr(const std::string& text, TDateTime& date);
// 1 to 5 for 明治, 大正, 昭和, 平成, 令和; 0 otherwise.
int EraIndex(const std::string& name);
// Empty, or year, month and day cut at "年", "月" and "日" that read as a
// date ("2004年3月5日").
bool CheckYMDFormat(const std::string& text);

// Checks the computed value of output item `index` against its attribute
// `code`, after the entry variables are replaced:
//   "301" an era date ("平成16年3月5日"; also the unfilled "昭和年月日", "年月日");
//   "302" and "306" a date ("2004/03/05", "2004年3月5日"); "306" also accepts
//   "年月日" when the item's column 12 is empty;
//   "350" sets the item's column 0 to the value with its digits grouped;
//   any other code passes.
// False with FormatCheckError("Not 和暦" or "Not 西暦", value).
bool CheckOutputZokusei(const TFmCheckItems& items, TArForm& arForm, int index,
                        const std::string& code, std::string& message,
                        const std::string& value);

// The item error of a check. Message collection is off in these programs,
// so it keeps nothing.
void MsgError(int index, const std::string& text);
