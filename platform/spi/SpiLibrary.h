#pragma once
// Loading one image plug-in (a shared object) and finding its entry points,
// and the folder rule for native code: what another user can change is not
// loaded. No Qt here; the host above (shared/gui SPIs) gives the plug-ins
// their meaning.
#include <string>
#include <vector>

#include "platform/spi/SpiAbi.h"

namespace spi {

struct TSpiEntries {
    KSpiGetPluginInfo GetPluginInfo = nullptr;
    KSpiIsSupported IsSupported = nullptr;
    KSpiGetPictureInfo GetPictureInfo = nullptr;
    KSpiGetPicture GetPicture = nullptr;
    KSpiGetPreview GetPreview = nullptr;
    KSpiGetArchiveInfo GetArchiveInfo = nullptr;
    KSpiGetFileInfo GetFileInfo = nullptr;
    KSpiGetFile GetFile = nullptr;
    KSpiConfigurationDlg ConfigurationDlg = nullptr;
    KSpiFree SpiFree = nullptr;
};

// One loaded shared object. The entries stay valid while it lives; a
// missing entry stays null. Not copyable; unloads on destruction.
class TSpiLibrary {
public:
    TSpiLibrary() = default;
    ~TSpiLibrary();
    TSpiLibrary(const TSpiLibrary&) = delete;
    TSpiLibrary& operator=(const TSpiLibrary&) = delete;

    // Loads `path` (CP932). False with a message when it is no loadable
    // shared object; nothing stays loaded then.
    bool Open(const std::string& path, std::string& err);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Path() const { return path_; }
    const TSpiEntries& Entries() const { return entries_; }

    // Information text `no` (empty when the plug-in has none), read into a
    // 256-byte buffer.
    std::string Info(int no) const;

private:
    void* handle_ = nullptr;
    std::string path_;
    TSpiEntries entries_;
};

// True when native code may be loaded from `path` (a file or a folder): it
// exists, belongs to the running user or to root, and neither its group nor
// others may write it. False with the reason otherwise.
bool SafeToLoad(const std::string& path, std::string& err);

// The names (bare, sorted) of the regular files in `folder` that match the
// mask ("*" and "?" wildcards, letters without regard to case).
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& mask);

// Up to `count` bytes from the start of a file. False when it cannot be read.
bool ReadHead(const std::string& path, std::size_t count, std::string& out);

// Mask matching as above.
bool MatchMask(const std::string& mask, const std::string& name);

}  // namespace spi
