/*
 * Puts the table editing buttons on the frame's item bar and runs the table dialog; both work on
 * whichever entry window is current. Structure buttons go through TableEdit, which changes model
 * and layout together, while alignment buttons go through the dialog's model, so bar and dialog
 * share one state. The dialog copies its model to the controls under loading_, and its handlers
 * write edits back as they are made. UpdateTableBar then brings the buttons in line; it looks them
 * up by name, so EnsureTbItem has to come first.
 */
#include "sitebuilder/designer/TableBar.h"

#include <QAction>
#include <QPointer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <string>

#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/NumConv.h"
#include "shared/core/ColorList.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/designer/FrameForms.h"
#include "sitebuilder/frame/EntryDesignerPort.h"

namespace {

// Handed to the model's colour clicks as a callback, so the model can ask for a colour without
// knowing the form; the colour travels through rgb.
bool ChooseColor(std::string& rgb) { return EnsureFormColor()->Run(rgb); }

// The range goes in before the value because QSpinBox clamps to the range it has at that moment:
// SpWidth starts at 200, and under the default 0 to 99 it would end up as 99.
QSpinBox* NewSpin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// Checkable, so clicked hands its slot the new pressed state, which the alignment handlers pass on
// as `down`.
QToolButton* NewToolButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(ToQt(text));
    b->setCheckable(true);
    return b;
}

// May be null; EnsureTbItem and UpdateTableBar both return then.
QToolBar* Bar() { return FrameServices().ItemToolBar(); }

// The table buttons by their object names, as EnsureTbItem made them on the
// frame's item bar (gone with the bar).
std::map<std::string, QPointer<QAction>>& BarActions() {
    // The bar owns the actions. A QPointer turns null when its action is deleted, so a stale entry
    // reads as missing and EnsureTbItem can replace it on a new bar.
    static std::map<std::string, QPointer<QAction>> actions;
    return actions;
}
// Null both for a name that was never added and for an action already deleted.
QAction* BarAction(const char* name) {
    const auto it = BarActions().find(name);
    return it == BarActions().end() ? nullptr : it->second.data();
}

// A table edit on the current window, then the list and the layout.
void TableEdit(const std::function<bool(TTableEdit&, std::string&)>& run) {
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    TDesignLayout& layout = w->LayoutTab()->Layout();
    TTableEdit edit(w->Model(), layout);
    edit.undo = &w->Doc();
    edit.log = WriteLog;
    std::string m;
    const bool ok = run(edit, m);
    // Notes are shown whether or not the edit succeeded, since a refused edit may have left some
    // as well.
    for (const std::string& n : edit.notes.lines) Dialogs().MessageBox(n, "確認", mbOK | mbIconWarning);
    // The new size is read back from the form's text fields into the layout. Text that is no
    // number keeps the old count: "5" gives 5 rows, while an empty field leaves SpTate as it was.
    if (ok) layout.SpTate() = StrToIntDef(w->Model().arForm[0][FM_GYOU], layout.SpTate());
    if (ok) layout.SpYoko() = StrToIntDef(w->Model().arForm[0][FM_RETSU], layout.SpYoko());
    // Runs after a failure too, so that the message in m still reaches the window.
    w->AfterEdit(m);
    // A joined or split cell shows its new spans (SetTDInfo).
    if (ok) ShowTDInfo();
}

// A frame alignment button for the cell: the dialog's button takes its
// state and the cell is written.
void CellAlign(bool vertical, int which, bool down) {
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    TDesignLayout& layout = w->LayoutTab()->Layout();
    // Horizontal presses stop for cell numbers below 4: 3 returns here, 4 goes on.
    if (!vertical && layout.GlGnum() < 4) return;
    TFormDesign* d = EnsureFormDesign();
    // The page holds the selected cell as it stands, whatever was pressed
    // or edited since the page was last loaded.
    if (!d->LoadCell()) return;
    TDesignModel& dm = d->Model();
    if (vertical)
        dm.VerticalClick(which, down);
    else
        dm.HorizontalClick(which, down);
    std::string notes;
    // armed is raised for this one write and put back afterwards, so the press leaves the dialog's
    // own state as it found it.
    const bool was = dm.armed;
    dm.armed = true;
    dm.KoushinTDInfo(w->Model(), layout.GlGnum(), notes);
    dm.armed = was;
    d->ModelToControls();
    w->AfterEdit("");
}

// The state SetTableButtons last set.
TTableButtons& TableButtons() {
    static TTableButtons b = [] {
        TTableButtons t;
        SetTableButtonState(t, true);
        return t;
    }();
    return b;
}

// Unlike CellAlign this needs no selected cell: AlignClick works on the entry's model directly,
// and the dialog's controls are refreshed to match.
void TableAlign(int which, bool down) {
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    TFormDesign* d = EnsureFormDesign();
    d->Model().AlignClick(w->Model(), which, down);
    d->ModelToControls();
    w->AfterEdit("");
}

}  // namespace

// Safe to call repeatedly: the buttons are added once per bar, and a later call returns while they
// still exist.
void EnsureTbItem() {
    // The frame's item tool bar takes the table buttons after its own.
    QToolBar* bar = Bar();
    // BtUndo stands for the whole set. It is added near the end, so finding it means the table
    // buttons before it are there.
    if (!bar || BarAction("BtUndo")) return;
    bar->addSeparator();
    // Adds one action and registers it under its object name, by which UpdateTableBar and
    // TriggerTableButton find it. `run` receives the checked state, which means something only for
    // checkable actions.
    auto add = [bar](const char* name, const char* hint, std::function<void(bool)> run, bool checkable = false) {
        QAction* a = bar->addAction(ToQt(hint));
        a->setObjectName(name);
        BarActions()[name] = a;
        a->setToolTip(ToQt(hint));
        a->setStatusTip(ToQt(hint));
        a->setCheckable(checkable);
        // triggered comes from a user's press or trigger(), not from setChecked, so UpdateTableBar
        // can set the states without running these handlers. With the bar as context the
        // connection ends when the bar is deleted.
        QObject::connect(a, &QAction::triggered, bar, std::move(run));
        return a;
    };
    add("BtTable", "テーブル詳細設定画面", [](bool) {
        TEntryView* w = CurrentEntryView();
        if (!w) return;
        TFormDesign* d = EnsureFormDesign();
        d->ShowTablePage();
        // exec blocks until the dialog closes; the window is refreshed here only when it was
        // accepted.
        if (d->exec() == QDialog::Accepted) w->AfterEdit("");
    });
    // In these UpdateTable calls the second argument is 1 to insert and 2 to delete, the third 1
    // for a row and 2 for a column: deleting a column is (true, 2, 2, m).
    add("BtGyouInsert", "行の追加（挿入）", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.UpdateTable(true, 1, 1, m); }); });
    add("BtRetsuInsert", "列の追加（挿入）", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.UpdateTable(true, 1, 2, m); }); });
    add("BtGyouSakujo", "行の削除", [](bool) {
        WriteLog("----------------- 行削除 ------------------");
        TableEdit([](TTableEdit& e, std::string& m) { return e.UpdateTable(true, 2, 1, m); });
    });
    add("BtRetsuSakujo", "列の削除", [](bool) {
        WriteLog("----------------- 列削除 ------------------");
        TableEdit([](TTableEdit& e, std::string& m) { return e.UpdateTable(true, 2, 2, m); });
    });
    // The first argument picks the direction: 1 goes with the hint for joining rows, 2 with the
    // one for joining columns.
    add("BtRetsuKet", "行の結合", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.KetsugouTable(1, true, m); }); });
    add("BtGyouKet", "列の結合", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.KetsugouTable(2, true, m); }); });
    add("BtGyouSep", "行の分割", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.GyouBunkatsu(m); }); });
    add("BtRetsuSep", "列の分割", [](bool) { TableEdit([](TTableEdit& e, std::string& m) { return e.RestuBunkatsu(m); }); });
    bar->addSeparator();
    // The button is itself the setting: the handler stores nothing and just has the window
    // refreshed, while FramesHideBorders reads the checked state.
    add("BtWakusen", "枠線を非表示", [](bool) {
        if (TEntryView* w = CurrentEntryView()) w->AfterEdit("");
    }, true);
    const char* vNames[3] = {"BtGrUp", "BtGrMiddle", "BtGrDown"};
    const char* vHints[3] = {"上寄せ（カラム）", "中央寄せ（カラム）", "下寄せ（カラム）"};
    const char* hNames[3] = {"BtGrHidari", "BtGrNaka", "BtGrMigi"};
    const char* hHints[3] = {"左寄せ（カラム）", "中央（カラム）", "右寄せ（カラム）"};
    // i is captured by value because the handler runs long after the loop; it becomes `which`, so
    // the order of the names must match the order the model expects.
    for (int i = 0; i < 3; ++i) add(vNames[i], vHints[i], [i](bool down) { CellAlign(true, i, down); }, true);
    for (int i = 0; i < 3; ++i) add(hNames[i], hHints[i], [i](bool down) { CellAlign(false, i, down); }, true);
    const char* aNames[3] = {"BtAlignLeft", "BtAlignCenter", "BtAlignRight"};
    const char* aHints[3] = {"全体を左寄せ", "全体を中央に", "全体を右寄せ"};
    for (int i = 0; i < 3; ++i) add(aNames[i], aHints[i], [i](bool down) { TableAlign(i, down); }, true);
    bar->addSeparator();
    add("BtUndo", "変更を元に戻します", [](bool) {
        if (TEntryView* w = CurrentEntryView()) w->UndoClick();
    });
    add("BtRedo", "元に戻した変更を取り消します", [](bool) {
        if (TEntryView* w = CurrentEntryView()) w->RedoClick();
    });
    // A change in the undo record refreshes the bar through this callback. It captures nothing, so
    // it holds no pointer to a window or action.
    ProgramRecover().changed = [] { UpdateTableBar(); };
    UpdateTableBar();
}

// Recomputes the buttons from the current window, the dialog's cell page and the shared button
// state. Call it after anything that changes one of these; it edits no entry.
void UpdateTableBar() {
    if (!Bar()) return;
    TEntryView* w = CurrentEntryView();
    const TEntryDoc* doc = w ? &w->Doc() : nullptr;
    // doc is null when no window is current, and the undo record is asked with that null.
    BarAction("BtUndo")->setEnabled(ProgramRecover().CanUndo(doc));
    BarAction("BtRedo")->setEnabled(ProgramRecover().CanRedo(doc));
    // SetButtonTableAlign.
    const std::string align = w ? w->Model().props.Value(3, "Align") : std::string();
    // The comparison is exact and in capitals. Any other value, or no window, leaves all three
    // unchecked.
    BarAction("BtAlignLeft")->setChecked(align == "LEFT");
    BarAction("BtAlignCenter")->setChecked(align == "CENTER");
    BarAction("BtAlignRight")->setChecked(align == "RIGHT");
    // The cell buttons follow the dialog's.
    if (TFormDesign* d = FindFormDesign()) {
        const TCellPage& c = d->Model().cell;
        BarAction("BtGrHidari")->setChecked(c.hidari);
        BarAction("BtGrNaka")->setChecked(c.naka);
        BarAction("BtGrMigi")->setChecked(c.migi);
        BarAction("BtGrUp")->setChecked(c.up);
        BarAction("BtGrMiddle")->setChecked(c.middle);
        BarAction("BtGrDown")->setChecked(c.down);
    }
    // Row and column delete only while no item stands in them.
    if (w) {
        TDesignLayout& l = w->LayoutTab()->Layout();
        int row = 0, column = 0;
        // Below cell 4 no position is looked up, and row and column go into the check as 0 and 0.
        if (l.GlGnum() >= 4) l.GetGyouRetsu(l.GlGnum(), row, column);
        bool rowFree = true, columnFree = true;
        GaitouItemExists(w->Model(), std::to_string(row), std::to_string(column), rowFree, columnFree);
        BarAction("BtGyouSakujo")->setEnabled(rowFree);
        BarAction("BtRetsuSakujo")->setEnabled(columnFree);
    }
    const TTableButtons& b = TableButtons();
    for (const char* name : {"BtGrHidari", "BtGrNaka", "BtGrMigi", "BtGrUp", "BtGrMiddle", "BtGrDown"})
        BarAction(name)->setEnabled(b.cellButtons);
    FrameServices().EnableColumnCopy(b.cellButtons);
    // Visibility is separate from the enabling above: a delete button can be visible yet disabled
    // because an item stands in its row or column.
    for (const char* name : {"BtGyouInsert", "BtGyouKet", "BtGyouSep", "BtRetsuInsert", "BtRetsuKet", "BtRetsuSep",
                             "BtGyouSakujo", "BtRetsuSakujo"})
        BarAction(name)->setVisible(b.structureButtons);
}

// False as well when the bar or its button doesn't exist, so borders count as shown then.
bool FramesHideBorders() {
    QAction* a = BarAction("BtWakusen");
    return a && a->isChecked();
}

// The state is stored before the refresh, because UpdateTableBar reads it from TableButtons.
void SetTableButtons(bool on) {
    SetTableButtonState(TableButtons(), on);
    UpdateTableBar();
}

// ---- The table dialog ----------------------------------------------------------------------

void TriggerTableButton(const char* name) {
    if (QAction* a = BarAction(name); a && a->isEnabled()) a->trigger();
}

// Gives the dialog only if there is one already, so the result has to be tested; EnsureFormDesign
// is the call that creates it.
TFormDesign* FindFormDesign() { return FindFrameForm<TFormDesign>(); }
TFormDesign* EnsureFormDesign() { return EnsureFrameForm<TFormDesign>(); }

// Builds the pages and then restores the saved settings. No entry is loaded here: ShowTablePage,
// ShowCellPage or WindowChanged does that later.
TFormDesign::TFormDesign(QWidget* parent) : QDialog(parent) {
    setObjectName("FormDesign");
    setWindowTitle(ToQt("テーブル詳細 条件設定"));
    model_.log = WriteLog;
    auto* box = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageDesign");
    box->addWidget(pages_, 1);
    // The order fixes the page numbers used below: 0 is the table, 1 the cell, 2 the hidden detail
    // page.
    pages_->addTab(BuildTablePage(), ToQt("表全体に関する指定"));
    pages_->addTab(BuildCellPage(), ToQt("個々の設定"));
    pages_->addTab(BuildDetailPage(), ToQt("Table詳細"));
    // Hidden, not left out: its controls still hold values that CellChanged and DetailChanged
    // read.
    pages_->setTabVisible(2, false);
    box->addLayout(BuildButtons());

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // The present position serves as the default, so without saved values the dialog stays where
    // it is.
    move(r.ReadInteger("Window", "fmPopDesign.Left", x()), r.ReadInteger("Window", "fmPopDesign.Top", y()));
    // Only 1 checks the box; the default 7 leaves it clear. It comes after the pages because
    // BuildDetailPage creates the box, and its handler finds the dialog not yet visible and so
    // refreshes no window.
    checkMishiyou_->setChecked(r.ReadInteger("Setting", "fmPopDesign.mishiyou", 7) == 1);
}

// The page is made without a parent; addTab takes it over.
QWidget* TFormDesign::BuildTablePage() {
    auto* whole = new QWidget;
    whole->setObjectName("TabTable");
    auto* wf = new QFormLayout(whole);
    BuildTableSize(whole, wf);
    BuildTableBorder(whole, wf);
    BuildTableExtent(whole, wf);
    BuildTableBackground(whole, wf);
    BuildTableResets(whole, wf);
    return whole;
}

void TFormDesign::BuildTableSize(QWidget* whole, QFormLayout* wf) {
    spTate_ = NewSpin(whole, "SpTate", 0, 20, 4);
    spYoko_ = NewSpin(whole, "SpYoko", 0, 20, 2);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(ToQt("縦"), whole));
    size->addWidget(spTate_);
    size->addWidget(new QLabel(ToQt("行　横"), whole));
    size->addWidget(spYoko_);
    size->addWidget(new QLabel(ToQt("列"), whole));
    wf->addRow(size);
    auto* align = new QHBoxLayout;
    btLeft_ = NewToolButton(whole, "BtLeft", "左");
    btCenter_ = NewToolButton(whole, "BtCenter", "中央");
    btRight_ = NewToolButton(whole, "BtRight", "右");
    QToolButton* aligns[3] = {btLeft_, btCenter_, btRight_};
    for (int i = 0; i < 3; ++i) {
        align->addWidget(aligns[i]);
        // The model settles how the three buttons stand after a press, so they are reloaded from
        // it before the bar is updated.
        connect(aligns[i], &QToolButton::clicked, this, [this, i](bool down) {
            if (loading_ || !CurrentEntryView()) return;
            model_.AlignClick(CurrentEntryView()->Model(), i, down);
            ModelToControls();
            UpdateTableBar();
        });
    }
    wf->addRow(ToQt("配置"), align);
}

void TFormDesign::BuildTableBorder(QWidget* whole, QFormLayout* wf) {
    spBorder_ = NewSpin(whole, "SpBorder", 0, 20, 1);
    wf->addRow(ToQt("幅"), spBorder_);
    // valueChanged also fires when ModelToControls sets the box. The loading_ test keeps such a
    // load from being written back as if the user had edited it.
    connect(spBorder_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!loading_ && CurrentEntryView()) model_.BorderChange(CurrentEntryView()->Model(), v);
    });
    comboBorderColor_ = new QComboBox(whole);
    comboBorderColor_->setObjectName("ComboBorderColor");
    comboBorderColor_->setEditable(true);
    auto* borderColor = new QPushButton(ToQt("色"), whole);
    borderColor->setObjectName("BtBorderColor");
    auto* bc = new QHBoxLayout;
    bc->addWidget(comboBorderColor_, 1);
    bc->addWidget(borderColor);
    wf->addRow(ToQt("枠線の色"), bc);
    // Fires for each typed character, for a choice from the list and for setEditText alike;
    // loading_ filters out the last.
    connect(comboBorderColor_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!loading_ && CurrentEntryView()) model_.BorderColorChange(CurrentEntryView()->Model(), FromQt(t));
    });
    connect(borderColor, &QPushButton::clicked, this, [this] {
        // With no window or a false result nothing is reloaded, so the box keeps its text.
        if (!CurrentEntryView() || !model_.BorderColorClick(CurrentEntryView()->Model(), ChooseColor)) return;
        ModelToControls();
    });
    // The spacings between cell and frame ("CellPadding") and between
    // cells ("CellSpacing").
    auto spacing = [whole](const char* name) {
        auto* c = new QComboBox(whole);
        c->setObjectName(name);
        c->setEditable(true);
        // 0 to 5 are only suggestions. The box is editable and the text itself goes to the model,
        // so other entries get there too.
        for (int i = 0; i <= 5; ++i) c->addItem(QString::number(i));
        return c;
    };
    comboCellBorder_ = spacing("ComboCellBorder");
    comboCell_ = spacing("ComboCell");
    wf->addRow(ToQt("セルと枠線の間隔"), comboCellBorder_);
    wf->addRow(ToQt("セルとセルの間隔"), comboCell_);
    connect(comboCellBorder_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!loading_ && CurrentEntryView()) model_.CellPaddingChange(CurrentEntryView()->Model(), FromQt(t));
    });
    connect(comboCell_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!loading_ && CurrentEntryView()) model_.CellSpacingChange(CurrentEntryView()->Model(), FromQt(t));
    });
}

void TFormDesign::BuildTableExtent(QWidget* whole, QFormLayout* wf) {
    checkSize_ = new QCheckBox(ToQt("サイズを指定する"), whole);
    checkSize_->setObjectName("CheckSize");
    wf->addRow(checkSize_);
    spWidth_ = NewSpin(whole, "SpWidth", 0, 600, 200);
    spHeight_ = NewSpin(whole, "SpHeight", 0, 600, 150);
    wf->addRow(ToQt("横幅"), spWidth_);
    wf->addRow(ToQt("高さ"), spHeight_);
    // Not guarded by loading_, on purpose for loading: ModelToControls relies on it to enable or
    // grey the two size boxes, and the value stored is the one just read.
    connect(checkSize_, &QCheckBox::toggled, this, [this](bool on) {
        model_.table.checkSize = on;
        spWidth_->setEnabled(on);
        spHeight_->setEnabled(on);
    });
    connect(spWidth_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!loading_ && CurrentEntryView()) model_.WidthChange(CurrentEntryView()->Model(), v);
    });
    connect(spHeight_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (!loading_ && CurrentEntryView()) model_.HeightChange(CurrentEntryView()->Model(), v);
    });
}

void TFormDesign::BuildTableBackground(QWidget* whole, QFormLayout* wf) {
    comboBGColor_ = new QComboBox(whole);
    comboBGColor_->setObjectName("ComboBGColor");
    comboBGColor_->setEditable(true);
    auto* bgColor = new QPushButton(ToQt("色"), whole);
    bgColor->setObjectName("BtBGColor");
    bgColor->setToolTip(ToQt("表全体の背景色の指定"));
    auto* bg = new QHBoxLayout;
    bg->addWidget(comboBGColor_, 1);
    bg->addWidget(bgColor);
    wf->addRow(ToQt("背景"), bg);
    connect(bgColor, &QPushButton::clicked, this, [this] {
        if (!CurrentEntryView() || !model_.BGColorClick(CurrentEntryView()->Model(), ChooseColor)) return;
        ModelToControls();
    });
    // activated comes from a user's choice and not from setEditText, unlike the text signal used
    // for the border colour.
    connect(comboBGColor_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!loading_ && CurrentEntryView()) model_.BGColorSelect(CurrentEntryView()->Model(), FromQt(comboBGColor_->currentText()));
    });
    editGazou_ = new QLineEdit(whole);
    editGazou_->setObjectName("EditGazou");
    auto* gazou = new QPushButton(ToQt("画像"), whole);
    gazou->setObjectName("BtGazou");
    gazou->setToolTip(ToQt("表の背景に使用する画像を指定"));
    auto* gz = new QHBoxLayout;
    gz->addWidget(editGazou_);
    gz->addWidget(gazou);
    wf->addRow(gz);
    // textEdited is sent only for the user's own edits, so setText in ModelToControls doesn't come
    // back here and no loading_ test is needed.
    connect(editGazou_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (CurrentEntryView()) model_.GazouChange(CurrentEntryView()->Model(), FromQt(t));
    });
    connect(gazou, &QPushButton::clicked, this, [this] {
        TEntryView* w = CurrentEntryView();
        if (!w) return;
        const std::string dir = w->LayoutTab()->Layout().In().imageDir;
        std::string file;
        // The chooser starts in the layout's image folder; cancelling it leaves the background as
        // it was.
        if (!Dialogs().OpenFileName("画像", dir,
                                    "JPEG イメージファイル (*.jpg);;JPEG イメージファイル (*.jpeg);;GIF イメージファイル(*.gif)",
                                    file))
            return;
        model_.GazouChange(w->Model(), file);
        ModelToControls();
    });
}

void TFormDesign::BuildTableResets(QWidget* whole, QFormLayout* wf) {
    auto* resets = new QHBoxLayout;
    auto* reset = new QPushButton(ToQt("表の全指定消去"), whole);
    reset->setObjectName("BtReset");
    reset->setToolTip(ToQt("表に関する全ての指定を取り消す"));
    auto* clearSize = new QPushButton(ToQt("サイズ指定全消去"), whole);
    clearSize->setObjectName("BtClearSize");
    clearSize->setToolTip(ToQt("表のサイズ指定を全て消去します"));
    auto* sizeAll = new QPushButton(ToQt("サイズ全指定"), whole);
    sizeAll->setObjectName("BtSizeAll");
    resets->addWidget(reset);
    resets->addWidget(clearSize);
    resets->addWidget(sizeAll);
    wf->addRow(resets);
    connect(reset, &QPushButton::clicked, this, [] {
        if (CurrentEntryView()) CurrentEntryView()->LayoutTab()->Layout().ResetMember();
    });
    connect(clearSize, &QPushButton::clicked, this, [this] {
        if (CurrentEntryView()) model_.ClearAllTableSizeShitei(CurrentEntryView()->Model());
    });
    connect(sizeAll, &QPushButton::clicked, this, [this] {
        if (!CurrentEntryView()) return;
        // SizeAll changes the model only, so the controls are reloaded before the status reports
        // that it is done.
        model_.SizeAll(CurrentEntryView()->Model());
        ModelToControls();
        CurrentEntryView()->SetStatus("サイズ指定完了");
    });
}

QWidget* TFormDesign::BuildCellPage() {
    auto* cellPage = new QWidget;
    cellPage->setObjectName("TabCell");
    auto* cf = new QFormLayout(cellPage);
    radioTD_ = new QComboBox(cellPage);
    radioTD_->setObjectName("RadioTD");
    // The index is the stored value: radioTD 0 is "見出し" and 1 is "通常", so the order must stay.
    radioTD_->addItems({ToQt("見出し"), ToQt("通常")});
    cf->addRow(radioTD_);
    spRowSpan_ = NewSpin(cellPage, "SpRowSpan", 0, 20, 1);
    spColSpan_ = NewSpin(cellPage, "SpColSpan", 0, 20, 1);
    cf->addRow(ToQt("縦に結合"), spRowSpan_);
    cf->addRow(ToQt("横に結合"), spColSpan_);
    checkSizeShitei_ = new QCheckBox(ToQt("サイズ指定を行う"), cellPage);
    checkSizeShitei_->setObjectName("CheckSizeShitei");
    cf->addRow(checkSizeShitei_);
    spHaba_ = NewSpin(cellPage, "SpHaba", 0, 2000, 0);
    spTakasa_ = NewSpin(cellPage, "SpTakasa", 0, 2000, 0);
    cf->addRow(ToQt("横幅"), spHaba_);
    cf->addRow(ToQt("高さ"), spTakasa_);
    const char* hn[3] = {"BtHidari", "BtNaka", "BtMigi"};
    const char* ht[3] = {"左", "中", "右"};
    const char* vn[3] = {"BtUp", "BtMiddle", "BtDown"};
    const char* vt[3] = {"上", "中", "下"};
    auto* hrow = new QHBoxLayout;
    auto* vrow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        btH_[i] = NewToolButton(cellPage, hn[i], ht[i]);
        btV_[i] = NewToolButton(cellPage, vn[i], vt[i]);
        hrow->addWidget(btH_[i]);
        vrow->addWidget(btV_[i]);
        // The press must reach the model first: CellChanged copies the other controls but not the
        // alignment buttons, and then writes the cell.
        connect(btH_[i], &QToolButton::clicked, this, [this, i](bool d) {
            model_.HorizontalClick(i, d);
            CellChanged();
        });
        connect(btV_[i], &QToolButton::clicked, this, [this, i](bool d) {
            model_.VerticalClick(i, d);
            CellChanged();
        });
    }
    cf->addRow(ToQt("横位置"), hrow);
    cf->addRow(ToQt("縦位置"), vrow);
    checkNoWrap_ = new QCheckBox(ToQt("改行禁止"), cellPage);
    checkNoWrap_->setObjectName("CheckNoWrap");
    cf->addRow(checkNoWrap_);
    comboColor_ = new QComboBox(cellPage);
    comboColor_->setObjectName("ComboColor");
    comboColor_->setEditable(true);
    auto* cellColor = new QPushButton(ToQt("背景色(&L)"), cellPage);
    cellColor->setObjectName("BtCellColor");
    cf->addRow(cellColor, comboColor_);
    connect(cellColor, &QPushButton::clicked, this, [this] {
        TEntryView* w = CurrentEntryView();
        // The colour goes straight to the selected cell. Afterwards the controls are reloaded and
        // the layout is built again to show it.
        if (!w || !model_.CellColorClick(w->Model(), w->LayoutTab()->Layout().GlGnum(), ChooseColor)) return;
        ModelToControls();
        w->LayoutTab()->Designlayout();
    });
    editBackGround_ = new QLineEdit(cellPage);
    editBackGround_->setObjectName("EditBackGround");
    cf->addRow(ToQt("背景画像"), editBackGround_);
    // This box has no signal of its own; its text is taken along whenever CellChanged runs for
    // another control or for "完了(&C)".
    editMember_ = new QLineEdit(cellPage);
    editMember_->setObjectName("EditMember");
    cf->addRow(ToQt("所属ｱｲﾃﾑ"), editMember_);
    // One handler serves all these controls, since CellChanged reads the whole page anew instead
    // of the single changed value.
    for (QSpinBox* s : {spRowSpan_, spColSpan_, spHaba_, spTakasa_})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this] { CellChanged(); });
    for (QCheckBox* c : {checkSizeShitei_, checkNoWrap_}) connect(c, &QCheckBox::toggled, this, [this] { CellChanged(); });
    connect(radioTD_, qOverload<int>(&QComboBox::activated), this, [this] { CellChanged(); });
    connect(comboColor_, qOverload<int>(&QComboBox::activated), this, [this] { CellChanged(); });
    connect(editBackGround_, &QLineEdit::textEdited, this, [this] { CellChanged(); });
    return cellPage;
}

// The hidden page "Table詳細".
QWidget* TFormDesign::BuildDetailPage() {
    auto* detail = new QWidget;
    detail->setObjectName("TabDetail");
    auto* df = new QFormLayout(detail);
    auto* grid = new QCheckBox(ToQt("使う"), detail);
    grid->setObjectName("CheckGrid");
    auto* spGrid = NewSpin(detail, "SpGrid", 1, 100, 10);
    df->addRow(grid, spGrid);
    spTblNum_ = NewSpin(detail, "SpTblNum", 0, 99, 1);
    // Display only: ModelToControls fills it from the cell's group, and CellChanged doesn't read
    // it back.
    spGroup_ = NewSpin(detail, "SpGroup", -10, kTDParmCount, 0);
    spGroup_->setReadOnly(true);
    spGyou_ = NewSpin(detail, "SpGyou", 0, 99, 1);
    spRetsu_ = NewSpin(detail, "SpRetsu", 0, 99, 1);
    df->addRow(ToQt("テーブル番号"), spTblNum_);
    df->addRow(ToQt("Group"), spGroup_);
    df->addRow(ToQt("行"), spGyou_);
    df->addRow(ToQt("列"), spRetsu_);
    // These belong to the cell although they sit on the detail page, so they go through
    // CellChanged and not DetailChanged.
    for (QSpinBox* s : {spTblNum_, spGyou_, spRetsu_})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this] { CellChanged(); });
    // A default-made page supplies the starting values, so the boxes agree with a fresh model
    // before anything is loaded.
    const TDetailPage d;
    spMemoDefX_ = NewSpin(detail, "SpMemoDefX", 0, 300, d.memoDefX);
    spMemoDefY_ = NewSpin(detail, "SpMemoDefY", 0, 200, d.memoDefY);
    spHei_ = NewSpin(detail, "SpHei", 1, 999, d.hei);
    spMemoLen_ = NewSpin(detail, "SpMemoLen", 1, 999, d.memoLen);
    auto* memo = new QHBoxLayout;
    for (QSpinBox* s : {spMemoDefX_, spMemoDefY_, spHei_, spMemoLen_}) memo->addWidget(s);
    df->addRow(ToQt("Default(X,Y)"), memo);
    spMargin_ = NewSpin(detail, "SpMargin", 0, 999, d.margin);
    spSize_ = NewSpin(detail, "SpSize", 0, 999, d.size);
    spBase_ = NewSpin(detail, "SpBase", 0, 999, d.base);
    spVal_ = NewSpin(detail, "SpVal", 0, 999, d.val);
    spRHei_ = NewSpin(detail, "SpRHei", 0, 999, d.rHei);
    spTop_ = NewSpin(detail, "SpTop", 0, 999, d.top);
    auto* radio = new QHBoxLayout;
    for (QSpinBox* s : {spMargin_, spSize_, spBase_, spVal_, spRHei_, spTop_}) radio->addWidget(s);
    df->addRow(ToQt("Radio"), radio);
    for (QSpinBox* s : {spMemoDefX_, spMemoDefY_, spHei_, spMemoLen_, spMargin_, spSize_, spBase_, spVal_, spRHei_,
                        spTop_})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this] { DetailChanged(); });
    checkMishiyou_ = new QCheckBox(ToQt("未使用の行列は表示しない"), detail);
    checkMishiyou_->setObjectName("CheckMishiyou");
    auto* caption = new QCheckBox(ToQt("Groupキャプションを表示する"), detail);
    caption->setObjectName("CheckDispCaption");
    df->addRow(checkMishiyou_);
    df->addRow(caption);
    connect(grid, &QCheckBox::toggled, this, [this](bool on) { model_.detail.checkGrid = on; });
    connect(spGrid, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { model_.detail.spGrid = v; });
    connect(caption, &QCheckBox::toggled, this, [this](bool on) {
        model_.detail.dispCaption = on;
        if (TEntryView* w = CurrentEntryView()) w->AfterEdit("");
    });
    connect(checkMishiyou_, &QCheckBox::toggled, this, [this](bool on) {
        model_.detail.mishiyou = on;
        // The visibility test keeps the constructor's restoring of the box from refreshing a
        // window.
        if (isVisible() && CurrentEntryView()) CurrentEntryView()->AfterEdit("");
    });
    return detail;
}

QHBoxLayout* TFormDesign::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(ToQt("完了(&C)"), this);
    ok->setObjectName("BtKanryou");
    ok->setToolTip(ToQt("画面を閉じて表を再表示"));
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ(&X)"), this);
    cancel->setObjectName("BtCancel");
    cancel->setToolTip(ToQt("画面を閉じる"));
    // The hidden "完了(&J)": the cell page applied, the layout again, closed.
    auto* apply = new QPushButton(ToQt("完了(&J)"), this);
    apply->setObjectName("BtKanryouJ");
    apply->hide();
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    connect(ok, &QPushButton::clicked, this, &TFormDesign::BtKanryouClick);
    connect(apply, &QPushButton::clicked, this, [this] {
        // armed is raised before the write, as in BtKanryouClick, since WindowChanged may have
        // left it off.
        model_.armed = true;
        CellChanged();
        if (TEntryView* w = CurrentEntryView()) w->AfterEdit("");
        close();
    });
    // Only closes the dialog. The page handlers have written to the entry's model by then, and
    // nothing is taken back here.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

// Loads all pages from the model in one go. loading_ stays true throughout so the change handlers
// ignore the signals this causes; it must be cleared at the end, or later edits by the user would
// be ignored too.
void TFormDesign::ModelToControls() {
    loading_ = true;
    const TTablePage& t = model_.table;
    spTate_->setValue(t.spTate);
    spYoko_->setValue(t.spYoko);
    btLeft_->setChecked(t.btLeft);
    btCenter_->setChecked(t.btCenter);
    btRight_->setChecked(t.btRight);
    // A value outside a box's range is shown clamped: a border of 25 appears as 20, and loading_
    // keeps that 20 from being sent to BorderChange.
    spBorder_->setValue(t.spBorder);
    checkSize_->setChecked(t.checkSize);
    spWidth_->setValue(t.spWidth);
    spHeight_->setValue(t.spHeight);
    editGazou_->setText(ToQt(t.gazou));
    const TCellPage& c = model_.cell;
    radioTD_->setCurrentIndex(c.radioTD);
    spRowSpan_->setValue(c.rowSpan);
    spColSpan_->setValue(c.colSpan);
    checkSizeShitei_->setChecked(c.sizeShitei);
    spHaba_->setValue(c.haba);
    spTakasa_->setValue(c.takasa);
    const bool h[3] = {c.hidari, c.naka, c.migi};
    const bool v[3] = {c.up, c.middle, c.down};
    for (int i = 0; i < 3; ++i) btH_[i]->setChecked(h[i]), btV_[i]->setChecked(v[i]);
    checkNoWrap_->setChecked(c.noWrap);
    editBackGround_->setText(ToQt(c.backGround));
    editMember_->setText(ToQt(c.member));
    spGroup_->setValue(c.group);
    spGyou_->setValue(c.gyou);
    spRetsu_->setValue(c.retsu);
    spTblNum_->setValue(c.tblNum);
    const TDetailPage& d = model_.detail;
    spMemoDefX_->setValue(d.memoDefX);
    spMemoDefY_->setValue(d.memoDefY);
    spHei_->setValue(d.hei);
    spMemoLen_->setValue(d.memoLen);
    spMargin_->setValue(d.margin);
    spSize_->setValue(d.size);
    spBase_->setValue(d.base);
    spVal_->setValue(d.val);
    spRHei_->setValue(d.rHei);
    spTop_->setValue(d.top);
    QStringList colors;
    for (const std::string& s : model_.colorItems) colors << ToQt(s);
    for (QComboBox* box : {comboBGColor_, comboBorderColor_, comboColor_}) {
        if (box->count() != colors.size()) {
            box->clear();
            box->addItems(colors);
        }
    }
    // The edit texts come after the lists because clear and addItems change the text of an
    // editable box; set earlier, they would be lost on a refill.
    comboBGColor_->setEditText(ToQt(t.bgColor));
    comboBorderColor_->setEditText(ToQt(t.borderColor));
    comboCellBorder_->setEditText(ToQt(t.cellPadding));
    comboCell_->setEditText(ToQt(t.cellSpacing));
    comboColor_->setEditText(ToQt(c.color));
    loading_ = false;
}

// Prepares the table page without opening the dialog. Hiding tab 1 also tells WindowChanged and
// BtKanryouClick that no cell is being edited.
void TFormDesign::ShowTablePage() {
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    model_.PropertyToTable(w->Model());
    // The row and column counts are taken from the layout after PropertyToTable, so the layout's
    // figures are the ones shown.
    model_.table.spTate = w->LayoutTab()->Layout().SpTate();
    model_.table.spYoko = w->LayoutTab()->Layout().SpYoko();
    pages_->setTabVisible(0, true);
    pages_->setTabVisible(1, false);
    pages_->setCurrentIndex(0);
    ModelToControls();
}

// The cell is loaded first: if there is none to load, the tabs stay as they were.
void TFormDesign::ShowCellPage() {
    if (!LoadCell()) return;
    pages_->setTabVisible(0, false);
    pages_->setTabVisible(1, true);
    pages_->setCurrentIndex(1);
}

// Fills the cell page, the controls and the bar from the selected cell. Returns false and changes
// nothing when no window is current or the selection is no valid cell, so callers must test it
// before writing the page back.
bool TFormDesign::LoadCell() {
    TEntryView* w = CurrentEntryView();
    if (!w) return false;
    TDesignLayout& l = w->LayoutTab()->Layout();
    const int g = l.GlGnum();
    // Guards the index into arTDParm below: with 30 entries, 0 to 29 pass while -1 and 30 return
    // false.
    if (g < 0 || g >= static_cast<int>(w->Model().arTDParm.size())) return false;
    int row = 0, column = 0;
    l.GetGyouRetsu(g, row, column);
    int width = 0, height = 0;
    // The size comes from the panel as last laid out; a cell without a panel keeps 0 by 0.
    for (const TCellPanel& p : l.Result().cells)
        if (p.cell == g) width = p.rect.width, height = p.rect.height;
    WriteLog(" gnum:" + std::to_string(g) + " 行:" + std::to_string(row) + " 列:" + std::to_string(column));
    // armed is off while SetTDInfo fills the page and on again once the page matches the selected
    // cell.
    model_.armed = false;
    model_.SetTDInfo(g, std::to_string(row), std::to_string(column), w->Model().arTDParm[static_cast<std::size_t>(g)],
                     width, height);
    model_.armed = true;
    ModelToControls();
    UpdateTableBar();
    return true;
}

// Returns before EnsureFormDesign when the entry has no items counted, so the dialog isn't created
// for nothing.
void ShowTDInfo() {
    TEntryView* w = CurrentEntryView();
    if (!w || w->Model().glCount < 1) return;
    EnsureFormDesign()->LoadCell();
}

// Call when another entry window becomes current: the open page is reloaded so that later edits
// don't carry the previous window's values into this one.
void TFormDesign::WindowChanged() {
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    model_.PropertyToTable(w->Model());
    model_.table.spTate = w->LayoutTab()->Layout().SpTate();
    model_.table.spYoko = w->LayoutTab()->Layout().SpYoko();
    if (pages_->isTabVisible(1)) {
        const int g = w->LayoutTab()->Layout().GlGnum();
        if (g >= 0 && g < static_cast<int>(w->Model().arTDParm.size())) {
            // ShowCellPage reloads all controls, the table fields set above included, so the call
            // at the end isn't needed on this path.
            ShowCellPage();
            return;
        }
        // The page still holds a cell that this window doesn't have, so it is disarmed.
        model_.armed = false;
    }
    ModelToControls();
}

// Reads the cell controls into the model, writes them to the selected cell and brings layout and
// bar up to date. The target is the layout's present selection, so the page must have been loaded
// for that cell.
void TFormDesign::CellChanged() {
    if (loading_) return;
    TEntryView* w = CurrentEntryView();
    if (!w) return;
    TCellPage& c = model_.cell;
    c.radioTD = radioTD_->currentIndex();
    c.rowSpan = spRowSpan_->value();
    c.colSpan = spColSpan_->value();
    c.sizeShitei = checkSizeShitei_->isChecked();
    c.haba = spHaba_->value();
    c.takasa = spTakasa_->value();
    c.noWrap = checkNoWrap_->isChecked();
    c.color = FromQt(comboColor_->currentText());
    c.backGround = FromQt(editBackGround_->text());
    c.member = FromQt(editMember_->text());
    c.tblNum = spTblNum_->value();
    c.gyou = spGyou_->value();
    c.retsu = spRetsu_->value();
    std::string notes;
    TDesignLayout& l = w->LayoutTab()->Layout();
    // The result tells whether the table has to be sized anew, which decides between the full
    // layout and the lighter refresh below.
    const bool resized = model_.KoushinTDInfo(w->Model(), l.GlGnum(), notes);
    if (!notes.empty()) Dialogs().MessageBox(notes, "確認", mbOK | mbIconWarning);
    // The layout shows the cell as written: a new fixed size re-sizes the
    // table; otherwise the cell's items are arranged again in its colour.
    if (resized) {
        l.ChangeTableSize(l.GlGnum());
        w->LayoutTab()->Designlayout();
    } else {
        l.RefreshCell(l.GlGnum());
        w->LayoutTab()->ShowResult();
    }
    UpdateTableBar();
}

// Keeps the model in step with the detail boxes. It touches neither the entry nor the layout, so
// nothing is redrawn here.
void TFormDesign::DetailChanged() {
    if (loading_) return;
    TDetailPage& d = model_.detail;
    d.memoDefX = spMemoDefX_->value();
    d.memoDefY = spMemoDefY_->value();
    d.hei = spHei_->value();
    d.memoLen = spMemoLen_->value();
    d.margin = spMargin_->value();
    d.size = spSize_->value();
    d.base = spBase_->value();
    d.val = spVal_->value();
    d.rHei = spRHei_->value();
    d.top = spTop_->value();
}

// Takes the colour list into the model and refills the three colour boxes through ModelToControls,
// which also restores their texts.
void TFormDesign::SetComobBGColor(const TColorList& colors) {
    model_.SetComobBGColor(colors);
    ModelToControls();
}

void TFormDesign::BtKanryouClick() {
    if (pages_->isTabVisible(1)) {
        // Writes the cell once more before closing, which also picks up the text of editMember_, a
        // box without a signal.
        model_.armed = true;
        CellChanged();
    }
    if (TEntryView* w = CurrentEntryView()) w->AfterEdit("");
    // Under exec the dialog is modal and accept gives BtTable its Accepted result; shown
    // non-modally, it is merely closed.
    if (isModal())
        accept();
    else
        close();
}

void TFormDesign::closeEvent(QCloseEvent* e) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteInteger("Window", "fmPopDesign.Left", x());
    r.WriteInteger("Window", "fmPopDesign.Top", y());
    r.WriteInteger("Window", "fmPopDesign.Width", width());
    r.WriteInteger("Window", "fmPopDesign.Height", height());
    // Stored as 1 for on and 7 for off, the same coding the constructor tests for.
    r.WriteInteger("Setting", "fmPopDesign.Mishiyou", model_.detail.mishiyou ? 1 : 7);
    QDialog::closeEvent(e);
}
