/*
 * Shows a property model as tabs of rows, each a caption beside an edit field, and turns keys and
 * clicks on a row into commands. The model holds the values; a row whose kind calls for it also
 * gets a mirror (check box, list, spin box or radios) that covers its edit. A change in the edit
 * goes to the model and then to the mirror, a change in the mirror goes to the model and then to
 * the edit, and syncing_ keeps the two directions from answering each other. Tabs and rows count
 * from 1, while arrays, grid rows and Qt's tab indexes count from 0.
 */
#include "sitebuilder/designer/FwProperty.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/core/Launcher.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/TextEditor.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {
// Dynamic properties set on each row's caption, edit and mirror; the shared event filter reads
// them to learn which row an event belongs to.
const char* kTab = "propTab";
const char* kRow = "propRow";
}  // namespace

TPanelProperty::TPanelProperty(TPropertyPanel& model, QWidget* owner) : QWidget(owner), model_(model) {
    setObjectName("PanelProperty");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    btLeft_ = new QPushButton(ToQt("←"), this);
    btLeft_->setObjectName("BtDockLeft");
    btRight_ = new QPushButton(ToQt("→"), this);
    btRight_->setObjectName("BtDockRight");
    auto* close = new QPushButton(ToQt("閉じる"), this);
    close->setObjectName("BtPropertyClose");
    for (QPushButton* b : {btLeft_, btRight_}) b->setMaximumWidth(32);
    buttons->addWidget(btLeft_);
    buttons->addWidget(btRight_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    box->addLayout(buttons);
    // The click just calls the dock callback, if set, and leaves both buttons as they are; they
    // change when SetDocked is called.
    connect(btLeft_, &QPushButton::clicked, this, [this] {
        if (dock) dock(true);
    });
    connect(btRight_, &QPushButton::clicked, this, [this] {
        if (dock) dock(false);
    });
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        if (closePanel) closePanel();
    });
    SetDocked(false);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PageProperty");
    box->addWidget(tabs_);
    Build();
    // Connected after Build because adding the first tab emits currentChanged, which would
    // overwrite the model's currentTab and highlighted while the page is still being made.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        model_.currentTab = i + 1;
        // Cleared before painting, so the tab opens with no row lit until one takes the focus.
        // Index 1, for instance, becomes tab 2.
        model_.highlighted = 0;
        PaintRows(i + 1);
    });
}

// Disables the button for the side the panel is already on: SetDocked(true) leaves just the right
// arrow usable.
void TPanelProperty::SetDocked(bool left) {
    btLeft_->setEnabled(!left);
    btRight_->setEnabled(left);
}

// Returns null for a pair without a row. A row covered by a mirror still has its edit, though
// hidden.
QLineEdit* TPanelProperty::Edit(int tab, int row) const {
    auto it = edits_.find({tab, row});
    return it == edits_.end() ? nullptr : it->second;
}

// The model is built first, since the rows read their mirrors from it; values are filled in once
// every control exists.
void TPanelProperty::Build() {
    model_.Build();
    for (int tab = 1; tab <= kPropertyTabs; ++tab) BuildTab(tab);
    ModelToControls();
}

void TPanelProperty::BuildTab(int tab) {
    const char* tabNames[4] = {"TabSystem", "TabHTML", "TabTable", "TabRecord"};
    auto* scroll = new QScrollArea(tabs_);
    pages_[tab - 1] = scroll;
    scroll->setObjectName(tabNames[tab - 1]);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(1);
    for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) BuildRow(page, grid, tab, row);
    grid->setRowStretch(PropertyRowCount[tab - 1], 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(page);
    tabs_->addTab(scroll, ToQt(PropertyTabName[tab - 1]));
    // Needs the captions and edits of the whole tab, so it comes after the row loop.
    PaintRows(tab);
}

void TPanelProperty::BuildRow(QWidget* page, QGridLayout* grid, int tab, int row) {
    const TPropertyDef* d = TPropertyRows::Def(tab, row);
    auto* cap = new QLabel(ToQt(std::string("  ") + d->caption), page);
    cap->setObjectName(QString("PanelDef%1_%2").arg(tab).arg(row));
    // A label doesn't fill its background by default, and the highlight colour set in PaintRows
    // would not show.
    cap->setAutoFillBackground(true);
    cap->setProperty(kTab, tab);
    cap->setProperty(kRow, row);
    cap->installEventFilter(this);
    captions_[{tab, row}] = cap;
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QString("EditValue%1_%2").arg(tab).arg(row));
    edit->setFrame(false);
    edit->setProperty(kTab, tab);
    edit->setProperty(kRow, row);
    edit->installEventFilter(this);
    edits_[{tab, row}] = edit;
    grid->addWidget(cap, row - 1, 0);
    grid->addWidget(edit, row - 1, 1);
    // Also fires for setText from code, which RowKey relies on: a colour put into the edit reaches
    // the model and the mirror through here.
    connect(edit, &QLineEdit::textChanged, this, [this, tab, row](const QString& t) {
        if (syncing_) return;
        model_.SetValue(tab, row, FromQt(t));
        SyncMirror(tab, row);
    });
    QWidget* mirror = NewMirror(page, tab, row);
    if (mirror) {
        mirror->setObjectName(QString("Mirror%1_%2").arg(tab).arg(row));
        mirror->setProperty(kTab, tab);
        mirror->setProperty(kRow, row);
        mirror->installEventFilter(this);
        mirrors_[{tab, row}] = mirror;
        // Shares the grid cell with the edit, which is hidden but goes on carrying the row's text.
        grid->addWidget(mirror, row - 1, 1);
        edit->hide();
    }
}

// Makes the control for the row's kind, or returns null when the plain edit is enough. Each
// handler stores the change in the model and then copies the model's value to the edit.
QWidget* TPanelProperty::NewMirror(QWidget* page, int tab, int row) {
    const TPropertyDef* d = TPropertyRows::Def(tab, row);
    const std::string kind = d->kind;
    const TPropertyMirror& m = model_.Mirror(tab, row);
    if (kind == "C") {
        auto* c = new QCheckBox(ToQt(d->choices), page);
        connect(c, &QCheckBox::toggled, this, [this, tab, row](bool on) {
            if (syncing_) return;
            model_.CheckClicked(tab, row, on);
            ValueToEdit(tab, row);
        });
        return c;
    } else if (kind == "S") {
        auto* c = new QComboBox(page);
        for (const std::string& choice : TPropertyPanel::Choices(tab, row)) c->addItem(ToQt(choice));
        // Connected after the items are added, because the first item added becomes current and
        // would be reported as a user's choice.
        connect(c, &QComboBox::currentTextChanged, this, [this, tab, row](const QString& t) {
            if (syncing_) return;
            model_.TextChanged(tab, row, FromQt(t));
            ValueToEdit(tab, row);
        });
        return c;
    } else if (kind == "N") {
        auto* s = new QSpinBox(page);
        // The default range of 0 to 99 would clamp larger or negative values: 150 would turn into
        // 99.
        s->setRange(-99999, 99999);
        connect(s, &QSpinBox::textChanged, this, [this, tab, row](const QString& t) {
            if (syncing_) return;
            model_.TextChanged(tab, row, FromQt(t));
            ValueToEdit(tab, row);
        });
        return s;
    } else if (kind == "R") {
        auto* p = new QWidget(page);
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(p);
        for (std::size_t i = 0; i < m.radios.size(); ++i) {
            auto* b = new QRadioButton(ToQt(m.radios[i]), p);
            // The button id is the index in the model's radios, so the third button reports 2.
            // SyncMirror compares the same index with radioChecked.
            group->addButton(b, static_cast<int>(i));
            h->addWidget(b);
        }
        connect(group, &QButtonGroup::idClicked, this, [this, tab, row](int id) {
            if (syncing_) return;
            model_.RadioClicked(tab, row, id);
            ValueToEdit(tab, row);
        });
        return p;
    }
    return nullptr;
}

// Repaints every row of the tab from the model's currentTab and highlighted, so callers set those
// first. The tab's rows must exist, as the caption is used without a null check.
void TPanelProperty::PaintRows(int tab) {
    const QColor face = palette().color(QPalette::Button);
    for (int row = 1; row <= PropertyRowCount[tab - 1]; ++row) {
        const bool lit = model_.currentTab == tab && model_.highlighted == row;
        QLabel* cap = captions_[{tab, row}];
        QPalette p = cap->palette();
        p.setColor(QPalette::Window, lit ? QColor(0xCC, 0xEE, 0xAA) : face);
        cap->setPalette(p);
        cap->setFrameStyle(lit ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        // A radio row is only focused, never recoloured.
        auto it = mirrors_.find({tab, row});
        QWidget* control = it != mirrors_.end() ? it->second : Edit(tab, row);
        if (it != mirrors_.end() && TPropertyPanel::Kind(tab, row) == "R") continue;
        QPalette c = control->palette();
        // Several roles are set because the controls differ in which they draw with: edits use
        // Base and Text, lists may use Button and ButtonText, check boxes WindowText. Unlit rows
        // take the panel's face colour and so look flat.
        c.setColor(QPalette::Base, lit ? QColor(Qt::white) : face);
        c.setColor(QPalette::Button, lit ? QColor(Qt::white) : face);
        c.setColor(QPalette::Text, lit ? QColor(Qt::black) : QColor(0, 0, 0x80));
        c.setColor(QPalette::WindowText, lit ? QColor(Qt::black) : QColor(0, 0, 0x80));
        c.setColor(QPalette::ButtonText, lit ? QColor(Qt::black) : QColor(0, 0, 0x80));
        control->setPalette(c);
    }
}

// Reads the value back from the model instead of taking the mirror's text. With syncing_ set, the
// edit's handler doesn't store it again or reset the mirror being used.
void TPanelProperty::ValueToEdit(int tab, int row) {
    syncing_ = true;
    Edit(tab, row)->setText(ToQt(model_.Value(tab, row)));
    syncing_ = false;
}

// Brings the mirror in line with the model after the edit changed; a row without a mirror needs
// nothing.
void TPanelProperty::SyncMirror(int tab, int row) {
    auto it = mirrors_.find({tab, row});
    if (it == mirrors_.end()) return;
    const TPropertyMirror& m = model_.Mirror(tab, row);
    syncing_ = true;
    if (auto* c = qobject_cast<QCheckBox*>(it->second)) {
        c->setChecked(m.checked);
    } else if (auto* c = qobject_cast<QComboBox*>(it->second)) {
        c->setCurrentText(ToQt(m.text));
    } else if (auto* s = qobject_cast<QSpinBox*>(it->second)) {
        bool ok = false;
        const int v = ToQt(m.text).toInt(&ok);
        // Text that is no whole number, such as an empty string or "12px", leaves the spin box at
        // its former number.
        if (ok) s->setValue(v);
    } else {
        const auto buttons = it->second->findChildren<QRadioButton*>();
        // An exclusive group ignores unchecking its checked button; checking another is what
        // clears it. Going from 0 to 2, the call for button 0 does nothing and the call for button
        // 2 moves the mark.
        for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == m.radioChecked);
    }
    syncing_ = false;
}

void TPanelProperty::ModelToControls() {
    syncing_ = true;
    for (auto& [key, edit] : edits_) edit->setText(ToQt(model_.Value(key.first, key.second)));
    syncing_ = false;
    // Runs after syncing_ is cleared because SyncMirror sets and clears the flag itself.
    for (auto& [key, w] : mirrors_) SyncMirror(key.first, key.second);
}

void TPanelProperty::FocusRow(int tab, int row) {
    auto it = mirrors_.find({tab, row});
    QWidget* w = it != mirrors_.end() ? it->second : Edit(tab, row);
    if (w) w->setFocus();
    // Done here as well as in the FocusIn branch, because setFocus sends no such event when the
    // control already has the focus.
    model_.Highlight(tab, row);
    PaintRows(tab);
}

// Carries out a row's key command and returns true when the key is used up, even if it had nothing
// to do. False lets the control handle the key itself.
bool TPanelProperty::RowKey(int tab, int row, int key) {
    auto chooser = [this, tab, row](int form) {
        std::string rgb = model_.ColorStart(tab, row, form);
        // Run receives the starting colour and changes the same string. When it returns false the
        // edit stays untouched.
        if (EnsureFormColor()->Run(rgb)) Edit(tab, row)->setText(ToQt(rgb));
    };
    switch (key) {
        case Qt::Key_F1:
            if (TPropertyPanel::IsColorRow(tab, row)) {
                chooser(1);
            } else {
                std::string category, caption;
                const std::string m = TPropertyPanel::HelpMessage(tab, row, category, caption);
                WriteLog("ExecHelp 項目:" + category + "  対象:" + caption + " ");
                if (!m.empty()) Dialogs().MessageBox(m, "ヘルプ", mbOK | mbIconInformation);
                FrameServices().ShowHelp(4, category, caption);
            }
            return true;
        case Qt::Key_F2:
            if (TPropertyPanel::IsColorRow(tab, row)) chooser(2);
            return true;
        case Qt::Key_F3: {
            if (!TPropertyPanel::IsFileRow(tab, row)) return true;
            TFileOpen open;
            std::string message;
            if (!model_.FileRowPath(tab, row, userRoot ? userRoot() : std::string(), open, message)) {
                if (status) status(message);
                return true;
            }
            bool ok = false;
            if (open.editor) {
                ok = OpenInTextEditor(open.path);
            } else {
                pfs::FileInfo info;
                // Only an existing plain file with no execute flag goes on to the shell; anything
                // else gets the same status text as a failed open.
                if (!pfs::Stat(open.path, info) || !info.isFile || info.anyExec) {
                    if (status) status("開けません: " + open.path);
                    return true;
                }
                ok = ShellOpenFile(open.path);
            }
            if (status) status(ok ? open.path : "開けません: " + open.path);
            return true;
        }
        case Qt::Key_F4:
            if (focusWindow) focusWindow();
            return true;
        case Qt::Key_F8:
            if (save) save();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int to = model_.MoveRow(tab, row, key == Qt::Key_Up);
            // Zero or less means there is no row to move to. The arrow is still used up, so a list
            // or spin box never steps its value with it.
            if (to > 0) FocusRow(tab, to);
            return true;
        }
        default:
            return false;
    }
}

// Watches the captions, edits and mirrors of all rows. Used keys and double clicks stop here;
// focus changes and caption presses are acted on and then passed along.
bool TPanelProperty::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const QVariant tab = o->property(kTab), row = o->property(kRow);
        if (tab.isValid() && row.isValid() &&
            RowKey(tab.toInt(), row.toInt(), static_cast<QKeyEvent*>(e)->key()))
            return true;
    } else if (e->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit*>(o)) {
        const QVariant tab = o->property(kTab), row = o->property(kRow);
        if (tab.isValid() && row.isValid()) {
            const bool colour = TPropertyPanel::IsColorRow(tab.toInt(), row.toInt());
            // A double click acts as F1 on a colour row and as F3 elsewhere. It is used up even
            // where F3 does nothing, so it doesn't select a word in the edit.
            RowKey(tab.toInt(), row.toInt(), colour ? Qt::Key_F1 : Qt::Key_F3);
            return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        const QVariant tab = o->property(kTab), row = o->property(kRow);
        if (tab.isValid()) {
            // Keeps the highlight with the focus when it arrives by Tab or by a click in the
            // control, without going through FocusRow.
            model_.Highlight(tab.toInt(), row.toInt());
            PaintRows(tab.toInt());
        }
    } else if (e->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(o)) {
        const QVariant tab = o->property(kTab), row = o->property(kRow);
        if (tab.isValid() && row.isValid()) FocusRow(tab.toInt(), row.toInt());
    }
    return QWidget::eventFilter(o, e);
}
