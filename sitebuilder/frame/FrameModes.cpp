/*
 * Holds the rules for what the frame shows in site mode and in entry mode, together with small
 * decisions for its tool bars. Visibility is data: ModeParts lists the parts and PartVisible
 * judges one against the mode. Only TToolDoubleClick keeps state between calls; the other
 * functions work from their arguments alone.
 */
#include "sitebuilder/frame/FrameModes.h"

#include <algorithm>

#include "shared/core/ItemKinds.h"
#include "shared/core/NumConv.h"

const std::vector<TModePart>& ModeParts() {
    // Built at the first call and shared by all later ones, so the returned reference stays valid.
    static const std::vector<TModePart> parts = {
        {"新規", TShowIn::EntryMode},      {"開く", TShowIn::EntryMode},
        {"保存", TShowIn::EntryMode},      {"全保存", TShowIn::EntryMode},
        {"ﾀﾞｳﾝﾛｰﾄﾞ", TShowIn::EntryMode},  {"ﾚｲｱｳﾄ", TShowIn::EntryMode},
        {"ｸﾗｲｱﾝﾄ", TShowIn::EntryMode},    {"ｳｨｻﾞｰﾄﾞ", TShowIn::SiteMode},
        {"戻る", TShowIn::SiteMode},       {"進む", TShowIn::SiteMode},
        {"中止", TShowIn::SiteMode},       {"探索", TShowIn::SiteMode},
        {"ﾊﾞｯｸｱｯﾌﾟ", TShowIn::SiteMode},   {"検索", TShowIn::SiteMode},
        {"ｱｯﾌﾟﾛｰﾄﾞ", TShowIn::Always},     {"ﾌﾞﾗｳｻﾞ", TShowIn::Always},
        {"解析", TShowIn::Never},          {"ｱｲﾃﾑ", TShowIn::Never},
        {"XML", TShowIn::Never},           {"画像", TShowIn::Never},
        {"上へ", TShowIn::Never},          {"PanelSite", TShowIn::SiteMode},
        {"TbEdit", TShowIn::EntryMode},    {"TbItem", TShowIn::EntryMode},
    };
    return parts;
}

bool PartVisible(const TModePart& part, bool siteMode) {
    switch (part.show) {
        case TShowIn::Always: return true;
        case TShowIn::Never: return false;
        case TShowIn::SiteMode: return siteMode;
        case TShowIn::EntryMode: return !siteMode;
    }
    // Reached only by a value outside the enum, which counts as hidden.
    return false;
}

std::string ModeHint(bool siteMode) {
    return siteMode ? "新しいサイトを作成します" : "新しいエントリを作成します";
}

TGamenGuide GamenGuide(bool siteMode) {
    if (siteMode)
        return {192, 220, 192, "サイト管理モード",
                "通常のＨＴＭＬ、画像、データ等　及び　エントリ、ウィザード・サンプル　を管理します"};
    return {166, 202, 240, "エントリ編集モード",
            "レイアウト画面、アイテムリスト画面、及び、簡易編集画面により、エントリの編集を行います"};
}

std::string HeadPageNote(int page) {
    static const char* const notes[] = {
        "サイト名称を指定、もしくは新しいサイトを作成します",
        "指定されたＨＴＭＬ文書を編集、あるいは、ブラウザに表示します",
        "作成済のエントリの一覧の表示と、個々のエントリに関する情報を表示します",
        "予め作成済のデータベースを検索します",
    };
    // Pages 0 to 3 match the notes in order; another number, such as -1, gives an empty text.
    return page >= 0 && page < 4 ? notes[page] : "";
}

std::string ItemToolKind(int tag) { return DesignerKeyword(tag); }

void TToolDoubleClick::Expire() {
    // Expiry is checked at the next call against the clock; the moment until_ itself already
    // counts as expired.
    if (open_ && clock_() >= until_) TimerOff();
}

int TToolDoubleClick::LastTag() {
    Expire();
    return last_;
}

bool TToolDoubleClick::Press(int tag) {
    Expire();
    if (!open_) {
        open_ = true;
        // Set only by the press that opens the window, so further presses do not lengthen it.
        until_ = clock_() + kWindowMs;
    }
    // With nothing remembered, tag 5 is stored and gives false; 5 again inside the window gives
    // true. Tag 7 instead gives false and takes its place, so the next 7 gives true.
    if (tag == last_) return true;
    last_ = tag;
    return false;
}

std::string FontSizeStep(const std::string& size, int step) {
    // A text that is no number counts as 4. "3" with step 1 gives 4, and "7" with step 1 stays 7.
    const int n = std::clamp(StrToIntDef(size, 4) + step, 1, 7);
    return std::to_string(n);
}

bool FontButtonsFor(const std::string& kind) {
    const TItemKind k = KindOf(kind);
    return k == KIND_LABEL || k == KIND_OUTPUT;
}
