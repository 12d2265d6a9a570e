// The entry variables through the shared entry text reader, with the system
// variables substituted as the form-entry server program does, so that the
// front program numbers the record fields exactly as Quillet does.
#include "server/front/Front.h"
#include "shared/core/EntryText.h"
#include "shared/core/Hensuu.h"

namespace front {

namespace {

// What the system variables see while the front program reads an entry: the
// user, the entry and the front program's address; no items, no entry
// variables, no request environment, no title and no resume key yet.
class TEntryReadVars : public THensuuLookup {
public:
    TEntryReadVars(const TServerSettings& settings, const std::string& user,
                   const std::string& entry)
        : programEntry_(settings.PGMENTRY), user_(user), entry_(entry) {}
    std::string User() const override { return user_; }
    std::string LinkEntry() const override { return entry_; }
    std::string ProgramEntry() const override { return programEntry_; }
    std::string Title() const override { return std::string(); }
    std::string RecordKey() const override { return std::string(); }
    std::string Env(const std::string&) const override { return std::string(); }
    int ItemCount() const override { return 0; }
    std::string ItemField(int, int) const override { return std::string(); }
    std::string ItemValue(int) const override { return std::string(); }
    int VariableCount() const override { return 0; }
    std::string VariableName(int) const override { return std::string(); }
    std::string VariableValue(int) const override { return std::string(); }

private:
    std::string programEntry_, user_, entry_;
};

}  // namespace

bool ReadEntryVariables(const TServerSettings& settings, const std::string& user,
                        const std::string& entry, const std::string& extPath,
                        std::vector<int>& varLines, std::string& dataName, bool& descending,
                        std::string& message) {
    const TEntryReadVars vars(settings, user, entry);
    auto substitute = [&vars](const std::string& text) { return HenkanLine(vars, text); };
    TArForm items;
    TEntryText et;
    if (!ReadEntryText(extPath, "1", items, 0, substitute, et, message)) return false;
    varLines = et.arIndex;
    dataName = EntryDataFileName(et.masterFile, entry);
    descending = et.masterDescending;
    return true;
}

}  // namespace front
