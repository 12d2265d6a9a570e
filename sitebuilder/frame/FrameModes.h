#pragma once
// The frame's two modes free of widgets: which parts show in site
// management and in entry editing, the guide panel of each mode, the item
// tool bar's timed double click and the font-size steps. Texts are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

#include "shared/core/FmConst.h"

// When a part of the frame shows.
enum class TShowIn { Always, Never, SiteMode, EntryMode };

struct TModePart {
    const char* name;  // the caption of a tool button, or the object name of a panel or bar
    TShowIn show;
};

// Every part whose visibility the mode sets, in tool-bar order.
const std::vector<TModePart>& ModeParts();
bool PartVisible(const TModePart& part, bool siteMode);
// The mode button's hint.
std::string ModeHint(bool siteMode);

// The guide panel of a mode: its colour, its mode label and its note.
struct TGamenGuide {
    int r, g, b;
    std::string label, note;
};
// The guide panel of the site mode (true) or the entry mode.
TGamenGuide GamenGuide(bool siteMode);
// The guide note of the header page `page` (0 "サイト設定", 1 "HTML編集",
// 2 "エントリ情報", 3 the search page); empty for any other page (the debug
// page).
std::string HeadPageNote(int page);

// The item tool bar: the button of tag i (0..12, the designer's kind index)
// inserts an item of the kind keyword ItemToolKind(i).
constexpr int kItemTools = kDesignerKindCount;
std::string ItemToolKind(int tag);
// Tags of the font-copy and column-copy buttons.
constexpr int kFontCopyTag = 20, kColumnCopyTag = 21;

// The 300 ms double click of the item and copy buttons. The window starts
// when a press finds it closed and ends (the last tag forgotten) when it
// runs out; a press of the same tag while it is open is a double click. The
// clock gives milliseconds.
class TToolDoubleClick {
public:
    static constexpr long long kWindowMs = 300;
    explicit TToolDoubleClick(std::function<long long()> clock) : clock_(std::move(clock)) {}
    // A press of the button with the tag: true when it is a double click.
    bool Press(int tag);
    // The window ran out (the timer's event).
    void TimerOff() { last_ = -1; open_ = false; }
    int LastTag();

private:
    void Expire();
    std::function<long long()> clock_;
    int last_ = -1;
    bool open_ = false;
    long long until_ = 0;
};

// The font size column after the larger (+1) or smaller (-1) button: the
// stored size read with 4 as default, moved by the step, kept within 1..7.
std::string FontSizeStep(const std::string& size, int step);
// The font buttons act on Label and Output items only.
bool FontButtonsFor(const std::string& kind);
