/*
 * Answers message boxes, input boxes and the choice of paths and colours through whichever service
 * is installed. Dialogs() gives the one set with SetDialogs, or the Qt one when none is set, and
 * the shorthands go through it too. The Qt service converts texts on the way in and results on the
 * way out. The scripted service takes its answers from queues, with the file and folder dialogs
 * sharing one, so a test must queue them before the code it runs opens a dialog.
 */
#include "shared/gui/DialogService.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "shared/gui/QtText.h"

namespace {

// The dialogs take the active window as parent, so they are modal over the window the user is
// working in; with none active they have no parent.
class TQtDialogs : public TDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(ToQt(caption));
        box.setText(ToQt(text));
        // The icon sits in the high four bits and the buttons in the low four. mbYesNo |
        // mbIconQuestion is 0x24: masked with 0xF0 it gives 0x20, the question icon, and with 0x0F
        // it gives 0x04, Yes and No.
        switch (flags & 0xF0) {
            case mbIconError: box.setIcon(QMessageBox::Critical); break;
            case mbIconQuestion: box.setIcon(QMessageBox::Question); break;
            case mbIconWarning: box.setIcon(QMessageBox::Warning); break;
            case mbIconInformation: box.setIcon(QMessageBox::Information); break;
            default: break;
        }
        switch (flags & 0x0F) {
            case mbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
            case mbYesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                break;
            case mbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
            default: box.setStandardButtons(QMessageBox::Ok); break;
        }
        // Any result but the three named buttons counts as cancel, so callers see only the four
        // answer ids.
        switch (box.exec()) {
            case QMessageBox::Ok: return idOK;
            case QMessageBox::Yes: return idYes;
            case QMessageBox::No: return idNo;
            default: return idCancel;
        }
    }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), ToQt(caption), ToQt(prompt),
                                                   QLineEdit::Normal, ToQt(value), &ok);
        // The flag, not the text, tells a cancel from an empty text that was accepted. On cancel
        // the caller's value is left as it was.
        if (!ok) return false;
        value = FromQt(text);
        return true;
    }
    bool OpenFileName(const std::string& caption, const std::string& dir, const std::string& filter,
                      std::string& path) override {
        return Done(QFileDialog::getOpenFileName(QApplication::activeWindow(), ToQt(caption), ToQt(dir),
                                                 ToQt(filter)),
                    path);
    }
    bool SaveFileName(const std::string& caption, const std::string& dir, const std::string& filter,
                      std::string& path) override {
        return Done(QFileDialog::getSaveFileName(QApplication::activeWindow(), ToQt(caption), ToQt(dir),
                                                 ToQt(filter)),
                    path);
    }
    bool SelectFolder(const std::string& caption, const std::string& initDir, std::string& path) override {
        return Done(QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQt(caption), ToQt(initDir)),
                    path);
    }

    bool ChooseColor(const std::string& caption, TColor initial, TColor& chosen) override {
        // A TColor holds red in its lowest byte, then green, then blue: 0xFF8000 is red 0, green
        // 128 and blue 255. The result is packed in the same order.
        const QColor c = QColorDialog::getColor(
            QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF), QApplication::activeWindow(),
            ToQt(caption));
        // Qt gives an invalid colour when the dialog is cancelled; chosen then keeps its value.
        if (!c.isValid()) return false;
        chosen = static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
        return true;
    }

private:
    // Qt's path dialogs return an empty string on cancel. True needs both a chosen path and a
    // conversion that reports success.
    static bool Done(const QString& chosen, std::string& path) {
        if (chosen.isEmpty()) return false;
        return FromQtStrict(chosen, path);
    }
};

TQtDialogs gQtDialogs;
TDialogService* gService = nullptr;

}  // namespace

TDialogService& Dialogs() { return gService ? *gService : gQtDialogs; }
// Only the pointer is kept, so a service must be taken out before it is destroyed;
// TScriptedDialogs does this in its destructor.
void SetDialogs(TDialogService* service) { gService = service; }

void ShowMessage(const std::string& text) {
    Dialogs().MessageBox(text, FromQt(QApplication::applicationName()), mbOK);
}

bool ConfirmYesNo(const std::string& text, const std::string& caption) {
    // Only Yes confirms. A scripted dialog with nothing queued answers idCancel and so counts as a
    // refusal.
    return Dialogs().MessageBox(text, caption, mbYesNo | mbIconQuestion) == idYes;
}

int TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, int) {
    // Noted before the queue is looked at, so an unexpected box appears in both lists. The queued
    // id is returned whatever buttons the box was asked to show.
    shown_.push_back(caption + "|" + text);
    if (answers_.empty()) {
        unexpected_.push_back(shown_.back());
        return idCancel;
    }
    const int id = answers_.front();
    answers_.pop_front();
    return id;
}

bool TScriptedDialogs::InputQuery(const std::string& caption, const std::string&, std::string& value) {
    shown_.push_back(caption);
    // An empty queue is the only way this box is cancelled; a queued empty text is an accepted
    // answer.
    if (texts_.empty()) {
        unexpected_.push_back(caption);
        return false;
    }
    value = texts_.front();
    texts_.pop_front();
    return true;
}

// Shared by the three path dialogs, so their answers must be queued in the order the dialogs open,
// whatever their kind. A queued empty path uses up its turn, clears path and returns false without
// being noted as unexpected.
bool TScriptedDialogs::NextPath(const std::string& caption, std::string& path) {
    shown_.push_back(caption);
    if (paths_.empty()) {
        unexpected_.push_back(caption);
        return false;
    }
    path = paths_.front();
    paths_.pop_front();
    return !path.empty();
}

bool TScriptedDialogs::OpenFileName(const std::string& caption, const std::string& dir, const std::string&,
                                    std::string& path) {
    // The folder is kept before the answer is taken, so LastDir() is right even when the dialog is
    // cancelled.
    lastDir_ = dir;
    return NextPath(caption, path);
}

bool TScriptedDialogs::SaveFileName(const std::string& caption, const std::string& dir, const std::string&,
                                    std::string& path) {
    lastDir_ = dir;
    return NextPath(caption, path);
}

bool TScriptedDialogs::SelectFolder(const std::string& caption, const std::string& initDir,
                                    std::string& path) {
    lastDir_ = initDir;
    return NextPath(caption, path);
}

bool TScriptedDialogs::ChooseColor(const std::string& caption, TColor, TColor& chosen) {
    shown_.push_back(caption);
    if (colors_.empty()) {
        unexpected_.push_back(caption);
        return false;
    }
    const long long c = colors_.front();
    colors_.pop_front();
    // ColorCancelNext queues -1, so a negative number is a planned cancel: chosen is left alone
    // and nothing is noted as unexpected.
    if (c < 0) return false;
    chosen = static_cast<TColor>(c);
    return true;
}
