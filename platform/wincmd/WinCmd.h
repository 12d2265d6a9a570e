#pragma once
// Copy-data messages between the desktop programs: a text sent to the window
// found by its exact title. Each window that takes messages opens a receiver
// under its title: one Unix socket per title in the private per-user folder
// ($XDG_RUNTIME_DIR/kelvodra, else /tmp/kelvodra-<uid>; mode 0700, refused
// when another user owns it or its mode is wider), the socket's file name a
// hash of the title bytes. Titles and texts are Shift_JIS (CP932) bytes.
//
// A send returns only after the receiver's handler has run. While it waits,
// the sending thread keeps handling the messages that arrive for its own
// receivers (those opened on the same thread), so an answer sent from inside
// the receiver's handler is handled before the send returns. The time-out
// covers connecting and the receiver taking the message; a receiver whose
// handler is still working is waited for, and one that ends meanwhile fails
// the send at once. The peer on either side must run as the same user.
// Nothing here throws; failures return false with a message in `err`.
#include <cstdint>
#include <functional>
#include <string>

namespace wincmd {

// The identifier every program uses for its window commands.
constexpr std::uint32_t kCopyDataId = 17;
// Larger messages are dropped by the receiver.
constexpr std::size_t kMaxData = 64 * 1024;

// The private folder (an on-disk path), created when missing. False with a
// message when it cannot be made or is not private to this user.
bool RuntimeDir(std::string& dir, std::string& err);

class TWinCmdReceiver {
public:
    // Called with the message's bytes (as many as the sender gave, with the
    // text's terminating NUL when the sender sent one); only messages with
    // the identifier 17 and at most kMaxData bytes reach it.
    using Handler = std::function<void(const std::string& data)>;

    TWinCmdReceiver() = default;
    ~TWinCmdReceiver();
    TWinCmdReceiver(const TWinCmdReceiver&) = delete;
    TWinCmdReceiver& operator=(const TWinCmdReceiver&) = delete;

    // Takes messages for the title. False when the folder is refused or a
    // live window of this user already holds the title (a receiver left
    // behind by a program that ended is taken over).
    bool Open(const std::string& title, Handler handler, std::string& err);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Title() const { return title_; }

    // The listening descriptor: readable when a sender waits (for a window
    // loop's socket notifier); -1 while closed.
    int Fd() const { return fd_; }
    // Handles every sender waiting now; never waits for new ones. Returns the
    // number of messages handed to the handler.
    int ProcessPending();
    // True when it was opened by this program (not a copy inherited by fork).
    bool OwnedHere() const;

private:
    bool HandleOne(int conn);
    int fd_ = -1;
    std::string title_;
    std::string path_;   // on disk
    unsigned long ino_ = 0;
    int pid_ = -1;       // the program that opened it (a forked copy serves nothing)
    Handler handler_;
};

// True when a live receiver holds the title.
bool FindWindowTitle(const std::string& title);

// Sends `data` (exactly these bytes) with the identifier. False at once when
// no window holds the title; false when the receiver drops the message (other
// identifier, too large), cannot be reached within the time-out, or ends
// before its handler has finished.
bool SendCopyData(const std::string& title, std::uint32_t id, const std::string& data, std::string& err);

// A window command: the text and its terminating NUL, identifier 17.
bool SendCommandText(const std::string& title, const std::string& text, std::string& err);

// The text of a message: its bytes up to the first NUL (all of them when
// there is none).
std::string CopyDataText(const std::string& data);

// Time-out for connecting and for the receiver to take a message (default
// 5000 ms).
void SetSendTimeout(int ms);

}  // namespace wincmd
