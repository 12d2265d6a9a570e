/*
 * Splits and builds the single lines of the entry files, working on bytes without converting the
 * text. The item side turns a line into a table row and counts the lines before the "GNUM" block;
 * the block side cuts the header and cell lines into fields through one common splitter,
 * SplitGnumFields. Nothing is kept between calls.
 */
#include "shared/core/EntryLines.h"

#include "platform/fs/Fs.h"
#include "shared/core/LogCommon.h"
#include "shared/core/NumConv.h"

const char* const kMaxItemOverMessage = "MAX Item Over";

// A line shorter than four bytes compares as different, so no length check is needed.
bool IsGnumLine(const std::string& line) { return line.compare(0, 4, "GNUM") == 0; }

std::string EntryFieldText(const std::string& value) {
    // TAB, CR and LF are single bytes below 0x40: never the trail byte of a
    // double-byte character, so a byte scan is safe.
    if (value.find_first_of("\t\r\n") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\t') {
            out += ' ';
        } else if (c == '\r') {
            out += "<BR>";
            // Skipping the LF of a pair gives one "<BR>"; LF followed by CR is no pair and gives
            // two.
            if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "<BR>";
        } else {
            out += c;
        }
    }
    return out;
}

bool ExtractFormData(TArForm& items, int row, const std::string& line) {
    if (row < 0 || static_cast<std::size_t>(row) >= items.size()) {
        const std::size_t tab = line.find('\t');
        LogLine("   **** ERROR *** ExtractFormData " +
                (tab == std::string::npos ? std::string() : line.substr(tab + 1)));
        return false;
    }
    TArFormData& r = items[static_cast<std::size_t>(row)];
    // A TAB (0x09) is never the trail byte of a double-byte character, so the
    // line splits byte-wise.
    std::size_t pos = line.find('\t');
    // `pos` stands on the TAB before the field being read. Once no TAB is left, the remaining
    // columns are cleared so that values of an earlier item in this row do not stay.
    for (int col = FM_TYPE; col <= FM_SHIFT; ++col) {
        if (pos == std::string::npos) {
            r[col].clear();
            continue;
        }
        const std::size_t start = pos + 1;
        const std::size_t end = line.find('\t', start);
        r[col] = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        pos = end;
    }
    r[FM_NO] = ZeroPad(row, 3);
    return true;
}

int CountFormLines(const std::string& file) {
    std::string data;
    if (!pfs::ReadFile(file, data)) return kFormRows;
    int count = 0;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        const std::size_t next = end == std::string::npos ? data.size() : end + 1;
        // The first four bytes decide, so "GNUMX" ends the count too, while SplitGnumHeader
        // accepts only a first field that is exactly "GNUM".
        if (data.compare(pos, 4, "GNUM") == 0) break;
        ++count;
        pos = next;
    }
    return count;
}

std::vector<std::string> SplitGnumFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t tab = line.find('\t', pos);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(pos));
            break;
        }
        fields.push_back(line.substr(pos, tab - pos));
        pos = tab + 1;
    }
    return fields;
}

bool SplitGnumHeader(const std::string& line, std::string& cellCount, std::string& rows,
                     std::string& columns) {
    const std::vector<std::string> f = SplitGnumFields(line);
    // The results are emptied before the check, so a false return leaves no values of an earlier
    // line.
    cellCount.clear();
    rows.clear();
    columns.clear();
    if (f.empty() || f[0] != "GNUM") return false;
    if (f.size() > 1) cellCount = f[1];
    if (f.size() > 2) rows = f[2];
    if (f.size() > 3) columns = f[3];
    return true;
}

void SplitGnumCellLine(const std::string& line, std::string& cell,
                       std::vector<std::string>& fields) {
    fields = SplitGnumFields(line);
    cell.clear();
    if (fields.empty()) return;
    cell = fields.front();
    fields.erase(fields.begin());
}
