/*
 * Splits a multipart/form-data body into plain fields and uploaded files, all held in memory, and
 * offers checks for file names. IsMultipart takes the boundary from the content type, and
 * ParseMultipart needs it to walk the body from delimiter to delimiter. The parser stores file
 * names just as they were posted; SafeFileName and AllowedKind are separate steps left to the
 * caller.
 */
#include "server/front/Upload.h"

#include <cctype>

#include "shared/core/TextUtil.h"

namespace front {

namespace {

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative char values. The length never
    // changes, so positions found in the lowered copy also fit the original text.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of `attribute`="..." in a header line; false when absent.
bool HeaderAttribute(const std::string& header, const std::string& attribute, std::string& value) {
    const std::string lower = Lower(header);
    for (std::size_t at = lower.find(attribute + "=\""); at != std::string::npos;
         at = lower.find(attribute + "=\"", at + 1)) {
        // The text name=" also occurs inside filename=", so a match counts only at the start or
        // after a space or semicolon.
        if (at > 0 && lower[at - 1] != ' ' && lower[at - 1] != ';') continue;
        const std::size_t from = at + attribute.size() + 2, end = header.find('"', from);
        if (end == std::string::npos) return false;
        value = header.substr(from, end - from);
        return true;
    }
    return false;
}

}  // namespace

bool IsMultipart(const std::string& contentType, std::string& boundary) {
    const std::string lower = Lower(contentType);
    if (lower.compare(0, 19, "multipart/form-data") != 0) return false;
    const std::size_t at = lower.find("boundary=");
    if (at == std::string::npos) return false;
    // Cut from the original text, not the lowered copy, because a boundary is case-sensitive; 9 is
    // the length of "boundary=".
    boundary = contentType.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    if (boundary.size() > 1 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    return !boundary.empty() && boundary.size() <= 70;
}

bool ParseMultipart(const std::string& body, const std::string& boundary, std::vector<TField>& fields,
                    std::vector<TUpload>& files, std::string& message) {
    fields.clear();
    files.clear();
    // Set in advance for every plain failure below; the two limit checks replace it and success
    // clears it. After a failure the lists may still hold the parts read so far.
    message = "送信内容が正しくありません (multipart/form-data)";
    const std::string delimiter = "--" + boundary;
    // The body must open with the delimiter: text before the first part is refused.
    if (body.compare(0, delimiter.size(), delimiter) != 0) return false;
    std::size_t at = delimiter.size();
    for (;;) {
        if (body.compare(at, 2, "--") == 0) break;  // the closing delimiter
        if (body.compare(at, 2, "\r\n") != 0) return false;
        at += 2;
        const std::size_t headEnd = body.find("\r\n\r\n", at);
        const std::size_t next = body.find("\r\n" + delimiter, at);
        if (headEnd == std::string::npos || next == std::string::npos || headEnd > next) return false;
        const std::string head = body.substr(at, headEnd - at);
        std::string name, fileName;
        bool isFile = false, named = false;
        for (const std::string& line : SplitLines(head)) {
            if (Lower(line).compare(0, 20, "content-disposition:") != 0) continue;
            named = HeaderAttribute(line, "name", name);
            // The presence of the attribute, even with an empty value, is what makes a part a
            // file.
            isFile = HeaderAttribute(line, "filename", fileName);
        }
        if (!named) return false;
        std::string content = body.substr(headEnd + 4, next - headEnd - 4);
        if (!isFile) {
            fields.push_back(TField{name, std::move(content)});
        } else if (!fileName.empty() || !content.empty()) {
            // Tested before adding, so exactly kMaxUploads files are accepted and the next one
            // fails.
            if (files.size() == kMaxUploads) {
                message = "ファイルは " + std::to_string(kMaxUploads) + " 個までです";
                return false;
            }
            if (content.size() > kMaxUploadBytes) {
                message = "ファイルが大きすぎます (" + std::to_string(kMaxUploadBytes / 1024) + " KB まで): " + fileName;
                return false;
            }
            files.push_back(TUpload{name, fileName, std::move(content)});
        }
        // `next` stands on the line break before the delimiter, hence the extra 2; the loop then
        // looks at what follows the delimiter.
        at = next + 2 + delimiter.size();
    }
    message.clear();
    return true;
}

std::string SafeFileName(const std::string& name) {
    // Both kinds of slash are cut, since a posted name may carry a path of either style:
    // "C:\docs\a.txt" becomes "a.txt".
    std::string base = name.substr(name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1);
    std::string safe;
    for (unsigned char c : base)
        safe += std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    if (!safe.empty() && safe[0] == '.') safe[0] = '_';
    if (safe.size() > 64) safe = safe.substr(safe.size() - 64);
    return safe;
}

bool AllowedKind(const std::string& name, const std::string& kinds) {
    // Only the part after the last dot counts: "a.tar.gz" is judged as "gz", and a name without a
    // dot is refused.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = Lower(name.substr(dot + 1));
    std::string rest = kinds;
    while (!rest.empty()) {
        // GetToken takes each kind off the front of the copy, which ends the loop. Both sides are
        // lowered, so "A.png" matches the list "jpg;PNG"; an empty kind is skipped, so a name
        // ending in a dot never matches.
        const std::string kind = Lower(GetToken(";", rest));
        if (!kind.empty() && kind == ext) return true;
    }
    return false;
}

}  // namespace front
