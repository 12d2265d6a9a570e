#pragma once
// An FTP session (through libcurl): one login at one server, kept across
// calls. Every call runs its commands on the calling thread through a multi
// handle, waiting at most 50 ms at a time; between waits the pump hook runs
// (a window lets its pending messages run there) and a stop is looked for,
// so a stop ends the call within one wait, also while the server sends
// nothing. No thread is started.
//
// Names and paths given to and returned by a session are Shift_JIS (CP932);
// on the wire they are UTF-8, the names on disk of a server that runs this
// system. Every remote path a call sends is absolute: the session keeps the
// current remote folder itself (set by Connect and ChangeDir from the
// server's PWD answer) and joins names to it.
//
// Plain FTP, no proxy from the environment. Nothing here throws; a call
// returns its result code with a message in `err`. The password never
// appears in a trace line, a status text or a message.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pnet {

struct FtpOptions {
    std::string host;     // name or address (ASCII), "[v6]" for IPv6
    int port = 21;
    std::string user;     // CP932
    std::string password; // CP932
    bool passive = false; // false: the server connects back (PORT/EPRT)
    // A proxy that takes the login "<user>@<host>": the session connects to
    // proxyHost:proxyPort and logs in as that user with the password.
    bool useProxy = false;
    std::string proxyHost;
    int proxyPort = 21;
    int connectTimeoutMs = 15000;
    // The longest wait for an answer of the server, and the longest time a
    // transfer may move no byte.
    int transferTimeoutMs = 60000;
};

enum class FtpResult {
    Ok,
    Failed,        // the server refused, or a local file could not be used; still connected
    Stopped,       // Stop ended the call; the next call logs in again
    Disconnected,  // 421, a dropped connection or a time-out: no longer connected
};

enum class FtpDirection { Read, Write };

// Events of a session, all on the calling thread, during the calls.
struct FtpEvents {
    std::function<void(const std::string& text)> status;
    // A transfer begins; `expected` is the size the server or the local file
    // announces, 0 or less when unknown.
    std::function<void(FtpDirection dir, std::int64_t expected)> workBegin;
    std::function<void(FtpDirection dir, std::int64_t bytes)> work;
    std::function<void(FtpDirection dir)> workEnd;
    // The connection was lost (421, dropped, time-out).
    std::function<void()> disconnected;
    // One line per command sent and per answer line received (CP932; the
    // argument of PASS is shown as "****").
    std::function<void(const std::string& line)> trace;
};

class FtpSession {
public:
    FtpSession();
    ~FtpSession();  // closes without waiting for the server
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    FtpEvents events;
    // Runs between waits of every call.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

    // Connects and logs in (a held connection is closed first). On Ok the
    // session is connected and its current folder is the login folder.
    FtpResult Connect(const FtpOptions& options, std::string& err);
    // QUIT (bounded by the transfer time-out and stoppable) and close.
    // Afterwards the session is not connected.
    void Disconnect();
    bool Connected() const { return connected_; }

    // The current remote folder (absolute, CP932).
    const std::string& CurrentDir() const { return cwd_; }

    // CWD to `folder` (absolute, or relative to the current folder; ".."
    // goes up), then PWD. On Ok the current folder is the folder of the
    // server's 257 answer, which `pwd` receives.
    FtpResult ChangeDir(const std::string& folder, std::string& pwd, std::string& err);
    // LIST of the current folder: the raw lines as the server sent them
    // (wire bytes, UTF-8 by this system's convention), without CR LF, empty
    // lines left out.
    FtpResult List(std::vector<std::string>& lines, std::string& err);
    // SIZE of a file of the current folder: its size when the server answers
    // 213, else -1.
    std::int64_t Size(const std::string& name);
    // STOR: the local file under `name` in the current folder, replacing a
    // file of that name. `ascii`: TYPE A, else TYPE I.
    FtpResult Store(const std::string& localPath, const std::string& name, bool ascii, std::string& err);
    // RETR of `name` of the current folder into `localPath`, through a
    // temporary file in the same folder renamed over it on success: after a
    // failure or a stop the old local file is untouched.
    FtpResult Retrieve(const std::string& name, const std::string& localPath, bool ascii, std::string& err);
    // MKD, RMD and DELE of a name in the current folder.
    FtpResult MakeDir(const std::string& name, std::string& err);
    FtpResult RemoveDir(const std::string& name, std::string& err);
    FtpResult Delete(const std::string& name, std::string& err);

    // Ends the call at hand within one wait. Safe from any thread and from
    // the pump hook. A stop set while no call runs is dropped when the next
    // call begins.
    void Stop();
    // True while a call runs (a call made from the pump hook is refused).
    bool Busy() const { return busy_; }

    // The last answer line of the server (CP932), empty before any.
    const std::string& LastReply() const { return lastReply_; }

private:
    friend struct FtpCallbacks;
    enum class Op { Login, Command, List, Size, Store, Retrieve, Quit };
    FtpResult Run(Op op, const std::string& path, const std::vector<std::string>& commands,
                  bool ascii, std::string& err);
    bool RemotePath(const std::string& name, std::string& wire, std::string& err) const;
    std::string Url(const std::string& wirePath) const;
    void Cut();
    void Reset();

    void* curl_ = nullptr;
    void* multi_ = nullptr;
    FtpOptions options_;
    bool connected_ = false;
    bool busy_ = false;
    std::atomic<bool> stop_{false};
    std::function<void()> pump_;
    std::string cwd_ = "/";
    std::string lastReply_;
    int lastCode_ = 0;
    std::string last257_;
    std::vector<int> sockets_;
    // The transfer at hand.
    Op op_ = Op::Login;
    FtpDirection dir_ = FtpDirection::Read;
    bool begun_ = false;
    std::int64_t expected_ = 0;
    std::string listing_;
    void* in_ = nullptr;   // FILE* of a Store
    void* out_ = nullptr;  // the AtomicWriter of a Retrieve
    std::string pending_;  // an answer line not yet ended
};

}  // namespace pnet
