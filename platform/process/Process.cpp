/*
 * Finds programs, starts them with posix_spawn and waits for them. Spawn resolves the name through
 * FindProgram, prepares arguments, environment and streams, and hands the child to a Process,
 * which owns its pid and, where the kernel gives one, a pidfd. Wait collects the exit code once
 * and keeps it; from then on ended_ bars further use of the pid, which the kernel may give to
 * another process. Release lets a running child go on without its owner, while WaitOrStop ends one
 * that takes too long.
 */
#include "platform/process/Process.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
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

// The check for a regular file is needed because folders carry the execute bit too. stat follows
// links, so a link to a program counts.
bool IsExecutableFile(const std::string& disk) {
    struct stat st;
    if (stat(disk.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return access(disk.c_str(), X_OK) == 0;
}

// A death by signal is reported as shells do it: signal 9 gives 137 and signal 15 gives 143.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// The monotonic clock keeps time-outs right when the system time is changed.
long long NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

// ---- Process ---------------------------------------------------------------

Process::~Process() { Release(); }

// The source is emptied, so pid and descriptor have one owner and its destructor has nothing left
// to release.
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

// Gives up the child without ending it and leaves the object empty, ready for reuse.
void Process::Release() {
    if (pid_ > 0 && !ended_) {
        // The thread may outlive this object, so it gets copies and not the members.
        const pid_t pid = pid_;
        const int fd = fd_;
        int status;
        if (waitpid(pid, &status, WNOHANG) == 0) {
            // Still running: one thread waits for it so it leaves no zombie.
            try {
                std::thread([pid, fd] {
                    int st;
                    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
                    }
                    if (fd >= 0) close(fd);
                }).detach();
                // The thread closes the descriptor now. This line is reached only when the thread
                // was started; otherwise fd_ keeps its value and is closed below.
                fd_ = -1;
            } catch (...) {
                // No thread to be had: the zombie stays until this process ends.
            }
        }
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    pid_ = -1;
    ended_ = false;
    exitCode_ = kStillRunning;
}

// True once the child has ended, and again on later calls from the stored code, because waitpid
// yields a status only once. A negative time-out waits without limit, 0 only looks. On false
// exitCode is kStillRunning.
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
            // Worked out anew in each round, so signals that interrupt the wait do not lengthen
            // it.
            long long rest = deadline - NowMs();
            left = rest < 0 ? 0 : static_cast<int>(rest);
        }
        int status = 0;
        pid_t got;
        if (fd_ >= 0) {
            // A pidfd becomes readable when its process ends, so the waitpid after it does not
            // block.
            struct pollfd pfd = {fd_, POLLIN, 0};
            const int n = poll(&pfd, 1, left);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return false;  // still running after the bound
            got = waitpid(pid_, &status, 0);
        } else {
            // Without a pidfd the child is asked every 2 ms until the time is up; with a time-out
            // of 0 it is asked once.
            got = waitpid(pid_, &status, WNOHANG);
            if (got == 0) {
                if (left == 0) return false;
                struct timespec pause = {0, 2000000};
                nanosleep(&pause, nullptr);
                continue;
            }
        }
        if (got < 0 && errno == EINTR) continue;
        ended_ = true;
        // Reaped by someone else (SIGCHLD ignored): no exit code to be had.
        exitCode_ = got == pid_ ? ExitCodeOf(status) : -1;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        exitCode = exitCode_;
        return true;
    }
}

bool Process::Kill(int signal) {
    int code;
    // Asks first whether the child has ended. One not yet collected keeps its pid, so the signal
    // cannot reach a stranger that got the same number.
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
    // A name with a slash is taken as a path and not searched for. Other names are looked up in
    // the program's own folder first, then along PATH.
    if (diskName.find('/') != std::string::npos) {
        candidates.push_back(diskName);
    } else {
        std::string ownDir;
        if (pfs::ToDisk(pfs::ProgramDir(), ownDir) && !ownDir.empty())
            candidates.push_back(ownDir + "/" + diskName);
        const char* env = std::getenv("PATH");
        std::string list = env ? env : "/bin:/usr/bin";
        size_t start = 0;
        // With "/bin:/usr/bin", 13 characters long, the rounds start at 0 and 5; the next start is
        // 14 and ends the loop.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string dir = list.substr(start, end - start);
            // Relative entries (empty, ".") would search the current folder.
            if (!dir.empty() && dir[0] == '/') {
                while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
                // The root folder keeps its slash in the loop above, so it is joined without a
                // second one.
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
    // Comes before the checks, so after a failed start proc is empty and does not still hold an
    // earlier child.
    if (proc) proc->Release();
    if (argv.empty() || argv[0].empty()) {
        SetErr(err, "no program name");
        return false;
    }
    std::string program, diskProgram;
    if (!FindProgram(argv[0], program, err)) return false;
    if (!pfs::ToDisk(program, diskProgram, err)) return false;

    std::vector<std::string> args(argv.size());
    for (size_t i = 0; i < argv.size(); ++i) {
        std::string e;
        // The program name is converted even when argsAsBytes is set; only the arguments after it
        // may pass as raw bytes.
        if (i > 0 && opt.argsAsBytes) {
            args[i] = argv[i];
        } else if (!enc::ToUtf8(argv[i], args[i], &e)) {
            SetErr(err, "argument " + std::to_string(i) + " has no UTF-8 form: " + e);
            return false;
        }
    }
    std::vector<char*> cargs;
    // These pointers lead into args, which must not change until posix_spawn has returned. The
    // same holds for envs below.
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    std::vector<std::string> envs;
    std::vector<char*> cenv;
    char** envp = environ;
    // With replaceEnv and an empty list the child gets no variables at all; without replaceEnv it
    // inherits ours.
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

    std::string diskDir, diskOut, diskErr;
    if (!opt.workDir.empty()) {
        // Checked here so that the message names the folder; a failed change of folder in the
        // child would come back only as an error number.
        if (!pfs::IsDir(opt.workDir)) {
            SetErr(err, "working folder not found: " + opt.workDir);
            return false;
        }
        if (!pfs::ToDisk(opt.workDir, diskDir, err)) return false;
    }
    std::string diskIn;
    if (!opt.stdinFile.empty() && !pfs::ToDisk(opt.stdinFile, diskIn, err)) return false;
    if (!opt.stdoutFile.empty() && !pfs::ToDisk(opt.stdoutFile, diskOut, err)) return false;
    if (!opt.stderrFile.empty() && !pfs::ToDisk(opt.stderrFile, diskErr, err)) return false;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked or ignored signal stays so across exec. The child therefore starts with an empty
    // mask and default actions, and the 15 that WaitOrStop sends is not held back by our settings.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The file actions run in the child in this order; a failing one fails
    // posix_spawn with its error.
    // The streams are opened before the change of folder, so relative names
    // are the caller's.
    int rc = 0;
    // Names the action being added, for the message when the preparation fails.
    std::string step;
    if (!diskIn.empty()) {
        step = "standard input " + opt.stdinFile;
        rc = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, diskIn.c_str(), O_RDONLY, 0);
    } else if (opt.nullInput) {
        step = "standard input /dev/null";
        // With neither an input file nor nullInput the child shares our standard input.
        rc = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    // An existing output file is emptied; a new one gets mode 0600, for its owner alone.
    const int outFlags = O_WRONLY | O_CREAT | O_TRUNC;
    if (rc == 0 && !diskOut.empty()) {
        step = "standard output " + opt.stdoutFile;
        rc = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, diskOut.c_str(), outFlags, 0600);
    }
    if (rc == 0 && !diskErr.empty()) {
        step = "standard error " + opt.stderrFile;
        rc = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, diskErr.c_str(), outFlags, 0600);
    }
    if (rc == 0 && !diskDir.empty()) {
        step = "working folder " + opt.workDir;
        // The change happens in the child, so our own current folder and our other threads are not
        // affected.
        rc = posix_spawn_file_actions_addchdir_np(&actions, diskDir.c_str());
    }
    if (rc == 0) {
        step = "closing descriptors";
        // Leaves the child only descriptors 0 to 2, so it does not hold our files, sockets or
        // pipes open.
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    if (rc != 0) {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        SetErr(err, "cannot prepare " + step + ": " + std::strerror(rc));
        return false;
    }

    // The program is our child, started without copying this process; a
    // program nobody waits for is let go at once (see Release).
    pid_t child = -1;
    rc = posix_spawn(&child, diskProgram.c_str(), &actions, &attr, cargs.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        // The error of a failed file action (the working folder, an output
        // file) arrives here like that of the program itself.
        SetErr(err, "cannot start " + program +
                        (opt.stdinFile.empty() ? "" : " (standard input " + opt.stdinFile + ")") +
                        (opt.stdoutFile.empty() ? "" : " (standard output " + opt.stdoutFile + ")") +
                        (opt.stderrFile.empty() ? "" : " (standard error " + opt.stderrFile + ")") +
                        ": " + std::strerror(rc));
        return false;
    }
    Process started;
    started.pid_ = child;
    // The child is not yet collected, so its pid cannot have passed to another process. If the
    // call fails the result is -1, and Wait asks at intervals instead.
    started.fd_ = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (proc) *proc = std::move(started);
    return true;
}

// True when the child ended by itself in time. After a forced end the result is false, yet
// exitCode holds the child's code, for example 143. With idle set, the time is checked between
// waits of pollMs, so the limit can be passed by about one such wait.
bool WaitOrStop(Process& proc, int timeoutMs, int pollMs, const std::function<void()>& idle, int& exitCode) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended;
    while (!(ended = proc.Wait(idle ? pollMs : timeoutMs, exitCode))) {
        // An empty Process makes Wait return at once, so without the first test this would spin
        // until the deadline.
        if (!proc.Valid() || std::chrono::steady_clock::now() >= deadline) break;
        if (idle) idle();
    }
    if (ended || !proc.Valid()) return ended;
    proc.Kill(15);
    // The child has 5 seconds to finish after signal 15. Signal 9 cannot be caught or ignored, so
    // the wait after it has no limit.
    if (!proc.Wait(5000, exitCode)) {
        proc.Kill(9);
        proc.Wait(-1, exitCode);
    }
    return false;
}

}  // namespace pproc
