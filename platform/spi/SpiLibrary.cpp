/*
 * Turns a shared object on disk into a table of entry points and supplies the file helpers a host
 * needs around it. A host can list candidates by mask, check who may change them, load one, and
 * read a picture's first bytes to offer to it. Loading does not make the ownership check itself,
 * so the caller does that first. The entry pointers hold only until the library is closed or
 * opened again.
 */
#include "platform/spi/SpiLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/fs/Fs.h"

namespace spi {

TSpiLibrary::~TSpiLibrary() { Close(); }

bool TSpiLibrary::Open(const std::string& path, std::string& err) {
    Close();
    std::string disk;
    if (!pfs::ToDisk(path, disk, &err)) return false;
    // RTLD_NOW makes an unresolved function fail here instead of at a later call; RTLD_LOCAL keeps
    // the equal export names of several plug-ins apart.
    void* h = ::dlopen(disk.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = ::dlerror();
        err = e ? e : "dlopen failed";
        return false;
    }
    handle_ = h;
    path_ = path;
    auto sym = [h](const char* name) { return ::dlsym(h, name); };
    entries_.GetPluginInfo = reinterpret_cast<KSpiGetPluginInfo>(sym("GetPluginInfo"));
    entries_.IsSupported = reinterpret_cast<KSpiIsSupported>(sym("IsSupported"));
    entries_.GetPictureInfo = reinterpret_cast<KSpiGetPictureInfo>(sym("GetPictureInfo"));
    entries_.GetPicture = reinterpret_cast<KSpiGetPicture>(sym("GetPicture"));
    entries_.GetPreview = reinterpret_cast<KSpiGetPreview>(sym("GetPreview"));
    entries_.GetArchiveInfo = reinterpret_cast<KSpiGetArchiveInfo>(sym("GetArchiveInfo"));
    entries_.GetFileInfo = reinterpret_cast<KSpiGetFileInfo>(sym("GetFileInfo"));
    entries_.GetFile = reinterpret_cast<KSpiGetFile>(sym("GetFile"));
    entries_.ConfigurationDlg = reinterpret_cast<KSpiConfigurationDlg>(sym("ConfigurationDlg"));
    entries_.SpiFree = reinterpret_cast<KSpiFree>(sym("SpiFree"));
    return true;
}

// The table is reset with the handle because its pointers lead into unloaded code. Buffers from
// the plug-in must go back through SpiFree before this.
void TSpiLibrary::Close() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    path_.clear();
    entries_ = TSpiEntries();
}

std::string TSpiLibrary::Info(int no) const {
    if (!entries_.GetPluginInfo) return std::string();
    char buf[256] = {};
    // The plug-in is told 255 bytes, so the last of the 256 stays free for the terminator.
    const int n = entries_.GetPluginInfo(no, buf, 255);
    buf[255] = '\0';
    if (n <= 0) return std::string();
    std::string s(buf);
    // The text ends at the first NUL or at the returned count, whichever comes first: "00IN" with
    // a count of 3 gives "00I".
    if (s.size() > static_cast<std::size_t>(n)) s.resize(static_cast<std::size_t>(n));
    return s;
}

bool SafeToLoad(const std::string& path, std::string& err) {
    pfs::FileInfo fi;
    if (!pfs::Stat(path, fi)) {
        err = "not found: " + path;
        return false;
    }
    if (fi.uid != ::getuid() && fi.uid != 0) {
        err = "owned by another user: " + path;
        return false;
    }
    // 022 holds the write bits of group and others: 0755 passes, 0775 leaves 020 and is refused.
    if (fi.mode & 022) {
        err = "writable by others: " + path;
        return false;
    }
    return true;
}

bool MatchMask(const std::string& mask, const std::string& name) {
    std::size_t m = 0, n = 0, starM = std::string::npos, starN = 0;
    auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || low(mask[m]) == low(name[n]))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == '*') {
            // The latest star first stands for nothing, and each later mismatch lets it take one
            // more byte: for "*.kt" and "a.b.kt" it grows until it covers "a.b".
            starM = m++;
            starN = n;
        } else if (starM != std::string::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

bool ReadHead(const std::string& path, std::size_t count, std::string& out) {
    out.clear();
    std::string disk;
    if (!pfs::ToDisk(path, disk)) return false;
    const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, &out[got], count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file shorter than `count` gives a shorter result, still with true; the zeros IsSupported
    // expects past the end are the caller's to add.
    out.resize(got);
    return true;
}

std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask) {
    std::vector<std::string> out;
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(folder, entries)) return out;
    for (const auto& e : entries) {
        if (e.isDir || !MatchMask(mask, e.name)) continue;
        if (pfs::IsFile(pfs::Join(folder, e.name))) out.push_back(e.name);
    }
    return out;
}

}  // namespace spi
