/*
 * Runs SMTP transfers through one libcurl easy handle per session. Open checks the options and
 * builds the URL; Connect and Send both end in Perform, which sets up the handle, blocks in
 * libcurl and turns the result into a bool and a text. Meanwhile libcurl calls SmtpCallbacks,
 * which share message_, socket_, lastReply_ and stop_ with the methods. The handle outlives these
 * calls, so pointers into the memory of one call are taken off it before that call returns.
 */
#include "platform/net/Smtp.h"

#include "platform/net/CurlLoop.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pnet {

namespace {

// The length limit keeps the sum within an int: five digits give at most 99999. So "65536" is read
// in full and fails the range check, while "00025" counts as 25.
bool IsPort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (unsigned char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

}  // namespace

bool IsPlainAddress(const std::string& address) {
    const std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (unsigned char c : address) {
        // Has to come before strchr, which would also find the terminating zero of its list for a
        // NUL byte.
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::strchr("<>()[],;:\"\\", c) != nullptr) return false;
    }
    return true;
}

// host and port are written only when the whole text is accepted. A bracketed address keeps its
// brackets, which the URL built in Open needs.
bool ParseSmtpHost(const std::string& text, std::string& host, int& port, std::string& err) {
    std::string name;
    std::string portText;
    bool hasPort = false;
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || close == 1) {
            err = "bad SMTP server address: " + text;
            return false;
        }
        name = text.substr(0, close + 1);
        for (std::size_t i = 1; i < close; ++i) {
            const unsigned char c = text[i];
            if (!(std::isxdigit(c) || c == ':' || c == '.')) {
                err = "bad SMTP server address: " + text;
                return false;
            }
        }
        // For "[::1]:587" close is 4, the colon is at 5 and the port text starts at 6. For "[::1]"
        // nothing follows and the default port stays.
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') {
                err = "bad SMTP server address: " + text;
                return false;
            }
            hasPort = true;
            portText = text.substr(close + 2);
        }
    } else {
        const std::size_t colon = text.find(':');
        name = text.substr(0, colon);
        // A colon alone already counts as a port, so "host:" fails in IsPort instead of getting
        // 25.
        if (colon != std::string::npos) {
            hasPort = true;
            portText = text.substr(colon + 1);
        }
        if (!IsPlainHostName(name)) {
            err = "bad SMTP server name: " + text;
            return false;
        }
    }
    int value = 25;
    if (hasPort && !IsPort(portText, value)) {
        err = "bad SMTP server port: " + text;
        return false;
    }
    host = name;
    port = value;
    return true;
}

// The libcurl callbacks; the session is their user data.
struct SmtpCallbacks {
    // Hands libcurl the next piece of the message. With 10 bytes left and room for 4, the calls
    // give 4, 4, 2 and then 0, which ends the data.
    static size_t Read(char* buffer, size_t size, size_t count, void* user) {
        auto* s = static_cast<SmtpSession*>(user);
        if (s->message_ == nullptr) return 0;
        const std::size_t left = s->message_->size() - s->messagePos_;
        const std::size_t n = std::min(left, size * count);
        std::memcpy(buffer, s->message_->data() + s->messagePos_, n);
        s->messagePos_ += n;
        return n;
    }

    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* s = static_cast<SmtpSession*>(user);
        // The idle routine runs first, so a Stop made inside it is seen by this same call. A
        // result of 1 makes libcurl give up with CURLE_ABORTED_BY_CALLBACK.
        if (s->idle_) s->idle_();
        return s->stop_ ? 1 : 0;
    }

    // The socket of the connection, known from its creation to its close.
    static int SockOpt(void* user, curl_socket_t fd, curlsocktype) {
        static_cast<SmtpSession*>(user)->socket_ = fd;
        return CURL_SOCKOPT_OK;
    }

    static int CloseSocket(void* user, curl_socket_t fd) {
        auto* s = static_cast<SmtpSession*>(user);
        // libcurl may have opened another socket since, for example for a second address of the
        // host, so only the matching one is forgotten.
        if (s->socket_ == fd) s->socket_ = -1;
        return close(fd);
    }

    // Keeps the last reply line of the server.
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        if (type != CURLINFO_HEADER_IN) return 0;
        auto* s = static_cast<SmtpSession*>(user);
        // The data has no terminating zero, hence the size. From "250-one\r\n250 two\r\n" the
        // final line end goes first, then all up to the last line feed left, which keeps "250
        // two".
        std::string text(data, size);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t nl = text.rfind('\n');
        if (nl != std::string::npos) text.erase(0, nl + 1);
        if (!text.empty()) s->lastReply_ = text;
        return 0;
    }
};

SmtpSession::SmtpSession() { CurlGlobalInit(); }

// Must run while the members still exist, because the cleanup calls CloseSocket with this session.
SmtpSession::~SmtpSession() { Close(); }

bool SmtpSession::Open(const SmtpOptions& options, std::string& err) {
    Close();
    stop_ = false;
    std::string host;
    int port = 25;
    if (!ParseSmtpHost(options.server, host, port, err)) return false;
    if (HasControl(options.heloName)) {
        err = "bad EHLO name (control character)";
        return false;
    }
    if (options.connectTimeoutMs <= 0 || options.transferTimeoutMs <= 0) {
        err = "SMTP time-outs must be positive";
        return false;
    }
    options_ = options;
    host_ = host;
    port_ = port;
    // libcurl takes the path of an smtp URL as the name for EHLO.
    url_ = "smtp://" + host + ":" + std::to_string(port) + "/" + UrlEncode(options.heloName, false);
    return true;
}

// Shortens a time-out to what the deadline leaves: 5000 wanted with 700 ms left gives 700. Less
// than one millisecond counts as nothing left, so libcurl is not handed a 0, which it would not
// take as "at once" but as no limit or its own default.
bool SmtpSession::Remaining(long wanted, long& ms) const {
    ms = wanted;
    if (!hasDeadline_) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) return false;
    ms = std::min<long>(wanted, static_cast<long>(left));
    return true;
}

bool SmtpSession::Connect(std::string& err) { return Perform(false, err); }

bool SmtpSession::Send(const std::string& from, const std::vector<std::string>& recipients,
                       const std::string& message, std::string& err) {
    if (!IsPlainAddress(from)) {
        err = "sender is no plain mail address: " + from;
        return false;
    }
    if (recipients.empty()) {
        err = "no recipient";
        return false;
    }
    for (const std::string& r : recipients) {
        if (!IsPlainAddress(r)) {
            err = "recipient is no plain mail address: " + r;
            return false;
        }
    }
    curl_slist* list = nullptr;
    for (const std::string& r : recipients) list = curl_slist_append(list, ("<" + r + ">").c_str());
    const std::string mailFrom = "<" + from + ">";
    message_ = &message;
    messagePos_ = 0;
    bool ok = false;
    // The handle is made before Perform would do it, because the envelope has to be set on it
    // first.
    if (curl_ != nullptr || (curl_ = curl_easy_init()) != nullptr) {
        CURL* c = static_cast<CURL*>(curl_);
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
        ok = Perform(true, err);
        // libcurl holds the recipient list by pointer and the handle stays for the next mail, so
        // the list is taken off before it is freed below.
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, static_cast<char*>(nullptr));
    } else {
        err = "SMTP: cannot make a transfer handle";
    }
    message_ = nullptr;
    curl_slist_free_all(list);
    return ok;
}

// With mail set, Send must have put the envelope on the handle and the text in message_; otherwise
// a NOOP is sent, which needs neither.
bool SmtpSession::Perform(bool mail, std::string& err) {
    const std::string where = "SMTP " + host_ + ":" + std::to_string(port_) + ": ";
    if (url_.empty()) {
        err = "SMTP: no server";
        return false;
    }
    if (stop_) {
        err = where + "stopped";
        return false;
    }
    long transferMs = 0;
    long connectMs = 0;
    if (!Remaining(options_.transferTimeoutMs, transferMs) ||
        !Remaining(options_.connectTimeoutMs, connectMs)) {
        err = where + "no time left before the deadline";
        return false;
    }
    if (curl_ == nullptr) curl_ = curl_easy_init();
    if (curl_ == nullptr) {
        err = "SMTP: cannot make a transfer handle";
        return false;
    }
    CURL* c = static_cast<CURL*>(curl_);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, transferMs);
    // This option counts whole seconds, so the value is rounded up: 800 ms gives 1 and 2500 ms
    // gives 3. The millisecond time-out above remains the exact bound.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (transferMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &SmtpCallbacks::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The debug function is called only in verbose mode; without it lastReply_ would stay empty.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &SmtpCallbacks::Debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &SmtpCallbacks::Discard);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &SmtpCallbacks::SockOpt);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &SmtpCallbacks::CloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    // The QUIT of Close waits for the server at most this long (libcurl
    // keeps the value of the last transfer for it).
    responseMs_ = std::max(1L, (transferMs + 999) / 1000) * 1000;
    if (mail) {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
        curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &SmtpCallbacks::Read);
        curl_easy_setopt(c, CURLOPT_READDATA, this);
    } else {
        // Undoes what an earlier mail left on the handle, so that libcurl sends the command and
        // does not begin a mail.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist*>(nullptr));
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    }
    lastReply_.clear();
    const CURLcode rc = curl_easy_perform(c);
    unresolved_ = rc == CURLE_COULDNT_RESOLVE_HOST;
    // errbuf ends with this call but the handle does not, so libcurl has to let go of it here.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    if (rc == CURLE_OK) {
        connected_ = true;
        return true;
    }
    // A failed transfer leaves no connection to reuse: one that libcurl still
    // holds (an aborted DATA) is cut, so neither a later mail nor the QUIT of
    // Close waits on it.
    connected_ = false;
    Cut();
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        err = where + "stopped";
    } else {
        err = where + (errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(rc)));
        // After a time-out or a failed connect the last reply line is not the cause, so it is left
        // out. A refused recipient gets its reply in brackets.
        if (!lastReply_.empty() && rc != CURLE_OPERATION_TIMEDOUT && rc != CURLE_COULDNT_CONNECT)
            err += " (" + lastReply_ + ")";
    }
    return false;
}

// Uses shutdown and not close, because libcurl still owns the descriptor and closes it later
// through CloseSocket. Waiting reads and writes end at once, and the number cannot be given to
// another file meanwhile.
void SmtpSession::Cut() {
    if (socket_ >= 0) shutdown(socket_, SHUT_RDWR);
}

void SmtpSession::Close() {
    if (curl_ == nullptr) return;
    CURL* c = static_cast<CURL*>(curl_);
    // QUIT only when its answer can be waited for before the deadline.
    long ms = 0;
    // Remaining lowers ms to the time left, so a smaller ms means the deadline is nearer: with
    // responseMs_ 5000 and 3000 ms left the socket is cut.
    if (stop_ || !Remaining(responseMs_, ms) || ms < responseMs_) Cut();
    // The cleanup may still talk to the server; Progress and Debug are switched off before it
    // starts.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, static_cast<void*>(nullptr));
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_cleanup(c);
    curl_ = nullptr;
    socket_ = -1;
    connected_ = false;
}

}  // namespace pnet
