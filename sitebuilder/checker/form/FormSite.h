#pragma once
// The crawl window TFormSite ("サイトチェック"): the crawl settings on five
// pages, the result list, the status bar and the slot bar, and the commands
// of a crawl. The flow itself is TSiteCrawl; the fetch engine lives in the
// engine window (TFormInHTTP), whose timers drive it, while Timer1 here is
// the one-second heartbeat. Made once on first use (EnsureFormSite).
#include <QMainWindow>
#include <functional>
#include <string>

#include "sitebuilder/checker/SiteCrawl.h"

class QCheckBox;
class QMenu;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QGroupBox;

class TFormSite : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormSite(QWidget* owner = nullptr);
    ~TFormSite() override;

    TCrawlContext& Context() { return c_; }
    TSiteCrawl& Crawl() { return crawl_; }

    // Starts a crawl from the window's controls ("探索", Enter).
    bool StartTansaku(const std::string& label);
    // Copies the controls into the context and back.
    void ControlsToContext();
    void ContextToControls();
    void ShowStatus();
    void ShowList();
    bool Running() const;
    // "並べ替え" and a click on a column heading: the rows in the order of
    // their parents' numbers. Refused, with kSortRefused in the status bar,
    // while a crawl runs or a page is still being fetched.
    bool SortClick();
    static constexpr const char* kSortRefused = "探索中は並べ替えできません";
    void StopClick();
    // "継続": a stopped crawl goes on.
    void KeizokuClick();
    void SetExpert(bool on);
    // "条件保存".
    void SaveConditions();
    // The result list's commands on the current row: open its URL (Enter,
    // double click), copy it (F9), the editor on it or on its parent.
    enum { kOpenURL, kCopyURL, kEditor, kEditorOya };
    void ListCommand(int command);
    // The site identifier the start button passes.
    std::string siteId;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Timer1Tick();
    void Timer2Tick();
    void PasteClick();

    TCrawlContext c_;
    TSiteCrawl crawl_{c_};

    QTabWidget* pages_;
    QLineEdit *editStartURL_, *editJogai_, *editTarget_, *editSaveHTML_, *editInterval_, *editKeika_,
        *editThreadMax_, *editTimeOut_;
    QPlainTextEdit* memoNoSave_;
    QCheckBox *checkUrlOnly_, *ckAutoClose_, *checkSiteMap_, *checkALL_, *checkCGITenkai_, *checkState_,
        *checkRenzoku_, *checkTopPageOnly_;
    QCheckBox* kindBox_[kKinds] = {};
    QScrollBar *scMaxLink_, *scMaxDepth_, *scPri_, *scrollSpeed_;
    QLabel *labelMaxLink_, *labelMaxDepth_, *labelPri_, *labelSpeed_;
    QSpinBox *spHostMax_, *spMailMax_;
    QGroupBox *groupJouken_, *groupMax_;
    QTreeWidget* uview_;
    QStatusBar* sa_;
    QLabel* saPanels_[9] = {};
    QLabel* panels_[4] = {};
    QPushButton *btTansaku_, *btKeizoku_, *btStop_;
    QMenu* popup_ = nullptr;  // "Popup(&P)", shown in expert mode
    QTimer *timer1_, *timer2_;
    std::string lastStartURL_;
    int lastRows_ = -1;
};

TFormSite* EnsureFormSite();
