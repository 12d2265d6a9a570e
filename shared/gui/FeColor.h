#pragma once
// The colour chooser "カラー設定" (TFormColor): three scroll bars for red,
// green and blue, the colour text box, a sample, the system colour dialog,
// clipboard copy and paste, and clearing. One window for the program, made
// on first use (EnsureFormColor); always shown modally.
#include <QDialog>
#include <string>

#include "shared/core/Color.h"
#include "shared/core/ColorText.h"

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

class TFormColor : public QDialog {
    Q_OBJECT
public:
    explicit TFormColor(QWidget* owner = nullptr);

    // Shows the chooser modally on `rgb` (six hexadecimal digits without
    // "#"); on OK `rgb` takes the text box ("#" and six lower-case digits
    // after the chooser showed the colour, or what the user typed, pasted or
    // cleared). False for Cancel. This is the TColorChooser of ColorText.h.
    bool Run(std::string& rgb);

    // A non-empty text loses a leading "#" and goes into the text box.
    void SetRGBText(const std::string& text);
    std::string RGBText() const;
    // The channel texts from the scroll bars, then the text box, the colour
    // value, the sample and the caption.
    void DisplayRGB();
    // A colour text (ConvColorTextToWin) moves the scroll bars; false, and
    // nothing moves, for any other text.
    bool ApplyColorText(const std::string& text);
    TColor ColorValue() const { return color_; }

    // The buttons.
    void SelectClick();
    void CopyClick();
    void PasteClick();
    void ClearClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ShowRGBText();
    QScrollBar* scr_[3] = {};
    QLineEdit* editRGB_ = nullptr;
    QLineEdit* editColor_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    std::string channel_[3];
    TColor color_ = 0;
    int clipLength_ = 0;
    bool moving_ = false;
};

TFormColor* EnsureFormColor();
