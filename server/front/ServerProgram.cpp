/*
 * Starts a program as a child process with its own environment and arguments, waits a limited time
 * for it, and turns a failed start or a timeout into an HTTP status and message.
 */
#include "server/front/ServerProgram.h"

#include "platform/process/Process.h"

namespace front {

// The program's standard output is not the visitor's page: it goes to
// /dev/null.
bool RunServerProgram(const TServerSettings& settings, const std::string& program,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int waitMs, int& status,
                      std::string& message) {
    pproc::SpawnOptions opt;
    opt.workDir = settings.home;
    // The child inherits nothing from this process's environment, so PATH has to be supplied along
    // with the caller's variables.
    opt.replaceEnv = true;
    opt.env.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    for (const auto& kv : env) opt.env.push_back(kv.first + "=" + kv.second);
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    opt.stdoutFile = "/dev/null";

    pproc::Process proc;
    std::string err;
    if (!pproc::Spawn(argv, opt, &proc, &err)) {
        status = 500;
        message = program + " を起動できません: " + err;
        return false;
    }
    int code = 0;
    if (!proc.Wait(waitMs, code)) {
        proc.Kill(9);
        // Waiting again after the kill collects the ended child; the limit keeps this call from
        // hanging.
        proc.Wait(5000, code);
        status = 504;
        message = program + " が時間内に終わりません";
        return false;
    }
    // True means only that the program ended in time: its exit code is not passed on.
    return true;
}

}  // namespace front
