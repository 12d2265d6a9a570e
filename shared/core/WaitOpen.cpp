/*
 * Buffers text line by line over one pfs::File and opens it with a retry while the file is busy.
 * Reading goes through Eof, which refills in_ once inPos_ has used it up; ReadLn cuts lines from
 * that chunk, while ReadLines joins what is left of it to the rest of the file. Written text
 * gathers in out_ until Flush hands it to the file. A write failure stays in failed_ until the
 * next Open, so Close still reports it.
 */
#include "shared/core/WaitOpen.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// The original's 20 tries 500 ms apart, polled every few milliseconds so a
// reader goes on as soon as the writer lets go.
int gTries = 2000;
std::chrono::milliseconds gDelay{5};

constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

pfs::OpenResult TTextFile::Open(const std::string& path, int mode, std::string* err) {
    Close();
    pfs::OpenMode m = pfs::OpenMode::Read;
    if (mode == 2) {
        m = pfs::OpenMode::Rewrite;
    } else if (mode == 3) {
        // Append is chosen only for a file that exists; otherwise Rewrite creates it. A mode other
        // than 2 and 3 reads.
        m = pfs::Exists(path) ? pfs::OpenMode::Append : pfs::OpenMode::Rewrite;
    }
    // Close returns early on an unopened file and leaves inEof_ and failed_ as they were, so the
    // full reset has to stand here.
    in_.clear();
    inPos_ = 0;
    inEof_ = false;
    out_.clear();
    failed_ = false;
    return file_.Open(path, m, err);
}

// This has a side effect: with in_ used up it reads the next chunk over it and sets inPos_ to 0,
// so a caller must have copied the old bytes first.
bool TTextFile::Eof() {
    if (inPos_ < in_.size()) return false;
    if (inEof_ || !file_.IsOpen()) return true;
    char buf[65536];
    const long n = file_.Read(buf, sizeof buf);
    if (n <= 0) {
        inEof_ = true;
        return true;
    }
    in_.assign(buf, static_cast<std::size_t>(n));
    inPos_ = 0;
    return false;
}

bool TTextFile::ReadLn(std::string& line) {
    line.clear();
    if (Eof()) return false;
    while (true) {
        // A plain scan: find_first_of tests each byte against the set by a
        // library call, which dominates reading large record files.
        std::size_t nl = inPos_;
        const std::size_t end = in_.size();
        while (nl < end && in_[nl] != '\n' && in_[nl] != '\r') ++nl;
        if (nl < end) {
            line.append(in_, inPos_, nl - inPos_);
            const char c = in_[nl];
            // Step past the end mark before calling Eof, which refills only when inPos_ has
            // reached the end of in_.
            inPos_ = nl + 1;
            // CR LF, possibly split across two reads (Eof refills the buffer).
            if (c == '\r' && (inPos_ < in_.size() || !Eof()) && in_[inPos_] == '\n') ++inPos_;
            return true;
        }
        line.append(in_, inPos_, std::string::npos);
        inPos_ = in_.size();
        // The last line has no end mark: it counts as a line here, and the next call returns
        // false.
        if (Eof()) return true;
    }
}

bool TTextFile::ReadLines(std::string& text, std::vector<std::string_view>& lines) {
    lines.clear();
    std::string rest;
    if (!file_.IsOpen() || !file_.ReadAll(rest)) {
        text.clear();
        return false;
    }
    if (inPos_ < in_.size()) {
        text.assign(in_, inPos_, std::string::npos);
        text += rest;
    } else {
        text = std::move(rest);
    }
    in_.clear();
    inPos_ = 0;
    // Everything has been taken, so a later ReadLn or Eof reports the end without reading again.
    inEof_ = true;
    // The views point into text, so it must have its final content before this line, and the
    // caller must keep it unchanged while using them.
    const char* p = text.data();
    const char* const end = p + text.size();
    // The next CR and the next LF at or after p (end for none), each searched
    // for again only once p has passed it.
    const auto next = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    // In a file with LF alone, cr becomes end at once and is not searched for again, so the scan
    // does not run over the rest of the text for each line.
    const char* cr = next(p, '\r');
    const char* lf = next(p, '\n');
    while (p < end) {
        if (cr < p) cr = next(p, '\r');
        if (lf < p) lf = next(p, '\n');
        const char* nl = std::min(cr, lf);
        lines.emplace_back(p, static_cast<std::size_t>(nl - p));
        // For "a\r\nb" nl moves from 1 to 2, so the next line starts at 3 and the pair gives no
        // empty line.
        if (nl < end && *nl == '\r' && nl + 1 < end && nl[1] == '\n') ++nl;
        p = nl + 1;
    }
    return true;
}

bool TTextFile::Flush() {
    if (!out_.empty()) {
        if (!file_.Write(out_)) failed_ = true;
        // The buffer is emptied even after a failed write, so those bytes are not tried again.
        out_.clear();
    }
    return !failed_;
}

bool TTextFile::Write(const std::string& text) {
    if (!file_.IsOpen()) return false;
    out_ += text;
    if (out_.size() >= kFlushSize) Flush();
    return !failed_;
}

bool TTextFile::WriteLn(const std::string& text) { return Write(text) && Write("\r\n"); }

bool TTextFile::Close() {
    // Closing twice is harmless, which lets the destructor and Open call this unconditionally.
    if (!file_.IsOpen()) return true;
    const bool ok = Flush();
    file_.Close();
    in_.clear();
    inPos_ = 0;
    return ok;
}

TTextFile& TextSlot(int slot) {
    static TTextFile slots[7];
    // A number outside 0..6 falls back to slot 0 and shares its file object.
    if (slot < 0 || slot > 6) slot = 0;
    return slots[slot];
}

void SetWaitOpenRetry(int tries, std::chrono::milliseconds delay) {
    // At least one try, or WaitOpen would report a busy file without having opened it.
    gTries = tries < 1 ? 1 : tries;
    gDelay = delay;
}

void GetWaitOpenRetry(int& tries, std::chrono::milliseconds& delay) {
    tries = gTries;
    delay = gDelay;
}

bool WaitOpen(int slot, int mode, const std::string& file, std::string& message) {
    return WaitOpen(TextSlot(slot), mode, file, message);
}

bool WaitOpen(TTextFile& f, int mode, const std::string& file, std::string& message) {
    for (int attempt = 1; attempt <= gTries; ++attempt) {
        std::string err;
        const pfs::OpenResult r = f.Open(file, mode, &err);
        if (r == pfs::OpenResult::Ok) return true;
        switch (r) {
            // Only Busy leaves the switch and reaches the sleep; the other results return at once.
            case pfs::OpenResult::Busy:
                break;
            case pfs::OpenResult::NotFound:
                message = "ファイルがありません : " + file;
                return false;
            case pfs::OpenResult::Denied:
                message = "ファイルにアクセスできません : " + file;
                return false;
            default:
                message = "ファイルを開けません : " + file + " (" + err + ")";
                return false;
        }
        std::this_thread::sleep_for(gDelay);
    }
    message = "ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : " + file;
    return false;
}
