#include "shared/core/Clt.h"

#include "shared/core/EntryLines.h"
#include "shared/core/TextUtil.h"

const std::string& TCltLine::Field(int i) const {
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

void TCltFile::AddText(const std::string& line) { lines.emplace_back(SplitTabFields(line)); }

std::vector<std::string> SplitTabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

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
