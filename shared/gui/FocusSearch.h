#pragma once
// The focus manager's choices, free of widgets: the nearest control in the
// direction of an arrow key, the next control in a Return order, and when an
// arrow key stays with the control that has it.
#include <vector>

enum class TMoveDir { Left, Right, Up, Down };

// A control's top-left corner on the screen and its size.
struct TCtlRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The index in `candidates` of the control an arrow moves to from `active`;
// -1 when none lies in that direction. Left and Right take controls whose
// rows overlap the active one's (cy >= y - candidate height and
// cy <= y + active height), the smallest horizontal distance winning and the
// first found keeping a tie; Up and Down take overlapping columns, the
// smallest vertical distance winning and a later one winning a tie. A
// distance of 99999 or more is never taken.
int FindNearestControl(TMoveDir dir, const TCtlRect& active, const std::vector<TCtlRect>& candidates);

// The next index in a Return order of `count` controls from `current`
// (backwards with Shift), wrapping from the last to the first and back.
int NextInReturnOrder(int count, int current, bool backwards);

// The state of the control that has the focus when an arrow key comes.
struct TArrowContext {
    bool isEdit = false;        // a one-line edit box
    int selStart = 0, selLength = 0, textLength = 0;
    bool isDroppedCombo = false;  // a combo box with its list dropped down
};
// True when the key stays with the control (moves the caret or the list):
// with an empty key mode, Left in an edit whose selection start is not at the
// beginning, Right in an edit where neither the whole text is selected nor
// the selection start is at the end; Up or Down in a dropped-down combo box.
bool ArrowStaysInControl(TMoveDir dir, bool emptyKeyMode, const TArrowContext& ctx);
