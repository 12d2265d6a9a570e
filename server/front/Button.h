#pragma once
#include <string>
#include <vector>

#include "server/front/FormFields.h"

namespace front {

// Argument 8 of Quillet: the name part of the next-page button.
extern const char* const kNextPageName;

// The pressed button of a post: the first field whose name starts "Submit:".
struct TButton {
    bool present = false;
    bool nextPage = false;  // "Submit:Next-<key>"
    int line = 0;           // "Submit:<n>..." : n
    bool hasKey = false;
    std::string key;        // the text after "-"
};

// "<Kind>:<n>" or "<Kind>:<n>-<key>": the kind (not empty), the item line
// n (digits in canonical decimal: no sign, no leading zero) and the key.
// False for any other name.
bool SplitItemName(const std::string& name, std::string& kind, int& line, bool& hasKey, std::string& key);

// A record key as a button or a row field may carry it: 1 to 64 bytes, no
// control character.
bool SafeKey(const std::string& key);

// Reads the button from the posted fields. False with a message when a
// "Submit:" name is malformed (no number, a key with control characters or
// TAB, or longer than 64 bytes).
bool FindButton(const std::vector<TField>& fields, TButton& button, std::string& message);

}  // namespace front
