#pragma once
// Small builders of the controls the windows lay out by hand: a named radio
// group in a titled box, a named push button, line edit, check box and combo
// box, each added to a layout.
#include <QBoxLayout>
#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A group box `name` with the title `caption` holding one radio button per
// item (named "<name>_<i>", id i), laid out in `orientation`, added to
// `into`; the group box is the button group's parent. Texts are Shift_JIS.
QButtonGroup* AddRadioGroup(QWidget* parent, QLayout* into, const char* name, const char* caption,
                            std::initializer_list<const char*> items, Qt::Orientation orientation);

// A push button `name` with the caption, never a default button of its
// dialog (Enter stays with the control that has the focus), added to `into`
// when given.
QPushButton* AddButton(QWidget* parent, QLayout* into, const char* name, const char* caption);

// A line edit `name`, added to `into` when given.
QLineEdit* AddEdit(QWidget* parent, QLayout* into, const char* name);

// A check box `name` with the caption, added to `into` when given.
QCheckBox* AddCheck(QWidget* parent, QLayout* into, const char* name, const char* caption);

// A combo box `name`, editable or a drop-down list, added to `into` when given.
QComboBox* AddCombo(QWidget* parent, QLayout* into, const char* name, bool editable);
