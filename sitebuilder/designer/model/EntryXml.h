#pragma once
// The entry's own XML settings (version, encoding, style sheet, root
// element): read with the entry, edited in the XML window, saved with the
// entry. Texts are Shift_JIS.
#include <string>

#include "shared/core/SettingsLines.h"

class TEntryXml : public TXmlSettings {
public:
    // True once the XML window has been opened on the entry.
    bool Exists() const override { return exists_; }
    void Create() override { exists_ = true; }
    std::string Get(Field f) const override { return values_[f]; }
    void Set(Field f, const std::string& v) override { values_[f] = v; }

private:
    bool exists_ = false;
    std::string values_[4];
};
