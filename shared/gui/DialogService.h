#pragma once
// Every message box, confirmation and file or folder dialog of the desktop
// programs goes through one service. The program uses the real dialogs;
// tests put a scripted service in place, so no test ever waits on a modal
// window. Texts are Shift_JIS (CP932).
#include <deque>
#include <string>
#include <vector>

#include "shared/core/Color.h"

// Buttons and icons of MessageBox (combine one of each).
enum : int {
    mbOK = 0x00, mbOKCancel = 0x01, mbYesNoCancel = 0x03, mbYesNo = 0x04,
    mbIconError = 0x10, mbIconQuestion = 0x20, mbIconWarning = 0x30, mbIconInformation = 0x40,
};
// Answers.
enum : int { idOK = 1, idCancel = 2, idYes = 6, idNo = 7 };

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // The answer the user gave (idOK, idCancel, idYes, idNo).
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // The input box: true with the text entered (starting from `value`),
    // false when cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // True with the chosen path; false when cancelled. `filter` in Qt's form
    // ("画像 (*.jpg *.png)"), `dir` the starting folder or file.
    virtual bool OpenFileName(const std::string& caption, const std::string& dir,
                              const std::string& filter, std::string& path) = 0;
    virtual bool SaveFileName(const std::string& caption, const std::string& dir,
                              const std::string& filter, std::string& path) = 0;
    virtual bool SelectFolder(const std::string& caption, const std::string& initDir, std::string& path) = 0;
    // The system colour dialog, starting on `initial`; true with the chosen
    // colour, false when cancelled.
    virtual bool ChooseColor(const std::string& caption, TColor initial, TColor& chosen) = 0;
};

// The service in use (the real dialogs unless replaced).
TDialogService& Dialogs();
// Replaces the service (nullptr: the real dialogs again). The caller keeps
// ownership.
void SetDialogs(TDialogService* service);

// Shorthands.
void ShowMessage(const std::string& text);
bool ConfirmYesNo(const std::string& text, const std::string& caption);

// The scripted service of tests: each dialog takes the next queued answer;
// a dialog with nothing queued answers idCancel (or cancels) and is noted in
// Unexpected(). Every dialog shown is noted in Shown() ("caption|text" for
// message boxes, "caption" for the others).
class TScriptedDialogs : public TDialogService {
public:
    TScriptedDialogs() { SetDialogs(this); }
    ~TScriptedDialogs() override { SetDialogs(nullptr); }

    void AnswerNext(int id) { answers_.push_back(id); }
    // The next input box answers this text.
    void TextNext(const std::string& text) { texts_.push_back(text); }
    // The next file or folder dialog returns this path (empty: cancel).
    void PathNext(const std::string& path) { paths_.push_back(path); }
    // The next colour dialog answers this colour; ColorCancelNext: cancels.
    void ColorNext(TColor color) { colors_.push_back(static_cast<long long>(color)); }
    void ColorCancelNext() { colors_.push_back(-1); }

    const std::vector<std::string>& Shown() const { return shown_; }
    const std::vector<std::string>& Unexpected() const { return unexpected_; }

    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFileName(const std::string& caption, const std::string& dir, const std::string& filter,
                      std::string& path) override;
    bool SaveFileName(const std::string& caption, const std::string& dir, const std::string& filter,
                      std::string& path) override;
    bool SelectFolder(const std::string& caption, const std::string& initDir, std::string& path) override;
    bool ChooseColor(const std::string& caption, TColor initial, TColor& chosen) override;

    // The starting folder the last file or folder dialog was given.
    const std::string& LastDir() const { return lastDir_; }

private:
    bool NextPath(const std::string& caption, std::string& path);
    std::deque<int> answers_;
    std::deque<std::string> texts_;
    std::deque<std::string> paths_;
    std::deque<long long> colors_;
    std::vector<std::string> shown_, unexpected_;
    std::string lastDir_;
};
