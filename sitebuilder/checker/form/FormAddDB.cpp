/*
 * Shows a list of folders for editing and builds the search index of the selected ones. list_
 * holds the data and the list widget is a copy redrawn by ShowList after each change, so a widget
 * row is also an index into list_. The list is loaded each time the window is shown and written by
 * the end button. The index is built through the hooks setMode and build if they are set, else
 * through the main frame.
 */
#include "sitebuilder/checker/form/FormAddDB.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/frame/CheckerPort.h"

namespace {

TFormAddDB* gFormAddDB = nullptr;

}  // namespace

TFormAddDB* EnsureFormAddDB() { return EnsureForm(gFormAddDB, true); }

TFormAddDB::TFormAddDB(QWidget* owner) : QMainWindow(owner) {
    setObjectName("FormAddDB");
    setWindowTitle(ToQt("検索ＤＢ　作成（更新）"));
    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    setCentralWidget(central);

    listDir_ = new QListWidget(central);
    listDir_->setObjectName("ListDir");
    listDir_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Change and Delete are given no row, so list_ has to be told here which one was clicked. The
    // text goes to the edit field as the start of a change.
    connect(listDir_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        list_.Click(listDir_->row(item));
        editDir_->setText(item->text());
    });
    box->addWidget(listDir_, 1);
    editDir_ = AddEdit(central, box, "EditDir");

    auto* buttons = new QHBoxLayout;
    connect(AddButton(central, buttons, "BtAdd", "追加(&I)"), &QPushButton::clicked, this, [this] { AddClick(); });
    connect(AddButton(central, buttons, "BtChange", "変更(&U)"), &QPushButton::clicked, this, [this] { ChangeClick(); });
    connect(AddButton(central, buttons, "BtDelete", "削除(&D)"), &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(AddButton(central, buttons, "BtDir", "ﾃﾞｨﾚｸﾄﾘ"), &QPushButton::clicked, this, [this] { DirClick(); });
    box->addLayout(buttons);
    auto* lower = new QHBoxLayout;
    checkAll_ = AddCheck(central, lower, "CheckAll", "全選択");
    // Selects every item, whatever the box's new state.
    connect(checkAll_, &QCheckBox::clicked, listDir_, &QListWidget::selectAll);
    lower->addStretch(1);
    btUpdate_ = AddButton(central, lower, "BtUpdate", "ＤＢ更新(&G)");
    connect(btUpdate_, &QPushButton::clicked, this, [this] { UpdateClick(); });
    connect(AddButton(central, lower, "BtEnd", "終了(&C)"), &QPushButton::clicked, this, [this] { EndClick(); });
    box->addLayout(lower);
    status_ = new QLabel(this);
    status_->setObjectName("Panel0");
    statusBar()->addWidget(status_, 1);

    // closeEvent must use the same name, or the stored place is not found again.
    ReadWinPlace(this, "fmAddDB", true, QRect(140, 140, 480, 360));
}

// Rebuilding the items also drops the selection.
void TFormAddDB::ShowList() {
    listDir_->clear();
    for (const std::string& d : list_.dirs) listDir_->addItem(ToQt(d));
}

// The list decides whether it takes the folder; the widget is redrawn when it did.
void TFormAddDB::AddClick() {
    if (list_.Add(FromQt(editDir_->text()))) ShowList();
}

void TFormAddDB::ChangeClick() {
    if (list_.Change(FromQt(editDir_->text()))) ShowList();
}

void TFormAddDB::DeleteClick() {
    if (list_.Delete()) ShowList();
}

// A file is picked but its folder is taken: "/www/a/index.html" enters "/www/a". It is then added
// as if typed, and a cancel changes nothing.
void TFormAddDB::DirClick() {
    std::string path;
    if (!Dialogs().OpenFileName("ﾃﾞｨﾚｸﾄﾘ", FromQt(editDir_->text()), "HTML (*.htm *.html);;* (*)", path) ||
        path.empty())
        return;
    editDir_->setText(ToQt(pfs::DirName(path)));
    AddClick();
}

void TFormAddDB::UpdateClick() {
    // The selected rows are gathered before the run, because events are handled during it and the
    // selection may change meanwhile.
    std::vector<int> selected;
    for (int i = 0; i < listDir_->count(); ++i)
        if (listDir_->item(i)->isSelected()) selected.push_back(i);
    TCheckerFrame& frame = CheckerFrame();
    const auto modeOf = [this, &frame](int mode) {
        if (setMode)
            setMode(mode);
        else
            frame.SetIndexMode(mode);
    };
    int at = 0;
    const int total = static_cast<int>(selected.size());
    // Called by list_.Update for a folder to build. The count goes up as the text is made, so the
    // first of three shows "(1/3)". Without a hook or an available frame it fails with a message,
    // which is logged like any other failure.
    const auto buildOne = [this, &frame, &at, total](const std::string& folder) {
        // The window keeps answering while the indexer runs; the button waits.
        status_->setText(ToQt("検索ＤＢ作成中 (" + std::to_string(++at) + "/" + std::to_string(total) + ") " + folder));
        std::string message;
        bool ok = false;
        if (build)
            ok = build(folder, message);
        else if (frame.Available())
            ok = frame.MakeFolderIndex(folder, message);
        else
            message = "検索ＤＢ作成はまだ使えません";
        if (!ok) WriteLog(message);
        return ok;
    };
    // Disabled for the whole run, as a second click handled while the indexer works would start
    // another run inside this one.
    btUpdate_->setEnabled(false);
    list_.Update(selected, modeOf, buildOne);
    btUpdate_->setEnabled(true);
    status_->clear();
}

void TFormAddDB::EndClick() {
    std::string message;
    // A failed save is logged and the window closes all the same.
    if (!list_.Save(message)) WriteLog(message);
    close();
}

// The widget is redrawn even after a failed load, so it shows whatever list_ then holds.
void TFormAddDB::Reload() {
    std::string message;
    if (!list_.Load(message)) WriteLog(message);
    ShowList();
}

// Loading before the base class handles the event has the list filled when the window appears;
// edits not written by EndClick give way to the stored list.
void TFormAddDB::showEvent(QShowEvent* e) {
    Reload();
    QMainWindow::showEvent(e);
}

// Stores the window's place; the folder list is left to EndClick.
void TFormAddDB::closeEvent(QCloseEvent* e) {
    WriteWinPlace(this, "fmAddDB", true);
    QMainWindow::closeEvent(e);
}
