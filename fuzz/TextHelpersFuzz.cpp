// The HTML and URL helpers and the code conversions (ISO-2022-JP, EUC-JP,
// Shift_JIS, width and kana) over text from pages, files and mail.
// Parts: 0 the text, 1 and 2 a site and a base page for the URL helpers and
// names for the attribute helpers.
#include <string>

#include "fuzz/FuzzInput.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/ZenHan.h"
#include "shared/core/jconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = kfuzz::SplitParts(data, size, 3);
    const std::string& text = parts[0];
    static const bool once = [] {
        SetJConvertLogSink([](const std::string&) {});
        return true;
    }();
    (void)once;

    // URLs and paths.
    std::string url, normal;
    MakeAbsoluteURL(text, parts[1], parts[2], url);
    NormalizeURL(text, normal);
    GetURLDir(text);
    GetURLHost(text);
    GetPathDir(text);
    ParentPath(text);
    ResolvePathDots(text);
    IsInside(parts[1], text);
    IsMediaFile(text);
    UrlEncode(text);
    MakeEntryURL(parts[1], parts[2], "taro", text);

    // Pages.
    HtmlEscape(text);
    RemoveCRLF(text);
    JoinLines(text);
    std::string title;
    GetTitle(text, title);
    StripTags(text);
    std::string page = text;
    RemoveComments(page);
    for (const bool keep : {false, true}) {
        std::string html = text, tag;
        do GetNextTagText(keep, html, tag);
        while (!tag.empty() || !html.empty());
    }
    for (const int mode : {0, 1}) {
        std::string html = text, before, tag, value, link;
        while (!html.empty()) {
            GetNextTag(mode, html, before, tag);
            GetAttrValue(parts[1], tag, value);
            GetTagParam(parts[1], tag, value);
            GetAnchor("href", tag, html, link, value);
        }
    }

    // Code conversions.
    DetectJCode(text);
    for (const int target : {kJcJisNew, kJcEuc, kJcSjis}) ConvertJCode(text, target);
    EncodeBase64(text);
    SjisToJis(text);
    EucToJis(text);
    JisToEuc(text);
    JisToSjis(text);
    EucToSjis(text);
    SjisToEuc(text);
    EncodeMimeHeader(text, static_cast<int>(parts[1].size() % 80));
    for (const int mode : {kZhAscii, kZhKana, kZhBoth}) {
        HanToZen(text, mode);
        ZenToHan(text, mode);
    }
    std::string out;
    for (int kind = kJcHanToZen; kind <= kJcToUpper; ++kind)
        JisConvert(text, static_cast<int>(parts[2].size()) + 1, kZhBoth, out, kind);
    return 0;
}
