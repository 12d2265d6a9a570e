#pragma once
// The reports of the programs the guide drives: a window command
// "<program word>:<event>!OK" to the guide's window, found by its exact
// title. Texts are Shift_JIS.
#include <string>

// The guide's window title.
extern const char* const kGuideTitle;  // "ガイド ウィザード"

enum class TSendGuideResult { Sent, NoGuide, Failed };

// Sends "<program>:<event>!OK" ("!" and nothing after it when `ok` is
// false) and returns once the guide has handled it. Logged; without a
// guide window nothing is sent (NoGuide); Failed when the guide could not be
// reached or ended while handling it.
TSendGuideResult SendGuide(const std::string& program, const std::string& event, bool ok = true);
