#pragma once
// The data manager's log routine: every unit of the program writes its lines
// here; the program sends them to its log window (until then they go to
// standard error).
#include <functional>
#include <string>

void DmLog(const std::string& text);
void SetDmLogSink(std::function<void(const std::string&)> sink);
