/*
 * Runs the index builder and the searcher as child processes and turns each outcome into a Result
 * and a message. MakeIndex and Search both build the command twice: once with the bytes the
 * program gets, once in the form shown in messages. Run then starts it with a fixed locale, waits
 * within the bound and words the failure. Program output travels through scratch files, which have
 * to outlive the run and the reading after it, and which go when the call returns.
 */
#include "platform/namazu/Namazu.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespace, where it
// would name a different variable.
extern char** environ;

namespace nmz {
namespace {

// The caller's environment without its locale choices, and LANG=ja_JP.eucJP.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // LC_ALL and the other LC_ variables win over LANG, so a caller's LC_ALL=C.UTF-8 would
        // undo the setting added at the end.
        if (name == "LANG" || name == "LANGUAGE" || name.compare(0, 3, "LC_") == 0) continue;
        std::string value;
        // An entry that cannot be converted is left out; the run goes on without that variable.
        if (enc::FromUtf8(entry, value)) env.push_back(value);
    }
    env.push_back("LANG=ja_JP.eucJP");
    return env;
}

// A file for a program's output, removed with this object.
class Scratch {
public:
    Scratch() {
        const char* t = std::getenv("TMPDIR");
        // A TMPDIR that is unset, empty or relative is passed over for /tmp.
        std::string tmpl = std::string(t && *t == '/' ? t : "/tmp") + "/kel-nmz-XXXXXX";
        // mkstemp writes the final name over the X's and creates the file, so the name is taken
        // from here on; the descriptor itself is not needed.
        const int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            close(fd);
            // The on-disk name is kept before the conversion, so the destructor removes the file
            // even when FromDisk fails and ok() stays false.
            disk_ = tmpl;
            ok_ = pfs::FromDisk(tmpl, path_);
        }
    }
    ~Scratch() {
        if (!disk_.empty()) unlink(disk_.c_str());
    }
    // A copy would remove the same file a second time, or while the other object still uses it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    bool ok_ = false;
    std::string disk_, path_;
};

// For display only: nothing is quoted, so an argument with a blank cannot be told from two.
std::string Joined(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    return line;
}

// Starts argv (arguments already in the bytes the program gets) and waits
// for it within the bound.
Result Run(const RunOptions& opt, const std::vector<std::string>& argv, const std::string& shown,
           const std::string& outFile, const std::string& errFile, std::string& message) {
    pproc::SpawnOptions so;
    so.replaceEnv = true;
    so.env = ChildEnvironment();
    so.argsAsBytes = true;
    so.nullInput = true;
    so.stdoutFile = outFile.empty() ? "/dev/null" : outFile;
    so.stderrFile = errFile;
    pproc::Process proc;
    std::string err;
    if (!pproc::Spawn(argv, so, &proc, &err)) {
        message = "Cannot Execute :" + shown + " (" + err + ")";
        return Result::CannotStart;
    }
    const auto start = std::chrono::steady_clock::now();
    std::function<void()> idle;
    if (opt.pump) {
        idle = [&] {
            // Whole seconds, rounded down: the pump still gets 1 at 1999 ms.
            const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
            opt.pump(static_cast<int>(s.count()));
        };
    }
    int code = 0;
    if (!pproc::WaitOrStop(proc, opt.limitMs, opt.sliceMs, idle, code)) {
        // Rounded up, so a bound below one second does not read as 0: 300 ms gives (300 + 999) /
        // 1000 = 1.
        message = "Cannot Execute :" + shown + " (stopped after " + std::to_string((opt.limitMs + 999) / 1000) + " s)";
        return Result::TimedOut;
    }
    if (code != 0) {
        message = "Cannot Execute :" + shown + " (status " + std::to_string(code) + ")";
        std::string text;
        // Only the last line of the error output joins the message. Line ends are cut first, since
        // otherwise the text after the last one would be empty: "a\nb\n" gives "b".
        if (!errFile.empty() && pfs::ReadFile(errFile, text) && !text.empty()) {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            const std::size_t nl = text.rfind('\n');
            message += " " + enc::FromUtf8Lossy(nl == std::string::npos ? text : text.substr(nl + 1));
        }
        return Result::Failed;
    }
    message.clear();
    return Result::Ok;
}

bool DiskArg(const std::string& text, std::string& disk, const std::string& shown, std::string& message) {
    std::string err;
    if (pfs::ToDisk(text, disk, &err)) return true;
    message = "Cannot Execute :" + shown + " (" + err + ")";
    return false;
}

}  // namespace

std::string ProgramPath(const std::string& namazuDir, const std::string& name) {
    if (!namazuDir.empty()) {
        std::string dir = namazuDir;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        // Trailing slashes are gone by now, so "/usr/" gives /usr/bin/<name>; a lone "/" is kept
        // as the root.
        const std::string path = dir + "/bin/" + name;
        std::string found;
        if (pfs::IsFile(path) && pproc::FindProgram(path, found)) return path;
    }
    return name;
}

Result MakeIndex(const RunOptions& opt, bool fromList, const std::string& source, const std::string& indexDir,
                 std::string& commandLine, std::string& message) {
    const std::string program = ProgramPath(opt.namazuDir, "mknmz");
    std::vector<std::string> shown{program};
    if (fromList) shown.push_back("-F");
    shown.insert(shown.end(), {source, "-O", indexDir});
    commandLine = Joined(shown);
    std::vector<std::string> argv = shown;
    // The source sits at 2 after "-F" and at 1 without it. The index folder follows two places
    // later, behind "-O": at 4 or 3.
    const std::size_t src = fromList ? 2 : 1;
    // The command line is already set, so the caller has it even when a path cannot be converted.
    if (!DiskArg(source, argv[src], commandLine, message) ||
        !DiskArg(indexDir, argv[src + 2], commandLine, message))
        return Result::CannotStart;
    Scratch errors;
    // The builder's standard output is dropped. Without a scratch file the run still takes place,
    // and a failure then shows the status alone.
    return Run(opt, argv, commandLine, std::string(), errors.ok() ? errors.path() : std::string(), message);
}

Result Search(const RunOptions& opt, const std::vector<std::string>& options,
              const std::vector<std::string>& keywords, std::string& output, std::string& message) {
    output.clear();
    std::vector<std::string> argv{ProgramPath(opt.namazuDir, "namazu")};
    std::vector<std::string> shown = argv;
    for (const std::string& o : options) {
        std::string u, err;
        if (!enc::ToUtf8(o, u, &err)) {
            message = "Cannot Execute :" + Joined(shown) + " " + o + " (" + err + ")";
            return Result::CannotStart;
        }
        argv.push_back(u);
        shown.push_back(o);
    }
    argv.push_back("--");
    shown.push_back("--");
    argv.insert(argv.end(), keywords.begin(), keywords.end());
    // Keywords are bytes in another encoding than the message, so each one is shown as a
    // placeholder.
    shown.insert(shown.end(), keywords.size(), "<keyword>");
    Scratch out, errors;
    // Unlike the error file, this one is required, because the result is read from it.
    if (!out.ok()) {
        message = "Cannot Execute :" + Joined(shown) + " (no file for its output)";
        return Result::CannotStart;
    }
    const Result r = Run(opt, argv, Joined(shown), out.path(), errors.ok() ? errors.path() : std::string(), message);
    // After any other result the output stays empty, as cleared at the start.
    if (r == Result::Ok) pfs::ReadFile(out.path(), output);
    return r;
}

}  // namespace nmz
