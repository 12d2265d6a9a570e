/*
 * Seals short texts with a per-user secret key and opens them again. ProtectText and UnprotectText
 * both get the key from GetKey, which reads the key file afresh on each call and creates it when
 * absent, then wipe their copy after use. The sealed bytes are nonce, authentication tag and
 * ciphertext in that order, written as Base64 behind a marker. ReadPasswordSetting uses the marker
 * to tell sealed settings from plain ones.
 */
#include "platform/secret/Secret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"

namespace sec {
namespace {

const char kMarker[] = "KS1:";
// Leaves out the terminating NUL, so it is 4.
constexpr std::size_t kMarkerLen = sizeof kMarker - 1;
constexpr int kB64 = sodium_base64_VARIANT_ORIGINAL;

// The checks use the open descriptor, not the path, so the file examined is the very one read even
// if the name is replaced meanwhile.
bool ReadKeyFd(int fd, unsigned char* key, const std::string& path, std::string& err) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = "鍵ファイルが読めません: " + path;
        return false;
    }
    // Any group or other permission bit refuses the file: 0600 & 077 is 0, but 0644 & 077 is 044.
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        err = "鍵ファイルの所有者か許可が不正です (本人のみ 0600): " + path;
        return false;
    }
    std::size_t got = 0;
    // A read may return fewer bytes than asked or be interrupted, so it repeats until the key is
    // full; an early end of file leaves `got` short and fails below.
    while (got < crypto_secretbox_KEYBYTES) {
        const ssize_t n = read(fd, key + got, crypto_secretbox_KEYBYTES - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != crypto_secretbox_KEYBYTES) {
        err = "鍵ファイルが壊れています: " + path;
        return false;
    }
    return true;
}

// The user's key: read from the key file, or made and stored when the file
// does not exist yet. Two programs making it at once end with one key: the
// file is linked into place only when no other program got there first.
bool GetKey(unsigned char* key, std::string& err) {
    if (sodium_init() < 0) {
        err = "暗号ライブラリを初期化できません";
        return false;
    }
    std::string dir;
    if (!reg::ConfigDir(dir, &err) || !pfs::MakeDirs(dir, &err)) return false;
    const std::string path = pfs::Join(dir, "Secret.key");
    std::string disk, diskDir;
    if (!pfs::ToDisk(path, disk, &err) || !pfs::ToDisk(dir, diskDir, &err)) return false;

    // The first pass may have to create the file; the second then reads whatever is in place,
    // through the same checks.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW makes a symbolic link at this name an error instead of a way to another file.
        // Only ENOENT leads on to making a key, so an existing but unreadable file is never
        // replaced.
        const int fd = open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            const bool ok = ReadKeyFd(fd, key, path, err);
            close(fd);
            return ok;
        }
        if (errno != ENOENT) {
            err = "鍵ファイルが開けません: " + path + ": " + std::strerror(errno);
            return false;
        }
        const std::string tmp = disk + ".new" + std::to_string(getpid());
        const int w = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (w < 0) {
            err = "鍵ファイルを作れません: " + path + ": " + std::strerror(errno);
            return false;
        }
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
        const bool written = write(w, key, crypto_secretbox_KEYBYTES) ==
                                 static_cast<ssize_t>(crypto_secretbox_KEYBYTES) &&
                             fsync(w) == 0;
        close(w);
        // link fails with EEXIST when the name is taken, where rename would overwrite the other
        // program's key and make texts sealed with it unreadable. As the content was written and
        // synced first, a reader never finds a partial key.
        const bool linked = written && link(tmp.c_str(), disk.c_str()) == 0;
        // Saved at once because unlink may change errno.
        const int linkErr = errno;
        unlink(tmp.c_str());
        // This key may have lost the race, so it is dropped and the next pass loads the one in the
        // file.
        sodium_memzero(key, crypto_secretbox_KEYBYTES);
        if (!written || (!linked && linkErr != EEXIST)) {
            err = "鍵ファイルを作れません: " + path;
            return false;
        }
        // Read back what is in place now (ours, or the one another program made).
    }
    err = "鍵ファイルを作れません: " + path;
    return false;
}

}  // namespace

bool IsProtected(const std::string& text) {
    return text.compare(0, kMarkerLen, kMarker) == 0;
}

bool ProtectText(const std::string& plain, std::string& out, std::string& err) {
    out.clear();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!GetKey(key, err)) return false;
    // For the 4-byte text "pass" this is 24 + 16 + 4 = 44 bytes, which becomes 60 Base64
    // characters and, with the marker, 64.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    // A fresh random nonce each time means that sealing the same text twice gives different
    // results; it is no secret and travels in front of the ciphertext.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce, key);
    sodium_memzero(key, sizeof key);
    std::string b64(sodium_base64_ENCODED_LEN(box.size(), kB64), '\0');
    sodium_bin2base64(b64.data(), b64.size(), box.data(), box.size(), kB64);
    // The encoded length counts a terminating NUL, which is cut off here.
    b64.resize(std::strlen(b64.c_str()));
    out = kMarker + b64;
    return true;
}

bool UnprotectText(const std::string& protectedText, std::string& out, std::string& err) {
    out.clear();
    if (protectedText.empty()) return true;
    if (!IsProtected(protectedText)) {
        err = "保護された形式ではありません";
        return false;
    }
    const std::string b64 = protectedText.substr(kMarkerLen);
    if (b64.empty()) {
        err = "保護された形式が壊れています";
        return false;
    }
    // Decoding never yields more bytes than there are characters, so this size is enough.
    std::vector<unsigned char> box(b64.size());
    std::size_t len = 0;
    // With no end pointer given, the decoder rejects trailing characters it cannot parse. The
    // minimum length keeps the subtraction below from wrapping; exactly that length is a sealed
    // empty text.
    if (sodium_init() < 0 ||
        sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                          kB64) != 0 ||
        len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        err = "保護された形式が壊れています";
        return false;
    }
    unsigned char key[crypto_secretbox_KEYBYTES];
    // Fetched only after the format checks, so a malformed text does not cause a key file to be
    // made.
    if (!GetKey(key, err)) return false;
    std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag is verified before anything is decrypted, so a wrong key and altered bytes fail
    // alike.
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(plain.data()), box.data() + crypto_secretbox_NONCEBYTES,
        len - crypto_secretbox_NONCEBYTES, box.data(), key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) {
        sodium_memzero(plain.data(), plain.size());
        err = "保護された値を戻せません (別の鍵か、変更されています)";
        return false;
    }
    out = std::move(plain);
    return true;
}

std::string ReadPasswordSetting(const std::string& section, const std::string& name) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const std::string stored = r.ReadString(section, name, "");
    if (!IsProtected(stored)) return stored;
    std::string plain, err;
    // The error text is dropped, so callers cannot tell a value that failed to open from an absent
    // one.
    return UnprotectText(stored, plain, err) ? plain : std::string();
}

std::string DefaultDBPassword() { return ReadPasswordSetting("Database", "DefaultPassword"); }

}  // namespace sec
