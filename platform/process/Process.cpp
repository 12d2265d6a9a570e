#include "platform/process/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"

extern char** environ;

namespace pproc {

namespace {

void SetErr(std::string* err, const std::string& msg) {
    if (err) *err = msg;
}

// What the reaping helper sends through the status pipe.
struct StartReport {
    int error;  // errno of the start, 0 when the program runs
    pid_t pid;
};

bool IsExecutableFile(const std::string& disk) {
    struct stat st;
    if (stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return access(disk.c_str(), X_OK) == 0;
}

// Closes every descriptor from 3 up except `keep`. Runs in a forked child:
// only system calls.
void CloseOthers(int keep) {
    if (keep > 3) close_range(3, static_cast<unsigned>(keep) - 1, 0);
    if (close_range(static_cast<unsigned>(keep) + 1, ~0U, 0) == 0) return;
    long max = sysconf(_SC_OPEN_MAX);
    if (max < 0 || max > 65536) max = 65536;
    for (int fd = keep + 1; fd < max; ++fd) close(fd);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void ResetSignals() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &sa, nullptr);
    sa.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &sa, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

long long NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// ---- Process ---------------------------------------------------------------

Process::~Process() { Release(); }

Process::Process(Process&& o) noexcept
    : pid_(o.pid_), fd_(o.fd_), ended_(o.ended_), exitCode_(o.exitCode_) {
    o.pid_ = -1;
    o.fd_ = -1;
    o.ended_ = false;
    o.exitCode_ = kStillRunning;
}

Process& Process::operator=(Process&& o) noexcept {
    if (this != &o) {
        Release();
        pid_ = o.pid_;
        fd_ = o.fd_;
        ended_ = o.ended_;
        exitCode_ = o.exitCode_;
        o.pid_ = -1;
        o.fd_ = -1;
        o.ended_ = false;
        o.exitCode_ = kStillRunning;
    }
    return *this;
}

void Process::Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    pid_ = -1;
    ended_ = false;
    exitCode_ = kStillRunning;
}

bool Process::Wait(int timeoutMs, int& exitCode) {
    exitCode = kStillRunning;
    if (pid_ <= 0) return false;
    if (ended_) {
        exitCode = exitCode_;
        return true;
    }
    const long long deadline = timeoutMs < 0 ? 0 : NowMs() + timeoutMs;
    for (;;) {
        int left = -1;
        if (timeoutMs >= 0) {
            long long rest = deadline - NowMs();
            left = rest < 0 ? 0 : static_cast<int>(rest);
        }
        struct pollfd pfd = {fd_, POLLIN, 0};
        int n = poll(&pfd, 1, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;  // still running after the bound
        int status = 0;
        ended_ = true;
        // A helper that vanished without a report leaves no exit code.
        exitCode_ = ReadAll(fd_, &status, sizeof status) ? ExitCodeOf(status) : -1;
        close(fd_);
        fd_ = -1;
        exitCode = exitCode_;
        return true;
    }
}

bool Process::Kill(int signal) {
    int code;
    if (pid_ <= 0 || TryWait(code)) return false;
    return kill(pid_, signal) == 0;
}

// ---- Finding and starting ------------------------------------------------------

bool FindProgram(const std::string& name, std::string& path, std::string* err) {
    path.clear();
    if (name.empty()) {
        SetErr(err, "no program name");
        return false;
    }
    std::string diskName;
    if (!pfs::ToDisk(name, diskName, err)) return false;
    std::vector<std::string> candidates;
    if (diskName.find('/') != std::string::npos) {
        candidates.push_back(diskName);
    } else {
        std::string ownDir;
        if (pfs::ToDisk(pfs::ProgramDir(), ownDir) && !ownDir.empty())
            candidates.push_back(ownDir + "/" + diskName);
        const char* env = std::getenv("PATH");
        std::string list = env ? env : "/bin:/usr/bin";
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string dir = list.substr(start, end - start);
            // Relative entries (empty, ".") would search the current folder.
            if (!dir.empty() && dir[0] == '/') {
                while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
                candidates.push_back(dir == "/" ? "/" + diskName : dir + "/" + diskName);
            }
            start = end + 1;
        }
    }
    for (const std::string& c : candidates) {
        if (IsExecutableFile(c)) {
            if (!pfs::FromDisk(c, path, err)) return false;
            return true;
        }
    }
    SetErr(err, "program not found: " + name);
    return false;
}

bool Spawn(const std::vector<std::string>& argv, const SpawnOptions& opt, Process* proc,
           std::string* err) {
    if (proc) proc->Release();
    if (argv.empty() || argv[0].empty()) {
        SetErr(err, "no program name");
        return false;
    }
    std::string program, diskProgram;
    if (!FindProgram(argv[0], program, err)) return false;
    if (!pfs::ToDisk(program, diskProgram, err)) return false;

    // Everything the forked helper needs is prepared here: after fork it
    // makes system calls only.
    std::vector<std::string> args(argv.size());
    for (size_t i = 0; i < argv.size(); ++i) {
        std::string e;
        if (!enc::ToUtf8(argv[i], args[i], &e)) {
            SetErr(err, "argument " + std::to_string(i) + " has no UTF-8 form: " + e);
            return false;
        }
    }
    std::vector<char*> cargs;
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    std::vector<std::string> envs;
    std::vector<char*> cenv;
    char** envp = environ;
    if (opt.replaceEnv) {
        envs.resize(opt.env.size());
        for (size_t i = 0; i < opt.env.size(); ++i) {
            std::string e;
            if (!enc::ToUtf8(opt.env[i], envs[i], &e) || envs[i].find('=') == std::string::npos) {
                SetErr(err, "environment value is not NAME=value text: " + opt.env[i]);
                return false;
            }
        }
        for (std::string& e : envs) cenv.push_back(e.data());
        cenv.push_back(nullptr);
        envp = cenv.data();
    }

    std::string diskDir;
    if (!opt.workDir.empty()) {
        if (!pfs::IsDir(opt.workDir)) {
            SetErr(err, "working folder not found: " + opt.workDir);
            return false;
        }
        if (!pfs::ToDisk(opt.workDir, diskDir, err)) return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    if (!diskDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, diskDir.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto cleanup = [&]() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    };

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        SetErr(err, std::string("pipe: ") + std::strerror(errno));
        cleanup();
        return false;
    }
    // Keep the pipe above the standard descriptors, whatever the caller closed.
    for (int& fd : fds) {
        if (fd < 3) {
            int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
            close(fd);
            fd = moved;
        }
    }
    if (fds[0] < 0 || fds[1] < 0) {
        SetErr(err, std::string("pipe: ") + std::strerror(errno));
        if (fds[0] >= 0) close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
        cleanup();
        return false;
    }

    const bool waitable = proc != nullptr;
    pid_t first = fork();
    if (first < 0) {
        SetErr(err, std::string("fork: ") + std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        cleanup();
        return false;
    }
    if (first == 0) {
        // The first child only makes the helper an orphan and ends, so the
        // caller reaps it at once and never has another child to reap.
        const int out = fds[1];
        CloseOthers(out);
        ResetSignals();
        if (waitable) {
            pid_t helper = fork();
            if (helper != 0) _exit(helper < 0 ? 1 : 0);
        }
        StartReport rep{0, -1};
        pid_t child = -1;
        int rc = posix_spawn(&child, diskProgram.c_str(), &actions, &attr, cargs.data(), envp);
        rep.error = rc;
        rep.pid = rc == 0 ? child : -1;
        WriteAll(out, &rep, sizeof rep);
        if (rc != 0 || !waitable) _exit(0);
        // The helper waits for its one child and reports how it ended.
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) {
                status = 0xFF00;  // exit code 255
                break;
            }
        }
        WriteAll(out, &status, sizeof status);
        _exit(0);
    }

    close(fds[1]);
    cleanup();
    int st;
    while (waitpid(first, &st, 0) < 0 && errno == EINTR) {
    }
    StartReport rep{0, -1};
    if (!ReadAll(fds[0], &rep, sizeof rep)) {
        SetErr(err, "cannot start " + program);
        close(fds[0]);
        return false;
    }
    if (rep.error != 0) {
        SetErr(err, "cannot start " + program + ": " + std::strerror(rep.error));
        close(fds[0]);
        return false;
    }
    if (waitable) {
        proc->pid_ = rep.pid;
        proc->fd_ = fds[0];
        proc->ended_ = false;
        proc->exitCode_ = kStillRunning;
    } else {
        close(fds[0]);
    }
    return true;
}

}  // namespace pproc
