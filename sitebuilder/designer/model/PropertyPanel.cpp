/*
 * Keeps two forms of each property row in step: the value in the document's model and the mirror
 * shown by a check box, list, spin box or radio group. Build lays out the mirrors from the
 * definition table and must run first, since a radio value is matched against the button texts it
 * makes. Control events then carry mirror to model, while SetValue and ValuesToMirrors carry model
 * to mirror. The flag active_ keeps these paths from feeding each other: handlers write to the
 * model only while it is set, and both model-to-mirror methods clear it as they work.
 */
#include "sitebuilder/designer/model/PropertyPanel.h"

#include <cstring>

#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"

namespace {

// The result has at least one element, because an empty string gives one empty part; Build relies
// on this when it calls front(). "a;b;" gives "a", "b" and an empty last part.
std::vector<std::string> SplitChoices(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = s.find(';', start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::string TPropertyPanel::Kind(int tab, int row) {
    const TPropertyDef* d = TPropertyRows::Def(tab, row);
    return d ? d->kind : "";
}

std::vector<std::string> TPropertyPanel::Choices(int tab, int row) {
    const TPropertyDef* d = TPropertyRows::Def(tab, row);
    return d ? SplitChoices(d->choices) : std::vector<std::string>();
}

bool TPropertyPanel::IsColorRow(int tab, int row) {
    if (tab == 2) return row == 4 || (row >= 6 && row <= 9);
    if (tab == 3) return row == 3 || row == 5 || row == 14 || row == 17 || row == 18;
    return false;
}

bool TPropertyPanel::IsFileRow(int tab, int row) {
    return (tab == 2 && row == 17) || (tab == 1 && (row == 18 || row == 2 || row == 5 || row == 7));
}

void TPropertyPanel::Build() {
    radioCount_ = 0;
    radioMax = false;
    active_ = false;
    for (int tab = 1; tab <= kPropertyTabs; ++tab)
        for (int row = 1; row <= kPropertyTabRows; ++row) {
            TPropertyMirror& m = mirror_[tab - 1][row - 1];
            // A second Build needs this reset: radio texts are appended below, so old buttons
            // would otherwise stay in the row.
            m = TPropertyMirror();
            const TPropertyDef* d = TPropertyRows::Def(tab, row);
            if (!d) continue;
            const std::string kind = d->kind;
            if (kind == "S") {
                // Only the mirror takes the first choice; spin and radio rows also store their
                // start value in the model.
                m.text = SplitChoices(d->choices).front();
            } else if (kind == "N") {
                m.text = d->choices;
                doc_.Model().props.SetValue(tab, row, d->choices);
            } else if (kind == "R") {
                for (const std::string& c : SplitChoices(d->choices)) {
                    // Eleven buttons in one row just drops the remaining choices, while the
                    // panel's total also sets radioMax. With 27 buttons made, a row of four
                    // choices gets two; it then has no checked button and no stored start value,
                    // and later radio rows get no buttons.
                    if (m.radios.size() >= 11) break;
                    if (radioCount_ >= kMaxRadioButtons) {
                        radioMax = true;
                        break;
                    }
                    m.radios.push_back(c);
                    ++radioCount_;
                }
                if (!m.radios.empty() && !radioMax) {
                    doc_.Model().props.SetValue(tab, row, m.radios.front());
                    m.radioChecked = 0;
                }
            }
        }
    currentTab = 1;
    highlighted = 0;
    active_ = true;
}

void TPropertyPanel::MirrorFromValue(int tab, int row) {
    TPropertyMirror& m = mirror_[tab - 1][row - 1];
    const std::string kind = Kind(tab, row);
    const std::string& v = Value(tab, row);
    if (kind == "C") {
        m.checked = v == "on";
    } else if (kind == "S" || kind == "N") {
        m.text = v;
    } else if (kind == "R") {
        // No button is checked when the value equals none of the texts; among equal texts the last
        // one wins.
        m.radioChecked = -1;
        for (std::size_t i = 0; i < m.radios.size(); ++i)
            if (m.radios[i] == v) m.radioChecked = static_cast<int>(i);
    }
}

void TPropertyPanel::SetValue(int tab, int row, const std::string& value) {
    if (!doc_.Model().props.SetValue(tab, row, value)) return;
    // With DispActive off the model already holds the new value, but the mirror shows the old one
    // until a later update.
    if (!doc_.DispActive()) return;
    currentTab = tab;
    active_ = false;
    MirrorFromValue(tab, row);
    active_ = true;
}

void TPropertyPanel::ValuesToMirrors() {
    const bool was = active_;
    active_ = false;
    for (int tab = 1; tab <= kPropertyTabs; ++tab)
        for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) MirrorFromValue(tab, row);
    active_ = was;
}

void TPropertyPanel::CheckClicked(int tab, int row, bool checked) {
    if (!TPropertyRows::IsUsed(tab, row)) return;
    // The mirror follows the control even while the panel is inactive; the flag only holds back
    // the write to the model.
    mirror_[tab - 1][row - 1].checked = checked;
    if (active_) doc_.Model().props.SetValue(tab, row, checked ? "on" : "");
}

void TPropertyPanel::TextChanged(int tab, int row, const std::string& text) {
    if (!TPropertyRows::IsUsed(tab, row)) return;
    mirror_[tab - 1][row - 1].text = text;
    if (active_) doc_.Model().props.SetValue(tab, row, text);
}

void TPropertyPanel::RadioClicked(int tab, int row, int button) {
    if (!TPropertyRows::IsUsed(tab, row)) return;
    TPropertyMirror& m = mirror_[tab - 1][row - 1];
    if (button < 0 || button >= static_cast<int>(m.radios.size())) return;
    m.radioChecked = button;
    if (active_) doc_.Model().props.SetValue(tab, row, m.radios[button]);
}

int TPropertyPanel::MoveRow(int tab, int row, bool up) const {
    if (!TPropertyRows::IsUsed(tab, row)) return 0;
    const int last = PropertyRowCount[tab - 1];
    const std::string kind = Kind(tab, row);
    // On a tab of 8 rows, Up from row 1 gives 8 for a drop-down row but 0 for a check box row;
    // Down from row 8 gives 1 or 0.
    const bool wraps = kind == "S" || kind == "N";
    if (up) {
        if (row > 1) return row - 1;
        return wraps ? last : 0;
    }
    if (row < last) return row + 1;
    return wraps ? 1 : 0;
}

void TPropertyPanel::Highlight(int tab, int row) {
    currentTab = tab;
    highlighted = TPropertyRows::IsUsed(tab, row) ? row : 0;
}

std::string TPropertyPanel::ColorStart(int tab, int row, int form) const {
    const std::string& v = Value(tab, row);
    if (form == 1) return !v.empty() && v[0] == '#' ? v.substr(1) : "FFFFFF";
    TColor c = 0;
    std::string digits;
    if (ConvColorTextToWin(v, c, digits)) return digits;
    return !v.empty() && v[0] == '#' ? v.substr(1) : v;
}

bool TPropertyPanel::FileRowPath(int tab, int row, const std::string& userRoot, TFileOpen& open,
                                 std::string& message) const {
    if (!IsFileRow(tab, row)) {
        message = "ファイルの行ではありません";
        return false;
    }
    std::string file = Value(tab, row);
    std::string err;
    if (!pfs::IsBareName(file, &err)) {
        message = "ファイル名が正しくありません: " + file;
        return false;
    }
    if (!pfs::IsBareName(doc_.User(), &err) || userRoot.empty()) {
        message = "ユーザーが正しくありません: " + doc_.User();
        return false;
    }
    const bool html = tab == 2;
    // Row 3 of the same tab decides this case: with "EXCEL" there, "a.b" in row 2 becomes
    // "a.b.xls". In the other cases "a.b" stays as it is, and "a" becomes "a.htm" on tab 2 or
    // "a.dat" on tab 1.
    const bool excel = tab == 1 && row == 2 && Value(1, 3) == "EXCEL";
    if (excel) {
        file += ".xls";
    } else if (file.find('.') == std::string::npos) {
        file += html ? ".htm" : ".dat";
    }
    open.path = userRoot + "/" + doc_.User() + "/" + (html ? "HTML" : "Data") + "/" + file;
    // A dot is present by now, from the name or from the added extension, so the search succeeds.
    // The comparison below is case-sensitive.
    const std::size_t dot = file.rfind('.');
    const std::string ext = file.substr(dot);
    open.editor = ext == ".dat" || ext == ".htm";
    return true;
}

std::string TPropertyPanel::HelpMessage(int tab, int row, std::string& category, std::string& caption) {
    const TPropertyDef* d = TPropertyRows::Def(tab, row);
    caption = d ? Trim(d->caption) : "";
    category = d ? d->category : "";
    std::string message;
    // The two parts are independent, so with both missing the message is "Help未設定 /Help未設定 ".
    if (caption.empty()) message = "Help未設定 ";
    if (category.empty()) message += "/Help未設定 ";
    return message;
}
