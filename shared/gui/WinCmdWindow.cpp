/*
 * Connects a command receiver to the Qt event loop: when the receiver's descriptor becomes
 * readable, the notifier has it process what is waiting.
 */
#include "shared/gui/WinCmdWindow.h"

#include <QSocketNotifier>

TWinCmdWindow::TWinCmdWindow(QObject* parent) : QObject(parent) {}

bool TWinCmdWindow::Open(const std::string& title, std::function<void(const std::string& text)> handler,
                         std::string& err) {
    Close();
    if (!receiver_.Open(title,
                        [handler](const std::string& data) {
                            if (handler) handler(wincmd::CopyDataText(data));
                        },
                        err))
        return false;
    notifier_ = new QSocketNotifier(receiver_.Fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { receiver_.ProcessPending(); });
    return true;
}

void TWinCmdWindow::Close() {
    // The notifier goes first, so it never watches a descriptor the receiver has closed.
    delete notifier_;
    notifier_ = nullptr;
    receiver_.Close();
}
