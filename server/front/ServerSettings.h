#pragma once
#include <string>

namespace front {

// The server's settings: "Setup.dat" in the Home folder.
struct TServerSettings {
    std::string home;      // the folder that holds "Setup.dat"
    std::string HOST;      // the server's host name (its pages' addresses)
    std::string ROOT;
    std::string USERDIR;
    std::string PGMENTRY;
    std::string key;       // the server key (ReadServerKey), read by HandleRequest
};

// Reads <home>/"Setup.dat" (shared/core/SetupDat). False with a message when
// the file cannot be read or ROOT or USERDIR is missing or not an absolute
// path.
bool ReadServerSettings(const std::string& home, TServerSettings& settings, std::string& message);

}  // namespace front
