#pragma once
// The archiver window "FormLha" (TFormLha): made hidden and never shown by
// the program, it holds the archiver component and runs the compress,
// extract and list commands for the main window. Its fields and placement
// are kept in Common.ini, section "Window" ("fmLha.*").
#include <QMainWindow>
#include <string>

#include "packagetool/Lha32Ctl.h"
#include "packagetool/TarvelModel.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The result of an operation refused because the archiver is busy.
constexpr int kLhaBusy = -2;

class TFormLha : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormLha(QWidget* owner = nullptr);

    TUnlha Unlha;

    // The buttons "圧縮(&A)", "解凍(&K)" and "一覧(&L)": the archiver's
    // result; kLhaBusy (with "Unlha32 Now Executing!") while it runs; a
    // non-zero result shows "Unlha32 Failed.".
    int Compress();
    int Extract();
    int List();
    // The main window's call: the three texts into the fields, then Compress
    // or Extract.
    int ExecLha(TLhaMode mode, const std::string& folder, const std::string& archive,
                const std::string& patterns);

    QLineEdit* EditDir() const { return editDir_; }
    QLineEdit* EditFile() const { return editFile_; }
    QLineEdit* EditPattern() const { return editPattern_; }
    QCheckBox* CheckDebug() const { return checkDebug_; }
    QPlainTextEdit* MemoLog() const { return memo_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    enum class Op { Compress, Extract, List };
    int Run(Op op);
    QLineEdit* editDir_;
    QLineEdit* editFile_;
    QLineEdit* editPattern_;
    QCheckBox* checkDebug_;
    QPlainTextEdit* memo_;
};
