#pragma once
// "Setup.dat": the server's settings file in the Home folder, written by the
// site builder and read by Quillet, the front program and the mail sender.
// One setting a line: the key, TAB, the value (the rest of the line, Shift_JIS
// bytes as they stand); lines end in CR LF or LF alone; a line without TAB is
// skipped; keys are compared exactly; a later line wins. What a missing value
// means is each reader's own rule.
#include <map>
#include <string>

extern const char* const kSetupFileName;  // "Setup.dat"

class TSetupDat {
public:
    // Reads <folder>/Setup.dat. False, with the reader's text in `err`, when
    // the file cannot be read; the values are then empty.
    bool Read(const std::string& folder, std::string* err = nullptr);

    // The value of `key`; empty when no line holds it.
    std::string Value(const std::string& key) const;

    // The value of `key` when it is an absolute path (starts with "/"); empty
    // otherwise, so a relative path counts as missing and no folder is ever
    // built from it.
    std::string PathValue(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};
