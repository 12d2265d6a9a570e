/*
 * Turns plain text into the forms that attributes, element text and links need. DataText makes the
 * working form of a value and SameChoice compares against that form. MakeCgiLink joins the user
 * and the entry name, which EncodeLinkText encodes, into a link. No function here keeps state.
 */
#include "server/entry/HtmlAttr.h"

#include "server/entry/RunState.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

namespace quillet {

std::string AttrQuote(const std::string& text) {
    if (text.find('"') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}
std::string DataText(const std::string& value) {
    static const std::string kBR = "<BR>";
    std::string out;
    out.reserve(value.size() + 8);
    std::size_t pos = 0;
    while (pos <= value.size()) {
        std::size_t br = value.find(kBR, pos);
        const std::string piece = HtmlEscape(value.substr(pos, br == std::string::npos ? std::string::npos : br - pos));
        // "$" and "%" are below every trail byte: a byte of either is the character.
        for (char c : piece) {
            // Comes after HtmlEscape, so the "&" of these references is not escaped again:
            // "5%<BR>$a" becomes "5&#37;<BR>&#36;a".
            if (c == '$') out += "&#36;";
            else if (c == '%') out += "&#37;";
            else out += c;
        }
        if (br == std::string::npos) break;
        out += kBR;
        pos = br + kBR.size();
    }
    return out;
}

bool SameChoice(const std::string& working, const std::string& choice) {
    // A design choice "50%" matches a working value held as "50%" or as "50&#37;".
    return working == choice || working == DataText(choice);
}

std::string EncodeLinkText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    static const std::string kUnsafe = " \"'<>\\^`{|}";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // "%" is not in the list, so a text that is already encoded is not encoded twice.
        if (c < 0x20 || c >= 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string MakeCgiLink(const TRunState& rs, const std::string& link) {
    const std::string low = JLowerCase(link);
    for (const char* head : {"/", "http://", "https://"}) {
        if (low.rfind(head, 0) == 0) return link;
    }
    // A target text after the first blank stays as it is.
    const std::size_t blank = JFind(" ", link);
    const std::string entry = blank == std::string::npos ? link : link.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : link.substr(blank);
    // With user "taro", "my shop.ext" splits at its first blank and ends in "!my shop.ext", the
    // blank unencoded.
    return rs.cgiPath + "?Parm=" + UrlEncode(rs.user) + "!" + EncodeLinkText(entry) + rest;
}

}  // namespace quillet
