#pragma once
// The entry list window as the site builder shows it: wired to the settings
// window (host, front program, module folder, both browsers), and the entry
// list as a chooser for the other windows.
#include <string>

class TFormEntryList;

// The one entry list window, its links set to the settings window.
TFormEntryList* FrameEntryList();

// The entry list shown modally as a chooser (mode 5, "選択") with `user` in
// its user field. True when it ended with 1 and an entry was chosen: `user`
// and `entry` are then the list's user and the chosen entry (both bare names).
// Without `offerDelete` the list shows no "削除(&D)" while it chooses.
bool ChooseEntryFromList(std::string& user, std::string& entry, bool offerDelete = true);
