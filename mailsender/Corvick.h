#pragma once
// The mail sender's run, free of any window: the model of `TFormMail`.
//
// Batch mode (two or more arguments: folder, file-name stem, message-file
// suffix, parameter-file suffix): read "Setup.dat" beside the program, the
// parameter file (deleted after reading) and the message file, send the mail
// directly (To, or CC/BCC when To is empty) or once per line of an address
// list, delete the message file, log to <root>/Log/Corvick.log. The whole run
// keeps to one deadline (the exit time after start, 30 s): the SMTP transport
// never waits past it, and a list stops between two mails, never within one.
//
// Manual mode (fewer arguments): the window's buttons call ConnectServer,
// Disconnect and ExecSendMail; the window ends the program when its exit
// timer fires.
//
// Every status text goes to the log; in manual mode also to the status sink
// (the window's status bar). No routine throws.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mailsender/MailParm.h"

namespace pnet {
class SmtpSession;
}

// The send state (`CorvickSendStates`).
enum TCorvickSendState {
    kSendIdle = 0,
    kSendConnecting = 1,
    kSendConnected = 2,
    kSendSending = 3,
    kSendSent = 4,
    kSendFailed = 8,
    kSendDisconnected = 9,
};

struct TCorvickOptions {
    // The program's folder: "Setup.dat" lies here, and the root rule starts
    // from it.
    std::string programDir;
    // The program ends this long after its start.
    std::chrono::milliseconds exitTime{30000};
    // SMTP time-outs (each also bounded by the deadline).
    int connectTimeoutMs = 10000;
    int transferTimeoutMs = 20000;
};

class TCorvick {
public:
    using Clock = std::chrono::steady_clock;

    explicit TCorvick(TCorvickOptions options);
    ~TCorvick();
    TCorvick(const TCorvick&) = delete;
    TCorvick& operator=(const TCorvick&) = delete;

    // The start (`StartMailSend`): settings and log, then in batch mode the
    // whole run up to TerminateShori. `args` are the command-line arguments
    // without the program name, Shift_JIS.
    void StartMailSend(const std::vector<std::string>& args);

    bool BatchMode() const { return batch_; }
    // True once TerminateShori ran: the program ends.
    bool Terminated() const { return terminated_; }
    // Where the exit time ends the program.
    Clock::time_point ExitDeadline() const { return start_ + options_.exitTime; }

    void SetStatusSink(std::function<void(const std::string&)> sink) { statusSink_ = std::move(sink); }
    // Runs while a transfer waits (a window lets its messages run here).
    void SetIdle(std::function<void()> idle);

    // ---- The steps, in the order of a batch run ------------------------------------

    // "Setup.dat" beside the program; the root (its ROOT when that is an
    // absolute path, else the root rule) and the log. False when "Setup.dat" cannot be read (no log then).
    bool ReadSystemSetup();
    // The command line and the parameter file (deleted after reading).
    bool ReadSMTPParm(const std::vector<std::string>& args);
    // The message file into the body.
    bool GetSoushinFile(const std::string& file);
    // Required values, connection, sending, disconnection; in batch mode it
    // ends with TerminateShori. False only when a required value is missing
    // or unusable (no connection is made then).
    bool SoushinShori();
    // Required values and the forms of every address and header text.
    bool CheckMailSoushin(std::string& message);
    // Direct or list sending over the connection at hand.
    bool MailSend(std::string& message);
    // One mail to `recipient` (plus CC and BCC); false, with the message, when
    // it was not sent.
    bool ExecSendMail(const std::string& recipient, std::string& message);
    // Batch mode only: logs, deletes the message and parameter files, closes
    // the log and marks the run as ended.
    void TerminateShori(const std::string& message);

    // ---- Manual use -------------------------------------------------------------------

    // Connects to the server of index 3 with the user ID of index 1.
    bool ConnectServer();
    void Disconnect();
    // Stops the transfer at hand (from the idle routine too); later
    // transfers fail.
    void Stop();
    // The window is closed by hand: stops, closes the connection, state 8,
    // the log closes. Not while a transfer runs (Stop then, Abort after).
    void Abort();
    // The exit timer fired: logs "作動 (ExitTimer)" while the log is open.
    void ExitTimer();

    // ---- State ------------------------------------------------------------------------

    TSMTPParm& Parm() { return parm_; }
    std::vector<std::string>& Body() { return body_; }
    int State() const { return state_; }
    const std::string& Root() const { return root_; }
    const std::string& Message() const { return message_; }
    // The addresses that were sent to, in order (every mail's To).
    const std::vector<std::string>& SentTo() const { return sentTo_; }

private:
    void Status(const std::string& text);
    bool SendMail(const std::string& recipient);
    bool CheckMailList();
    bool InParmFolder(const std::string& path) const;
    bool OpenSession(std::string& message);

    TCorvickOptions options_;
    Clock::time_point start_;
    bool batch_ = false;
    bool terminated_ = false;
    int state_ = kSendIdle;
    std::string root_;
    std::string message_;
    std::string parmFolder_;
    std::string parmFile_;
    std::string msgFile_;
    TSMTPParm parm_;
    std::vector<std::string> body_;
    std::vector<std::string> sentTo_;
    std::function<void(const std::string&)> statusSink_;
    std::unique_ptr<pnet::SmtpSession> session_;
};

// The batch run of the program: a TCorvick started with `args`; returns the
// exit status (0).
int CorvickBatch(const std::vector<std::string>& args, const TCorvickOptions& options);
