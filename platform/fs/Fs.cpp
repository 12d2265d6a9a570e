/*
 * Wraps the POSIX file calls for programs whose paths are Shift_JIS: paths are turned into UTF-8
 * for the system call, and names coming from the disk are turned back. Failures come back as
 * return values, with a message in `err` where the caller passes one. AtomicWriter fills a
 * temporary file beside the target and Commit renames it into place, while File holds an open
 * descriptor whose flock lasts until Close. Lock files build on File as well: TryLockFile takes
 * one, ReleaseLockFile removes it, and WaitLockFileGone lets a waiting process sleep until the
 * holder's file changes.
 */
#include "platform/fs/Fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "platform/encoding/Encoding.h"

namespace pfs {
namespace {

// Guards gSink and stays held while the sink runs, so lines from several threads do not mix. It is
// not recursive: a sink must not call SetLogSink or anything that logs, such as ListDir, or it
// would block itself.
std::mutex gSinkMutex;
std::function<void(const std::string&)> gSink;

void Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (gSink) {
        gSink(line);
    } else {
        // The sink gets the Shift_JIS line as it is; standard error gets UTF-8, with a lossy
        // conversion so that a bad byte cannot suppress the message.
        std::fprintf(stderr, "%s\n", enc::ToUtf8Lossy(line).c_str());
    }
}

bool IsAscii(const std::string& s) {
    // The bytes are taken as unsigned, because a signed char above 0x7F is negative and would
    // never reach 0x80.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// The error number is passed in as a value because calls made in between, such as close, may
// overwrite errno.
void SetErr(std::string* err, const std::string& what, const std::string& path, int e) {
    if (err) *err = what + " " + path + ": " + std::strerror(e);
}

// Converts for a system call; on failure fills err.
bool Disk(const std::string& path, std::string& disk, std::string* err) {
    if (ToDisk(path, disk, err)) return true;
    return false;
}

// Returns true in all cases so that Stat and LStat can end with it. isLink can only become true
// after lstat, since stat follows links.
bool FillInfo(const struct stat& st, FileInfo& info) {
    info.exists = true;
    info.isDir = S_ISDIR(st.st_mode);
    info.isFile = S_ISREG(st.st_mode);
    info.isLink = S_ISLNK(st.st_mode);
    info.anyExec = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    info.mode = st.st_mode & 07777;
    info.uid = st.st_uid;
    info.size = st.st_size;
    info.mtime = st.st_mtim.tv_sec;
    info.mtimeNsec = st.st_mtim.tv_nsec;
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On failure a
// part may already be in the file, and errno is left for the caller.
bool WriteAllFd(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// ---- Path forms ----------------------------------------------------------------

bool ToDisk(const std::string& path, std::string& disk, std::string* err) {
    // ASCII text has the same bytes in both forms and skips the conversion, so a byte 0x5C reaches
    // the disk name unchanged.
    if (IsAscii(path)) {
        disk = path;
        return true;
    }
    std::string e;
    if (enc::ToUtf8(path, disk, &e)) return true;
    if (err) *err = "path is not Shift_JIS text (" + e + ")";
    return false;
}

bool FromDisk(const std::string& disk, std::string& path, std::string* err) {
    if (IsAscii(disk)) {
        path = disk;
        return true;
    }
    // UTF-8 names can hold characters that Shift_JIS lacks. Such a file cannot be named by the
    // programs, so this fails rather than giving a changed name that would not lead back to the
    // file.
    std::string e;
    if (enc::FromUtf8(disk, path, &e)) return true;
    if (err) *err = "file name without a Shift_JIS form: " + disk;
    return false;
}

bool IsBareName(const std::string& name, std::string* err) {
    auto fail = [&](const char* why) {
        if (err) *err = std::string(why) + ": \"" + name + "\"";
        return false;
    };
    if (name.empty()) return fail("empty name");
    if (name == "." || name == "..") return fail("not a name");
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = name[i];
        // The pair 0x83 0x5C is one character, and without this step its second byte would be
        // refused as a backslash. A lead byte at the very end has no partner and goes through the
        // checks below.
        if (enc::IsLeadByte(c) && i + 1 < name.size()) {
            ++i;  // the trail byte may be 0x5C; it is part of the character
            continue;
        }
        if (c < 0x20 || c == 0x7F) return fail("control character in name");
        if (c == '/') return fail("separator in name");
        if (c == '\\') return fail("separator in name");
    }
    return true;
}

// Works on the text alone and asks the disk nothing, so links are not followed. "/a/./b//../c"
// becomes "/a/c", and "a/../../b" becomes "../b".
std::string Normalize(const std::string& path) {
    const bool abs = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string seg = path.substr(i, j - i);
        if (seg.empty() || seg == ".") {
            // skip
        } else if (seg == "..") {
            // A ".." removes the name before it. With none left, a relative path keeps the "..",
            // since it leads above the start, while an absolute one drops it: "/../a" is "/a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!abs) {
                parts.push_back(seg);
            }
        } else {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out = abs ? "/" : "";
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '/';
        out += parts[k];
    }
    // An empty path, or one whose parts cancel out such as "a/..", becomes ".".
    if (out.empty()) out = abs ? "/" : ".";
    return out;
}

bool LiesBelow(const std::string& root, const std::string& path) {
    // A relative path depends on the current folder and cannot be compared by its text, so it
    // counts as not below.
    if (root.empty() || path.empty() || root[0] != '/' || path[0] != '/') return false;
    const std::string r = Normalize(root);
    const std::string p = Normalize(path);
    // The root folder needs its own case: the test below would look for a second '/' at position 1
    // and refuse "/a".
    if (r == "/") return true;
    // The byte after the root must be a separator, or "/database" would count as below "/data".
    // The root itself counts as below.
    return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
}

namespace {
// The real path of the longest existing leading part, with the rest appended.
std::string RealPrefix(const std::string& path) {
    // realpath fails on a path whose end does not exist yet, so names are cut from the end until
    // it succeeds. With "/link" leading to "/data" and no "new" in it, "/link/new/f" first sets
    // aside "f", then "new/f", and gives "/data/new/f".
    std::string p = Normalize(path);
    std::string rest;
    while (true) {
        std::string disk;
        if (ToDisk(p, disk)) {
            char* r = ::realpath(disk.c_str(), nullptr);
            if (r) {
                std::string real;
                FromDisk(r, real);
                std::free(r);
                return Normalize(rest.empty() ? real : real + "/" + rest);
            }
        }
        // Nothing could be resolved, so the path is returned in its text form only.
        if (p == "/" || p.empty()) return Normalize(path);
        const std::string base = BaseName(p);
        rest = rest.empty() ? base : base + "/" + rest;
        p = DirName(p);
    }
}
}  // namespace

// Both sides are resolved, since the root may itself be reached through a link and would then not
// match the real path. The path need not exist, so a file can be checked before it is created. The
// answer holds for the links as they are at this moment.
bool LiesBelowReal(const std::string& root, const std::string& path) {
    if (root.empty() || path.empty() || root[0] != '/' || path[0] != '/') return false;
    return LiesBelow(RealPrefix(root), RealPrefix(path));
}

// Puts exactly one separator between the parts when each has at most one at the joint. A leading
// '/' in b does not make it replace a: "/a" and "/b" give "/a/b".
std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const bool as = a.back() == '/';
    const bool bs = b.front() == '/';
    if (as && bs) return a + b.substr(1);
    if (as || bs) return a + b;
    return a + "/" + b;
}

std::string DirName(const std::string& path) {
    // "/" is never a trail byte in Shift_JIS, so a byte search is safe.
    const std::size_t p = path.rfind('/');
    // No separator gives an empty string, which the callers here take as the current folder; "/f"
    // gives "/".
    if (p == std::string::npos) return "";
    if (p == 0) return "/";
    return path.substr(0, p);
}

// A path ending in '/' gives an empty name, as "a/" does.
std::string BaseName(const std::string& path) {
    const std::size_t p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ProgramDir() {
    char buf[4096];
    // readlink adds no terminating zero, so the text is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path;
    FromDisk(std::string(buf, static_cast<std::size_t>(n)), path);
    return DirName(path);
}

// ---- Information -------------------------------------------------------------

bool Stat(const std::string& path, FileInfo& info) {
    // Cleared first, so a failed call leaves `exists` false and nothing from an earlier use. A
    // link whose target is missing fails here, as stat follows it.
    info = FileInfo();
    std::string disk;
    struct stat st;
    if (!ToDisk(path, disk) || ::stat(disk.c_str(), &st) != 0) return false;
    return FillInfo(st, info);
}

bool LStat(const std::string& path, FileInfo& info) {
    info = FileInfo();
    std::string disk;
    struct stat st;
    // Describes the link itself, so a link with a missing target still exists here.
    if (!ToDisk(path, disk) || ::lstat(disk.c_str(), &st) != 0) return false;
    return FillInfo(st, info);
}

bool Exists(const std::string& path) {
    FileInfo i;
    return Stat(path, i);
}
bool IsDir(const std::string& path) {
    FileInfo i;
    return Stat(path, i) && i.isDir;
}
bool IsFile(const std::string& path) {
    FileInfo i;
    return Stat(path, i) && i.isFile;
}

bool SetMTime(const std::string& path, std::time_t mtime, std::string* err) {
    std::string disk;
    if (!Disk(path, disk, err)) return false;
    struct timespec ts[2];
    // Sets the access time together with the modification time, both to whole seconds.
    ts[0].tv_sec = ts[1].tv_sec = mtime;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, disk.c_str(), ts, 0) != 0) {
        SetErr(err, "cannot set the time of", path, errno);
        return false;
    }
    return true;
}

bool ListDir(const std::string& dir, std::vector<DirEntry>& entries, std::string* err) {
    entries.clear();
    std::string disk;
    if (!Disk(dir, disk, err)) return false;
    // An empty folder name means the current folder, as DirName returns it for a bare name.
    DIR* d = ::opendir(disk.empty() ? "." : disk.c_str());
    if (!d) {
        SetErr(err, "cannot list", dir, errno);
        return false;
    }
    while (struct dirent* e = ::readdir(d)) {
        const std::string raw = e->d_name;
        if (raw == "." || raw == "..") continue;
        DirEntry de;
        if (!FromDisk(raw, de.name)) {
            Log("skipped a file name without a Shift_JIS form in " + dir + ": " +
                enc::FromUtf8Lossy(raw));
            continue;
        }
        struct stat st;
        const std::string full = (disk.empty() ? std::string(".") : disk) + "/" + raw;
        // Uses lstat, so a link to a folder is marked as a link and not as a folder, and a caller
        // walking down by isDir does not follow it. An entry that vanished meanwhile stays in the
        // list with its flags unset by this call.
        if (::lstat(full.c_str(), &st) == 0) {
            de.isLink = S_ISLNK(st.st_mode);
            de.isDir = S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(de));
    }
    ::closedir(d);
    // readdir promises no order; sorting by the Shift_JIS bytes makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return true;
}

void SetLogSink(std::function<void(const std::string&)> sink) {
    // Waits for a running call of the old sink, so that sink is no longer in use once this
    // returns. An empty function sends the lines back to standard error.
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

// ---- Changes -----------------------------------------------------------------

bool MakeDir(const std::string& dir, std::string* err) {
    std::string disk;
    if (!Disk(dir, disk, err)) return false;
    if (::mkdir(disk.c_str(), 0777) == 0) return true;
    // A folder that is already there is a success, so two processes creating the same one both go
    // on. A plain file of that name is still an error.
    if (errno == EEXIST && IsDir(dir)) return true;
    SetErr(err, "cannot create the folder", dir, errno);
    return false;
}

bool MakeDirs(const std::string& dir, std::string* err) {
    if (dir.empty() || dir == "/" || dir == ".") return true;
    if (IsDir(dir)) return true;
    // Parents come first: with only "/a" present, "/a/b/c" creates "/a/b" and then "/a/b/c". A
    // failure further down leaves the folders already made.
    const std::string parent = DirName(dir);
    if (!parent.empty() && parent != dir && !MakeDirs(parent, err)) return false;
    return MakeDir(dir, err);
}

bool RemoveFile(const std::string& path, std::string* err) {
    std::string disk;
    if (!Disk(path, disk, err)) return false;
    // Removes the name only: a link is deleted and not its target, and a file still open elsewhere
    // lives on until it is closed.
    if (::unlink(disk.c_str()) == 0) return true;
    SetErr(err, "cannot delete", path, errno);
    return false;
}

bool RemoveDir(const std::string& dir, std::string* err) {
    std::string disk;
    if (!Disk(dir, disk, err)) return false;
    // rmdir takes only an empty folder, so the contents must be removed before.
    if (::rmdir(disk.c_str()) == 0) return true;
    SetErr(err, "cannot remove the folder", dir, errno);
    return false;
}

bool Rename(const std::string& from, const std::string& to, std::string* err) {
    std::string a, b;
    if (!Disk(from, a, err) || !Disk(to, b, err)) return false;
    // An existing file at `to` is replaced in one step. Both names must lie on the same
    // filesystem.
    if (::rename(a.c_str(), b.c_str()) == 0) return true;
    SetErr(err, "cannot rename " + from + " to", to, errno);
    return false;
}

bool Link(const std::string& from, const std::string& to, std::string* err) {
    std::string a, b;
    if (!Disk(from, a, err) || !Disk(to, b, err)) return false;
    // Unlike Rename this fails when `to` exists, so it never replaces a file. Afterwards both
    // names stand for the same file.
    if (::link(a.c_str(), b.c_str()) == 0) return true;
    SetErr(err, "cannot link " + from + " as", to, errno);
    return false;
}

// Holds the whole content in memory and replaces the target only once all of it is written. The
// source's permissions and time are not carried over.
bool CopyFile(const std::string& from, const std::string& to, std::string* err) {
    std::string data;
    return ReadFile(from, data, err) && WriteFileAtomic(to, data, err);
}

bool SyncFiles(const std::vector<std::string>& paths) {
    // One byte per file, not vector<bool>, whose packed bits the threads could not set side by
    // side without a data race.
    std::vector<char> synced(paths.size(), 0);
    auto sync = [&](std::size_t i) {
        File f;
        synced[i] = f.Open(paths[i], OpenMode::Read) == OpenResult::Ok && f.Sync();
    };
    std::vector<std::thread> others;
    // Files from the second on get a thread each and the first is done by the caller, so the wait
    // is nearer to the slowest sync than to the sum of all.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        try {
            others.emplace_back(sync, i);
        } catch (const std::system_error&) {
            sync(i);  // no thread to be had: in turn
        }
    }
    if (!paths.empty()) sync(0);
    // The threads refer to `synced` and `paths`, so all must end before the results are read and
    // the function returns. An empty list gives true.
    for (std::thread& t : others) t.join();
    return std::all_of(synced.begin(), synced.end(), [](char ok) { return ok != 0; });
}

// ---- Whole files -------------------------------------------------------------

bool ReadFile(const std::string& path, std::string& data, std::string* err) {
    data.clear();
    File f;
    // Opening for reading takes a shared lock, so a file that another File holds for writing fails
    // here as in use.
    const OpenResult r = f.Open(path, OpenMode::Read, err);
    if (r != OpenResult::Ok) return false;
    if (!f.ReadAll(data)) {
        SetErr(err, "cannot read", path, errno);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* err, unsigned mode) {
    AtomicWriter w;
    w.SetNewFileMode(mode);
    // If a step fails, the rest is skipped and the writer's destructor removes what is left of the
    // temporary file. The mode matters only for a new file, since Open copies that of an existing
    // one.
    return w.Open(path, err) && w.Write(data) && w.Commit(err);
}

bool IsTempNameOf(const std::string& name, const std::string& target) {
    // Matches the names TempNameOf builds: for "a.txt" anything that goes on after ".a.txt.tmp".
    // That text alone does not count.
    const std::string start = "." + target + ".tmp";
    return name.size() > start.size() && name.compare(0, start.size(), start) == 0;
}

// The process number separates processes, the counter separates calls within one, and the random
// part avoids a leftover of an earlier process with the same number. The name stays in the
// target's folder because a rename cannot cross filesystems.
std::string TempNameOf(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 rng(std::random_device{}());
    char buf[64];
    std::snprintf(buf, sizeof buf, ".tmp%d.%u.%08x", static_cast<int>(getpid()), counter++,
                  static_cast<unsigned>(rng()));
    const std::string dir = DirName(path);
    const std::string base = BaseName(path);
    return (dir.empty() ? std::string() : dir == "/" ? "/" : dir + "/") + "." + base + buf;
}

// A writer that was never committed leaves no temporary file. After a successful Commit fd_ is -1
// and this does nothing.
AtomicWriter::~AtomicWriter() { Abort(); }

bool AtomicWriter::Open(const std::string& path, std::string* err) {
    Abort();
    failed_ = false;
    path_ = path;
    tmp_ = TempNameOf(path);
    if (!Disk(path, diskPath_, err) || !Disk(tmp_, diskTmp_, err)) return false;
    // O_EXCL makes an existing file of that name an error, so another writer's text is never
    // overwritten. The mode given here is still reduced by the umask, while the fchmod below is
    // not.
    fd_ = ::open(diskTmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode_ & 07777);
    if (fd_ < 0) {
        SetErr(err, "cannot create a temporary file for", path, errno);
        return false;
    }
    // Keep the permissions of the file being replaced.
    struct stat st;
    if (::stat(diskPath_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
    return true;
}

bool AtomicWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (!WriteAllFd(fd_, data, size)) {
        // The failure sticks: later writes are refused and Commit gives up, so a file with a gap
        // never replaces the target. The error number is kept for Commit's message.
        failed_ = true;
        errno_ = errno;
    }
    return !failed_;
}

bool AtomicWriter::Commit(std::string* err) {
    if (fd_ < 0) {
        if (err) *err = "nothing to write for " + path_;
        return false;
    }
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!failed_ && durable_ && ::fsync(fd_) != 0) {
        failed_ = true;
        errno_ = errno;
    }
    if (failed_) {
        SetErr(err, "cannot write", path_, errno_);
        Abort();
        return false;
    }
    ::close(fd_);
    fd_ = -1;
    // Readers find either the old file or the complete new one. Whoever has the old one open keeps
    // reading it.
    if (::rename(diskTmp_.c_str(), diskPath_.c_str()) != 0) {
        SetErr(err, "cannot replace", path_, errno);
        ::unlink(diskTmp_.c_str());
        return false;
    }
    return true;
}

void AtomicWriter::Abort() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(diskTmp_.c_str());
    }
}

// ---- Open files with share locks -----------------------------------------------

File::~File() { Close(); }

// The source gives up the descriptor, or its destructor would close it and release the lock now
// held here.
File::File(File&& o) noexcept : fd_(o.fd_), path_(std::move(o.path_)) { o.fd_ = -1; }

File& File::operator=(File&& o) noexcept {
    // Assigning a file to itself must not reach Close, which would lose the descriptor. Otherwise
    // the file held so far is closed and its lock released first.
    if (this != &o) {
        Close();
        fd_ = o.fd_;
        path_ = std::move(o.path_);
        o.fd_ = -1;
    }
    return *this;
}

OpenResult File::Open(const std::string& path, OpenMode mode, std::string* err) {
    Close();
    std::string disk;
    if (!Disk(path, disk, err)) return OpenResult::Error;
    int flags = O_CLOEXEC;
    switch (mode) {
        case OpenMode::Read: flags |= O_RDONLY; break;
        // No O_TRUNC here: it would empty the file before the lock is held, even while another
        // process uses it. The truncation follows after the lock.
        case OpenMode::Rewrite: flags |= O_WRONLY | O_CREAT; break;
        case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
        case OpenMode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
        // Opens like Append but takes no lock below, so several writers can hold the file at once;
        // O_APPEND puts each write at the current end.
        case OpenMode::AppendShared: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    const int fd = ::open(disk.c_str(), flags, 0666);
    if (fd < 0) {
        const int e = errno;
        SetErr(err, e == ENOENT ? "file not found:" : "cannot open", path, e);
        // The caller can tell a missing file, a lack of rights and a file in use (Busy, below)
        // from other errors, and so decide whether trying again makes sense.
        if (e == ENOENT || e == ENOTDIR) return OpenResult::NotFound;
        if (e == EACCES || e == EPERM || e == EROFS || e == EISDIR) return OpenResult::Denied;
        return OpenResult::Error;
    }
    // Readers share the file, writers have it alone, and LOCK_NB reports a conflict at once
    // instead of waiting. The lock belongs to this one opening, so a second File on the same path
    // in the same process conflicts too.
    const int op = (mode == OpenMode::Read ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (mode != OpenMode::AppendShared && ::flock(fd, op) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            if (err) *err = "file in use: " + path;
            return OpenResult::Busy;
        }
        SetErr(err, "cannot lock", path, e);
        return OpenResult::Error;
    }
    if (mode == OpenMode::Rewrite && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        SetErr(err, "cannot truncate", path, e);
        return OpenResult::Error;
    }
    fd_ = fd;
    path_ = path;
    return OpenResult::Ok;
}

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
        fd_ = -1;
    }
}

// Returns the bytes read, which may be fewer than asked, 0 at the end of the file and -1 on an
// error or a closed file.
long File::Read(void* buf, std::size_t size) {
    if (fd_ < 0) return -1;
    while (true) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

bool File::ReadAll(std::string& data) {
    data.clear();
    struct stat st;
    std::size_t size = 0;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size > 0) size = static_cast<std::size_t>(st.st_size);
    // Straight into the string; a file that grew meanwhile is read on.
    std::size_t got = 0;
    // Reading starts at the current position. The spare byte lets the end be noticed without
    // growing: for 100 bytes the buffer has 101, the first read can fill 100, and the next asks
    // for 1 and gets 0.
    data.resize(size + 1);
    while (true) {
        // Reached when the file is longer than fstat said, as with files under /proc that report
        // size 0.
        if (got == data.size()) data.resize(data.size() + 65536);
        const long n = Read(&data[got], data.size() - got);
        if (n < 0) {
            data.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return true;
}

bool File::Write(const void* data, std::size_t size) {
    return fd_ >= 0 && WriteAllFd(fd_, data, size);
}

// The file position does not move, so without O_APPEND a write after shortening goes to the old
// position unless Seek is called.
bool File::Truncate(std::int64_t size) { return fd_ >= 0 && ::ftruncate(fd_, size) == 0; }

OpenResult File::TruncateLocked() {
    if (fd_ < 0) return OpenResult::Error;
    // Meant for a descriptor without a lock of its own, as AppendShared gives: the lock is taken
    // only for the emptying and given back at the end. Busy means another opening holds a lock,
    // and the file is then untouched.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? OpenResult::Busy : OpenResult::Error;
    }
    // The file is emptied through a descriptor of its own, closed at once. A
    // filesystem that writes a file emptied to zero length out to the disk
    // when it is next closed (ext4 guards replace-by-truncate so) then does
    // so here, while the file is empty, instead of when this descriptor is
    // closed after all the new text is written: that close would wait for
    // the whole write, and the next emptying for its end. The text written
    // through this descriptor reaches the disk as every append does.
    bool ok;
    // The path under /proc reaches the very file that is open, even if it was renamed. Closing
    // this second descriptor leaves the lock in place, as that belongs to fd_. If it cannot be
    // opened, the file is emptied through fd_.
    const int own = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_WRONLY | O_CLOEXEC);
    if (own >= 0) {
        ok = ::ftruncate(own, 0) == 0;
        ::close(own);
    } else {
        ok = ::ftruncate(fd_, 0) == 0;
    }
    ::flock(fd_, LOCK_UN);
    return ok ? OpenResult::Ok : OpenResult::Error;
}

bool File::Seek(std::int64_t offset) {
    return fd_ >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset;
}

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

namespace {
// True when `disk` names the file open on `fd`.
bool SameFile(int fd, const std::string& disk) {
    struct stat a, b;
    // Device and inode number together identify a file. A path that no longer exists gives false.
    return ::fstat(fd, &a) == 0 && ::stat(disk.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

OpenResult OpenFailure(const std::string& path, int e, std::string* err) {
    SetErr(err, "cannot create the lock file", path, e);
    if (e == ENOENT || e == ENOTDIR) return OpenResult::NotFound;
    if (e == EACCES || e == EPERM || e == EROFS || e == EISDIR) return OpenResult::Denied;
    return OpenResult::Error;
}
}  // namespace

OpenResult File::TryLockFile(const std::string& path, std::string* err) {
    Close();
    std::string disk;
    if (!Disk(path, disk, err)) return OpenResult::Error;
    // A few rounds only for a holder that removes the file while we open it.
    for (int round = 0; round < 16; ++round) {
        // O_EXCL lets only one process create the file; the others open the one that is there. A
        // file left by a process that ended is no obstacle, because its flock went with it and can
        // be taken again.
        int fd = ::open(disk.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return OpenFailure(path, errno, err);
            // Read only: the lock is the flock, and a lock file another
            // user of the folder's group made is then taken as well.
            fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                // The file was there for the first open and gone for the second, so the next round
                // tries to create it.
                if (errno == ENOENT) continue;  // released meanwhile
                return OpenFailure(path, errno, err);
            }
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) {
                if (err) *err = "locked by another process: " + path;
                return OpenResult::Busy;
            }
            SetErr(err, "cannot lock", path, e);
            return OpenResult::Error;
        }
        // The lock counts only on the file the path still names: a holder
        // removes it while locked, so a file we locked after that is gone.
        if (SameFile(fd, disk)) {
            fd_ = fd;
            path_ = path;
            return OpenResult::Ok;
        }
        ::close(fd);
    }
    // Sixteen rounds without a result mean that others keep taking and removing the file, which
    // counts as busy.
    if (err) *err = "locked by another process: " + path;
    return OpenResult::Busy;
}

// Removes the file while its lock is still held. After an earlier Close another process could lock
// it and then lose it to this deletion. A path that now names a different file is left alone.
bool File::ReleaseLockFile(std::string* err) {
    if (fd_ < 0) return true;
    bool ok = true;
    std::string disk;
    if (!Disk(path_, disk, err)) {
        ok = false;
    } else if (SameFile(fd_, disk) && ::unlink(disk.c_str()) != 0) {
        SetErr(err, "cannot delete", path_, errno);
        ok = false;
    }
    // The lock is released even when the file could not be deleted; a later TryLockFile can take
    // over the file left behind.
    Close();
    return ok;
}

bool WaitLockFileGone(const std::string& path, int timeoutMs) {
    std::string disk;
    const int fd = Disk(path, disk, nullptr) ? ::inotify_init1(IN_CLOEXEC) : -1;
    // The link count changes when the holder removes the file.
    const int watch =
        fd < 0 ? -1 : ::inotify_add_watch(fd, disk.c_str(), IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
    if (watch < 0) {
        const int e = errno;
        if (fd >= 0) ::close(fd);
        // The file was gone before the watch was set, so there is nothing to wait for.
        if (fd >= 0 && e == ENOENT) return true;
        // Without a watch the removal cannot be noticed, so the whole time is waited out. A caller
        // that tries in a loop then still pauses between its attempts.
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return false;
    }
    struct pollfd p = {fd, POLLIN, 0};
    // Any event ends the wait, a change of the file's permissions or times included. True is
    // therefore only a hint to call TryLockFile again, which decides who gets the lock. A timeout
    // gives false.
    const bool gone = ::poll(&p, 1, timeoutMs) > 0;
    ::close(fd);
    return gone;
}

}  // namespace pfs
