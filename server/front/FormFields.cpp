#include "server/front/FormFields.h"

#include "platform/encoding/Encoding.h"

namespace front {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool DecodeFormText(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

bool ParseFormFields(const std::string& text, std::vector<TField>& fields, std::string& message) {
    fields.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t amp = text.find('&', start);
        if (amp == std::string::npos) amp = text.size();
        const std::string piece = text.substr(start, amp - start);
        start = amp + 1;
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        TField f;
        if (!DecodeFormText(piece.substr(0, eq), f.name) ||
            (eq != std::string::npos && !DecodeFormText(piece.substr(eq + 1), f.value))) {
            message = "フォームの値を読めません (% の後に 16 進数字 2 桁がありません)";
            return false;
        }
        fields.push_back(std::move(f));
    }
    return ShiftJisFields(fields, message);
}

bool ShiftJisFields(const std::vector<TField>& fields, std::string& message) {
    std::string utf8;
    for (const TField& f : fields) {
        if (enc::ToUtf8(f.name, utf8) && enc::ToUtf8(f.value, utf8)) continue;
        message = "フォームの値が Shift_JIS ではありません: " + enc::FromUtf8Lossy(enc::ToUtf8Lossy(f.name));
        return false;
    }
    return true;
}

bool FindField(const std::vector<TField>& fields, const std::string& name, std::string& value) {
    for (const TField& f : fields)
        if (f.name == name) {
            value = f.value;
            return true;
        }
    return false;
}

}  // namespace front
