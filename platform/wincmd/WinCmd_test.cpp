/*
 * Checks the sending and receiving of text commands by window title, mostly between this program
 * and a second one made with fork. A receiver opens a title, its owner polls the descriptor and
 * calls ProcessPending, and the handler gets the data while the sender is still waiting. The cases
 * cover an answer sent from inside a handler, absent and dying receivers, the identifier and size
 * rules, and the permissions of the runtime folder. The send time-out and that folder outlast a
 * single test, so tests that change them set them back.
 */
#include "platform/wincmd/WinCmd.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "shared/testing/Stopwatch.h"

namespace {

using Clock = std::chrono::steady_clock;

// A receiver in a program of its own. Its handler answers "guide" from inside
// the handling with "Brannock:<text>!OK" (unless the text ends "/BACK"), ends
// its program for "die", sleeps for "slow" and stops serving for "quit".
class Peer {
public:
    // Returns once the child has reported through the pipe whether its receiver is open, so a test
    // that sees ok() can send at once. The child leaves through _exit, which skips the exit
    // handlers and stream buffers copied from the test program. Its exit codes tell the cases
    // apart: 2 for a failed open, 3 for "die", 4 for five seconds without a message, 0 for "quit".
    explicit Peer(const std::string& title) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            bool quit = false;
            wincmd::TWinCmdReceiver r;
            std::string err;
            const bool ok = r.Open(title, [&](const std::string& data) {
                const std::string text = wincmd::CopyDataText(data);
                if (text == "die") _exit(3);
                if (text == "slow") usleep(600 * 1000);
                // Sets a flag instead of exiting, so that ProcessPending can finish this message
                // before the loop ends.
                if (text.compare(0, 4, "quit") == 0) quit = true;
                // The size test comes first because size() - 5 would wrap round for a shorter
                // text. "13!x/BACK" has 9 bytes, so the comparison starts at 4 and finds "/BACK".
                if (text.size() < 5 || text.compare(text.size() - 5, 5, "/BACK") != 0) {
                    std::string e;
                    wincmd::SendCommandText("guide", "Brannock:" + text + "!OK", e);
                }
            }, err);
            const char c = ok ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1 || !ok) _exit(2);
            while (!quit) {
                pollfd p{r.Fd(), POLLIN, 0};
                if (poll(&p, 1, 5000) <= 0) _exit(4);
                r.ProcessPending();
            }
            _exit(0);
        }
        // With the parent's write end closed, a child that dies before reporting gives end of file
        // here instead of a read that never returns.
        close(ready[1]);
        char c = 0;
        ok_ = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
    }
    ~Peer() {
        // A failed fork leaves pid_ at -1, and kill with -1 would signal every process this user
        // may reach.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ok() const { return ok_; }
    int Wait() {
        int status = 0;
        // Set so that the destructor does not signal a process number that has been reaped and may
        // belong to another process.
        waited_ = true;
        if (waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
    bool waited_ = false;
};

TEST(WinCmd, AnAnswerFromInsideTheHandlerArrivesBeforeTheSendReturns) {
    std::vector<std::string> got;
    wincmd::TWinCmdReceiver guide;
    std::string err;
    ASSERT_TRUE(guide.Open("guide", [&](const std::string& d) { got.push_back(wincmd::CopyDataText(d)); }, err)) << err;
    Peer site("Kelvodra Marrowby");
    ASSERT_TRUE(site.ok());
    EXPECT_TRUE(wincmd::FindWindowTitle("Kelvodra Marrowby"));

    ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "12!保存", err)) << err;
    // Nothing in this test polls the guide's receiver, so the answer can only have been handled
    // during the send itself.
    EXPECT_EQ(std::vector<std::string>({"Brannock:12!保存!OK"}), got);
    ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "13!x/BACK", err)) << err;
    EXPECT_EQ(1u, got.size());
    // A handler that works longer than the time-out is waited for.
    wincmd::SetSendTimeout(200);
    EXPECT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "slow", err)) << err;
    wincmd::SetSendTimeout(5000);
    // The second entry is the answer to "slow": the peer slept 600 ms against a time-out of 200 ms
    // and still answered.
    EXPECT_EQ(2u, got.size());
    ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Marrowby", "quit/BACK", err)) << err;
    EXPECT_EQ(0, site.Wait());
}

TEST(WinCmd, MissingWindowsAndDyingPeersFailAtOnce) {
    // A long time-out, so that "at once" has a generous bound far below it.
    wincmd::SetSendTimeout(60000);
    std::string err;
    kel::Stopwatch watch;
    EXPECT_FALSE(wincmd::SendCommandText("ガイド ウィザード", "1!x", err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(wincmd::FindWindowTitle("ガイド ウィザード"));
    EXPECT_LT(watch.Ms(), 20000);

    Peer site("dying");
    ASSERT_TRUE(site.ok());
    watch.Restart();
    // Cleared because the first failure left its text here; the check further down must see a
    // message from this send.
    err.clear();
    EXPECT_FALSE(wincmd::SendCommandText("dying", "die", err));
    EXPECT_LT(watch.Ms(), 20000);
    wincmd::SetSendTimeout(5000);
    EXPECT_FALSE(err.empty());
    // Exit code 3 shows that the text reached the handler and that the program ended there, in the
    // middle of the send.
    EXPECT_EQ(3, site.Wait());
    // The socket it left behind is taken over by the next window of that title.
    wincmd::TWinCmdReceiver again;
    EXPECT_TRUE(again.Open("dying", nullptr, err)) << err;
}

TEST(WinCmd, OnlyIdentifier17WithinTheSizeLimitReachesTheHandler) {
    std::vector<std::string> got;
    wincmd::TWinCmdReceiver r;
    std::string err;
    ASSERT_TRUE(r.Open("Kelvodra Quentara", [&](const std::string& d) { got.push_back(d); }, err));
    // A second window cannot take the same title.
    wincmd::TWinCmdReceiver twin;
    EXPECT_FALSE(twin.Open("Kelvodra Quentara", nullptr, err));
    // Served from another program so that this thread's receiver answers.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string e;
        // The && chain stops at the first wrong result, and the exit code carries the verdict to
        // the parent, since a failed expectation in the child would not count there.
        bool ok = !wincmd::SendCopyData("Kelvodra Quentara", 18, std::string("x\0", 2), e);
        ok = ok && !wincmd::SendCopyData("Kelvodra Quentara", 17, std::string(wincmd::kMaxData + 1, 'a'), e);
        // Three bytes without a closing NUL: the text must end with the data. SendCommandText, by
        // contrast, adds the NUL, which is why got[1] has 7 bytes.
        ok = ok && wincmd::SendCopyData("Kelvodra Quentara", 17, std::string("ABCDEF", 3), e);
        ok = ok && wincmd::SendCommandText("Kelvodra Quentara", "11!a/b", e);
        ok = ok && wincmd::SendCopyData("Kelvodra Quentara", 17, std::string(wincmd::kMaxData, 'b'), e);
        _exit(ok ? 0 : 1);
    }
    const auto end = Clock::now() + std::chrono::seconds(10);
    int status = -1;
    // Polls in slices of 50 ms so that the child's end is noticed when no message comes. After ten
    // seconds status is still -1, which WIFEXITED does not accept.
    while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < end) {
        pollfd p{r.Fd(), POLLIN, 0};
        if (poll(&p, 1, 50) > 0) r.ProcessPending();
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ("ABC", wincmd::CopyDataText(got[0]));
    EXPECT_EQ(std::string("11!a/b\0", 7), got[1]);
    EXPECT_EQ("11!a/b", wincmd::CopyDataText(got[1]));
    EXPECT_EQ(wincmd::kMaxData, got[2].size());
}

TEST(WinCmd, AFolderOthersCanEnterIsRefused) {
    std::string dir, err;
    ASSERT_TRUE(wincmd::RuntimeDir(dir, err)) << err;
    struct stat st;
    ASSERT_EQ(0, stat(dir.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    // The real runtime folder is changed here, so its mode and owner must be put back for the
    // sends and receivers that follow.
    ASSERT_EQ(0, chmod(dir.c_str(), 0755));
    wincmd::TWinCmdReceiver r;
    EXPECT_FALSE(r.Open("any", nullptr, err));
    EXPECT_NE(std::string::npos, err.find(dir));
    EXPECT_FALSE(wincmd::SendCommandText("any", "1!x", err));
    ASSERT_EQ(0, chmod(dir.c_str(), 0700));
    if (geteuid() == 0) {  // only root can give the folder to another user
        // The mode is 0700 again by now, so the foreign owner alone must cause the refusal.
        ASSERT_EQ(0, chown(dir.c_str(), 65534, 65534));
        EXPECT_FALSE(r.Open("any", nullptr, err));
        ASSERT_EQ(0, chown(dir.c_str(), 0, 0));
    }
    EXPECT_TRUE(r.Open("any", nullptr, err)) << err;
}

}  // namespace
