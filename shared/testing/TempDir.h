#pragma once
// A temporary folder for one test, removed with everything below it when the
// object goes. Paths are plain UTF-8 (ASCII) file-system paths.
#include <map>
#include <string>

namespace kel {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + rel
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

// Writes bytes to a file (creating parent folders); aborts the test on failure.
void WriteBytes(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Every regular file below a folder, to any depth: its path relative to the
// folder (names as on disk) -> its bytes. Empty when the folder is missing.
std::map<std::string, std::string> ReadTree(const std::string& dir);

}  // namespace kel
