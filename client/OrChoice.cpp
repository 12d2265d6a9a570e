/*
 * Makes a framed AND/OR pair of radio buttons, and reads the choice back by position alone.
 */
#include "client/OrChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QWidget* AddAndOrChoice(QWidget* parent, QLayout* into, const char* name) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(4, 0, 4, 0);
    for (const char* c : {"AND", "OR"}) layout->addWidget(new QRadioButton(c, group));
    // AND is created first, so it is the default.
    group->findChildren<QRadioButton*>().first()->setChecked(true);
    into->addWidget(group);
    return group;
}

bool OrChosen(const QWidget* choice) {
    const QList<QRadioButton*> b = choice->findChildren<QRadioButton*>();
    // Index 1 is OR, by creation order; with fewer than two buttons the answer is AND.
    return b.size() > 1 && b[1]->isChecked();
}
