/*
 * Edits a list of choices as the lines of a plain text memo. RunChoices loads the lines, installs
 * the opener's callback and runs the shared window modally. The OK button hands the memo's lines
 * to that callback, which can refuse them and keep the window open. A dropped file goes through
 * DropFiles and ReadChoiceFile and ends in SetLines, so it replaces the memo's text but reaches
 * the opener only through the OK button.
 */
#include "sitebuilder/designer/PopSelect.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/designer/model/Choosers.h"
#include "sitebuilder/designer/FrameForms.h"

TFormSelect::TFormSelect(QWidget* owner) : QDialog(owner) {
    setObjectName("FormSelect");
    setWindowTitle(ToQt("選択肢の設定"));
    setAcceptDrops(true);
    auto* box = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("MemoMember");
    // With drops off in the memo, Qt passes them on to the dialog. Otherwise the memo would insert
    // the dropped address as text.
    memo_->setAcceptDrops(false);
    box->addWidget(memo_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(this, buttons, "BtKanryou", "完了(&C)");
    QPushButton* cancel = AddButton(this, buttons, "BtCancel", "ｷｬﾝｾﾙ(&E)");
    box->addLayout(buttons);
    status_ = new QLabel(ToQt("Drag&Drop可能(*.txt *.xls)"), this);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::StyledPanel);
    box->addWidget(status_);
    connect(ok, &QPushButton::clicked, this, &TFormSelect::KanryouClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ReadWinPlace(this, "fmPopSelect", true, QRect(240, 160, 300, 320));
}

void TFormSelect::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets a newline too: "A" and "B" become "A\nB\n".
    for (const std::string& l : lines) text += l + "\n";
    memo_->setPlainText(ToQt(text));
}

std::vector<std::string> TFormSelect::Lines() const { return SplitLines(FromQt(memo_->toPlainText())); }

std::string TFormSelect::StatusText() const { return FromQt(status_->text()); }

bool TFormSelect::ReadChoiceFile(const std::string& path) {
    std::vector<std::string> lines;
    std::string message;
    // The :: is needed because the member of the same name hides the free function. On failure the
    // memo keeps its text.
    if (!::ReadChoiceFile(path, lines, message)) {
        Dialogs().MessageBox(message, "確認", mbOK | mbIconError);
        return false;
    }
    SetLines(lines);
    return true;
}

void TFormSelect::DropFiles(const std::vector<std::string>& paths) {
    status_->setText(ToQt("Drag & Drop "));
    const std::string path = DroppedChoiceFile(paths);
    // An empty path means that no dropped file qualifies, and the memo stays as it is.
    if (!path.empty()) ReadChoiceFile(path);
}

void TFormSelect::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers no drop unless the drag is accepted here, so plain text drags are turned away at
    // this point.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormSelect::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(FromQt(u.toLocalFile()));
    DropFiles(paths);
    e->acceptProposedAction();
}

void TFormSelect::KanryouClick() {
    std::string message;
    // Without a callback the button simply closes with OK. A refusal shows the callback's message
    // in the status line and leaves the text open for correction.
    if (apply && !apply(Lines(), message)) {
        status_->setText(ToQt(message));
        return;
    }
    accept();
}

void TFormSelect::done(int r) {
    WriteWinPlace(this, "fmPopSelect", true);
    QDialog::done(r);
}

TFormSelect* EnsureFormSelect() { return EnsureFrameForm<TFormSelect>(); }

bool RunChoices(const std::vector<std::string>& lines,
                const std::function<bool(const std::vector<std::string>&, std::string&)>& apply) {
    TFormSelect* d = EnsureFormSelect();
    d->SetLines(lines);
    d->apply = apply;
    const bool ok = d->exec() == QDialog::Accepted;
    // The window outlives this call, so the callback is dropped here; it may refer to data of the
    // opener that is gone later.
    d->apply = nullptr;
    return ok;
}
