/*
 * Sends a mail over SMTP to one recipient, or one mail to each address of a list file. With two or
 * more arguments StartMailSend runs the whole batch: setup and log, parameter file, message file,
 * then check, connection, sending and clean-up; with fewer it stops after the setup. The steps
 * share parm_, the values indexed by the kSmtp constants, and body_, the message text. A step that
 * fails leaves its reason in message_ or in the log, and TerminateShori ends a batch by deleting
 * the input files and closing the log.
 */
#include "mailsender/Corvick.h"

#include <cstdio>
#include <ctime>
#include <exception>

#include "mailsender/MailMessage.h"
#include "platform/fs/Fs.h"
#include "platform/net/Smtp.h"
#include "shared/core/LogCommon.h"
#include "shared/core/SetupDat.h"
#include "shared/core/SysRoot.h"
#include "shared/core/WaitOpen.h"

namespace {

// The text-file slot of every file the mail sender reads.
constexpr int kSlot = 0;

// Time kept free before the exit time for closing the connection, deleting
// the files and closing the log.
std::chrono::milliseconds EndMargin(std::chrono::milliseconds exitTime) {
    // A tenth of the exit time, at most 2 seconds: 10 s keeps 1 s free, 60 s would give 6 s and is
    // cut to 2 s.
    const auto tenth = exitTime / 10;
    return tenth < std::chrono::milliseconds(2000) ? tenth : std::chrono::milliseconds(2000);
}

// An empty file is a success with no lines. On failure `lines` is empty and `message` holds
// WaitOpen's reason. All reads share one slot, so the file is closed before the next one is
// opened; ReadSMTPParm also deletes its file straight afterwards.
bool ReadLines(const std::string& file, std::vector<std::string>& lines, std::string& message) {
    lines.clear();
    if (!WaitOpen(kSlot, 1, file, message)) return false;
    TTextFile& f = TextSlot(kSlot);
    std::string line;
    while (f.ReadLn(line)) lines.push_back(line);
    f.Close();
    return true;
}

// `format` must hold exactly one int conversion. The text is appended outside the buffer, so its
// length is not limited by it and a "%" in it is not interpreted. "Parm[%2d]:" with 1 and "a"
// gives "Parm[ 1]:a".
std::string Format(const char* format, int n, const std::string& text) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf + text;
}

}  // namespace

// The session exists from the start, so SetIdle and Stop can be called before StartMailSend.
TCorvick::TCorvick(TCorvickOptions options)
    : options_(std::move(options)), start_(Clock::now()), session_(new pnet::SmtpSession) {}

TCorvick::~TCorvick() = default;

void TCorvick::SetIdle(std::function<void()> idle) { session_->SetIdle(std::move(idle)); }

// The log gets every status text; the sink gets it only outside a batch.
void TCorvick::Status(const std::string& text) {
    LogLine(text);
    if (!batch_ && statusSink_) statusSink_(text);
}

void TCorvick::StartMailSend(const std::vector<std::string>& args) {
    start_ = Clock::now();
    // Set before ReadSystemSetup, which uses it, as Status does, to decide whether the sink is
    // told.
    batch_ = args.size() >= 2;
    // The session has to give up before the exit deadline, so that time remains for the clean-up.
    // MailSend uses the same limit between two mails of a list.
    session_->SetDeadline(ExitDeadline() - EndMargin(options_.exitTime));
    ReadSystemSetup();
    LogLine("   Start Corvick.exe  " + root_);
    if (!batch_) {
        LogLine(" glOnline");
        return;
    }
    if (!ReadSMTPParm(args)) {
        LogLine("Cannot ReadSMTPParm");
        TerminateShori(message_);
        return;
    }
    // The name comes from parm_ and not from msgFile_, because the parameter file may have named
    // another message file.
    if (!GetSoushinFile(parm_[kSmtpMsgFile])) {
        LogLine("Cannot GetSoushinFile");
        TerminateShori(message_);
        return;
    }
    // False means only that the check of the values failed. After a failed connection or sending
    // SoushinShori returns true and has already called TerminateShori itself.
    if (!SoushinShori()) {
        LogLine("Error SoushinShori");
        TerminateShori(message_);
    }
}

bool TCorvick::ReadSystemSetup() {
    // HOST, CGIPATH and PGMENTRY are read by the other programs only. A
    // missing or relative ROOT leaves the root to the root rule.
    TSetupDat setup;
    // A missing setup file does not stop the run: the root then comes from the root rule, no log
    // is opened here, and StartMailSend does not look at the result.
    const bool found = setup.Read(options_.programDir);
    if (!found) message_ = "システム設定ファイルが見つかりません　" + pfs::Join(options_.programDir, kSetupFileName);
    root_ = SysRootRule(setup.PathValue("ROOT"), options_.programDir);
    if (found && !OpenLog(1, pfs::Join(pfs::Join(root_, "Log"), "Corvick.log"))) {
        if (!batch_ && statusSink_) statusSink_("ERROR LOGINIT");
    }
    return found;
}

// The arguments are the folder, the common start of both file names, the ending of the message
// file and the ending of the parameter file. "/m", "job1", ".txt", ".prm" give "/m/job1.txt" and
// "/m/job1.prm". A missing argument counts as empty.
bool TCorvick::ReadSMTPParm(const std::vector<std::string>& args) {
    LogLine(Format(".ReadSMTPParm  ParamCount:%d", static_cast<int>(args.size()), ""));
    for (std::size_t i = 0; i < args.size(); ++i)
        LogLine(Format("Parm[%2d]:", static_cast<int>(i + 1), args[i]));
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::string(); };
    parmFolder_ = arg(0);
    msgFile_ = arg(0) + "/" + arg(1) + arg(2);
    // Set before the lines are read, so that it stands unless a line of the parameter file
    // replaces it.
    parm_[kSmtpMsgFile] = msgFile_;
    LogLine("送信内容:" + msgFile_);
    parmFile_ = arg(0) + "/" + arg(1) + arg(3);
    LogLine("fname :" + parmFile_);

    std::vector<std::string> lines;
    std::string err;
    if (!ReadLines(parmFile_, lines, err)) {
        LogLine("Cannot Open " + parmFile_);
        message_ = err;
        return false;
    }
    // Lines that ParseParmLine refuses are skipped. If an index occurs twice, the later line wins.
    for (const std::string& line : lines) {
        int index = 0;
        std::string value;
        if (!ParseParmLine(line, index, value)) continue;
        // Another message file must lie beside the parameter file: it is
        // sent and then deleted.
        if (index == kSmtpMsgFile && !InParmFolder(value)) {
            LogLine(Format("arSMTP[%2d]:", index, value + "; (ignored: not in " + parmFolder_ + ")"));
            continue;
        }
        parm_[index] = value;
        LogLine(Format("arSMTP[%2d]:", index, value + ";"));
    }
    // The values are in parm_ by now. A failed delete is only logged, and TerminateShori tries
    // again if the file still exists.
    if (!pfs::RemoveFile(parmFile_, &err)) LogLine("Cannot Delete " + parmFile_ + " " + err);
    return true;
}

bool TCorvick::GetSoushinFile(const std::string& file) {
    LogLine(".GetSoushinFile");
    std::vector<std::string> lines;
    std::string err;
    if (!ReadLines(file, lines, err)) {
        message_ = "Cannot Read " + file;
        return false;
    }
    // The body is prepared once and used for every mail of a list.
    body_ = BodyLines(lines);
    return true;
}

// The first value that fails decides the message. The recipient is not checked here, because
// MailSend may take it from a list file or do with CC or BCC alone. An empty subject or reply
// address passes. Line breaks are refused because one would end the header line and begin another.
// `list` is only scratch: ExecSendMail splits the addresses again.
bool TCorvick::CheckMailSoushin(std::string& message) {
    LogLine(".CheckMailSoushin");
    std::string host, err;
    int port = 0;
    std::vector<std::string> list;
    if (parm_[kSmtpHost].empty() || !pnet::ParseSmtpHost(parm_[kSmtpHost], host, port, err)) {
        message = "Error Host";
    } else if (parm_[kSmtpUserId].empty() || HasLineBreak(parm_[kSmtpUserId])) {
        message = "Error UserID";
    } else if (!pnet::IsPlainAddress(parm_[kSmtpFrom])) {
        message = "Error From";
    } else if (parm_[kSmtpFromName].empty() || HasLineBreak(parm_[kSmtpFromName])) {
        message = "Error FromName";
    } else if (HasLineBreak(parm_[kSmtpSubject])) {
        message = "Error Subject";
    } else if (!parm_[kSmtpReplyTo].empty() && !pnet::IsPlainAddress(TrimBlanks(parm_[kSmtpReplyTo]))) {
        message = "Error ReplyTo";
    } else if (!SplitAddresses(parm_[kSmtpCc], list, err)) {
        message = "Error CC " + err;
    } else if (!SplitAddresses(parm_[kSmtpBcc], list, err)) {
        message = "Error BCC " + err;
    } else {
        LogLine(" OK");
        return true;
    }
    Status(message);
    return false;
}

bool TCorvick::OpenSession(std::string& message) {
    pnet::SmtpOptions o;
    o.server = parm_[kSmtpHost];
    // The user ID is given to the server as the HELO name, so the check requires it to be filled
    // and free of line breaks.
    o.heloName = parm_[kSmtpUserId];
    o.connectTimeoutMs = options_.connectTimeoutMs;
    o.transferTimeoutMs = options_.transferTimeoutMs;
    return session_->Open(o, message);
}

bool TCorvick::ConnectServer() {
    LogLine("ConnectServer ");
    state_ = kSendConnecting;
    Status("Connecting");
    std::string err;
    // Connect is tried only if the session could be opened; `err` then belongs to whichever of the
    // two failed.
    if (!OpenSession(err) || !session_->Connect(err)) {
        Status("ERROR ConnectServer " + parm_[kSmtpHost]);
        Status(session_->HostUnresolved() ? "Invalid Host" : "接続は失敗しました " + err);
        state_ = kSendFailed;
        return false;
    }
    Status("ConnectServer");
    Status("ホストは解決しました");
    Status("接続しました");
    state_ = kSendConnected;
    return true;
}

void TCorvick::Disconnect() {
    session_->Close();
    state_ = kSendDisconnected;
    Status("接続は解除されました");
}

// Returns false only when the values do not pass the check. The outcome of the sending itself is
// in state_: kSendFailed after a failure, kSendDisconnected after a success.
bool TCorvick::SoushinShori() {
    LogLine(".SoushinShori");
    std::string message;
    if (!CheckMailSoushin(message)) {
        message_ = message;
        return false;
    }
    LogLine("送信開始");
    state_ = kSendIdle;
    if (ConnectServer()) {
        state_ = kSendSending;
        Status("Sending");
        if (MailSend(message)) {
            state_ = kSendSent;
        } else {
            LogLine(message);
            state_ = kSendFailed;
        }
    }
    if (state_ == kSendSent) {
        Status("メール送信完了");
        Disconnect();
    } else {
        Status("メール送信失敗");
        // Closed directly and not through Disconnect, which would replace kSendFailed with
        // kSendDisconnected.
        session_->Close();
    }
    Status("送信終了");
    // Must come last, since it closes the log.
    if (batch_) TerminateShori("  終了");
    return true;
}

// True only for a file directly in the parameter folder: with "/m", "/m/a.txt" passes and
// "/m/sub/a.txt" does not. Until ReadSMTPParm has set the folder, no path passes.
bool TCorvick::InParmFolder(const std::string& path) const {
    if (parmFolder_.empty() || path.empty()) return false;
    return pfs::DirName(pfs::Normalize(path)) == pfs::Normalize(parmFolder_);
}

// Decides between list and direct sending. A recipient that names a list file takes the place of
// the list parameter; a list that is no file in the parameter folder is cleared. Both are
// references into parm_, so the changes stay for MailSend.
bool TCorvick::CheckMailList() {
    std::string& to = parm_[kSmtpTo];
    LogLine(".CheckMailList:" + to);
    // Only a file beside the parameter file is an address list.
    if (!to.empty() && pfs::IsFile(to) && InParmFolder(to)) {
        LogLine(" toList(From Toフィールド):" + to);
        parm_[kSmtpList] = to;
    }
    std::string& list = parm_[kSmtpList];
    if (!list.empty() && !(pfs::IsFile(list) && InParmFolder(list))) {
        LogLine(" Invalid List :" + list);
        list.clear();
    }
    return !list.empty();
}

bool TCorvick::MailSend(std::string& message) {
    LogLine(" MailSend");
    const bool listMode = CheckMailList();
    std::string& to = parm_[kSmtpTo];
    // Not yet a failure: the recipient is emptied, and the direct branch may still send to CC or
    // BCC alone. The message set here is kept in case those are empty too.
    if (!listMode && to.find('@') == std::string::npos) {
        LogLine(" Invalid To アドレス");
        to.clear();
        LogLine(" ★FALSE");
        message = "Invalid To アドレス";
    }
    if (listMode) {
        const std::string file = parm_[kSmtpList];
        LogLine(" WaitOpen :" + file);
        std::vector<std::string> lines;
        if (!ReadLines(file, lines, message)) {
            LogLine(message);
            return false;
        }
        LogLine(" open(OK)");
        int count = 0;
        int failed = 0;
        const auto stopAt = ExitDeadline() - EndMargin(options_.exitTime);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            LogLine("line:" + line);
            std::string id, address;
            if (!GetListAddress(line, id, address)) {
                LogLine(" False");
                continue;
            }
            // The deadline stops the list between two mails.
            if (Clock::now() >= stopAt) {
                // The loop goes on after the deadline without sending, so that each remaining
                // address is logged and counted as unsent.
                LogLine(" Time Over 未送信:" + address);
                ++failed;
                continue;
            }
            LogLine("  ID:" + id + ";  To:" + address + ";");
            to = address;
            // One failed mail does not stop the rest.
            if (SendMail(address)) ++count;
            else ++failed;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "# 送信完了 :%d 件", count);
        message = buf;
        // Of five addresses with three sent, one refused and one too late, the message reports 3
        // sent and 2 unsent. Once the list has been read the result is true whatever the counts
        // are.
        if (failed > 0) {
            std::snprintf(buf, sizeof buf, "  未送信 :%d 件", failed);
            message += buf;
        }
    } else {
        LogLine("  Direct " + to);
        // Here the recipient either holds an "@" or is empty.
        if (to.empty()) {
            LogLine(" To:指定無し ");
            if (!TrimBlanks(parm_[kSmtpCc]).empty()) {
                LogLine(" 代替(CC) " + parm_[kSmtpCc]);
            } else if (!TrimBlanks(parm_[kSmtpBcc]).empty()) {
                LogLine(" 代替(BCC) " + parm_[kSmtpBcc]);
            } else {
                if (message.empty()) message = "Invalid To アドレス";
                return false;
            }
        }
        if (!SendMail(to)) {
            message = "ERROR ExecSendMail " + to;
            return false;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "  # Direct 送信完了 %d 件", 1);
        message = buf;
    }
    Status(message);
    return true;
}

// Turns exceptions into a plain false, so that a list can go on with its next address. The padding
// to 20 bytes only lines up the log; longer addresses stay whole.
bool TCorvick::SendMail(const std::string& recipient) {
    std::string padded = recipient;
    if (padded.size() < 20) padded.append(20 - padded.size(), ' ');
    LogLine("SendMail :" + padded + " " + parm_[kSmtpSubject]);
    std::string message;
    bool ok = false;
    try {
        ok = ExecSendMail(recipient, message);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    if (!ok) LogLine("ERROR ExecSendMail " + recipient + " " + message);
    return ok;
}

// Builds and sends one mail. CC and BCC are added to each call, so with a list of three addresses
// a CC address is sent three mails.
bool TCorvick::ExecSendMail(const std::string& recipient, std::string& message) {
    LogLine(" ExecSendMail");
    const std::string text = MakeHonbun(body_, parm_[kSmtpAppend]);
    LogLine("Honbun2:" + text);
    LogLine("From      : " + parm_[kSmtpFrom]);
    LogLine("Name      : " + parm_[kSmtpFromName]);

    TMailHeader h;
    std::vector<std::string> bcc;
    if (!SplitAddresses(recipient, h.to, message) || !SplitAddresses(parm_[kSmtpCc], h.cc, message) ||
        !SplitAddresses(parm_[kSmtpBcc], bcc, message))
        return false;
    for (const auto& a : h.to) LogLine(" to:" + a);
    for (const auto& a : h.cc) LogLine(" cc:" + a);
    // BCC addresses go into the envelope only; the header structure never receives them.
    for (const auto& a : bcc) LogLine(" bcc:" + a);
    if (!pnet::IsPlainAddress(parm_[kSmtpFrom]) || HasLineBreak(parm_[kSmtpFromName]) ||
        HasLineBreak(parm_[kSmtpSubject])) {
        message = "Error From";
        return false;
    }
    h.fromAddress = parm_[kSmtpFrom];
    h.fromName = parm_[kSmtpFromName];
    h.subject = parm_[kSmtpSubject];
    h.replyTo = TrimBlanks(parm_[kSmtpReplyTo]);
    if (!h.replyTo.empty() && !pnet::IsPlainAddress(h.replyTo)) {
        message = "Error ReplyTo";
        return false;
    }
    // The envelope is what the server delivers to: recipient, CC and BCC in this order. An address
    // given in two of them is listed twice.
    std::vector<std::string> envelope = h.to;
    envelope.insert(envelope.end(), h.cc.begin(), h.cc.end());
    envelope.insert(envelope.end(), bcc.begin(), bcc.end());
    if (envelope.empty()) {
        message = "Invalid To アドレス";
        return false;
    }
    const std::string data = BuildMailMessage(h, text, std::time(nullptr));
    LogLine(" GO.. SendMail");
    Status("送信メッセージ");
    if (!session_->Send(h.fromAddress, envelope, data, message)) {
        Status("失敗");
        return false;
    }
    const std::string bytes = std::to_string(data.size());
    Status(bytes + " バイト送信しました（総バイト数 " + bytes + " バイト");
    Status("成功");
    LogLine("   OK");
    // Noted only after the server took the mail. The entry is empty when the mail went to CC or
    // BCC alone.
    sentTo_.push_back(recipient);
    return true;
}

// Ends a batch and does nothing outside one. The message file may be named by both parm_ and
// msgFile_; the test for existence skips the second after the first was deleted. An address list
// is not among the deleted files.
void TCorvick::TerminateShori(const std::string& message) {
    if (!batch_) return;
    Status("TerminateShori " + message);
    std::string err;
    for (const std::string& file : {parm_[kSmtpMsgFile], msgFile_, parmFile_}) {
        if (!file.empty() && pfs::Exists(file) && !pfs::RemoveFile(file, &err))
            LogLine("Cannot Delete " + file + " " + err);
    }
    CloseLog();
    terminated_ = true;
}

void TCorvick::Stop() { session_->Stop(); }

// Unlike Stop, this also closes the connection and the log and marks the sending as failed. It
// deletes no files and does not set terminated_.
void TCorvick::Abort() {
    session_->Stop();
    session_->Close();
    state_ = kSendFailed;
    CloseLog();
}

void TCorvick::ExitTimer() {
    if (IsLogOn()) LogLine("作動 (ExitTimer)");
    CloseLog();
}

// The result is 0 whatever happened; success or failure is seen only in the log.
int CorvickBatch(const std::vector<std::string>& args, const TCorvickOptions& options) {
    TCorvick corvick(options);
    corvick.StartMailSend(args);
    return 0;
}
