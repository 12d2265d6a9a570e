#pragma once
// The image plug-in host: finds and loads plug-ins ("*.spi", see
// platform/spi/SpiAbi.h) and keeps them until it ends. One host per program;
// the frame makes it at start-up and searches at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/spi/SpiLibrary.h"

enum class TSPIKind { Other, Import, Archive, Export };

// One loaded plug-in.
class TSPI {
public:
    // Loads `path` and reads its information. Null with a message when it is
    // no loadable shared object, has no GetPluginInfo, or lacks an entry
    // point its kind needs (import: IsSupported, GetPictureInfo, GetPicture
    // and SpiFree; archive: IsSupported, GetArchiveInfo, GetFileInfo, GetFile).
    static std::unique_ptr<TSPI> Load(const std::string& path, std::string& err);

    const std::string& FileName() const { return lib_.Path(); }
    const std::string& ApiKind() const { return apiKind_; }       // information 0
    const std::string& Description() const { return description_; } // information 1
    const std::vector<std::string>& Extensions() const { return extensions_; }  // information 2, 4, ...
    const std::vector<std::string>& FileTypes() const { return fileTypes_; }    // information 3, 5, ...
    TSPIKind Kind() const { return kind_; }
    bool KnownKind() const { return kind_ != TSPIKind::Other; }
    const spi::TSpiEntries& Entries() const { return lib_.Entries(); }

    // The bare extensions (lower case, without the dot) of the extension
    // list: "*.pic;*.pi2" gives "pic" and "pi2".
    std::vector<std::string> ExtensionNames() const;
    // True when one of them is `ext` (without the dot; any case).
    bool ListsExtension(const std::string& ext) const;

private:
    spi::TSpiLibrary lib_;
    std::string apiKind_, description_;
    std::vector<std::string> extensions_, fileTypes_;
    TSPIKind kind_ = TSPIKind::Other;
};

class TSPIs {
public:
    // The one host; null with "TSPIs は複数生成できません" while another lives.
    static std::unique_ptr<TSPIs> Create(std::string& err);
    // The living host, or null.
    static TSPIs* Current();
    ~TSPIs();
    TSPIs(const TSPIs&) = delete;
    TSPIs& operator=(const TSPIs&) = delete;

    // Folders searched by a mask without a folder, each when its switch is on:
    // the configured plug-in folder (Common.ini, section "Susie", value
    // "Path"; empty means none), then the program's folder.
    bool searchSusieDir = true;
    bool searchAppDir = true;
    std::string appDir;  // the program's folder; set from the running program

    // Decode options (see TSPIGraphic).
    bool macBinary = true;
    bool graphicPreview = false;
    const TSPI* graphicForcedLoader = nullptr;

    // May refuse a file before it is loaded, a plug-in after.
    std::function<bool(const std::string& file)> onSearching;
    std::function<bool(const TSPI& plugin)> onSearch;
    // May refuse to register one extension of an import plug-in.
    std::function<bool(const TSPI& plugin, const std::string& ext)> onPictureRegister;
    // Why a file was skipped (the search itself stays silent).
    std::function<void(const std::string&)> log;

    // The configured plug-in folder (empty when none).
    static std::string SusieDir();

    // Loads every not yet loaded file matching `mask` ("*.spi"). A mask with
    // a folder searches that folder only. Files and folders that another
    // user can write are skipped, as are files that are no plug-in. Returns
    // the number added.
    int Search(const std::string& mask = "*.spi");

    void Add(std::unique_ptr<TSPI> plugin);
    void Insert(int index, std::unique_ptr<TSPI> plugin);
    int IndexOf(const std::string& fileName) const;  // without regard to case; -1 when none
    void Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const TSPI& Item(int index) const { return *items_[static_cast<std::size_t>(index)]; }

    // True when an import plug-in has registered `ext` (without the dot).
    bool IsRegistered(const std::string& ext) const;
    // The import plug-ins to try for a source with extension `ext`: those
    // that list it first (the last loaded first), then the others in load
    // order.
    std::vector<const TSPI*> ImportOrder(const std::string& ext) const;

private:
    TSPIs() = default;
    void SearchFolder(const std::string& folder, const std::string& mask, int& added);
    void Register(const TSPI& plugin);
    void Unregister(const TSPI& plugin);

    std::vector<std::unique_ptr<TSPI>> items_;
    std::vector<std::pair<std::string, const TSPI*>> registered_;  // extension, plug-in
};

// The program's host, made at start-up and searched at once (the configured
// plug-in folder, then `appDir`); its skip lines and the count found go to
// `log`. Null, with the reason logged, when another host lives.
std::unique_ptr<TSPIs> StartSPIs(const std::string& appDir, const std::function<void(const std::string&)>& log);
