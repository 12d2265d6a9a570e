#pragma once
#include <map>
#include <string>
#include <vector>

#include "server/front/ServerSettings.h"

namespace front {

// Runs a server program (a bare program name, found beside this program) in
// the Home folder with `args` after its name and the environment `env`, and
// waits for it up to `waitMs`; a program still running then is killed. Its
// standard output is not the visitor's page. False with an HTTP status (500:
// not started, 504: too slow) and a message.
bool RunServerProgram(const TServerSettings& settings, const std::string& program,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int waitMs, int& status,
                      std::string& message);

}  // namespace front
