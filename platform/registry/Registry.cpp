/*
 * Keeps settings as name=value lines under [section] headers in one of two ini files, stored as
 * UTF-8 and converted on the way in and out. A typed read goes through Lookup, which loads the
 * file again, so it sees what other processes have written since. The write methods and DeleteKey
 * all end in Change, which takes a lock file, reloads, edits the lines in memory and replaces the
 * whole file. Comments and lines that do not parse stay in the line list and are written back.
 */
#include "platform/registry/Registry.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"

namespace reg {
namespace {

// Lock waits: writers hold the lock only while one value is rewritten.
constexpr int kLockTries = 1000;
// With kLockTries this bounds the sleeping at 1000 * 5 ms, about 5 seconds, before a write gives
// up.
constexpr auto kLockDelay = std::chrono::milliseconds(5);

// Folds A-Z only. Every byte of a multi-byte UTF-8 character is 0x80 or above, so such characters
// pass through unharmed, but their upper and lower case forms stay different names.
std::string FoldAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string TrimBlanks(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Keeps a value on one line. The backslash must be doubled too: C:\new is stored as C:\\new,
// otherwise its \n would read back as a line break.
std::string Escape(const std::string& v) {
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// A backslash before any other character, or at the very end, is kept as it stands, so a
// hand-written D:\temp reads unchanged.
std::string Unescape(const std::string& v) {
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[i + 1];
            if (n == '\\') { out += '\\'; ++i; continue; }
            if (n == 'r') { out += '\r'; ++i; continue; }
            if (n == 'n') { out += '\n'; ++i; continue; }
        }
        out += v[i];
    }
    return out;
}

// "[name]" -> folded name; false for other lines.
bool SectionOf(const std::string& line, std::string& folded) {
    const std::string t = TrimBlanks(line);
    // The size check keeps size() - 2 from wrapping around for a lone "[".
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    folded = FoldAscii(TrimBlanks(t.substr(1, t.size() - 2)));
    return true;
}

// "name=value" -> name and raw value; false for comments and other lines.
bool ValueOf(const std::string& line, std::string& name, std::string& raw) {
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') return false;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    name = TrimBlanks(line.substr(0, eq));
    if (name.empty()) return false;
    // Split at the first '=' and left untrimmed: "a = b=c" gives the name "a" and the value "
    // b=c".
    raw = line.substr(eq + 1);
    return true;
}

// The whole text must be a number; blanks or trailing characters make it fail.
bool ParseInt(const std::string& s, int& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Stops long digit strings before v can overflow, yet lets 2147483648 through because it
        // is the magnitude of the smallest int; without a minus sign the range check below refuses
        // it.
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    out = static_cast<int>(v);
    return true;
}

// Accepts LF and CRLF. A line break at the end of the data adds no empty line, and a last line
// without one is still kept.
void SplitLines(const std::string& data, std::vector<std::string>& lines) {
    lines.clear();
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t lf = data.find('\n', start);
        if (lf == std::string::npos) lf = data.size();
        std::string line = data.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = lf + 1;
    }
}

// Index of the value line of (section, name) in `lines`, -1 when missing.
// `sectionEnd` gets the index after the last non-empty line of the section
// (-1 when the section is missing). Names are folded UTF-8.
int FindValue(const std::vector<std::string>& lines, const std::string& fsec,
              const std::string& fname, int* sectionEnd) {
    // A section may appear more than once; the first matching value wins. The scan runs on after a
    // match because sectionEnd needs the rest. For "[A]", "x=1", "", "[B]" and section a,
    // sectionEnd is 2, so a new value lands before the blank line.
    bool in = false;
    int found = -1;
    if (sectionEnd) *sectionEnd = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string sec;
        if (SectionOf(lines[i], sec)) {
            in = sec == fsec;
            if (in && sectionEnd && *sectionEnd < 0) *sectionEnd = static_cast<int>(i) + 1;
            continue;
        }
        if (!in) continue;
        if (sectionEnd && !TrimBlanks(lines[i]).empty()) *sectionEnd = static_cast<int>(i) + 1;
        std::string n, raw;
        if (found < 0 && ValueOf(lines[i], n, raw) && FoldAscii(n) == fname) found = static_cast<int>(i);
    }
    return found;
}

}  // namespace

// The first usable variable decides; empty ones count as unset, and a relative XDG_CONFIG_HOME is
// passed over.
bool ConfigDir(std::string& dir, std::string* err) {
    std::string disk;
    const char* v = std::getenv("KELVODRA_CONFIG_DIR");
    if (v && *v) {
        disk = v;
    } else if ((v = std::getenv("XDG_CONFIG_HOME")) && *v == '/') {
        disk = std::string(v) + "/Zyn";
    } else if ((v = std::getenv("HOME")) && *v) {
        disk = std::string(v) + "/.config/Zyn";
    } else {
        if (err) *err = "設定フォルダーが決まりません (HOME がありません)";
        return false;
    }
    return pfs::FromDisk(disk, dir, err);
}

std::string IniPath(RegKey key) {
    std::string dir;
    if (!ConfigDir(dir)) return std::string();
    return pfs::Join(dir, key == RegKey::Common ? "Common.ini" : "Kelvodra.ini");
}

// Without a configuration folder path_ stays empty: reads then give their defaults, and writes
// fail with the message kept in err_.
TRegIniFile::TRegIniFile(RegKey key) {
    std::string dir;
    if (ConfigDir(dir, &err_)) path_ = pfs::Join(dir, key == RegKey::Common ? "Common.ini" : "Kelvodra.ini");
}

bool TRegIniFile::Load() {
    lines_.clear();
    if (path_.empty()) return false;
    // A missing file counts as an empty one, so the first write can create it.
    if (!pfs::Exists(path_)) return true;
    std::string data;
    if (!pfs::ReadFile(path_, data, &err_)) return false;
    SplitLines(data, lines_);
    return true;
}

bool TRegIniFile::Lookup(const std::string& section, const std::string& name, std::string& utf8) {
    std::string s8, n8;
    if (!enc::ToUtf8(section, s8) || !enc::ToUtf8(name, n8)) return false;
    if (!Load()) return false;
    const int i = FindValue(lines_, FoldAscii(TrimBlanks(s8)), FoldAscii(TrimBlanks(n8)), nullptr);
    if (i < 0) return false;
    std::string n, raw;
    // Cannot fail here: FindValue accepted this line through the same function.
    ValueOf(lines_[i], n, raw);
    utf8 = Unescape(raw);
    return true;
}

// The default also covers an unreadable file and a value that cannot be converted; a value that is
// present but empty is returned as empty.
std::string TRegIniFile::ReadString(const std::string& section, const std::string& name,
                                    const std::string& def) {
    std::string utf8, out;
    if (!Lookup(section, name, utf8)) return def;
    if (!enc::FromUtf8(utf8, out)) return def;
    return out;
}

int TRegIniFile::ReadInteger(const std::string& section, const std::string& name, int def) {
    std::string utf8;
    int v = 0;
    if (!Lookup(section, name, utf8) || !ParseInt(utf8, v)) return def;
    return v;
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& name, bool def) {
    // Text such as "true" is no integer and gives the default.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

// defCode is a code like onCode, not a truth value: a missing value reads as on only when the two
// are equal.
bool TRegIniFile::ReadCheck(const std::string& section, const std::string& name, int onCode,
                            int defCode) {
    return ReadInteger(section, name, defCode) == onCode;
}

bool TRegIniFile::ValueExists(const std::string& section, const std::string& name) {
    std::string utf8;
    return Lookup(section, name, utf8);
}

// Names come in file order with their spelling as written, repeats included; those that cannot be
// converted are left out.
std::vector<std::string> TRegIniFile::ReadSection(const std::string& section) {
    std::vector<std::string> names;
    std::string s8;
    if (!enc::ToUtf8(section, s8) || !Load()) return names;
    const std::string fsec = FoldAscii(TrimBlanks(s8));
    bool in = false;
    for (const std::string& line : lines_) {
        std::string sec, n, raw, cp;
        if (SectionOf(line, sec)) {
            in = sec == fsec;
        } else if (in && ValueOf(line, n, raw) && enc::FromUtf8(n, cp)) {
            names.push_back(cp);
        }
    }
    return names;
}

bool TRegIniFile::WriteString(const std::string& section, const std::string& name,
                              const std::string& value) {
    return Change(section, name, &value);
}

bool TRegIniFile::WriteInteger(const std::string& section, const std::string& name, int value) {
    const std::string v = std::to_string(value);
    return Change(section, name, &v);
}

bool TRegIniFile::WriteBool(const std::string& section, const std::string& name, bool value) {
    return WriteInteger(section, name, value ? 1 : 0);
}

bool TRegIniFile::WriteCheck(const std::string& section, const std::string& name, bool on,
                             int onCode) {
    // Off is stored as 7, so onCode must be another number for ReadCheck to tell the two apart.
    return WriteInteger(section, name, on ? onCode : 7);
}

bool TRegIniFile::DeleteKey(const std::string& section, const std::string& name) {
    return Change(section, name, nullptr);
}

// A null value deletes the line.
bool TRegIniFile::Change(const std::string& section, const std::string& name,
                         const std::string* value) {
    if (path_.empty()) {
        if (err_.empty()) err_ = "設定フォルダーが決まりません";
        return false;
    }
    err_.clear();
    std::string s8, n8, v8;
    if (!enc::ToUtf8(section, s8, &err_) || !enc::ToUtf8(name, n8, &err_) ||
        (value && !enc::ToUtf8(*value, v8, &err_)))
        return false;
    s8 = TrimBlanks(s8);
    n8 = TrimBlanks(n8);
    // Refuses names that would not read back as written: "a=b" with value 1 would parse as name
    // "a", value "b=1". Values need no such check, since Escape handles their line breaks.
    if (s8.empty() || n8.empty() || s8.find_first_of("[]\r\n") != std::string::npos ||
        n8.find_first_of("=\r\n") != std::string::npos || n8[0] == ';' || n8[0] == '#' ||
        n8[0] == '[') {
        err_ = "設定の名前が不正です: [" + section + "] " + name;
        return false;
    }

    // The folder must exist before the lock file can be created in it.
    const std::string dir = pfs::DirName(path_);
    if (!pfs::MakeDirs(dir, &err_)) return false;
    pfs::File lock;
    pfs::OpenResult r = pfs::OpenResult::Busy;
    for (int i = 0; i < kLockTries; ++i) {
        r = lock.Open(path_ + ".lock", pfs::OpenMode::ReadWrite, &err_);
        if (r != pfs::OpenResult::Busy) break;
        std::this_thread::sleep_for(kLockDelay);
    }
    if (r != pfs::OpenResult::Ok) {
        if (r == pfs::OpenResult::Busy) err_ = "設定ファイルがロックされています: " + path_;
        return false;
    }
    // Loading has to follow the locking, or a change written by another process in between would
    // be overwritten.
    if (!Load()) return false;  // never replace a file that could not be read

    int sectionEnd = -1;
    const int i = FindValue(lines_, FoldAscii(s8), FoldAscii(n8), &sectionEnd);
    const std::string line = value ? n8 + "=" + Escape(v8) : std::string();
    if (!value) {
        // Deleting what is not there succeeds without touching the file.
        if (i < 0) return true;
        lines_.erase(lines_.begin() + i);
    } else if (i >= 0) {
        if (lines_[i] == line) return true;  // unchanged: leave the file alone
        lines_[i] = line;  // the name takes the spelling written now
    } else if (sectionEnd >= 0) {
        lines_.insert(lines_.begin() + sectionEnd, line);
    } else {
        // Sets a new section off with a blank line, except at the top of an empty file.
        if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.push_back(std::string());
        lines_.push_back("[" + s8 + "]");
        lines_.push_back(line);
    }
    std::string data;
    for (const std::string& l : lines_) data += l + "\n";
    return pfs::WriteFileAtomic(path_, data, &err_);
}

}  // namespace reg
