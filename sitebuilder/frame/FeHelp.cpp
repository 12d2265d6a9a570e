/*
 * Shows help documents and value lists kept in files below the system root, and passes chosen
 * values to an entry window. ShowHelpWindow and AskGuideValue are the ways in: they set the target
 * window, the visible panels, curIX and, for a question, curField, before ShowGuide reads them.
 * SetGamenPage opens a description page, ShowGuide the guide page for one column. Typed or clicked
 * values leave through TensouValue. One dialog serves all uses and keeps its state between them.
 * loading_ marks changes made by code, so that page and text signals do not react to them.
 */
#include "sitebuilder/frame/FeHelp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/FuConst.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/JStr.h"
#include "shared/core/Launcher.h"
#include "shared/core/NumConv.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryWindow.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/HelpModel.h"

namespace {

TFormHelp* gFormHelp = nullptr;
// These numbers are tab positions in pages_ and indexes into docs_ and lastFile_ at once, so the
// tabs must be added in this order.
constexpr int kPageSetsumei = 0;
constexpr int kPageGuide = 1;

// The document as Shift_JIS HTML whose meta charset says so; a character
// without a Shift_JIS form becomes a character reference, so nothing is lost.
std::string DocumentToCp932(const QTextDocument& doc) {
    QString html = doc.toHtml();
    static const QRegularExpression meta("<meta charset=\"[^\"]*\"");
    // toHtml() may or may not write a charset of its own, so it is either replaced or put in right
    // after the head tag.
    if (html.contains(meta)) {
        html.replace(meta, "<meta charset=\"Shift_JIS\"");
    } else {
        html.replace("<head>", "<head><meta charset=\"Shift_JIS\" />");
    }
    std::string out;
    // Text that fits completely is done here; the character-by-character way below is for the
    // rest.
    if (FromQtStrict(html, out)) return out;
    QString safe;
    // Walks whole code points, not UTF-16 units, so a character outside the basic plane becomes
    // one reference: U+1F600 gives "&#128512;" and not two halves.
    for (const uint cp : html.toUcs4()) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        std::string b;
        safe += (cp < 0x80 || FromQtStrict(ch, b)) ? ch : QString("&#%1;").arg(cp);
    }
    return FromQt(safe);
}

// A push button that Enter never presses (Enter belongs to the input and
// the guide list), added to `to`.
QPushButton* Button(const char* caption, const char* name, QWidget* parent, QLayout* to) {
    auto* b = new QPushButton(ToQt(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // A caller that places the button itself, as the column grid does, passes nullptr.
    if (to) to->addWidget(b);
    return b;
}

}  // namespace

// Builds the panels, connects them and then restores the last place, topic and item. The menus
// must be built before ToggleAdmin, which hides two of their actions, and the item list must be
// filled before SetKoumoku searches it.
TFormHelp::TFormHelp(QWidget* owner) : QDialog(owner) {
    WriteLog("◎FeHelp");
    setObjectName("FormHelp");
    setWindowTitle(ToQt("ヘルプ ＆ ガイド"));
    auto* box = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    box->setMenuBar(bar);

    topPanel_ = new QWidget(this);
    topPanel_->setObjectName("PanelTop");
    auto* top = new QHBoxLayout(topPanel_);
    top->setContentsMargins(0, 0, 0, 0);
    comboGamen_ = new QComboBox(topPanel_);
    comboGamen_->setObjectName("ComboGamen");
    // The position in this combo is the topic number handed to help::GamenFolder, so the order of
    // the table decides which folder a topic opens.
    for (const char* g : HelpTopicTable) comboGamen_->addItem(ToQt(g));
    comboKoumoku_ = new QComboBox(topPanel_);
    comboKoumoku_->setObjectName("ComboKoumoku");
    // Editable, so that an item without a document can be named too; SetKoumoku relies on this for
    // names missing from the list.
    comboKoumoku_->setEditable(true);
    comboKoumoku_->setMinimumContentsLength(12);
    keyword_ = new QLineEdit(topPanel_);
    keyword_->setObjectName("EditKeyword");
    top->addWidget(comboGamen_);
    top->addWidget(comboKoumoku_, 1);
    top->addWidget(keyword_, 1);
    QPushButton* search = Button("検索", "BtKensaku", topPanel_, top);
    box->addWidget(topPanel_);

    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName("PanelButton");
    auto* buttons = new QGridLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (int i = 0; i < help::kGuideColumnCount; ++i) {
        const int column = help::kGuideColumns[i];
        const std::string name = "BtField" + std::to_string(column);
        QPushButton* b = Button(help::kGuideButtonCaptions[i], name.c_str(), buttonPanel_, nullptr);
        b->setMinimumWidth(10);
        // The ignored width lets a button get narrower than its caption, so seven fit into one
        // row.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        columnButtons_[column] = b;
        // Seven to a row: button 9 goes to row 1, position 2.
        buttons->addWidget(b, i / 7, i % 7);
        // Column 4 has a handler of its own because some item kinds get the list of system
        // variables there.
        if (column == 4) {
            connect(b, &QPushButton::clicked, this, [this] { ValueClick(); });
        } else {
            connect(b, &QPushButton::clicked, this, [this, column] { SelectField(column); });
        }
    }
    box->addWidget(buttonPanel_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    docs_[kPageSetsumei] = new QTextEdit(pages_);
    docs_[kPageSetsumei]->setObjectName("RichSetsumei");
    pages_->addTab(docs_[kPageSetsumei], ToQt("説明"));
    auto* guide = new QSplitter(Qt::Vertical, pages_);
    docs_[kPageGuide] = new QTextEdit(guide);
    docs_[kPageGuide]->setObjectName("RichGuide");
    list_ = new QListWidget(guide);
    list_->setObjectName("ListGuide");
    guide->addWidget(docs_[kPageGuide]);
    guide->addWidget(list_);
    pages_->addTab(guide, ToQt("ガイド"));
    auto* sample = new QTextEdit(pages_);
    sample->setObjectName("MemoSample");
    pages_->addTab(sample, ToQt("サンプル"));
    pages_->setTabVisible(2, false);
    box->addWidget(pages_, 1);

    inputPanel_ = new QWidget(this);
    inputPanel_->setObjectName("PanelInput");
    auto* in = new QVBoxLayout(inputPanel_);
    in->setContentsMargins(0, 0, 0, 0);
    auto* row1 = new QHBoxLayout;
    input_ = new QLineEdit(inputPanel_);
    input_->setObjectName("EditInput");
    row1->addWidget(input_, 1);
    auto button = [this](const char* caption, const char* name, QLayout* to) {
        return Button(caption, name, inputPanel_, to);
    };
    connect(button("設定(&T)", "BtSettei", row1), &QPushButton::clicked, this, [this] { TensouValue(); });
    connect(button("入力に追加", "BtTsuika", row1), &QPushButton::clicked, this, [this] { AddToInput(); });
    in->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    connect(button("Cut", "BtCut", row2), &QPushButton::clicked, this, [this] { CutClick(); });
    connect(button("Paste", "BtPaste", row2), &QPushButton::clicked, this, [this] { PasteClick(); });
    up_ = button("↑", "BtUp", row2);
    connect(up_, &QPushButton::clicked, this, [this] { StepClick(1); });
    down_ = button("↓", "BtDown", row2);
    connect(down_, &QPushButton::clicked, this, [this] { StepClick(-1); });
    color_ = button("色選択(&L)", "BtColor", row2);
    connect(color_, &QPushButton::clicked, this, [this] { ColorClick(); });
    admin_ = new QGroupBox(inputPanel_);
    admin_->setObjectName("GroupKanri");
    auto* adminRow = new QHBoxLayout(admin_);
    adminRow->setContentsMargins(2, 2, 2, 2);
    connect(Button("リスト編集", "BtListEdit", admin_, adminRow), &QPushButton::clicked, this,
            [this] { EditGuideList(); });
    common_ = new QCheckBox(ToQt("共通の説明"), admin_);
    common_->setObjectName("CheckCommon");
    adminRow->addWidget(common_);
    connect(Button("ListSave(&W)", "BtListSave", admin_, adminRow), &QPushButton::clicked, this,
            [this] { SaveGuideList(); });
    row2->addWidget(admin_);
    row2->addStretch(1);
    in->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    row3->addStretch(1);
    // The buttons end the dialog with 1 for accepted and 2 for cancelled, and AskGuideValue tests
    // for 1. Cancelling does not take back values that TensouValue has already sent.
    connect(button("保存終了(&A)", "BtHozon", row3), &QPushButton::clicked, this, [this] { done(1); });
    connect(button("ｷｬﾝｾﾙ(&X)", "BtCancel", row3), &QPushButton::clicked, this, [this] { done(2); });
    in->addLayout(row3);
    box->addWidget(inputPanel_);

    itemPanel_ = new QWidget(this);
    itemPanel_->setObjectName("PanelItem");
    auto* item = new QHBoxLayout(itemPanel_);
    item->setContentsMargins(0, 0, 0, 0);
    item->addStretch(1);
    connect(Button("選択＆終了(&C)", "BtSelect", itemPanel_, item), &QPushButton::clicked, this,
            [this] { done(1); });
    connect(Button("キャンセル(&E)", "BtCancelItem", itemPanel_, item), &QPushButton::clicked, this,
            [this] { done(2); });
    box->addWidget(itemPanel_);

    status_ = new QLabel(this);
    status_->setObjectName("StatusBar");
    box->addWidget(status_);

    QMenu* file = bar->addMenu(ToQt("ファイル(&F)"));
    BuildMenus(file);

    connect(search, &QPushButton::clicked, this, [this] { SearchKeyword(); });
    // activated fires for the user's choice and not for setCurrentIndex, so SetGamenPage does not
    // call itself through this. A choice on the guide page, or while SetGamenPage is still at
    // work, loads nothing.
    connect(comboGamen_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (pages_->currentIndex() != kPageGuide && ready_)
            SetGamenPage(index, FromQt(comboGamen_->itemText(index)), "");
    });
    connect(comboKoumoku_, QOverload<int>::of(&QComboBox::activated), this, [this] { LoadDocumnet(); });
    // Unlike activated, currentChanged also fires when code turns the page, which is why loading_
    // is tested here.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (!loading_) LoadDocumnet();
    });
    // Typing makes an old "saved" or "not found" message stale. Text set under loading_ leaves the
    // message standing.
    connect(docs_[kPageSetsumei], &QTextEdit::textChanged, this, [this] {
        if (!loading_) status_->clear();
    });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { GuideLineClick(list_->row(it)); });
    // The first click of the pair has already put the line's word into the input and sent it, so
    // the double click just ends the dialog.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
    input_->installEventFilter(this);
    list_->installEventFilter(this);

    WriteLog(" Initial(Help)");
    // The group has not been hidden yet, so this first call hides it together with the two
    // document commands. F6 in the input brings them back.
    ToggleAdmin();
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ReadWinPlace(this, "fmGuide", true, QRect(100, 100, 546, 520));
    const int gamen = r.ReadInteger("Setting", "fmGuide.GamenIndex", 0);
    // A stored number beyond the present table falls back to the first topic.
    comboGamen_->setCurrentIndex(gamen >= 0 && gamen < comboGamen_->count() ? gamen : 0);
    SetComboKoumoku(comboGamen_->currentIndex());
    const std::string koumoku = r.ReadString("Setting", "fmGuide.Koumoku", "");
    if (!koumoku.empty()) {
        SetKoumoku(koumoku);
        LoadDocumnet();
    }
}

void TFormHelp::BuildMenus(QMenu* file) {
    auto add = [this](QMenu* m, const char* caption, const char* name, std::function<void()> f) {
        QAction* a = m->addAction(ToQt(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    // If the dialog is running in exec(), hiding it ends the loop with result 0, which
    // AskGuideValue takes as cancelled.
    add(file, "閉じる(&C)", "MenuClose", [this] { hide(); });
    showDoc_ = add(file, "説明表示(&V)", "MenuShowDoc", [this] { LoadDocumnet(); });
    saveDoc_ = add(file, "説明保存(&S)", "MenuSaveDoc", [this] { SaveDocument(); });
    add(file, "印刷(&P)", "MenuPrint", [this] {
        QPrinter printer;
        // A choosePrinter that has been set takes the place of the system's print dialog.
        const bool go = choosePrinter ? choosePrinter(printer) : QPrintDialog(&printer, this).exec() == Accepted;
        if (go) PrintDocument(printer);
    });
    QMenu* clear = file->addMenu(ToQt("消去(&E)"));
    add(clear, "説明文(&D)", "MenuClearDoc", [this] { ClearDocuments(false); });
    add(clear, "全て(&A)", "MenuClearAll", [this] { ClearDocuments(true); });
    add(file, "検索(&K)", "MenuFind", [this] {
        std::string text;
        // The search goes on from the cursor, so asking for the same text again finds the next
        // place.
        if (Dialogs().InputQuery("検索", "検索する文字列", text) && !FindText(text, false))
            SetStatus("見つかりません " + text);
    });
}

// ---- State ------------------------------------------------------------------------------------

int TFormHelp::Gamen() const { return comboGamen_->currentIndex(); }
std::string TFormHelp::Koumoku() const { return FromQt(comboKoumoku_->currentText()); }
std::string TFormHelp::StatusText() const { return FromQt(status_->text()); }
std::string TFormHelp::Input() const { return FromQt(input_->text()); }
void TFormHelp::SetStatus(const std::string& text) { status_->setText(ToQt(text)); }
// Any page but the guide, the hidden sample tab included, maps to the description.
QTextEdit* TFormHelp::Page(int page) const { return docs_[page == kPageGuide ? kPageGuide : kPageSetsumei]; }

// targeted_ remembers that a window was given. target_ alone could not tell "no window asked for"
// from "the window has been closed since".
void TFormHelp::SetTarget(TEntryWindow* window) {
    target_ = window ? window->Widget() : nullptr;
    targeted_ = window != nullptr;
}

// With a target, that window's model or nullptr once the window is gone, never the model of some
// other window. Without one, the model the port calls current. Callers must test for nullptr.
const TEntryModel* TFormHelp::TargetModel() const {
    if (targeted_) {
        auto* w = dynamic_cast<TEntryWindow*>(target_.data());
        return w ? &w->Model() : nullptr;
    }
    return EntryDesignerPort().CurrentModel();
}

void TFormHelp::ReadKind() {
    kind_ = 0;
    const TEntryModel* m = TargetModel();
    // Items count from 1 to glCount. Any other number leaves the kind at 0, as does a missing
    // model.
    if (m && curIX >= 1 && curIX <= m->glCount) kind_ = GetTypeNumber(m->arForm[curIX][FM_TYPE]);
}

std::string TFormHelp::CurrentValue(int column) const {
    const TEntryModel* m = TargetModel();
    if (!m || curIX < 1 || curIX > m->glCount || column < 0 || column >= kFormColumns) return std::string();
    const std::string& v = m->arForm[curIX][column];
    // The attribute column is shown by name. TensouValue turns the name back into its code on the
    // way out.
    return column == FM_ZOKUSEI ? GetZokuseiName(kind_, v) : v;
}

// An empty item stands for the text shared by all items; both save methods take their file name
// through here.
std::string TFormHelp::CommonOr(const std::string& item) const {
    return common_->isChecked() ? std::string() : item;
}

void TFormHelp::SetComboKoumoku(int gamen) {
    const std::string folder = help::GamenFolder(SysRoots().sysRoot, gamen);
    std::vector<std::string> items;
    if (help::ScreenItems(folder, items)) {
        WriteLog(".SetComboKoumoku " + folder + " 件数:" + std::to_string(items.size()));
    } else {
        WriteLog("Not Found Dir");
    }
    // Cleared even when the folder could not be read, so items of the previous topic do not stay
    // on offer.
    comboKoumoku_->clear();
    for (const std::string& i : items) comboKoumoku_->addItem(ToQt(i));
    WriteLog(" 項目数 " + std::to_string(comboKoumoku_->count()));
}

void TFormHelp::SetKoumoku(const std::string& koumoku) {
    const int i = comboKoumoku_->findText(ToQt(koumoku));
    if (i >= 0) {
        comboKoumoku_->setCurrentIndex(i);
    } else {
        // A name without a list entry is kept as typed text, and Koumoku() returns it just the
        // same.
        comboKoumoku_->setEditText(ToQt(koumoku));
    }
}

// ---- Opening --------------------------------------------------------------------------------

void TFormHelp::SetGamenPage(int gamen, const std::string& koumoku, const std::string& taishou) {
    WriteLog("SetGamenPage gamen:" + std::to_string(gamen) + " koumoku:" + koumoku + " taishou:" + taishou);
    ready_ = false;
    if (gamen < 0 || gamen >= comboGamen_->count()) gamen = 0;
    comboGamen_->setCurrentIndex(gamen);
    SetComboKoumoku(gamen);
    SetKoumoku(koumoku);
    // Turning the page must not load by itself; the load follows once below, where its result is
    // needed.
    loading_ = true;
    pages_->setCurrentIndex(kPageSetsumei);
    loading_ = false;
    // When there is no document the page is emptied, so the text of another topic is not taken for
    // this one. Clearing under loading_ keeps the "not found" status readable.
    if (!LoadDocumnet()) {
        loading_ = true;
        docs_[kPageSetsumei]->clear();
        lastFile_[kPageSetsumei].clear();
        loading_ = false;
    }
    // The search looks for exactly this text, so a heading is found when the document marks it
    // with the same "● ".
    keyword_->setText(ToQt("● " + JTrim(taishou)));
    show();
    raise();
    ready_ = true;
    // Showing a hidden dialog reloads the document in showEvent, which would lose a hit found
    // earlier, so the search waits for the event loop.
    QTimer::singleShot(1, this, [this] { SearchKeyword(); });
}

// Fills the guide page for item curIX and column curField, which the caller must have set; the
// caller also shows the dialog. The kind is read first because value and buttons depend on it, and
// the item name is set before LoadFieldGuide, which builds its file name from it.
void TFormHelp::ShowGuide(int gamen, const std::string& koumoku) {
    ReadKind();
    WriteLog("ShowGuide gamen:" + std::to_string(gamen) + " koumoku:" + koumoku + " curix:" + std::to_string(curIX) +
             " curfield:" + std::to_string(curField));
    if (gamen < 0 || gamen >= comboGamen_->count()) gamen = 0;
    comboGamen_->setCurrentIndex(gamen);
    SetComboKoumoku(gamen);
    SetKoumoku(koumoku);
    LoadFieldGuide();
    keyword_->clear();
    loading_ = true;
    pages_->setCurrentIndex(kPageGuide);
    loading_ = false;
    // Called directly because the page signal was held back above, and would not come at all if
    // the guide was already in front.
    LoadDocumnet();
    input_->setText(ToQt(CurrentValue(curField)));
    WriteLog("value:" + FromQt(input_->text()));
    SetButtonDisplay();
}

// The guide's column buttons and the plain select and cancel row exclude each other, while the
// input row is chosen separately.
void TFormHelp::SetupVisible(bool guide, bool input) {
    WriteLog(".SetupVisible(Help)");
    buttonPanel_->setVisible(guide);
    docs_[kPageGuide]->setEnabled(guide);
    itemPanel_->setVisible(!guide);
    inputPanel_->setVisible(input);
    resize(guide ? 546 : 500, height());
}

void TFormHelp::SetButtonDisplay() {
    WriteLog("SetButtonDisplay");
    Relabel();
    for (auto& [column, b] : columnButtons_) b->setEnabled(help::GuideColumnEnabled(kind_, column));
    WriteLog(" curTP:" + std::to_string(kind_) + " j:" + std::to_string(curField));
    up_->setEnabled(help::UpDownEnabled(curField));
    down_->setEnabled(help::UpDownEnabled(curField));
    // The colour chooser is offered for column 3 of the item "ラベル" and nowhere else.
    color_->setEnabled(Koumoku() == "ラベル" && curField == 3);
}

// The present captions go in as the starting point and come back as help::SetButtonLabels leaves
// them for this kind.
void TFormHelp::Relabel() {
    std::map<int, std::string> labels;
    for (auto& [column, b] : columnButtons_) labels[column] = FromQt(b->text());
    help::SetButtonLabels(kind_, labels);
    for (auto& [column, b] : columnButtons_) b->setText(ToQt(labels[column]));
}

void TFormHelp::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ReadKind();
    Relabel();
    // Forgetting the file name makes LoadDocumnet read from disk again, so a document changed
    // while the dialog was hidden appears in its new form.
    lastFile_[kPageSetsumei].clear();
    // The guide can have a document without an item; the description page is left alone until an
    // item is named.
    if (pages_->currentIndex() == kPageGuide || !Koumoku().empty()) LoadDocumnet();
}

void TFormHelp::hideEvent(QHideEvent* e) {
    // Saved on hiding, which covers the menu's close as well as both ways through done(). The
    // constructor reads back the index and the item name.
    WriteWinPlace(this, "fmGuide", true);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setting", "fmGuide.Gamen", FromQt(comboGamen_->currentText()));
    r.WriteInteger("Setting", "fmGuide.GamenIndex", comboGamen_->currentIndex());
    r.WriteString("Setting", "fmGuide.Koumoku", Koumoku());
    QDialog::hideEvent(e);
}

// ---- Documents -----------------------------------------------------------------------------

bool TFormHelp::LoadDocumnet() {
    const int page = pages_->currentIndex() == kPageGuide ? kPageGuide : kPageSetsumei;
    const bool guide = page == kPageGuide;
    WriteLog(".GetActivePage page:" + std::to_string(page) + " guide:" + (guide ? help::GuideSuffix(curField) : ""));
    const std::string folder = help::GamenFolder(SysRoots().sysRoot, Gamen());
    // Even reading creates the topic's folder if needed. An empty system root stops here, before a
    // path is built on nothing.
    if (SysRoots().sysRoot.empty() || !pfs::MakeDirs(folder)) {
        SetStatus("Cannot Create " + folder);
        return false;
    }
    // The item can be typed freely and becomes part of a file name, so one that is not a bare name
    // is refused. An empty item passes.
    if (!Koumoku().empty() && !pfs::IsBareName(Koumoku())) {
        SetStatus("見つかりません" + Koumoku());
        return false;
    }
    const std::string file = guide ? help::GuideDocument(folder, Koumoku(), curField)
                                   : help::GetGuideFilename(folder, Koumoku(), "");
    WriteLog("LoadDocumnet fname:" + file);
    // A description already on show is not read again, which keeps the user's edits and cursor.
    // The guide page is read each time.
    if (!guide && file == lastFile_[page]) return true;
    if (!pfs::IsFile(file)) {
        SetStatus("見つかりません" + file);
        WriteLog("Not Found " + file);
        return false;
    }
    std::string data;
    if (!pfs::ReadFile(file, data)) {
        SetStatus("読込失敗" + file);
        return false;
    }
    loading_ = true;
    Page(page)->setHtml(ToQt(data));
    loading_ = false;
    // Set after a successful read, so a failed one is tried again next time.
    lastFile_[page] = file;
    return true;
}

bool TFormHelp::SaveDocument() {
    const int page = pages_->currentIndex() == kPageGuide ? kPageGuide : kPageSetsumei;
    const std::string folder = help::GamenFolder(SysRoots().sysRoot, Gamen());
    const std::string item = CommonOr(Koumoku());
    const std::string file =
        help::GetGuideFilename(folder, item, page == kPageGuide ? help::GuideSuffix(curField) : "");
    std::string err;
    // A description needs an item, while a guide text may be saved without one as the common text
    // of its column. The steps run from left to right, so nothing is written unless root, name and
    // folder are all in order.
    const bool ok = !SysRoots().sysRoot.empty() && (!item.empty() || page == kPageGuide) &&
                    (item.empty() || pfs::IsBareName(item)) && pfs::MakeDirs(folder, &err) &&
                    pfs::WriteFileAtomic(file, DocumentToCp932(*Page(page)->document()), &err);
    SetStatus(ok ? "保存完了 " + file : "保存失敗" + file);
    // The page now equals the file, so LoadDocumnet need not fetch the description again.
    if (ok) lastFile_[page] = file;
    return ok;
}

bool TFormHelp::PrintDocument(QPrinter& printer) {
    const int page = pages_->currentIndex() == kPageGuide ? kPageGuide : kPageSetsumei;
    const std::string title = FromQt(comboGamen_->currentText()) + "   " + Koumoku();
    // The title is added to a copy, so it appears on paper and not in the document being edited.
    std::unique_ptr<QTextDocument> doc(Page(page)->document()->clone());
    QTextCursor c(doc.get());
    c.movePosition(QTextCursor::Start);
    // The new block pushes the text down one paragraph, and the bold title is then written into
    // the empty first one.
    c.insertBlock();
    c.movePosition(QTextCursor::Start);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(ToQt(title), bold);
    printer.setDocName(ToQt(title));
    doc->print(&printer);
    return true;
}

bool TFormHelp::FindText(const std::string& text, bool fromTop) {
    QTextEdit* edit = Page(pages_->currentIndex());
    if (text.empty()) return false;
    // Without fromTop the search starts behind the current selection. It does not wrap around, and
    // a miss leaves the cursor where it was.
    const QTextCursor from = fromTop ? QTextCursor(edit->document()) : edit->textCursor();
    const QTextCursor hit = edit->document()->find(ToQt(text), from, QTextDocument::FindCaseSensitively);
    if (hit.isNull()) return false;
    edit->setTextCursor(hit);
    edit->ensureCursorVisible();
    return true;
}

bool TFormHelp::SearchKeyword() { return FindText(FromQt(keyword_->text()), true); }

void TFormHelp::ClearDocuments(bool all) {
    loading_ = true;
    for (QTextEdit* d : docs_) d->clear();
    loading_ = false;
    // Without this LoadDocumnet would take the emptied description for the file still on show and
    // return without loading.
    lastFile_[0].clear();
    lastFile_[1].clear();
    if (all) list_->clear();
}

void TFormHelp::ToggleAdmin() {
    // isHidden() asks for the group's own flag, which holds even before the dialog is shown.
    // isVisible() would be false in the constructor, and the first call would show the controls
    // instead of hiding them.
    const bool on = admin_->isHidden();
    admin_->setVisible(on);
    showDoc_->setVisible(on);
    saveDoc_->setVisible(on);
}

// ---- Guide lists and columns ------------------------------------------------------------------

bool TFormHelp::LoadList(const std::string& file) {
    list_->clear();
    // Kept even if reading fails, so EditGuideList can still hand the name to an editor.
    listFile_ = file;
    std::vector<std::string> lines;
    if (!help::ReadGuideList(file, lines)) {
        SetStatus("読込失敗" + file);
        return false;
    }
    for (const std::string& l : lines) list_->addItem(ToQt(l));
    return true;
}

void TFormHelp::LoadFieldGuide() {
    WriteLog(".LoadFieldGuide");
    LoadList(help::GuideListFile(SysRoots().sysRoot, Koumoku(), curField));
}

void TFormHelp::SelectField(int column) {
    WriteLog(".SelectField");
    ReadKind();
    // A column without a button falls back to 7. curField must be set before the calls below,
    // since buttons, document, value and list all depend on it.
    curField = columnButtons_.count(column) ? column : 7;
    WriteLog(" curField:" + std::to_string(curField) + " curIX:" + std::to_string(curIX));
    SetButtonDisplay();
    LoadDocumnet();
    input_->setText(ToQt(CurrentValue(curField)));
    LoadFieldGuide();
}

void TFormHelp::ValueClick() {
    SelectField(4);
    // SelectField has loaded the column's own list; for these three kinds the system variables
    // replace it.
    if (kind_ == KIND_LABEL || kind_ == KIND_TEXT || kind_ == KIND_OUTPUT)
        LoadList(help::SystemVariableFile(SysRoots().sysRoot));
}

// Sends the input to the target window, or with no target set leaves the choice to the port. On
// success the status keeps the value sent; on failure the port's message replaces it.
void TFormHelp::TensouValue() {
    WriteLog("TensouValue");
    ReadKind();
    const std::string text = FromQt(input_->text());
    std::string value = text;
    // For the attribute column the text is the readable name and the value its code. In other
    // columns both are the same string.
    if (curField == FM_ZOKUSEI) GetZokuseiCode(kind_, text, value);
    SetStatus("VALUE :" + value);
    std::string message;
    TEntryDesignerPort& port = EntryDesignerPort();
    auto* target = dynamic_cast<TEntryWindow*>(target_.data());
    // A window that was given but has closed must be caught here: its pointer is null, which the
    // port could not tell from "no target".
    if (targeted_ && !target) {
        SetStatus("エントリ画面が閉じられました");
    } else if (!port.TensouValue(target, curField, text, value, message)) {
        SetStatus(message);
    }
}

void TFormHelp::GuideLineClick(int row) {
    if (row < 0 || row >= list_->count()) return;
    // help::GuideWord takes the value out of the line. It replaces the input and is sent at once.
    input_->setText(ToQt(help::GuideWord(FromQt(list_->item(row)->text()))));
    TensouValue();
}

void TFormHelp::AddToInput() {
    QListWidgetItem* it = list_->currentItem();
    if (!it) return;
    // Appends the whole line after a space. Nothing is sent until Enter or "設定(&T)".
    input_->setText(input_->text() + " " + it->text());
    SetStatus("追加完了 " + FromQt(it->text()));
}

void TFormHelp::CutClick() {
    QApplication::clipboard()->setText(input_->text());
    // One more than the length, so that even cutting an empty input leaves a number above 0.
    // Cutting "ABC" stores 4.
    cutLength_ = static_cast<int>(input_->text().size()) + 1;
    input_->clear();
    // Sends the now empty input, so cutting clears the value in the target as well.
    TensouValue();
}

void TFormHelp::PasteClick() {
    // After a cut, at most the stored length is taken from the clipboard, otherwise up to 255
    // characters. The stored length serves one paste and is then reset.
    input_->setText(QApplication::clipboard()->text().left(cutLength_ > 0 ? cutLength_ : 255));
    TensouValue();
    cutLength_ = 0;
}

void TFormHelp::StepClick(int delta) {
    std::string out;
    // When no step can be made the input stays as it is and nothing is sent.
    if (!help::StepValue(FromQt(input_->text()), delta, out)) return;
    input_->setText(ToQt(out));
    TensouValue();
}

void TFormHelp::ColorClick() {
    TEntryDesignerPort& port = EntryDesignerPort();
    const std::string input = FromQt(input_->text());
    std::string rgb = help::ColorStart(input);
    // The colour goes into the input and waits there; unlike a step with the arrows it is not sent
    // at once.
    if (port.ChooseColor(rgb)) input_->setText(ToQt(help::ColorResult(input, rgb)));
}

bool TFormHelp::SaveGuideList() {
    const std::string item = CommonOr(Koumoku());
    // Item name and column number make up the file name: "ラベル" in column 3 gives "ラベル3.gid", the
    // common list "3.gid". The list is saved under this name and not under listFile_.
    const std::string file = SysRoots().sysRoot + "/Setup/Guide/" + item + std::to_string(curField) + ".gid";
    std::vector<std::string> lines;
    for (int i = 0; i < list_->count(); ++i) lines.push_back(FromQt(list_->item(i)->text()));
    std::string err;
    const bool ok = !SysRoots().sysRoot.empty() && (item.empty() || pfs::IsBareName(item)) &&
                    pfs::MakeDirs(SysRoots().sysRoot + "/Setup/Guide", &err) &&
                    help::WriteGuideList(file, lines, err);
    SetStatus(ok ? "保存完了 " + file : "保存失敗" + file);
    return ok;
}

// Does nothing before a list has been asked for. Without an editor in the settings, or without a
// settings window, the file goes to ShellOpenFile. The list on show is not read again afterwards.
void TFormHelp::EditGuideList() {
    if (listFile_.empty()) return;
    TFormSetup* setup = FormSetupWindow();
    const std::string editor = setup ? setup->Model().EditEditor : std::string();
    if (editor.empty()) {
        ShellOpenFile(listFile_);
    } else {
        ExecProgram(editor, std::vector<std::string>{listFile_});
    }
}

// Returning true keeps Enter from the dialog's own key handling. In the input it sends the value
// and leaves the dialog open; in the list it ends the dialog with 1. The keypad's Enter counts
// too.
bool TFormHelp::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == input_ && enter) {
            TensouValue();
            return true;
        }
        if (o == input_ && key == Qt::Key_F6) {
            ToggleAdmin();
            return true;
        }
        if (o == list_ && enter) {
            done(1);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- Made on first use, and the frame's service -------------------------------------------------

TFormHelp* EnsureFormHelp() { return EnsureForm(gFormHelp, true); }

// A mode other than 1 is itself the topic number and opens its description without blocking. Mode
// 1 opens the guide for the item number in topic and waits for the user, with the column of the
// last use. The result of exec() is not needed, since values go out through TensouValue.
void ShowHelpWindow(TEntryWindow* target, int mode, const std::string& subject, const std::string& topic) {
    TFormHelp* h = EnsureFormHelp();
    h->SetTarget(target);
    if (mode != 1) {
        h->SetupVisible(false, false);
        h->SetGamenPage(mode, subject, topic);
        return;
    }
    h->SetupVisible(true, true);
    // A topic that is not a number gives 0, like an empty one: the guide is then shown as it last
    // was, without waiting.
    const int item = StrToIntDef(topic, 0);
    if (item == 0) {
        h->show();
        h->raise();
        return;
    }
    h->curIX = item;
    h->ShowGuide(6, subject);
    h->exec();
}

bool AskGuideValue(TEntryWindow* window, int item, int column, const std::string& koumoku, std::string& input) {
    WriteLog(".GetGuideFromItemGamen");
    TFormHelp* h = EnsureFormHelp();
    h->SetTarget(window);
    h->SetupVisible(true, true);
    h->curIX = item;
    h->curField = column;
    h->ShowGuide(6, koumoku);
    // ShowGuide has filled the page; this selects the column as a click would, so column 4 also
    // gets its system variables.
    if (column == 4)
        h->ValueClick();
    else
        h->SelectField(column);
    // Unless the dialog ends with 1 the caller's input stays untouched. On 1 it gets the input
    // line as shown, so an attribute comes back by name and not as its code.
    if (h->exec() != 1) return false;
    input = h->Input();
    return true;
}
