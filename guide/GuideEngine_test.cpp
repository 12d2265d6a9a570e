/*
 * Checks the step engine against fake windows, launcher and clock, so no real window, program or
 * waiting is involved. The fixture fills the step table by hand with four steps instead of reading
 * a guide file. Tests press the buttons and pass answers in as direct calls, then compare the
 * public state and what the fakes recorded.
 */
#include "guide/GuideEngine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct FakeWindows : TGuideWindows {
    std::set<std::string> open;
    std::vector<std::string> sent;  // "title|text"
    std::function<void()> onSend;   // a receiver answering from inside its handling
    bool FindWindowTitle(const std::string& title) override { return open.count(title) > 0; }
    bool SendCommandText(const std::string& title, const std::string& text, std::string&) override {
        sent.push_back(title + "|" + text);
        // Called after the send is recorded and before it returns, so an answer reaches the engine
        // while ExecPGMSoushin is still running.
        if (onSend) onSend();
        return true;
    }
};
struct FakeLauncher : TGuideLauncher {
    std::vector<std::string> started;  // "program|arg..."
    bool ExecProgram(const std::string& program, const std::vector<std::string>& args) override {
        std::string s = program;
        // Each argument gets its own bar, so a command split into two arguments would show up in
        // the comparison.
        for (const std::string& a : args) s += "|" + a;
        started.push_back(s);
        return true;
    }
};
// Records only whether the timer is started; tests make each tick by calling TimerAutoTimer.
struct FakeClock : TGuideClock {
    bool running = false;
    void Start() override { running = true; }
    void Stop() override { running = false; }
};

TGuideStep S(const char* pgm, const char* com, const char* parm, const char* wait, bool revert = true) {
    TGuideStep s;
    s.Page = std::string(com) + ".htm";
    s.Pgm = pgm;
    s.Com = com;
    s.Parm = parm;
    s.Wait = wait;
    s.Revert = revert;
    return s;
}

class Engine : public ::testing::Test {
protected:
    // Declared before the engine, which keeps references to all three, so they are built first and
    // destroyed after it.
    FakeWindows windows;
    FakeLauncher launcher;
    FakeClock clock;
    TGuideEngine e{windows, launcher, clock};
    std::vector<std::string> messages, pages;

    void SetUp() override {
        e.Themes.GuideDir = "/g";
        e.Themes.CategoryFolder = "c";
        // Entry 0 is a filler, so that step n stands at index n; StepCount is therefore 4 for five
        // entries.
        e.Themes.Steps = {TGuideStep{}, S("Tolvane", "2", "FIREBIRD", "Zenken"),
                          S("Brannock", "SaveEntry", "x", "SaveEntry"), S("Merrow", "1", "", "Never"),
                          S("Saffrey", "1", "", "")};
        e.Themes.StepCount = 4;
        e.Message = [this](const std::string& m) { messages.push_back(m); };
        e.Navigate = [this](const std::string& p) { pages.push_back(p); };
        e.JoukyouHyouji();
    }
    // Jumps without Zenshin, so the page and the back check follow the step but ModoruEnabled and
    // NotePage stay as they were.
    void At(int step) {
        e.CurrentStep = step;
        e.JoukyouHyouji();
    }
};

TEST_F(Engine, AnswersAdvanceOnlyOnAnExactMatch) {
    At(2);
    // Each text misses in its own way: the case of the program, result or state, another program's
    // word, an empty result, or no separators.
    for (const char* other : {"brannock:SaveEntry!OK", "Brannock:SaveEntry!ok", "Brannock:saveentry!OK",
                              "Tolvane:SaveEntry!OK", "Brannock:SaveEntry!", "garbage"}) {
        e.WmCopyData(other);
        EXPECT_EQ(2, e.CurrentStep) << other;
    }
    e.WmCopyData("Brannock:SaveEntry!OK");
    EXPECT_EQ(3, e.CurrentStep);
    EXPECT_EQ("/g/c/1.htm", pages.back());
    const TGuideReply r = ParseGuideReply("Tolvane:Zenken!OK");
    EXPECT_EQ("Tolvane", r.Pgm);
    EXPECT_EQ("Zenken", r.State);
    EXPECT_EQ("OK", r.Result);
}

TEST_F(Engine, SendsToTheWindowOrStartsTheProgram) {
    windows.open = {"Kelvodra Quentara"};
    e.BtJikkouClick(false);
    EXPECT_EQ((std::vector<std::string>{"Kelvodra Quentara|2!FIREBIRD"}), windows.sent);
    EXPECT_EQ("完了 (wait:Zenken)", e.Status);

    // Back to step 1 with 画面も戻す checked sends it again with "/BACK".
    At(2);
    e.ShoriChecked = true;
    e.BtModoruClick();
    EXPECT_EQ(1, e.CurrentStep);
    EXPECT_EQ("Kelvodra Quentara|2!FIREBIRD/BACK", windows.sent.back());
    e.ShoriChecked = false;
    At(2);
    e.BtModoruClick();
    // Still two sends, the first 実行 and the one with /BACK; without the check, going back only
    // changes the step and its page.
    EXPECT_EQ(2u, windows.sent.size());

    // Without the window the program gets the command as its one argument.
    windows.open.clear();
    e.BtJikkouClick(false);
    At(3);
    e.BtJikkouClick(false);
    // The exclamation mark is written even when the parameter is empty, hence "Merrow|1!".
    EXPECT_EQ((std::vector<std::string>{"Tolvane|2!FIREBIRD", "Merrow|1!"}), launcher.started);
    EXPECT_EQ(3, e.CurrentStep);  // nothing answers a Merrow step

    // A program without a receiver is refused.
    At(4);
    e.BtJikkouClick(false);
    EXPECT_EQ((std::vector<std::string>{"Not Found PGM:Saffrey"}), messages);
    EXPECT_EQ(2u, launcher.started.size());
    EXPECT_EQ("", ConvKinouToPGM("Other"));
}

TEST_F(Engine, AnAnswerFromInsideTheSendIsHandledBeforeItReturns) {
    windows.open = {"Kelvodra Quentara"};
    windows.onSend = [this] { e.WmCopyData("Tolvane:Zenken!OK"); };
    e.BtJikkouClick(false);
    // The nested answer moves step 1 to 2 before the status is written, so Wait is read from step
    // 2.
    EXPECT_EQ(2, e.CurrentStep);
    EXPECT_EQ("完了 (wait:SaveEntry)", e.Status);  // the new step's awaited state
}

TEST_F(Engine, AutoModeCountsDownAndSendsAtZero) {
    windows.open = {"Kelvodra Quentara", "Kelvodra Marrowby"};
    e.CkAuto = true;
    e.SpSec = 5;
    e.BtJikkouClick(false);
    EXPECT_FALSE(e.JikkouVisible);
    EXPECT_EQ("5", e.LabelSec);
    e.WmCopyData("Tolvane:Zenken!OK");
    ASSERT_TRUE(clock.running);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        // Holds before each of the five ticks: only the fifth, from 1 to 0, sends step 2.
        EXPECT_EQ(1u, windows.sent.size());
        e.TimerAutoTimer();
        shown.push_back(e.LabelSec);
    }
    EXPECT_EQ((std::vector<std::string>{"4", "3", "2", "1", "5"}), shown);  // sent at 0, then 5 again
    EXPECT_EQ("Kelvodra Marrowby|SaveEntry!x", windows.sent.back());

    // 停止 ends auto mode.
    e.BtJikkouClick(true);
    EXPECT_TRUE(e.JikkouVisible);
    EXPECT_EQ("", e.LabelSec);
    EXPECT_FALSE(clock.running);
}

TEST_F(Engine, AutoModeWithZeroSecondsStops) {
    windows.open = {"Kelvodra Quentara"};
    e.CkAuto = true;
    e.SpSec = 0;
    e.BtJikkouClick(false);
    e.WmCopyData("Tolvane:Zenken!OK");
    // The press left Countdown at 0, so the first tick goes to -1 and stops instead of sending
    // step 2.
    e.TimerAutoTimer();
    EXPECT_EQ("エラー（停止）", e.Status);
    EXPECT_FALSE(clock.running);
    EXPECT_EQ(1u, windows.sent.size());
}

TEST_F(Engine, CompletionAndBack) {
    At(4);
    e.BtSusumuClick();
    EXPECT_EQ(0, e.NotePage);
    EXPECT_EQ("ガイド・ウィザードの実行は完了しました", e.RichText);
    EXPECT_EQ(4, e.LabelStep);
    e.BtModoruClick();
    EXPECT_EQ(3, e.CurrentStep);
    EXPECT_EQ(1, e.NotePage);
    // Step 1 of a theme whose only row is 0: 実行 disables itself.
    e.Themes.StepCount = 0;
    At(1);
    e.BtJikkouClick(false);
    EXPECT_FALSE(e.JikkouEnabled);
}

TEST_F(Engine, RevertFlagSetsTheBackCheck) {
    e.Themes.Steps[2].Revert = false;
    e.ShoriChecked = true;
    At(2);
    EXPECT_FALSE(e.ShoriEnabled);
    EXPECT_FALSE(e.ShoriChecked);
    // A step with revert enables the check box again but does not bring back the cleared check.
    At(1);
    EXPECT_TRUE(e.ShoriEnabled);
}

}  // namespace
