#include "shared/core/TreeLine.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

TArCommon ZeroRecord() {
    TArCommon r;
    std::memset(&r, 0, sizeof r);
    return r;
}

std::string TreeLineDate(TDateTime dt) {
    if (dt == 0) return "1899/12/30";
    const double frac = dt - std::floor(dt);
    // Less than half a second past midnight counts as midnight.
    if (frac * 86400.0 < 0.5 || frac * 86400.0 > 86399.5) return FormatDateTime("yyyy/mm/dd", dt);
    return FormatDateTime("yyyy/mm/dd hh:nn:ss", dt);
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\t\r\n") != std::string::npos; }

namespace {

// The length of a zero-ended field; false when it holds TAB, CR or LF
// (HasLineBreak without making a string of it).
bool FieldLength(const char* text, std::size_t& length) {
    std::size_t i = 0;
    for (char c; (c = text[i]) != '\0'; ++i)
        if (c == '\t' || c == '\r' || c == '\n') return false;
    length = i;
    return true;
}

void AppendNumber(std::string& line, long long n) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    line.append(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace

bool FormatTreeLine(const TArCommon& rec, int position, int parentPosition, std::string& line,
                    std::string& message) {
    const char* const names[6] = {"user", "name", "path", "title", "comment", "page"};
    const char* const texts[6] = {rec.AcUser, rec.AcName, rec.AcPath, rec.AcTitle, rec.AcComment, rec.AcPage};
    std::size_t lengths[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (!FieldLength(texts[i], lengths[i])) {
            message = std::string("TAB/改行を含む") + names[i] + ": " + texts[i];
            return false;
        }
    }
    line.clear();
    AppendZeroPad(line, position, 4);
    line += '\t';
    if (rec.AcFolder) line += '1';
    line += '\t';
    if (rec.AcINFO) line += '1';
    for (long long n : {static_cast<long long>(rec.AcType), static_cast<long long>(rec.AcRenban),
                        static_cast<long long>(rec.AcExtent), static_cast<long long>(parentPosition),
                        static_cast<long long>(rec.AcRootNo)}) {
        line += '\t';
        AppendNumber(line, n);
    }
    line += '\t';
    if (rec.AcYMD == 0) line += "1899/12/30";
    else line += TreeLineDate(rec.AcYMD);
    for (int i = 0; i < 6; ++i) {
        line += '\t';
        line.append(texts[i], lengths[i]);
    }
    return true;
}

bool ParseTreeLine(std::string_view line, TArCommon& rec, int& position, int& parentPosition) {
    std::memset(&rec, 0, sizeof rec);
    position = -1;
    parentPosition = -1;
    if (line.empty()) return false;
    std::size_t at = 0;
    int field = 0;
    while (at <= line.size()) {
        // Fields are short: a plain scan beats a call per field.
        std::size_t tab = at;
        while (tab < line.size() && line[tab] != '\t') ++tab;
        const std::string_view v = line.substr(at, tab - at);
        switch (field) {
            case 0: position = StrToIntDef(v, -1); break;
            case 1: rec.AcFolder = v == "1"; break;
            case 2: rec.AcINFO = v == "1"; break;
            case 3: rec.AcType = StrToIntDef(v, 0); break;
            case 4: rec.AcRenban = StrToIntDef(v, 0); break;
            case 5: rec.AcExtent = StrToIntDef(v, 0); break;
            case 6: parentPosition = StrToIntDef(v, 0); break;
            case 7: rec.AcRootNo = StrToIntDef(v, 0); break;
            case 8: {
                TDateTime dt = 0;
                if (v != "1899/12/30" && TryStrToDateTime(std::string(v), dt)) rec.AcYMD = dt;
                break;
            }
            case 9: StrToFixedBuf(v, rec.AcUser); break;
            case 10: StrToFixedBuf(v, rec.AcName); break;
            case 11: StrToFixedBuf(v, rec.AcPath); break;
            case 12: StrToFixedBuf(v, rec.AcTitle); break;
            case 13: StrToFixedBuf(v, rec.AcComment); break;
            case 14: StrToFixedBuf(v, rec.AcPage); break;
            default: break;
        }
        ++field;
        at = tab + 1;
    }
    return true;
}
