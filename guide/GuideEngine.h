#pragma once
// The guide's step engine without widgets: the current step, the step
// count, the countdown of auto mode, sending a step to its program or
// starting the program, reading the answers and moving on. It reaches the
// outside through three interfaces (window commands, the launcher, a clock
// for the auto timer) and keeps the state the panel shows; the panel binds
// its controls to it and redraws on Changed.
#include <functional>
#include <string>
#include <vector>

#include "guide/GuideFiles.h"

// Window commands: a window found by its exact title, and a command text
// sent to it that returns once the receiver has handled it.
class TGuideWindows {
public:
    virtual ~TGuideWindows() = default;
    virtual bool FindWindowTitle(const std::string& title) = 0;
    virtual bool SendCommandText(const std::string& title, const std::string& text, std::string& err) = 0;
};

// Starts a program with its arguments (argument vector), not waiting.
class TGuideLauncher {
public:
    virtual ~TGuideLauncher() = default;
    virtual bool ExecProgram(const std::string& program, const std::vector<std::string>& args) = 0;
};

// The auto timer: once started it calls the engine's TimerAutoTimer every
// second until stopped.
class TGuideClock {
public:
    virtual ~TGuideClock() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// The program word's program ("Brannock", "Tolvane", "Merrow", "Pellin",
// "Saffrey"), empty for any other word.
std::string ConvKinouToPGM(const std::string& word);
// The title of the window that takes the program's commands; empty when the
// program takes none.
std::string GuideTargetTitle(const std::string& program);

// An answer "<program word>:<state>!<result>".
struct TGuideReply {
    std::string Pgm, State, Result;
};
TGuideReply ParseGuideReply(const std::string& text);

class TGuideEngine {
public:
    TGuideEngine(TGuideWindows& windows, TGuideLauncher& launcher, TGuideClock& clock);

    TGuideThemes Themes;

    // What the panel shows.
    int CurrentStep = 1;
    int LabelStep = 1;          // the step number shown
    std::string MemoTheme;      // the theme text box
    int Countdown = 0;
    std::string LastPage;
    std::string LabelSec;       // the countdown label
    std::string Status;         // the status bar
    std::string RichText;       // page 0
    int NotePage = 1;           // 1 the step page, 0 the completion text
    bool PanelTejun = false;    // the step panel shown
    bool JikkouVisible = true;  // 実行 shown (停止 shown when false)
    bool JikkouEnabled = true;
    bool ModoruEnabled = false;
    bool ShoriEnabled = false, ShoriChecked = false;  // 画面も戻す
    // Set by the panel's controls.
    bool CkAuto = false;
    int SpSec = 5;

    int StepCount() const { return Themes.StepCount; }
    const TGuideStep& Step(int n) const;

    // Log lines, message boxes, a page to show, and "redraw".
    std::function<void(const std::string&)> Log;
    std::function<void(const std::string&)> Message;
    std::function<void(const std::string& path)> Navigate;
    std::function<void()> Changed;

    // Loads the theme of the category; on success shows step 1 and the step
    // panel, else puts the message into the status bar. Then the countdown
    // is cleared, 実行 enabled and the step page shown.
    bool LoadTheme(int category, int theme);
    // Shows the current step.
    void JoukyouHyouji();
    // Sends the step's command to its program's window, else starts the
    // program with the command as its one argument.
    void ExecPGMSoushin(bool normal, const std::string& word, const std::string& com, const std::string& parm);
    // 実行 (stop = false) and 停止 (stop = true).
    void BtJikkouClick(bool stop);
    // "戻る": one step back.
    void BtModoruClick();
    // "進む": one step on.
    void BtSusumuClick() { Zenshin(); Notify(); }
    // An answer text from another program.
    void WmCopyData(const std::string& text);
    // Moves to the next step; false when the theme is completed.
    bool Zenshin();
    // The auto timer's tick.
    void TimerAutoTimer();
    bool TimerRunning() const { return timerOn_; }

private:
    void StartTimer();
    void StopTimer();
    void Notify();
    void WriteLog(const std::string& s) {
        if (Log) Log(s);
    }
    TGuideWindows& windows_;
    TGuideLauncher& launcher_;
    TGuideClock& clock_;
    bool timerOn_ = false;
};
