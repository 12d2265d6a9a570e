/*
 * Exercises sealing and opening of texts with a real key file in a temporary settings folder. The
 * fixture sets KELVODRA_CONFIG_DIR first, because the key file is made there by the first call
 * that needs it. The tests cover the round trip, refusal of damaged texts and unsuitable key
 * files, and two processes creating the key together.
 */
#include "platform/secret/Secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "shared/testing/TempDir.h"

namespace {

class SecretTest : public testing::Test {
protected:
    void SetUp() override { setenv("KELVODRA_CONFIG_DIR", dir.path().c_str(), 1); }
    kel::TempDir dir;
};

TEST_F(SecretTest, ProtectedFormIsPlainAsciiAndComesBack) {
    // The samples include control characters, an embedded NUL and a text long enough for many
    // Base64 groups, since any bytes must come back unchanged.
    for (const std::string& plain : {std::string("pass"), std::string("パスワード①"),
                                    std::string("a\tb\r\nc"), std::string(1, '\0') + "x",
                                    std::string(300, 'z')}) {
        std::string prot, back, err;
        ASSERT_TRUE(sec::ProtectText(plain, prot, err)) << err;
        EXPECT_TRUE(sec::IsProtected(prot));
        for (unsigned char c : prot) EXPECT_TRUE(c > 0x20 && c < 0x7F) << prot;
        EXPECT_EQ(std::string::npos, prot.find(plain.substr(0, 4)));
        ASSERT_TRUE(sec::UnprotectText(prot, back, err)) << err;
        EXPECT_EQ(plain, back);
    }
    std::string out, err;
    EXPECT_TRUE(sec::UnprotectText("", out, err));
    EXPECT_EQ("", out);

    struct stat st;
    ASSERT_EQ(0, stat((dir / "Secret.key").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(SecretTest, ChangedForeignOrUnprotectedTextsAreRefused) {
    std::string prot, out, err;
    ASSERT_TRUE(sec::ProtectText("secret", prot, err));
    std::string changed = prot;
    // Sealing "secret" gives 24 + 16 + 6 = 46 bytes, so the Base64 ends in "==" and the third
    // character from the end is the last one carrying data. Changing it spoils the final byte or
    // the encoding itself.
    changed[changed.size() - 3] = changed[changed.size() - 3] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string("secret"), std::string("KS1:"), std::string("KS1:!!!"),
                                   std::string("KS1:AAAA"), changed}) {
        err.clear();
        EXPECT_FALSE(sec::UnprotectText(bad, out, err)) << bad;
        EXPECT_EQ("", out);
        EXPECT_FALSE(err.empty());
    }
    // Another user's key (a new key file) cannot open the old text.
    ASSERT_EQ(0, unlink((dir / "Secret.key").c_str()));
    // This call finds no key file and makes a new one before failing, and the chmod below needs
    // that file.
    EXPECT_FALSE(sec::UnprotectText(prot, out, err));
    // A key file others can read is not used.
    ASSERT_EQ(0, chmod((dir / "Secret.key").c_str(), 0644));
    EXPECT_FALSE(sec::ProtectText("x", prot, err));
    EXPECT_NE(std::string::npos, err.find("0600"));
}

TEST_F(SecretTest, TwoProgramsMakingTheKeyAtOnceShareIt) {
    int fds[2][2];
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(0, pipe(fds[k]));
        kids[k] = fork();
        if (kids[k] == 0) {
            std::string prot, err;
            // Both children start with no key file, so each may try to create it.
            if (!sec::ProtectText("共有", prot, err)) _exit(1);
            const bool ok = write(fds[k][1], prot.data(), prot.size()) == static_cast<ssize_t>(prot.size());
            _exit(ok ? 0 : 1);
        }
        // With the parent's write end closed, a read from a child that wrote nothing would end
        // instead of blocking.
        close(fds[k][1]);
    }
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        // Waiting before reading works because the sealed text is short enough to fit in the
        // pipe's buffer, so the child never blocks on its write.
        ASSERT_EQ(kids[k], waitpid(kids[k], &status, 0));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        char buf[512];
        const ssize_t n = read(fds[k][0], buf, sizeof buf);
        close(fds[k][0]);
        std::string out, err;
        // The parent opens both texts with the one key left on disk; had a child sealed with a key
        // that lost the race, its text would fail here.
        ASSERT_TRUE(sec::UnprotectText(std::string(buf, n > 0 ? n : 0), out, err)) << err;
        EXPECT_EQ("共有", out);
    }
}

}  // namespace
