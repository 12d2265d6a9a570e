/*
 * Turns client definition text into lines of fields and back. ReadClt passes each line to AddText,
 * which only splits it at TABs; WriteClt joins the fields as they stand, so values have to come in
 * through operator<< or Set, which run EntryFieldText first.
 */
#include "shared/core/Clt.h"

#include "shared/core/EntryLines.h"
#include "shared/core/TextUtil.h"

const std::string& TCltLine::Field(int i) const {
    // Static, so the reference returned for a missing field stays valid.
    static const std::string empty;
    return i >= 1 && i <= Count() ? fields[static_cast<std::size_t>(i - 1)] : empty;
}

bool TCltLine::StartsWith(const std::string& prefix) const {
    return !fields.empty() && fields[0].compare(0, prefix.size(), prefix) == 0;
}

TCltLine& TCltLine::operator<<(const std::string& value) {
    fields.push_back(EntryFieldText(value));
    return *this;
}

TCltLine& TCltLine::Set(int i, const std::string& value) {
    // Numbers below 2 are ignored, which protects the keyword.
    if (i < 2) return *this;
    if (Count() < i) fields.resize(static_cast<std::size_t>(i));
    fields[static_cast<std::size_t>(i - 1)] = EntryFieldText(value);
    return *this;
}

void TCltFile::AddText(const std::string& line) { lines.emplace_back(SplitTabs(line)); }

TCltFile ReadClt(const std::string& text) {
    TCltFile file;
    for (const std::string& line : SplitLines(text)) file.AddText(line);
    return file;
}

std::string WriteClt(const TCltFile& file) {
    std::string out;
    for (const TCltLine& line : file.lines) {
        for (int i = 0; i < line.Count(); ++i) out += (i ? "\t" : "") + line.fields[static_cast<std::size_t>(i)];
        out += "\r\n";
    }
    return out;
}
