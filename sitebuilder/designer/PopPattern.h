#pragma once
// The pattern chooser TFormPattern ("パターン・エントリ") and its twin, the
// module chooser TFormModule ("モジュール・エントリ"): the entries of the
// pattern folder or the module folder, one line each with the date of its
// field definition, the clicked line in the status bar, and "削除". One
// window each for the program, made on first use. The lines are
// ReadChooserList's; a chooser hands over the entry's name.
#include <QDialog>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/Choosers.h"

class QLabel;
class QListWidget;

class TChooserWindow : public QDialog {
    Q_OBJECT
public:
    // `module`: the module chooser (its folder is made when missing).
    TChooserWindow(bool module, QWidget* owner);

    // DisplayPatternList / DisplayModuleList.
    void DisplayList();
    // The line clicked last (-1 none) and its entry name.
    int Selected() const { return selected_; }
    std::string ChosenName() const;
    std::string StatusText() const;
    const std::vector<TChooserLine>& Lines() const { return lines_; }
    // A click on line `index`.
    void LineClick(int index);
    // "選択(&C)" and a double click: OK when a line was clicked, else Cancel.
    void SelectClick();
    // DeleteChooserEntry on the clicked line; a failure is shown.
    bool DeleteEntry();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::string Folder() const;
    bool module_;
    const char* regName_;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<TChooserLine> lines_;
    int selected_ = -1;
    bool ctrl_ = false;
};

class TFormPattern : public TChooserWindow {
    Q_OBJECT
public:
    explicit TFormPattern(QWidget* owner = nullptr) : TChooserWindow(false, owner) {}
};

class TFormModule : public TChooserWindow {
    Q_OBJECT
public:
    explicit TFormModule(QWidget* owner = nullptr) : TChooserWindow(true, owner) {}
};

TFormPattern* EnsureFormPattern();
TFormModule* EnsureFormModule();
// The entry names of the pattern and module folders.
std::vector<std::string> PatternNames();
std::vector<std::string> ModuleNames();
