/*
 * Renders a finished layout result as plain text, so that two passes can be compared line by line.
 * DumpLayout walks the result once in a fixed order: page and areas, cells, controls, last slots,
 * data list, messages and status. Within a list it keeps the order of the vector, so a change of
 * creation order shows up in the text. It changes nothing in the result and formats places and
 * colours through the two helpers above it.
 */
#include "sitebuilder/designer/model/LayoutResult.h"

#include <cstdio>

#include "platform/fs/Fs.h"

namespace {

// Place first, then size: a rect at 5,10 that is 100 wide and 20 high gives "5,10 100x20".
std::string RectText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
// The mask keeps the low 24 bits, so the text has exactly six digits. The value is printed in its
// stored order: kColorBlue gives "FF0000".
std::string Hex(TColor c) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return b;
}

}  // namespace

std::string DumpLayout(const TLayoutResult& r) {
    // Indexed by a control's parent, so the order must match TParentKind; a new parent kind needs
    // its name here too.
    static const char* const parents[] = {"base", "side", "title", "last", "group"};
    std::string out;
    out += "page " + std::to_string(r.pageWidth) + "x" + std::to_string(r.pageHeight) + " area " + Hex(r.areaColor) +
           " table " + Hex(r.pageColor) + (r.areaBorder ? " border" : "") + "\n";
    out += "title " + RectText(r.title) + " \"" + r.titleText + "\" at " + std::to_string(r.titleLeft) + "\n";
    out += "base " + RectText(r.base) + "\nside " + RectText(r.side) + "\nlast " + RectText(r.last) + "\n";
    for (const TCellPanel& c : r.cells)
        out += "cell " + std::to_string(c.cell) + " " + RectText(c.rect) + " " + Hex(c.color) + " border " +
               std::to_string(c.border) + (c.raised ? " raised" : "") + (c.lowered ? " lowered" : "") +
               (c.visible ? "" : " hidden") + (c.caption.empty() ? "" : " \"" + c.caption + "\"") + "\n";
    for (const TLayoutControl& c : r.controls) {
        // For a radio the group box's slot follows the word directly, as in "group3".
        out += "ctl kind " + std::to_string(c.kind) + " slot " + std::to_string(c.slot) + " item " +
               std::to_string(c.item) + " cell " + std::to_string(c.cell) + " in " + parents[c.parent] +
               (c.parent == kParentGroupBox ? std::to_string(c.parentSlot) : "") + " " + RectText(c.rect) + " \"" +
               c.text + "\" " + Hex(c.color) + "/" + Hex(c.fontColor) + " " + std::to_string(c.font.size) + "pt" +
               (c.font.bold ? "B" : "") + (c.font.italic ? "I" : "") + (c.font.underline ? "U" : "") +
               (c.font.strike ? "S" : "") + (c.visible ? "" : " hidden") + (c.checked ? " checked" : "");
        if (!c.hint.empty()) out += " hint \"" + c.hint + "\"";
        for (const std::string& s : c.choices) out += " [" + s + "]";
        if (!c.picture.empty()) out += " picture " + pfs::BaseName(c.picture);
        out += "\n";
    }
    out += "slots";
    // Kind code 0 is skipped. Slot 0 is a real slot and is printed, as in "2:0"; a kind at -1 is
    // left out.
    for (int k = 1; k < kKindCodes; ++k)
        if (r.lastSlot[static_cast<std::size_t>(k)] >= 0)
            out += " " + std::to_string(k) + ":" + std::to_string(r.lastSlot[static_cast<std::size_t>(k)]);
    out += "\n";
    for (const TDataListBox& b : r.dataList.boxes)
        out += "list " + b.hint + " " + RectText(TRect{b.rect.left, b.rect.top, b.rect.width, b.rect.height}) + " " +
               Hex(b.color) + (b.listed ? "" : " unlisted") + " \"" + b.text + "\"\n";
    for (const std::string& m : r.messages) out += "message " + m + "\n";
    if (!r.status.empty()) out += std::string("status ") + (r.statusRed ? "red " : "") + r.status + "\n";
    return out;
}
