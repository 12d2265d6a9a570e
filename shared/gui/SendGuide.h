#pragma once
// The answer of the site builder and the data manager to the guide: one
// window command "<program>:<event>!OK" to the window "ガイド ウィザード",
// sent only when that window exists. Texts are Shift_JIS.
#include <string>

// The guide's window title.
constexpr const char* kGuideTitle = "ガイド ウィザード";

void SendGuide(const std::string& program, const std::string& event);
