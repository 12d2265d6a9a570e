/*
 * Gives each TempDir a unique folder that lives as long as the object, and reads and writes files
 * in binary mode so tests can compare exact bytes.
 */
#include "shared/testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kel {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kel-test-XXXXXX";
    // mkdtemp replaces the six X's inside tmpl's own buffer, so tmpl then holds the real name.
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports file-system errors without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> ReadTree(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so a link to a file needs the second check to stay out.
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files[std::filesystem::relative(it->path(), dir, ec).generic_string()] = ReadBytes(it->path());
    }
    return files;
}

}  // namespace kel
