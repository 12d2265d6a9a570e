#pragma once
// Starting other programs. A program is started from an argument vector with
// posix_spawn, never through a shell; texts given to this layer are Shift_JIS
// (CP932) and leave the program as UTF-8. A program name without "/" is
// looked for in the folder of the running program, then in the folders of
// PATH; the current folder is never searched. Nothing here throws; failures
// return false with a message in `err`.
//
// A started program is a child of the caller, reaped through its handle, or,
// when nobody waits for it (no handle, or the handle let go first), by a
// thread that waits for that one program. Nothing here calls waitpid(-1): a
// program nobody waits for leaves no zombie behind, and a caller that waits
// always gets the exit code of its own program.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pproc {

// The exit code reported for a program that is still running.
constexpr int kStillRunning = 259;

struct SpawnOptions {
    // The program's working folder (CP932); empty: the caller's.
    std::string workDir;
    // When set, the program's whole environment ("NAME=value" texts, CP932);
    // otherwise it gets the caller's environment.
    bool replaceEnv = false;
    std::vector<std::string> env;
    // The program's standard output (error) goes to this file (a path, CP932;
    // a relative one from the caller's working folder), created or emptied,
    // mode 0600, such as "/dev/null"; empty: the caller's.
    std::string stdoutFile, stderrFile;
    // The program reads its standard input from /dev/null instead of the
    // caller's.
    bool nullInput = false;
    // The program reads its standard input from this file (a path, CP932)
    // instead; it wins over nullInput.
    std::string stdinFile;
    // The arguments after the program name leave as the bytes given, not
    // converted from CP932 (a keyword already in the peer's own encoding, a
    // path already in its on-disk form).
    bool argsAsBytes = false;
};

// A started program that can be waited for. Move-only; letting a handle go
// without waiting leaves the program running (and reaped when it ends).
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& o) noexcept;
    Process& operator=(Process&& o) noexcept;

    // True while the handle holds a started program (ended or not).
    bool Valid() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits up to `timeoutMs` milliseconds (negative: without a bound) for the
    // program to end. True when it has ended, with its exit code (a program
    // ended by a signal gives 128 + the signal number); false when it is
    // still running after the bound (exitCode := kStillRunning) or the handle
    // holds nothing.
    bool Wait(int timeoutMs, int& exitCode);
    // Wait(0, ...): the state at once.
    bool TryWait(int& exitCode) { return Wait(0, exitCode); }
    bool Ended() const { return ended_; }

    // Sends the signal (default SIGTERM) to a program that has not ended.
    // False when it has already ended or the handle holds nothing.
    bool Kill(int signal = 15);

    // Lets go of the program without waiting for it.
    void Release();

private:
    friend bool Spawn(const std::vector<std::string>&, const SpawnOptions&, Process*, std::string*);
    pid_t pid_ = -1;
    int fd_ = -1;          // pidfd of the program; -1 where the system has none
    bool ended_ = false;
    int exitCode_ = kStillRunning;
};

// The full path of a program: a name holding "/" is taken as it is (it must
// name an executable file); a bare name is looked for in the folder of the
// running program, then in each absolute folder of PATH. False, with a
// message, when nothing executable is found.
bool FindProgram(const std::string& name, std::string& path, std::string* err = nullptr);

// Starts argv[0] (found by FindProgram) with the arguments argv[1..]. The
// program gets standard input, output (or opt.stdoutFile) and error of the
// caller and no other open file, default signal handling and an empty
// signal mask. With `proc`
// the program can be waited for through it; with nullptr nobody waits.
// False, with a message, when the argument vector is empty, a text has no
// UTF-8 form, the program is not found or cannot be started (its working
// folder or standard output file included).
bool Spawn(const std::vector<std::string>& argv, const SpawnOptions& opt, Process* proc,
           std::string* err = nullptr);

// Waits up to `timeoutMs` milliseconds for the program to end, calling
// `idle` (when set) about every `pollMs` milliseconds meanwhile (a window
// lets its pending messages run there). True when it ended, with its exit
// code; at the bound the program is stopped (SIGTERM, SIGKILL after 5 s),
// reaped, and the result is false.
bool WaitOrStop(Process& proc, int timeoutMs, int pollMs, const std::function<void()>& idle, int& exitCode);

}  // namespace pproc
