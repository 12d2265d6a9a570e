/*
 * Holds the state behind a folder and file chooser with an image mode and an HTML mode, and packs
 * designer drags into text. Load restores the settings, StartFolder picks where to open, and
 * FolderChanged records the folder that FileList, Choose and Save then use. Thumbnails narrows a
 * file list to what can be previewed.
 */
#include "sitebuilder/designer/model/DirSelect.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/FileUtil.h"
#include "shared/core/TextUtil.h"

TThumbPlace ThumbPlace(int index, int columns, int cell, int caption) {
    // Guards the division below. With 2 columns, cell 100 and caption 20, index 5 lands at 100,
    // 240.
    if (columns < 1) columns = 1;
    return {index % columns * cell, index / columns * (cell + caption)};
}

void TDirSelectModel::Load(reg::TRegIniFile& r) {
    dirHTML = r.ReadString("Setting", "fmDirect.DirHTML", "");
    dirImage = r.ReadString("Setting", "fmDirect.DirIMAGE", "");
    dirList = r.ReadString("Setting", "fmDirect.DirList", "");
    columns = std::clamp(r.ReadInteger("Setting", "fmDirect.SpDiv", 2), 1, 20);
    stretch = r.ReadInteger("Setting", "fmDirect.Shinshuku", 1) == 1;
    // Any stored value but 1 means image mode, and the mask must follow the mode.
    imageMode = r.ReadInteger("Setting", "fmDirect.BtIndex", 7) != 1;
    mask = imageMode ? "*.jpg;*.jpeg;*.gif" : "*.htm;*.html";
}

void TDirSelectModel::Save(reg::TRegIniFile& r) const {
    r.WriteString("Setting", "fmDirect.DirHTML", dirHTML);
    r.WriteString("Setting", "fmDirect.DirIMAGE", dirImage);
    // The current folder is stored under the key that Load reads into dirList, so StartFolder
    // prefers it next time.
    r.WriteString("Setting", "fmDirect.DirList", folder);
    r.WriteInteger("Setting", "fmDirect.SpDiv", columns);
    r.WriteInteger("Setting", "fmDirect.Shinshuku", stretch ? 1 : 7);
    r.WriteInteger("Setting", "fmDirect.BtIndex", imageMode ? 7 : 1);
}

std::string TDirSelectModel::StartFolder(const std::string& currentDir) const {
    std::string start = imageMode ? dirImage : dirHTML;
    if (!dirList.empty()) start = dirList;
    return start.empty() ? currentDir : start;
}

std::string TDirSelectModel::SetMode(bool image) {
    imageMode = image;
    mask = image ? "*.jpg;*.jpeg;*.gif" : "*.htm;*.html";
    // Only returns the folder for the new mode; folder itself changes in FolderChanged.
    return RuleFolder();
}

std::string TDirSelectModel::RuleFolder() const {
    const std::string& standardDir = imageMode ? stdImage : stdHTML;
    const std::string& remembered = imageMode ? dirImage : dirHTML;
    // Nothing remembered yet: the standard folder.
    return standard || remembered.empty() ? standardDir : remembered;
}

bool TDirSelectModel::FolderChanged(const std::string& dir) {
    folder = dir;
    // While the standard folder is in use, the remembered one for the mode stays untouched.
    if (!standard) (imageMode ? dirImage : dirHTML) = dir;
    return imageMode;
}

std::vector<std::string> TDirSelectModel::FileList() const {
    std::vector<std::string> patterns;
    std::string rest = mask;
    // Ends because GetToken takes each pattern off rest. Patterns and names are both lowercased,
    // so case does not matter.
    while (!rest.empty()) {
        const std::string p = JLowerCase(GetToken(";", rest));
        if (!p.empty()) patterns.push_back(p);
    }
    std::vector<pfs::DirEntry> entries;
    std::vector<std::string> out;
    if (folder.empty() || !pfs::ListDir(folder, entries)) return out;
    for (const pfs::DirEntry& e : entries) {
        if (e.isDir || !pfs::IsBareName(e.name)) continue;
        const std::string low = JLowerCase(e.name);
        if (std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return MatchFileMask(low, p); }))
            out.push_back(e.name);
    }
    return out;
}

std::vector<std::string> TDirSelectModel::Thumbnails(const std::vector<std::string>& files, bool& full) {
    full = false;
    std::vector<std::string> out;
    for (const std::string& f : files) {
        if (!IsThumbnailKind(GetFileKind(f))) continue;
        // Tested before adding, so full is set only when one more previewable file turns up;
        // exactly kMaxThumbs files leave it false.
        if (static_cast<int>(out.size()) == kMaxThumbs) {
            full = true;
            break;
        }
        out.push_back(f);
    }
    return out;
}

void TDirSelectModel::Choose(const std::string& name) {
    // A name that is not bare leaves the earlier choice in place.
    if (!pfs::IsBareName(name)) return;
    chosenName = name;
    chosenPath = folder + "/" + name;
}

namespace {
bool HasLineEnd(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
}  // namespace

// Writes kind, path and the tab-joined fields as three lines. Separators inside a value would
// break the split on decoding, so they are refused and data stays unchanged.
bool EncodeDesignerDrag(const TDesignerDrag& d, std::string& data) {
    if (HasLineEnd(d.kind) || HasLineEnd(d.path)) return false;
    std::string item;
    for (std::size_t i = 0; i < d.item.size(); ++i) {
        if (HasLineEnd(d.item[i]) || d.item[i].find('\t') != std::string::npos) return false;
        if (i) item += '\t';
        item += d.item[i];
    }
    data = d.kind + "\n" + d.path + "\n" + item;
    return true;
}

bool DecodeDesignerDrag(const std::string& data, TDesignerDrag& d) {
    const std::size_t a = data.find('\n');
    // Passes npos on, since npos + 1 would wrap to 0 and search from the start again.
    const std::size_t b = a == std::string::npos ? a : data.find('\n', a + 1);
    // Exactly two line feeds are required; otherwise d is left as it was.
    if (b == std::string::npos || data.find('\n', b + 1) != std::string::npos) return false;
    d.kind = data.substr(0, a);
    d.path = data.substr(a + 1, b - a - 1);
    d.item.clear();
    std::string rest = data.substr(b + 1);
    // An empty third line means no fields, not one empty field.
    if (rest.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        // Empty fields between tabs are kept: "x\t\ty" gives "x", "" and "y".
        const std::size_t tab = rest.find('\t', start);
        d.item.push_back(rest.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return true;
}
