#pragma once
// The one launcher of the system: sibling programs, the outside indexer,
// scripts and browsers are started here, and documents, pages and mail
// addresses are opened with the program the desktop associates with them.
// Nothing waits for the started program unless its caller asks for the
// process handle and waits on it.
//
// The command line form: the program name and its arguments joined by single
// blanks, without quotes; it is split at blanks (and tabs), so a name "a b"
// is the program "a" with the argument "b". A command line of kMaxCommandLine
// bytes or more is refused, never cut. The argument-vector form is for
// arguments that come from outside (a keyword with blanks stays one
// argument). Programs are looked for in the folder of the running program,
// then in PATH, never in the current folder; arguments leave as UTF-8.
//
// `show` (window shown or hidden) has no effect here: a started program
// decides about its own windows.
#include <functional>
#include <string>
#include <vector>

#include "platform/process/Process.h"

// Command lines must stay below this many bytes.
constexpr std::size_t kMaxCommandLine = 255;

// Starts the command line. With `process`, the caller can wait on the
// started program through it; with nullptr nobody waits (the program is
// reaped when it ends). exitCode := the program's exit code when it has
// already ended, else pproc::kStillRunning. False, with a log line, when the
// line is empty or too long or the program cannot be started.
bool ExecProcess(bool show, const std::string& commandLine, pproc::Process* process, int& exitCode);

// The same for an argument vector (argv[0] the program), with an optional
// working folder, environment and standard output file (pproc::SpawnOptions).
bool ExecProcess(bool show, const std::vector<std::string>& argv, pproc::Process* process,
                 int& exitCode, const pproc::SpawnOptions& options = {});

// ExecProcess of the command line "%s %s" (program, one blank, parameters),
// without waiting; true when started.
bool ExecProgram(const std::string& program, const std::string& parameters);
// The program with each argument as given; true when started.
bool ExecProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens an http or https address, a "mailto:" address, a "file:" address or
// a local file or folder with the desktop's associated program (xdg-open).
// True when the opener reports success, or is still busy after a short wait
// (it is then left running). False, with a log line, for any other kind of
// address, a local file that does not exist, or an opener that fails.
bool ShellOpenFile(const std::string& fileOrUrl);

// Where the launcher's lines go; the default writes them to standard error.
void SetExecLogSink(std::function<void(const std::string&)> sink);
