#pragma once
// The mail sender's window "メール送信処理" (`TFormMail`), shown only in manual
// mode: it starts minimised, binds its buttons to the run's model (TCorvick)
// and ends the program when its exit timer fires (30 s after start) or when
// it is closed. A batch run never makes this window.
#include <QMainWindow>
#include <string>
#include <vector>

#include "mailsender/Corvick.h"

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

class TFormMail : public QMainWindow {
    Q_OBJECT
public:
    // Makes the window and starts the run with the command-line arguments
    // (Shift_JIS, without the program name).
    TFormMail(const std::vector<std::string>& args, const TCorvickOptions& options, QWidget* owner = nullptr);

    TCorvick& Model() { return model_; }
    QTabWidget* Pages() const { return pages_; }
    QWidget* TabMail() const { return tabMail_; }
    QWidget* TabZyn() const { return tabZyn_; }
    QPlainTextEdit* MemoBody() const { return memo_; }
    QPushButton* BtConnect() const { return btConnect_; }
    QPushButton* BtDisconnect() const { return btDisconnect_; }
    QPushButton* BtSend() const { return btSend_; }
    QTimer* ExitTimer() const { return exitTimer_; }
    // True while a button's transfer runs.
    bool Busy() const { return busy_; }

    // The buttons and the menu.
    void ConnectClick();
    void DisconnectClick();
    void SendClick();
    void CloseClick();

protected:
    // A transfer that runs is stopped first; the window closes when it has
    // returned. Then the connection is dropped, the log closed and the
    // window's place written.
    void closeEvent(QCloseEvent* e) override;

private:
    void ExitTimerFired();
    void SetBusy(bool busy);

    TCorvick model_;
    QTabWidget* pages_;
    QWidget* tabMail_;
    QWidget* tabZyn_;
    QPlainTextEdit* memo_;
    QPushButton* btConnect_;
    QPushButton* btDisconnect_;
    QPushButton* btSend_;
    QTimer* exitTimer_;
    bool busy_ = false;
    bool closePending_ = false;
};
