/*
 * Loads image plug-ins, keeps them in one ordered list and tells which of them to try for an
 * extension. A search checks the folder, then each matching file, loads it through TSPI::Load and
 * adds it; adding an import plug-in also records its extensions. Those records and the forced
 * loader are bare pointers to listed plug-ins, so Delete drops them before it destroys the entry.
 * One host lives at a time: Create sets the global pointer and the destructor clears it.
 */
#include "shared/gui/SPIs.h"

#include <algorithm>
#include <cctype>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"

namespace {

// Not an owner: the unique_ptr that Create returns owns the host.
TSPIs* gCurrent = nullptr;

// tolower is undefined for negative values, which bytes above 127 have where char is signed; hence
// the cast.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::unique_ptr<TSPI> TSPI::Load(const std::string& path, std::string& err) {
    std::unique_ptr<TSPI> p(new TSPI);
    std::string why;
    if (!p->lib_.Open(path, why)) {
        err = path + ":Susie Pluginがロードできませんでした";
        return nullptr;
    }
    const spi::TSpiEntries& e = p->lib_.Entries();
    auto invalid = [&](const char* entry) {
        err = std::string(entry) + "は[" + path + "]では使えないSusie Plugin APIです";
        return nullptr;
    };
    // Tested before the Info calls below, so a library without this entry is refused before
    // anything is read from it.
    if (!e.GetPluginInfo) return invalid("GetPluginInfo");
    p->apiKind_ = p->lib_.Info(0);
    p->description_ = p->lib_.Info(1);
    // Information comes in pairs: 2 and 3 are the first extension and file type, 4 and 5 the next.
    // The first pair with an empty half ends the list and is dropped, so both vectors keep the
    // same length.
    for (int i = 2;; i += 2) {
        std::string ext = p->lib_.Info(i), type = p->lib_.Info(i + 1);
        if (ext.empty() || type.empty()) break;
        p->extensions_.push_back(ext);
        p->fileTypes_.push_back(type);
    }
    // Any other kind string leaves TSPIKind::Other. Such a plug-in needs no further entry points
    // and still loads, but Register and ImportOrder pass it over.
    if (p->apiKind_ == KSPI_KIND_IMPORT) p->kind_ = TSPIKind::Import;
    else if (p->apiKind_ == KSPI_KIND_ARCHIVE) p->kind_ = TSPIKind::Archive;
    else if (p->apiKind_ == KSPI_KIND_EXPORT) p->kind_ = TSPIKind::Export;
    if (p->kind_ == TSPIKind::Import || p->kind_ == TSPIKind::Archive) {
        if (!e.IsSupported) return invalid("IsSupported");
    }
    if (p->kind_ == TSPIKind::Import) {
        if (!e.GetPictureInfo) return invalid("GetPictureInfo");
        if (!e.GetPicture) return invalid("GetPicture");
        if (!e.SpiFree) return invalid("SpiFree");
    }
    if (p->kind_ == TSPIKind::Archive) {
        if (!e.GetArchiveInfo) return invalid("GetArchiveInfo");
        if (!e.GetFileInfo) return invalid("GetFileInfo");
        if (!e.GetFile) return invalid("GetFile");
    }
    return p;
}

std::vector<std::string> TSPI::ExtensionNames() const {
    std::vector<std::string> out;
    for (const std::string& entry : extensions_) {
        std::size_t start = 0;
        // An empty entry or a trailing ';' gives an empty part, which is dropped below. After the
        // last part start is size + 1, which ends the loop.
        while (start <= entry.size()) {
            std::size_t end = entry.find(';', start);
            if (end == std::string::npos) end = entry.size();
            std::string part = entry.substr(start, end - start);
            const std::size_t dot = part.find('.');
            // Cuts after the first dot, so "*.tar.gz" gives "tar.gz"; a part without a dot is kept
            // whole.
            if (dot != std::string::npos) part = part.substr(dot + 1);
            if (!part.empty()) out.push_back(Lower(part));
            start = end + 1;
        }
    }
    return out;
}

bool TSPI::ListsExtension(const std::string& ext) const {
    const std::string e = Lower(ext);
    for (const std::string& n : ExtensionNames())
        if (n == e) return true;
    return false;
}

std::unique_ptr<TSPIs> TSPIs::Create(std::string& err) {
    if (gCurrent) {
        err = "TSPIs は複数生成できません";
        return nullptr;
    }
    std::unique_ptr<TSPIs> h(new TSPIs);
    h->appDir = pfs::ProgramDir();
    gCurrent = h.get();
    return h;
}

TSPIs* TSPIs::Current() { return gCurrent; }

TSPIs::~TSPIs() {
    Clear();
    if (gCurrent == this) gCurrent = nullptr;
}

std::string TSPIs::SusieDir() {
    reg::TRegIniFile r(reg::RegKey::Common);
    return r.ReadString("Susie", "Path", "");
}

int TSPIs::Search(const std::string& mask) {
    int added = 0;
    const std::size_t slash = mask.rfind('/');
    if (slash != std::string::npos) {
        SearchFolder(slash == 0 ? "/" : mask.substr(0, slash), mask.substr(slash + 1), added);
        return added;
    }
    if (searchSusieDir) {
        const std::string dir = SusieDir();
        if (!dir.empty()) SearchFolder(dir, mask, added);
    }
    if (searchAppDir && !appDir.empty()) SearchFolder(appDir, mask, added);
    return added;
}

void TSPIs::SearchFolder(const std::string& folder, const std::string& mask, int& added) {
    std::string why;
    if (!spi::SafeToLoad(folder, why)) {
        if (log) log(" skip folder " + why);
        return;
    }
    for (const std::string& name : spi::MatchingFiles(folder, mask)) {
        const std::string file = pfs::Join(folder, name);
        // Comes before onSearching, so a file already loaded is neither offered nor loaded again.
        if (IndexOf(file) >= 0) continue;
        if (onSearching && !onSearching(file)) continue;
        if (!spi::SafeToLoad(file, why)) {
            if (log) log(" skip " + why);
            continue;
        }
        std::unique_ptr<TSPI> p = TSPI::Load(file, why);
        if (!p) {
            if (log) log(" skip " + why);
            continue;
        }
        // A plug-in refused here is destroyed with p and never reaches the list.
        if (onSearch && !onSearch(*p)) continue;
        Add(std::move(p));
        ++added;
    }
}

void TSPIs::Add(std::unique_ptr<TSPI> plugin) { Insert(Count(), std::move(plugin)); }

void TSPIs::Insert(int index, std::unique_ptr<TSPI> plugin) {
    if (!plugin) return;
    // An index out of range is moved to the nearer end: -1 inserts at the front, a large one
    // appends.
    index = std::clamp(index, 0, Count());
    // Taken before the move. Moving the unique_ptr leaves the plug-in where it is, so the
    // reference still holds for Register.
    const TSPI& p = *plugin;
    items_.insert(items_.begin() + index, std::move(plugin));
    Register(p);
}

void TSPIs::Register(const TSPI& plugin) {
    if (plugin.Kind() != TSPIKind::Import) return;
    for (const std::string& ext : plugin.ExtensionNames()) {
        if (onPictureRegister && !onPictureRegister(plugin, ext)) continue;
        // Several plug-ins may record the same extension; each has its own record, so deleting one
        // leaves the others registered.
        registered_.emplace_back(ext, &plugin);
    }
}

void TSPIs::Unregister(const TSPI& plugin) {
    registered_.erase(std::remove_if(registered_.begin(), registered_.end(),
                                     [&](const auto& r) { return r.second == &plugin; }),
                      registered_.end());
    if (graphicForcedLoader == &plugin) graphicForcedLoader = nullptr;
}

int TSPIs::IndexOf(const std::string& fileName) const {
    const std::string want = Lower(fileName);
    for (int i = 0; i < Count(); ++i)
        if (Lower(Item(i).FileName()) == want) return i;
    return -1;
}

void TSPIs::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // Must come before the erase, as records are found by the address of the living plug-in.
    Unregister(*items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
}

void TSPIs::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

bool TSPIs::IsRegistered(const std::string& ext) const {
    const std::string e = Lower(ext);
    for (const auto& r : registered_)
        if (r.first == e) return true;
    return false;
}

// Listing plug-ins go in at the front, which reverses them. With A, B and C loaded in that order
// and A and C listing the extension, the result is C, A, B. An empty extension gives all import
// plug-ins in load order.
std::vector<const TSPI*> TSPIs::ImportOrder(const std::string& ext) const {
    std::vector<const TSPI*> first, rest;
    for (const auto& p : items_) {
        if (p->Kind() != TSPIKind::Import) continue;
        if (!ext.empty() && p->ListsExtension(ext)) first.insert(first.begin(), p.get());
        else rest.push_back(p.get());
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

std::unique_ptr<TSPIs> StartSPIs(const std::string& appDir, const std::function<void(const std::string&)>& log) {
    std::string err;
    std::unique_ptr<TSPIs> host = TSPIs::Create(err);
    if (!host) {
        if (log) log(err);
        return host;
    }
    host->appDir = appDir;
    // Set before Search so that the skip lines of this first search reach the log.
    host->log = log;
    const int found = host->Search();
    if (log) log(".SPIs Search:" + std::to_string(found));
    return host;
}
