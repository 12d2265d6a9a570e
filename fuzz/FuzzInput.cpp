/*
 * Cuts one fuzzer input into parts at separator lines and keeps a throwaway folder tree where a
 * harness can put those parts as real files. The tree belongs to a static object inside Root(), so
 * the first call that needs a path builds it and sets the retry counts, and a normal process exit
 * deletes it. A folder that cannot be made or a write that fails aborts the process, so a harness
 * does not run on without its files.
 */
#include "fuzz/FuzzInput.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fs/Fs.h"
#include "shared/core/LogCommon.h"
#include "shared/core/WaitOpen.h"
#include "shared/core/pgTextDB.h"

namespace kfuzz {

const char* const kPartSeparator = "#FILE";

std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size,
                                    std::size_t atLeast) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // A separator is a whole line: "\n#FILE" followed by "\n" or "\r\n".
        std::size_t at = text.find(std::string("\n") + kPartSeparator, start);
        // Stays npos until a complete separator line is found; a line such as "#FILEX" is skipped
        // and remains part of the text. In "a\r\n#FILE\r\nb" the match is at 2, the line ends at 9
        // and the next part starts at 10. Because a match needs a newline before it, "#FILE" on
        // the very first line, or directly after another separator, counts as text.
        std::size_t after = std::string::npos;
        while (at != std::string::npos) {
            std::size_t end = at + 1 + std::char_traits<char>::length(kPartSeparator);
            if (end < text.size() && text[end] == '\r') ++end;
            if (end < text.size() && text[end] == '\n') {
                after = end + 1;
                break;
            }
            at = text.find(std::string("\n") + kPartSeparator, at + 1);
        }
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        // The line break before the separator belongs to the separator, so its CR is dropped too:
        // the example above yields "a" and "b".
        std::size_t stop = at;
        if (stop > start && text[stop - 1] == '\r') --stop;
        parts.push_back(text.substr(start, stop - start));
        start = after;
    }
    if (parts.size() < atLeast) parts.resize(atLeast);
    return parts;
}

namespace {

struct TScratch {
    std::string root;
    TScratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = (tmp && *tmp) ? tmp : "/tmp";
        std::string pattern = base + "/kelfuzz.XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("kelfuzz: cannot make a scratch folder");
            std::abort();
        }
        root = pattern;
        for (const char* d : {"/Home/Tmp/Log", "/Tmp", "/Log", "/Pattern", "/User/taro/Entry",
                              "/User/taro/Data", "/User/taro/DB", "/Config"}) {
            if (!pfs::MakeDirs(root + d)) std::abort();
        }
        // Registry values and the password key stay in the scratch root.
        setenv("KELVODRA_CONFIG_DIR", (root + "/Config").c_str(), 1);
        SetWaitOpenRetry(1, std::chrono::milliseconds(0));
        SetOpenLogRetry(1, std::chrono::milliseconds(0));
        SetTextDBLockRetry(1, std::chrono::milliseconds(0));
    }
    ~TScratch() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

const std::string& Root() {
    static TScratch scratch;
    return scratch.root;
}

void Put(const std::string& path, const std::string& bytes) {
    // A plain write: the readers under test never see it half written, and
    // it keeps the fuzzer from waiting for the disk.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.good()) {
        std::fprintf(stderr, "kelfuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

void Drop(const std::string& path) {
    if (pfs::Exists(path)) pfs::RemoveFile(path);
}

}  // namespace kfuzz
