/*
 * Walks through a theme's steps: a step's command goes to another program's window, and a matching
 * answer or 進む moves the guide on. JoukyouHyouji has to follow a change of CurrentStep, since it
 * derives the shown number, the page and the back check from it. In auto mode an accepted answer
 * starts the timer, and the tick that reaches zero sends the current step, which stops the timer
 * again until the next answer. The public fields are the state the panel reads after Notify.
 */
#include "guide/GuideEngine.h"

#include <cstdio>

#include "shared/core/TextUtil.h"

std::string ConvKinouToPGM(const std::string& word) {
    for (const char* known : {"Brannock", "Tolvane", "Merrow", "Pellin", "Saffrey"})
        if (word == known) return word;
    return "";
}

// Pellin and Saffrey are known words without a window title, so ExecPGMSoushin refuses them like
// unknown ones.
std::string GuideTargetTitle(const std::string& program) {
    if (program == "Brannock") return "Kelvodra Marrowby";
    if (program == "Tolvane") return "Kelvodra Quentara";
    if (program == "Merrow") return "Kelvodra クライアントＡＰ";
    return "";
}

TGuideReply ParseGuideReply(const std::string& text) {
    TGuideReply r;
    std::string rest = text;
    GetToken(":", rest, r.Pgm);
    GetToken("!", rest, r.State);
    r.Result = rest;
    return r;
}

TGuideEngine::TGuideEngine(TGuideWindows& windows, TGuideLauncher& launcher, TGuideClock& clock)
    : windows_(windows), launcher_(launcher), clock_(clock) {}

const TGuideStep& TGuideEngine::Step(int n) const {
    static const TGuideStep empty;
    if (n < 0 || n >= static_cast<int>(Themes.Steps.size())) return empty;
    return Themes.Steps[static_cast<std::size_t>(n)];
}

void TGuideEngine::Notify() {
    if (Changed) Changed();
}

void TGuideEngine::StartTimer() {
    timerOn_ = true;
    clock_.Start();
}

void TGuideEngine::StopTimer() {
    timerOn_ = false;
    clock_.Stop();
}

bool TGuideEngine::LoadTheme(int category, int theme) {
    WriteLog(".LoadTheme " + std::to_string(category) + " " + std::to_string(theme));
    PanelTejun = false;
    if (theme >= 0 && theme < static_cast<int>(Themes.Themes.size()))
        MemoTheme = Themes.Themes[static_cast<std::size_t>(theme)].Title;
    std::string message;
    const bool ok = Themes.GoExecGuide(category, theme, message);
    // GoExecGuide fails with an empty message when the file was read but held no step row; the
    // title is dropped then, while an unreadable file keeps it beside the message.
    if (ok || message.empty()) MemoTheme.clear();  // the file was opened
    if (ok) {
        MemoTheme = Themes.Description;
        CurrentStep = 1;
        ModoruEnabled = false;
        JoukyouHyouji();
        PanelTejun = true;
    } else {
        Status = message;
    }
    Countdown = 0;
    JikkouEnabled = true;
    NotePage = 1;
    Notify();
    return ok;
}

void TGuideEngine::JoukyouHyouji() {
    LabelStep = CurrentStep;
    LastPage = Themes.PagePath(CurrentStep);
    if (Navigate) Navigate(LastPage);
    if (Step(CurrentStep).Revert) {
        ShoriEnabled = true;
    } else {
        ShoriChecked = false;
        ShoriEnabled = false;
    }
}

void TGuideEngine::ExecPGMSoushin(bool normal, const std::string& word, const std::string& com,
                                  const std::string& parm) {
    // Stopped before the send because the answer can arrive inside it and start the timer for the
    // next step; stopping afterwards would end that countdown.
    StopTimer();
    const std::string program = ConvKinouToPGM(word);
    const std::string title = GuideTargetTitle(program);
    if (title.empty()) {
        WriteLog("Not Found PGM:" + program);
        if (Message) Message("Not Found PGM:" + program);
        return;
    }
    const std::string text = com + "!" + parm + (normal ? "" : "/BACK");
    WriteLog(".ExecPGMSoushin " + title + " " + text);
    if (windows_.FindWindowTitle(title)) {
        WriteLog("★ Waiting.. [" + std::to_string(CurrentStep) + "]:" + Step(CurrentStep).Wait);
        std::string err;
        if (windows_.SendCommandText(title, text, err)) {
            Status = "完了 (wait:" + Step(CurrentStep).Wait + ")";
        } else {
            WriteLog(" 送信エラー " + err);
            Status = "ERROR(SEND)";
        }
    } else {
        WriteLog(" Not Exists " + title);
        if (!launcher_.ExecProgram(program, {text})) Status.clear();
    }
    Notify();
}

void TGuideEngine::BtJikkouClick(bool stop) {
    if (CurrentStep > StepCount()) {
        JikkouEnabled = false;
        Notify();
        return;
    }
    if (stop) {
        JikkouVisible = true;
        StopTimer();
        Countdown = 0;
        LabelSec.clear();
        Notify();
        return;
    }
    const TGuideStep& s = Step(CurrentStep);
    ExecPGMSoushin(true, s.Pgm, s.Com, s.Parm);
    if (CkAuto) {
        JikkouVisible = false;
        // A countdown still under way is kept; only a spent one is refilled. With SpSec 5 the tick
        // from 1 to 0 sends, and the label goes straight back to 5.
        if (Countdown == 0) {
            Countdown = SpSec;
            LabelSec = std::to_string(Countdown);
        }
    }
    Notify();
}

void TGuideEngine::BtModoruClick() {
    WriteLog("後退");
    if (CurrentStep <= 1) return;
    NotePage = 1;
    JikkouEnabled = true;
    --CurrentStep;
    // Taken before JoukyouHyouji, which clears the check when the step returned to has no revert;
    // the send follows the choice made on the step being left.
    const bool shori = ShoriChecked;
    JoukyouHyouji();
    if (shori) {
        const TGuideStep& s = Step(CurrentStep);
        ExecPGMSoushin(false, s.Pgm, s.Com, s.Parm);
    }
    Notify();
}

void TGuideEngine::WmCopyData(const std::string& text) {
    WriteLog(".WmCopyData " + text);
    const TGuideReply r = ParseGuideReply(text);
    const TGuideStep& s = Step(CurrentStep);
    if (r.Pgm == s.Pgm && r.State == s.Wait && r.Result == "OK") {
        WriteLog(" 実行ＯＫ");
        // Started even without auto mode; the first tick then finds CkAuto off and stops it.
        if (Zenshin()) StartTimer();
    }
    Notify();
}

bool TGuideEngine::Zenshin() {
    if (CurrentStep < StepCount()) {
        ++CurrentStep;
        if (CurrentStep >= 2) {
            ModoruEnabled = true;
            ShoriEnabled = true;
        }
        if (CkAuto) StartTimer();
        JoukyouHyouji();
        return true;
    }
    // CurrentStep stays on the last step, so 戻る after completion goes to the one before it: with 4
    // steps, to 3.
    RichText = "ガイド・ウィザードの実行は完了しました";
    NotePage = 0;
    Countdown = 0;
    StopTimer();
    LabelStep = StepCount();
    LabelSec.clear();
    JikkouVisible = true;
    return false;
}

void TGuideEngine::TimerAutoTimer() {
    if (!CkAuto) {
        StopTimer();
        Notify();
        return;
    }
    --Countdown;
    // Reached when the tick began at 0, as with SpSec 0: nothing is sent and the timer stops with
    // an error status.
    if (Countdown < 0) {
        Countdown = SpSec;
        Status = "エラー（停止）";
        StopTimer();
    } else if (!LabelSec.empty()) {
        LabelSec = std::to_string(Countdown);
        if (Countdown == 0) BtJikkouClick(false);
    }
    Notify();
}
