#pragma once
// The AND/OR choice of a search: a group box `name` with the radio buttons
// "AND" (chosen at first) and "OR", added to `into`.
class QLayout;
class QWidget;

QWidget* AddAndOrChoice(QWidget* parent, QLayout* into, const char* name);
// True when the choice says "OR".
bool OrChosen(const QWidget* choice);
