/*
 * Loads the settings file into a map from key to value, which both lookups read; before a
 * successful Read they find nothing.
 */
#include "shared/core/SetupDat.h"

#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"

const char* const kSetupFileName = "Setup.dat";

bool TSetupDat::Read(const std::string& folder, std::string* err) {
    // Cleared before the file is opened, so a failed read cannot leave older values behind.
    values_.clear();
    std::string data;
    if (!pfs::ReadFile(pfs::Join(folder, kSetupFileName), data, err)) return false;
    for (const std::string& line : SplitLines(data)) {
        // TAB is never part of a double-byte character.
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) values_[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return true;
}

std::string TSetupDat::Value(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::string TSetupDat::PathValue(const std::string& key) const {
    std::string value = Value(key);
    // The empty test must come first, as it guards the access to the first character.
    return !value.empty() && value[0] == '/' ? value : std::string();
}
