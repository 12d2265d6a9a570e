/*
 * Turns folders, files and item texts into what the small dialogs show, and their choices back
 * into texts. ReadChooserList fills the lines that ChooserNames and DeleteChooserEntry then work
 * on, so an index is good only until the next read or deletion. ParseLinkText and ComposeLinkText
 * are counterparts around TLinkParts, with the target held as a position in kLinkTargetWord.
 * Functions that can fail return false, and those dealing with files also fill in a message.
 */
#include "sitebuilder/designer/model/Choosers.h"

#include <algorithm>

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

std::vector<std::string> ZokuseiList(int kind, const std::vector<std::string>& patternNames) {
    if (kind == KIND_PATTERN) {
        std::vector<std::string> out;
        for (const std::string& n : patternNames) out.push_back(JTrim(n));
        return out;
    }
    std::vector<std::string> out;
    const TZokuseiTable t = ZokuseiTableOf(kind);
    // Submit starts at row 1, so a position in its list is one less than the row in the table:
    // position 0 is row 1.
    for (int i = kind == KIND_SUBMIT ? 1 : 0; i < t.count; ++i) out.push_back(t.rows[i].text);
    return out;
}

bool ReadChooserList(const std::string& dir, bool create, std::vector<TChooserLine>& lines, std::string& message) {
    // Cleared before the checks, so a failed read leaves no lines of an earlier folder behind.
    lines.clear();
    if (dir.empty()) {
        message = "フォルダーが設定されていません";
        return false;
    }
    std::string err;
    // Only `create` makes a missing folder an issue here; without it the call goes on and returns
    // true with whatever was found.
    if (create && !pfs::IsDir(dir) && !pfs::MakeDirs(dir, &err)) {
        message = "フォルダーを作成できません: " + dir + " " + err;
        return false;
    }
    std::vector<std::string> files;
    int count = 0;
    FindFiles(false, false, dir + "/*.ent", "", {".ent"}, count, files);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // The name is everything before the extension, dots and blanks included.
        const std::string name = file.substr(0, file.size() - 4);
        if (!pfs::IsBareName(name)) continue;
        std::string text = name;
        // Counted in bytes. A longer name is not cut, so its date stands further right than in the
        // other lines.
        if (text.size() < 16) text.resize(16, ' ');
        text += " ";
        TDateTime date = 0;
        if (GetFileDate(dir + "/" + name + ".mst", date)) text += FormatDateTime("yy/mm/dd", date);
        lines.push_back({name, text, dir + "/" + file});
    }
    message = dir;
    return true;
}

std::vector<std::string> ChooserNames(const std::vector<TChooserLine>& lines) {
    std::vector<std::string> out;
    for (const TChooserLine& l : lines) out.push_back(l.name);
    return out;
}

bool DeleteChooserEntry(std::vector<TChooserLine>& lines, int index, std::string& message) {
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        message = "選択されていません";
        return false;
    }
    const std::string path = lines[static_cast<std::size_t>(index)].path;
    std::string err;
    // The file goes first and the line only after success, so the list never loses an entry whose
    // file remains. Only the ".ent" file is removed; the ".mst" file is left alone. Later lines
    // move up by one.
    if (!pfs::RemoveFile(path, &err)) {
        message = "削除できません: " + path + " " + err;
        return false;
    }
    message = "Deletefile :" + path;
    lines.erase(lines.begin() + index);
    return true;
}

// ---- The link target dialog ----------------------------------------------------------------

const char* const kLinkTargetCaption[kLinkTargets] = {"同一画面", "新しい画面", "親画面", "全画面表示"};
// The order is the box position and must match kLinkTargetCaption.
const char* const kLinkTargetWord[kLinkTargets] = {"_self", "_blank", "_parent", "_top"};

bool GetLinkTarget(int index, std::string& word) {
    word.clear();
    if (index < 0 || index >= kLinkTargets) return false;
    word = kLinkTargetWord[index];
    return true;
}

// The comparison is exact, so "_TOP" gives -1.
int LinkTargetIndex(const std::string& word) {
    for (int i = 0; i < kLinkTargets; ++i)
        if (word == kLinkTargetWord[i]) return i;
    return -1;
}

TLinkParts ParseLinkText(const std::string& column12, const std::string& user) {
    TLinkParts p;
    // Split at the first blank: "Order _blank" gives the link "Order" and target 1. Without a
    // blank the whole text is the link. An unknown target word gives -1 and is therefore missing
    // when the text is composed again.
    const std::size_t blank = column12.find(' ');
    const std::string link = column12.substr(0, blank);
    if (blank != std::string::npos) p.target = LinkTargetIndex(JTrim(column12.substr(blank + 1)));
    // Tested before the "." because mail addresses contain dots and would otherwise land on the
    // URL page. The position comes from a lower-cased copy, but the address is cut from the
    // original and keeps its case. The 7 is the length of "mailto:".
    const std::size_t mail = JFind("mailto:", JLowerCase(link));
    if (mail != std::string::npos) {
        p.page = lpMail;
        std::string rest = link.substr(mail + 7);
        const std::size_t q = rest.find('?');
        p.address = rest.substr(0, q);
        if (q != std::string::npos) {
            p.subject = rest.substr(q + 1);
            // The prefix is 8 characters long and matches in any case; without it the whole text
            // after "?" is the subject.
            if (JLowerCase(p.subject.substr(0, 8)) == "subject=") p.subject = p.subject.substr(8);
        }
    } else if (link.find('.') != std::string::npos) {
        p.page = lpURL;
        p.url = link;
    } else {
        p.page = lpEntry;
        p.user = user;
        p.entry = link;
    }
    return p;
}

std::string ComposeLinkText(const TLinkParts& parts) {
    std::string text;
    switch (parts.page) {
        case lpURL: text = parts.url; break;
        case lpEntry: text = parts.entry; break;
        case lpMail:
            text = "mailto:" + parts.address;
            // The prefix is written in this one form, so "?subject=hi" comes back as
            // "?Subject=hi".
            if (!parts.subject.empty()) text += "?Subject=" + parts.subject;
            break;
        default: break;
    }
    std::string word;
    // With target -1 nothing is added, not even the blank.
    if (GetLinkTarget(parts.target, word)) text += " " + word;
    return text;
}

std::string CallLink(const std::string& entryProgram, const std::string& user, const std::string& mainEntry,
                     int item) {
    return AddEntryParm(entryProgram, user, mainEntry) + "&Init=CALL&SYSKEY=$" + std::to_string(item);
}

std::string HtmlPageAddress(const std::string& user, const std::string& file) {
    return "/Usr/" + user + "/HTML/" + file;
}

// ---- The choices editor -----------------------------------------------------------------------

bool ReadChoiceFile(const std::string& path, std::vector<std::string>& lines, std::string& message) {
    std::string data;
    if (!pfs::IsFile(path) || !pfs::ReadFile(path, data)) {
        message = "Cannot Read " + path;
        return false;
    }
    // Assigned only after a successful read, so a failure keeps the caller's lines.
    lines = SplitLines(data);
    return true;
}

std::string DroppedChoiceFile(const std::vector<std::string>& paths) {
    if (paths.empty()) return "";
    const std::string& first = paths.front();
    const std::size_t dot = first.rfind('.');
    const std::size_t slash = first.rfind('/');
    // A dot before the last slash belongs to a folder name: "dir.txt/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    const std::string ext = JLowerCase(first.substr(dot));
    return ext == ".txt" || ext == ".dat" ? first : "";
}
