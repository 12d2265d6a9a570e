#pragma once
// The start and end of one run of the record client.
#include <string>
#include <vector>

class TFormClient;

// The start of the record client: the log window (no "抑止(&Y)"; key
// Common.ini), the record database module, the main window, the export and
// settings windows, then the main window's first display. `programDir` is
// where "Auto.dat" lies and the root rule starts.
TFormClient* StartMerrow(const std::string& programDir, const std::vector<std::string>& args);
// Frees the windows and the module (the end of a run, or of a test).
void EndMerrow();
// The program's main window (nullptr before StartMerrow and after EndMerrow).
TFormClient* FormClient();
