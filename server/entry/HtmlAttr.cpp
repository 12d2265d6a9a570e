#include "server/entry/HtmlAttr.h"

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
    return working == choice || working == DataText(choice);
}

}  // namespace quillet
