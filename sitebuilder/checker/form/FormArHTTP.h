#pragma once
// The connection viewer TFormArHTTP ("ArHTTP"): for each of the crawl's eight
// connections the last response header (page "Header") and body (page
// "Body"), and the crawl's log and URL list (page "LOG"). The crawl writes
// into it by connection number. Made once on first use (EnsureFormArHTTP).
#include <QMainWindow>
#include <string>

class QPlainTextEdit;
class QTabWidget;

class TFormArHTTP : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMemos = 8;

    explicit TFormArHTTP(QWidget* owner = nullptr);

    // The memos of connection `slot` (0 to 7); nullptr for another number.
    QPlainTextEdit* MemoHead(int slot) const;
    QPlainTextEdit* MemoBody(int slot) const;
    QPlainTextEdit* MemoLog() const { return memoLog_; }
    QPlainTextEdit* MemoList() const { return memoList_; }
    QTabWidget* PageControl() const { return pages_; }

    void SetHead(int slot, const std::string& text);
    void SetBody(int slot, const std::string& text);
    void AddList(const std::string& line);
    // The first seven memos of the pages "Header" and "Body" get the page
    // control's height divided by 8; the eighth takes what is left.
    void ArrangeMemos(int pageHeight);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTabWidget* pages_;
    QPlainTextEdit* head_[kMemos] = {};
    QPlainTextEdit* body_[kMemos] = {};
    QPlainTextEdit* memoLog_;
    QPlainTextEdit* memoList_;
};

TFormArHTTP* EnsureFormArHTTP();
