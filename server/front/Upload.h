#pragma once
// Files a visitor uploads with an entry's form (multipart/form-data): the
// post's parts read once, into the form's fields and its files, and the
// names the files are stored under.
#include <cstddef>
#include <string>
#include <vector>

#include "server/front/FormFields.h"

namespace front {

// The most files one post carries, and the largest one (bytes).
constexpr std::size_t kMaxUploads = 4;
constexpr std::size_t kMaxUploadBytes = 512 * 1024;

// One file part of a post.
struct TUpload {
    std::string field;     // the form field's name ("Text:2", "REC:2-0001")
    std::string fileName;  // the name the browser gave (Shift_JIS)
    std::string bytes;
};

// Whether CONTENT_TYPE names multipart/form-data; `boundary` its boundary.
bool IsMultipart(const std::string& contentType, std::string& boundary);

// Reads a multipart/form-data body: each part with a "filename" becomes a
// file (a part with neither name nor bytes, a file input left empty, is
// skipped), every other part a field. False with a message when the body
// is malformed, holds more than kMaxUploads files or a file larger than
// kMaxUploadBytes.
bool ParseMultipart(const std::string& body, const std::string& boundary, std::vector<TField>& fields,
                    std::vector<TUpload>& files, std::string& message);

// The name a file is stored under: the browser's name after its last "/"
// or "\", each character other than ASCII letters, digits, ".", "-" and "_"
// as "_", a leading "." as "_", at most 64 bytes (the end kept); empty when
// nothing is left.
std::string SafeFileName(const std::string& name);

// Whether `name`'s extension (after its last ".", ASCII case ignored) is
// one of `kinds` (";"-separated, such as "jpg;png").
bool AllowedKind(const std::string& name, const std::string& kinds);

}  // namespace front
