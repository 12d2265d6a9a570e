/*
 * Runs FTP commands and transfers over one libcurl easy handle and one multi handle, both kept
 * between calls so that the connection and its login can be reused. The public calls turn names
 * into absolute UTF-8 paths or command lines and hand them to Run, which sets up the handle,
 * drives it through RunTransfer and sorts the outcome into a result. Meanwhile the callbacks move
 * file data, progress, sockets and answer lines through the session, so the fields of a transfer
 * must be set before Run starts it. Connect has to succeed before the other calls; Cut followed by
 * Reset drops the connection.
 */
#include "platform/net/Ftp.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <mutex>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/net/CurlLoop.h"

namespace pnet {

namespace {

// Guards the multi handle against a Stop from another thread while the
// session drops it.
std::mutex gWakeMutex;

// The folder named by a 257 answer: the text between the first quote and
// the next single one, a doubled quote standing for one.
bool FolderOf257(const std::string& line, std::string& folder) {
    // For example, 257 "/a""b" created gives /a"b: the pair adds one quote and the single quote
    // after b ends the name.
    const std::size_t open = line.find('"');
    if (open == std::string::npos) return false;
    std::string out;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            folder = out;
            // An empty name counts as no folder, so after a true result the first character of
            // `folder` can be read.
            return !out.empty();
        }
        out += line[i];
    }
    // The closing quote never came; `folder` is left as it was.
    return false;
}

std::string Lossy(const std::string& wire) { return enc::FromUtf8Lossy(wire); }

}  // namespace

// The libcurl callbacks; the session is their user data.
struct FtpCallbacks {
    static size_t Read(char* buffer, size_t size, size_t count, void* user) {
        auto* s = static_cast<FtpSession*>(user);
        // Returning 0 tells libcurl that the upload data has ended.
        if (s->in_ == nullptr) return 0;
        const size_t n = std::fread(buffer, 1, size * count, static_cast<std::FILE*>(s->in_));
        // fread gives 0 both at the end of the file and on an error. Without this test a read
        // error would look like a complete, shorter file.
        if (n == 0 && std::ferror(static_cast<std::FILE*>(s->in_))) return CURL_READFUNC_ABORT;
        return n;
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* s = static_cast<FtpSession*>(user);
        const size_t n = size * count;
        if (s->op_ == FtpSession::Op::List) {
            s->listing_.append(data, n);
        } else if (s->op_ == FtpSession::Op::Retrieve && s->out_ != nullptr) {
            // A count other than the one offered makes libcurl end the transfer with a write
            // error, so a local write failure reaches Run as a failed transfer.
            if (!static_cast<pfs::AtomicWriter*>(s->out_)->Write(data, n)) return 0;
        }
        // Data that belongs to neither a listing nor a download is dropped but still counted as
        // taken; otherwise the call would fail.
        return n;
    }

    static int Progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
        auto* s = static_cast<FtpSession*>(user);
        // libcurl also reports progress during logins, commands and listings; only between
        // workBegin and workEnd does it become a `work` event.
        if (!s->begun_) return 0;
        // Both counters are totals since the transfer began, not the bytes added since the last
        // report.
        const std::int64_t bytes = s->dir_ == FtpDirection::Read ? dlnow : ulnow;
        if (s->events.work) s->events.work(s->dir_, bytes);
        return 0;
    }

    static int SockOpt(void* user, curl_socket_t fd, curlsocktype) {
        // Control and data sockets are both noted here, so that Cut can reach them while libcurl
        // owns them.
        static_cast<FtpSession*>(user)->sockets_.push_back(fd);
        return CURL_SOCKOPT_OK;
    }

    static int CloseSocket(void* user, curl_socket_t fd) {
        auto& v = static_cast<FtpSession*>(user)->sockets_;
        // The number has to leave the list before it is closed: the system may give it to another
        // file or socket at once, and Cut would then shut that one down.
        v.erase(std::remove(v.begin(), v.end(), static_cast<int>(fd)), v.end());
        return close(fd);
    }

    // A trace line per command and per answer line; the last answer kept.
    static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
        auto* s = static_cast<FtpSession*>(user);
        // A block may end in the middle of a line. The rest waits in pending_ and is put in front
        // of the next block: "25" followed by "0 OK\r\n" is handled as "250 OK".
        std::string text = s->pending_ + std::string(data, size);
        s->pending_.clear();
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t nl = text.find('\n', pos);
            if (nl == std::string::npos) {
                s->pending_ = text.substr(pos);
                break;
            }
            std::string line = text.substr(pos, nl - pos);
            pos = nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (type == CURLINFO_HEADER_OUT) {
                // Masked before the trace event sees the line; the rest of the command is dropped,
                // so not even the length of the password shows.
                if (line.compare(0, 5, "PASS ") == 0) line = "PASS ****";
            } else {
                // Answers, and the lines libcurl writes as headers of its own
                // ("Content-Length: ...", "Accept-ranges: ...").
                if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
                s->lastReply_ = Lossy(line);
                // The first three characters are the code: both "230-Welcome" and "230 Done" give
                // 230. In an answer of several lines, the last one starting with a digit stays.
                s->lastCode_ = std::atoi(line.substr(0, 3).c_str());
                // Kept as wire bytes, unlike lastReply_, because the folder is cut out of it
                // before any conversion.
                if (s->lastCode_ == 257) s->last257_ = line;
            }
            if (s->events.trace) s->events.trace(Lossy(line));
        }
        return 0;
    }
};

FtpSession::FtpSession() { CurlGlobalInit(); }

FtpSession::~FtpSession() {
    // Shutting the sockets down first keeps libcurl's own closing, which may send a QUIT, from
    // waiting on a silent server.
    Cut();
    Reset();
}

void FtpSession::Stop() {
    // The flag is set before the wake-up, so the poll that ends early finds it when RunTransfer
    // asks again.
    stop_ = true;
    // Reset frees the multi handle under the same lock, so the handle tested here cannot disappear
    // before it is woken.
    std::lock_guard<std::mutex> lock(gWakeMutex);
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void FtpSession::Cut() {
    // Only shut down, not closed: the descriptors still belong to libcurl, which closes them
    // through CloseSocket.
    for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
}

void FtpSession::Reset() {
    if (curl_ != nullptr) {
        CURL* c = static_cast<CURL*>(curl_);
        // Tracing is switched off first, so that cleaning up sends no more lines to the event
        // hooks.
        curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, static_cast<void*>(nullptr));
        // The easy handle goes before the multi handle, which holds the open connection and closes
        // it in its own cleanup.
        curl_easy_cleanup(c);
        curl_ = nullptr;
    }
    std::lock_guard<std::mutex> lock(gWakeMutex);
    if (multi_ != nullptr) {
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
        multi_ = nullptr;
    }
    sockets_.clear();
}

std::string FtpSession::Url(const std::string& wirePath) const {
    const bool proxy = options_.useProxy;
    const std::string host = proxy ? options_.proxyHost : options_.host;
    const int port = proxy ? options_.proxyPort : options_.port;
    std::string url = "ftp://" + host + ":" + std::to_string(port) + "/";
    // A leading "%2F" makes the path absolute rather than relative to the
    // login folder.
    if (!wirePath.empty() && wirePath[0] == '/') url += "%2F" + UrlEncode(wirePath.substr(1), true);
    return url;
}

// Joins a bare name to the current folder and converts the whole path: "a.htm" becomes "/a.htm" in
// "/" and "/www/a.htm" in "/www". The name is checked first because MKD, RMD and DELE paste the
// result straight into a command line.
bool FtpSession::RemotePath(const std::string& name, std::string& wire, std::string& err) const {
    std::string why;
    if (!pfs::IsBareName(name, &why)) {
        err = "FTP: refused name: " + why;
        return false;
    }
    std::string path = cwd_;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    if (!enc::ToUtf8(path, wire, &why)) {
        err = "FTP: name without a UTF-8 form: " + why;
        return false;
    }
    return true;
}

FtpResult FtpSession::Connect(const FtpOptions& options, std::string& err) {
    // Tested before anything is dropped, since a call made from the pump hook would otherwise free
    // the handles that RunTransfer is using.
    if (busy_) {
        err = "FTP: a call is running";
        return FtpResult::Failed;
    }
    if (connected_) Disconnect();
    Cut();
    Reset();
    const std::string& host = options.useProxy ? options.proxyHost : options.host;
    const int port = options.useProxy ? options.proxyPort : options.port;
    // With a proxy both names are checked: one is connected to, the other becomes part of the user
    // name.
    if (!IsPlainHostName(options.host) || (options.useProxy && !IsPlainHostName(options.proxyHost))) {
        err = "FTP: bad server name: " + host;
        return FtpResult::Failed;
    }
    if (port < 1 || port > 65535 || options.port < 1 || options.port > 65535) {
        err = "FTP: bad port: " + std::to_string(port);
        return FtpResult::Failed;
    }
    // User and password are sent as the arguments of commands, where a line break would end the
    // command early.
    if (HasControl(options.user) || HasControl(options.password)) {
        err = "FTP: control character in the user or password";
        return FtpResult::Failed;
    }
    if (options.connectTimeoutMs <= 0 || options.transferTimeoutMs <= 0) {
        err = "FTP: time-outs must be positive";
        return FtpResult::Failed;
    }
    options_ = options;
    // This stays the current folder when the login yields no usable folder name.
    cwd_ = "/";
    if (events.status) events.status("Connecting to " + host + ":" + std::to_string(port) + ".");
    // An empty path and one quoted command: libcurl connects, logs in and sends PWD, and moves no
    // file.
    const FtpResult r = Run(Op::Login, "", {"PWD"}, false, err);
    // A login that was stopped is reported as Failed too, and no handle or socket is kept.
    if (r != FtpResult::Ok) {
        connected_ = false;
        Cut();
        Reset();
        return FtpResult::Failed;
    }
    std::string folder;
    if (FolderOf257(last257_, folder)) cwd_ = Lossy(folder);
    connected_ = true;
    if (events.status) events.status("Connected.");
    return FtpResult::Ok;
}

void FtpSession::Disconnect() {
    if (busy_) return;
    if (connected_ && curl_ != nullptr) {
        std::string err;
        // The result is ignored, because the connection is closed in either case.
        Run(Op::Quit, "", {"QUIT"}, false, err);
    }
    connected_ = false;
    Cut();
    Reset();
    if (events.status) events.status("Disconnected.");
}

// Sends, with "/www" as the current folder and "img" asked for, CWD /www, CWD img and PWD. The
// current folder changes only after a usable 257 answer, so a refused change leaves it as it was.
FtpResult FtpSession::ChangeDir(const std::string& folder, std::string& pwd, std::string& err) {
    std::string wireCwd, wireTo, why;
    if (folder.empty() || HasControl(folder)) {
        err = "FTP: bad folder name";
        return FtpResult::Failed;
    }
    if (!enc::ToUtf8(cwd_, wireCwd, &why) || !enc::ToUtf8(folder, wireTo, &why)) {
        err = "FTP: folder without a UTF-8 form: " + why;
        return FtpResult::Failed;
    }
    std::vector<std::string> commands;
    // A relative folder is taken from the current one, whatever folder the
    // connection was left in.
    if (wireTo[0] != '/') commands.push_back("CWD " + wireCwd);
    commands.push_back("CWD " + wireTo);
    commands.push_back("PWD");
    // Emptied so that the answer to an earlier PWD cannot be taken for this one.
    last257_.clear();
    const FtpResult r = Run(Op::Command, "", commands, false, err);
    if (r != FtpResult::Ok) return r;
    std::string wireNow;
    if (!FolderOf257(last257_, wireNow) || wireNow[0] != '/') {
        err = "FTP: no folder in the answer to PWD: " + Lossy(last257_);
        return FtpResult::Failed;
    }
    cwd_ = Lossy(wireNow);
    pwd = cwd_;
    return FtpResult::Ok;
}

FtpResult FtpSession::List(std::vector<std::string>& lines, std::string& err) {
    std::string wire, why;
    if (!enc::ToUtf8(cwd_, wire, &why)) {
        err = "FTP: folder without a UTF-8 form: " + why;
        return FtpResult::Failed;
    }
    // The slash at the end makes libcurl list a folder; without it the URL would name a file to
    // fetch.
    if (wire.empty() || wire.back() != '/') wire += '/';
    listing_.clear();
    const FtpResult r = Run(Op::List, wire, {}, false, err);
    // Emptied after a failure as well, so the caller never keeps an older listing.
    lines.clear();
    if (r == FtpResult::Ok) {
        std::size_t pos = 0;
        while (pos < listing_.size()) {
            std::size_t nl = listing_.find('\n', pos);
            // A last line without a line end still counts; pos then moves past the end and the
            // loop stops.
            if (nl == std::string::npos) nl = listing_.size();
            std::string line = listing_.substr(pos, nl - pos);
            pos = nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
    }
    listing_.clear();
    return r;
}

std::int64_t FtpSession::Size(const std::string& name) {
    std::string wire, err;
    if (!RemotePath(name, wire, err)) return -1;
    // A lost connection makes Run free curl_, so the handle may be asked for the size only after
    // Ok.
    if (Run(Op::Size, wire, {}, false, err) != FtpResult::Ok) return -1;
    // For a file URL without a body libcurl asks SIZE and keeps the answer as the content length.
    // The value is -1 when the server gave none.
    curl_off_t size = -1;
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size;
}

FtpResult FtpSession::Store(const std::string& localPath, const std::string& name, bool ascii,
                            std::string& err) {
    std::string wire, disk;
    if (!RemotePath(name, wire, err)) return FtpResult::Failed;
    pfs::FileInfo info;
    if (!pfs::Stat(localPath, info) || !info.isFile || !pfs::ToDisk(localPath, disk)) {
        err = "FTP: no such local file: " + localPath;
        return FtpResult::Failed;
    }
    std::FILE* f = std::fopen(disk.c_str(), "rb");
    if (f == nullptr) {
        err = "FTP: cannot read " + localPath;
        return FtpResult::Failed;
    }
    in_ = f;
    // Used twice by Run: as the upload size given to libcurl and as the size announced by
    // workBegin.
    expected_ = info.size;
    const FtpResult r = Run(Op::Store, wire, {}, ascii, err);
    // Cleared before the file is closed, so the Read callback is never left with a closed file.
    in_ = nullptr;
    std::fclose(f);
    return r;
}

FtpResult FtpSession::Retrieve(const std::string& name, const std::string& localPath, bool ascii,
                               std::string& err) {
    std::string wire;
    if (!RemotePath(name, wire, err)) return FtpResult::Failed;
    pfs::AtomicWriter writer(false);
    std::string why;
    if (!writer.Open(localPath, &why)) {
        err = "FTP: cannot write " + localPath + ": " + why;
        return FtpResult::Failed;
    }
    out_ = &writer;
    // No size is asked for before a download, so workBegin announces it as unknown.
    expected_ = -1;
    FtpResult r = Run(Op::Retrieve, wire, {}, ascii, err);
    out_ = nullptr;
    // The old file is replaced only after the whole transfer succeeded, and a failed commit turns
    // the call into a failure.
    if (r == FtpResult::Ok && !writer.Commit(&why)) {
        err = "FTP: cannot write " + localPath + ": " + why;
        r = FtpResult::Failed;
    }
    if (r != FtpResult::Ok) writer.Abort();
    return r;
}

FtpResult FtpSession::MakeDir(const std::string& name, std::string& err) {
    std::string wire;
    if (!RemotePath(name, wire, err)) return FtpResult::Failed;
    // The command travels in the quote list with an empty path, so it is the whole work of the
    // call. A refusal comes back as Failed with the connection kept.
    return Run(Op::Command, "", {"MKD " + wire}, false, err);
}

FtpResult FtpSession::RemoveDir(const std::string& name, std::string& err) {
    std::string wire;
    if (!RemotePath(name, wire, err)) return FtpResult::Failed;
    return Run(Op::Command, "", {"RMD " + wire}, false, err);
}

FtpResult FtpSession::Delete(const std::string& name, std::string& err) {
    std::string wire;
    if (!RemotePath(name, wire, err)) return FtpResult::Failed;
    return Run(Op::Command, "", {"DELE " + wire}, false, err);
}

// The one way to the server for every call. It refuses a nested call, makes missing handles, sets
// all options, runs the transfer and releases what it lent to libcurl. Then it decides whether a
// failure also cost the connection; if so, the session is reset before the events fire.
FtpResult FtpSession::Run(Op op, const std::string& path, const std::vector<std::string>& commands, bool ascii,
                          std::string& err) {
    const bool proxy = options_.useProxy;
    const std::string where = "FTP " + (proxy ? options_.proxyHost : options_.host) + ":" +
                              std::to_string(proxy ? options_.proxyPort : options_.port) + ": ";
    if (busy_) {
        err = where + "a call is running";
        return FtpResult::Failed;
    }
    // Login runs before connected_ is set, and Disconnect makes its own test before sending QUIT.
    if (op != Op::Login && op != Op::Quit && !connected_) {
        err = where + "not connected";
        return FtpResult::Failed;
    }
    if (curl_ == nullptr) curl_ = curl_easy_init();
    if (multi_ == nullptr) {
        // Stop may read multi_ from another thread at this moment.
        std::lock_guard<std::mutex> lock(gWakeMutex);
        multi_ = curl_multi_init();
    }
    if (curl_ == nullptr || multi_ == nullptr) {
        err = where + "cannot make a transfer handle";
        return FtpResult::Failed;
    }
    // Set only once both handles exist, so the early returns above have nothing to undo.
    busy_ = true;
    // A stop set before the call belongs to an earlier one.
    stop_ = false;
    CURL* c = static_cast<CURL*>(curl_);
    std::string user, password, why;
    enc::ToUtf8(options_.user, user, &why);
    enc::ToUtf8(options_.password, password, &why);
    if (proxy) user += "@" + options_.host;
    // Rounded up to whole seconds, at least one: 1500 ms gives 2 and 60000 ms gives 60. Rounding
    // down could give 0, which turns the low-speed check off.
    const long responseSec = std::max(1L, (static_cast<long>(options_.transferTimeoutMs) + 999) / 1000);
    curl_slist* quote = nullptr;
    for (const std::string& cmd : commands) quote = curl_slist_append(quote, cmd.c_str());
    char errbuf[CURL_ERROR_SIZE] = {0};
    const std::string url = Url(path);
    // The easy handle keeps its options between calls, so those that depend on the operation are
    // set every time, also to their "off" value; otherwise a Store would leave its upload flag to
    // the next List.
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its time-outs, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    // The full path goes into the command itself, as in STOR /www/a.htm, and libcurl sends no CWD
    // of its own.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    // "-" selects an active connection from the default local address; null selects a passive one.
    curl_easy_setopt(c, CURLOPT_FTPPORT, options_.passive ? nullptr : "-");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(options_.transferTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSec);
    // Less than one byte per second over responseSec seconds counts as a stalled transfer and ends
    // as a time-out.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, responseSec);
    // The TYPE of a transfer is sent just before it, and libcurl is left in
    // binary mode: its ASCII mode would turn LF into CR LF on the way out
    // and back on the way in, while the files here already have CR LF lines
    // and the server keeps LF alone.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_slist* prequote = nullptr;
    if (op == Op::Store || op == Op::Retrieve) prequote = curl_slist_append(nullptr, ascii ? "TYPE A" : "TYPE I");
    curl_easy_setopt(c, CURLOPT_PREQUOTE, prequote);
    // No SIZE before RETR: a server refuses it in ASCII mode (the caller asks
    // for the size itself when it wants one).
    curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, op == Op::Retrieve ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_QUOTE, quote);
    curl_easy_setopt(c, CURLOPT_NOBODY, (op == Op::Login || op == Op::Command || op == Op::Quit || op == Op::Size)
                                            ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, op == Op::Store ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &FtpCallbacks::Read);
    curl_easy_setopt(c, CURLOPT_READDATA, this);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(op == Op::Store ? expected_ : -1));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &FtpCallbacks::Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024);
    // libcurl calls the progress function only while this is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &FtpCallbacks::Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // The debug function gets lines only in verbose mode, and the last answer and its code come
    // from there.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &FtpCallbacks::Debug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &FtpCallbacks::SockOpt);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &FtpCallbacks::CloseSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);

    // All of this is read by the callbacks, so it has to be in place before RunTransfer starts.
    op_ = op;
    pending_.clear();
    lastCode_ = 0;
    begun_ = op == Op::Store || op == Op::Retrieve;
    dir_ = op == Op::Store ? FtpDirection::Write : FtpDirection::Read;
    if (begun_ && events.workBegin) events.workBegin(dir_, expected_);
    const CURLcode rc = RunTransfer(static_cast<CURLM*>(multi_), c, pump_, [this] { return stop_.load(); });
    if (begun_ && events.workEnd) events.workEnd(dir_);
    begun_ = false;
    // libcurl keeps pointers to these lists rather than copies, so they are taken off the handle
    // before they are freed.
    curl_easy_setopt(c, CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(c, CURLOPT_PREQUOTE, static_cast<curl_slist*>(nullptr));
    curl_slist_free_all(prequote);
    // The buffer lives on this call's stack while the handle outlives the call.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl_slist_free_all(quote);
    busy_ = false;

    if (rc == CURLE_OK) return FtpResult::Ok;
    // connected_ stays true here: the handle still holds the user and password, so the next call
    // can open a new connection and log in.
    if (rc == CURLE_ABORTED_BY_CALLBACK) {
        err = where + "stopped";
        return FtpResult::Stopped;
    }
    err = where + (errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(rc)));
    // After a time-out or a failed connect the last answer belongs to something earlier and would
    // mislead.
    if (!lastReply_.empty() && rc != CURLE_OPERATION_TIMEDOUT && rc != CURLE_COULDNT_CONNECT)
        err += " (" + lastReply_ + ")";
    // Connect and Disconnect drop the connection themselves, so no `disconnected` event is sent
    // for them.
    if (op == Op::Login || op == Op::Quit) return FtpResult::Failed;
    // A 550 to DELE is a refusal and keeps the session; a 421, whatever libcurl's own code, means
    // the server is closing it.
    const bool lost = lastCode_ == 421 || rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_RECV_ERROR ||
                      rc == CURLE_SEND_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_COULDNT_CONNECT ||
                      rc == CURLE_FTP_ACCEPT_TIMEOUT || rc == CURLE_FTP_WEIRD_SERVER_REPLY;
    if (!lost) return FtpResult::Failed;
    // The state is settled before the events run, so a handler already finds the session not
    // connected and not busy.
    connected_ = false;
    Cut();
    Reset();
    if (events.status) events.status("Disconnected.");
    if (events.disconnected) events.disconnected();
    return FtpResult::Disconnected;
}

}  // namespace pnet
