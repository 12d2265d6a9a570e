#pragma once
// The program's log window as the designer uses it.
#include <string>
#include <vector>

// Shows the log window; with `focus` it becomes active with its text focused.
void ShowLog(bool focus);
// Writes each line to the log.
void LogLines(const std::vector<std::string>& lines);
