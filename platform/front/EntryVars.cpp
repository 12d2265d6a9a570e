// The entry variables through the form-entry server's own entry text reader,
// so that the front program numbers the record fields exactly as Quillet does.
#include "platform/front/Front.h"
#include "server/entry/Quillet.h"

namespace front {

bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& masterFile,
                        std::string& message) {
    quillet::TRunState rs;
    rs.ROOT = settings.ROOT;
    rs.USERDIR = settings.USERDIR;
    rs.PGMENTRY = settings.PGMENTRY;
    rs.user = user;
    rs.entry = entry;
    rs.linkEntry = entry;
    rs.fileNo = "1";
    rs.glCount = 0;
    if (!quillet::ReadEntryText(rs, extPath, message)) return false;
    varLines = rs.arIndex;
    masterFile = rs.masterFile;
    return true;
}

}  // namespace front
