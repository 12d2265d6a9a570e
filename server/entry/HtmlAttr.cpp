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


}  // namespace quillet
