#pragma once
// The HTML form importer "HTMLソース解析" (TFormKaiseki): the target (a URL,
// fetched through the page fetch window, or a file), the entry name, the list
// of analysed targets, the source memo, and the run of the analysis into the
// current entry window with its results written (ListHannei). One window for
// the program, made on first use (EnsureFormKaiseki).
#include <QWidget>
#include <string>

#include "sitebuilder/designer/model/Kaiseki.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class TFormHTTP;
class TFormMake;

class TFormKaiseki : public QWidget {
    Q_OBJECT
public:
    explicit TFormKaiseki(QWidget* owner = nullptr);

    // The entry window's "解析(&K)": the entry box takes its entry and the
    // window becomes the current one.
    void OpenOn(TFormMake* w);
    // Checks the boxes and starts a fetch (HTTP mode) or reads the file and
    // analyses it. Nothing in the entry window changes before a page text is
    // in hand.
    void StartKaiseki();
    // The analysis of a page text (Shift_JIS) into the current entry window,
    // the results written when it made items. `header`: the fetch window's
    // header text (HTTP mode).
    bool Bunseki(const std::string& text, bool http, const std::string& url, const std::string& header);
    // The stop button.
    void Stop();
    bool Busy() const { return busy_; }
    // True when the target box selects HTTP mode.
    bool HttpMode() const;

    // The analysed-target list: its file, read and save.
    std::string ListFile() const;
    bool LoadList();
    bool SaveList();
    std::string StatusText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The menu bar, the tool bar, the rows of the target, the entry and the
    // saved source, and the tabs "解析リスト" and "ソース".
    QMenuBar* BuildMenuBar();
    QToolBar* BuildToolBar();
    QHBoxLayout* BuildTargetRow();
    QHBoxLayout* BuildEntryRow();
    QHBoxLayout* BuildSaveRow();
    QTabWidget* BuildTabs();
    void SetStatus(const std::string& text);
    void SetBusy(bool on);
    void ModeChanged();
    TKaisekiSettings Settings() const;
    std::string UserDir(const std::string& user) const;
    void Apply(TFormMake* w, const TKaisekiInput& in, TKaisekiResult& r, const std::string& header, bool http);
    QLineEdit* editTarget_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QLineEdit* editComment_ = nullptr;
    QLineEdit* editSave_ = nullptr;
    QToolButton* btHttp_ = nullptr;
    QToolButton* btFile_ = nullptr;
    QToolButton* btStop_ = nullptr;
    QToolButton* btPaste_ = nullptr;
    QToolButton* btReload_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QListWidget* list_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QProgressBar* busyBar_ = nullptr;
    QLabel* status_ = nullptr;
    bool busy_ = false;
    bool stop_ = false;
    bool listLoaded_ = false;
};

TFormKaiseki* EnsureFormKaiseki();
// The fetch window, made on first use, whose pages come to the analysis.
TFormHTTP* FetchWindow();
// The window when it has been made, else nullptr.
TFormKaiseki* FormKaiseki();
