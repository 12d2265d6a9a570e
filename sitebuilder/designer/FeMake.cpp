#include "sitebuilder/designer/FeMake.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

TFormMake::TFormMake(int slot, QWidget* owner) : QWidget(owner), doc_(slot) {
    setObjectName("FormMake");
    setAttribute(Qt::WA_DeleteOnClose);
    WriteLog("FormCreate(FmMake) curFM:" + std::to_string(slot));
    doc_.log = WriteLog;
    if (TFormMenu* menu = FormMenu()) doc_.colors = &menu->Colors;
    setWindowTitle(ToQt("アイテムリスト"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    editEntry_ = new QLineEdit(this);
    editEntry_->setObjectName("EditMkEntry");
    editEntry_->setStyleSheet("QLineEdit { background: rgb(230, 255, 182); }");
    editValue_ = new QLineEdit(this);
    editValue_->setObjectName("EditValue");
    auto* open = new QPushButton(ToQt("開く"), this);
    open->setObjectName("BtOpen");
    open->setEnabled(FrameServices().Available());
    auto* reflect = new QPushButton(ToQt("反映"), this);
    reflect->setObjectName("BtReflect");
    reflect->setEnabled(false);
    auto* kanni = new QPushButton(ToQt("簡易編集(&K)"), this);
    kanni->setObjectName("BtKanni");
    kanni->setEnabled(FrameServices().Available());
    btProperty_ = new QToolButton(this);
    btProperty_->setObjectName("BtProperty");
    btProperty_->setText(ToQt("プロパティを表示"));
    btProperty_->setCheckable(true);
    top->addWidget(new QLabel(ToQt("エントリ"), this));
    top->addWidget(editEntry_, 1);
    top->addWidget(open);
    top->addWidget(editValue_, 2);
    top->addWidget(reflect);
    top->addWidget(kanni);
    top->addWidget(btProperty_);
    box->addLayout(top);

    auto* split = new QSplitter(this);
    auto* pages = new QTabWidget(split);
    pages->setObjectName("PageItemCon");
    auto* tabItem = new QWidget(pages);
    tabItem->setObjectName("TabItem");
    auto* ibox = new QVBoxLayout(tabItem);
    ibox->setContentsMargins(2, 2, 2, 2);
    checkTenkai_ = new QCheckBox(ToQt("ラジオ、選択肢を展開"), tabItem);
    checkTenkai_->setObjectName("CheckTenkai");
    list_ = new QTreeView(tabItem);
    list_->setObjectName("LView");
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAlternatingRowColors(true);
    items_ = new QStandardItemModel(0, kListColumns + 1, list_);
    for (int c = 0; c < kListColumns; ++c) items_->setHeaderData(c, Qt::Horizontal, ToQt(kListCaption[c]));
    items_->setHeaderData(kListColumns, Qt::Horizontal, QString());
    list_->setModel(items_);
    ibox->addWidget(checkTenkai_);
    ibox->addWidget(list_, 1);
    pages->addTab(tabItem, ToQt("アイテムリスト"));
    layoutTab_ = new TLayoutTab(doc_, pages);
    pages->addTab(layoutTab_, ToQt("レイアウト"));
    doc_.hooks = layoutTab_;
    layoutTab_->status = [this](const std::string& t, bool red) {
        SetStatus(t);
        panels_[1]->setStyleSheet(red ? "QLabel { background: red; }" : "");
    };
    layoutTab_->rowChanged = [this](int item) {
        const int row = doc_.ListRowOf(item);
        if (row < 0) return;
        doc_.rows[static_cast<std::size_t>(row)] = doc_.LineRow(item);
        for (int k = 0; k < 18; ++k)
            if (QStandardItem* cell = items_->item(row, k + 1)) cell->setText(ToQt(doc_.rows[static_cast<std::size_t>(row)].sub[k]));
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
    panelView_->userRoot = [] { return FormMenu() ? FormMenu()->UserRoot : std::string(); };
    panelView_->status = [this](const std::string& t) { SetStatus(t); };
    connect(btProperty_, &QToolButton::toggled, panelView_, &QWidget::setVisible);
    connect(checkTenkai_, &QCheckBox::toggled, this, [this](bool on) {
        doc_.tenkai = on;
        if (doc_.model.glCount > 0) RebuildList();
    });
    connect(editEntry_, &QLineEdit::textEdited, this, [this](const QString& t) { doc_.entryName = FromQt(t); });
    connect(editEntry_, &QLineEdit::returnPressed, this, [this] {
        std::string m;
        if (!doc_.EntryRead(doc_.glUser, doc_.entryName, m)) SetStatus(m);
        ShowDoc();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                doc_.SpList = cur.isValid() ? cur.row() : -1;
                if (cur.isValid() && cur.row() < static_cast<int>(doc_.rows.size())) {
                    doc_.SpPos = doc_.rows[cur.row()].item;
                    editValue_->setText(ToQt(doc_.model.arForm[doc_.SpPos][FM_VALUE]));
                }
            });
    Initial();
}

void TFormMake::Initial() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    TWinGeom g;
    doc_.LoadWindowSettings(r, doc_.glNumber, g);
    checkTenkai_->setChecked(doc_.tenkai);
    // Widths of 1 and 0 keep a column out of sight (the kind keyword, the
    // detail and bookkeeping columns).
    for (int c = 0; c < kListColumns; ++c) {
        list_->setColumnWidth(c, doc_.columnWidth[c]);
        list_->setColumnHidden(c, doc_.columnWidth[c] <= 1);
    }
}

void TFormMake::SetUser(const std::string& user) {
    doc_.glUser = user;
    doc_.status[0] = user;
    panels_[0]->setText(ToQt(user));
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
    if (!doc_.caption.empty()) {
        setWindowTitle(ToQt(doc_.caption));
        if (parentWidget()) parentWidget()->setWindowTitle(ToQt(doc_.caption));
    }
    panel_.ValuesToMirrors();
    panelView_->ModelToControls();
    ShowRows();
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
}

void TFormMake::SetStatus(const std::string& text) {
    doc_.status[1] = text;
    panels_[1]->setText(ToQt(text));
}

std::string TFormMake::StatusText() const { return FromQt(panels_[1]->text()); }

std::vector<int> TFormMake::SelectedRows() const {
    std::vector<int> out;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) out.push_back(i.row());
    return out;
}

bool TFormMake::EntrySave(std::string& message) {
    TSaveContext ctx;
    ctx.noConfirm = FormSetupWindow() && FormSetupWindow()->Model().CheckKakunin;
    ctx.confirm = [](const std::string& q) {
        return Dialogs().MessageBox(q, "確認", mbYesNo | mbIconQuestion) == idYes;
    };
    ctx.rireki = [](const std::string& u, const std::string& e) {
        if (FormMenu()) FormMenu()->RirekiSaveEntry(u, e);
    };
    const bool ok = doc_.EntrySave(ctx, message);
    panels_[0]->setText(ToQt(doc_.glUser));
    SetStatus(ok ? doc_.status[1] : message);
    return ok;
}

void TFormMake::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F8) {
        std::string m;
        EntrySave(m);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFormMake::closeEvent(QCloseEvent* e) {
    WriteLog(" CLOSE");
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    for (int c = 0; c < kListColumns; ++c)
        if ((c < 14 || c > 16) && !list_->isColumnHidden(c)) doc_.columnWidth[c] = list_->columnWidth(c);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    doc_.SetteiHozon(r, {frame->x(), frame->y(), frame->width(), frame->height()});
    WriteLog("▲ arFMAlive[" + std::to_string(doc_.glNumber) + "] : False");
    e->accept();
}
