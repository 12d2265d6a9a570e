/*
 * Turns cell records, item positions, laid-out controls and the item table into text lines for a
 * developer's log, reading the model without changing it. Line formats one cell record and
 * LastCell decides how far a cell dump runs; the TRecover snapshots and DumpCellsAndPositions
 * share both, while DumpFrameCells takes LastCell but has a format of its own. PositionLines
 * serves the two position dumps. Formatted numbers pass through fixed buffers with snprintf, which
 * cuts an overlong line instead of overrunning.
 */
#include "sitebuilder/designer/model/DevDump.h"

#include <algorithm>
#include <cstdio>

#include "shared/core/FmConst.h"

#include "sitebuilder/designer/model/Recover.h"

namespace {

// The format has to fit the branch: with withTd it expects p.td after row and column, otherwise a
// string for the upSize star right after the index and no td. The format arrives as a parameter,
// so a mismatch can easily compile unnoticed.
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

// Three cells past tdNumber, but not beyond the table: tdNumber 2 gives 5 with 40 cells and 3 with
// 4 cells. An empty table gives -1, so the callers' inclusive loops run zero times; without the
// cast, size() - 1 would wrap around there.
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

std::vector<std::string> PositionLines(const TEntryModel& m, const std::vector<TArPos>& positions) {
    std::vector<std::string> out;
    // Items count from 1, so record 0 is skipped. The second test ends the list early when
    // positions holds fewer records than glCount.
    for (int i = 1; i <= m.glCount && i < static_cast<int>(positions.size()); ++i) {
        std::string nums;
        char buf[16];
        for (int k = 0; k < 9; ++k) {
            std::snprintf(buf, sizeof buf, "%3d ", positions[i][k]);
            nums += buf;
        }
        // buf can be reused because nums already holds copies of the nine numbers; the item index
        // then goes in front of them.
        std::snprintf(buf, sizeof buf, "%2d ", i);
        out.push_back(buf + nums);
    }
    return out;
}

}  // namespace

std::vector<std::string> TRecover::DumpRc() const { return DumpSnapshot("rcTDNumber:", rcTDNumber, rcTDParm); }

std::vector<std::string> TRecover::DumpSv() const {
    // Without a positive cell number there is no other side to show, so not even the head line is
    // returned.
    if (svTDNumber <= 0) return {};
    return DumpSnapshot("svTDNumber:", svTDNumber, svTDParm);
}

std::vector<std::string> DumpCellsAndPositions(const TEntryModel& m, const std::vector<TArPos>& positions) {
    std::vector<std::string> out;
    for (int c = 0; c <= LastCell(m.curTDNumber, m.arTDParm); ++c)
        out.push_back(Line(" arTDParm[%2d] 行:%d 列:%d td:%d rs:%d cs:%d 代理:%2d mem:%s", c, m.arTDParm[c], true));
    out.emplace_back();
    for (std::string& l : PositionLines(m, positions)) out.push_back(std::move(l));
    out.emplace_back();
    return out;
}

std::vector<std::string> DumpPositions(const TEntryModel& m, const std::vector<TArPos>& positions) {
    std::vector<std::string> out{"ix gNum SX  SY ORX  ORY WID HEI  TX  Count"};
    for (std::string& l : PositionLines(m, positions)) out.push_back(std::move(l));
    return out;
}

std::vector<std::string> DumpControls(const TLayoutResult& r, bool positions) {
    // The control tables in the order the log has always listed them.
    static const std::pair<int, const char*> kinds[] = {
        {kKindMemo, "arMemo  "},   {kKindText, "arText  "},     {kKindPattern, "arPattern"},
        {kKindLabel, "arLabel "},  {kKindSubmit, "arSubmit"},   {kKindCheck, "arCheck "},
        {kKindRadio, "arRadio "},  {kKindSelect, "arSelect"},   {kKindRdGrp, "arRdGrp "},
        {kKindOutput, "arOutput"}, {kKindModule, "arModule"},   {kKindImage, "arImage "},
    };
    const auto line = [positions](const char* name, int slot, int tag, int hint, const TRect& b) {
        char buf[160];
        if (positions)
            std::snprintf(buf, sizeof buf, "%s[%d].tag:%d left:%d top:%d hei:%d wid:%d hint:%d", name, slot, tag,
                          b.left, b.top, b.height, b.width, hint);
        else
            std::snprintf(buf, sizeof buf, "%s[%d].tag:%d  hint:%d", name, slot, tag, hint);
        return std::string(buf);
    };
    std::vector<std::string> out;
    for (const auto& [kind, name] : kinds) {
        std::vector<const TLayoutControl*> table;
        // A control whose kind is not listed in kinds appears nowhere in the dump.
        for (const TLayoutControl& c : r.controls)
            if (c.kind == kind) table.push_back(&c);
        // Orders one kind by slot; controls sharing a slot keep their order from the layout
        // because the sort is stable.
        std::stable_sort(table.begin(), table.end(),
                         [](const TLayoutControl* a, const TLayoutControl* b) { return a->slot < b->slot; });
        for (const TLayoutControl* c : table) out.push_back(line(name, c->slot, c->item, c->cell, c->rect));
    }
    // Cell panels borrow the control format: the slot is the panel's index, the tag its cell, and
    // the hint is the constant kKindCell instead of a cell.
    for (std::size_t i = 0; i < r.cells.size(); ++i)
        out.push_back(line("arGroup", static_cast<int>(i), r.cells[i].cell, kKindCell, r.cells[i].rect));
    return out;
}

std::string DumpTitlePanel(const TLayoutResult& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "top:%d left:%d width:%d height:%d", r.title.top, r.title.left, r.title.width,
                  r.title.height);
    return buf;
}

std::vector<std::string> DumpFrameCells(int curFM, const TDesignLayout& layout, const TEntryModel& m) {
    std::vector<std::string> out;
    char buf[400];
    const std::string rows = m.arForm.empty() ? std::string() : m.arForm[0][FM_GYOU];
    const std::string cols = m.arForm.empty() ? std::string() : m.arForm[0][FM_RETSU];
    std::snprintf(buf, sizeof buf, "curFM:%d glGnum:%d curTDNumber:%d maxGnum:%d arForm[0] 行:%s  列:%s", curFM,
                  layout.GlGnum(), m.curTDNumber, layout.MaxGnum(), rows.c_str(), cols.c_str());
    out.push_back(buf);
    for (int c = 0; c <= LastCell(m.curTDNumber, m.arTDParm); ++c) {
        const TTDParm& p = m.arTDParm[c];
        int height = 0;
        // The search runs through all panels, so the last one naming this cell supplies the
        // height; a cell with no panel shows 0.
        for (const TCellPanel& panel : layout.Result().cells)
            if (panel.cell == c) height = panel.rect.height;
        const std::string mem = FixedText(p.sMember), color = FixedText(p.bgcolor);
        std::snprintf(buf, sizeof buf, "TDParm[%2d]行:%d 列:%d r:%d c:%d DA:%d W:%d H:%d cH:%d V:%d mem:%s %s %s", c,
                      p.gyou, p.retsu, p.rowspan, p.colspan, p.proxy, p.iwid, p.ihei, height, p.valign, mem.c_str(),
                      color.c_str(), p.upSize ? "*" : "");
        out.push_back(buf);
    }
    return out;
}

std::vector<std::string> DumpArForm(const TEntryModel& m) {
    std::vector<std::string> out;
    // Both loops include their upper bound, so arForm needs at least glCount + 1 rows.
    for (int i = 1; i <= m.glCount; ++i)
        for (int c = 1; c <= FM_SHIFT; ++c)
            out.push_back("arForm[" + std::to_string(i) + "][" + std::to_string(c) + "]]:" + m.arForm[i][c]);
    return out;
}
