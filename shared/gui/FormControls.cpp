/*
 * Creates the controls for windows that are laid out in code: each builder gives the control its
 * parent, which owns it, and its object name, then puts it into the layout and returns it for the
 * caller to connect.
 */
#include "shared/gui/FormControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shared/gui/QtText.h"

// The ids follow the item order from 0, so checkedId() is the item's index, or -1 while none is
// checked; no button is checked here. Unlike in the other builders, `into` must not be null.
QButtonGroup* AddRadioGroup(QWidget* parent, QLayout* into, const char* name, const char* caption,
                            std::initializer_list<const char*> items, Qt::Orientation orientation) {
    auto* group = new QGroupBox(ToQt(caption), parent);
    group->setObjectName(name);
    auto* box = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                               group);
    auto* buttons = new QButtonGroup(group);
    int i = 0;
    for (const char* c : items) {
        auto* r = new QRadioButton(ToQt(c), group);
        r->setObjectName(QString("%1_%2").arg(name).arg(i));
        buttons->addButton(r, i++);
        box->addWidget(r);
    }
    into->addWidget(group);
    return buttons;
}

QPushButton* AddButton(QWidget* parent, QLayout* into, const char* name, const char* caption) {
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(name);
    // Qt turns autoDefault on for push buttons inside a dialog, and Enter in an edit could then
    // click one of them.
    b->setAutoDefault(false);
    // Without a layout the control is still a child of `parent`, and the caller places it.
    if (into) into->addWidget(b);
    return b;
}

QLineEdit* AddEdit(QWidget* parent, QLayout* into, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (into) into->addWidget(e);
    return e;
}

QCheckBox* AddCheck(QWidget* parent, QLayout* into, const char* name, const char* caption) {
    auto* c = new QCheckBox(ToQt(caption), parent);
    c->setObjectName(name);
    if (into) into->addWidget(c);
    return c;
}

QComboBox* AddCombo(QWidget* parent, QLayout* into, const char* name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (into) into->addWidget(c);
    return c;
}
