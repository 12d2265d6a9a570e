#pragma once
// The system's two registry keys, "\SoftWare\Zyn\Kelvodra" and
// "\SoftWare\Zyn\Common", kept as the INI files Kelvodra.ini and Common.ini in
// the settings folder (ConfigDir). Each section is an INI section and each
// value a "name=value" line; section and value names are compared without
// regard to case (ASCII letters only). Texts handed to and returned by this
// layer are Shift_JIS (CP932); the files are UTF-8.
//
// Several programs use the same files at once:
// - every read looks at the file as it is now, so it sees what another
//   program wrote since;
// - every write changes one value: under an exclusive lock it reads the file,
//   changes only that line and replaces the file atomically, so values other
//   programs wrote survive and a reader never sees half a file.
// Lines the writer does not touch (comments, unknown lines) are kept as they
// are. A value is one line on disk: "\" is written "\\", CR "\r" and LF "\n".
#include <string>
#include <vector>

namespace reg {

enum class RegKey { Kelvodra, Common };

// The settings folder: $KELVODRA_CONFIG_DIR, else $XDG_CONFIG_HOME/Zyn, else
// $HOME/.config/Zyn (CP932). False when none can be formed.
bool ConfigDir(std::string& dir, std::string* err = nullptr);

// The INI file of a key (CP932 path); empty when ConfigDir fails.
std::string IniPath(RegKey key);

class TRegIniFile {
public:
    explicit TRegIniFile(RegKey key);
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    // Reads give the caller's default when the value is missing, or when its
    // stored text is not valid for the type (not UTF-8 with a CP932 form; not
    // an optional sign and digits for integers).
    std::string ReadString(const std::string& section, const std::string& name,
                           const std::string& def);
    int ReadInteger(const std::string& section, const std::string& name, int def);
    // An integer; true when it is not 0.
    bool ReadBool(const std::string& section, const std::string& name, bool def);
    // A check box stored with its own on-code (1 or 6; off is 7): on exactly
    // when the stored number equals onCode; `defCode` stands for a missing or
    // malformed value.
    bool ReadCheck(const std::string& section, const std::string& name, int onCode, int defCode);
    bool ValueExists(const std::string& section, const std::string& name);
    // The value names of a section, as stored.
    std::vector<std::string> ReadSection(const std::string& section);

    // Writes return false with a message (LastError) when the folder, the
    // lock or the file cannot be had, or the text has no UTF-8 form; the file
    // is then unchanged.
    bool WriteString(const std::string& section, const std::string& name, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& name, int value);
    bool WriteBool(const std::string& section, const std::string& name, bool value);  // 1 or 0
    bool WriteCheck(const std::string& section, const std::string& name, bool on, int onCode);  // onCode or 7
    bool DeleteKey(const std::string& section, const std::string& name);

    const std::string& FileName() const { return path_; }
    const std::string& LastError() const { return err_; }

private:
    bool Load();
    bool Lookup(const std::string& section, const std::string& name, std::string& utf8);
    bool Change(const std::string& section, const std::string& name, const std::string* value);

    std::string path_;
    std::string err_;
    std::vector<std::string> lines_;  // the file as last read
};

}  // namespace reg
