/*
 * Runs the window in which a site's map is drawn, edited by hand and saved as a page. ShowInit
 * puts the map file's path into the shared SiteMap() and the output name into EditHTML.
 * GenerateSiteMap then has SiteMap() turn that file into lines for memoHTML_, and SaveClick writes
 * whatever that box holds, so hand edits and a page read by LoadHTML are saved too. Run joins the
 * two steps for the menu and the button. Settings pass through the registry: the constructor reads
 * them and closeEvent writes them.
 */
#include "sitebuilder/checker/form/FormTree.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/Launcher.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/checker/SiteMapTree.h"
#include "sitebuilder/frame/CheckerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

TFormTree* gFormTree = nullptr;

// The registry keeps the chosen entry's index, so reordering this list changes what a stored
// setting selects.
const char* const kTargets[] = {"", "_blank", "_self", "_parent", "_top"};

// Lines as a box's text, each ended by a line break.
QString Joined(const std::vector<std::string>& lines) {
    std::string text;
    // {"a", "b"} becomes "a\nb\n"; no lines give an empty text, which clears the box.
    for (const std::string& line : lines) text += line + "\n";
    return ToQt(text);
}

}  // namespace

TFormTree* EnsureFormTree() { return EnsureForm(gFormTree, true); }

TFormTree::TFormTree(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormTree");
    setWindowTitle(ToQt("サイトマップ作成"));
    QAction* close = menuBar()->addAction(ToQt("閉じる(&C)"));
    close->setObjectName("MenuClose");
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    QMenu* map = menuBar()->addMenu(ToQt("サイトマップ(&S)"));
    const char* const items[][2] = {{"MenuGen", "作成(&M)"}, {"MenuSave", "保存(&S)"}, {"MenuGenSave", "作成＆保存(&G)"}};
    for (int i = 0; i < 3; ++i) {
        QAction* item = map->addAction(ToQt(items[i][1]));
        item->setObjectName(items[i][0]);
        // Item 0 gives Run(true, false), item 1 Run(false, true) and item 2 Run(true, true), so
        // the order of items matters.
        connect(item, &QAction::triggered, this, [this, i] { Run(i != 1, i != 0); });
    }

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* box = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    checkLink_ = AddCheck(central, top, "CheckLink", "リンクを表示");
    connect(AddButton(central, top, "BtGenSave", "作成＆保存"), &QPushButton::clicked, this,
            [this] { Run(true, true); });
    top->addWidget(new QLabel(ToQt("HTML名称"), central));
    editHTML_ = AddEdit(central, top, "EditHTML");
    // Lets eventFilter see the keys of this box before the box itself handles them.
    editHTML_->installEventFilter(this);
    connect(AddButton(central, top, "BtZenkai", "前回"), &QPushButton::clicked, this, [this] { ZenkaiClick(); });
    connect(AddButton(central, top, "BtOpen", "開く"), &QPushButton::clicked, this, [this] {
        // Only a failure is reported; after a successful open the status keeps its earlier text.
        if (!ShellOpenFile(FromQt(editHTML_->text()))) SetStatus("開けません :" + FromQt(editHTML_->text()));
    });
    // Item 3 is EditHTML, after the check box (0), the button (1) and the label (2). A control
    // inserted before it needs a new index here.
    top->setStretch(3, 1);
    box->addLayout(top);

    pages_ = new QTabWidget(central);
    pages_->setObjectName("PageControl1");
    memoHTML_ = new QPlainTextEdit(pages_);
    memoHTML_->setObjectName("MemoHTML");
    memoHTML_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Must stay the first tab: drawing and ShowKekkaMap bring it up as page 0.
    pages_->addTab(memoHTML_, ToQt("サイトマップ"));
    auto* settings = new QWidget(pages_);
    auto* sBox = new QVBoxLayout(settings);
    auto* group = new QGroupBox(ToQt("サイトマップ関連"), settings);
    auto* form = new QFormLayout(group);
    comboTarget_ = new QComboBox(group);
    comboTarget_->setObjectName("ComboTarget");
    for (const char* t : kTargets) comboTarget_->addItem(ToQt(t));
    form->addRow("Target", comboTarget_);
    // No layout is passed, because addRow places the box in the form together with its label.
    editBGColor_ = AddEdit(group, nullptr, "EditBGColor");
    form->addRow(ToQt("背景色"), editBGColor_);
    checkGazou_ = AddCheck(group, nullptr, "CheckGazou", "画像を表示");
    form->addRow(checkGazou_);
    sBox->addWidget(group);
    sBox->addStretch(1);
    pages_->addTab(settings, ToQt("設定"));
    memoKekka_ = new QPlainTextEdit(pages_);
    memoKekka_->setObjectName("MemoKekka");
    memoKekka_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoKekka_->setReadOnly(true);
    pages_->addTab(memoKekka_, ToQt("検索結果"));
    box->addWidget(pages_, 1);

    status_ = new QLabel(this);
    status_->setObjectName("Panel0");
    statusBar()->addWidget(status_, 1);

    // closeEvent stores the geometry under the same name, so both calls must change together.
    ReadWinPlace(this, "fmTree", true, QRect(100, 100, 640, 480));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    const int target = r.ReadInteger("Setting", "fmTree.ComboTarget", 0);
    // An index outside the list falls back to 0: with five targets, 4 is kept while 5 and -1
    // become 0.
    comboTarget_->setCurrentIndex(target >= 0 && target < comboTarget_->count() ? target : 0);
    editBGColor_->setText(ToQt(r.ReadString("Setting", "fmTree.EditBGColor", "White")));
    checkGazou_->setChecked(r.ReadBool("Setting", "fmTree.CkGazou", false));
    checkLink_->setChecked(r.ReadBool("Setting", "fmTree.CkLink", true));
}

// With userDir "/srv/Guest" and siteId "site1" the output name is "/srv/Guest/Site/site1.htm".
// Nothing is drawn here, so the page text stays as it was until the next drawing.
void TFormTree::ShowInit(const std::string& userDir, const std::string& siteId, const std::string& mapFile) {
    editHTML_->setText(ToQt(AddBackslash(userDir) + "Site/" + siteId + ".htm"));
    // The path lives in the shared object, not in this window: a later change to it by other code
    // redirects the next drawing.
    SiteMap().mapFile = mapFile;
    show();
    raise();
}

bool TFormTree::GenerateSiteMap(std::string& message) {
    TSiteMap& map = SiteMap();
    // SiteMap() is shared, so the mode is set for each drawing and not taken from its last use.
    map.searchMode = false;
    TSiteMapOptions o;
    o.link = checkLink_->isChecked();
    o.outName = FromQt(editHTML_->text());
    o.bgColor = FromQt(editBGColor_->text());
    // Settings() may return null; entryProgram then keeps its default.
    if (const TSetupModel* setup = CheckerFrame().Settings()) o.entryProgram = setup->EditPGMEntry;
    std::vector<std::string> lines;
    // The box is hidden while its text is replaced. No return may come before it is made visible
    // again below.
    memoHTML_->setVisible(false);
    const bool ok = map.GenSiteMap(lines, map.mapFile, message, o);
    // After a failure, or with an empty output name, the box keeps its former text.
    if (ok && !o.outName.empty()) memoHTML_->setPlainText(Joined(lines));
    memoHTML_->setVisible(true);
    if (ok) pages_->setCurrentIndex(0);
    return ok;
}

void TFormTree::ShowKekkaMap(const std::vector<std::string>& lines) {
    // The lines arrive already drawn, so this does not alter them; it makes the next drawing use
    // links, and closeEvent stores the setting.
    checkLink_->setChecked(true);
    memoHTML_->setPlainText(Joined(lines));
    pages_->setCurrentIndex(0);
    show();
    raise();
}

// Replaces the earlier results without changing the page or showing the window.
void TFormTree::ShowKekkaLines(const std::vector<std::string>& lines) { memoKekka_->setPlainText(Joined(lines)); }

bool TFormTree::SaveClick(std::string& message) {
    const std::string file = FromQt(editHTML_->text());
    std::string text = FromQt(memoHTML_->toPlainText());
    // The box gives bare "\n" breaks. "a\nb" gets its last break here and is written as
    // "a\r\nb\r\n"; an empty text stays empty.
    if (!text.empty() && text.back() != '\n') text += '\n';
    ReplaceAll("\n", "\r\n", text);
    // The name is tested first, so an empty one never reaches the write.
    if (file.empty() || !pfs::WriteFileAtomic(file, text)) {
        message = "失敗 :" + file;
        return false;
    }
    message = "サイトマップ保存完了 :" + file;
    return true;
}

void TFormTree::Run(bool draw, bool save) {
    std::string message;
    // Without draw the save runs at once; with it, only after a successful drawing. The message is
    // shared, so a save replaces the drawing's text, while a failed drawing keeps its own and
    // leaves the output file alone.
    if ((!draw || GenerateSiteMap(message)) && save) SaveClick(message);
    SetStatus(message);
}

void TFormTree::ZenkaiClick() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The box's present text is the default, so it stays when no name has been stored. The stored
    // name is the one at the last close, not the last save.
    editHTML_->setText(ToQt(r.ReadString("Setting", "fmTree.EditHTML", FromQt(editHTML_->text()))));
}

void TFormTree::LoadHTML() {
    std::string text;
    if (!pfs::ReadFile(FromQt(editHTML_->text()), text)) return;
    // Reverses SaveClick's line ends, so "a\r\n" is held as "a\n" and saved as "a\r\n" again.
    ReplaceAll("\r\n", "\n", text);
    memoHTML_->setPlainText(ToQt(text));
}

// Reads the check box itself, so a change counts before it is stored at close.
bool TFormTree::Gazou() const { return checkGazou_->isChecked(); }

std::string TFormTree::StatusText() const { return FromQt(status_->text()); }

void TFormTree::SetStatus(const std::string& message) { status_->setText(ToQt(message)); }

bool TFormTree::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editHTML_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F6 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            LoadHTML();
            // True ends the event here, so the line edit does not handle the key as well.
            // Key_Enter is the one on the keypad.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// Runs on a close; a window that is merely deleted stores nothing.
void TFormTree::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Setting", "fmTree.ComboTarget", comboTarget_->currentIndex());
    r.WriteString("Setting", "fmTree.EditBGColor", FromQt(editBGColor_->text()));
    r.WriteBool("Setting", "fmTree.CkGazou", checkGazou_->isChecked());
    r.WriteBool("Setting", "fmTree.CkLink", checkLink_->isChecked());
    r.WriteString("Setting", "fmTree.EditHTML", FromQt(editHTML_->text()));
    WriteWinPlace(this, "fmTree", true);
    QMainWindow::closeEvent(e);
}
