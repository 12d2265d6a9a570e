#pragma once
// The choice, label and calendar writers' part of the run state: the selected
// value of the group being written, the radio-button count of a group, the
// month calendar of the run and its day links, the choice files read. The run
// state holds one of these as `wb`.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/entry/KdCalendar.h"

namespace quillet {

struct TWbState {
    // The selected value of the Select or RdGrp item being written
    // (glSelData).
    std::string glSelData;
    // Buttons written in the current row of a radio group, and the buttons
    // per row.
    int radioCount = 0;
    int radioColumns = 5;

    // The month calendar, made by the first calendar of the run and kept.
    std::optional<TKdCalendar> calendar;
    // Day links: dayLink[d - 1] is on when day d gets a link. Set on when the
    // calendar is made; cleared for days without a page or data file.
    bool dayLink[31] = {};
    // The calendar's page colour: the first working value of an item with
    // attribute "221" (set by the per-item checks); empty when none.
    std::string calPageColor;

    // The lines of the choice files read so far, by path: a file is read
    // once a run, though every record of a list offers its choices.
    std::map<std::string, std::vector<std::string>> choiceFiles;
};

}  // namespace quillet
