/*
 * Decides from plain rectangles and numbers where the focus goes on an arrow key or Return, and
 * whether an arrow key moves the focus at all. The functions keep no state and do not depend on
 * each other.
 */
#include "shared/gui/FocusSearch.h"

#include <cstdlib>

// The strict comparison along the direction of movement leaves out the active control itself, so
// it may be among the candidates.
int FindNearestControl(TMoveDir dir, const TCtlRect& a, const std::vector<TCtlRect>& candidates) {
    int best = -1;
    int bestDist = 99999;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TCtlRect& c = candidates[i];
        bool inDir = false;
        int dist = 0;
        switch (dir) {
            case TMoveDir::Left:
            case TMoveDir::Right:
                inDir = (dir == TMoveDir::Left ? c.x < a.x : c.x > a.x) && c.y >= a.y - c.height &&
                        c.y <= a.y + a.height;
                dist = std::abs(a.x - c.x);
                if (inDir && dist < bestDist) best = static_cast<int>(i), bestDist = dist;
                break;
            case TMoveDir::Up:
            case TMoveDir::Down:
                inDir = (dir == TMoveDir::Up ? c.y < a.y : c.y > a.y) && c.x >= a.x - c.width &&
                        c.x <= a.x + a.width;
                dist = std::abs(a.y - c.y);
                // `<=` lets a later control win a tie; the extra limit is needed because `<=`
                // alone would accept the starting value 99999.
                if (inDir && dist <= bestDist && dist < 99999) best = static_cast<int>(i), bestDist = dist;
                break;
        }
    }
    return best;
}

// With 3 controls, 2 goes on to 0, and 0 backwards to 2. An index outside the range, such as -1,
// starts at 0, or at 2 backwards.
int NextInReturnOrder(int count, int current, bool backwards) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return backwards ? count - 1 : 0;
    return backwards ? (current == 0 ? count - 1 : current - 1) : (current + 1) % count;
}

bool ArrowStaysInControl(TMoveDir dir, bool emptyKeyMode, const TArrowContext& ctx) {
    if ((dir == TMoveDir::Up || dir == TMoveDir::Down) && ctx.isDroppedCombo) return true;
    if (!emptyKeyMode || !ctx.isEdit) return false;
    if (dir == TMoveDir::Left) return ctx.selStart != 0;
    // With "abc" wholly selected (start 0, length 3) Right leaves the edit; in an empty edit it
    // leaves too, as start and length are both 0.
    if (dir == TMoveDir::Right)
        return !(ctx.selLength == ctx.textLength && ctx.textLength > 0) && ctx.selStart != ctx.textLength;
    return false;
}
