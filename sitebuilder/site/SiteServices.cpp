/*
 * Free functions that split addresses and paths, read page titles, map member types to images,
 * labels and colours, and build the listing page of a folder. They share no state, so they can be
 * called in any order. The type tables have nine slots for types 0 to 8, and a type outside them
 * gets the value of type 0.
 */
#include "sitebuilder/site/SiteServices.h"

#include <algorithm>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/DateTime.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"

int GetStyleImageIndex(const std::string& style) {
    if (style == "HTML") return 1;
    if (style == "CGI") return 6;
    if (style == "GIF" || style == "JPEG" || style == "PNG") return 2;
    if (style == "PDF" || style == "MIDI" || style == "REF" || style == "FLASH") return 5;
    if (style == "ENTRY") return 3;
    return 0;
}

void BunkaiUserEntry(const std::string& url, std::string& user, std::string& entry, std::string& joined) {
    user.clear();
    entry.clear();
    // The position is found in a lower-cased copy but used on the original, so user and entry keep
    // their case. This needs both texts to have the same length.
    const std::size_t at = JLowerCase(url).find("parm=");
    if (at != std::string::npos) {
        std::string rest = url.substr(at + 5);
        const std::size_t amp = rest.find('&');
        // The tail from "&" goes first, or a "!" in a later parameter would split the user:
        // "Parm=Demo&k=a!b" gives user "Demo" and an empty entry.
        if (amp != std::string::npos) rest.erase(amp);
        std::size_t cut = rest.find('!');
        if (cut == std::string::npos) cut = rest.find('$');
        // Without a separator cut is npos, and substr takes the whole rest as the user.
        user = rest.substr(0, cut);
        if (cut != std::string::npos) entry = rest.substr(cut + 1);
    }
    // Without "parm=" both parts are empty and joined is "!" alone.
    joined = user + "!" + entry;
}

void GetHTMLPath(const std::string& path, std::string& folder, std::string& file, std::string& slashFolder) {
    folder.clear();
    slashFolder.clear();
    const std::size_t slash = path.rfind('/');
    if (path.find("//") != std::string::npos || slash == std::string::npos) {
        file = path;
        return;
    }
    // For "/a.htm" the folder is empty, and only slashFolder, "/", tells it from a bare file name.
    folder = path.substr(0, slash);
    file = path.substr(slash + 1);
    slashFolder = path.substr(0, slash + 1);
}

void NormalizePath(std::string& path) {
    std::size_t from = 0;
    const std::size_t scheme = path.find("://");
    if (scheme != std::string::npos && path.find('/') == scheme + 1) from = scheme + 3;
    std::size_t at;
    while ((at = path.find("//", from)) != std::string::npos) path.erase(at, 1);
    if (path.size() > from && !path.empty() && path.back() == '/') path.pop_back();
}

bool GetHTMLTitle(const std::string& file, std::string& title) {
    title.clear();
    if (file.find("://") != std::string::npos) return false;
    pfs::File f;
    if (f.Open(file, pfs::OpenMode::Read) != pfs::OpenResult::Ok) return false;
    // The head of a page holds its title; a page whose title lies further in
    // is read whole.
    std::string page(4096, '\0');
    const long n = f.Read(&page[0], page.size());
    if (n < 0) return false;
    page.resize(static_cast<std::size_t>(n));
    // A count below 4096 is taken as the whole page. A closing tag split at byte 4096 is not found
    // here either, so the rest is read and joined on before the title is looked for.
    if (n == 4096 && JLowerCase(page).find("</title") == std::string::npos) {
        std::string rest;
        if (!f.ReadAll(rest)) return false;
        page += rest;
    }
    return GetTitle(page, title) && !title.empty();
}

void GetFileType(const std::string& name, int& image, int& type) {
    const std::size_t dot = name.rfind('.');
    // The extension keeps its dot; a name without one gives an empty text and ends in the last
    // branch.
    const std::string ext = dot == std::string::npos ? std::string() : JLowerCase(name.substr(dot));
    if (ext == ".htm" || ext == ".html") {
        image = 17;
        type = 1;
    } else if (ext == ".dat") {
        image = 16;
        type = 4;
    } else if (ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".png") {
        image = 2;
        type = 2;
    } else {
        image = 15;
    }
}

int TypeImage(int type) {
    // Types 1, 2 and 4 have the images GetFileType gives with them: 17, 2 and 16.
    static const int images[9] = {0, 17, 2, 15, 16, 14, 14, 0, 4};
    return type >= 0 && type < 9 ? images[type] : 0;
}

int TypeSelectedImage(int type) {
    static const int images[9] = {1, 3, 3, 3, 3, 3, 3, 1, 5};
    return type >= 0 && type < 9 ? images[type] : 1;
}

const char* TypeLabel(int type) {
    static const char* const labels[9] = {"----", "HTML", "画像", "エントリ", "データ",
                                          "その他", "ＣＧＩ", "管理フォルダー", "ＡＰフォルダー"};
    return type >= 0 && type < 9 ? labels[type] : labels[0];
}

const char* TypeDragColor(int type) {
    static const char* const colors[9] = {"",        "#0000FF", "#FF0000", "#FFFF00", "#000000",
                                          "#00FFFF", "#008000", "#808000", "#000080"};
    return type >= 0 && type < 9 ? colors[type] : colors[0];
}

bool FolderListingPage(const std::string& folder, std::string& page) {
    page.clear();
    std::vector<pfs::DirEntry> entries;
    if (!pfs::ListDir(folder, entries)) return false;
    // The stable form keeps the order from ListDir within the folders and within the files.
    std::stable_partition(entries.begin(), entries.end(), [](const pfs::DirEntry& e) { return e.isDir; });
    page = "<html><body><h3>" + HtmlEscape(folder) + "</h3><table>";
    for (const pfs::DirEntry& e : entries) {
        const std::string name = HtmlEscape(e.name + (e.isDir ? "/" : ""));
        pfs::FileInfo info;
        // A member whose Stat fails keeps its row, with the size and date cells empty.
        const bool known = pfs::Stat(pfs::Join(folder, e.name), info);
        page += "<tr><td><a href=\"" + name + "\">" + name + "</a></td><td align=\"right\">" +
                (known && !e.isDir ? std::to_string(info.size) : std::string()) + "</td><td>" +
                (known ? FormatDateTime("yyyy/mm/dd hh:nn", UnixToDateTime(info.mtime)) : std::string()) +
                "</td></tr>";
    }
    page += "</table></body></html>";
    return true;
}
