#pragma once
// The property panel's logic, free of widgets: the rows of PropertyDefTable
// over the entry's property rows (TPropertyRows holds the values, the edit
// fields), with the mirrors laid over them (check box, drop-down list, spin
// box, radio buttons), the panel-active flag, the highlighted row, the
// Up/Down rule, colour and file rows and the help message. The panel
// PanelProperty shows it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/PropertyRows.h"
#include "sitebuilder/designer/model/EntryDoc.h"

constexpr int kMaxRadioButtons = 29;

// The state of the mirror of one row.
struct TPropertyMirror {
    bool checked = false;                 // C
    std::string text;                     // S and N: the control's text
    std::vector<std::string> radios;      // R: the buttons made for the row
    int radioChecked = -1;                // R: the checked button
};

// How a file row's file opens.
struct TFileOpen {
    std::string path;     // <user root>/<user>/<folder>/<file>
    bool editor = false;  // ".dat" and ".htm": the text editor; others: shell open
};

class TPropertyPanel {
public:
    explicit TPropertyPanel(TEntryDoc& doc) : doc_(doc) {}

    // PropertyInitial: the mirrors from the table, the radio buttons (at most
    // kMaxRadioButtons in the panel; a row beyond gets none and keeps an
    // empty value, and `radioMax` tells it), the spin rows' start values.
    void Build();
    bool radioMax = false;

    static bool IsColorRow(int tab, int row);
    static bool IsFileRow(int tab, int row);
    static std::string Kind(int tab, int row);
    // The ";"-separated choices of a drop-down or radio row.
    static std::vector<std::string> Choices(int tab, int row);

    const TPropertyMirror& Mirror(int tab, int row) const { return mirror_[tab - 1][row - 1]; }
    bool PanelActive() const { return active_; }
    int radioCount() const { return radioCount_; }
    int currentTab = 1;
    int highlighted = 0;  // row of the current tab, 0 none

    // The value of a row (its edit field).
    const std::string& Value(int tab, int row) const { return doc_.Model().props.Value(tab, row); }
    // The edit field set: the value, and, while the document's DispActive is
    // set, the mirror follows it (with the panel inactive meanwhile).
    void SetValue(int tab, int row, const std::string& value);
    // The mirrors after an entry was read (every row's mirror from its value).
    void ValuesToMirrors();

    // A mirror changed by the user: only while the panel is active, the edit
    // field takes the mirror's value.
    void CheckClicked(int tab, int row, bool checked);
    void TextChanged(int tab, int row, const std::string& text);  // S and N
    void RadioClicked(int tab, int row, int button);

    // Up/Down in a row's control: the row that gets the focus (0 none). A
    // drop-down or spin row keeps its value and wraps around; other rows stop
    // at the first and last row.
    int MoveRow(int tab, int row, bool up) const;

    // Highlight a row of the current tab (EnterProperty, PanelMouseDown).
    void Highlight(int tab, int row);

    // The chooser's start text of a colour row: form 1: the value less its
    // "#", "FFFFFF" for a value without one; form 2: the value's six digits
    // when it is a colour text, else the value less a leading "#".
    std::string ColorStart(int tab, int row, int form) const;

    // A file row's file: only a bare name, in the row's folder; the extension
    // appended when the name has no "." (".xls" always for the first save
    // file of an EXCEL entry). False with a message for a name that is not
    // bare, or for a row without a file.
    bool FileRowPath(int tab, int row, const std::string& userRoot, TFileOpen& open, std::string& message) const;

    // The help message of a row: empty when its caption and category are set;
    // else "Help未設定 " for a missing caption and "/" + "Help未設定 " for a
    // missing category. `category` and `caption` for the help window.
    static std::string HelpMessage(int tab, int row, std::string& category, std::string& caption);

private:
    void MirrorFromValue(int tab, int row);
    TEntryDoc& doc_;
    std::array<std::array<TPropertyMirror, kPropertyTabRows>, kPropertyTabs> mirror_;
    bool active_ = false;
    int radioCount_ = 0;
};
