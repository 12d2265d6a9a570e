/*
 * Turns raw text lines into the parts of a mail: numbered parameters, the body text, and addresses
 * from a list line or a comma-separated value. The functions share no state and report a rejected
 * input by returning false. BodyLines prepares the lines that MakeHonbun joins, and TrimBlanks
 * serves both the body and the addresses.
 */
#include "mailsender/MailParm.h"

#include "platform/net/Smtp.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

bool ParseParmLine(const std::string& line, int& index, std::string& value) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    int n = 0;
    // Word keys and numbers out of range are refused before index is written, so a caller gets
    // only valid indexes.
    if (!TryStrToInt(line.substr(0, tab), n) || n < 0 || n >= kSMTPParmCount) return false;
    index = n;
    // Only the first TAB separates: "15\ta\tb" gives 15 and "a\tb".
    value = line.substr(tab + 1);
    return true;
}

// Control characters go too. Without the unsigned casts, Shift_JIS bytes from 0x80 up could
// compare as negative and be cut off.
std::string TrimBlanks(const std::string& text) {
    // A trail byte is never 0x20 or below, so a byte scan is safe.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return text.substr(b, e - b);
}

std::vector<std::string> BodyLines(const std::vector<std::string>& fileLines) {
    std::vector<std::string> lines;
    for (const std::string& line : fileLines) {
        std::string t = TrimBlanks(line);
        if (!t.empty()) lines.push_back(std::move(t));
    }
    return lines;
}

std::string MakeHonbun(const std::vector<std::string>& bodyLines, const std::string& append) {
    std::string text;
    for (std::size_t i = 0; i < bodyLines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += bodyLines[i];
    }
    text += "\r\n";
    text += append;
    // Runs after the append, so that text is converted as well. "&LT;BR&GT;" first becomes "<BR>"
    // and then a line break.
    ReplaceAll("\t", "\r\n", text);
    ReplaceAll("&LT;", "<", text);
    ReplaceAll("&GT;", ">", text);
    for (const char* br : {"<BR>", "<Br>", "<br>", "<bR>"}) ReplaceAll(br, "\r\n", text);
    return text;
}

bool GetListAddress(const std::string& line, std::string& id, std::string& address) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Searching from position 1 skips a field whose only "@" comes first.
        if (fields[i].find('@', 1) == std::string::npos) continue;
        // The first address field decides: a following "on" rejects the whole line, even if
        // another address comes later.
        if (i + 1 < fields.size() && fields[i + 1] == "on") return false;
        address = TrimBlanks(fields[i]);
        id = i > 0 ? fields[i - 1] : std::string();
        return !address.empty();
    }
    return false;
}

bool SplitAddresses(const std::string& value, std::vector<std::string>& list, std::string& message) {
    list.clear();
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string piece =
            TrimBlanks(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Empty pieces are skipped, so an empty value returns true with an empty list.
        if (!piece.empty()) {
            // One bad piece fails the whole value and leaves list empty.
            if (!pnet::IsPlainAddress(piece)) {
                message = "不正なアドレス : " + piece;
                return false;
            }
            pieces.push_back(piece);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    list = std::move(pieces);
    return true;
}

bool HasLineBreak(const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}
