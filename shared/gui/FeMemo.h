#pragma once
// The log window "Memo" and the program's log routines. One window for the
// whole run, made on first use; every log line of the program ends here.
#include <QMainWindow>
#include <functional>
#include <string>

#include "platform/registry/Registry.h"
#include "shared/gui/LogModel.h"

class QAction;
class QPlainTextEdit;

class TFormMemo : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMemo(QWidget* owner = nullptr);

    TLogModel& Model() { return model_; }
    QPlainTextEdit* MemoLog() const { return memo_; }
    QAction* MenuLogStop() const { return stop_; }  // nullptr in builds without it

    // The commands of the menu.
    void CloseClick();
    void ClearClick();
    void SaveClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void WritePlacement();
    TLogModel model_;
    QPlainTextEdit* memo_;
    QAction* stop_ = nullptr;
    reg::RegKey key_;
};

// Before the first log window is made: the site builder's build has the
// suppression item "抑止(&Y)" (on at start) and keeps its placement in the
// product key; the record client and the guide have no suppression item and
// use the key "\SoftWare\Zyn\Common". The default is the site builder's.
void SetMemoBuild(bool withStop, reg::RegKey key);

TFormMemo* EnsureFormMemo();

// The plain write (WriteLog, also MainLog) and the collapsing write
// (SetupLog). Window thread only; never fail.
void WriteLog(const std::string& text);
void MainLog(const std::string& text);
void SetupLog(const std::string& text);
// The debug write: SetupLog while the debug check box of the current entry
// window is checked, which the question set with SetDebugLogSwitch answers
// (the entry window sets it; unset, nothing is written). Never fails: a
// failure, the question's included, is swallowed.
void DebugLog(const std::string& text);
void SetDebugLogSwitch(std::function<bool()> debugChecked);
// From any thread: the line is handed to the window thread, which writes it
// with WriteLog.
void WriteLogFromThread(const std::string& text);
