/*
 * Takes the password out of an entry's save-file row and into the registry settings, and reads it
 * back from there. Storing and reading build the value name with the same function, so changing
 * that format would leave passwords already stored unreachable.
 */
#include "sitebuilder/designer/model/DBPassword.h"

#include <cstdio>

#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"

namespace {
constexpr int kTab = 1, kRow = 2;  // "保存ファイル名１"
}

std::string DBPassValueName(const std::string& user, const std::string& entry) {
    std::string name = "fmEntry.DBPass.";
    // The unsigned type keeps bytes above 0x7f from being sign-extended, so each byte gives
    // exactly two digits: user "a" with entry "b" gives "612162".
    for (unsigned char c : user + "!" + entry) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        name += buf;
    }
    return name;
}

bool MoveDBPassword(TPropertyRows& rows, const std::string& user, const std::string& entry,
                    std::string& message) {
    const std::string value = rows.Value(kTab, kRow);
    const std::size_t a = value.find('/');
    const std::size_t b = a == std::string::npos ? a : value.find('/', a + 1);
    if (b == std::string::npos) return true;
    std::string sealed, err;
    if (!sec::ProtectText(value.substr(b + 1), sealed, err)) {
        message = "パスワードを保存できません: " + err;
        return false;
    }
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    if (!r.WriteString("Setting", DBPassValueName(user, entry), sealed)) {
        message = "パスワードを保存できません: " + r.LastError();
        return false;
    }
    // The row is cut after the write has succeeded, so a failure loses nothing. With "T/u/p/q" the
    // row keeps "T/u" and "p/q" was stored.
    rows.SetValue(kTab, kRow, value.substr(0, b));
    return true;
}

bool ReadDBPassword(const std::string& user, const std::string& entry, std::string& password) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string sealed = r.ReadString("Setting", DBPassValueName(user, entry), "");
    std::string err;
    return !sealed.empty() && sec::UnprotectText(sealed, password, err);
}
