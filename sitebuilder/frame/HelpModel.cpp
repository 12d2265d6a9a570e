/*
 * Turns a screen, item and column into file paths, tells which columns an item kind uses, and
 * edits the short texts of the guide page. Callers take the screen's folder from GamenFolder and
 * pass it to GuideDocument or ScreenItems. No function keeps state between calls; where an item
 * may have its own file, the disk decides at each call which path comes back.
 */
#include "sitebuilder/frame/HelpModel.h"

#include "platform/fs/Fs.h"
#include "shared/core/FileUtil.h"
#include "shared/core/FmConst.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

namespace help {

// Runs parallel to the captions below: the same index means the same button. There is no column
// 15, so a column number cannot be worked out from the index.
const int kGuideColumns[kGuideColumnCount] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
const char* const kGuideButtonCaptions[kGuideColumnCount] = {
    "ｵﾌﾟｼｮﾝ", "値", "LEN", "MAX", "属性", "行", "列", "配置", "関連", "必須", "非表示", "FileNo", "TableNo"};

namespace {

const char* const kDocExt = ".htm";

std::string GuideFolder(const std::string& sysRoot) { return sysRoot + "/Setup/Guide/"; }

}  // namespace

std::string GamenFolder(const std::string& sysRoot, int gamen) {
    return sysRoot + "/Doc/Gamen-" + ZeroPad(gamen, 2);
}

std::string GetGuideFilename(const std::string& folder, const std::string& item, const std::string& suffix) {
    return folder + "/" + item + suffix + kDocExt;
}

std::string GuideSuffix(int column) { return "G" + std::to_string(column); }

std::string GuideDocument(const std::string& folder, const std::string& item, int column) {
    const std::string own = GetGuideFilename(folder, item, GuideSuffix(column));
    // An empty item would build the common name anyway, so the disk is not asked. The common path
    // is returned without a check, and the caller must cope with a missing file.
    if (!item.empty() && pfs::IsFile(own)) return own;
    return GetGuideFilename(folder, "", GuideSuffix(column));
}

std::string GuideListFile(const std::string& sysRoot, const std::string& item, int column) {
    const std::string own = GuideFolder(sysRoot) + item + std::to_string(column) + ".gid";
    if (!item.empty() && pfs::IsFile(own)) return own;
    return GuideFolder(sysRoot) + std::to_string(column) + ".gid";
}

std::string SystemVariableFile(const std::string& sysRoot) { return GuideFolder(sysRoot) + "システム変数.gid"; }

bool ScreenItems(const std::string& folder, std::vector<std::string>& items) {
    // Emptied before the folder check, so a missing folder leaves no items of the previous screen.
    items.clear();
    if (!pfs::IsDir(folder)) return false;
    int count = 0;
    std::vector<std::string> files;
    FindFiles(false, false, folder + "/*.*", "", {kDocExt}, count, files);
    // Guide documents end in ".htm" too: "テキストG5.htm" becomes the entry "テキストG5".
    for (const std::string& f : files) items.push_back(f.substr(0, f.find('.')));
    return true;
}

bool GuideColumnEnabled(int kind, int column) {
    // Both ends are included. Column 16 is tested on its own below because 15 does not exist.
    auto in = [column](int from, int to) { return column >= from && column <= to; };
    switch (kind) {
        case KIND_LABEL: case KIND_TEXT: case KIND_MEMO: case KIND_SUBMIT: case KIND_CHECK: case KIND_OUTPUT:
            return in(3, 14) || column == 16;
        case KIND_IMAGE:
            return in(3, 13) || column == 16;
        case KIND_SELECT: case KIND_RDGRP:
            return in(4, 14) || column == 16;
        case KIND_RADIO:
            return column == 3 || column == 4 || column == 5 || column == 7 || column == 11;
        case KIND_OPTION:
            return column == 4 || column == 5 || column == 7 || column == 11;
        case KIND_PATTERN:
            return in(7, 14) || column == 16;
        default:
            return false;
    }
}

void SetButtonLabels(int kind, std::map<int, std::string>& labels) {
    // Column 6 is set for every kind. The other columns may keep the previous kind's caption, so
    // the caller must pass the same map each time: a Radio after a Label still shows "SIZE" on
    // column 5.
    labels[6] = (kind == KIND_LABEL || kind == KIND_SUBMIT || kind == KIND_SELECT) ? "PARM" : "MAX";
    if (kind == KIND_LABEL) {
        labels[3] = "色";
        labels[5] = "SIZE";
        labels[14] = "USER";
        labels[12] = "LINK";
    } else if (kind == KIND_RADIO) {
        labels[3] = "色";
    } else if (kind == KIND_IMAGE) {
        labels[12] = "LINK";
    } else {
        labels[3] = "オプション";
        labels[5] = "LEN";
        labels[14] = "FileNo";
        labels[12] = "必須";
    }
}

bool UpDownEnabled(int column) { return column == 5 || column == 6 || column == 8 || column == 9; }

bool StepValue(const std::string& input, int delta, std::string& out) {
    int n = 0;
    if (!TryStrToInt(input, n)) return false;
    // Widened before adding, so stepping up from 2147483647 gives 2147483648 instead of
    // overflowing an int.
    out = std::to_string(static_cast<long long>(n) + delta);
    return true;
}

std::string ColorStart(const std::string& input) {
    const std::size_t hash = input.find('#');
    if (hash == std::string::npos) return "FFFFFF";
    // Fewer than six characters after the "#" are returned as they are: "#12" gives "12", and a
    // closing "#" gives an empty text.
    return input.substr(hash + 1, 6);
}

std::string ColorResult(const std::string& input, const std::string& picked) {
    const std::size_t hash = input.find('#');
    // Without a "#" nothing of the input is kept: "abc" becomes the picked colour alone, while
    // "abc #123456" keeps "abc".
    const std::string before = hash == std::string::npos ? std::string() : input.substr(0, hash);
    const std::string head = JTrim(before);
    return head.empty() ? picked : head + " " + picked;
}

std::string GuideWord(const std::string& line) {
    const std::string t = JTrim(line);
    // `p` walks through t's own buffer by whole characters, so the distance from its start is the
    // word's length in bytes: 4 for "$NOW 今日".
    const char* p = t.c_str();
    while (*p && !JIsBlank(p, 0)) JNextChar(p);
    return t.substr(0, static_cast<std::size_t>(p - t.c_str()));
}

bool ReadGuideList(const std::string& file, std::vector<std::string>& lines) {
    std::string data;
    // On a failed read `lines` keeps its old content.
    if (!pfs::ReadFile(file, data)) return false;
    lines = SplitLines(data);
    return true;
}

bool WriteGuideList(const std::string& file, const std::vector<std::string>& lines, std::string& err) {
    std::string data;
    // The last line gets its CR LF too; an empty list writes an empty file.
    for (const std::string& l : lines) data += l + "\r\n";
    return pfs::WriteFileAtomic(file, data, &err);
}

}  // namespace help
