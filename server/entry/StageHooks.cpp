#include "server/entry/StageHooks.h"

namespace quillet {

void SetShuukeiFooter(TRunState&, const std::string&) {}
bool SumRecordSetup(TRunState&, const std::string&) { return false; }
void ShuukeiShori(TRunState&) {}
void ShowTableFooter(TRunState&) {}
void SetRecordData(TRunState&, const std::string&) {}

bool WriteLabel(TRunState&, int, const std::string&) { return false; }
bool WriteOutput(TRunState&, int) { return false; }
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
