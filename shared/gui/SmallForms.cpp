/*
 * Holds the small windows that programs share, the version box, the wait message and the folder
 * choice, together with the page-based help. At most one THTMLHelp is the installed handler:
 * Loaded makes it an event filter of the application, and HelpCommand goes to it as well. Help
 * topics are single pages in a folder beside the help file, and all help objects show them in one
 * common window.
 */
#include "shared/gui/SmallForms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/Launcher.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

#ifndef KEL_HOMEPAGE
#define KEL_HOMEPAGE "http://www.example.com/"
#endif

namespace {
TFormVersion* gFormVersion = nullptr;
TFormMessage* gFormMessage = nullptr;
THTMLHelp* gHelpHandler = nullptr;
std::string gApplicationHelpFile;
const char* const kHelpContext = "helpContext";

// The name must be longer than the ending, so a bare ".chm" does not count. Case is ignored.
bool IsChmFile(const std::string& file) {
    return file.size() > 4 && QString::fromLatin1(file.substr(file.size() - 4).c_str()).toLower() == ".chm";
}
}  // namespace

const char* HomePageAddress() { return KEL_HOMEPAGE; }

TBrowserHost* NewPageHost(QWidget* parent) {
    // An opener that the program has set earlier is kept.
    if (!HasShellOpener())
        SetShellOpener([](const std::string& address, std::string& err) {
            if (ShellOpenFile(address)) return true;
            err = "開けません: " + address;
            return false;
        });
    return NewTextBrowserHost(parent);
}

TFormVersion::TFormVersion(QWidget* owner) : QDialog(owner) {
    setObjectName("FormVersion");
    setWindowTitle(ToQt("バージョン情報"));
    auto* box = new QVBoxLayout(this);
    auto* product = new QLabel("Kelvodra For Windows", this);
    product->setObjectName("LabelProduct");
    QFont f = product->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    product->setFont(f);
    version_ = new QLabel(this);
    version_->setObjectName("LabelVersion");
    auto* row = new QHBoxLayout;
    auto* top = new QLabel(ToQt("トップ・ページ"), this);
    top->setObjectName("LabelTop");
    auto* link = new QLabel(this);
    link->setObjectName("LabelURL");
    // The address is escaped in both places, as the label reads its text as HTML.
    link->setText("<a href=\"" + QString::fromLatin1(HomePageAddress()).toHtmlEscaped() + "\">" +
                  QString::fromLatin1(HomePageAddress()).toHtmlEscaped() + "</a>");
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel opens no links by itself unless told to; it sends this signal, and the address goes
    // to the shell.
    connect(link, &QLabel::linkActivated, this, [](const QString& address) {
        if (!ShellOpenFile(FromQt(address))) ShowMessage("開けません: " + FromQt(address));
    });
    row->addWidget(top);
    row->addWidget(link, 1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BtnOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    box->addWidget(product);
    box->addWidget(version_);
    box->addLayout(row);
    box->addWidget(ok, 0, Qt::AlignHCenter);
}

void TFormVersion::showEvent(QShowEvent* e) {
    // Filled in at each show instead of in the constructor, so the box shows the text as it stands
    // then.
    version_->setText(ToQt(VersionText));
    QDialog::showEvent(e);
}

TFormVersion* EnsureFormVersion() { return EnsureForm(gFormVersion, false); }

TFormMessage::TFormMessage(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("FormMessage");
    setWindowTitle(ToQt("検索実行中"));
    auto* box = new QVBoxLayout(this);
    auto* label = new QLabel(ToQt("しばらく お待ち下さい.．．．．．．"), this);
    label->setObjectName("Label1");
    box->addWidget(label);
}

TFormMessage* EnsureFormMessage() { return EnsureForm(gFormMessage, false); }

void ShowWaitMessage(const std::string& text) {
    TFormMessage* f = EnsureFormMessage();
    f->setWindowTitle(ToQt(text));
    f->show();
    // Lets the window paint before the caller goes on with long work that returns to no event
    // loop. Other waiting events run here too, so handlers may be called before this returns.
    QCoreApplication::processEvents();
}

void CloseWaitMessage() {
    // Tests the pointer instead of calling EnsureFormMessage, which would make a window just to
    // close it.
    if (gFormMessage) gFormMessage->close();
}

bool TBrowseFolder::Execute() {
    std::string chosen;
    // A start folder of one character, such as "/", counts as none. On cancel, Path and
    // DisplayName keep their old values.
    if (!Dialogs().SelectFolder("フォルダを選択してください", InitDir.size() > 1 ? InitDir : std::string(),
                                chosen))
        return false;
    Path = chosen;
    DisplayName = pfs::BaseName(chosen);
    return true;
}

void SetApplicationHelpFile(const std::string& path) { gApplicationHelpFile = path; }
const std::string& ApplicationHelpFile() { return gApplicationHelpFile; }

// Kept as a dynamic property, so any widget can carry a number without a class of its own.
void SetHelpContext(QWidget* w, int context) { w->setProperty(kHelpContext, context); }

// Climbs from the widget to its parents and takes the first number that is not 0. A missing
// property reads as 0, so a field without a number inside a panel with 12 gives 12.
int HelpContextOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const int context = w->property(kHelpContext).toInt();
        if (context != 0) return context;
    }
    return 0;
}

bool HelpCommand(int command, int data, const QPoint& pos) {
    return gHelpHandler && gHelpHandler->Handles() && gHelpHandler->Help(command, data, pos);
}

THTMLHelp::THTMLHelp(QObject* owner) : QObject(owner) {}

THTMLHelp::~THTMLHelp() {
    // An object replaced by a later one must leave the pointer alone, so it is compared first.
    if (gHelpHandler == this) gHelpHandler = nullptr;
}

void THTMLHelp::Loaded() {
    if (!AutoInstall || gHelpHandler == this) return;
    // The earlier filter is removed so that one F1 press is not answered twice; the help object
    // loaded last wins.
    if (gHelpHandler) QCoreApplication::instance()->removeEventFilter(gHelpHandler);
    gHelpHandler = this;
    QCoreApplication::instance()->installEventFilter(this);
}

// Looks at the name alone; whether the file exists plays no part.
bool THTMLHelp::Handles() const { return IsChmFile(ResolvedFile()); }

bool THTMLHelp::Help(int command, int data, const QPoint& pos) {
    switch (command) {
        case HELP_CONTEXT: return ShowContext(data);
        case HELP_CONTENTS:
        case HELP_FINDER: return ShowContents();
        case HELP_CONTEXTPOPUP: return ShowContextPopup(data);
        // Stores the place for a later HELP_CONTEXTPOPUP, so it has to be sent before that
        // command.
        case HELP_SETPOPUP_POS: SetPopupPosition(pos); return true;
        default: return false;
    }
}

bool THTMLHelp::eventFilter(QObject* watched, QEvent* e) {
    // A key no control took ends at its window: that is where F1 is help.
    if (e->type() != QEvent::KeyPress || gHelpHandler != this || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    auto* window = static_cast<QWidget*>(watched);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !window->isWindow()) return false;
    QWidget* focus = window->focusWidget();
    // Without a ".chm" help file the key is passed on and F1 keeps whatever meaning the window
    // gives it.
    if (!Handles()) return false;
    const int context = HelpContextOf(focus ? focus : window);
    if (context != 0) {
        // The result is ignored: when the page cannot be shown, ShowPage has already told the
        // user, so the key counts as used either way.
        ShowContext(context);
        return true;
    }
    // Else the page of the nearest window part that has one ("FormMake.htm"),
    // else the contents.
    for (QWidget* w = focus ? focus : window; w; w = w->parentWidget()) {
        const std::string page = FromQt(w->objectName()) + ".htm";
        // A widget without an object name gives just ".htm", 4 characters, and is passed over.
        if (page.size() > 4 && pfs::IsFile(pfs::Join(HelpFolder(), page))) {
            ShowPage(page);
            return true;
        }
    }
    ShowContents();
    return true;
}

// Takes the object's own file, then the application's, then the program's path with ".chm" added:
// "/opt/kel" gives "/opt/kel.chm".
std::string THTMLHelp::ResolvedFile() const {
    std::string file = !HelpFile.empty() ? HelpFile : gApplicationHelpFile;
    if (file.empty()) {
        const QByteArray exe = QCoreApplication::applicationFilePath().toUtf8();
        pfs::FromDisk(exe.constData(), file);
        file += ".chm";
    }
    return file;
}

std::string THTMLHelp::HelpFolder() const {
    std::string file = ResolvedFile();
    // "/opt/kel.chm" gives "/opt/kel_Help". A name with another ending is kept whole before
    // "_Help" is added.
    if (IsChmFile(file)) file.resize(file.size() - 4);
    return file + "_Help";
}

// Made at the first use and kept in statics, so every help object shares the window and it
// outlives them. ShowProgramHelp relies on this, as its help object is gone when it returns.
TBrowserHost* THTMLHelp::Window() {
    static QWidget* window = nullptr;
    static TBrowserHost* host = nullptr;
    if (!window) {
        window = new QWidget(nullptr, Qt::Window);
        window->setObjectName("FormHTMLHelp");
        window->resize(640, 480);
        auto* box = new QVBoxLayout(window);
        box->setContentsMargins(0, 0, 0, 0);
        host = NewPageHost(window);
        box->addWidget(host->Widget());
    }
    return host;
}

bool THTMLHelp::ShowPage(const std::string& page) {
    std::string err;
    TBrowserHost* host = Window();
    if (!host->Navigate(pfs::Join(HelpFolder(), page), err)) {
        Dialogs().MessageBox(err, FromQt(QApplication::applicationName()), mbOK | mbIconError);
        return false;
    }
    QWidget* w = host->Widget()->window();
    w->setWindowTitle(ToQt(pfs::BaseName(HelpFolder())));
    w->show();
    w->raise();
    return true;
}

bool THTMLHelp::ShowContents() { return ShowPage("index.htm"); }

bool THTMLHelp::ShowContext(int context) { return ShowPage(std::to_string(context) + ".htm"); }

// Tries the topic's page first, then a line of cshelp.txt shown as a tool tip, and reports a
// missing topic when neither is there.
bool THTMLHelp::ShowContextPopup(int context) {
    const std::string topic = pfs::Join(HelpFolder(), std::to_string(context) + ".htm");
    if (pfs::IsFile(topic)) return ShowPage(std::to_string(context) + ".htm");
    std::string data, err;
    // The tab belongs to the key, so context 12 does not match the line of 123.
    const std::string key = std::to_string(context) + "\t";
    if (pfs::ReadFile(pfs::Join(HelpFolder(), "cshelp.txt"), data, &err)) {
        std::size_t p = 0;
        while (p < data.size()) {
            std::size_t e = data.find('\n', p);
            // The last line counts even without a newline at its end.
            if (e == std::string::npos) e = data.size();
            std::string line = data.substr(p, e - p);
            // Files with CR LF line ends would otherwise leave a CR in the tool tip.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.compare(0, key.size(), key) == 0) {
                QToolTip::showText(popupPos_, ToQt(line.substr(key.size())), QApplication::activeWindow());
                return true;
            }
            p = e + 1;
        }
    }
    Dialogs().MessageBox("ヘルプの項目がありません: " + topic, FromQt(QApplication::applicationName()),
                         mbOK | mbIconError);
    return false;
}

void ShowProgramHelp(const std::string& programDir, const std::string& sysRoot, const std::string& name,
                     const std::function<void(const std::string&)>& log) {
    std::string file = pfs::Join(programDir, name + ".chm");
    // The program's folder is kept when it holds either the ".chm" file or the "_Help" folder,
    // since the pages are read from the folder. Otherwise the name is taken from sysRoot without a
    // check.
    if (!pfs::Exists(file) && !pfs::IsDir(pfs::Join(programDir, name + "_Help"))) file = pfs::Join(sysRoot, name + ".chm");
    if (log) log("hname:" + file);
    THTMLHelp h;
    // Makes Loaded return at once, so this short-lived object does not displace the handler that
    // answers F1.
    h.AutoInstall = false;
    h.HelpFile = file;
    h.Loaded();
    h.ShowContents();
}
