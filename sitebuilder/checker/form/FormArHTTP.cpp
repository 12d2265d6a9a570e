/*
 * Builds a window of three tabs that shows text by slot number and keeps the memo heights in step
 * with the tab control. Two tabs hold eight stacked memos each, filled through SetHead and
 * SetBody, which go through the range-checked MemoHead and MemoBody. Heights are set by
 * ArrangeMemos, called when the window is shown and, through an event filter, at each resize of
 * the tab control. The window's place is read at the end of the constructor and written on close
 * under the same key.
 */
#include "sitebuilder/checker/form/FormArHTTP.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"

namespace {

TFormArHTTP* gFormArHTTP = nullptr;

// Without wrapping, one header or log line stays one row in the memo.
QPlainTextEdit* Memo(QWidget* parent, const QString& name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// A page of eight memos stacked top to bottom in connection order.
QWidget* MemoPage(QTabWidget* pages, const char* prefix, QPlainTextEdit* (&memos)[TFormArHTTP::kMemos]) {
    auto* page = new QWidget(pages);
    auto* box = new QVBoxLayout(page);
    // With no margins or spacing, the seven fixed memos take exactly seven times the height
    // ArrangeMemos gives them.
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (int i = 0; i < TFormArHTTP::kMemos; ++i) {
        memos[i] = Memo(page, QString("%1%2").arg(prefix).arg(i + 1));
        // Only the last memo gets a stretch factor, so the layout hands it the space left over.
        box->addWidget(memos[i], i == TFormArHTTP::kMemos - 1 ? 1 : 0);
    }
    // The last memo takes what the others leave, however little.
    memos[TFormArHTTP::kMemos - 1]->setMinimumHeight(1);
    return page;
}

}  // namespace

TFormArHTTP* EnsureFormArHTTP() { return EnsureForm(gFormArHTTP, true); }

TFormArHTTP::TFormArHTTP(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormArHTTP");
    setWindowTitle("ArHTTP");
    QAction* close1 = menuBar()->addAction(ToQt("閉じる(&C)"));
    close1->setObjectName("Close1");
    connect(close1, &QAction::triggered, this, &QWidget::close);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    pages_->addTab(MemoPage(pages_, "MemoHead", head_), "Header");
    pages_->addTab(MemoPage(pages_, "MemoBody", body_), "Body");
    auto* log = new QWidget(pages_);
    auto* row = new QHBoxLayout(log);
    row->setContentsMargins(0, 0, 0, 0);
    memoLog_ = Memo(log, "MemoLog");
    memoList_ = Memo(log, "MemoList");
    memoList_->setFixedWidth(200);
    row->addWidget(memoLog_, 1);
    row->addWidget(memoList_);
    pages_->addTab(log, "LOG");
    setCentralWidget(pages_);
    // The tab control is watched rather than the window, because the memo height derives from its
    // height, which excludes the menu bar.
    pages_->installEventFilter(this);

    ReadWinPlace(this, "fmArHTTP", true, QRect(120, 120, 640, 480));
}

// A slot outside 0 to 7 gives nullptr, which SetHead and SetBody test before writing.
QPlainTextEdit* TFormArHTTP::MemoHead(int slot) const { return slot >= 0 && slot < kMemos ? head_[slot] : nullptr; }
QPlainTextEdit* TFormArHTTP::MemoBody(int slot) const { return slot >= 0 && slot < kMemos ? body_[slot] : nullptr; }

void TFormArHTTP::SetHead(int slot, const std::string& text) {
    if (QPlainTextEdit* m = MemoHead(slot)) m->setPlainText(ToQt(text));
}

void TFormArHTTP::SetBody(int slot, const std::string& text) {
    if (QPlainTextEdit* m = MemoBody(slot)) m->setPlainText(ToQt(text));
}

void TFormArHTTP::AddList(const std::string& line) { memoList_->appendPlainText(ToQt(line)); }

void TFormArHTTP::ArrangeMemos(int pageHeight) {
    // Integer division: 405 gives 50, so seven memos take 350. The rest, less the height of the
    // tab bar, is left to the eighth.
    const int h = pageHeight / 8;
    for (int i = 0; i < kMemos - 1; ++i) {
        head_[i]->setFixedHeight(h);
        body_[i]->setFixedHeight(h);
    }
}

void TFormArHTTP::showEvent(QShowEvent* e) {
    ArrangeMemos(pages_->height());
    QMainWindow::showEvent(e);
}

bool TFormArHTTP::eventFilter(QObject* watched, QEvent* e) {
    // The event arrives after the new size is set, so height() is already the new one. It is
    // passed on afterwards, as the tab control must still lay out its pages.
    if (watched == pages_ && e->type() == QEvent::Resize) ArrangeMemos(pages_->height());
    return QMainWindow::eventFilter(watched, e);
}

void TFormArHTTP::closeEvent(QCloseEvent* e) {
    WriteWinPlace(this, "fmArHTTP", true);
    QMainWindow::closeEvent(e);
}
