/*
 * Lists, updates and extracts archives by running an external program and judging its status, its
 * output and the result it leaves. RunLha is the one way to that program: it sends both output
 * streams to scratch files, waits with a time limit and appends what was said to the caller's
 * report. Update and Extract build on List, the first to confirm afterwards that the files are in
 * the archive, the second to check the member paths before anything is written. Names are
 * Shift_JIS inside and UTF-8 in the program's output, so they are converted when a listing is
 * parsed.
 */
#include "platform/lha/Lha.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <unistd.h>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"

namespace plha {

namespace {

// Starts being waited for at the moment. A count rather than a flag, so that a run begun inside
// another's wait does not clear the state of the outer one. It has no lock, so calls must come
// from one thread.
int running = 0;

// Files handed to one start of the program: at most this many, and at most
// this many bytes of names, so the argument vector stays far below the
// system's limit.
constexpr size_t kBatchFiles = 200;
constexpr size_t kBatchBytes = 64 * 1024;

// Ties the count to a scope, so it drops again however the wait is left.
struct Counted {
    Counted() { ++running; }
    ~Counted() { --running; }
};

// The environment of the program: what Java needs from the caller's, and
// LC_ALL=C.UTF-8 so that names on disk and in its output are UTF-8.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    // A variable that is unset or has no Shift_JIS form is left out.
    for (const char* name : {"PATH", "HOME", "TMPDIR", "JAVA_HOME"}) {
        const char* v = std::getenv(name);
        std::string value;
        if (v && enc::FromUtf8(v, value)) env.push_back(std::string(name) + "=" + value);
    }
    if (!std::getenv("PATH")) env.push_back("PATH=/usr/bin:/bin");
    env.push_back("LC_ALL=C.UTF-8");
    return env;
}

std::string Absolute(const std::string& path) {
    // The program may run in another folder, where a relative path would name a different file. In
    // "/w", "a/../x.lzh" becomes "/w/x.lzh". When the current folder cannot be found, the path is
    // returned unchanged.
    if (!path.empty() && path[0] == '/') return pfs::Normalize(path);
    char buf[4096];
    std::string cwd;
    if (!getcwd(buf, sizeof buf) || !pfs::FromDisk(buf, cwd)) return path;
    return pfs::Normalize(pfs::Join(cwd, path));
}

// A scratch folder for the program's two output files, removed with them.
class Scratch {
public:
    Scratch() {
        const char* t = std::getenv("TMPDIR");
        std::string tmpl = std::string(t && *t == '/' ? t : "/tmp") + "/kel-lha-XXXXXX";
        // mkdtemp writes the chosen name over the X's in `tmpl`. If either step fails, ok_ stays
        // false and the destructor removes nothing.
        if (mkdtemp(tmpl.data()) && pfs::FromDisk(tmpl, dir_)) ok_ = true;
    }
    ~Scratch() {
        if (!ok_) return;
        // The files go first, because RemoveDir takes only an empty folder.
        pfs::RemoveFile(Out());
        pfs::RemoveFile(Err());
        pfs::RemoveDir(dir_);
    }
    bool ok() const { return ok_; }
    std::string Out() const { return dir_ + "/out"; }
    std::string Err() const { return dir_ + "/err"; }

private:
    bool ok_ = false;
    std::string dir_;
};

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// The messages with which `lha` (or the Java runtime under it) reports a
// failure while still ending with status 0.
bool FailureMessage(const std::string& out, const std::string& err) {
    for (const std::string* s : {&out, &err}) {
        if (Contains(*s, "Fatal error") || Contains(*s, "Arbitrary directory traversal attempt"))
            return true;
    }
    // These words are sought in the error stream alone: standard output can hold a listing, where
    // a member might well be called "Exception.txt".
    return Contains(err, "SEVERE") || Contains(err, "Exception") || Contains(err, "\tat java.");
}

// One start of the program: `args` after the program name, in `workDir`
// (empty: the caller's folder). `out` keeps its standard output (UTF-8); the
// report gets both streams as Shift_JIS.
Result RunLha(const std::vector<std::string>& args, const std::string& workDir,
              const RunOptions& opt, std::string& out, std::string& report) {
    out.clear();
    // Declared before `proc`, so it is destroyed after it, and the output files are removed on
    // every return.
    Scratch scratch;
    if (!scratch.ok()) {
        report += "LHA: no scratch folder for the program's output\n";
        return Result::CannotStart;
    }
    pproc::SpawnOptions so;
    so.workDir = workDir;
    so.replaceEnv = true;
    so.env = ChildEnvironment();
    so.stdoutFile = scratch.Out();
    so.stderrFile = scratch.Err();
    so.nullInput = true;
    std::vector<std::string> argv{opt.program};
    argv.insert(argv.end(), args.begin(), args.end());

    pproc::Process proc;
    std::string err;
    if (!pproc::Spawn(argv, so, &proc, &err)) {
        report += "LHA: " + err + "\n";
        return Result::CannotStart;
    }
    int code = 0;
    bool ended = false;
    {
        // Counted during the wait alone, which is when opt.idle is handed over; Running() is true
        // for code called from there.
        Counted busy;
        ended = pproc::WaitOrStop(proc, opt.timeoutMs, opt.pollMs, opt.idle, code);
    }
    std::string errText;
    // Read after a timeout too, so the report shows how far the program got.
    pfs::ReadFile(scratch.Out(), out);
    pfs::ReadFile(scratch.Err(), errText);
    // The report may lose characters in conversion; `out` stays as written, since ParseListing
    // needs the exact names.
    report += enc::FromUtf8Lossy(out) + enc::FromUtf8Lossy(errText);
    if (!ended) {
        // Whole seconds, rounded down: 90500 ms is reported as 90 s.
        report += "LHA: stopped after " + std::to_string(opt.timeoutMs / 1000) + " s\n";
        return Result::TimedOut;
    }
    if (code != 0 || FailureMessage(out, errText)) return Result::Failed;
    return Result::Ok;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The name of one listing line: the text after the time stamp "Mmm dd
// yyyyy" or "Mmm dd hh:nn" (month, day, then a year or a time in five
// places). False when the line has no stamp.
bool NameOfListingLine(const std::string& line, std::string& name) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A stamp takes 12 characters and a space follows, so the name starts at p + 13 and the bound
    // leaves it at least one character. In " Jan  5  2024 a.txt" p is 1, d[1] is '5', d[4] to d[7]
    // are "2024", and the name is "a.txt". The first match wins, so a similar text inside a name
    // is not reached.
    for (size_t p = 1; p + 13 < line.size(); ++p) {
        if (line[p - 1] != ' ') continue;
        bool month = false;
        for (const char* m : months) month = month || line.compare(p, 3, m) == 0;
        if (!month || line[p + 3] != ' ') continue;
        const char* d = line.c_str() + p + 4;  // "dd yyyyy " or "dd hh:nn "
        const bool day = (d[0] == ' ' || IsDigit(d[0])) && IsDigit(d[1]) && d[2] == ' ';
        const bool year = (d[3] == ' ' || IsDigit(d[3])) && IsDigit(d[4]) && IsDigit(d[5]) &&
                          IsDigit(d[6]) && IsDigit(d[7]);
        const bool time = IsDigit(d[3]) && IsDigit(d[4]) && d[5] == ':' && IsDigit(d[6]) && IsDigit(d[7]);
        if (!day || !(year || time) || d[8] != ' ') continue;
        // Takes the rest of the line, so a name with spaces stays whole.
        name = line.substr(p + 13);
        return !name.empty();
    }
    return false;
}

// The member names of a listing (UTF-8, between the two dashed lines).
bool ParseListing(const std::string& out, std::vector<std::string>& members, std::string& report) {
    members.clear();
    // Dashed lines seen so far: 0 is the heading, 1 the members, 2 the end. Two dashed lines with
    // nothing between them give an empty list and count as success.
    int rules = 0;
    size_t pos = 0;
    while (pos < out.size() && rules < 2) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 10, "----------") == 0) {
            ++rules;
            continue;
        }
        if (rules != 1) continue;
        std::string utf8, name;
        // One unreadable line fails the whole listing. Were it skipped, Extract would unpack a
        // member whose path it had not checked.
        if (!NameOfListingLine(line, utf8) || !enc::FromUtf8(utf8, name)) {
            report += "LHA: cannot read the listing line: " + enc::FromUtf8Lossy(line) + "\n";
            return false;
        }
        members.push_back(name);
    }
    if (rules < 2) {
        report += "LHA: no listing\n";
        return false;
    }
    return true;
}

// The member path with "/" as its only separator.
std::string DiskPath(const std::string& member) {
    std::string p = member;
    for (size_t i = 0; i < p.size(); ++i) {
        // Steps over the trail byte, which may be 0x5C: in the character 0x95 0x5C it must stay,
        // while "dir\a.txt" becomes "dir/a.txt".
        if (enc::IsLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < p.size()) ++i;
        else if (p[i] == '\\') p[i] = '/';
    }
    return p;
}

}  // namespace

bool Running() { return running > 0; }

bool CanRun(const RunOptions& opt, std::string& err) {
    std::string out, report;
    const Result r = RunLha({}, "", opt, out, report);
    // Result::Failed is let through, since the program may end with an error status when started
    // without arguments; what counts is the usage text.
    if (r == Result::CannotStart || r == Result::TimedOut || !Contains(out, "usage:")) {
        err = report.empty() ? opt.program + " gave no usage text" : report;
        return false;
    }
    return true;
}

bool SafeMemberPath(const std::string& name, std::string* err) {
    auto fail = [&](const std::string& why) {
        if (err) *err = why + ": " + name;
        return false;
    };
    if (name.empty()) return fail("empty member path");
    // Separators are unified first, so "..\x" is refused just like "../x".
    const std::string p = DiskPath(name);
    if (p[0] == '/') return fail("absolute member path");
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        // Compares whole components: "a/../b" is refused at its second one, while "a..b" and "..."
        // pass.
        if (p.compare(start, end - start, "..") == 0 && end - start == 2)
            return fail("member path with \"..\"");
        start = end + 1;
    }
    return true;
}

Result List(const std::string& archive, std::vector<std::string>& members, std::string& report,
            const RunOptions& opt) {
    members.clear();
    std::string out;
    const Result r = RunLha({"ly", Absolute(archive)}, "", opt, out, report);
    if (r != Result::Ok) return r;
    return ParseListing(out, members, report) ? Result::Ok : Result::Failed;
}

// `files` are relative to `baseDir`, where the program runs, and are later compared with the
// listed names byte for byte, so they must be spelled the way the archive lists them.
Result Update(const std::string& archive, const std::string& baseDir,
              const std::vector<std::string>& files, std::string& report, const RunOptions& opt) {
    if (files.empty()) {
        report += "LHA: no files to add\n";
        return Result::NoFiles;
    }
    if (!pfs::IsDir(baseDir)) {
        report += "LHA: folder not found: " + baseDir + "\n";
        return Result::Failed;
    }
    const std::string arc = Absolute(archive);
    std::string out;
    for (size_t i = 0; i < files.size();) {
        std::vector<std::string> args{"uy", arc};
        size_t bytes = 0;
        // The limits are tested before a name is added, so each batch takes at least one, however
        // long, and the loop moves on. The 2 stands for "uy" and the archive: 450 short names go
        // in batches of 200, 200 and 50.
        while (i < files.size() && args.size() - 2 < kBatchFiles && bytes < kBatchBytes) {
            bytes += files[i].size() + 1;
            args.push_back(files[i++]);
        }
        const Result r = RunLha(args, baseDir, opt, out, report);
        // Stops at the first failing batch; what earlier batches added is not undone.
        if (r != Result::Ok) return r;
    }
    std::vector<std::string> members;
    // Kept apart so that the check's listing reaches the caller's report only when it fails.
    std::string listReport;
    const Result r = List(arc, members, listReport, opt);
    if (r != Result::Ok) {
        report += listReport;
        return r;
    }
    const std::set<std::string> held(members.begin(), members.end());
    for (const std::string& f : files) {
        if (!held.count(f)) {
            report += "LHA: not in the archive: " + f + "\n";
            return Result::Failed;
        }
    }
    return Result::Ok;
}

Result Extract(const std::string& archive, const std::string& targetDir, std::string& report,
               const RunOptions& opt) {
    const std::string arc = Absolute(archive);
    const std::string target = Absolute(targetDir);
    std::vector<std::string> members;
    const Result listed = List(arc, members, report, opt);
    if (listed != Result::Ok) return listed;
    bool refused = false;
    for (const std::string& m : members) {
        std::string why;
        // Two checks: the first looks at the text of the path, the second also catches a symbolic
        // link already in the target that leads out of it.
        if (!SafeMemberPath(m, &why)) {
            report += "LHA: refused: " + why + "\n";
            refused = true;
        } else if (!pfs::LiesBelowReal(target, pfs::Join(target, DiskPath(m)))) {
            report += "LHA: refused: member path leads outside the folder: " + m + "\n";
            refused = true;
        }
    }
    // The program unpacks the archive as a whole, so one refused member stops everything, before
    // the target folder is even made. The loop still visits every member, so the report names each
    // refused one.
    if (refused) return Result::Refused;
    std::string err;
    if (!pfs::MakeDirs(target, &err)) {
        report += "LHA: " + err + "\n";
        return Result::Failed;
    }
    std::string out;
    // The target is the working folder, so it has to exist by now and the archive path has to be
    // absolute.
    const Result r = RunLha({"xfy", arc}, target, opt, out, report);
    if (r != Result::Ok) return r;
    // A good status is not enough: each listed member must now be found under the target.
    for (const std::string& m : members) {
        if (!pfs::Exists(pfs::Join(target, DiskPath(m)))) {
            report += "LHA: not written: " + m + "\n";
            return Result::Failed;
        }
    }
    return Result::Ok;
}

}  // namespace plha
