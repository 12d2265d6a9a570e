/*
 * Lets the user pick or delete an entry from a folder of patterns or modules, with one window
 * class serving both kinds. The folder is read into lines that are shown row for row in the list,
 * so a row number is also the index of its line and of the chosen entry. The list's signals feed
 * that choice, and it is valid only as long as lines and rows stay in step. The dialog's result
 * tells whether a choice was made, and its name is asked for afterwards. The plain name lists need
 * no window.
 */
#include "sitebuilder/designer/PopPattern.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// Without a settings service the folder is the empty string.
std::string PatternDir() { return FrameServices().Settings() ? FrameServices().Settings()->GetPatternDir() : std::string(); }
std::string ModuleDir() { return FrameServices().Settings() ? FrameServices().Settings()->GetModuleDir() : std::string(); }

// A reading error is not reported here: the message is dropped and the caller gets the names of
// whatever lines were read.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<TChooserLine> lines;
    std::string message;
    ReadChooserList(dir, false, lines, message);
    return ChooserNames(lines);
}

}  // namespace

TChooserWindow::TChooserWindow(bool module, QWidget* owner)
    : QDialog(owner), module_(module), regName_(module ? "fmModule" : "fmPattern") {
    setObjectName(module ? "FormModule" : "FormPattern");
    setWindowTitle(ToQt(module ? "モジュール・エントリ" : "パターン・エントリ"));
    auto* box = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(module ? "ListModule" : "ListPattern");
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    list_->setFont(mono);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* select = AddButton(this, buttons, "BtSelect", "選択(&C)");
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "ｷｬﾝｾﾙ(&E)");
    box->addLayout(buttons);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    box->addWidget(status_);
    auto* pop = new QMenu(this);
    pop->setObjectName("PopChooser");
    QAction* del = pop->addAction(ToQt("削除"));
    del->setObjectName("PopDelete");
    connect(del, &QAction::triggered, this, [this] { DeleteEntry(); });
    connect(list_, &QListWidget::customContextMenuRequested, this,
            [this, pop](const QPoint& at) { pop->popup(list_->viewport()->mapToGlobal(at)); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current, for example in an emptied list, and leaves the
        // choice as it was.
        if (row >= 0) LineClick(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { SelectClick(); });
    connect(select, &QPushButton::clicked, this, &TChooserWindow::SelectClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ReadWinPlace(this, regName_, true, QRect(260, 180, 320, 300));
}

std::string TChooserWindow::Folder() const { return module_ ? ModuleDir() : PatternDir(); }

void TChooserWindow::DisplayList() {
    WriteLog(module_ ? ".DisplayModuleList" : ".DisplayPatternList");
    std::string message;
    const bool ok = ReadChooserList(Folder(), module_, lines_, message);
    // Signals are held back while the list is refilled, since clearing and adding rows would
    // otherwise run LineClick and change the choice.
    list_->blockSignals(true);
    list_->clear();
    for (const TChooserLine& l : lines_) list_->addItem(ToQt(l.text));
    list_->blockSignals(false);
    // The choice is kept by position, not by name. It is dropped only when the new list is too
    // short: row 5 is lost when 5 lines remain, as these are rows 0 to 4.
    if (selected_ >= static_cast<int>(lines_.size())) selected_ = -1;
    status_->setText(ToQt(ok ? Folder() : message));
}

// Empty when nothing is chosen. Callers have to expect that even after an accepted dialog, because
// Enter accepts without looking at the choice.
std::string TChooserWindow::ChosenName() const {
    return selected_ >= 0 && selected_ < static_cast<int>(lines_.size()) ? lines_[static_cast<std::size_t>(selected_)].name
                                                                       : std::string();
}

std::string TChooserWindow::StatusText() const { return FromQt(status_->text()); }

void TChooserWindow::LineClick(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    selected_ = index;
    if (list_->currentRow() != index) {
        // The row is set with the signals blocked, otherwise currentRowChanged would call this
        // method again.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(index);
    }
    status_->setText(ToQt(lines_[static_cast<std::size_t>(index)].text));
}

// With no line chosen the button and the double click close the window as a cancel.
void TChooserWindow::SelectClick() {
    if (selected_ >= 0)
        accept();
    else
        reject();
}

bool TChooserWindow::DeleteEntry() {
    std::string message;
    // On failure the list and the choice stay as they are, and the user sees the reason.
    if (!DeleteChooserEntry(lines_, selected_, message)) {
        Dialogs().MessageBox(message, "削除", mbOK | mbIconError);
        return false;
    }
    WriteLog(message);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(selected_);
    // Removing the row can make a neighbour current, which chooses it through LineClick and writes
    // its text to the status. Clearing the choice and setting the message therefore come after the
    // removal.
    selected_ = -1;
    status_->setText(ToQt(message));
    return true;
}

void TChooserWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Control: ctrl_ = true; return;
        case Qt::Key_Delete:
            // Deleting needs Ctrl, known from the remembered key press or from the event itself;
            // Delete alone is swallowed.
            if (ctrl_ || (e->modifiers() & Qt::ControlModifier)) DeleteEntry();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return;
        default: QDialog::keyPressEvent(e);
    }
}

void TChooserWindow::keyReleaseEvent(QKeyEvent* e) {
    // The release of another key clears the flag too; a Ctrl still held is then seen in the
    // event's modifiers.
    ctrl_ = false;
    QDialog::keyReleaseEvent(e);
}

void TChooserWindow::showEvent(QShowEvent* e) {
    // Modules are read again whenever the window is shown; the pattern list changes only when
    // DisplayList is called.
    if (module_) DisplayList();
    QDialog::showEvent(e);
}

void TChooserWindow::done(int r) {
    // Accept and reject both end here, so the window's place is stored for either result.
    WriteWinPlace(this, regName_, true);
    QDialog::done(r);
}

void TChooserWindow::closeEvent(QCloseEvent* e) {
    WriteWinPlace(this, regName_, true);
    QDialog::closeEvent(e);
}

// Made on first use with their lists filled.
TFormPattern* EnsureFormPattern() {
    TFormPattern* p = FindFrameForm<TFormPattern>();
    if (p) return p;
    p = new TFormPattern(FrameServices().Owner());
    p->DisplayList();
    return p;
}

TFormModule* EnsureFormModule() {
    TFormModule* m = FindFrameForm<TFormModule>();
    if (m) return m;
    m = new TFormModule(FrameServices().Owner());
    m->DisplayList();
    return m;
}

std::vector<std::string> PatternNames() { return NamesIn(PatternDir()); }
std::vector<std::string> ModuleNames() { return NamesIn(ModuleDir()); }
