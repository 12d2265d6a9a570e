/*
 * Turns an editable list of material kinds into lookup tables that map a file extension to a kind
 * number from 1 to 9. Rows are loaded, edited and saved as label and extension text, and
 * SetTargetSozai rebuilds the tables from them. Row order is the numbering, row 0 being kind 1, so
 * an edit reaches GetICNType only after the next SetTargetSozai.
 */
#include "sitebuilder/site/SiteKinds.h"

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"

namespace {

// Rows hold extensions without dots, since SetTargetSozai puts one in front of each piece;
// ".htm;.html" becomes "htm;html".
std::string NoDots(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != '.') r += c;
    return r;
}

}  // namespace

bool TExtentList::Load(const std::string& file, std::string& message) {
    std::string data;
    if (!pfs::ReadFile(file, data)) {
        message = "Cannot Read :" + file;
        return false;
    }
    rows.clear();
    for (const std::string& line : SplitLines(data)) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        rows.push_back({line.substr(0, tab), tab == std::string::npos ? std::string() : line.substr(tab + 1)});
    }
    return true;
}

bool TExtentList::Save(const std::string& file, std::string& message) const {
    std::string data;
    for (const TExtentRow& r : rows) data += r.label + "\t" + r.extents + "\r\n";
    std::string err;
    if (!pfs::WriteFileAtomic(file, data, &err)) {
        message = " Cannot Write: " + file + " " + err;
        return false;
    }
    return true;
}

bool TExtentList::Add(const std::string& label, const std::string& extents, std::string& message) {
    // Empty extents pass here, unlike in Edit. A TAB or line break would split the row in the
    // saved file.
    if (label.empty() || HasLineBreak(label) || HasLineBreak(extents)) {
        message = "種類と拡張子を正しく入力してください";
        return false;
    }
    rows.push_back({NoDots(label), NoDots(extents)});
    return true;
}

bool TExtentList::Edit(int index, const std::string& label, const std::string& extents, std::string& message) {
    if (index < 0 || index >= static_cast<int>(rows.size()) || label.empty() || extents.empty() ||
        HasLineBreak(label) || HasLineBreak(extents)) {
        message = "種類と拡張子を正しく入力してください";
        return false;
    }
    rows[index] = {NoDots(label), NoDots(extents)};
    return true;
}

bool TExtentList::Delete(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;
    // Later rows move up, so their kind numbers drop by one at the next table build.
    rows.erase(rows.begin() + index);
    return true;
}

void TSozaiKinds::SetTargetSozai(const std::vector<TExtentRow>& rows, const TLogFn& log) {
    auto Log = [&](const std::string& s) {
        if (log) log(s);
    };
    Log(".SetTargetSozai");
    if (rows.empty()) return;
    arSozai[0].clear();
    extents.clear();
    kinds.clear();
    bool full = false;
    for (std::size_t r = 0; r < rows.size() && r + 1 <= 9; ++r) {
        const int k = static_cast<int>(r) + 1;
        // The added ";" closes the last piece too. "htm;HTML" in row 0 gives arSozai[1] the text
        // ".htm;.html;" and adds two entries of kind 1.
        std::string text = rows[r].extents + ";";
        Log(" val:" + text);
        arSozai[k].clear();
        while (!text.empty()) {
            const std::string piece = GetToken(";", text);
            if (piece.empty()) continue;
            // Goes on taking pieces off text without storing them, so the loop still ends and the
            // later kinds are still cleared.
            if (full) continue;
            const std::string ext = "." + JLowerCase(piece);
            arSozai[k] += ext + ";";
            kinds.push_back(k);
            extents.push_back(ext);
            Log("  arICN[" + std::to_string(extents.size()) + "]:" + std::to_string(k));
            if (static_cast<int>(extents.size()) >= kMaxExtents) {
                Log(" ERROR (Max Extent)");
                full = true;
            }
        }
        Log("  arSozai[" + std::to_string(k) + "]:" + arSozai[k]);
    }
    // With three rows this empties kinds 4 to 9, which could otherwise still match extensions of
    // an earlier build.
    for (std::size_t k = rows.size() + 1; k < 10; ++k) arSozai[k].clear();
    Log("▲    ct:" + std::to_string(extents.size()));
}

int TSozaiKinds::GetICNType(const std::string& extension, const TLogFn& log) const {
    const std::string ext = JLowerCase(extension);
    if (!ext.empty()) {
        for (int k = 1; k < 10; ++k) {
            const std::string& s = arSozai[k];
            // Whole entries only: ".htm;" must not match ".html;".
            std::size_t at = 0;
            // The extension has to come with its dot: "htm" is found at offset 1 of ".htm;" but
            // refused, because "." and not ";" stands before it.
            while ((at = s.find(ext + ";", at)) != std::string::npos) {
                if (at == 0 || s[at - 1] == ';') return k;
                ++at;
            }
        }
    }
    if (log) log(" Not Found(GetICNType) " + extension);
    return 0;
}

TSozaiKinds& SozaiKinds() {
    static TSozaiKinds kinds;
    return kinds;
}
