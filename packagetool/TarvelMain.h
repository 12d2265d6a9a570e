#pragma once
// The package tool's main window (TFormMain): the package list, the input
// fields, the menus and the one-shot start timer that runs the command line
// ("<serial> Save|Load"). The start-up of the whole program is StartSaffrey.
#include <QMainWindow>
#include <string>
#include <vector>

#include "packagetool/TarvelModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TFormLha;

constexpr const char* kSaffreyCaption = "Saffrey (Kelvodra 専用)  Ver1.1";

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: caption, registry values, the root and backup folder, the
    // built-in packages. `programDir` holds the package list file; `args` are
    // the arguments after the program name.
    TFormMain(const std::string& programDir, const std::vector<std::string>& args);

    TPackageList Model;
    std::vector<std::string> Args;

    // The commands of the menus, buttons and pop-up menu.
    void SaveRecordClick();
    void SaveAllClick();
    void LoadRecordClick();
    void LoadAllClick();
    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void ClearFieldsClick();
    void ClearPatternClick();
    void BrowseFolderClick();
    // The one-shot start timer's handler (the command line).
    void TimerInitTimer();
    // A header click on a column of the list.
    void HeaderClick(int column);

    std::string PanelText(int panel) const;
    QTreeWidget* ListV() const { return list_; }
    QTimer* TimerInit() const { return timerInit_; }
    // The archive paths of the runs (the hidden log).
    QPlainTextEdit* MemoRunLog() const { return runLog_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildControls();
    void FieldsToModel();
    void ModelToFields(bool showDetailTab);
    void RefreshList();
    void SetPanel(int panel, const std::string& text);
    // Runs package work with the window's commands disabled; the window keeps
    // painting and its timers keep firing while `lha` runs.
    template <class F>
    void RunPackages(F&& work);

    bool shown_ = false;
    bool rowPressed_ = false;
    int runDepth_ = 0;
    QTabWidget* pages_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* editBackup_ = nullptr;
    QLineEdit* editArc_ = nullptr;
    QLineEdit* editComment_ = nullptr;
    QLineEdit* editPattern_ = nullptr;
    QLineEdit* editFolder_ = nullptr;
    QLineEdit* editSerial_ = nullptr;
    QLineEdit* editExclude_ = nullptr;
    QCheckBox* checkLoad_ = nullptr;
    QCheckBox* checkSave_ = nullptr;
    QLabel* panels_[2] = {};
    QTimer* timerInit_ = nullptr;
    QPlainTextEdit* runLog_ = nullptr;
};

// The program's two windows (nullptr before StartSaffrey).
TFormMain* FormMain();
TFormLha* FormLha();

// The start-up of the package tool, after the archiver binding is loaded:
// the main window, then the hidden archiver window; the main window is shown.
TFormMain* StartSaffrey(const std::string& programDir, const std::vector<std::string>& args);
// Frees both windows (the end of a run, or of a test).
void EndSaffrey();
