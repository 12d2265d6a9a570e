/*
 * Turns an entry's computed page layout into Qt widgets and keeps them in step with the entry. The
 * tab collects the inputs, runs the layout calculation and hands its result to the view, which
 * rebuilds the whole page or touches only one item's widgets or the cell colours. Text sizes for
 * the calculation come from a measurer that uses the same cached fonts as the widgets. Each
 * control carries its kind, slot, item and cell as dynamic properties, and later updates find it
 * again by kind and slot.
 */
#include "sitebuilder/designer/FwLayout.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <map>

#include "shared/core/EntryRead.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/LogCommon.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "sitebuilder/designer/model/FuTable.h"
#include "sitebuilder/designer/model/DesignDialog.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"
#include "shared/gui/QtText.h"

namespace {

QColor Q(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QFont MakeFont(const TLayoutFont& f) {
    QFont q("IPAGothic");
    q.setPointSize(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strike);
    return q;
}

// One font and one palette per distinct value: widgets share them.
int FontKey(const TLayoutFont& f) {
    // The five flags fill the bits below the size, so different fonts get different keys: size 10,
    // bold and underlined, gives 320 + 1 + 4 = 325. The family is not part of the key because
    // MakeFont uses one family throughout.
    return f.size * 32 + f.bold + f.italic * 2 + f.underline * 4 + f.strike * 8 + f.link * 16;
}
// The returned reference stays valid as more fonts are added, since inserting into a std::map does
// not move its elements.
const QFont& FontOf(const TLayoutFont& f) {
    static std::map<int, QFont> fonts;
    auto it = fonts.find(FontKey(f));
    if (it == fonts.end()) it = fonts.emplace(FontKey(f), MakeFont(f)).first;
    return it->second;
}

// Which palette role a widget draws with depends on its class (Base for text fields, Button for
// buttons), so each colour is set for all three roles. The remaining roles come from the first
// widget painted with a colour pair and are shared by later widgets with that pair.
void Paint(QWidget* w, TColor back, TColor fore) {
    static std::map<std::pair<TColor, TColor>, QPalette> palettes;
    auto it = palettes.find({back, fore});
    if (it != palettes.end()) {
        w->setPalette(it->second);
        w->setAutoFillBackground(true);
        return;
    }
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Q(back));
    p.setColor(QPalette::Base, Q(back));
    p.setColor(QPalette::Button, Q(back));
    p.setColor(QPalette::WindowText, Q(fore));
    p.setColor(QPalette::Text, Q(fore));
    p.setColor(QPalette::ButtonText, Q(fore));
    w->setPalette(p);
    // A plain widget does not fill its own background, so without this the back colour would not
    // show on panels.
    w->setAutoFillBackground(true);
    palettes.emplace(std::make_pair(back, fore), p);
}

QWidget* AreaPanel(QWidget* parent, const char* name, const TRect& r, TColor color, bool border) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(r.left, r.top, r.width, r.height);
    f->setFrameShape(border ? QFrame::Panel : QFrame::NoFrame);
    f->setFrameShadow(QFrame::Raised);
    Paint(f, color, kColorWindowText);
    f->show();
    return f;
}

// A Select's combo box. Qt makes a combo box's popup list (a window with a
// list view) on its first font change; a new box of the page takes its font
// without that, and the popup gets the font when it first opens.
class TSelectBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Font changes from now on reach the combo box as usual.
    void Made() { made_ = true; }

protected:
    void changeEvent(QEvent* e) override {
        // Until Made() is called, a font change goes to QWidget's handler and passes over
        // QComboBox's, which would create the popup. The flag records that the popup still lacks
        // the font.
        if (!made_ && e->type() == QEvent::FontChange) {
            popupFont_ = true;
            QWidget::changeEvent(e);
            return;
        }
        QComboBox::changeEvent(e);
    }
    void showPopup() override {
        if (popupFont_) {
            popupFont_ = false;
            // view() creates the popup if there is none yet, and its parent widget is the popup
            // window. This runs once, at the first opening after a font change was held back.
            if (QWidget* popup = view()->parentWidget()) popup->setFont(font());
        }
        QComboBox::showPopup();
    }

private:
    bool made_ = false;
    bool popupFont_ = false;
};

}  // namespace

// Sizes are kept per font and text. The tab keeps the two parts of the key apart: size 10 plain
// with "Name" gives "320", a tab and "Name", and a text that begins with digits cannot run into
// the font number. The text is measured as one line, and the height is the font's, whatever the
// text.
void TQtMeasurer::Measure(const std::string& text, const TLayoutFont& font, int& width, int& height) {
    std::string key = std::to_string(FontKey(font));
    key += '\t';
    key += text;
    const auto kept = sizes_.find(key);
    if (kept != sizes_.end()) {
        width = kept->second.first;
        height = kept->second.second;
        return;
    }
    // Shared by all measurers and keyed like the fonts, so the metrics of a font are built once.
    static std::map<int, QFontMetrics> metrics;
    auto it = metrics.find(FontKey(font));
    if (it == metrics.end()) it = metrics.emplace(FontKey(font), QFontMetrics(FontOf(font))).first;
    const QFontMetrics& fm = it->second;
    width = fm.horizontalAdvance(ToQt(text));
    height = fm.height();
    // A full store is emptied as a whole before the new size goes in, which bounds its memory;
    // sizes dropped this way are simply measured again.
    if (sizes_.size() >= kKeptSizes) sizes_.clear();
    sizes_.emplace(std::move(key), std::make_pair(width, height));
}

TLayoutView::TLayoutView(QWidget* parent) : QScrollArea(parent) {
    setObjectName("ScrollLayout");
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);
    // The page keeps the size the layout computed, and the view scrolls when it is larger than the
    // viewport.
    setWidgetResizable(false);
}

void TLayoutView::EraseAll() {
    // The page owns every panel and control: deleting it frees them all. The
    // controls and cell panels go first, the newest first: each deleted
    // widget's pending events are dropped by a walk of the thread's event
    // list, which stays cheap when the widget's own events are at its end.
    // Every widget posts itself a polish request when it is made, so a page
    // erased before the event loop ran would walk the list once per widget.
    // A polish request only polishes early what showing a widget polishes
    // anyway, so the thread's pending ones (the page's, and those of any
    // other widget not shown yet) are dropped first, in one walk.
    if (QWidget* w = takeWidget()) {
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        if (w == page_) {
            // side_ and last_ are children of base_, so they have to be emptied before it:
            // clearing base_ deletes them, and their pointers could not be used afterwards. The
            // children list is the live one and shrinks with each delete, which ends the inner
            // loop.
            for (QWidget* panel : {side_, last_, title_, base_}) {
                const QObjectList& children = panel->children();
                while (!children.isEmpty()) delete children.last();
            }
        }
        delete w;
    }
    // A null page_ or base_ tells UpdateItem, PaintCells and ControlWidgets that there is nothing
    // to draw on. The cell map goes too, as its panels have just been deleted.
    page_ = title_ = base_ = side_ = last_ = nullptr;
    titleLabel_ = nullptr;
    cells_.clear();
}

TImageBox::TImageBox(QWidget* parent) : QFrame(parent), picture_(new QLabel(this)) {
    setFrameShape(QFrame::Box);
    picture_->setObjectName("Image");
    picture_->setAlignment(Qt::AlignCenter);
}

// Answers nullptr for nullptr and for any control that is not an image box.
QLabel* PictureOf(QWidget* control) {
    auto* box = dynamic_cast<TImageBox*>(control);
    return box ? box->Picture() : nullptr;
}

QFrame* TLayoutView::CellPanel(int cell) const {
    const auto it = cells_.find(cell);
    return it == cells_.end() ? nullptr : it->second;
}

// Makes the widget for a control's kind, tags it and fills it through Apply. An unknown kind gives
// nullptr, which Rebuild checks for before it uses the result.
QWidget* TLayoutView::MakeControl(const TLayoutControl& c, QWidget* parent) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case kKindLabel: {
        // A label is a line edit without a frame, so Apply sets its text through the same branch
        // as the other text fields.
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        w = e;
        break;
    }
    case kKindText:
    case kKindPattern:
    case kKindOutput:
    case kKindModule: w = new QLineEdit(parent); break;
    case kKindMemo: w = new QPlainTextEdit(parent); break;
    case kKindSubmit: {
        auto* b = new QPushButton(parent);
        b->setFocusPolicy(Qt::NoFocus);
        w = b;
        break;
    }
    case kKindCheck: w = new QCheckBox(parent); break;
    case kKindRadio: w = new QRadioButton(parent); break;
    case kKindSelect: {
        auto* b = new TSelectBox(parent);
        b->setFocusPolicy(Qt::NoFocus);
        w = b;
        break;
    }
    case kKindRdGrp: {
        auto* g = new QGroupBox(parent);
        g->setFocusPolicy(Qt::NoFocus);
        w = g;
        break;
    }
    case kKindImage: w = new TImageBox(parent); break;
    default: return nullptr;
    }
    w->setProperty(kPropKind, c.kind);
    // The slot property is what marks a widget as a control: ControlWidgets and GetIndexText go by
    // its presence.
    w->setProperty(kPropSlot, c.slot);
    w->setProperty(kPropItem, c.item);
    w->setProperty(kPropCell, c.cell);
    Apply(c, w);
    // Called after Apply, so that the first font is set without creating the popup while later
    // changes take QComboBox's normal path.
    if (auto* b = dynamic_cast<TSelectBox*>(w)) b->Made();
    return w;
}

// Used both for new widgets and for updating existing ones, so each branch has to replace old
// content and not add to it.
void TLayoutView::Apply(const TLayoutControl& c, QWidget* w) {
    w->setGeometry(c.rect.left, c.rect.top, c.rect.width, c.rect.height);
    w->setFont(FontOf(c.font));
    Paint(w, c.color, c.fontColor);
    // An empty hint is set only when it has to remove an earlier one, which spares a call for the
    // widgets without hints.
    if (!c.hint.empty() || !w->toolTip().isEmpty()) w->setToolTip(ToQt(c.hint));
    const QString text = ToQt(c.text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // Setting the text leaves the cursor at its end; moving it back makes a text wider than
        // the box show its beginning.
        e->setCursorPosition(0);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(text);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        b->setText(text);
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setText(text);
        k->setChecked(c.checked);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        r->setText(text);
        r->setChecked(c.checked);
    } else if (auto* s = qobject_cast<QComboBox*>(w)) {
        // Without the clear, each update of the item would append its choices once more.
        s->clear();
        for (const std::string& o : c.choices) s->addItem(ToQt(o));
        s->setEditText(text);
    } else if (c.kind == kKindImage) {
        // Controls of this kind are made as TImageBox by MakeControl, so the picture label is
        // there.
        QLabel* l = PictureOf(w);
        l->setGeometry(0, 0, c.rect.width, c.rect.height);
        QPixmap pm;
        std::string disk;
        // A missing name, a path that cannot be converted and a file that does not load all end in
        // the else branch, which shows the control's text in place of the picture.
        if (!c.picture.empty() && pfs::ToDisk(c.picture, disk) && pm.load(QString::fromUtf8(disk.c_str()))) {
            // With stretch the picture fills the rectangle exactly; otherwise it keeps its
            // proportions inside it. A 200 x 100 picture in a 100 x 100 box becomes 100 x 100 when
            // stretched and 100 x 50 when not.
            l->setPixmap(c.stretch ? pm.scaled(c.rect.width, c.rect.height)
                                   : pm.scaled(c.rect.width, c.rect.height, Qt::KeepAspectRatio));
        } else {
            l->setText(text);
        }
    }
    w->setVisible(c.visible);
}

void TLayoutView::Rebuild(const TLayoutResult& r) {
    // Removes the former page first, so Rebuild can be called at any time, as ShowResult does
    // without a layout run before it.
    EraseAll();
    page_ = new QWidget;
    // The page is a window of its own until setWidget takes it in: on the
    // view's screen, each widget made on it finds the screen its fonts are
    // resolved for at once instead of searching the screens by position.
    page_->setScreen(screen());
    page_->setObjectName("PanelTarget");
    page_->resize(r.pageWidth, r.pageHeight);
    Paint(page_, r.areaColor, kColorWindowText);
    title_ = AreaPanel(page_, "PanelTitle", r.title, r.areaColor, r.areaBorder);
    titleLabel_ = new QLabel(ToQt(r.titleText), title_);
    titleLabel_->setObjectName("LabelTitle");
    titleLabel_->move(r.titleLeft, 2);
    titleLabel_->adjustSize();
    base_ = AreaPanel(page_, "PanelBase", r.base, r.areaColor, false);
    // The side and last areas are children of base_, so their rectangles are measured from its
    // corner and not from the page's.
    side_ = AreaPanel(base_, "PanelSide", r.side, r.areaColor, r.areaBorder);
    last_ = AreaPanel(base_, "PanelLast", r.last, r.areaColor, r.areaBorder);
    for (const TCellPanel& c : r.cells) {
        auto* f = new QFrame(base_);
        f->setObjectName(QString("Group%1").arg(c.cell));
        cells_[c.cell] = f;
        // Cell panels get a kind and a cell but no slot, so ControlWidgets leaves them out and
        // GetIndexText answers -1 for them.
        f->setProperty(kPropKind, kKindCell);
        f->setProperty(kPropCell, c.cell);
        f->setGeometry(c.rect.left, c.rect.top, c.rect.width, c.rect.height);
        f->setFrameShape(c.raised || c.lowered ? QFrame::Panel : QFrame::NoFrame);
        // Lowered wins when a cell is marked both raised and lowered.
        f->setFrameShadow(c.lowered ? QFrame::Sunken : QFrame::Raised);
        // A border of 0 still gets a line of 1, so that a raised or lowered frame can be seen.
        f->setLineWidth(std::max(1, c.border));
        f->setToolTip(QString::number(c.cell));
        Paint(f, c.color, kColorBlue);
        if (!c.caption.empty()) {
            auto* l = new QLabel(ToQt(c.caption), f);
            l->move(2, 2);
        }
        f->setVisible(c.visible);
    }
    // Each control is made as the newest child of its parent, so it stacks
    // above the cell panels made before it.
    std::map<int, QWidget*> boxes;  // RdGrp slot -> group box
    // A group box has to come before its radios in the list: a radio whose box is not in boxes yet
    // is passed over.
    for (const TLayoutControl& c : r.controls) {
        QWidget* parent = base_;
        if (c.parent == kParentSide) parent = side_;
        else if (c.parent == kParentTitle) parent = title_;
        else if (c.parent == kParentLast) parent = last_;
        else if (c.parent == kParentGroupBox) {
            auto it = boxes.find(c.parentSlot);
            if (it == boxes.end()) continue;
            parent = it->second;
        }
        QWidget* w = MakeControl(c, parent);
        if (w && c.kind == kKindRdGrp) boxes[c.slot] = w;
    }
    // The scroll area becomes the page's owner here; EraseAll gets it back with takeWidget before
    // deleting it.
    setWidget(page_);
}

// Refreshes the widgets of one item in place. Apart from radios, a control that has no widget yet
// is not made here; that takes a Rebuild.
void TLayoutView::UpdateItem(const TLayoutResult& r, int item) {
    if (!page_) return;
    // Kind and slot together name a widget, since slots are looked up per kind.
    std::map<std::pair<int, int>, QWidget*> byKey;
    for (QWidget* w : ControlWidgets()) byKey[{w->property(kPropKind).toInt(), w->property(kPropSlot).toInt()}] = w;
    // The item's control that is not a radio. When it is a radio group, the radios inside it are
    // refreshed as well, found by their parent slot.
    const TLayoutControl* own = nullptr;
    for (const TLayoutControl& c : r.controls)
        if (c.item == item && c.kind != kKindRadio) own = &c;
    for (const TLayoutControl& c : r.controls) {
        const bool mine = c.item == item || (own && own->kind == kKindRdGrp && c.kind == kKindRadio &&
                                             c.parentSlot == own->slot);
        if (!mine) continue;
        auto it = byKey.find({c.kind, c.slot});
        if (it != byKey.end()) {
            Apply(c, it->second);
        } else if (c.kind == kKindRadio) {
            // A choice added to the group has no widget yet, so its radio is made inside the
            // existing group box.
            auto box = byKey.find({kKindRdGrp, c.parentSlot});
            if (box != byKey.end()) MakeControl(c, box->second)->show();
        }
    }
    // Radios no longer in the result go.
    if (own && own->kind == kKindRdGrp) {
        // ControlWidgets returns a list of its own, so deleting widgets does not disturb the loop.
        // If a group goes from three choices to two, the radio whose slot is gone from the result
        // is deleted here.
        for (QWidget* w : ControlWidgets()) {
            if (w->property(kPropKind).toInt() != kKindRadio) continue;
            bool found = false;
            for (const TLayoutControl& c : r.controls)
                if (c.kind == kKindRadio && c.slot == w->property(kPropSlot).toInt()) found = true;
            if (!found) delete w;
        }
    }
}

// Changes colours only; cells in the result without a panel on the page are skipped, so a change
// of geometry needs a Rebuild.
void TLayoutView::PaintCells(const TLayoutResult& r) {
    if (!base_) return;
    for (const TCellPanel& c : r.cells)
        if (QFrame* f = CellPanel(c.cell)) Paint(f, c.color, kColorBlue);
}

// Returns the slot and sets the kind for a control; a null sender or a widget without a slot gives
// -1 and kind 0.
int TLayoutView::GetIndexText(const QWidget* sender, int& kind) {
    kind = 0;
    if (!sender || !sender->property(kPropSlot).isValid()) return -1;
    kind = sender->property(kPropKind).toInt();
    return sender->property(kPropSlot).toInt();
}

QList<QWidget*> TLayoutView::ControlWidgets() const {
    QList<QWidget*> out;
    if (!page_) return out;
    // The search goes through all levels, so radios inside group boxes are found. Widgets that Qt
    // makes inside a control carry no slot and drop out.
    for (QWidget* w : page_->findChildren<QWidget*>())
        if (w->property(kPropSlot).isValid()) out << w;
    return out;
}

// ---- The tab ---------------------------------------------------------------------------------

namespace {

class TSetupImageDir : public TImageDirSetting {
public:
    // Asks the frame for its settings at each call. Without settings no image folder is in use and
    // its name is empty.
    bool UseImageDir() const override { return FrameServices().Settings() && FrameServices().Settings()->CheckGazouDir; }
    std::string ImageDir() const override {
        return FrameServices().Settings() ? FrameServices().Settings()->EditGazouDir : std::string();
    }
};

}  // namespace

std::string UserImageDir(const std::string& user) {
    const TSetupImageDir images;
    return GetImageDir(&images, FrameServices().UserRoot(), user);
}

TLayoutTab::TLayoutTab(TEntryDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc), layout_(doc.Model(), measurer_) {
    setObjectName("TabLayout");
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    auto* make = new QPushButton(ToQt("デザインレイアウト作成(&L)"), this);
    make->setObjectName("BtDesignLayout");
    auto* again = new QPushButton(ToQt("レイアウト再表示"), this);
    again->setObjectName("BtRelayout");
    bar->addWidget(make);
    bar->addWidget(again);
    bar->addStretch(1);
    box->addLayout(bar);
    view_ = new TLayoutView(this);
    box->addWidget(view_, 1);
    layout_.Log() = WriteLog;
    timerRecover_ = new QTimer(this);
    timerRecover_->setObjectName("TimerRecover");
    timerRecover_->setSingleShot(true);
    timerRecover_->setInterval(1000);
    // One second after an invalid result the layout is reset and tried once more. recovering_
    // keeps Designlayout from starting the timer again, so a layout that stays invalid does not
    // repeat every second.
    connect(timerRecover_, &QTimer::timeout, this, [this] {
        layout_.ResetMember();
        recovering_ = true;
        Designlayout();
        recovering_ = false;
    });
    // Starting a running timer sets it back, so a burst of DesignlayoutLater calls leads to one
    // layout, 10 ms after the last of them.
    timerLayout_ = new QTimer(this);
    timerLayout_->setObjectName("TimerLayout");
    timerLayout_->setSingleShot(true);
    timerLayout_->setInterval(10);
    connect(timerLayout_, &QTimer::timeout, this, [this] { Designlayout(); });
    connect(make, &QPushButton::clicked, this, [this] { Designlayout(); });
    connect(again, &QPushButton::clicked, this, [this] { Designlayout(); });
}

// Refills the calculation's inputs before each run. The input object is kept between runs, so a
// value not assigned here, such as checkLayout without settings, stays as it was.
void TLayoutTab::Inputs() {
    TLayoutInput& in = layout_.In();
    in.oldTD = doc_.OldTD();
    if (dialogInputs)
        dialogInputs(in);
    else
        DetailToLayout(TDetailPage(), in);
    if (const TSetupModel* settings = FrameServices().Settings()) in.checkLayout = settings->CheckLayout;
    // The table stands left or right of the side area as the entry's
    // "Align" says (what the frame's whole-table buttons show for it).
    const std::string align = doc_.Model().props.Value(3, "Align");
    in.btAlignLeft = align == "LEFT";
    in.btAlignRight = align == "RIGHT";
    // Lower bounds for a view that is small or not laid out yet: a viewport 98 wide counts as 400.
    in.viewWidth = std::max(400, view_->viewport()->width());
    in.viewHeight = std::max(200, view_->viewport()->height());
    in.imageDir = UserImageDir(doc_.User());
    std::string entryDir, dataDir;
    if (!doc_.User().empty() && SetUpEntryDir(doc_.User(), entryDir, dataDir)) in.dataDir = dataDir;
}

// The old page is erased before the calculation, so a failed run leaves the view empty. Messages
// are shown whether it succeeds or not; the rebuilt callback runs only after a new page is in
// place.
void TLayoutTab::Designlayout() {
    Inputs();
    view_->EraseAll();
    const bool ok = layout_.Designlayout();
    const TLayoutResult& r = layout_.Result();
    for (const std::string& m : r.messages) Dialogs().MessageBox(m, "確認", mbOK | mbIconWarning);
    if (ok) {
        view_->Rebuild(r);
        if (rebuilt) rebuilt();
    }
    if (status && !r.status.empty()) status(r.status, r.statusRed);
    // The retry is started only when layout checking is on and this run is not itself the retry.
    if (!r.valid && layout_.In().checkLayout && !recovering_) timerRecover_->start();
}

void TLayoutTab::DesignlayoutLater() { timerLayout_->start(); }

// Draws the result already held by the calculation, without gathering inputs or computing again.
void TLayoutTab::ShowResult() {
    view_->Rebuild(layout_.Result());
    if (rebuilt) rebuilt();
}

void TLayoutTab::PaintCellColors(int cell) {
    // The calculation updates its result first; the view then repaints from that result.
    // ItemUpdate follows the same order.
    layout_.PaintCellColors(cell);
    view_->PaintCells(layout_.Result());
}

void TLayoutTab::ItemUpdate(int item) {
    layout_.ItemUpdate(item);
    view_->UpdateItem(layout_.Result(), item);
}

// Items count from 1 to glCount, and other numbers are ignored. The item's row and column fields
// are turned into a cell number before it is added to that cell.
void TLayoutTab::AddItemTDMember(int item) {
    if (item < 1 || item > doc_.Model().glCount) return;
    const TArFormData& it = doc_.Model().arForm[static_cast<std::size_t>(item)];
    TEditNotes notes;
    ::AddItemTDMember(doc_.Model(), item, GetGroupByGyouretsu(it[FM_GYOU], it[FM_RETSU], layout_.SpYoko()), notes);
    for (const std::string& m : notes.lines) Dialogs().MessageBox(m, "確認", mbOK | mbIconWarning);
}

bool TLayoutTab::DirectUpdate(bool show, bool refresh, int column, const std::string& value) {
    // The item is SpIndex when that is above 0 and SpPos otherwise: SpIndex 0 with SpPos 4 updates
    // item 4.
    return DirectUpdateItem(doc_.SpIndex() > 0 ? doc_.SpIndex() : doc_.SpPos(), refresh, column, value, show);
}

bool TLayoutTab::DirectUpdateItem(int item, bool refresh, int column, const std::string& value, bool show) {
    // Passes false for refresh because the refresh is done below through ItemUpdate, which updates
    // the widgets as well. A refused change returns before any callback runs.
    if (!layout_.DirectUpdate(item, false, column, value)) return false;
    // Column 0 counts as done once the layout has taken the value: no row callback, redraw or
    // column display follows.
    if (column == 0) return true;
    if (rowChanged) rowChanged(item);
    if (refresh) ItemUpdate(item);
    if (show) layout_.ShowColumn(item, column);
    return true;
}
