// ArgvReport: appends a report of how it was started to the file named by
// KEL_ARGV_REPORT (relative to its working folder), in one write:
//   one line per argument after the program name, as received,
//   "#fds=N" the open descriptors above standard error,
//   "#env=N" the number of environment entries,
//   "#end".
// Writes KEL_ARGV_STDOUT, when set, to its standard output. Then sleeps KEL_ARGV_SLEEP_MS milliseconds and ends with exit code
// KEL_ARGV_EXIT (default 0).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
    std::string report;
    for (int i = 1; i < argc; ++i) report += std::string(argv[i]) + "\n";
    int fds = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        const int own = dirfd(d);
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != own) ++fds;
        }
        closedir(d);
    }
    int envs = 0;
    for (char** e = environ; *e; ++e) ++envs;
    report += "#fds=" + std::to_string(fds) + "\n#env=" + std::to_string(envs) + "\n#end\n";
    if (const char* path = std::getenv("KEL_ARGV_REPORT")) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            if (write(fd, report.data(), report.size()) < 0) return 99;
            close(fd);
        }
    }
    if (const char* text = std::getenv("KEL_ARGV_STDOUT")) {
        const std::string out = text;
        if (write(STDOUT_FILENO, out.data(), out.size()) < 0) return 98;
    }
    if (const char* ms = std::getenv("KEL_ARGV_SLEEP_MS")) usleep(std::atoi(ms) * 1000);
    const char* code = std::getenv("KEL_ARGV_EXIT");
    return code ? std::atoi(code) : 0;
}
