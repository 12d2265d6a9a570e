#pragma once
// Shared text files opened with retries. The seven program-wide slots 0..6
// each hold one text file object; a slot is held from a successful WaitOpen
// until its user closes it, and a second WaitOpen on the same slot closes the
// first file. A slot therefore serves only a routine that opens and closes it
// within itself, calling nothing that could open a file meanwhile; a reader
// that calls other routines (callbacks, nested readers, record handlers)
// while its file is open opens a file object of its own. Lines are read with
// CR LF or LF alone as the end; lines are written with CR LF.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/Fs.h"

class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile() { Close(); }
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& FileName() const { return file_.Path(); }

    // Reads the next line without its end; false at the end of the file.
    bool ReadLn(std::string& line);
    // Reads the rest of the file into `text`; `lines` are its lines (views
    // into `text`, ended as ReadLn ends them). False on a read error.
    bool ReadLines(std::string& text, std::vector<std::string_view>& lines);
    bool Eof();
    // Writes the text; WriteLn adds CR LF. False once a write failed.
    bool Write(const std::string& text);
    bool WriteLn(const std::string& text);
    // Flushes what is buffered and releases the file and its lock. False when
    // a write (now or earlier) failed.
    bool Close();

    // Used by WaitOpen.
    pfs::OpenResult Open(const std::string& path, int mode, std::string* err);

private:
    bool Flush();
    pfs::File file_;
    std::string in_;
    std::size_t inPos_ = 0;
    bool inEof_ = false;
    std::string out_;
    bool failed_ = false;
};

// The slot's file object (0..6).
TTextFile& TextSlot(int slot);

// Opens `file` on the slot: mode 1 read, 2 create or overwrite, 3 append (2
// when the file does not exist). Only a lock held by another program is
// retried: up to the retry count, waiting the delay after every failed
// attempt; then message := "ファイル Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ! : " + file and false.
// A missing file (mode 1) or folder fails at once with "ファイルがありません : "
// + file, a denied access with "ファイルにアクセスできません : " + file. A slot
// still open is closed first.
bool WaitOpen(int slot, int mode, const std::string& file, std::string& message);

// The same on the caller's own file object instead of a slot.
bool WaitOpen(TTextFile& textFile, int mode, const std::string& file, std::string& message);

// Retry policy of WaitOpen (defaults 2000 tries 5 ms apart: about 10 s in
// all); for tests.
void SetWaitOpenRetry(int tries, std::chrono::milliseconds delay);
void GetWaitOpenRetry(int& tries, std::chrono::milliseconds& delay);
