// MordauntId: keeps the login IDs of an entry's authentication group
// (server/front/Auth.h); the only program that writes the IDs' file.
//   MordauntId [--first] HOME USER ENTRY ID    adds ID with a new random
//                                               password and prints it
//   MordauntId --reset HOME USER ENTRY ID      gives ID a new random password
//                                               and prints it
//   MordauntId --password HOME USER ENTRY ID   gives ID the password read from
//                                               the first line of standard input
//   MordauntId --remove HOME USER ENTRY ID     takes ID out
// A password is stored only as its hash; a changed or removed ID's logins
// end at once. HOME is the Home folder that holds the server's "Setup.dat".
// With --first nothing is done (and nothing printed) when the IDs' file
// already holds an ID: the install step makes the owner's first ID once.
// Exit code 0 on success, 1 with a message on standard error otherwise.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/secret/Crypto.h"
#include "server/front/Auth.h"
#include "server/front/EntryInfo.h"
#include "server/front/Front.h"
#include "server/front/ServerSettings.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "MordauntId: %s\n", enc::ToUtf8Lossy(message).c_str());
    return 1;
}

// 16 characters of letters and digits, without those easily mistaken for
// one another.
std::string NewPassword() {
    static const std::string chars = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const std::size_t limit = 256 / chars.size() * chars.size();
    std::string password;
    while (password.size() < 16)
        for (unsigned char b : sec::RandomBytes(32))
            if (b < limit && password.size() < 16) password += chars[b % chars.size()];
    return password;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a;
        if (!enc::FromUtf8(argv[i], a)) return Fail("引数が Shift_JIS にできません");
        args.push_back(a);
    }
    std::string mode;
    if (!args.empty() && args[0].compare(0, 2, "--") == 0) {
        mode = args[0];
        args.erase(args.begin());
    }
    if (args.size() != 4 || !(mode.empty() || mode == "--first" || mode == "--reset" || mode == "--password" ||
                              mode == "--remove"))
        return Fail("使い方: MordauntId [--first | --reset | --password | --remove] HOME USER ENTRY ID");

    front::TServerSettings settings;
    front::TEntryInfo info;
    front::TAuthGroup group;
    std::string message, ids;
    int status = 0;
    if (!front::ReadServerSettings(args[0], settings, message) ||
        !front::ParseParm(args[1] + "!" + args[2], args[1], args[2], message) ||
        !front::ReadEntryInfo(settings, args[1], args[2], info, status, message) ||
        !front::ReadAuthGroup(info, group, message))
        return Fail(message);
    if (!group.present) return Fail("このエントリには認証の設定がありません: " + args[2]);
    const std::string path = pfs::Join(info.dataDir, group.dataName);
    if (mode == "--remove") return front::ChangeLoginId(path, args[3], "", true, message) ? 0 : Fail(message);
    std::string password;
    if (mode == "--password") {
        std::string line;
        for (int c; (c = std::getchar()) != EOF && c != '\n';) line += static_cast<char>(c);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!enc::FromUtf8(line, password)) return Fail("パスワードが Shift_JIS にできません");
        if (password.empty()) return Fail("パスワードがありません (標準入力の 1 行目)");
        return front::ChangeLoginId(path, args[3], password, false, message) ? 0 : Fail(message);
    }
    if (mode == "--first" && pfs::ReadFile(path, ids) && ids.find('\t') != std::string::npos) return 0;  // an ID line
    password = NewPassword();
    if (!(mode == "--reset" ? front::ChangeLoginId(path, args[3], password, false, message)
                            : front::AddLoginId(path, args[3], password, message)))
        return Fail(message);
    std::printf("%s\n", password.c_str());
    return 0;
}
