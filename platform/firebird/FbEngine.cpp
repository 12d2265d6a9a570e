#include "platform/firebird/FbEngine.h"

#include <ibase.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"

namespace fb {
namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool PrivateLockDir(std::string& dir, std::string& err) {
    std::string runtime;
    if (!wincmd::RuntimeDir(runtime, err)) return false;
    dir = runtime + "/firebird";
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        err = "データベースのロックフォルダーを作れません: " + dir;
        err += std::string(" (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() ||
        (st.st_mode & 077) != 0) {
        err = "データベースのロックフォルダーが本人専用 (0700) ではありません: " + dir;
        return false;
    }
    return true;
}

// Shuts the embedded engine down before the process ends, so that its
// threads have finished when the exit handlers registered earlier run.
void ShutdownEngine() { fb_shutdown(0, fb_shutrsn_exit_called); }

}  // namespace

bool PrepareEngine(std::string& err) {
    static std::mutex mu;
    static bool done = false;
    std::lock_guard<std::mutex> lock(mu);
    if (done) return true;
    if (!Set("FIREBIRD")) {
        // The real path: the engine does not find its intl module through a
        // root reached by a symbolic link.
        const std::string dir = pfs::ProgramDir() + "/firebird";
        std::string root;
        char* real = nullptr;
        if (pfs::IsFile(dir + "/firebird.conf") && pfs::ToDisk(dir, root) &&
            (real = realpath(root.c_str(), nullptr)) != nullptr)
            setenv("FIREBIRD", real, 1);
        std::free(real);
    }
    if (!Set("FIREBIRD_LOCK")) {
        std::string dir;
        if (!PrivateLockDir(dir, err)) return false;
        setenv("FIREBIRD_LOCK", dir.c_str(), 1);
    }
    std::atexit(ShutdownEngine);
    done = true;
    return true;
}

}  // namespace fb
