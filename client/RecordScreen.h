#pragma once
// The input panel as the record operations see it: values read from and
// shown in its controls item by item, the password edit, and the two
// process-wide flags of the screen. The window's panel (TCltPanel) is the
// real one; tests of the operations may give their own.
#include <string>

#include "client/CltReader.h"

// Modes of GetDispItem.
enum : int {
    kDispText = 0,      // text register, change and search
    kDispDB = 1,        // database register and change
    kDispDBDelete = 2,  // database delete check
};

class TRecordScreen {
public:
    virtual ~TRecordScreen() = default;
    // Item n's value in the stored form (multi-line values with "<BR>").
    // An empty one-line input gives, with `expand`, the expansion of the
    // item's "$" initial value (GetHenkanVariable). False when the item has
    // no control; `value` is then empty.
    virtual bool GetDispItem(int mode, int item, const std::string& key, std::string& value,
                             bool expand = true) = 0;
    // Shows a value of a database row in item n's control. False when the
    // item has no control.
    virtual bool SetDispItem(int item, const std::string& value) = 0;
    // Shows the picture field of a database row in picture item n
    // (ShowBlobImage): `null` empties the picture box, else `bytes` are
    // read as a JPEG. False when it cannot be shown.
    virtual bool SetDispPicture(int, bool, const std::string&) { return true; }
    // Empties every control of the screen (Shoukyo).
    virtual void Shoukyo() = 0;
    // The password edit is shown (a password check is in force) and its text.
    virtual bool PasswordShown() const = 0;
    virtual std::string Password() const = 0;
    // A line for the log window.
    virtual void Log(const std::string&) {}

    // While off, selecting a list or grid row leaves the screen alone.
    bool recordDisplay = false;
    // A picture was chosen, dropped or cleared since a database row was shown.
    bool pictureChanged = false;
};

// The password item check: true while the password edit is hidden or when
// `option` is not the password option; otherwise true only when the typed
// password equals `value` exactly. The callers report a failure as
// "パスワード アンマッチ ". Neither value is logged.
bool SousaCheck(const TRecordScreen& screen, const std::string& option, const std::string& value);
constexpr const char* kPasswordMismatch = "パスワード アンマッチ ";

// The attribute check of item n (ZokuseiCheck): code 0 accepts the value
// unchanged; otherwise CheckText (desktop form) decides, a passed value is
// replaced by the checker's converted value when that is not empty and the
// message emptied, a refused one leaves the checker's message. The value of
// the password item never reaches the log.
bool ZokuseiCheck(const TCltDef& def, TRecordScreen& screen, int item, std::string& value,
                  std::string& message);

// The items 1 .. highest that carry a data record (kind not 0).
template <class F>
void ForEachDataItem(const TCltDef& def, F f) {
    for (int n = 1; n <= def.ItemMax(); ++n)
        if (def.items[static_cast<std::size_t>(n)].kind != kKoumokuNone) f(n);
}
