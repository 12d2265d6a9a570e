/*
 * Gives the label, choice and link writers bodies that write nothing: the writers return false,
 * and GetLinkLine clears its three output strings so no earlier text remains.
 */
#include "server/entry/StageHooks.h"

namespace quillet {

bool WriteLabel(TRunState&, int, const std::string&) { return false; }
bool WriteSelect(TRunState&, int, const std::string&) { return false; }
bool WriteRdGrp(TRunState&, int, const std::string&) { return false; }
void SetSelectedValue(TRunState&, int) {}
void GetLinkLine(TRunState&, int, const std::string&, const std::string&, std::string& result,
                 std::string& link, std::string& shown, const std::string&) {
    result.clear();
    link.clear();
    shown.clear();
}

}  // namespace quillet
