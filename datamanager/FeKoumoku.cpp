/*
 * Dialog for editing one field as several lines of text: SetLines fills the memo, and the update
 * button hands its text to the callback update_, while cancel closes without calling it.
 */
#include "datamanager/FeKoumoku.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TFormKoumoku::TFormKoumoku(QWidget* parent) : QDialog(parent) {
    setObjectName("FormKoumoku");
    setWindowTitle(ToQt("項目編集"));
    auto* v = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("MemoKoumoku");
    v->addWidget(memo_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    connect(AddButton(this, row, "BtKoumokuUpdate", "更新(&U)"), &QPushButton::clicked, this, [this] {
        // The callback may be unset. The dialog closes whatever the callback does with the text.
        if (update_) update_(Text());
        accept();
    });
    connect(AddButton(this, row, "BtKoumokuCancel", "ｷｬﾝｾﾙ(&E)"), &QPushButton::clicked, this, [this] { reject(); });
    v->addLayout(row);
    resize(360, 240);
}

void TFormKoumoku::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    // The break goes before every line but the first, so "a" and "b" give "a\nb" without a
    // trailing empty line.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    memo_->setPlainText(ToQt(text));
}

std::string TFormKoumoku::Text() const { return FromQt(memo_->toPlainText()); }
