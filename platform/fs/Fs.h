#pragma once
// File-system access for the programs. Every path given to or returned by
// this layer is Shift_JIS (CP932), with "/" as separator; on disk, names are
// UTF-8. Nothing here throws; failures return false (or an error result)
// with a message in `err`.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace pfs {

// ---- Path forms ------------------------------------------------------------

// CP932 path -> UTF-8 path on disk. False when the path has no UTF-8 form.
bool ToDisk(const std::string& path, std::string& disk, std::string* err = nullptr);
// UTF-8 path on disk -> CP932 path. False when the name has no CP932 form.
bool FromDisk(const std::string& disk, std::string& path, std::string* err = nullptr);

// A bare name from outside: not empty, no "/", not "." or "..", no control
// characters; double-byte characters are stepped over (a trail byte 0x5C is
// no separator). False with a message naming the fault.
bool IsBareName(const std::string& name, std::string* err = nullptr);

// Lexical normal form: "//" and "/./" collapsed, "x/.." removed, no trailing
// "/" (except the root itself). A ".." above the start of a relative path is
// kept; above "/" it is dropped.
std::string Normalize(const std::string& path);

// True when `path`, after normalising, is `root` itself or lies below it.
// Both must be absolute. Symbolic links are not followed (see LiesBelowReal).
bool LiesBelow(const std::string& root, const std::string& path);
// As LiesBelow, but on the real paths (symbolic links resolved) of the
// longest existing leading part of each.
bool LiesBelowReal(const std::string& root, const std::string& path);

// a + "/" + b, with exactly one separator between them (b alone when a is
// empty).
std::string Join(const std::string& a, const std::string& b);
// The text before the last "/" ("" when there is none, "/" for "/x").
std::string DirName(const std::string& path);
// The text after the last "/".
std::string BaseName(const std::string& path);

// The folder of the running program (CP932), without a trailing "/".
std::string ProgramDir();

// ---- Information -------------------------------------------------------------

struct FileInfo {
    bool exists = false;
    bool isDir = false;
    bool isFile = false;
    bool isLink = false;     // only from LStat
    bool anyExec = false;    // some execute permission bit is set
    unsigned mode = 0;       // the permission bits (07777)
    unsigned uid = 0;        // the owner
    std::int64_t size = 0;
    std::time_t mtime = 0;   // seconds since the epoch
    long mtimeNsec = 0;
};

// stat(): follows symbolic links. False when the path does not exist.
bool Stat(const std::string& path, FileInfo& info);
// lstat(): a symbolic link is reported as such (isLink), not followed.
bool LStat(const std::string& path, FileInfo& info);
bool Exists(const std::string& path);
bool IsDir(const std::string& path);
bool IsFile(const std::string& path);
// Sets the modification (and access) time.
bool SetMTime(const std::string& path, std::time_t mtime, std::string* err = nullptr);

struct DirEntry {
    std::string name;  // CP932
    bool isDir = false;
    bool isLink = false;  // a symbolic link (isDir is then false)
};
// Lists a folder without "." and "..", sorted by name bytes. A name on disk
// without a CP932 form is skipped and reported through the log sink.
bool ListDir(const std::string& dir, std::vector<DirEntry>& entries, std::string* err = nullptr);

// Where this layer reports skipped names; the default writes to stderr.
void SetLogSink(std::function<void(const std::string&)> sink);

// ---- Changes -----------------------------------------------------------------

bool MakeDir(const std::string& dir, std::string* err = nullptr);     // one level; true if it exists
bool MakeDirs(const std::string& dir, std::string* err = nullptr);    // with every parent
bool RemoveFile(const std::string& path, std::string* err = nullptr); // a file or link, never a folder
bool RemoveDir(const std::string& dir, std::string* err = nullptr);   // an empty folder
bool Rename(const std::string& from, const std::string& to, std::string* err = nullptr);
// A second name `to` (a hard link) for the file `from`, in the same file
// system; false when `to` exists or the file system has no such links.
bool Link(const std::string& from, const std::string& to, std::string* err = nullptr);
bool CopyFile(const std::string& from, const std::string& to, std::string* err = nullptr); // atomic at `to`
// Flushes the written files to the disk side by side, each but the first
// on a thread of its own, so that the file system can write them out in one
// commit rather than one commit each. Returns when every one is flushed;
// false when one could not be opened or flushed.
bool SyncFiles(const std::vector<std::string>& paths);

// ---- Whole files -------------------------------------------------------------

bool ReadFile(const std::string& path, std::string& data, std::string* err = nullptr);
// Writes `data` to a temporary file in the same folder, flushes it and
// renames it over `path`: a reader sees the old or the new file, never half.
// A file that does not exist yet is made with the permission bits `mode`
// (less the umask); an existing one keeps its own.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* err = nullptr,
                     unsigned mode = 0666);

// True when `name` is the name of a temporary file the atomic writers made
// for the file named `target` (both bare names): "." + target + ".tmp...".
bool IsTempNameOf(const std::string& name, const std::string& target);
// A fresh name of that form for `path`, beside it (no file has it yet,
// unless another process chose the same random part).
std::string TempNameOf(const std::string& path);

// The same, in steps, for writers that stream. Nothing reaches `path` until
// Commit; destroying the writer without Commit removes the temporary file.
// A durable writer (the default) flushes the file to the disk before the
// rename, so a crash leaves the old or the new file; a writer of short-lived
// exchange files (read at once by another program and then deleted) can
// leave that to the system and save the wait.
class AtomicWriter {
public:
    explicit AtomicWriter(bool durable = true) : durable_(durable) {}
    // Permission bits of a file that does not exist yet (default 0666, less
    // the umask); set before Open.
    void SetNewFileMode(unsigned mode) { newMode_ = mode; }
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    bool Open(const std::string& path, std::string* err = nullptr);
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    // Flushes, closes and renames. False (and the old file untouched) when any
    // write failed or the rename fails.
    bool Commit(std::string* err = nullptr);
    void Abort();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& TempPath() const { return tmp_; }  // CP932

private:
    int fd_ = -1;
    bool durable_ = true;
    bool failed_ = false;
    unsigned newMode_ = 0666;
    int errno_ = 0;
    std::string path_, tmp_, diskTmp_, diskPath_;
};

// ---- Open files with share locks -----------------------------------------------

enum class OpenMode { Read, Rewrite, Append, ReadWrite, AppendShared };
enum class OpenResult { Ok, Busy, NotFound, Denied, Error };

// An open file with an advisory share lock (flock): Read takes a shared lock,
// Rewrite, Append and ReadWrite an exclusive one; the lock is tried once and
// never waited for (Busy). Rewrite creates or truncates, but truncates only
// after the lock is held. Append and ReadWrite create a missing file; Read
// reports NotFound for one. AppendShared takes no lock at all: it is for
// files that several processes append to at once (logs), each write going
// whole to the end of the file (O_APPEND); write whole lines in one Write.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& o) noexcept;
    File& operator=(File&& o) noexcept;

    OpenResult Open(const std::string& path, OpenMode mode, std::string* err = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Reads up to `size` bytes; returns the count, 0 at the end, -1 on error.
    long Read(void* buf, std::size_t size);
    bool ReadAll(std::string& data);
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    bool Truncate(std::int64_t size);
    // Empties the file under a short exclusive lock, tried once (Busy while
    // another process holds the file's lock); the lock is released again.
    OpenResult TruncateLocked();
    bool Seek(std::int64_t offset);
    bool Sync();

    // Lock files. A lock file stands for a lock only while its holder keeps it
    // open with an exclusive lock (flock); the holder removes it on release.
    // TryLockFile tries once and never waits: it creates the file exclusively
    // (O_EXCL) and locks it; when the file exists but nobody holds its lock
    // (the holder ended without removing it), it takes that file over. Ok:
    // this object holds the lock file open and locked. Busy: another holder
    // has it. NotFound (missing folder), Denied or Error: it cannot be made,
    // with a message in `err`. Any file this object held is closed first.
    OpenResult TryLockFile(const std::string& path, std::string* err = nullptr);
    // Removes the lock file this object holds (after TryLockFile) while still
    // holding its lock, then closes it. The file is left alone when the path
    // no longer names it (someone removed or replaced it). False when it could
    // not be removed; closed either way. True when nothing is open.
    bool ReleaseLockFile(std::string* err = nullptr);

private:
    int fd_ = -1;
    std::string path_;
};

// Waits until the lock file `path` is gone (its holder removes it on
// release), at most `timeoutMs` milliseconds. True when it went (or its
// attributes changed) or did not exist; false when the time ran out (or
// the file cannot be watched: the whole time is then waited).
bool WaitLockFileGone(const std::string& path, int timeoutMs);

}  // namespace pfs
