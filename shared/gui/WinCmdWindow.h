#pragma once
// A window's receiver of window commands, served by the window loop: a
// socket notifier hands every waiting sender to the receiver's handler on
// the window thread. While this thread's own send waits, the send serves the
// receiver itself.
#include <QObject>
#include <string>

#include "platform/wincmd/WinCmd.h"

class QSocketNotifier;

class TWinCmdWindow : public QObject {
    Q_OBJECT
public:
    explicit TWinCmdWindow(QObject* parent = nullptr);
    // Takes messages for the window title; `handler` gets the message's text
    // (its bytes up to the terminating NUL). False with a message as
    // TWinCmdReceiver::Open.
    bool Open(const std::string& title, std::function<void(const std::string& text)> handler,
              std::string& err);
    void Close();
    wincmd::TWinCmdReceiver& Receiver() { return receiver_; }

private:
    wincmd::TWinCmdReceiver receiver_;
    QSocketNotifier* notifier_ = nullptr;
};
