#pragma once
// Protected form of the passwords the system stores (registry values, the
// "PASS" lines of layout and condition files). A text is sealed with a key of
// the current user, kept in the file "Secret.key" of the settings folder
// (reg::ConfigDir), created with mode 0600 on first use. The protected form
// is ASCII: the marker "KS1:" and Base64, never TAB, CR or LF, so it fits an
// INI value and a TAB-separated line. Nothing here logs or shows a secret.
#include <string>

namespace sec {

// Protects `plain` (any bytes, Shift_JIS text as it is). False with a message
// when the key cannot be had; `out` is then empty.
bool ProtectText(const std::string& plain, std::string& out, std::string& err);

// The reverse. An empty text gives an empty text (a password never stored).
// False with a message, `out` empty, for a text that is not in protected form,
// was changed, or was protected with another key.
bool UnprotectText(const std::string& protectedText, std::string& out, std::string& err);

// True when the text has the protected form's marker.
bool IsProtected(const std::string& text);

// A password kept in a value of the settings file (section, name): its
// protected form turned back, or a value written in the clear taken as it
// stands. Empty when the value is absent or cannot be turned back.
std::string ReadPasswordSetting(const std::string& section, const std::string& name);

// The configured default database password (settings "Database",
// "DefaultPassword"), used for a connection whose password box is left
// empty; no password is built into the programs.
std::string DefaultDBPassword();

}  // namespace sec
