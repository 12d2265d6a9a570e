#pragma once
// The guide's link to the data manager's main window: the receiver of the
// guide's commands on the window "Kelvodra Quentara", the step table run on
// the window, and the reporter that sends the window's events to the guide.
#include <string>

#include "datamanager/DataModel.h"

class TFormData;

// Opens the receiver of window commands under the main window's title; it
// lives as long as the window. False (logged) when the title is taken.
bool OpenGuideReceiver(TFormData* form);

// The reports as window commands to the guide; a failed send shows
// "ERROR(SEND)" in status panel 1.
class TWinCmdGuideReporter : public tolvane::TGuideReporter {
public:
    void SendGuide(const std::string& program, const std::string& event, bool ok) override;
};
