#pragma once
// The guide panel "ガイド ウィザード": the theme text, the step panel with
// the step page, the buttons of the step engine, auto mode, the menus and
// the guide's own receiver of window commands (the answers of the programs
// it drives). The window only moves values between its controls and the
// engine.
#include <QMainWindow>
#include <memory>
#include <string>

#include "guide/GuideEngine.h"
#include "shared/gui/WinCmdWindow.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTextEdit;
class QTimer;
class TBrowserHost;
class TFormPopGuide;

class TFormGuide : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: title, registry values, the system root (`programDir` is
    // the program file's folder), the guide folder and the receiver.
    explicit TFormGuide(const std::string& programDir);
    ~TFormGuide() override;

    std::string SysRoot, GuideDir;
    TGuideEngine& Engine() { return *engine_; }
    TFormPopGuide* PopGuide() const { return pop_; }

    // Hides the step panel and the Debug menu, loads "Theme.txt" and reads
    // the category table.
    void Initial();
    // テーマ選択: the selection dialog, then the chosen theme.
    void BtSentakuClick();
    // Loads the theme chosen in the selection dialog.
    void SelectTheme(int category, int theme);
    // Moves the engine's state into the controls.
    void Refresh();
    QString PanelText() const;

    QMenu* MenuDebug() const { return debug_; }
    QAction* MenuTop() const { return top_; }
    QAction* MenuRight() const { return right_; }
    TBrowserHost* WebBr() const { return web_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Adapters;
    void BuildMenus();
    void DockRight();
    std::string programDir_;
    std::unique_ptr<Adapters> adapters_;
    std::unique_ptr<TGuideEngine> engine_;
    TWinCmdWindow* receiver_;
    TFormPopGuide* pop_;
    QTimer* timer_;
    QPlainTextEdit* memoTheme_;
    QPushButton* btSentaku_;
    QCheckBox* ckAuto_;
    QSpinBox* spSec_;
    QLabel* labelSec_;
    QWidget* panelTejun_;
    QLabel* labelStep_;
    QLabel* labelAllStep_;
    QPushButton* btModoru_;
    QPushButton* btJikkou_;
    QPushButton* btSusumu_;
    QPushButton* btStop_;
    QCheckBox* ckShori_;
    QStackedWidget* note_;
    QTextEdit* riStep_;
    TBrowserHost* web_;
    QMenu* debug_ = nullptr;
    QAction* top_ = nullptr;
    QAction* right_ = nullptr;
    bool refreshing_ = false;
    bool shownOnce_ = false;
};
