/*
 * Runs the window that edits one entry, with an item list, a layout tab and a property panel
 * around the document object doc_, which holds the items, the list rows and the settings. The
 * usual path is that an action changes doc_ and a Show method then copies the result into the
 * widgets: ShowDoc after a read, ShowRows or ShowRow for the list, ShowPos for the position box.
 * The layout is redrawn separately through Designlayout, and AfterEdit joins both. The constructor
 * builds the widgets, binds the callbacks and lets Initial load the stored settings last. Closing
 * writes the settings back before the window is deleted.
 */
#include "sitebuilder/designer/FeMake.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QTimer>

#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/LogWindow.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/PopUser.h"
#include "sitebuilder/designer/QuickEditPages.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/designer/model/EntryCheck.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// A developer item (an action or a control) shown or hidden.
void ShowDeveloperItem(QObject* item, bool on) {
    // Actions and widgets share only QObject as a base and each has its own setVisible. The cast
    // that does not fit yields null, so one of the two lines takes effect.
    if (auto* a = qobject_cast<QAction*>(item)) a->setVisible(on);
    if (auto* w = qobject_cast<QWidget*>(item)) w->setVisible(on);
}

}  // namespace

// The result is null both when there is no current view and when the current view is another kind
// of window, so callers have to test it.
TFormMake* CurrentFormMake() { return dynamic_cast<TFormMake*>(CurrentEntryView()); }

TFormMake::TFormMake(int slot, QWidget* owner) : TEntryView(owner), doc_(slot) {
    setObjectName("FormMake");
    // An accepted close deletes the window and doc_ with it, so whatever must survive is stored in
    // closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    WriteLog("FormCreate(FmMake) curFM:" + std::to_string(slot));
    doc_.SetLog(WriteLog);
    doc_.SetColors(FrameServices().Colors());
    setWindowTitle(ToQt("アイテムリスト"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->addLayout(BuildEntryRow());

    split_ = new QSplitter(this);
    pages_ = new QTabWidget(split_);
    pages_->setObjectName("PageItemCon");
    pages_->addTab(BuildItemTab(), ToQt("アイテムリスト"));
    // Needs controls from two builders: editValue_ from BuildEntryRow and the other two from
    // BuildItemTab. BuildListPopup in turn needs commands_, so these steps cannot change places.
    commands_ = std::make_unique<TListCommands>(*this, TListControls{comboItem_, spSuuryo_, editValue_});
    BuildListPopup();
    layoutTab_ = new TLayoutTab(doc_, pages_);
    pages_->addTab(layoutTab_, ToQt("レイアウト"));
    BindLayoutTab();
    panelView_ = new TPanelProperty(panel_, split_);
    // Matches the unchecked property button. BindPanelView later connects the button's toggled
    // signal to the panel's visibility, and from then on the button decides.
    panelView_->hide();
    split_->addWidget(pages_);
    split_->addWidget(panelView_);
    split_->setStretchFactor(0, 1);
    box->addWidget(split_, 1);
    box->addLayout(BuildStatusRow());
    BindPanelView();
    ConnectItemTab();
    // Stays last, because it sets check boxes whose handlers are already connected and sizes
    // columns of a list that must exist.
    Initial();
}

QHBoxLayout* TFormMake::BuildEntryRow() {
    auto* top = new QHBoxLayout;
    editEntry_ = new QLineEdit(this);
    editEntry_->setObjectName("EditMkEntry");
    editEntry_->setStyleSheet("QLineEdit { background: rgb(230, 255, 182); }");
    editEntry_->installEventFilter(this);
    editValue_ = new QLineEdit(this);
    editValue_->setObjectName("EditValue");
    auto* open = new QPushButton(ToQt("開く"), this);
    // The button is named after its command and also registered for it, so
    // CommandControl(TWindowCommand::Open) finds it.
    open->setObjectName(WindowCommandName(TWindowCommand::Open));
    SetCommandControl(TWindowCommand::Open, open);
    open->setToolTip(ToQt("エントリを選択する"));
    auto* read = new QToolButton(this);
    read->setObjectName("BtRead");
    read->setText(ToQt("読込"));
    read->setToolTip(ToQt("エントリを読み込む"));
    connect(read, &QToolButton::clicked, this, &TFormMake::ReadEntryBox);
    auto* relayout = new QToolButton(this);
    relayout->setObjectName("BtRelayout");
    relayout->setText(ToQt("レイアウト再表示"));
    relayout->setToolTip(ToQt("レイアウト再表示"));
    connect(relayout, &QToolButton::clicked, this, [this] {
        EnsureFormMemo()->ClearClick();
        layoutTab_->Designlayout();
        pages_->setCurrentWidget(layoutTab_);
    });
    open->setEnabled(FrameServices().Available());
    connect(open, &QPushButton::clicked, this, &TFormMake::OpenEntryClick);
    auto* reflect = new QPushButton(ToQt("反映"), this);
    reflect->setObjectName("BtReflect");
    connect(editValue_, &QLineEdit::returnPressed, this, [this] { StoreValueBox(); });
    // Does more than Enter in the value box: after storing the value it also writes the window's
    // settings.
    connect(reflect, &QPushButton::clicked, this, [this] {
        StoreValueBox();
        SaveSettings();
    });
    auto* kanni = new QPushButton(ToQt("簡易編集(&K)"), this);
    kanni->setObjectName("BtKanni");
    kanni->setEnabled(FrameServices().Available());
    connect(kanni, &QPushButton::clicked, this, [this] {
        FrameServices().KanniHenshuu(doc_.User(), FromQt(editEntry_->text()), this);
    });
    btProperty_ = new QToolButton(this);
    btProperty_->setObjectName("BtProperty");
    btProperty_->setText(ToQt("プロパティを表示"));
    btProperty_->setCheckable(true);
    btDrag_ = new QToolButton(this);
    btDrag_->setObjectName("BtDrag");
    btDrag_->setText(ToQt("◆"));
    btDrag_->setToolTip(ToQt("サイト・ツリーへドラッグします"));
    btDrag_->installEventFilter(this);
    top->addWidget(btDrag_);
    top->addWidget(new QLabel(ToQt("エントリ"), this));
    top->addWidget(editEntry_, 1);
    top->addWidget(open);
    top->addWidget(read);
    top->addWidget(relayout);
    top->addWidget(editValue_, 2);
    top->addWidget(reflect);
    top->addWidget(kanni);
    top->addWidget(btProperty_);
    return top;
}

// The controls are made in another order than they are shown: the check row is built first but
// placed second, below the insert row. Qt's default focus order follows creation, so moving these
// calls changes where Tab goes.
QWidget* TFormMake::BuildItemTab() {
    auto* tabItem = new QWidget(pages_);
    tabItem->setObjectName("TabItem");
    auto* ibox = new QVBoxLayout(tabItem);
    ibox->setContentsMargins(2, 2, 2, 2);
    QHBoxLayout* checks = BuildCheckRow(tabItem);
    BuildList(tabItem);
    ibox->addLayout(BuildInsertRow(tabItem));
    ibox->addLayout(checks);
    ibox->addWidget(list_, 1);
    return tabItem;
}

QHBoxLayout* TFormMake::BuildCheckRow(QWidget* tabItem) {
    checkTenkai_ = new QCheckBox(ToQt("ラジオ、選択肢を展開"), tabItem);
    checkTenkai_->setObjectName("CheckTenkai");
    checkDbg_ = new QCheckBox("DBG", tabItem);
    checkDbg_->setObjectName("CheckDBG");
    checkTD_ = new QCheckBox("TD", tabItem);
    checkTD_->setObjectName("CheckTD");
    auto* eraseLayout = new QPushButton("Erase", tabItem);
    eraseLayout->setObjectName("Button3");
    connect(eraseLayout, &QPushButton::clicked, this, [this] { EraseLayoutClick(*this); });
    // Developer boxes: the pressed control's index in its kind's controls
    // ("ｱｲﾃﾑNo") and the table number of the last press or hit test.
    auto* indexLabel = new QLabel(ToQt("ｱｲﾃﾑNo"), tabItem);
    editIndex_ = new QLineEdit(tabItem);
    editIndex_->setObjectName("EditIndex");
    editTableNo_ = new QLineEdit(tabItem);
    editTableNo_->setObjectName("EditTableNo");
    for (QLineEdit* e : {editIndex_, editTableNo_}) {
        e->setEnabled(false);
        e->setMaximumWidth(48);
    }
    // These objects are shown and hidden as a group by SetDebugMenus, and Initial hides them at
    // the start. A new developer control has to be added here or through AddDeveloperItem.
    for (QObject* o : std::initializer_list<QObject*>{checkDbg_, checkTD_, eraseLayout, indexLabel, editIndex_,
                                                       editTableNo_})
        developer_.push_back(o);
    auto* checks = new QHBoxLayout;
    checks->addWidget(checkTenkai_);
    checks->addStretch(1);
    checks->addWidget(checkDbg_);
    checks->addWidget(checkTD_);
    checks->addWidget(indexLabel);
    checks->addWidget(editIndex_);
    checks->addWidget(editTableNo_);
    checks->addWidget(eraseLayout);
    return checks;
}

void TFormMake::BuildList(QWidget* tabItem) {
    list_ = new QTreeView(tabItem);
    list_->setObjectName("LView");
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAlternatingRowColors(true);
    list_->installEventFilter(this);
    // One column more than the captions, with a blank heading. A tree view stretches its last
    // column by default, so the blank one takes up the spare width and the real columns keep the
    // widths that SaveSettings reads back.
    items_ = new QStandardItemModel(0, kListColumns + 1, list_);
    for (int c = 0; c < kListColumns; ++c) items_->setHeaderData(c, Qt::Horizontal, ToQt(kListCaption[c]));
    items_->setHeaderData(kListColumns, Qt::Horizontal, QString());
    list_->setModel(items_);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Kept as a pointer of its own so that eventFilter can compare against it without calling
    // list_, which may not exist at that moment.
    listViewport_ = list_->viewport();
    // Key events reach the view itself but mouse events reach its viewport, so both carry the
    // filter.
    list_->viewport()->installEventFilter(this);
}

QHBoxLayout* TFormMake::BuildInsertRow(QWidget* tabItem) {
    comboItem_ = new QComboBox(tabItem);
    comboItem_->setObjectName("ComboItem");
    {
        // A small adapter that lets SetupDisplay fill the box through the TComboItems interface,
        // without knowing the Qt control. It lives only for this block, while the added texts stay
        // in the box.
        struct Items : TComboItems {
            QComboBox* box;
            void Clear() override { box->clear(); }
            void Add(const std::string& t) override { box->addItem(ToQt(t)); }
            void SetItemIndex(int i) override { box->setCurrentIndex(i); }
        } items;
        items.box = comboItem_;
        SetupDisplay(items, true);
    }
    // "位置": the item after which "追加(&I)" inserts (0: before the first).
    spPos_ = new QSpinBox(tabItem);
    spPos_->setObjectName("SpPos");
    spPos_->setRange(0, kMaxItems);
    connect(spPos_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        // The box accepts values up to kMaxItems, but the position stops at the number of items:
        // with 5 items, entering 9 stores 5.
        if (!showingPos_) doc_.SetSpPos(std::min(v, doc_.Model().glCount));
    });
    spSuuryo_ = new QSpinBox(tabItem);
    spSuuryo_->setObjectName("SpSuuryo");
    spSuuryo_->setRange(1, 99);
    auto* insert = new QPushButton(ToQt("追加(&I)"), tabItem);
    insert->setObjectName("BtInsert");
    connect(insert, &QPushButton::clicked, this,
            [this] { commands_->BtInsertClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    auto* insertRow = new QHBoxLayout;
    insertRow->addWidget(comboItem_);
    insertRow->addWidget(new QLabel(ToQt("位置"), tabItem));
    insertRow->addWidget(spPos_);
    insertRow->addWidget(new QLabel(ToQt("数量"), tabItem));
    insertRow->addWidget(spSuuryo_);
    insertRow->addWidget(insert);
    insertRow->addStretch(1);
    return insertRow;
}

void TFormMake::BuildListPopup() {
    QMenu* pop = listPopup_ = commands_->BuildPopup();
    QAction* guide = pop->addAction(ToQt("ガイド(&G)"));
    guide->setObjectName("PopGuide");
    guide->setEnabled(FrameServices().Available());
    connect(guide, &QAction::triggered, this, [this] { GuideEntry(); });
    // A scroll area reports this point in viewport coordinates, so it is mapped through the
    // viewport; mapping through list_ would be off by the header's height.
    connect(list_, &QTreeView::customContextMenuRequested, this,
            [this, pop](const QPoint& at) { pop->popup(list_->viewport()->mapToGlobal(at)); });
}

void TFormMake::BindLayoutTab() {
    // Document and layout refer to each other: doc_ calls the tab through its hooks and holds the
    // address of the layout's positions, while the layout reports its undo steps to doc_.
    doc_.SetHooks(layoutTab_);
    doc_.SetRecover(&ProgramRecover());
    doc_.SetPositions(&layoutTab_->Layout().ArPos());
    layoutTab_->Layout().SetUndo(&doc_);
    layoutTab_->Layout().SetShown([this](int item, int column) {
        // FindFormItem may give null, and then nothing is shown; a change in the layout does not
        // open the item dialog.
        if (TFormItem* d = FindFormItem()) d->ShowColumn(this, item, column);
    });
    mouse_ = new TLayoutMouse(*this);
    doc_.SetMessageBox([](const std::string& m) { Dialogs().MessageBox(m, "確認", mbOK | mbIconWarning); });
    layoutTab_->status = [this](const std::string& t, bool red) {
        SetStatus(t);
        // The red background lasts until this callback runs again with red false. SetStatus by
        // itself changes the text and leaves the colour.
        panels_[1]->setStyleSheet(red ? "QLabel { background: red; }" : "");
    };
    layoutTab_->dialogInputs = [](TLayoutInput& in) {
        // Without the table dialog a default TDetailPage supplies the values. Without the item
        // dialog the two check values keep what the caller put into the input.
        DetailToLayout(FindFormDesign() ? FindFormDesign()->Model().detail : TDetailPage(), in);
        in.btWakusen = FramesHideBorders();
        if (const TFormItem* d = FindFormItem()) {
            in.checkStretch = d->StretchPictures();
            in.checkSeiretsu = d->AlignRadios();
        }
    };
    layoutTab_->rowChanged = [this](int item) {
        // An item without a row in the list gives a negative number and is skipped. Otherwise the
        // row is rebuilt in doc_ first, because ShowRow copies its texts from there.
        const int row = doc_.ListRowOf(item);
        if (row < 0) return;
        doc_.SetRow(row, doc_.LineRow(item));
        ShowRow(item);
    };
}

QHBoxLayout* TFormMake::BuildStatusRow() {
    auto* status = new QHBoxLayout;
    // Panel 0 shows the user and keeps its small width; panel 1 shows the messages and takes the
    // remaining space.
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    panels_[0]->setMinimumWidth(80);
    return status;
}

void TFormMake::BindPanelView() {
    panelView_->save = [this] {
        // The message is dropped here because EntrySave has already put it in the status panel.
        std::string m;
        EntrySave(m);
    };
    panelView_->focusWindow = [this] { list_->setFocus(); };
    panelView_->dock = [this](bool left) { DockPanel(left); };
    // Unchecking the button hides the panel through its toggled signal. Hiding the panel directly
    // would leave the button checked.
    panelView_->closePanel = [this] { btProperty_->setChecked(false); };
    panelView_->userRoot = [] { return FrameServices().UserRoot(); };
    panelView_->status = [this](const std::string& t) { SetStatus(t); };
    connect(btProperty_, &QToolButton::toggled, panelView_, &QWidget::setVisible);
}

void TFormMake::ConnectItemTab() {
    connect(checkTenkai_, &QCheckBox::toggled, this, [this](bool on) {
        doc_.SetTenkai(on);
        // With no items there is nothing to rebuild, as when Initial sets this box before an entry
        // has been read.
        if (doc_.Model().glCount > 0) RebuildList();
    });
    // textEdited fires for typing only, not for setText, so texts the program puts in the box do
    // not come back to doc_. The textChanged connection below covers both cases.
    connect(editEntry_, &QLineEdit::textEdited, this, [this](const QString& t) { doc_.SetEntryName(FromQt(t)); });
    // Every change of the entry box reaches the settings window's transfer entry.
    connect(editEntry_, &QLineEdit::textChanged, this,
            [](const QString& t) { FrameServices().TransferEntryChanged(FromQt(t)); });
    connect(editEntry_, &QLineEdit::returnPressed, this, &TFormMake::ReadEntryBox);
    connect(checkDbg_, &QCheckBox::toggled, this, [this](bool on) { doc_.SetDbg(on); });
    connect(checkTD_, &QCheckBox::toggled, this, [this](bool on) { doc_.SetOldTD(on); });
    // Only while "DBG" is checked does moving the selection move the position;
    // a click always does.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (doc_.Dbg() && cur.isValid() && doc_.ChangeListDisplay(cur.row())) ShowListDisplay();
                ShowPos();
            });
    connect(list_, &QTreeView::clicked, this, &TFormMake::LViewClick);
    connect(list_, &QTreeView::doubleClicked, this, [this] { GuideEntry(); });
}

void TFormMake::Initial() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TWinGeom g;
    doc_.LoadWindowSettings(r, doc_.Slot(), g);
    checkTenkai_->setChecked(doc_.Tenkai());
    checkTD_->setChecked(doc_.OldTD());
    ShowColumnWidths();
    SetDebugMenus(false);
    // A stored 0 opens the item list; other values, and a missing one through the default 1, open
    // the layout. A stored 2 also becomes 1, so the property panel is not opened here.
    ShowPage(r.ReadInteger("Setting", "fmVeskMain.MakePage", 1) == 0 ? 0 : 1);
}

void TFormMake::ShowColumnWidths() {
    // Widths of 1 and 0 keep a column out of sight (the kind keyword, the
    // detail and bookkeeping columns).
    for (int c = 0; c < kListColumns; ++c) {
        list_->setColumnWidth(c, doc_.ColumnWidth(c));
        // SaveSettings skips hidden columns, so the width doc_ holds for them is not overwritten
        // by what the view reports.
        list_->setColumnHidden(c, doc_.ColumnWidth(c) <= 1);
    }
}

void TFormMake::ShowDetailColumns(bool on) {
    // ShowColumnWidths hides a column at a width of 1 or less, so 30 brings the detail columns
    // into view and 0 takes them out.
    doc_.SetDetailColumns(on ? 30 : 0);
    ShowColumnWidths();
}

void TFormMake::SetCommandControl(TWindowCommand command, QObject* control) {
    // The enum value is used directly as the index, so a new command needs room in
    // commandControls_.
    commandControls_[static_cast<std::size_t>(command)] = control;
}

QObject* TFormMake::CommandControl(TWindowCommand command) const {
    return commandControls_[static_cast<std::size_t>(command)];
}

void TFormMake::AddDeveloperItem(QObject* item) {
    developer_.push_back(item);
    // An item added late takes the present state at once, without waiting for the next
    // SetDebugMenus.
    ShowDeveloperItem(item, doc_.Developer());
}

void TFormMake::SetDebugMenus(bool on) {
    doc_.SetDeveloper(on);
    for (QObject* o : developer_) ShowDeveloperItem(o, on);
}

// Makes this window the current one for the frame. The slot is set first; the table dialog's
// WindowChanged gets no window as an argument, unlike the item dialog's, which is handed this one.
void TFormMake::FormActivate() {
    if (!FrameServices().Owner() || doc_.Slot() < 0) return;
    FrameServices().SetCurrentSlot(doc_.Slot());
    UpdateTableBar();
    if (TFormItem* d = FindFormItem()) d->WindowChanged(this);
    if (TFormDesign* d = FindFormDesign()) d->WindowChanged();
    // A window without an entry name leaves the settings' current entry and the main caption as
    // they are.
    if (TSetupModel* settings = FrameServices().Settings(); settings && !doc_.EntryName().empty()) {
        settings->CurrentEntry = doc_.EntryName();
        FrameServices().ShowMainCaption();
    }
}

void TFormMake::ReadEntryBox() {
    std::string m;
    doc_.SetEntryName(FromQt(editEntry_->text()));
    if (!doc_.EntryRead(doc_.User(), doc_.EntryName(), m)) SetStatus(m);
    // Runs after a failed read too, so that the widgets match whatever doc_ holds by then.
    ShowDoc();
}

void TFormMake::OpenEntryClick() {
    std::string user = doc_.User(), entry;
    if (!FrameServices().ChooseEntry(5, user, entry)) return;
    // Whether the window moves to the chosen entry's user is a setting; without a settings object
    // it is not asked for.
    const bool takeUser = FrameServices().Settings() && FrameServices().Settings()->CheckUserChange;
    std::string m;
    const bool ok = doc_.OpenChosen(user, entry, takeUser, m);
    ShowDoc();
    SetStatus(ok ? doc_.Status(1) : m);
    // The settings' current entry and the main caption have to follow the newly opened name, which
    // FormActivate takes care of.
    FormActivate();
}

void TFormMake::EntryCopyClick() {
    std::string user = doc_.User(), entry;
    if (!FrameServices().ChooseEntry(5, user, entry)) return;
    std::string m;
    if (!ReadEntryOf(user, entry, m)) SetStatus(m);
}

void TFormMake::GuideEntry() {
    WriteLog("GuideEntry");
    const QModelIndex cur = list_->currentIndex();
    // ShowRows adds one model row per element of doc_.Rows() in the same order, so the row number
    // serves as the index. The size check guards against a list that is out of step with the
    // document.
    if (!cur.isValid() || cur.row() >= static_cast<int>(doc_.Rows().size())) return;
    const TListRow& r = doc_.Rows()[cur.row()];
    // A number column that is empty or not numeric gives 0, which means there is no guide to show.
    const int n = StrToIntDef(r.Column(FM_NO), 0);
    WriteLog(" curIX:" + std::to_string(n));
    if (n != 0) FrameServices().ShowHelp(1, r.caption, r.Column(FM_NO));
}

void TFormMake::LViewClick(const QModelIndex& index) {
    WriteLog("●LViewClick");
    if (!index.isValid()) return;
    doc_.SetDispActive(true);
    // The pop-up's "非表示" shows whether the clicked item is hidden.
    if (QAction* hide = mouse_->HideItem(); hide && index.row() < static_cast<int>(doc_.Rows().size()))
        hide->setChecked(doc_.Rows()[static_cast<std::size_t>(index.row())].Column(FM_HIDE) == "on");
    if (doc_.ChangeListDisplay(index.row())) ShowListDisplay();
    // The item dialog on this window shows the clicked item.
    TFormItem* d = FindFormItem();
    // The dialog is changed only when it is visible and bound to this window, so a click here does
    // not disturb one that serves another window. Position 0 lies before the first item and has
    // nothing to show.
    if (d && d->isVisible() && d->Bound() == this && doc_.SpPos() > 0) d->ShowItem(this, doc_.SpPos());
}

void TFormMake::ShowPos() {
    // setValue emits valueChanged when the number differs. The flag keeps that handler from
    // writing the value back into doc_.
    showingPos_ = true;
    spPos_->setValue(doc_.SpPos());
    showingPos_ = false;
}

void TFormMake::ShowListDisplay() {
    ShowPos();
    panels_[1]->setText(ToQt(doc_.Status(1)));
    editValue_->setText(ToQt(doc_.Model().arForm[doc_.SpPos()][FM_VALUE]));
}

void TFormMake::ShowValueBox() { editValue_->setText(ToQt(doc_.ValueBox())); }

void TFormMake::ShowPressed(int index, const std::string& tableNo) {
    // A negative index leaves the old number standing, while the table number is replaced on each
    // call.
    if (index >= 0) editIndex_->setText(QString::number(index));
    editTableNo_->setText(ToQt(tableNo));
}

void TFormMake::DockPanel(bool left) {
    // The panel is already in the splitter, and insertWidget then moves it rather than adding it
    // twice. Index 0 is the left side and 1 the right.
    split_->insertWidget(left ? 0 : 1, panelView_);
    panelView_->SetDocked(left);
}

void TFormMake::SetUser(const std::string& user) {
    doc_.SetUser(user);
    doc_.SetStatus(0, user);
    panels_[0]->setText(ToQt(user));
}

void TFormMake::SetEntryName(const std::string& entry) {
    doc_.SetEntryName(entry);
    editEntry_->setText(ToQt(entry));
}

bool TFormMake::OpenEntry(const std::string& user, const std::string& entry, std::string& message) {
    WriteLog("Initial  user:" + user + " entry:" + entry);
    const bool ok = doc_.EntryRead(user, entry, message);
    // After a failed read the window still changes to the requested user, so a later read from the
    // entry box looks under that user.
    if (!ok && doc_.User() != user) doc_.SetUser(user);
    ShowDoc();
    if (!ok) SetStatus(message);
    return ok;
}

// Reads another user's entry into this window while the window keeps its own user. If the window
// belongs to "a" and the entry to "b", the items come from "b", and the user and its status text
// are set back to "a" whether or not the read succeeded.
bool TFormMake::ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) {
    const std::string own = doc_.User();
    const bool ok = doc_.EntryRead(user, entry, message);
    doc_.SetUser(own);
    doc_.SetStatus(0, own);
    ShowDoc();
    return ok;
}

void TFormMake::ShowDoc() {
    editEntry_->setText(ToQt(doc_.EntryName()));
    ShowUser();
    ShowCaption();
    panel_.ValuesToMirrors();
    panelView_->ModelToControls();
    ShowRows();
    if (doc_.Colors()) EnsureFormDesign()->SetComobBGColor(*doc_.Colors());
    // The table dialog follows the entry now in the current window.
    if (CurrentEntryView() == this) EnsureFormDesign()->WindowChanged();
}

void TFormMake::ShowCaption() {
    // An entry without a caption leaves the previous title in place.
    if (doc_.Caption().empty()) return;
    setWindowTitle(ToQt(doc_.Caption()));
    // When the window sits inside a parent, that parent carries the visible frame, so it gets the
    // title too.
    if (parentWidget()) parentWidget()->setWindowTitle(ToQt(doc_.Caption()));
}

void TFormMake::RebuildList() {
    doc_.DisplayListView();
    ShowRows();
}

void TFormMake::ShowRows() {
    // Removes the rows only; clear() on the model would take the column headings away as well.
    items_->removeRows(0, items_->rowCount());
    for (const TListRow& r : doc_.Rows()) {
        QList<QStandardItem*> cells;
        cells << new QStandardItem(ToQt(r.caption));
        for (const std::string& s : r.sub) cells << new QStandardItem(ToQt(s));
        items_->appendRow(cells);
    }
    ShowPos();
}

void TFormMake::ShowRow(int item) {
    // Updates one row in place, so the selection and scroll position survive, which a rebuild
    // through ShowRows would lose. Column 0 is the caption and column k + 1 shows sub[k], the same
    // layout ShowRows uses.
    const int row = doc_.ListRowOf(item);
    if (row < 0) return;
    const TListRow& r = doc_.Rows()[static_cast<std::size_t>(row)];
    if (QStandardItem* cell = items_->item(row, 0)) cell->setText(ToQt(r.caption));
    for (int k = 0; k < kListedItemColumns; ++k)
        if (QStandardItem* cell = items_->item(row, k + 1)) cell->setText(ToQt(r.sub[static_cast<std::size_t>(k)]));
}

void TFormMake::ShowPage(int page) {
    // Page 0 is the item list and other values the layout; 2 stands for the layout with the
    // property panel opened as well.
    pages_->setCurrentIndex(page == 0 ? 0 : 1);
    // The button's toggle shows the panel.
    if (page == 2) btProperty_->setChecked(true);
}

// Goes through the check box, so its toggled handler updates doc_ and rebuilds the list. Setting
// the state already shown does nothing.
void TFormMake::SetTenkai(bool on) { checkTenkai_->setChecked(on); }

void TFormMake::ChangeUserClick() {
    std::string user;
    if (!RunChangeUser(user)) return;
    SetUser(user);
    FrameServices().UserChanged(user);
    editEntry_->setFocus();
}

void TFormMake::PatternClick() {
    TFormPattern* p = EnsureFormPattern();
    p->DisplayList();
    if (p->exec() != QDialog::Accepted) return;
    const std::string name = p->ChosenName();
    const int item = doc_.SpIndex();
    // The position may have no item behind it: items run from 1 to glCount. The name is then
    // dropped, as it is below for an item that is not a pattern.
    if (name.empty() || item < 1 || item > doc_.Model().glCount) return;
    if (KindOf(doc_.Model().arForm[static_cast<std::size_t>(item)][FM_TYPE]) != KIND_PATTERN) return;
    doc_.Model().arForm[static_cast<std::size_t>(item)][FM_ZOKUSEI] = name;
    const int row = doc_.ListRowOf(item);
    if (row >= 0) {
        // The name is held in the item and again in the list row. The row is copied, changed and
        // handed back through SetRow, and ShowRow then brings it to the view.
        TListRow shown = doc_.Rows()[static_cast<std::size_t>(row)];
        shown.Column(FM_ZOKUSEI) = name;
        doc_.SetRow(row, shown);
    }
    ShowRow(item);
}

void TFormMake::ModuleClick() {
    TFormModule* m = EnsureFormModule();
    m->show();
    m->raise();
}

void TFormMake::SetStatus(const std::string& text) {
    doc_.SetStatus(1, text);
    panels_[1]->setText(ToQt(text));
}

std::string TFormMake::StatusText() const { return FromQt(panels_[1]->text()); }

int TFormMake::ActivePage() const { return pages_->currentIndex(); }

std::vector<int> TFormMake::SelectedRows() const {
    std::vector<int> out;
    // The selection model promises no order, so callers that delete or move rows by number have to
    // sort them.
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) out.push_back(i.row());
    return out;
}

bool TFormMake::EntrySave(std::string& message) {
    TSaveContext ctx = SaveContext();
    const bool ok = doc_.EntrySave(ctx, message);
    ShowUser();
    ShowCaption();
    SetStatus(ok ? doc_.Status(1) : message);
    // The frame's status line no longer speaks of an earlier read.
    if (ok) FrameServices().SetPanel(3, message);
    // Asked once the save (and a quick edit that saved) is done.
    if (ok && OpensRecordsToAll(doc_.Model())) QTimer::singleShot(0, this, [this] { AskForNinshou(); });
    return ok;
}

void TFormMake::AskForNinshou() {
    // Tested again because the items may have changed between the save and the timer.
    if (OpensRecordsToAll(doc_.Model()) &&
        Dialogs().MessageBox("このエントリのボタンは保存されたデータを表示・変更・削除しますが、認証が設定されて"
                             "いません。\nページを開いた人は誰でもデータを見たり変えたりできます。\n"
                             "簡易編集の認証設定を開きますか？",
                             "確認", mbYesNo | mbIconWarning) == idYes)
        OpenNinshou();
}

void TFormMake::OpenNinshou() {
    FrameServices().KanniHenshuu(doc_.User(), doc_.EntryName(), this);
    // The quick edit is a window of its own.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* quick = dynamic_cast<TQuickEditPages*>(top); quick && top->isVisible()) quick->ShowNinshouPage();
}

TSaveContext TFormMake::SaveContext() const {
    TSaveContext ctx;
    // With no settings object this is false, so the document asks for confirmation. The callbacks
    // below let it ask and record the entry without knowing the dialogs or the frame.
    ctx.noConfirm = FrameServices().Settings() && FrameServices().Settings()->CheckKakunin;
    ctx.confirm = [](const std::string& q) {
        return Dialogs().MessageBox(q, "確認", mbYesNo | mbIconQuestion) == idYes;
    };
    ctx.rireki = [](const std::string& u, const std::string& e) { FrameServices().RememberEntry(u, e); };
    return ctx;
}

void TFormMake::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F8: {
            std::string m;
            EntrySave(m);
            break;
        }
        case Qt::Key_Control:
            doc_.SetCopyMode(true);
            WriteLog(" CopyMode ON");
            SetStatus("コピーモード");
            // The release may reach another control of the window (or another window).
            qApp->installEventFilter(this);
            break;
        case Qt::Key_Escape:
            unsetCursor();
            SetStatus("");
            break;
        default:
            // Other keys go to the base class and return before the accept below, so that parents
            // can still receive them.
            QWidget::keyPressEvent(e);
            return;
    }
    e->accept();
}

// Copy mode lasts while Ctrl is held: any key coming up ends it and clears
// its status text.
void TFormMake::keyReleaseEvent(QKeyEvent* e) {
    // A held key can send releases marked as auto-repeat; these must not end the mode while Ctrl
    // is still down.
    if (!e->isAutoRepeat()) EndCopyMode();
    QWidget::keyReleaseEvent(e);
}

void TFormMake::EndCopyMode() {
    // A held Ctrl may have installed the filter several times, but Qt keeps a filter object once
    // per target, so one removal is enough.
    qApp->removeEventFilter(this);
    // Releases arrive outside copy mode too; returning here keeps them from wiping the status
    // text.
    if (!doc_.CopyMode()) return;
    doc_.SetCopyMode(false);
    WriteLog(" CopyMode OFF");
    SetStatus("");
}

// Returns true for the keys it handles, and eventFilter then keeps them from the list. False lets
// the list act as usual, for example on the arrow keys. Delete without Ctrl counts as handled
// although it only shows a hint.
bool TFormMake::ListKey(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F1: {
            const QModelIndex cur = list_->currentIndex();
            if (cur.isValid() && cur.row() < static_cast<int>(doc_.Rows().size())) {
                const TListRow& r = doc_.Rows()[cur.row()];
                FrameServices().ShowHelp(2, r.caption, r.Column(FM_ZOKUSEI));
            }
            return true;
        }
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            GuideEntry();
            return true;
        case Qt::Key_Delete:
            if (e->modifiers() & Qt::ControlModifier)
                commands_->CtrlDeleteClick();
            else
                SetStatus("アイテムの削除は Ctrl キーを押しながら DEL");
            return true;
        case Qt::Key_Insert:
            commands_->PopInsertClick(1);
            return true;
        default:
            return false;
    }
}

bool TFormMake::eventFilter(QObject* o, QEvent* e) {
    // In copy mode the filter sits on the whole application, so the Ctrl release is noticed
    // whichever control receives it. The window's own events are left to keyReleaseEvent.
    if (e->type() == QEvent::KeyRelease && o != this && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Control &&
        !static_cast<QKeyEvent*>(e)->isAutoRepeat())
        EndCopyMode();
    // Compared, never followed: the filter sees events before the list is
    // made and while the window is destroyed.
    if (o == btDrag_) {
        // A left press, then a move past the drag distance, drags the
        // window's entry (source -1, the window's number) onto a site tree.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            WriteLog(" BtDrag ...");
            dragFrom_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            dragArmed_ = true;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            dragArmed_ = false;
        } else if (e->type() == QEvent::MouseMove && dragArmed_ &&
                   (static_cast<QMouseEvent*>(e)->position().toPoint() - dragFrom_).manhattanLength() >=
                       QApplication::startDragDistance()) {
            // Disarmed before the drag starts, so that further moves do not start a second one.
            dragArmed_ = false;
            FrameServices().StartSiteDrag(btDrag_, -1, Slot());
            // The button took the press as its own, and the release may go to the drag instead, so
            // its pressed look is cleared by hand.
            btDrag_->setDown(false);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == listViewport_) {
        // A press on one row and a release on another is a drag of the row.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
            return QWidget::eventFilter(o, e);
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            dragRow_ = list_->indexAt(mouse->position().toPoint()).row();
        if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
            // Below the last row indexAt gives an invalid index with row -1, so a release there
            // moves nothing.
            const int to = list_->indexAt(mouse->position().toPoint()).row();
            const int from = dragRow_;
            // Cleared before the move, so a release without a new press does nothing. A press on
            // row 2 and a release on row 5 call LViewEndDrag(2, 5) once.
            dragRow_ = -1;
            if (from >= 0 && to >= 0 && from != to) {
                commands_->LViewEndDrag(from, to);
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == editEntry_ && e->type() == QEvent::MouseButtonDblClick) {
        EditMkEntryDblClick();
        return true;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == list_) return ListKey(k) || QWidget::eventFilter(o, e);
    if (o == editEntry_) {
        switch (k->key()) {
            case Qt::Key_F4:
                ReadEntryBox();
                return true;
            case Qt::Key_F6:
                SetDebugMenus(true);
                ShowDetailColumns(true);
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFormMake::StoreValueBox() {
    // The text goes in through the layout tab as column FM_VALUE instead of straight into doc_,
    // and the redraw then shows it.
    layoutTab_->DirectUpdate(true, true, FM_VALUE, FromQt(editValue_->text()));
    layoutTab_->Designlayout();
}

void TFormMake::SaveSettings() {
    // Inside a parent the parent's place and size are the window's; standing alone, the window
    // uses its own.
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    // The file, field and table number columns keep their widths.
    for (int c = 0; c < kListColumns; ++c)
        if ((c < kListDetailFirst || c > kListDetailLast) && !list_->isColumnHidden(c)) doc_.SetColumnWidth(c, list_->columnWidth(c));
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    doc_.SetteiHozon(r, {frame->x(), frame->y(), frame->width(), frame->height()});
}

void TFormMake::closeEvent(QCloseEvent* e) {
    WriteLog(" CLOSE");
    // Must happen while the widgets still exist, since the widths and the frame are read from
    // them.
    SaveSettings();
    // The recovery object is given the address of doc_, which dies with this window, so the drop
    // has to come before the deletion.
    ProgramRecover().Drop(&doc_);
    WriteLog("▲ arFMAlive[" + std::to_string(doc_.Slot()) + "] : False");
    e->accept();
}

void TFormMake::ShowImported(const std::vector<TTDParm>& cells) {
    ShowDoc();
    // The member lists from the items, keeping the cells' spans, sizes and
    // alignments the page gave them.
    TDesignLayout& layout = layoutTab_->Layout();
    // Order matters: the members are reset, the rows and columns are counted from the items, and
    // only then are the page's cell values laid over the result. Resetting later would lose them.
    layout.ResetMember();
    int rows = 0, columns = 0;
    GyouRetsuKeisan(&doc_.Model().arForm[0], doc_.Model().glCount, doc_.Model().arForm, rows, columns);
    for (std::size_t c = 4; c < cells.size() && c < doc_.Model().arTDParm.size(); ++c) {
        TTDParm& p = doc_.Model().arTDParm[c];
        // A cell whose gyou is 0 is passed over, so the model's own cell stays as it is.
        if (cells[c].gyou == 0) continue;
        // Spans are kept at 1 or more; a page's 0 becomes 1.
        p.colspan = std::max(1, cells[c].colspan);
        p.rowspan = std::max(1, cells[c].rowspan);
        p.align = cells[c].align;
        p.valign = cells[c].valign;
        p.nowrap = cells[c].nowrap;
        p.td = cells[c].td;
    }
    // Rows and columns count as at least 1: 2 rows by 3 columns give 6, and 0 by 3 give 3.
    doc_.Model().curTDNumber = std::max(1, rows) * std::max(1, columns);
    AfterEdit(std::string());
    if (parentWidget()) parentWidget()->show();
    show();
}

// The common last step after items change, bringing the list, the layout and the table bar up to
// date. An empty status leaves the message on screen, as ShowImported wants.
void TFormMake::AfterEdit(const std::string& status) {
    ShowRows();
    layoutTab_->Designlayout();
    if (!status.empty()) SetStatus(status);
    UpdateTableBar();
}

void TFormMake::ChooseKind(const std::string& kind) {
    for (int i = 0; i < comboItem_->count(); ++i) {
        // Compared by kind, not by caption, since the box holds display names. A fresh string per
        // turn keeps one caption's kind from carrying over to the next. With no match the
        // selection stays as it is.
        std::string k;
        GetTypeFromName(FromQt(comboItem_->itemText(i)), k);
        if (k == kind) comboItem_->setCurrentIndex(i);
    }
}

bool TFormMake::UndoClick() { return commands_->Undo(); }
bool TFormMake::RedoClick() { return commands_->Redo(); }

void TFormMake::ShowUser() { panels_[0]->setText(ToQt(doc_.User())); }

void TFormMake::EditMkEntryDblClick() {
    FrameServices().ShowDebugButtons();
    ShowLog(true);
}
