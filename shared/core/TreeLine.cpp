#include "shared/core/TreeLine.h"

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

bool FormatTreeLine(const TArCommon& rec, int position, int parentPosition, std::string& line,
                    std::string& message) {
    const char* const names[6] = {"user", "name", "path", "title", "comment", "page"};
    const char* const texts[6] = {rec.AcUser, rec.AcName, rec.AcPath, rec.AcTitle, rec.AcComment, rec.AcPage};
    for (int i = 0; i < 6; ++i) {
        if (HasLineBreak(texts[i])) {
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
        line += std::to_string(n);
    }
    line += '\t';
    line += TreeLineDate(rec.AcYMD);
    for (const char* t : texts) {
        line += '\t';
        line += t;
    }
    return true;
}

bool ParseTreeLine(const std::string& line, TArCommon& rec, int& position, int& parentPosition) {
    rec = ZeroRecord();
    position = -1;
    parentPosition = -1;
    if (line.empty()) return false;
    std::size_t at = 0;
    int field = 0;
    while (at <= line.size()) {
        std::size_t tab = line.find('\t', at);
        if (tab == std::string::npos) tab = line.size();
        const std::string v = line.substr(at, tab - at);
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
                if (v != "1899/12/30" && TryStrToDateTime(v, dt)) rec.AcYMD = dt;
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
