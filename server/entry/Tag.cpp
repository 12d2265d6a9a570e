#include "server/entry/Tag.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "shared/core/HtmlTag.h"
#include "shared/core/JStr.h"
#include "shared/core/TextUtil.h"

namespace quillet {
namespace {

// ASCII letters upper-cased; double-byte characters untouched.
std::string UpperAscii(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (JIsLeadByte(out, i)) {
            ++i;
            continue;
        }
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

std::string LowerAscii(const std::string& text) { return JLowerCase(text); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// True when the whole tag text (between "<" and ">") is safe for record text.
bool StrictTagSafe(const std::string& tag) {
    // Balanced quotes: a quote that never closes would let the browser read
    // past the ">" that ended the tag here.
    char quote = 0;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (JIsLeadByte(tag, i)) {
            ++i;
            continue;
        }
        char c = tag[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
    }
    if (quote) return false;

    std::size_t i = 0;
    // The name.
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '/') ++i;
    if (i == 0 && i < tag.size() && tag[i] == '/') {
        ++i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '/') ++i;
    }
    std::string name = UpperAscii(tag.substr(0, i));
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    if (name == "SCRIPT" || name == "STYLE") return false;

    // The attributes.
    while (i < tag.size()) {
        while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
        std::size_t start = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '/') {
            if (JIsLeadByte(tag, i)) ++i;
            ++i;
        }
        std::string attr = LowerAscii(tag.substr(start, i - start));
        // Browsers read a name that begins with a quote the same way, so the
        // test looks at the name without leading quotes.
        while (!attr.empty() && (attr[0] == '"' || attr[0] == '\'')) attr.erase(0, 1);
        if (attr.size() >= 2 && attr.compare(0, 2, "on") == 0) return false;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        std::string value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                char q = tag[i++];
                std::size_t vs = i;
                while (i < tag.size() && tag[i] != q) ++i;
                value = tag.substr(vs, i - vs);
                if (i < tag.size()) ++i;
            } else {
                std::size_t vs = i;
                while (i < tag.size() && !IsSpace(tag[i])) {
                    if (JIsLeadByte(tag, i)) ++i;
                    ++i;
                }
                value = tag.substr(vs, std::min(i, tag.size()) - vs);
            }
        } else if (start == i) {
            ++i;  // a byte that starts no attribute
            continue;
        }
        std::string canon = CanonicalUrlText(value);
        if (canon.find("javascript:") != std::string::npos || canon.find("vbscript:") != std::string::npos)
            return false;
        if (attr == "href" && !IsSafeRecordHref(value)) return false;
    }
    return true;
}

}  // namespace

int KinshiTagLevel(const std::string& upperName) {
    for (const auto& t : kHtmlTagLevels)
        if (upperName == t.name) return t.level;
    return 5;
}

bool JudgeKinshiTag(int level, const std::string& tagText, std::string& out) {
    bool allowed;
    if (level == 5 || tagText == "Br") {
        allowed = true;
    } else {
        std::string name = UpperAscii(tagText);
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        allowed = KinshiTagLevel(name) <= level;
    }
    out = (allowed ? "<" : "&LT;") + tagText;
    return allowed;
}

void FilterKinshiTag(int level, const std::string& text, std::string& result) {
    if (level == 5) {
        result = text;
        return;
    }
    std::string out;
    std::string rest = text;
    bool last = true;
    while (!rest.empty()) {
        std::size_t lt = rest.find('<');
        std::size_t gt = rest.find('>');
        if (lt == std::string::npos || gt == std::string::npos) {
            out += rest;
            break;
        }
        if (lt < gt) {
            out += GetToken("<", rest);
            std::size_t blank = rest.find(' ');
            std::size_t close = rest.find('>');
            bool atBlank = blank != std::string::npos && blank < close;
            std::string tagText = GetToken(atBlank ? " " : ">", rest);
            std::string judged;
            bool allowed = JudgeKinshiTag(level, tagText, judged);
            out += judged;
            out += atBlank ? " " : (allowed ? ">" : "&GT;");
            last = allowed;
        } else {
            out += GetToken(">", rest);
            out += last ? ">" : "&GT;";
        }
    }
    result = out;
}

std::string FilterKinshiTag(int level, const std::string& text) {
    std::string r;
    FilterKinshiTag(level, text, r);
    return r;
}

void FilterKinshiTagStrict(int level, const std::string& text, std::string& result) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, lt - i);
        std::size_t gt = text.find('>', lt + 1);
        if (gt == std::string::npos) {
            // No tag is complete from here: no "<" may reach the page.
            out += "&LT;";
            i = lt + 1;
            continue;
        }
        std::string tag = text.substr(lt + 1, gt - lt - 1);
        if (tag.find('<') != std::string::npos) {
            // "<" inside: this "<" starts no tag of its own.
            out += "&LT;";
            i = lt + 1;
            continue;
        }
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) ++nameEnd;
        std::string judged;
        bool allowed = JudgeKinshiTag(level, tag.substr(0, nameEnd), judged) && StrictTagSafe(tag);
        out += allowed ? "<" : "&LT;";
        out += tag;
        out += allowed ? ">" : "&GT;";
        i = gt + 1;
    }
    result = out;
}

std::string FilterKinshiTagStrict(int level, const std::string& text) {
    std::string r;
    FilterKinshiTagStrict(level, text, r);
    return r;
}

int PosUpper(const std::string& sub, const std::string& text) {
    return JPos(UpperAscii(sub), UpperAscii(text));
}

void ReplaceToCR(const std::string& marker, const std::string& text, std::string& result) {
    if (marker.empty() || JPos(marker, text) == 0) {
        result = text;
        return;
    }
    std::string out;
    std::string rest = text;
    while (JPos(marker, rest) > 0) {
        out += GetToken(marker, rest);
        out += '\r';
    }
    out += rest;
    result = out;
}

std::string EscapeHtml(const std::string& text) { return HtmlEscape(text); }

}  // namespace quillet
