#pragma once
// The input panel built from a client definition: one widget per control of
// the model, at its geometry, with its caption, colours, initial state and
// tag; the window's own key edits bound where the definition says. Widgets
// are named after their kind and number ("Edit3", "Caption0", "PopBtn0",
// "Select0", "RdGrp0", "Radio1", "Picture0", "Memo0", "Check0", "Panel0")
// and carry the tag as the property "tag".
#include <QWidget>
#include <map>
#include <vector>

#include "client/CltReader.h"

class QLineEdit;

struct TPanelParents {
    QWidget* body = nullptr;       // the input panel PanelBody
    QWidget* system = nullptr;     // the hidden system panel PanelSystem
    QLineEdit* keyEdit = nullptr;  // EditKEY
    QLineEdit* keyTextEdit = nullptr;  // EditKeyText
    bool checkZokusei = true;      // "Kelvodra 指定の属性チェックを行う" (input method rule)
};

class TCltPanel {
public:
    TCltPanel() = default;
    TCltPanel(const TCltPanel&) = delete;
    TCltPanel& operator=(const TCltPanel&) = delete;
    ~TCltPanel() { Free(); }

    // Frees the previous screen's widgets, then builds the definition's.
    void Build(const TCltDef& def, const TPanelParents& parents);
    // Frees every widget built (the window's own key edits stay).
    void Free();
    // The widget of item n's data (an edit, memo, check box, list, radio
    // group or picture); nullptr when none.
    QWidget* ItemWidget(int item) const;
    // The current value of item n as text ("on"/"" for a check box, the
    // checked radio's caption for a radio group).
    std::string ItemValue(int item) const;
    const std::vector<QWidget*>& Widgets() const { return created_; }

private:
    std::vector<QWidget*> created_;
    std::map<int, QWidget*> items_;
    std::vector<QWidget*> groups_;  // by index in the definition's controls
};
