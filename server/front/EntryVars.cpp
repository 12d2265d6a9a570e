// The entry variables through the shared entry text reader, with the system
// variables substituted as the form-entry server program does, so that the
// front program numbers the record fields exactly as Quillet does.
#include "server/front/Front.h"
#include "server/entry/Hensuu.h"
#include "server/entry/RunState.h"
#include "shared/core/EntryText.h"

namespace front {

bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& dataName, bool& descending,
                        std::string& message) {
    quillet::TRunState rs;
    rs.ROOT = settings.ROOT;
    rs.USERDIR = settings.USERDIR;
    rs.PGMENTRY = settings.PGMENTRY;
    rs.user = user;
    rs.entry = entry;
    rs.linkEntry = entry;
    rs.fileNo = "1";
    auto substitute = [&rs](const std::string& text) { return quillet::HenkanLine(rs, text); };
    TArForm items;
    TEntryText et;
    if (!ReadEntryText(extPath, rs.fileNo, items, 0, substitute, et, message)) return false;
    varLines = et.arIndex;
    dataName = EntryDataFileName(et.masterFile, entry);
    descending = et.masterDescending;
    return true;
}

}  // namespace front
