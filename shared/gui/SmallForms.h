#pragma once
// Small windows and components shared by the desktop programs: the version
// dialog, the search-in-progress pop-up, the folder picker and the help
// connector.
#include <QDialog>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class TBrowserHost;

// A page host whose outside addresses go to the shell's opener
// (ShellOpenFile) unless the program set another opener.
TBrowserHost* NewPageHost(QWidget* parent);

// "バージョン情報": the product name, the version text (set when shown), the
// maker's top page as a link opened with the shell, and "OK".
class TFormVersion : public QDialog {
    Q_OBJECT
public:
    explicit TFormVersion(QWidget* owner = nullptr);
    // The version text the next show puts in (the site builder "Ver 2.03",
    // the guide "Ver 2.01").
    std::string VersionText = "Ver 2.03";
    QLabel* LabelVersion() const { return version_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* version_;
};
TFormVersion* EnsureFormVersion();
// The maker's top page (a setting of the build).
const char* HomePageAddress();

// "検索実行中" with "しばらく お待ち下さい.．．．．．．".
class TFormMessage : public QWidget {
    Q_OBJECT
public:
    explicit TFormMessage(QWidget* owner = nullptr);
};
TFormMessage* EnsureFormMessage();
// Shows the pop-up with the text as its caption and lets pending window
// messages run once, so it paints before a long operation starts.
void ShowWaitMessage(const std::string& text);
void CloseWaitMessage();

// The folder picker: the dialog "フォルダを選択してください" through the
// dialog service, starting at InitDir when it holds more than one character.
class TBrowseFolder {
public:
    std::string InitDir;
    QWidget* Owner = nullptr;
    int Left = 0, Top = 0;  // 0 and 0: centred
    // Results of Execute.
    std::string Path;
    std::string DisplayName;
    // True with Path and DisplayName set; false when cancelled.
    bool Execute();
};

// The help connector: help pages are HTML files in the help folder of a help
// file: "<name>.chm" has its pages in the folder "<name>_Help" beside it, the
// default topic "index.htm", the topic of context number n "<n>.htm", and the
// pop-up texts as "<n><TAB><text>" lines of "cshelp.txt". Pages show in the
// help window; a failure shows a message box with the program's title.
//
// Loaded with AutoInstall it is the application's help handler: F1 that no
// control took opens the topic of the focused control's help context
// (HelpContextOf); without a context number the page named after the
// nearest window part that has one ("<objectName>.htm"), else the contents; HelpCommand hands it the program's help commands.
class THTMLHelp : public QObject {
public:
    explicit THTMLHelp(QObject* owner = nullptr);
    ~THTMLHelp() override;

    bool AutoInstall = true;
    // The help file (a ".chm" path); empty: the application's help file
    // (SetApplicationHelpFile), else the program file with ".chm".
    std::string HelpFile;
    // Called once the owner has set the properties: with AutoInstall this
    // becomes the application's help handler (the last one loaded serves).
    void Loaded();
    // Only a ".chm" help file is served; another is left alone (F1 passes on
    // and HelpCommand answers false).
    bool Handles() const;
    // The handler: one of the HELP_ commands; false when it failed or the
    // command is unknown.
    bool Help(int command, int data, const QPoint& pos = QPoint());

    // Contents and finder: the default topic.
    bool ShowContents();
    bool ShowContext(int context);
    // The topic, else the pop-up text of the number at the remembered place.
    bool ShowContextPopup(int context);
    void SetPopupPosition(const QPoint& p) { popupPos_ = p; }
    // The folder the pages are read from.
    std::string HelpFolder() const;
    // The help window (made on first use).
    static TBrowserHost* Window();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::string ResolvedFile() const;
    bool ShowPage(const std::string& page);
    QPoint popupPos_;
};

// The program's help commands.
enum : int {
    HELP_CONTEXT = 0x01,       // the topic of the context number
    HELP_CONTENTS = 0x03,      // the default topic
    HELP_CONTEXTPOPUP = 0x08,  // the topic, else the pop-up text of the number
    HELP_FINDER = 0x0B,        // the default topic
    HELP_SETPOPUP_POS = 0x0D,  // remembers `pos` (screen) for the pop-up
};
// Hands a command to the installed help handler; false when none is
// installed, its help file is not served, or the command failed.
bool HelpCommand(int command, int data = 0, const QPoint& pos = QPoint());
// The application's help file (empty at start).
void SetApplicationHelpFile(const std::string& path);
const std::string& ApplicationHelpFile();
// A control's help context number (0: none), kept as its "helpContext"
// property; HelpContextOf gives the first non-zero number from the control
// up through its parents.
void SetHelpContext(QWidget* w, int context);
int HelpContextOf(const QWidget* w);

// The help command "トピックの検索(&H)" of a desktop program: the contents of
// "<name>.chm" beside the program when that file or its help folder is
// there, else of "<name>.chm" in the system root. `log` gets the file taken.
void ShowProgramHelp(const std::string& programDir, const std::string& sysRoot, const std::string& name,
                     const std::function<void(const std::string&)>& log);
