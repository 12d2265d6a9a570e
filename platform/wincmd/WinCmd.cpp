/*
 * Carries short byte messages between programs of one user over a Unix socket per title. A sender
 * connects and writes one frame: magic, identifier, title length, data length, title, data. The
 * receiver answers 'X' to refuse it, or 'A' once the frame is read and 'D' once the handler has
 * returned. Open receivers are listed per thread, and a waiting send serves that list, which lets
 * two windows send to each other from inside their handlers. A receiver must therefore be opened,
 * served and closed on one thread.
 */
#include "platform/wincmd/WinCmd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace wincmd {
namespace {

const char kMagic[4] = {'K', 'W', 'C', '1'};
constexpr std::uint32_t kMaxTitle = 4096;
constexpr int kFrameTimeoutMs = 2000;  // a connected sender writes its frame at once
const char kAccepted = 'A', kDone = 'D', kDropped = 'X';

std::atomic<int> gTimeoutMs{5000};

// The receivers of this thread, served while one of its sends waits.
thread_local std::vector<TWinCmdReceiver*> tReceivers;

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative time-out as "wait for ever".
int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

std::string SysErr(const std::string& what) { return what + ": " + std::strerror(errno); }

// Sender and receiver both derive the path here, so they meet without a registry. Hashing gives
// any title, whatever its bytes or length, a 22-byte name such as "/" plus 16 hex digits plus
// ".sock". Two titles could share a hash, which is why HandleOne compares the full title.
bool SocketPath(const std::string& title, std::string& path, std::string& err) {
    std::string dir;
    if (!RuntimeDir(dir, err)) return false;
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a over the title bytes
    for (unsigned char c : title) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.sock", static_cast<unsigned long long>(h));
    path = dir + name;
    // The terminating NUL must fit too: with the 108-byte sun_path of Linux, 107 bytes pass and
    // 108 are refused. Address relies on this check for its copy.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        err = "ウィンドウ通信のフォルダー名が長すぎます: " + dir;
        return false;
    }
    return true;
}

sockaddr_un Address(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return a;
}

// The kernel records these credentials, so the peer cannot state a false user in the frame.
bool PeerIsMe(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Reads exactly n bytes, waiting at most until `end`.
bool ReadFull(int fd, void* buf, std::size_t n, Clock::time_point end) {
    char* p = static_cast<char*>(buf);
    // `end` is a fixed moment, so a peer that sends byte by byte cannot stretch the wait. A peer
    // that closes early gives false, and n of 0 gives true without waiting.
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        const int r = poll(&pfd, 1, MsLeft(end));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        const ssize_t got = recv(fd, p, n, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteFull(int fd, const void* buf, std::size_t n, Clock::time_point end) {
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error result; without it SIGPIPE would end
        // the program.
        const ssize_t put = send(fd, p, n, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            if (poll(&pfd, 1, MsLeft(end)) <= 0) return false;
            continue;
        }
        if (put <= 0) return false;
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

void PutU32(std::string& s, std::uint32_t v) {
    // Lowest byte first on any machine: 17 becomes 11 00 00 00 in hex. GetU32 reads the same
    // order.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A connected socket to the title's receiver; -1 with a message otherwise.
// `missing` tells that no receiver holds the title.
int Connect(const std::string& title, Clock::time_point end, bool& missing, std::string& err) {
    missing = false;
    std::string path;
    if (!SocketPath(title, path, err)) return -1;
    const sockaddr_un a = Address(path);
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            err = SysErr("socket");
            return -1;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
            if (!PeerIsMe(fd)) {
                close(fd);
                err = "ウィンドウの持ち主が別のユーザーです: " + title;
                return -1;
            }
            return fd;
        }
        // Kept before close, which may change errno.
        const int e = errno;
        close(fd);
        // Either no socket file exists, or one was left behind and nobody listens on it.
        if (e == ENOENT || e == ECONNREFUSED) {
            missing = true;
            err = "ウィンドウが見つかりません: " + title;
            return -1;
        }
        if (e != EAGAIN && e != EINTR) {
            errno = e;
            err = SysErr("connect " + title);
            return -1;
        }
        // Tested after an attempt, so even a time-out of 0 tries once.
        if (MsLeft(end) == 0) {
            err = "ウィンドウが応答しません: " + title;
            return -1;
        }
        usleep(2000);  // the receiver's queue is full: try again
    }
}

}  // namespace

bool RuntimeDir(std::string& dir, std::string& err) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg == '/')
        dir = std::string(xdg) + "/kelvodra";
    else
        dir = "/tmp/kelvodra-" + std::to_string(geteuid());
    // An existing folder is accepted here only because the checks below judge it the same way as a
    // new one.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        err = SysErr("ウィンドウ通信のフォルダーを作れません " + dir);
        return false;
    }
    struct stat st;
    // lstat looks at the name itself, so a symbolic link put in the folder's place fails the
    // directory test.
    if (lstat(dir.c_str(), &st) != 0) {
        err = SysErr("ウィンドウ通信のフォルダーを調べられません " + dir);
        return false;
    }
    // 077 covers every right of group and others: 0700 passes, 0750 leaves 050 and is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        err = "ウィンドウ通信のフォルダーが本人専用 (0700) ではありません: " + dir;
        return false;
    }
    return true;
}

TWinCmdReceiver::~TWinCmdReceiver() { Close(); }

bool TWinCmdReceiver::Open(const std::string& title, Handler handler, std::string& err) {
    Close();
    std::string path;
    if (!SocketPath(title, path, err)) return false;
    // Must come before the unlink below, which would otherwise cut off a live receiver from its
    // senders.
    if (FindWindowTitle(title)) {
        err = "同じタイトルのウィンドウが既にあります: " + title;
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        err = SysErr("socket");
        return false;
    }
    const sockaddr_un a = Address(path);
    struct stat st;
    // bind fails on an existing name, so a dead socket has to go first. Anything other than a
    // socket is left alone and makes bind fail.
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());  // left behind
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0 ||
        lstat(path.c_str(), &st) != 0) {
        err = SysErr("ウィンドウ通信を開けません " + title);
        close(fd);
        return false;
    }
    fd_ = fd;
    title_ = title;
    path_ = path;
    // The inode lets Close tell this socket file from a later one of the same name.
    ino_ = st.st_ino;
    pid_ = getpid();
    handler_ = std::move(handler);
    tReceivers.push_back(this);
    return true;
}

void TWinCmdReceiver::Close() {
    if (fd_ < 0) return;
    struct stat st;
    // A forked copy must not remove its parent's socket file, nor this receiver one that has since
    // replaced its own.
    if (OwnedHere() && lstat(path_.c_str(), &st) == 0 && st.st_ino == ino_) unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
    tReceivers.erase(std::remove(tReceivers.begin(), tReceivers.end(), this), tReceivers.end());
}

bool TWinCmdReceiver::OwnedHere() const { return fd_ >= 0 && pid_ == getpid(); }

int TWinCmdReceiver::ProcessPending() {
    int handled = 0;
    // Asked again each round because a handler may close this receiver. It must not destroy it,
    // since members are still read afterwards.
    while (OwnedHere()) {
        const int conn = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (conn < 0) {
            if (errno == EINTR) continue;
            break;  // nobody waiting (or a fault of the moment)
        }
        if (HandleOne(conn)) ++handled;
        close(conn);
    }
    return handled;
}

bool TWinCmdReceiver::HandleOne(int conn) {
    // One deadline covers the header, title and data together.
    const auto end = Clock::now() + std::chrono::milliseconds(kFrameTimeoutMs);
    if (!PeerIsMe(conn)) return false;
    unsigned char head[16];
    if (!ReadFull(conn, head, sizeof head, end) || std::memcmp(head, kMagic, 4) != 0) return false;
    const std::uint32_t id = GetU32(head + 4), titleLen = GetU32(head + 8), dataLen = GetU32(head + 12);
    // The length comes from the sender, so it is checked before memory is taken for it; an
    // excessive one allocates nothing and is rejected on the next line.
    std::string title(titleLen <= kMaxTitle ? titleLen : 0, '\0');
    if (titleLen > kMaxTitle || !ReadFull(conn, title.data(), title.size(), end)) return false;
    // Refused before the data is read, so an oversized message is never allocated.
    if (id != kCopyDataId || dataLen > kMaxData || title != title_) {
        WriteFull(conn, &kDropped, 1, end);
        return false;
    }
    std::string data(dataLen, '\0');
    if (!ReadFull(conn, data.data(), data.size(), end)) return false;
    // Sent before the handler runs: from here on the sender waits without a time limit.
    WriteFull(conn, &kAccepted, 1, end);
    if (handler_) handler_(data);
    // Needs a fresh deadline, as the handler may have outlasted the first. The message counts as
    // handled even if this answer cannot be delivered.
    WriteFull(conn, &kDone, 1, Clock::now() + std::chrono::milliseconds(kFrameTimeoutMs));
    return true;
}

bool FindWindowTitle(const std::string& title) {
    bool missing = false;
    std::string err;
    // The connection completes in the listen queue without an accept, so this also finds a
    // receiver of the calling thread.
    const int fd = Connect(title, Clock::now() + std::chrono::milliseconds(gTimeoutMs.load()), missing, err);
    if (fd < 0) return false;
    close(fd);  // the receiver sees a sender that went away and drops it
    return true;
}

bool SendCopyData(const std::string& title, std::uint32_t id, const std::string& data, std::string& err) {
    const auto end = Clock::now() + std::chrono::milliseconds(gTimeoutMs.load());
    bool missing = false;
    const int fd = Connect(title, end, missing, err);
    if (fd < 0) return false;
    std::string frame(kMagic, 4);
    PutU32(frame, id);
    PutU32(frame, static_cast<std::uint32_t>(title.size()));
    // Capped, because a size past 32 bits would wrap: 4 GiB plus 5 bytes would announce 5. The
    // capped value still exceeds kMaxData and is refused.
    PutU32(frame, static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), 0xFFFFFFFFu)));
    frame += title;
    if (data.size() <= kMaxData) frame += data;  // a larger one is refused on its header
    if (!WriteFull(fd, frame.data(), frame.size(), end)) {
        close(fd);
        err = "ウィンドウへ送れません: " + title;
        return false;
    }
    bool accepted = false;
    for (;;) {
        // Our own receivers are served while we wait.
        std::vector<TWinCmdReceiver*> mine;
        // Rebuilt each round, since a handler served below may open or close receivers. Entry i of
        // the poll list belongs to mine[i - 1]; entry 0 is the connection.
        for (TWinCmdReceiver* r : tReceivers)
            if (r->OwnedHere()) mine.push_back(r);
        std::vector<pollfd> pfds{{fd, POLLIN, 0}};
        for (TWinCmdReceiver* r : mine) pfds.push_back({r->Fd(), POLLIN, 0});
        // The deadline applies only until 'A' arrives; after that the handler may take as long as
        // it needs.
        const int n = poll(pfds.data(), pfds.size(), accepted ? -1 : MsLeft(end));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            close(fd);
            err = "ウィンドウが応答しません: " + title;
            return false;
        }
        if (n < 0) {
            err = SysErr("poll");
            close(fd);
            return false;
        }
        for (std::size_t i = 1; i < pfds.size(); ++i) {
            // A receiver may have closed meanwhile: serve only those still listed.
            if ((pfds[i].revents & POLLIN) &&
                std::find(tReceivers.begin(), tReceivers.end(), mine[i - 1]) != tReceivers.end())
                mine[i - 1]->ProcessPending();
        }
        if (pfds[0].revents == 0) continue;
        char c = 0;
        // Reads one byte per round, so when 'A' and 'D' arrive together the 'D' is left for the
        // next round. A result of 0 means the receiver ended first.
        const ssize_t got = recv(fd, &c, 1, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got == 1 && c == kAccepted) {
            accepted = true;
            continue;
        }
        close(fd);
        if (got == 1 && c == kDone) return true;
        err = got == 1 && c == kDropped ? "ウィンドウがメッセージを受け取りませんでした: " + title
                                        : "ウィンドウが処理の途中で終わりました: " + title;
        return false;
    }
}

bool SendCommandText(const std::string& title, const std::string& text, std::string& err) {
    // The added NUL counts towards kMaxData, so the longest text that gets through is 65535 bytes.
    return SendCopyData(title, kCopyDataId, text + std::string(1, '\0'), err);
}

std::string CopyDataText(const std::string& data) {
    // Without a NUL, find gives npos and substr returns everything; "AB", NUL, "CD" gives "AB".
    return data.substr(0, data.find('\0'));
}

// Shared by all threads; a send already under way keeps the deadline it computed at its start.
void SetSendTimeout(int ms) { gTimeoutMs = ms; }

}  // namespace wincmd
