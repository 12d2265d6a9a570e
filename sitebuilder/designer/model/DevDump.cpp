#include "sitebuilder/designer/model/DevDump.h"

#include <algorithm>
#include <cstdio>

#include "sitebuilder/designer/model/Recover.h"

namespace {

std::string Line(const char* f, int n, const TTDParm& p, bool withTd) {
    char buf[256];
    const std::string mem = FixedText(p.sMember);
    if (withTd)
        std::snprintf(buf, sizeof buf, f, n, p.gyou, p.retsu, p.td, p.rowspan, p.colspan, p.proxy, mem.c_str());
    else
        std::snprintf(buf, sizeof buf, f, n, p.upSize ? "*" : " ", p.gyou, p.retsu, p.rowspan, p.colspan, p.proxy,
                      mem.c_str());
    return buf;
}

int LastCell(int tdNumber, const std::vector<TTDParm>& cells) {
    return std::min(tdNumber + 3, static_cast<int>(cells.size()) - 1);
}

std::vector<std::string> DumpSnapshot(const char* head, int tdNumber, const std::vector<TTDParm>& cells) {
    std::vector<std::string> out;
    out.push_back(std::string(head) + std::to_string(tdNumber) + "  ");
    for (int c = 0; c <= LastCell(tdNumber, cells); ++c)
        out.push_back(Line("rcTDParm[%2d] %s 行:%d 列:%d rs:%d cs:%d 代理:%2d mem:%s", c, cells[c], false));
    return out;
}

}  // namespace

std::vector<std::string> TRecover::DumpRc() const { return DumpSnapshot("rcTDNumber:", rcTDNumber, rcTDParm); }

std::vector<std::string> TRecover::DumpSv() const {
    if (svTDNumber <= 0) return {};
    return DumpSnapshot("svTDNumber:", svTDNumber, svTDParm);
}

std::vector<std::string> DumpCellsAndPositions(const TEntryModel& m, const std::vector<TArPos>& positions) {
    std::vector<std::string> out;
    for (int c = 0; c <= LastCell(m.curTDNumber, m.arTDParm); ++c)
        out.push_back(Line(" arTDParm[%2d] 行:%d 列:%d td:%d rs:%d cs:%d 代理:%2d mem:%s", c, m.arTDParm[c], true));
    out.emplace_back();
    for (int i = 1; i <= m.glCount && i < static_cast<int>(positions.size()); ++i) {
        std::string nums;
        char buf[16];
        for (int k = 0; k < 9; ++k) {
            std::snprintf(buf, sizeof buf, "%3d ", positions[i][k]);
            nums += buf;
        }
        std::snprintf(buf, sizeof buf, "%2d ", i);
        out.push_back(buf + nums);
    }
    out.emplace_back();
    return out;
}

std::vector<std::string> DumpArForm(const TEntryModel& m) {
    std::vector<std::string> out;
    for (int i = 1; i <= m.glCount; ++i)
        for (int c = 1; c <= 18; ++c)
            out.push_back("arForm[" + std::to_string(i) + "][" + std::to_string(c) + "]]:" + m.arForm[i][c]);
    return out;
}
