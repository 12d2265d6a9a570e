/*
 * Turns mouse and drag events on the layout page into edits of the entry: it selects, moves,
 * resizes, copies, recolours and deletes controls and table cells. After each rebuild of the view,
 * Bind puts an event filter on the page's widgets, and the filter finds the control or panel
 * behind an event and passes it to the item, cell or data-list handlers. A press records what was
 * grabbed, moves shift or resize the widget at once, and the release commits the change. Changes
 * to the structure end in a delayed re-layout that deletes these widgets, so handlers keep no
 * widget pointer beyond it. Part of the press state is shared through SharedMouseState, the rest
 * belongs to one window.
 */
#include "sitebuilder/designer/FwMouse.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"
#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/LogCommon.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwProperty.h"
#include "sitebuilder/designer/PopZokusei.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/ItemEditor.h"

namespace {

// The designer's kind index of a kind keyword, -1 for none.
int KindIndexOf(const std::string& kind) { return DesignerIndexOf(KindOf(kind)); }

// The designer's kind index of a design control's kind code (its item's
// kind code); -1 for a cell or panel, and for Option, which has no control.
int PressedKindOf(int kind) { return kind == KIND_OPTION ? -1 : DesignerIndexOf(static_cast<TItemKind>(kind)); }

// The group of a fixed panel by its name; -1 for none.
int FixedGroup(const QObject* o) {
    // Groups 0 to 2 are treated as cells by TargetOf. Group 3 is kept apart there: it gets its
    // number but not the cell kind, so a press on it selects no cell.
    const QString n = o->objectName();
    if (n == "PanelSide") return 0;
    if (n == "PanelTitle") return 1;
    if (n == "PanelLast") return 2;
    if (n == "PanelTarget") return 3;
    return -1;
}

// The base panel has no group number, so it is told apart by its object name.
bool IsBasePanel(const QObject* o) { return o->objectName() == "PanelBase"; }

// For a placed picture only the presence of this property counts; the event filter does not read
// its value.
constexpr const char* kPropPicture = "kelThumb";
// Holds the index of a data-list edit in dataList_.boxes, which is how an event finds its box
// again.
constexpr const char* kPropDataBox = "kelDataBox";
// The tab number under which the data list's colours are read from and written to the model's
// properties.
constexpr int kTableTab = 3;

}  // namespace

// One buffer for the whole program, made on the first call, so a font copied in one window can be
// pasted in another. Pressing a cell releases its button.
TFontCopy& FontCopyBuffer() {
    static TFontCopy copy;
    return copy;
}

// Shared in the same way for columns. CellPress pastes from it, and only into cells numbered 4 or
// higher.
TColumnCopy& ColumnCopyBuffer() {
    static TColumnCopy copy;
    return copy;
}

// The model is built from the window's document and layout tab, so both must exist before this
// object is made. The window is the parent and deletes it.
TLayoutMouse::TLayoutMouse(TEntryView& w)
    : QObject(&w), w_(w), model_(w.Doc().Model(), w.LayoutTab()->Layout(), SharedMouseState()) {
    model_.log = WriteLog;
    model_.undo = &w.Doc();
    // The double-click detector reads its time from this clock, which therefore has to run before
    // the first release comes in.
    clock_.start();
    double_.now = [this] { return clock_.elapsed(); };
    // Ends a waiting first click when no second one follows in time. ItemRelease starts it.
    timerDoubleOff_ = new QTimer(this);
    timerDoubleOff_->setObjectName("TimerDoubleOff");
    timerDoubleOff_->setSingleShot(true);
    timerDoubleOff_->setInterval(static_cast<int>(TDoubleClick::kTimeoutMs));
    connect(timerDoubleOff_, &QTimer::timeout, this, [this] { double_.TimerFired(); });
    BuildMenus();
    // A rebuild deletes the old widgets and their event filters with them, so the new ones have to
    // be bound each time. The tab has a single callback of this kind: assigning another one here
    // would cut the mouse off.
    w.LayoutTab()->rebuilt = [this] { Bind(); };
    // The item list's "非表示" (CkHihyoujiClick).
    if (QMenu* pop = w.ListPopup()) {
        QAction* hide = hide_ = pop->addAction(ToQt("非表示"));
        hide->setObjectName("CkHihyouji");
        hide->setCheckable(true);
        // The triggered signal comes from the user's choice and not from setChecked, so setting
        // the tick from code hides nothing.
        connect(hide, &QAction::triggered, this, [this](bool on) {
            TEntryDoc& d = w_.Doc();
            std::vector<int> items;
            // Selected rows are list positions, not item numbers. Each is translated through the
            // document's rows, and a row outside them is skipped.
            for (int row : w_.SelectedRows())
                if (row >= 0 && row < static_cast<int>(d.Rows().size())) items.push_back(d.Rows()[static_cast<std::size_t>(row)].item);
            // Leaving before the snapshot keeps a click without a selection from recording a state
            // in which nothing changed.
            if (items.empty()) return;
            d.Snapshot(1, 0);
            model_.CkHihyouji(items, on);
            d.DisplayListView();
            w_.ShowRows();
            Relayout();
        });
    }
}

// The captured member pointer lets one helper serve the plain commands. Entries that need their
// tick state are connected by hand in BuildMenus.
QAction* TLayoutMouse::Add(QMenu* m, const char* name, const char* caption, void (TLayoutMouse::*slot)()) {
    QAction* a = m->addAction(ToQt(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
}

// Menus are made once and belong to the window, so they outlive page rebuilds. The actions kept in
// members are those whose visibility, enabling or tick is set on each press, before the menu
// opens.
void TLayoutMouse::BuildMenus() {
    itemMenu_ = new QMenu(&w_);
    itemMenu_->setObjectName("pMenuDesign");
    fontColor_ = Add(itemMenu_, "PMenuFontColor", "フォント色設定", &TLayoutMouse::FontColorClick);
    Add(itemMenu_, "N11", "属性", &TLayoutMouse::ZokuseiClick);
    Add(itemMenu_, "N7", "アイテム編集", &TLayoutMouse::ItemEditClick);
    Add(itemMenu_, "N8", "非表示", &TLayoutMouse::HihyoujiClick);
    Add(itemMenu_, "Delete2", "削除", &TLayoutMouse::DeleteClick);
    Add(itemMenu_, "N9", "テーブル設定", &TLayoutMouse::TableClick);

    cellMenu_ = new QMenu(&w_);
    cellMenu_->setObjectName("PMenuGroup");
    Add(cellMenu_, "N9Group", "テーブル設定", &TLayoutMouse::TableClick);
    Add(cellMenu_, "N10", "再表示", &TLayoutMouse::RedisplayClick);
    Add(cellMenu_, "N13", "背景色", &TLayoutMouse::BackColorClick);
    Add(cellMenu_, "N17", "テーブル全体の設定", &TLayoutMouse::WholeTableClick);
    rowDelete_ = Add(cellMenu_, "PMenuGSakujo", "行削除", &TLayoutMouse::RowDeleteClick);
    columnDelete_ = Add(cellMenu_, "PMenuRSakujo", "列削除", &TLayoutMouse::ColumnDeleteClick);
    seiretsu_ = Add(cellMenu_, "PMenuSeiretsu", "整列", &TLayoutMouse::SeiretsuClick);

    inputMenu_ = new QMenu(&w_);
    inputMenu_->setObjectName("PMenuInput");
    unvisible_ = inputMenu_->addAction(ToQt("非表示"));
    unvisible_->setObjectName("PMenuUnvisible");
    unvisible_->setCheckable(true);
    connect(unvisible_, &QAction::triggered, this, [this](bool on) { UnvisibleClick(on); });
    allUnvisible_ = inputMenu_->addAction(ToQt("一覧表示を行う"));
    allUnvisible_->setObjectName("PMenuAllUnvisible");
    allUnvisible_->setCheckable(true);
    // The tick state is ignored here: AllUnvisibleClick flips the value stored in the item, and
    // the next press on a data box sets the tick from that value.
    connect(allUnvisible_, &QAction::triggered, this, [this] { AllUnvisibleClick(); });
    Add(inputMenu_, "PMenuTblColor", "背景色", &TLayoutMouse::TblColorClick);

    baseMenu_ = new QMenu(&w_);
    baseMenu_->setObjectName("PMenuBase");
    Add(baseMenu_, "MenuZentai", "テーブル詳細設定", &TLayoutMouse::WholeTableClick);
    Add(baseMenu_, "MenuRedisplay", "再表示", &TLayoutMouse::RedisplayClick);
}

void TLayoutMouse::Bind() {
    TLayoutView* view = w_.LayoutTab()->View();
    QWidget* page = view->Page();
    // There is no page until the view has been built once.
    if (!page) return;
    // Every widget of the page: the controls with their inner widgets (a
    // memo's viewport), the cell panels and the fixed panels.
    QList<QWidget*> all = page->findChildren<QWidget*>();
    // findChildren returns descendants only, so the page itself is added by hand.
    all << page;
    for (QWidget* c : all) {
        // Installing the same filter twice on an object does not deliver its events twice, so
        // overlaps are harmless.
        c->installEventFilter(this);
        // Stops the widgets' built-in menus, such as a line edit's cut and paste menu. The release
        // handlers open the designer's menus instead.
        c->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    for (QWidget* c : view->ControlWidgets()) {
        const int item = c->property(kPropItem).toInt();
        const int kind = c->property(kPropKind).toInt();
        if (kind == kKindImage)
            if (QLabel* l = PictureOf(c)) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Radio groups and Selects take drops themselves, as new choices. A drop on another
        // control goes on to the panel beneath it.
        if (kind == kKindRdGrp || kind == kKindSelect) c->setAcceptDrops(true);
        // In-place value edits.
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            // textEdited reports typing only, not setText, so a value written back from elsewhere
            // does not start this handler again.
            connect(e, &QLineEdit::textEdited, this, [this, item](const QString& text) {
                TEntryDoc& d = w_.Doc();
                const std::string t = FromQt(text);
                // Text that equals the value box is already known and needs no write.
                if (t == d.ValueBox()) return;
                d.SetSpIndex(item);
                d.SetValueBox(t);
                w_.ShowValueBox();
                w_.LayoutTab()->DirectUpdateItem(item, false, FM_VALUE, t);
            });
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(c)) {
            // Unlike textEdited, textChanged also fires when code sets the text. The comparison
            // with the stored value stops such echoes, and the range test keeps an item number
            // outside 1 to glCount from indexing arForm.
            connect(m, &QPlainTextEdit::textChanged, this, [this, m, item] {
                TEntryDoc& d = w_.Doc();
                const std::string t = FromQt(m->toPlainText());
                if (item < 1 || item > d.Model().glCount || t == d.Model().arForm[static_cast<std::size_t>(item)][FM_VALUE])
                    return;
                d.SetSpIndex(item);
                d.SetValueBox(t);
                w_.ShowValueBox();
                w_.LayoutTab()->DirectUpdateItem(item, false, FM_VALUE, t);
            });
        } else if (auto* s = qobject_cast<QComboBox*>(c)) {
            // activated fires on the user's choice only, not when code changes the current index.
            connect(s, &QComboBox::activated, this, [this, s, item](int index) {
                TEntryDoc& d = w_.Doc();
                const std::string choice = FromQt(s->itemText(index));
                d.SetSpIndex(item);
                d.SetValueBox(choice);
                w_.ShowValueBox();
                model_.ComboBox1Select(item, choice);
                d.DisplayListView();
                w_.ShowRows();
            });
        } else if (auto* r = qobject_cast<QRadioButton*>(c)) {
            // The clicked radio becomes its group's default (Radio1Click).
            connect(r, &QRadioButton::clicked, this, [this, item] {
                TItemEditor(w_.Doc()).Radio1Click(item);
                w_.ShowRows();
            });
        } else if (auto* k = qobject_cast<QCheckBox*>(c)) {
            connect(k, &QCheckBox::clicked, this, [this, item](bool on) {
                if (on) WriteLog(" Checked!! (CheckBox)");
                // An unticked box is stored as an empty text, not as "off".
                w_.LayoutTab()->DirectUpdateItem(item, false, FM_INIT, on ? "on" : "");
            });
        }
    }
    // The boxes are made after the loop that installs the filters, so MakeDataList has to install
    // the filter on its own edits.
    if (QWidget* last = view->PanelLast()) MakeDataList(last);
    for (QWidget* c : page->findChildren<QWidget*>())
        if (c->property(kPropKind).toInt() == kKindCell || FixedGroup(c) >= 0) {
            c->setAcceptDrops(true);
            // Moves without a press highlight cells.
            c->setMouseTracking(FixedGroup(c) != 3);
        }
    // The page and the base panel accept the drag, but Drop consumes a drop there without making
    // an item.
    page->setAcceptDrops(true);
    view->PanelBase()->setAcceptDrops(true);
}

// Climbs from the widget that got the event to the nearest one that means something: a memo's
// viewport leads to the memo, a radio button's own slot is found before its group box. The control
// test comes first because controls lie inside cell panels. A target without a widget means the
// event was on nothing of the page.
TLayoutMouse::TTarget TLayoutMouse::TargetOf(QObject* o) const {
    TTarget t;
    for (QObject* p = o; p; p = p->parent()) {
        auto* w = qobject_cast<QWidget*>(p);
        if (!w) return t;
        if (w->property(kPropSlot).isValid()) {
            t.w = w;
            t.kind = w->property(kPropKind).toInt();
            t.slot = w->property(kPropSlot).toInt();
            t.item = w->property(kPropItem).toInt();
            t.group = w->property(kPropCell).toInt();
            return t;
        }
        if (w->property(kPropKind).toInt() == kKindCell) {
            t.w = w;
            t.kind = kKindCell;
            t.group = w->property(kPropCell).toInt();
            return t;
        }
        if (FixedGroup(w) >= 0 && FixedGroup(w) < 3) {
            t.w = w;
            t.kind = kKindCell;
            t.group = FixedGroup(w);
            return t;
        }
        // The kind stays at its default here, which sends these two panels through the cell
        // handlers without counting as a cell. The group tells them apart: 3 for the target panel,
        // -1 for the base.
        if (IsBasePanel(w) || FixedGroup(w) == 3) {
            t.w = w;
            t.group = FixedGroup(w) == 3 ? 3 : -1;
            return t;
        }
    }
    return t;
}

// Gives a widget's top left corner in layout coordinates, whose origin is the base panel's corner.
// A control at (130, 90) on the page with the base panel at (100, 40) gives (30, 50).
QPoint TLayoutMouse::LayoutPos(const QWidget* w) const {
    TLayoutView* view = w_.LayoutTab()->View();
    const QPoint inPage = w->mapTo(view->Page(), QPoint(0, 0));
    return inPage - view->PanelBase()->pos();
}

void TLayoutMouse::Status(const std::string& text) { w_.SetStatus(text); }

// The layout runs from a timer, so a caller may still use its widget after this call and until its
// handler returns. An empty status leaves the status line as it is.
void TLayoutMouse::Relayout(const std::string& status) {
    w_.LayoutTab()->DesignlayoutLater();
    UpdateTableBar();
    if (!status.empty()) Status(status);
}

void TLayoutMouse::ChangeGroupNumber(int group) {
    WriteLog(".ChangeGroupNumber:" + std::to_string(group));
    TDesignLayout& l = w_.LayoutTab()->Layout();
    // The old selection is dropped for the repaint and the new one set after it. ShowTDInfo comes
    // last so that the new cell number is in place by then.
    l.GlGnum() = -1;
    w_.LayoutTab()->PaintCellColors(group);
    l.GlGnum() = group;
    WriteLog("★ glGnum:" + std::to_string(group));
    ShowTDInfo();
}

// Returning true keeps the event from the widget, false lets the widget handle it as well. Mouse
// events leave the switch and go on below it; the other kinds are finished inside it.
bool TLayoutMouse::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt's drag-enter and drag-move events both derive from QDropEvent, so one cast fits the
        // two. A drag in a foreign format is left to the widget.
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(kDesignerDragMime)) return false;
        d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: return Drop(TargetOf(o), e);
    // A widget put on the base panel after Bind has run would otherwise miss the filter.
    case QEvent::ChildAdded:
        // A picture the image chooser places on the base panel (Image0MouseDown).
        if (auto* c = static_cast<QChildEvent*>(e)->child(); IsBasePanel(o) && c->isWidgetType())
            c->installEventFilter(this);
        return false;
    default: return false;
    }
    // Only the four mouse event types get this far, which is what makes the cast valid.
    auto* me = static_cast<QMouseEvent*>(e);
    auto* from = qobject_cast<QWidget*>(o);
    // This test must come before TargetOf: a data box lies inside the bottom panel and would be
    // taken for a press on group 2.
    if (from && from->property(kPropDataBox).isValid()) return DataListEvent(from, e);
    if (from && from->property(kPropPicture).isValid()) {
        if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            // Stored in the picture's own coordinates. The drag starts once the pointer has
            // travelled Qt's drag distance from here, so a slightly shaky click starts none.
            pressAt_ = me->position().toPoint();
            copyArmed_ = true;
        } else if (e->type() == QEvent::MouseMove && copyArmed_ &&
                   (me->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            copyArmed_ = false;
            StartPictureDrag(from);
        }
        return true;
    }
    const TTarget t = TargetOf(o);
    if (!t.w || !from) return false;
    // The event's point belongs to the widget that got it, which may be an inner one. The handlers
    // expect it relative to the target.
    const QPoint at = from->mapTo(t.w, me->position().toPoint());
    // An exception must not escape into Qt's event loop. It is logged, and the event then goes on
    // to the widget.
    try {
        // Controls go to the item handlers. Cells, and panels with kind 0, go to the cell handlers
        // further down.
        if (t.kind != kKindCell && t.kind != 0) {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
            // Qt sends the second press of a double click as this event, without another ordinary
            // press. It is handled as a press so that the second release finds pressed_ set and
            // can complete the double click.
            case QEvent::MouseButtonDblClick: return ItemPress(t, me, at);
            case QEvent::MouseMove: return ItemMove(t, me, at);
            default: return ItemRelease(t, me, at);
            }
        }
        switch (e->type()) {
        case QEvent::MouseButtonPress: return CellPress(t, me, at);
        case QEvent::MouseButtonDblClick:
            // The target panel (group 3) opens the cell dialog as a cell does.
            if (t.kind == kKindCell || t.group == 3) ShowCellDialog();
            else PanelBaseDblClick();
            return true;
        case QEvent::MouseMove: return CellMove(t, at);
        default: return CellRelease(t, me);
        }
    } catch (const std::exception& ex) {
        WriteLog(std::string("  Error ") + ex.what());
    }
    return false;
}

// ---- Items ---------------------------------------------------------------------------------------

bool TLayoutMouse::ItemPress(const TTarget& t, QMouseEvent* e, QPoint at) {
    // The shared state holds the drag record, the resize mode and the item button flag. pressed_,
    // moved_ and the press position belong to this window; ItemMove wants both flags set.
    TMouseState& s = SharedMouseState();
    TEntryDoc& d = w_.Doc();
    d.SetCurZokusei("");
    WriteLog("ArItemMouseDown  X:" + std::to_string(at.x()) + " Y:" + std::to_string(at.y()) + " !!!!!!!!!!!!!!!!!!! ");
    s.mouseIsDown = true;
    pressed_ = true;
    moved_ = false;
    pressAt_ = at;
    // Kept so that the release can tell whether the control moved, and put it back when no cell
    // takes it.
    pressPos_ = t.w->pos();
    ChangeGroupNumber(t.group);
    SetTableButtons(true);
    // The number shown counts from one: a control in cell 4 shows "5". An Image shows its slot
    // plus one instead.
    w_.ShowPressed(t.slot, std::to_string((t.kind == kKindImage ? t.slot : t.group) + 1));
    // Remembered for a copy drag, which needs a keyword for the pressed kind. It is -1 for an
    // Option, and no copy starts then.
    pressedKind_ = PressedKindOf(t.kind);
    d.SetGlIx(t.item);
    // The value box takes over the text of edits, memos and buttons. A Pattern, Module or radio
    // group empties it, and a Select leaves it unchanged.
    if (t.kind != kKindSelect && t.kind != kKindPattern && t.kind != kKindModule && t.kind != kKindRdGrp) {
        if (auto* le = qobject_cast<QLineEdit*>(t.w)) d.SetValueBox(FromQt(le->text()));
        else if (auto* m = qobject_cast<QPlainTextEdit*>(t.w)) d.SetValueBox(FromQt(m->toPlainText()));
        else if (auto* b = qobject_cast<QAbstractButton*>(t.w)) d.SetValueBox(FromQt(b->text()));
    } else if (t.kind != kKindSelect) {
        d.SetValueBox("");
    }
    w_.ShowValueBox();
    // The snapshot is taken while the group is still in its old state, before a move can alter it.
    if (t.kind == kKindRdGrp) d.Snapshot(2, t.item);
    fontColor_->setVisible(t.kind == kKindLabel || t.kind == kKindRadio || t.kind == kKindRdGrp ||
                           t.kind == kKindCheck);
    d.SetCopyMode(e->modifiers() & Qt::ControlModifier);
    // Ctrl with the left button only arms the copy. It starts in ItemMove once the pointer has
    // gone far enough.
    copyArmed_ = d.CopyMode() && e->button() == Qt::LeftButton;
    // Font-copy paste on a Label ends the press.
    if (t.kind == kKindLabel && model_.PasteFont(t.item, FontCopyBuffer())) {
        // Both flags are cleared so that the coming release returns early and counts neither as a
        // click nor as the end of a move.
        s.mouseIsDown = false;
        pressed_ = false;
        w_.LayoutTab()->ItemUpdate(t.item);
        w_.ShowRow(t.item);
        return true;
    }
    // Item numbers start at 1, so a control without an item leaves the list and the dialog alone.
    if (t.item < 1) {
        Status(" Invalid glix ");
    } else {
        d.SelectListForm(t.item);
        if (d.SpList() >= 0) w_.ListView()->setCurrentIndex(w_.ListView()->model()->index(d.SpList(), 0));
        // An open item dialog follows the press if it is bound to this window; a press does not
        // open one.
        if (TFormItem* f = FindFormItem(); f && f->isVisible() && f->Bound() == &w_) f->ShowItem(&w_, t.item);
    }
    // A button that is neither right nor middle counts as the left one.
    const TMouseButton button = e->button() == Qt::RightButton  ? kButtonRight
                                : e->button() == Qt::MiddleButton ? kButtonMiddle
                                                                  : kButtonLeft;
    if (!PressMoves(t.kind, button)) {
        // Clearing the record keeps a drag left from an earlier press from moving this control.
        s.drag = TDragRecord{};
        // A right press opens no menu of its own; the release decides.
        return button == kButtonRight;
    }
    // The corner test precedes the move, because a press there would also be a valid start for
    // dragging. Other kinds cannot be resized with the mouse.
    if ((t.kind == kKindText || t.kind == kKindMemo || t.kind == kKindImage) &&
        InResizeCorner(t.w->width(), t.w->height(), at.x(), at.y())) {
        s.sizeMode = true;
        t.w->setCursor(Qt::SizeFDiagCursor);
        Status("サイズ変更 開始");
        return true;
    }
    // In copy mode the control stays in place, so no move is recorded.
    if (!d.CopyMode()) {
        WriteLog(" 移動(Idou)");
        s.sizeMode = false;
        if (model_.StartDrag(button, t.kind, t.slot, at.x(), at.y(), d.SpPos())) t.w->setCursor(Qt::SizeAllCursor);
    }
    // A Select's right press is the start of its move; the left opens its list.
    return t.kind == kKindSelect && button == kButtonRight;
}

// Depending on the press, this starts a copy drag, resizes the control or moves it. The widget
// changes at once, while the page is laid out again only after the release.
bool TLayoutMouse::ItemMove(const TTarget& t, QMouseEvent* e, QPoint at) {
    TMouseState& s = SharedMouseState();
    if (!s.mouseIsDown || !pressed_) return false;
    // Once set, this stays set until the next press, so returning to the starting point does not
    // turn a drag back into a click.
    if ((at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) moved_ = true;
    if (copyArmed_ && moved_) {
        // Disarmed before the drag starts, because that call blocks until the drop and further
        // moves must not start a second one.
        copyArmed_ = false;
        StartCopyDrag(t);
        return true;
    }
    TDesignLayout& l = w_.LayoutTab()->Layout();
    if (s.sizeMode) {
        // A Text changes its width only. The pointer position is the new size, held to at least
        // one pixel: a pointer at x -5 gives the widget a width of 1.
        if (t.kind == kKindText) {
            t.w->resize(std::max(1, at.x()), t.w->height());
            model_.ChangeTextWidth(t.item, at.x());
            w_.ShowRow(t.item);
        } else {
            t.w->resize(std::max(1, at.x()), std::max(1, at.y()));
            if (t.kind == kKindImage)
                if (QLabel* pic = PictureOf(t.w)) pic->resize(t.w->size());
            l.ChangeItemSize(t.item, t.kind, at.x(), at.y());
            w_.ShowRow(t.item);
        }
        return true;
    }
    const TDragRecord& dr = s.drag;
    // The record must name this very control; a record of another kind or slot moves nothing.
    if (!dr.active || dr.kind != t.kind || dr.slot != t.slot || w_.Doc().CopyMode()) return false;
    // Keeps the grabbed point under the pointer. A control at x 100 grabbed at 12, with the
    // pointer now at 20 inside it, moves to 108, where the pointer is at 12 again.
    t.w->move(at.x() + t.w->x() - dr.grabX, at.y() + t.w->y() - dr.grabY);
    // A Select switches the selected cell while it is dragged over the table; for other kinds the
    // release settles the cell. Outside every cell the last one found stays selected.
    if (t.kind == kKindSelect) {
        const QPoint p = LayoutPos(t.w);
        int cell = -1;
        if (model_.GetGroupByZahyo(p.x(), p.y(), cell))
            l.GlGnum() = cell;
        else
            WriteLog(" グループ Not Found");
    }
    (void)e;
    return true;
}

// The order of the tests matters: copy mode and stray releases first, then double click, resize,
// menu and finally the move. The shared flags are reset before any return, so no path leaves the
// button marked as down.
bool TLayoutMouse::ItemRelease(const TTarget& t, QMouseEvent* e, QPoint at) {
    TMouseState& s = SharedMouseState();
    TEntryDoc& d = w_.Doc();
    // Read before the flag is cleared. It is false when the press was used up by a font paste or
    // happened elsewhere.
    const bool wasPressed = pressed_;
    pressed_ = false;
    copyArmed_ = false;
    s.mouseIsDown = false;
    t.w->unsetCursor();
    if (wasPressed) Status("");
    if (t.kind == kKindRdGrp) s.sizeMode = false;
    if (d.CopyMode()) return false;
    if (!wasPressed) return false;
    // Started on the first release and not restarted while it runs, so the time for a double click
    // counts from the first one.
    if (!timerDoubleOff_->isActive() && t.item != 0) timerDoubleOff_->start();
    if (double_.Release(t.item)) {
        WriteLog(" glDouble(" + std::to_string(t.item) + ")");
        // Resize and drag are ended before the dialog opens, so later moves do not continue them.
        s.sizeMode = false;
        s.drag = TDragRecord{};
        ShowItemDialog(t.item);
        return true;
    }
    if (s.sizeMode) {
        s.sizeMode = false;
        Relayout();
        return true;
    }
    const bool right = e->button() == Qt::RightButton;
    // A right click that did not travel opens the menu. One that did goes on below, where it can
    // still be the move of a Select.
    if (right && !moved_) {
        s.drag = TDragRecord{};
        itemMenu_->popup(t.w->mapToGlobal(at));
        return true;
    }
    // Taken as a copy, since the shared record is cleared before the move is finished.
    const TDragRecord dr = s.drag;
    const bool dragged = dr.active && dr.kind == t.kind && dr.slot == t.slot;
    // A move is committed for the left button, and for the right button on a Select. Everything
    // else is left to the widget.
    if (!dragged || e->button() == Qt::MiddleButton || (right && t.kind != kKindSelect)) {
        if (t.kind != kKindSelect) s.drag = TDragRecord{};
        return false;
    }
    s.drag = TDragRecord{};
    // Back at its old place means a plain click, which the widget may handle itself.
    if (t.w->pos() == pressPos_) return false;
    // The move ends here: the control takes no click of its own.
    if (auto* b = qobject_cast<QAbstractButton*>(t.w)) b->setDown(false);
    const QPoint p = LayoutPos(t.w);
    WriteLog("★位置(Left:" + std::to_string(p.x()) + "  Top:" + std::to_string(p.y()) + ")");
    // The position is passed in layout coordinates. The call fails when no cell lies there, and
    // the control then returns to where it was pressed.
    const bool committed = model_.CommitMove(t.item, p.x(), p.y());
    w_.ShowPressed(-1, model_.editTableNo);
    if (committed) {
        w_.ShowRow(t.item);
        if (auto* c = qobject_cast<QComboBox*>(t.w)) c->hidePopup();
        Relayout();
    } else {
        t.w->move(pressPos_);
        WriteLog(" exit (Group Not Found）");
    }
    Status("");
    return true;
}

void TLayoutMouse::ShowItemDialog(int item) {
    TEntryDoc& d = w_.Doc();
    // Covers controls without an item and items that have been deleted since the click.
    if (item < 1 || item > d.Model().glCount) return;
    d.SelectListForm(item);
    TFormItem* f = EnsureFormItem();
    f->ShowItem(&w_, item);
    f->show();
    f->raise();
}

// ---- Cells and panels ----------------------------------------------------------------------------

bool TLayoutMouse::CellPress(const TTarget& t, QMouseEvent* e, QPoint at) {
    // The shared button flag is not set for a cell press; ItemMove therefore ignores moves that
    // began on a panel.
    TMouseState& s = SharedMouseState();
    TEntryModel& m = w_.Doc().Model();
    TDesignLayout& l = w_.LayoutTab()->Layout();
    pressed_ = true;
    moved_ = false;
    pressAt_ = at;
    // No control is pressed, so a kind left from an earlier press must not serve a copy.
    pressedKind_ = -1;
    if (t.kind != kKindCell) {
        // PanelBaseMouseDown: no cell is selected.
        WriteLog("PanelBaseMouseDown");
        // The selection is dropped before painting, so no cell keeps the selected colour.
        l.GlGnum() = -1;
        w_.LayoutTab()->PaintCellColors(-1);
        SetTableButtons(false);
        // A right press is consumed and its release opens the base menu. Other buttons go on to
        // the panel.
        return e->button() == Qt::RightButton;
    }
    const int group = t.group;
    WriteLog(" GroupBox1MouseDown  gnum:" + std::to_string(group));
    w_.ShowPressed(-1, std::to_string(group + 1));
    // In an entry without items a press selects no cell and leaves the menu entries as they were.
    if (m.glCount > 0) {
        // Pressing a cell ends a running font copy.
        FontCopyBuffer().button.Release();
        ChangeGroupNumber(group);
        // The cell number is turned into its row and column, and the two delete entries are
        // enabled according to the items found there.
        std::string row, column;
        ConvGyouretsu(l, group, row, column);
        bool rowFree = false, columnFree = false;
        GaitouItemExists(m, row, column, rowFree, columnFree);
        rowDelete_->setEnabled(rowFree);
        columnDelete_->setEnabled(columnFree);
        // The bounds are tested first, because the selected group indexes arTDParm directly.
        seiretsu_->setEnabled(group >= 0 && group < static_cast<int>(m.arTDParm.size()) &&
                              SeiretsuEnabled(FixedText(m.arTDParm[static_cast<std::size_t>(group)].sMember)));
        // Group 0, the side panel, switches the table buttons off.
        SetTableButtons(group != 0);
    }
    // Groups from 4 on are table cells; the fixed panels below that take no column paste and no
    // resize. A paste that succeeds ends the press before a resize can begin.
    if (group >= 4 && e->button() != Qt::RightButton) {
        if (model_.PasteColumn(group, ColumnCopyBuffer())) {
            Relayout();
            return true;
        }
        if (TDesignMouse::CellResizeOffered(group, t.w->width(), t.w->height(), at.x(), at.y())) {
            t.w->setCursor(Qt::SizeFDiagCursor);
            s.sizeMode = true;
            Status("サイズ変更 開始");
            // One snapshot at the start covers the whole resize, so the single moves add none.
            w_.Doc().Snapshot(1, 0);
        }
    }
    // Consumed, because an unhandled mouse press travels on to the parent widget, whose filter
    // would take it as a press on that panel.
    return true;
}

// Without a press this highlights the cell under the pointer. With one it resizes the pressed cell
// if its corner was grabbed.
bool TLayoutMouse::CellMove(const TTarget& t, QPoint at) {
    TMouseState& s = SharedMouseState();
    if (!pressed_) {
        // The pointer passing over a table cell highlights it; over the
        // title, side or bottom panel no table cell is highlighted.
        if (t.kind == kKindCell && !s.mouseIsDown) HighlightCell(t.group);
        return false;
    }
    if ((at - pressAt_).manhattanLength() >= QApplication::startDragDistance()) moved_ = true;
    // The cell resize follows the pressed cell (a table cell only).
    if (!s.sizeMode || t.kind != kKindCell || t.group < 4) return true;
    // Held to at least one pixel when the pointer crosses the cell's left or top edge. The widget
    // and the model get the same numbers.
    const int width = std::max(1, at.x()), height = std::max(1, at.y());
    t.w->resize(width, height);
    model_.ResizeCell(t.group, width, height);
    return true;
}

bool TLayoutMouse::CellRelease(const TTarget& t, QMouseEvent* e) {
    TMouseState& s = SharedMouseState();
    const bool wasPressed = pressed_;
    pressed_ = false;
    s.mouseIsDown = false;
    if (s.sizeMode) {
        s.sizeMode = false;
        t.w->unsetCursor();
        Status("");
        TDesignLayout& l = w_.LayoutTab()->Layout();
        // The selected cell is used, which the press set to the resized one. Its table must take
        // the new size before the re-layout reads it.
        l.ChangeTableSize(l.GlGnum());
        Relayout();
        return true;
    }
    if (wasPressed && e->button() == Qt::RightButton && !moved_) {
        QMenu* menu = t.kind == kKindCell ? cellMenu_ : baseMenu_;
        menu->popup(t.w->mapToGlobal(e->position().toPoint()));
        return true;
    }
    // A release is consumed when its press was, so the panel does not see half a click.
    return wasPressed;
}

void TLayoutMouse::HighlightCell(int group) {
    // Repainted only when the highlight changes; while a cell is selected
    // the selection keeps its colour.
    TDesignLayout& l = w_.LayoutTab()->Layout();
    // Any number from 0 up is a real selection; negative ones mean that none is set.
    if (l.GlGnum() >= 0) return;
    bool shown = true;
    // The highlight is right when the selected colour is on the wanted cell and on no other. With
    // cell 5 coloured and the pointer on 6, both fail the test and the cells are repainted.
    for (const TCellPanel& c : l.Result().cells)
        if ((c.color == kColorSelected) != (c.cell == group)) shown = false;
    if (!shown) w_.LayoutTab()->PaintCellColors(group);
}

void TLayoutMouse::PanelBaseDblClick() {
    // The property panel, shown on its page "HTML".
    w_.PropertyButton()->setChecked(true);
    TPanelProperty* p = w_.PanelView();
    p->show();
    p->Tabs()->setCurrentWidget(p->Page(2));
}

void TLayoutMouse::ShowCellDialog() {
    // No cell is handed over: the press that came before the double click has already made its
    // cell the selected one.
    WriteLog(" DoublClick(Group)");
    TFormDesign* d = EnsureFormDesign();
    d->ShowCellPage();
    d->show();
    d->raise();
}

// ---- Drags and drops -----------------------------------------------------------------------------

void TLayoutMouse::StartCopyDrag(const TTarget& t) {
    const TEntryDoc& d = w_.Doc();
    // Stops the copy for a control without an item and for a kind without a designer keyword.
    if (t.item < 1 || t.item > d.Model().glCount || pressedKind_ < 0) return;
    TDesignerDrag drag{DesignerKeyword(pressedKind_), {}, {}};
    const TArFormData& f = d.Model().arForm[static_cast<std::size_t>(t.item)];
    // Column 0 is left out, so column 1 becomes the first entry of the drag's list.
    for (int c = 1; c <= kListedItemColumns; ++c) drag.item.push_back(f[static_cast<std::size_t>(c)]);
    std::string data;
    if (!EncodeDesignerDrag(drag, data)) return;
    auto* mime = new QMimeData;
    mime->setData(kDesignerDragMime, QByteArray::fromStdString(data));
    // The drag object takes over the mime data, and Qt disposes of the drag when it is finished.
    auto* q = new QDrag(t.w);
    q->setMimeData(mime);
    // The drag swallows the button release, so the flag is cleared here; otherwise later moves
    // would look like part of a press.
    SharedMouseState().mouseIsDown = false;
    q->exec(Qt::CopyAction);
}

void TLayoutMouse::StartPictureDrag(QWidget* picture) {
    // Image0MouseDown: the picture the image chooser placed drags its file.
    TFormDir* dir = EnsureFormDir();
    // A path and no columns: that is how DropOnCell recognises a picture.
    TDesignerDrag drag{"Image", dir->Model().chosenPath, {}};
    std::string data;
    // Without a chosen file there is nothing to drag.
    if (drag.path.empty() || !EncodeDesignerDrag(drag, data)) return;
    picture->setAttribute(Qt::WA_TranslucentBackground, false);
    auto* mime = new QMimeData;
    mime->setData(kDesignerDragMime, QByteArray::fromStdString(data));
    auto* q = new QDrag(picture);
    q->setMimeData(mime);
    q->exec(Qt::CopyAction);
}

bool TLayoutMouse::Drop(const TTarget& t, QEvent* e) {
    auto* de = static_cast<QDropEvent*>(e);
    if (!de->mimeData()->hasFormat(kDesignerDragMime)) return false;
    TDesignerDrag d;
    if (!DecodeDesignerDrag(de->mimeData()->data(kDesignerDragMime).toStdString(), d)) return false;
    de->acceptProposedAction();
    if (!t.w) return true;
    // The drop counts as handled whether or not the choice could be added; DropOnGroup reports a
    // refusal itself.
    if (t.kind == kKindRdGrp) return DropOnGroup(d, t.item, kDropRdGrp), true;
    if (t.kind == kKindSelect) return DropOnGroup(d, t.item, kDropSelect), true;
    if (t.kind != kKindCell) return true;  // the base panel takes nothing
    // The panel's corner plus the pointer's place inside it: a corner at (40, 60) and a point at
    // (5, 8) give (45, 68).
    const QPoint p = LayoutPos(t.w) + t.w->mapFrom(t.w->window(), t.w->window()->mapFromGlobal(
                                                                     t.w->mapToGlobal(de->position().toPoint())));
    DropOnCell(d, t.group, p.x(), p.y());
    return true;
}

// Tells three drops apart by what the drag carries: a path for an Image makes a picture, item
// columns make a copy, and a bare keyword makes a new empty item.
bool TLayoutMouse::DropOnCell(const TDesignerDrag& d, int group, int x, int y) {
    TEntryDoc& doc = w_.Doc();
    WriteLog("GroupBox1DragDrop gNum:" + std::to_string(group) + " glix:" + std::to_string(doc.GlIx()) +
             " ==============");
    std::string message;
    bool ok = false;
    const TItemKind kind = KindOf(d.kind);
    if (kind == KIND_IMAGE && !d.path.empty()) {
        // Both stay 0 when the path cannot be converted or the image cannot be read, and the model
        // is called all the same.
        int width = 0, height = 0;
        std::string disk;
        if (pfs::ToDisk(d.path, disk)) {
            // The reader asks for the size without decoding the whole picture where the format
            // allows it.
            const QSize size = QImageReader(QString::fromUtf8(disk.c_str())).size();
            if (size.isValid()) width = size.width(), height = size.height();
        }
        ok = model_.DropImage(doc, UserImageDir(doc.User()), d.path, width, height, group, x, y, message);
    } else if (!d.item.empty()) {
        // A copy drop: a new item of the pressed kind with the pressed item's columns.
        WriteLog("  コピー新規 glIx:" + std::to_string(doc.GlIx()) + " gNum:" + std::to_string(group));
        // The copy is made from the item pressed last in this window. The dragged columns only
        // mark the drop as a copy; their contents are not passed on.
        if (pressedKind_ < 0 || doc.GlIx() < 1) return false;
        ok = model_.DropNewItem(doc, pressedKind_, kDropCell, group, x, y, doc.GlIx(), message);
    } else {
        WriteLog("*******  Drag & Drop ********************");
        // The source item 0 means that nothing is copied.
        ok = model_.DropNewItem(doc, KindIndexOf(d.kind), kDropCell, group, x, y, 0, message);
    }
    // Copy mode ends before the result is looked at, so a refused drop does not leave it on.
    doc.SetCopyMode(false);
    if (!ok) {
        if (!message.empty()) Dialogs().MessageBox(message, "確認", mbOK | mbIconWarning);
        return false;
    }
    if (kind == KIND_IMAGE) w_.ShowValueBox();  // the picture's file name
    doc.DisplayListView();
    w_.ShowRows();
    Relayout();
    WriteLog("  End GroupBox1 DragDrop");
    return true;
}

bool TLayoutMouse::DropOnGroup(const TDesignerDrag& d, int item, TDropTarget target) {
    TEntryDoc& doc = w_.Doc();
    std::string message;
    // A copied item or a picture gets kind -1; only a bare keyword can name a choice to add.
    const int kindIndex = d.item.empty() && d.path.empty() ? KindIndexOf(d.kind) : -1;
    // For this target the group argument carries the item number of the radio group or Select, and
    // the position is unused.
    if (!model_.DropNewItem(doc, kindIndex, target, item, 0, 0, 0, message)) {
        if (message.empty())
            message = target == kDropRdGrp ? "ドロップ不可（ラジオボタン以外）" : "ドロップ不可（選択肢以外）";
        Dialogs().MessageBox(message, "確認", mbOK | mbIconWarning);
        return false;
    }
    doc.DisplayListView();
    w_.ShowRows();
    Relayout(target == kDropSelect ? "追加完了(選択肢)" : std::string());
    return true;
}

// ---- Menus ---------------------------------------------------------------------------------------

namespace {
// The colour chooser starts on a colour text's six digits, on white when the
// text is no colour.
std::string ChooserStart(const std::string& text) {
    TColor c = 0;
    std::string digits;
    // The digits are read only when the text was recognised as a colour.
    return ConvColorTextToWin(text, c, digits) ? digits : std::string("FFFFFF");
}
}  // namespace

void TLayoutMouse::FontColorClick() {
    TEntryDoc& d = w_.Doc();
    const int item = d.GlIx();
    if (item < 1 || item > d.Model().glCount) return;
    // The colour of these kinds is kept in the item's option column. Cancelling the chooser leaves
    // it untouched.
    std::string rgb = ChooserStart(d.Model().arForm[static_cast<std::size_t>(item)][FM_OPTION]);
    if (!EnsureFormColor()->Run(rgb)) return;
    w_.LayoutTab()->DirectUpdateItem(item, true, FM_OPTION, rgb);
    Relayout();
}

void TLayoutMouse::ZokuseiClick() {
    TEntryDoc& d = w_.Doc();
    const int item = d.GlIx();
    if (item < 1 || item > d.Model().glCount) return;
    // The kind comes from the laid-out control, so an item without one has no attribute to choose.
    const TLayoutControl* c = w_.LayoutTab()->Layout().ControlOfItem(item);
    if (!c) return;
    const int kind = c->kind;
    // The item stores a code while the dialog lists names. The code is turned into a name to mark
    // the current choice, and the chosen name is turned back before it is stored.
    const std::string current = GetZokuseiName(kind, d.Model().arForm[static_cast<std::size_t>(item)][FM_ZOKUSEI]);
    WriteLog(" ix:" + std::to_string(item) + " tp:" + std::to_string(kind) + " 属性 :" + current);
    TFormZokusei* z = EnsureFormZokusei();
    z->SetZokuseiList(kind);
    z->Choose(current);
    if (z->exec() != QDialog::Accepted || z->Chosen().empty()) return;
    std::string code;
    GetZokuseiCode(kind, z->Chosen(), code);
    w_.LayoutTab()->DirectUpdateItem(item, true, FM_ZOKUSEI, code);
    Relayout();
}

// The index spin wins when it holds an item; otherwise the item pressed last is edited.
void TLayoutMouse::ItemEditClick() { ShowItemDialog(w_.Doc().SpIndex() > 0 ? w_.Doc().SpIndex() : w_.Doc().GlIx()); }

void TLayoutMouse::HihyoujiClick() {
    // PmenuHihyouji: the item is hidden and leaves its cell's member list.
    TEntryDoc& d = w_.Doc();
    const int item = d.GlIx();
    // The press that opened the menu selected the item's cell, so this is the list the item
    // leaves. A negative number means no cell, and just the hide mark is set.
    const int group = w_.LayoutTab()->Layout().GlGnum();
    if (item < 1 || item > d.Model().glCount) return;
    d.Snapshot(1, 0);
    d.Model().arForm[static_cast<std::size_t>(item)][FM_HIDE] = "on";
    if (group >= 0) KaijoTDMember(d.Model(), item, group);
    d.DisplayListView();
    w_.ShowRows();
    Relayout();
}

void TLayoutMouse::DeleteClick() {
    TEntryDoc& d = w_.Doc();
    WriteLog(" SpPox.value:" + std::to_string(d.SpPos()));
    std::string message;
    // A refused deletion shows its reason, if there is one, and leaves list and layout alone.
    if (!TItemEditor(d).SakujoItem({d.GlIx()}, true, message)) {
        if (!message.empty()) Status(message);
        return;
    }
    w_.ShowRows();
    Relayout("削除完了");
    WriteLog("  削除完了");
}

void TLayoutMouse::TableClick() { ShowCellDialog(); }

// Runs at once instead of from the timer: the menu belongs to the window, so the rebuild does not
// delete the widget this runs on.
void TLayoutMouse::RedisplayClick() { w_.LayoutTab()->Designlayout(); }

void TLayoutMouse::BackColorClick() {
    TEntryModel& m = w_.Doc().Model();
    const int group = w_.LayoutTab()->Layout().GlGnum();
    if (group < 0 || group >= static_cast<int>(m.arTDParm.size())) return;
    TTDParm& p = m.arTDParm[static_cast<std::size_t>(group)];
    WriteLog(" arTDParm[" + std::to_string(group) + "].bgcolor:" + FixedText(p.bgcolor));
    // The colour chooser for a combo box on the cell's colour: an emptied
    // text clears it, a text that is no colour leaves it.
    TColorCombo combo;
    combo.text = FixedText(p.bgcolor);
    TColor color = 0;
    if (!ColorDialogForCombo(combo, color, [](std::string& rgb) { return EnsureFormColor()->Run(rgb); })) return;
    SetFixedString(combo.text, p.bgcolor);
    Relayout();
}


// This and the next two commands press the table bar's own buttons by name, so menu and bar share
// one way of working.
void TLayoutMouse::WholeTableClick() { TriggerTableButton("BtTable"); }
void TLayoutMouse::RowDeleteClick() { TriggerTableButton("BtGyouSakujo"); }
void TLayoutMouse::ColumnDeleteClick() { TriggerTableButton("BtRetsuSakujo"); }

void TLayoutMouse::SeiretsuClick() {
    const int group = w_.LayoutTab()->Layout().GlGnum();
    // Alignment works on a cell, so it needs a selected one. The snapshot follows this test to
    // avoid recording an unchanged state.
    if (group < 0) return;
    w_.Doc().Snapshot(1, 0);
    model_.SeiretsuShitei(group);
    Relayout();
}

// ---- The data-list row -------------------------------------------------------------------------

namespace {

// Base is the palette role a line edit fills its background with. The other colours of the palette
// are kept.
void PaintDataBox(QWidget* e, const TDataListBox& b) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(RedOf(b.color), GreenOf(b.color), BlueOf(b.color)));
    e->setPalette(p);
}

}  // namespace

void TLayoutMouse::MakeDataList(QWidget* last) {
    // A copy of the layout's list. Edits change the copy first and reach the model through
    // ChangeNoList, and the next rebuild replaces it.
    dataList_ = w_.LayoutTab()->Layout().Result().dataList;
    // Index and pointers belong to the previous page, so they are reset before new boxes are
    // added.
    dataBox_ = -1;
    dataBoxes_.clear();
    for (std::size_t i = 0; i < dataList_.boxes.size(); ++i) {
        const TDataListBox& b = dataList_.boxes[i];
        // Owned by the bottom panel and deleted along with it.
        auto* e = new QLineEdit(ToQt(b.text), last);
        e->setObjectName(QString("EditInput%1").arg(i));
        dataBoxes_.push_back(e);
        e->setFrame(false);
        e->setGeometry(b.rect.left, b.rect.top, b.rect.width, b.rect.height);
        e->setToolTip(ToQt(b.hint));
        PaintDataBox(e, b);
        e->setProperty(kPropDataBox, static_cast<int>(i));
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        e->installEventFilter(this);
        // A hint of "0" marks a heading box; typing in the other boxes is not written to the
        // model.
        if (b.hint == "0")
            // EditInputKeyDown: a typed heading goes into "Header".
            connect(e, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                // The list may have been replaced since the connection was made, so the index is
                // tested again.
                if (i >= dataList_.boxes.size()) return;
                dataList_.boxes[i].text = FromQt(text);
                ChangeNoList(w_.Doc().Model(), dataList_);
            });
        // Qt keeps a child hidden when it is added to a parent that is already visible, until it
        // is shown explicitly.
        e->show();
    }
}

bool TLayoutMouse::DataListEvent(QWidget* box, QEvent* e) {
    const int i = box->property(kPropDataBox).toInt();
    // Guards against a box whose index no longer fits the current list.
    if (i < 0 || i >= static_cast<int>(dataList_.boxes.size())) return false;
    const TDataListBox& b = dataList_.boxes[static_cast<std::size_t>(i)];
    auto* me = static_cast<QMouseEvent*>(e);
    if (e->type() == QEvent::MouseButtonDblClick) {
        // TblColorClick works on dataBox_, so the box is selected first.
        dataBox_ = i;
        TblColorClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // EditInputMouseDown.
        dataBox_ = i;
        WriteLog(" EditInputMouseDown :" + std::to_string(b.column));
        const TEntryModel& m = w_.Doc().Model();
        // Single columns can be hidden through their heading box only.
        unvisible_->setEnabled(b.hint == "0");
        // The button item holds "%LAST" while the list is shown. The number is tested first, since
        // a list without a button has no item to read.
        allUnvisible_->setChecked(dataList_.button > 0 && dataList_.button <= m.glCount &&
                                  m.arForm[static_cast<std::size_t>(dataList_.button)][FM_KANREN] == "%LAST");
        if (me->button() == Qt::RightButton) {
            // The tick means hidden, the opposite of the listed flag.
            unvisible_->setChecked(!b.listed);
            ChangeNoList(w_.Doc().Model(), dataList_);
            return true;
        }
        // A left press goes on to the edit, which needs it for focus and cursor.
        return false;
    }
    // The menu opens only if the button is released on the box it was pressed on.
    if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::RightButton && dataBox_ == i) {
        inputMenu_->popup(box->mapToGlobal(me->position().toPoint()));
        return true;
    }
    return false;
}

void TLayoutMouse::UnvisibleClick(bool on) {
    if (dataBox_ < 0 || dataBox_ >= static_cast<int>(dataList_.boxes.size())) return;
    // The menu's tick says hidden, so it is inverted for the list, which is then written to the
    // model as a whole.
    dataList_.boxes[static_cast<std::size_t>(dataBox_)].listed = !on;
    ChangeNoList(w_.Doc().Model(), dataList_);
    Relayout();
}

void TLayoutMouse::AllUnvisibleClick() {
    TEntryDoc& d = w_.Doc();
    const int item = dataList_.button;
    WriteLog("PmenuAllUnvisible: ix:" + std::to_string(item) + "   glIndex:" + std::to_string(dataBox_));
    if (item < 1 || item > d.Model().glCount) return;
    TArFormData& f = d.Model().arForm[static_cast<std::size_t>(item)];
    // Switches between "%LAST" and empty. Any other text in the column is replaced by "%LAST".
    f[FM_KANREN] = f[FM_KANREN] == "%LAST" ? "" : "%LAST";
    d.DisplayListView();
    w_.ShowRows();
    // The row stays, greyed while the list is off, until the next layout.
    DisplayTableHeader(d.Model(), dataList_);
    // The header call has set new colours in the list, and the edits take them over here. Both
    // lengths are tested because the two vectors are filled separately.
    for (std::size_t i = 0; i < dataList_.boxes.size() && i < dataBoxes_.size(); ++i)
        if (dataBoxes_[i]) PaintDataBox(dataBoxes_[i], dataList_.boxes[i]);
}

void TLayoutMouse::TblColorClick() {
    if (dataBox_ < 0 || dataBox_ >= static_cast<int>(dataList_.boxes.size())) return;
    const std::string& hint = dataList_.boxes[static_cast<std::size_t>(dataBox_)].hint;
    // Headings use one colour. The row with hint "1" takes the first tone, and any other hint the
    // second.
    const char* name = hint == "0" ? "HeadColor" : hint == "1" ? "TwoTone1" : "TwoTone2";
    TEntryModel& m = w_.Doc().Model();
    std::string rgb = ChooserStart(m.props.Value(kTableTab, name));
    // When the chooser is cancelled, neither the property nor the layout changes.
    if (!EnsureFormColor()->Run(rgb)) return;
    m.props.SetValue(kTableTab, name, rgb);
    Relayout();
}

// ---- Erasing -------------------------------------------------------------------------------------

void EraseItemClick(TEntryView& w) {
    WriteLog(".EraseItem");
    TEntryDoc& d = w.Doc();
    // Taken before anything is emptied, so it still holds the whole entry.
    d.Snapshot(1, 0);
    // The vector keeps its length and only the contents are emptied, so code that indexes it by
    // item number stays within bounds. The same is done for the cells below.
    d.Model().arForm.assign(d.Model().arForm.size(), TArFormData{});
    d.Model().glCount = 0;
    // Every cell a fresh normal cell without members, colour or picture.
    TTDParm fresh{};
    InitTDParm(fresh, -1, -1);
    d.Model().arTDParm.assign(d.Model().arTDParm.size(), fresh);
    d.Model().props.Erase();
    // These positions would otherwise point at items that are gone. List position -1 stands for no
    // row, while the others use 0 for no item.
    d.SetGlIx(0);
    d.SetSpPos(0);
    d.SetSpIndex(0);
    d.SetSpList(-1);
    d.ClearBuffer();
    // Negative like -1, so the selection tests in the handlers take it as no cell.
    w.LayoutTab()->Layout().GlGnum() = -10;
    d.DisplayListView();
    w.ShowRows();
    d.SetDispActive(true);
    TLayoutTab* tab = w.LayoutTab();
    // The old widgets go first, then the layout makes its single group, and ShowResult builds the
    // view from it. That build calls the rebuilt callback, so the new page gets its mouse handling
    // from Bind.
    tab->View()->EraseAll();
    tab->Layout().OneGroupSakusei();
    tab->ShowResult();
    UpdateTableBar();
}

void EraseLayoutClick(TEntryView& w) {
    WriteLog(".EraseAll");
    TLayoutTab* tab = w.LayoutTab();
    // Clears the layout alone and shows the empty result. The items of the document stay, so
    // laying the entry out again brings the page back.
    tab->Layout().EraseAll();
    tab->ShowResult();
}
