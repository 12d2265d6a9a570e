/*
 * Starts programs by two routes. A command line is checked for length, split at blanks and handed
 * to the argument-vector ExecProcess, which does the spawning; both ExecProgram forms end there
 * too, without a handle. ShellOpenFile spawns xdg-open itself, since it has to wait for the exit
 * code to know the result. Failures come back as false after a line to gSink, the one sink for the
 * whole process that SetExecLogSink replaces.
 */
#include "shared/core/Launcher.h"

#include <cctype>
#include <cstdio>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/core/LogSink.h"

namespace {

TLogSink gSink;

void Log(const std::string& line) { gSink.Write(line); }

// How long ShellOpenFile waits for the opener's answer.
constexpr int kShellOpenWaitMs = 3000;

// Empty parts are dropped, so "ArgvReport a b  c" gives four parts and a line of blanks alone
// gives none, which ExecProcess then refuses as empty.
std::vector<std::string> SplitAtBlanks(const std::string& line) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Only `text` is lowered before comparing, so `prefix` must be given in lower case.
bool StartsWithCI(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// True when the text begins with a URL scheme ("name:").
bool HasScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

void SetExecLogSink(std::function<void(const std::string&)> sink) { gSink.Set(std::move(sink)); }

bool ExecProcess(bool show, const std::vector<std::string>& argv, pproc::Process* process,
                 int& exitCode, const pproc::SpawnOptions& options) {
    (void)show;
    exitCode = pproc::kStillRunning;
    std::string err;
    if (!pproc::Spawn(argv, options, process, &err)) {
        Log(".ExecProcess ERROR " + err);
        return false;
    }
    // Without a handle exitCode stays kStillRunning, even for a program that has already ended.
    if (process) process->TryWait(exitCode);
    return true;
}

bool ExecProcess(bool show, const std::string& commandLine, pproc::Process* process, int& exitCode) {
    exitCode = pproc::kStillRunning;
    // Released before the checks, so that after a refusal the handle does not still refer to an
    // earlier program.
    if (process) process->Release();
    if (commandLine.size() >= kMaxCommandLine) {
        char buf[96];
        std::snprintf(buf, sizeof buf, ".ExecProcess ERROR コマンドラインが長すぎます (%zu バイト): ",
                      commandLine.size());
        Log(buf + commandLine);
        return false;
    }
    const std::vector<std::string> argv = SplitAtBlanks(commandLine);
    if (argv.empty()) {
        Log(".ExecProcess ERROR コマンドラインが空です");
        return false;
    }
    return ExecProcess(show, argv, process, exitCode);
}

bool ExecProgram(const std::string& program, const std::string& parameters) {
    int code;
    // With empty parameters the joining blank is dropped again by the split, but it counts towards
    // the length limit.
    return ExecProcess(true, program + " " + parameters, nullptr, code);
}

bool ExecProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int code;
    return ExecProcess(true, argv, nullptr, code);
}

bool ShellOpenFile(const std::string& fileOrUrl) {
    std::string target = fileOrUrl;
    if (target.empty()) {
        Log(".ShellOpenFile ERROR 開くものがありません");
        return false;
    }
    const bool url = StartsWithCI(target, "http://") || StartsWithCI(target, "https://") ||
                     StartsWithCI(target, "mailto:") || StartsWithCI(target, "file:");
    if (!url) {
        // An absolute path skips this test; a relative name such as "a:b" is refused as an address
        // even if such a file exists.
        if (target[0] != '/' && HasScheme(target)) {
            Log(".ShellOpenFile ERROR 開けないアドレスです: " + target);
            return false;
        }
        if (!pfs::Exists(target)) {
            Log(".ShellOpenFile ERROR ファイルがありません: " + target);
            return false;
        }
        // A relative name must not be read as an option of the opener.
        if (target[0] != '/') target = "./" + target;
    }
    pproc::Process opener;
    std::string err;
    if (!pproc::Spawn({"xdg-open", target}, {}, &opener, &err)) {
        Log(".ShellOpenFile ERROR " + err);
        return false;
    }
    int code = 0;
    if (!opener.Wait(kShellOpenWaitMs, code)) return true;  // still busy: started
    if (code != 0) {
        Log(".ShellOpenFile ERROR xdg-open " + std::to_string(code) + ": " + fileOrUrl);
        return false;
    }
    return true;
}
