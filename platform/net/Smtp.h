#pragma once
// Sending mail over SMTP (through libcurl). One session holds at most one
// connection to one server: the first transfer connects (EHLO, or HELO when
// the server refuses EHLO), later mails of the same session reuse that
// connection, and Close ends it with QUIT.
//
// Every transfer is bounded: a connect time-out, a transfer time-out per call
// and an optional deadline that no call outlasts. No proxy is taken from the
// environment. Stop, from any thread, ends the transfer at hand and fails
// every later one. Nothing here throws; failures return false with a message
// in `err` that names the server's reply when there is one.
//
// Texts are bytes: addresses and the server name are ASCII, the message is
// sent as it is given (CR LF lines, already in its transfer code); a line that
// starts with "." is escaped for the wire and arrives unchanged.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pnet {

// A plain mail address: "local@domain", printable ASCII without blanks,
// without "<>()[],;:\"\\", exactly one "@" with text on both sides. This is
// the only form a session sends in MAIL FROM and RCPT TO.
bool IsPlainAddress(const std::string& address);

// The server of a session: "name", "name:port", "[v6]" or "[v6]:port"; a name
// of letters, digits, "-", "." and "_"; a port from 1 to 65535 (default 25).
// False, with a message, for anything else.
bool ParseSmtpHost(const std::string& text, std::string& host, int& port, std::string& err);

struct SmtpOptions {
    std::string server;     // "name[:port]" as ParseSmtpHost takes it
    std::string heloName;   // the name given with EHLO/HELO; no control characters
    int connectTimeoutMs = 10000;
    int transferTimeoutMs = 20000;  // per call of Connect, Send and Close
};

class SmtpSession {
public:
    using Clock = std::chrono::steady_clock;

    SmtpSession();
    ~SmtpSession();  // Close()
    SmtpSession(const SmtpSession&) = delete;
    SmtpSession& operator=(const SmtpSession&) = delete;

    // Takes the server and time-outs for the following calls and clears a
    // stop. An open connection is closed first. False, with a message, when
    // the options are not usable (nothing is connected then).
    bool Open(const SmtpOptions& options, std::string& err);

    // Connects now (greeting, EHLO/HELO and a NOOP) and keeps the connection
    // for Send. Without it, the first Send connects.
    bool Connect(std::string& err);

    // One mail: MAIL FROM `from`, RCPT TO every recipient, DATA `message`.
    // Every address must be plain and there must be one recipient at least;
    // a recipient the server refuses fails the whole mail (nothing is sent).
    // After a failure the connection is dropped and the next call connects
    // again.
    bool Send(const std::string& from, const std::vector<std::string>& recipients,
              const std::string& message, std::string& err);

    // QUIT and close; waits for the server's answer at most the transfer
    // time-out. After Stop, or when the deadline is nearer than that, the
    // connection is closed without QUIT.
    void Close();

    // True while a connection made by Connect or Send is held.
    bool Connected() const { return connected_; }

    // True when the last Connect or Send failed because the server's name
    // could not be resolved.
    bool HostUnresolved() const { return unresolved_; }

    // Ends the transfer at hand as soon as possible and fails later calls.
    // Safe from any thread and from the idle routine.
    void Stop() { stop_ = true; }
    bool Stopped() const { return stop_; }

    // No call runs past this point; calls made after it fail at once.
    void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; hasDeadline_ = true; }

    // Called repeatedly (at least once a second) while a transfer runs, on the
    // calling thread: a window lets its pending messages run here.
    void SetIdle(std::function<void()> idle) { idle_ = std::move(idle); }

    // The last reply line of the server (without CR LF), empty before any.
    const std::string& LastReply() const { return lastReply_; }

private:
    friend struct SmtpCallbacks;
    bool Perform(bool mail, std::string& err);
    bool Remaining(long wanted, long& ms) const;
    void Cut();

    void* curl_ = nullptr;
    SmtpOptions options_;
    std::string host_;
    int port_ = 25;
    std::string url_;
    bool connected_ = false;
    bool unresolved_ = false;
    std::atomic<bool> stop_{false};
    bool hasDeadline_ = false;
    Clock::time_point deadline_{};
    std::function<void()> idle_;
    std::string lastReply_;
    int socket_ = -1;        // the connection's socket while libcurl holds it
    long responseMs_ = 1000;
    const std::string* message_ = nullptr;  // the DATA of the mail at hand
    std::size_t messagePos_ = 0;
};

}  // namespace pnet
