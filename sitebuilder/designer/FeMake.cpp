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
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/NumConv.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeXML.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/PopUser.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteShow.h"

TFormMake::TFormMake(int slot, QWidget* owner) : QWidget(owner), doc_(slot) {
    setObjectName("FormMake");
    setAttribute(Qt::WA_DeleteOnClose);
    WriteLog("FormCreate(FmMake) curFM:" + std::to_string(slot));
    doc_.log = WriteLog;
    if (TFormMenu* menu = FormMenu()) doc_.colors = &menu->Colors();
    setWindowTitle(ToQt("アイテムリスト"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    BuildMenus();
    auto* top = new QHBoxLayout;
    editEntry_ = new QLineEdit(this);
    editEntry_->setObjectName("EditMkEntry");
    editEntry_->setStyleSheet("QLineEdit { background: rgb(230, 255, 182); }");
    editEntry_->installEventFilter(this);
    editValue_ = new QLineEdit(this);
    editValue_->setObjectName("EditValue");
    auto* open = new QPushButton(ToQt("開く"), this);
    open->setObjectName("BtOpen");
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
    open->setEnabled(FrameServices().Available());
    connect(open, &QPushButton::clicked, this, &TFormMake::OpenEntryClick);
    auto* reflect = new QPushButton(ToQt("反映"), this);
    reflect->setObjectName("BtReflect");
    connect(editValue_, &QLineEdit::returnPressed, this, [this] { StoreValueBox(); });
    connect(reflect, &QPushButton::clicked, this, [this] {
        StoreValueBox();
        SaveSettings();
    });
    auto* kanni = new QPushButton(ToQt("簡易編集(&K)"), this);
    kanni->setObjectName("BtKanni");
    kanni->setEnabled(FrameServices().Available());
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
    box->addLayout(top);

    split_ = new QSplitter(this);
    auto* split = split_;
    auto* pages = new QTabWidget(split);
    pages->setObjectName("PageItemCon");
    auto* tabItem = new QWidget(pages);
    tabItem->setObjectName("TabItem");
    auto* ibox = new QVBoxLayout(tabItem);
    ibox->setContentsMargins(2, 2, 2, 2);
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
    developer_.push_back(checkDbg_);
    developer_.push_back(checkTD_);
    developer_.push_back(eraseLayout);
    developer_.push_back(indexLabel);
    developer_.push_back(editIndex_);
    developer_.push_back(editTableNo_);
    list_ = new QTreeView(tabItem);
    list_->setObjectName("LView");
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAlternatingRowColors(true);
    list_->installEventFilter(this);
    items_ = new QStandardItemModel(0, kListColumns + 1, list_);
    for (int c = 0; c < kListColumns; ++c) items_->setHeaderData(c, Qt::Horizontal, ToQt(kListCaption[c]));
    items_->setHeaderData(kListColumns, Qt::Horizontal, QString());
    list_->setModel(items_);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    if (auto* pop = findChild<QMenu*>("PopList", Qt::FindDirectChildrenOnly))
        connect(list_, &QTreeView::customContextMenuRequested, this,
                [this, pop](const QPoint& at) { pop->popup(list_->viewport()->mapToGlobal(at)); });
    listViewport_ = list_->viewport();
    list_->viewport()->installEventFilter(this);
    auto* insertRow = new QHBoxLayout;
    comboItem_ = new QComboBox(tabItem);
    comboItem_->setObjectName("ComboItem");
    {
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
        if (!showingPos_) doc_.SpPos = std::min(v, doc_.model.glCount);
    });
    spSuuryo_ = new QSpinBox(tabItem);
    spSuuryo_->setObjectName("SpSuuryo");
    spSuuryo_->setRange(1, 99);
    auto* insert = new QPushButton(ToQt("追加(&I)"), tabItem);
    insert->setObjectName("BtInsert");
    connect(insert, &QPushButton::clicked, this,
            [this] { BtInsertClick(QGuiApplication::keyboardModifiers() & Qt::ControlModifier); });
    insertRow->addWidget(comboItem_);
    insertRow->addWidget(new QLabel(ToQt("位置"), tabItem));
    insertRow->addWidget(spPos_);
    insertRow->addWidget(new QLabel(ToQt("数量"), tabItem));
    insertRow->addWidget(spSuuryo_);
    insertRow->addWidget(insert);
    insertRow->addStretch(1);
    ibox->addLayout(insertRow);
    auto* checks = new QHBoxLayout;
    checks->addWidget(checkTenkai_);
    checks->addStretch(1);
    checks->addWidget(checkDbg_);
    checks->addWidget(checkTD_);
    checks->addWidget(indexLabel);
    checks->addWidget(editIndex_);
    checks->addWidget(editTableNo_);
    checks->addWidget(eraseLayout);
    ibox->addLayout(checks);
    ibox->addWidget(list_, 1);
    pages->addTab(tabItem, ToQt("アイテムリスト"));
    layoutTab_ = new TLayoutTab(doc_, pages);
    pages->addTab(layoutTab_, ToQt("レイアウト"));
    connect(relayout, &QToolButton::clicked, this, [this, pages] {
        EnsureFormMemo()->ClearClick();
        layoutTab_->Designlayout();
        pages->setCurrentWidget(layoutTab_);
    });
    doc_.hooks = layoutTab_;
    doc_.recover = &ProgramRecover();
    doc_.positions = &layoutTab_->Layout().arPos;
    layoutTab_->Layout().undo = &doc_;
    new TLayoutMouse(*this);
    doc_.messageBox = [](const std::string& m) { Dialogs().MessageBox(m, "確認", mbOK | mbIconWarning); };
    layoutTab_->status = [this](const std::string& t, bool red) {
        SetStatus(t);
        panels_[1]->setStyleSheet(red ? "QLabel { background: red; }" : "");
    };
    layoutTab_->rowChanged = [this](int item) {
        const int row = doc_.ListRowOf(item);
        if (row < 0) return;
        doc_.rows[static_cast<std::size_t>(row)] = doc_.LineRow(item);
        ShowRow(item);
    };
    panelView_ = new TPanelProperty(panel_, split);
    panelView_->hide();
    split->addWidget(pages);
    split->addWidget(panelView_);
    split->setStretchFactor(0, 1);
    box->addWidget(split, 1);

    auto* status = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        status->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
    panels_[0]->setMinimumWidth(80);
    box->addLayout(status);

    panelView_->save = [this] {
        std::string m;
        EntrySave(m);
    };
    panelView_->focusWindow = [this] { list_->setFocus(); };
    panelView_->dock = [this](bool left) { DockPanel(left); };
    panelView_->closePanel = [this] { btProperty_->setChecked(false); };
    panelView_->userRoot = [] { return FormMenu() ? FormMenu()->UserRoot() : std::string(); };
    panelView_->status = [this](const std::string& t) { SetStatus(t); };
    connect(btProperty_, &QToolButton::toggled, panelView_, &QWidget::setVisible);
    connect(checkTenkai_, &QCheckBox::toggled, this, [this](bool on) {
        doc_.tenkai = on;
        if (doc_.model.glCount > 0) RebuildList();
    });
    connect(editEntry_, &QLineEdit::textEdited, this, [this](const QString& t) { doc_.entryName = FromQt(t); });
    // Every change of the entry box reaches the settings window's transfer entry.
    connect(editEntry_, &QLineEdit::textChanged, this, [](const QString& t) {
        if (TFormSetup* setup = FormSetupWindow()) {
            setup->Transfer().EntryChanged(FromQt(t));
            setup->RefreshTransfer();
        }
    });
    connect(editEntry_, &QLineEdit::returnPressed, this, &TFormMake::ReadEntryBox);
    connect(checkDbg_, &QCheckBox::toggled, this, [this](bool on) { doc_.dbg = on; });
    connect(checkTD_, &QCheckBox::toggled, this, [this](bool on) { doc_.oldTD = on; });
    // Only while "DBG" is checked does moving the selection move the position;
    // a click always does.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (doc_.dbg && cur.isValid() && doc_.ChangeListDisplay(cur.row())) ShowListDisplay();
                ShowPos();
            });
    connect(list_, &QTreeView::clicked, this, &TFormMake::LViewClick);
    connect(list_, &QTreeView::doubleClicked, this, [this] { GuideEntry(); });
    ConnectFurtherCommands();
    Initial();
}

void TFormMake::Initial() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TWinGeom g;
    doc_.LoadWindowSettings(r, doc_.glNumber, g);
    checkTenkai_->setChecked(doc_.tenkai);
    checkTD_->setChecked(doc_.oldTD);
    ShowColumnWidths();
    SetDebugMenus(false);
    ShowPage(r.ReadInteger("Setting", "fmVeskMain.MakePage", 1) == 0 ? 0 : 1);
}

void TFormMake::ShowColumnWidths() {
    // Widths of 1 and 0 keep a column out of sight (the kind keyword, the
    // detail and bookkeeping columns).
    for (int c = 0; c < kListColumns; ++c) {
        list_->setColumnWidth(c, doc_.columnWidth[c]);
        list_->setColumnHidden(c, doc_.columnWidth[c] <= 1);
    }
}

QAction* TFormMake::Act(const char* name) const { return findChild<QAction*>(name); }

void TFormMake::BuildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu");
    layout()->setMenuBar(bar);
    // A menu item; `run` empty: present but disabled (the further commands
    // connect theirs later; the others do nothing).
    auto item = [this](QMenu* m, const char* name, const char* text, std::function<void()> run,
                       bool developer = false) {
        QAction* a = m->addAction(ToQt(text));
        a->setObjectName(name);
        if (run)
            connect(a, &QAction::triggered, this, std::move(run));
        else
            a->setEnabled(false);
        if (developer) developer_.push_back(a);
        return a;
    };
    // Commands that open a window of site management.
    auto service = [](std::function<void()> run) { return FrameServices().Available() ? run : nullptr; };

    QMenu* file = bar->addMenu(ToQt("ファイル(&F)"));
    item(file, "MenuSave", "エントリ上書保存(&W)", [this] {
        std::string m;
        if (EntrySave(m)) SetStatus(m);
    });
    item(file, "MenuPatternToroku", "パターン登録(&P)", [this] {
        std::string m;
        const std::string dir = FormSetupWindow() ? FormSetupWindow()->Model().GetPatternDir() : std::string();
        if (doc_.PatternToroku(dir, m))
            SetStatus(m);
        else
            Dialogs().MessageBox(m, "パターン登録", mbOK | mbIconError);
    }, true);
    item(file, "MenuModuleToroku", "モジュール登録(&M)", [this] {
        std::string m;
        const std::string dir = FormSetupWindow() ? FormSetupWindow()->Model().GetModuleDir() : std::string();
        TSaveContext ctx = SaveContext();
        const bool ok = doc_.ModuleToroku(ctx, dir, m);
        panels_[0]->setText(ToQt(doc_.glUser));
        if (ok)
            SetStatus(m);
        else
            Dialogs().MessageBox(m, "モジュール登録", mbOK | mbIconError);
    }, true);
    file->addSeparator();
    item(file, "MenuClose", "閉じる(&X)", [] {
        std::string m;
        if (FrameServices().Available() && !FrameServices().SaveAllSiteList(m)) WriteLog(m);
        if (FormMenu()) FormMenu()->close();
    });

    QMenu* edit = bar->addMenu(ToQt("編集(&E)"));
    item(edit, "MenuUser", "ユーザー変更(&U)", [this] { ChangeUserClick(); });
    item(edit, "MenuEntryCopy", "エントリ コピー(&E)", service([this] { EntryCopyClick(); }));
    edit->addSeparator();
    QAction* detail = item(edit, "MenuDetail", "詳細リスト表示", [] {});
    detail->setCheckable(true);
    connect(detail, &QAction::toggled, this, [this](bool on) {
        doc_.SetDetailColumns(on ? 30 : 0);
        ShowColumnWidths();
    });
    item(edit, "MenuListRefresh", "リスト再表示", [this] { RebuildList(); }, true);
    BuildEditCommands(edit);
    item(edit, "MenuFieldNo", "FieldNo再編成(&F)", [this] { FieldNoClick(); }, true);
    item(edit, "MenuSeigousei", "整合性チェック(&C)", [this] { SeigouseiClick(); }, true);
    item(edit, "MenuLayout", "デザインレイアウト作成(&L)", [this] { layoutTab_->Designlayout(); });

    QMenu* erase = bar->addMenu(ToQt("消去(&E)"));
    item(erase, "MenuEraseItems", "アイテム一覧(&I)", [this] { EraseItemClick(*this); });

    QMenu* view = bar->addMenu(ToQt("表示(&V)"));
    item(view, "MenuPattern", "パターン(&P)", [this] { PatternClick(); }, true);
    item(view, "MenuModule", "モジュール(&M)", [this] { ModuleClick(); }, true);
    item(view, "MenuKaiseki", "解析(&K)", nullptr, true);

    QMenu* tool = bar->addMenu(ToQt("ツール(&T)"));
    item(tool, "MenuEditor", "エディター(&E)", [this] {
        const std::string path = GetEntryFileName(doc_.glUser, doc_.entryName, ".ent");
        if (path.empty()) {
            SetStatus("ユーザー、エントリ名が正しくありません: " + doc_.glUser + "/" + doc_.entryName);
            return;
        }
        SetStatus(OpenInTextEditor(path) ? path : "開けません: " + path);
    });
    // The entry on the web server in the first or the second browser; the
    // settings window's "優先" swaps them.
    auto browse = [this](bool second) {
        TFormSetup* setup = FormSetupWindow();
        if (!setup) return;
        const TSetupModel& m = setup->Model();
        const std::string url = MakeEntryURL(m.EditHostRoot, m.EditPGMEntry, doc_.glUser, doc_.entryName);
        if (second != m.CheckYuusen)
            setup->ExecBrowser2(url);
        else
            setup->ExecBrowser(url);
    };
    item(tool, "MenuBrowser", "ブラウザー(&B)", [browse] { browse(false); });
    item(tool, "MenuBrowser2", "ブラウザー2(&2)", [browse] { browse(true); });
    item(tool, "MenuWizard", "ウィザード(&W)", service([] { FrameServices().ShowWizard(); }));
    item(tool, "MenuXMLSetup", "XML設定(&X)", [this] { ShowXMLXetup(this); });
    tool->addSeparator();
    item(tool, "MenuKaiseki2", "解析(&K)", nullptr, true);
    item(tool, "MenuEditorS", "Editor(&S)", nullptr, true);
    item(tool, "MenuClient", "Windows Client(&L)", nullptr, true);
    item(tool, "MenuLog", "ログ(&L)", nullptr, true);

    QMenu* debug = bar->addMenu("Debug(&D)");
    debug->menuAction()->setObjectName("MenuDebug");
    developer_.push_back(debug->menuAction());

    QMenu* help = bar->addMenu(ToQt("ヘルプ(&H)"));
    item(help, "MenuGuide", "ガイド(&G)", service([] { FrameServices().ShowHelp(1, "", ""); }));
    item(help, "MenuHelp", "ヘルプ(&H)", nullptr);
}

void TFormMake::SetDebugMenus(bool on) {
    doc_.developer = on;
    for (QObject* o : developer_) {
        if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(on);
        if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(on);
    }
}

void TFormMake::FormActivate() {
    TFormMenu* menu = FormMenu();
    if (!menu || doc_.glNumber < 0) return;
    menu->Slots().curFM = doc_.glNumber;
    UpdateTableBar();
    if (TFormItem* d = FindFormItem()) d->WindowChanged(this);
    if (TFormDesign* d = FindFormDesign()) d->WindowChanged();
    if (!doc_.entryName.empty() && FormSetupWindow()) {
        FormSetupWindow()->Model().CurrentEntry = doc_.entryName;
        menu->SetMainCaption();
    }
}

void TFormMake::ReadEntryBox() {
    std::string m;
    doc_.entryName = FromQt(editEntry_->text());
    if (!doc_.EntryRead(doc_.glUser, doc_.entryName, m)) SetStatus(m);
    ShowDoc();
}

void TFormMake::OpenEntryClick() {
    std::string user = doc_.glUser, entry;
    if (!FrameServices().ChooseEntry(5, user, entry)) return;
    const bool takeUser = FormSetupWindow() && FormSetupWindow()->Model().CheckUserChange;
    std::string m;
    const bool ok = doc_.OpenChosen(user, entry, takeUser, m);
    ShowDoc();
    SetStatus(ok ? doc_.status[1] : m);
    FormActivate();
}

void TFormMake::EntryCopyClick() {
    std::string user = doc_.glUser, entry;
    if (!FrameServices().ChooseEntry(5, user, entry)) return;
    std::string m;
    if (!ReadEntryOf(user, entry, m)) SetStatus(m);
}

void TFormMake::GuideEntry() {
    WriteLog("GuideEntry");
    const QModelIndex cur = list_->currentIndex();
    if (!cur.isValid() || cur.row() >= static_cast<int>(doc_.rows.size())) return;
    const TListRow& r = doc_.rows[cur.row()];
    const int n = StrToIntDef(r.sub[0], 0);
    WriteLog(" curIX:" + std::to_string(n));
    if (n != 0) FrameServices().ShowHelp(1, r.caption, r.sub[0]);
}

void TFormMake::LViewClick(const QModelIndex& index) {
    WriteLog("●LViewClick");
    if (!index.isValid()) return;
    doc_.DispActive = true;
    // The pop-up's "非表示" shows whether the clicked item is hidden.
    if (QAction* hide = Act("CkHihyouji"); hide && index.row() < static_cast<int>(doc_.rows.size()))
        hide->setChecked(doc_.rows[static_cast<std::size_t>(index.row())].sub[FM_HIDE - 1] == "on");
    if (doc_.ChangeListDisplay(index.row())) ShowListDisplay();
    // The item dialog on this window shows the clicked item.
    TFormItem* d = FindFormItem();
    if (d && d->isVisible() && d->Bound() == this && doc_.SpPos > 0) d->ShowItem(this, doc_.SpPos);
}

void TFormMake::ShowPos() {
    showingPos_ = true;
    spPos_->setValue(doc_.SpPos);
    showingPos_ = false;
}

void TFormMake::ShowListDisplay() {
    ShowPos();
    panels_[1]->setText(ToQt(doc_.status[1]));
    editValue_->setText(ToQt(doc_.model.arForm[doc_.SpPos][FM_VALUE]));
}

void TFormMake::ShowValueBox() { editValue_->setText(ToQt(doc_.valueBox)); }

void TFormMake::ShowPressed(int index, const std::string& tableNo) {
    if (index >= 0) editIndex_->setText(QString::number(index));
    editTableNo_->setText(ToQt(tableNo));
}

void TFormMake::DockPanel(bool left) {
    split_->insertWidget(left ? 0 : 1, panelView_);
    panelView_->SetDocked(left);
}

void TFormMake::SetUser(const std::string& user) {
    doc_.glUser = user;
    doc_.status[0] = user;
    panels_[0]->setText(ToQt(user));
}

void TFormMake::SetEntryName(const std::string& entry) {
    doc_.entryName = entry;
    editEntry_->setText(ToQt(entry));
}

bool TFormMake::OpenEntry(const std::string& user, const std::string& entry, std::string& message) {
    WriteLog("Initial  user:" + user + " entry:" + entry);
    const bool ok = doc_.EntryRead(user, entry, message);
    if (!ok && doc_.glUser != user) doc_.glUser = user;
    ShowDoc();
    if (!ok) SetStatus(message);
    return ok;
}

bool TFormMake::ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) {
    const std::string own = doc_.glUser;
    const bool ok = doc_.EntryRead(user, entry, message);
    doc_.glUser = own;
    doc_.status[0] = own;
    ShowDoc();
    return ok;
}

void TFormMake::ShowDoc() {
    editEntry_->setText(ToQt(doc_.entryName));
    panels_[0]->setText(ToQt(doc_.glUser));
    ShowCaption();
    panel_.ValuesToMirrors();
    panelView_->ModelToControls();
    ShowRows();
    if (doc_.colors) EnsureFormDesign()->SetComobBGColor(*doc_.colors);
    // The table dialog follows the entry now in the current window.
    if (CurrentFormMake() == this) EnsureFormDesign()->WindowChanged();
}

void TFormMake::ShowCaption() {
    if (doc_.caption.empty()) return;
    setWindowTitle(ToQt(doc_.caption));
    if (parentWidget()) parentWidget()->setWindowTitle(ToQt(doc_.caption));
}

void TFormMake::RebuildList() {
    doc_.DisplayListView();
    ShowRows();
}

void TFormMake::ShowRows() {
    items_->removeRows(0, items_->rowCount());
    for (const TListRow& r : doc_.rows) {
        QList<QStandardItem*> cells;
        cells << new QStandardItem(ToQt(r.caption));
        for (const std::string& s : r.sub) cells << new QStandardItem(ToQt(s));
        items_->appendRow(cells);
    }
    ShowPos();
}

void TFormMake::ShowRow(int item) {
    const int row = doc_.ListRowOf(item);
    if (row < 0) return;
    const TListRow& r = doc_.rows[static_cast<std::size_t>(row)];
    if (QStandardItem* cell = items_->item(row, 0)) cell->setText(ToQt(r.caption));
    for (int k = 0; k < 18; ++k)
        if (QStandardItem* cell = items_->item(row, k + 1)) cell->setText(ToQt(r.sub[static_cast<std::size_t>(k)]));
}

void TFormMake::ShowPage(int page) {
    findChild<QTabWidget*>("PageItemCon")->setCurrentIndex(page == 0 ? 0 : 1);
    // The button's toggle shows the panel.
    if (page == 2) btProperty_->setChecked(true);
}

void TFormMake::SetTenkai(bool on) { checkTenkai_->setChecked(on); }

void TFormMake::ChangeUserClick() {
    std::string user;
    if (!RunChangeUser(user)) return;
    SetUser(user);
    if (TFormMenu* menu = FormMenu()) menu->SetUser(user);
    if (TFormSetup* setup = FormSetupWindow()) {
        setup->Model().EditUser = user;
        setup->ModelToControls();
        if (setup->links.userChanged) setup->links.userChanged(user);
    }
    editEntry_->setFocus();
}

void TFormMake::PatternClick() {
    TFormPattern* p = EnsureFormPattern();
    p->DisplayList();
    if (p->exec() != QDialog::Accepted) return;
    const std::string name = p->ChosenName();
    const int item = doc_.SpIndex;
    if (name.empty() || item < 1 || item > doc_.model.glCount) return;
    if (doc_.model.arForm[static_cast<std::size_t>(item)][FM_TYPE] != "Pattern") return;
    doc_.model.arForm[static_cast<std::size_t>(item)][FM_ZOKUSEI] = name;
    const int row = doc_.ListRowOf(item);
    if (row >= 0) doc_.rows[static_cast<std::size_t>(row)].sub[FM_ZOKUSEI - 1] = name;
    ShowRow(item);
}

void TFormMake::ModuleClick() {
    TFormModule* m = EnsureFormModule();
    m->show();
    m->raise();
}

void TFormMake::SetStatus(const std::string& text) {
    doc_.status[1] = text;
    panels_[1]->setText(ToQt(text));
}

std::string TFormMake::StatusText() const { return FromQt(panels_[1]->text()); }

int TFormMake::ActivePage() const { return findChild<QTabWidget*>("PageItemCon")->currentIndex(); }

std::vector<int> TFormMake::SelectedRows() const {
    std::vector<int> out;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) out.push_back(i.row());
    return out;
}

bool TFormMake::EntrySave(std::string& message) {
    TSaveContext ctx = SaveContext();
    const bool ok = doc_.EntrySave(ctx, message);
    panels_[0]->setText(ToQt(doc_.glUser));
    ShowCaption();
    SetStatus(ok ? doc_.status[1] : message);
    return ok;
}

TSaveContext TFormMake::SaveContext() const {
    TSaveContext ctx;
    ctx.noConfirm = FormSetupWindow() && FormSetupWindow()->Model().CheckKakunin;
    ctx.confirm = [](const std::string& q) {
        return Dialogs().MessageBox(q, "確認", mbYesNo | mbIconQuestion) == idYes;
    };
    ctx.rireki = [](const std::string& u, const std::string& e) {
        if (FormMenu()) FormMenu()->RirekiSaveEntry(u, e);
    };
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
            doc_.CopyMode = true;
            WriteLog(" CopyMode ON");
            SetStatus("コピーモード");
            break;
        case Qt::Key_Escape:
            unsetCursor();
            SetStatus("");
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    e->accept();
}

// Copy mode lasts while Ctrl is held: any key coming up ends it and clears
// its status text.
void TFormMake::keyReleaseEvent(QKeyEvent* e) {
    if (doc_.CopyMode && !e->isAutoRepeat()) {
        doc_.CopyMode = false;
        WriteLog(" CopyMode OFF");
        SetStatus("");
    }
    QWidget::keyReleaseEvent(e);
}

bool TFormMake::ListKey(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F1: {
            const QModelIndex cur = list_->currentIndex();
            if (cur.isValid() && cur.row() < static_cast<int>(doc_.rows.size())) {
                const TListRow& r = doc_.rows[cur.row()];
                FrameServices().ShowHelp(2, r.caption, r.sub[6]);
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
                CtrlDeleteClick();
            else
                SetStatus("アイテムの削除は Ctrl キーを押しながら DEL");
            return true;
        case Qt::Key_Insert:
            PopInsertClick(1);
            return true;
        default:
            return false;
    }
}

bool TFormMake::eventFilter(QObject* o, QEvent* e) {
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
            dragArmed_ = false;
            StartSiteDrag(btDrag_, -1, Slot());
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
            const int to = list_->indexAt(mouse->position().toPoint()).row();
            const int from = dragRow_;
            dragRow_ = -1;
            if (from >= 0 && to >= 0 && from != to) {
                LViewEndDrag(from, to);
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
                doc_.SetDetailColumns(30);
                ShowColumnWidths();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFormMake::StoreValueBox() {
    layoutTab_->DirectUpdate(true, true, FM_VALUE, FromQt(editValue_->text()));
    layoutTab_->Designlayout();
}

void TFormMake::SaveSettings() {
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    for (int c = 0; c < kListColumns; ++c)
        if ((c < 14 || c > 16) && !list_->isColumnHidden(c)) doc_.columnWidth[c] = list_->columnWidth(c);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    doc_.SetteiHozon(r, {frame->x(), frame->y(), frame->width(), frame->height()});
}

void TFormMake::closeEvent(QCloseEvent* e) {
    WriteLog(" CLOSE");
    SaveSettings();
    ProgramRecover().Drop(&doc_);
    WriteLog("▲ arFMAlive[" + std::to_string(doc_.glNumber) + "] : False");
    e->accept();
}
