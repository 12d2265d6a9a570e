/*
 * Turns a client definition into live widgets and moves values between them and records. Build
 * fills created_ for ownership, items_ for lookup by item number, and pictures_, states_ and
 * shown_, three vectors indexed alike by picture number. The display and read methods find a
 * widget through ItemWidget and branch on its actual Qt class, not on the definition's kind. User
 * actions leave through hooks_ and onUserEdit_, which are looked up at the moment of the event, so
 * they may be set before or after Build.
 */
#include "client/CltPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/ClientModel.h"
#include "platform/fs/Fs.h"
#include "shared/core/ColorText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/Hensuu.h"
#include "shared/core/JStr.h"
#include "shared/core/pgTextDB.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"

namespace {

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Widgets paint their background from different palette roles, so all three get the colour: Window
// for frames, Base for text inputs, Button for buttons.
void SetBackground(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    p.setColor(QPalette::Base, ToQColor(c));
    p.setColor(QPalette::Button, ToQColor(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetFont(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, ToQColor(c));
    p.setColor(QPalette::WindowText, ToQColor(c));
    w->setPalette(p);
}

// The prefix of a widget's object name; Build appends the control's number, giving "Edit3" for
// Edit number 3.
const char* KindName(TCtl k) {
    switch (k) {
        case TCtl::CellPanel: return "Panel";
        case TCtl::Edit: return "Edit";
        case TCtl::Caption: return "Caption";
        case TCtl::Memo: return "Memo";
        case TCtl::PicButton: return "PopBtn";
        case TCtl::Check: return "Check";
        case TCtl::Select: return "Select";
        case TCtl::Picture: return "Picture";
        case TCtl::RdGrp: return "RdGrp";
        case TCtl::Radio: return "Radio";
    }
    return "Control";
}

// The input method rule: open for an item marked double-byte whose attribute
// allows any text (0, or 700 to 799) while the attribute checks are on.
bool ImeOpen(const TCltDef& def, int item, bool checkZokusei) {
    // Items count from 1, so 0 and numbers past the table keep the input method closed. For a
    // double-byte item with the checks on, attributes 0, 700 and 799 open it, while 699 and 901 do
    // not.
    if (item < 1 || item >= static_cast<int>(def.doubleByte.size()) || !def.doubleByte[item]) return false;
    const unsigned a = def.zokusei[item];
    return checkZokusei && (a == 0 || (a >= 700 && a <= 799));
}

// A picture box: a click opens the viewer, the pop-up menu holds "消去".
class TPictureBox : public QFrame {
public:
    // The menu's action is a child of the box and goes with it; only the click handler has to be
    // stored.
    TPictureBox(QWidget* parent, std::function<void()> click, std::function<void()> clear)
        : QFrame(parent), click_(std::move(click)) {
        setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* a = new QAction(ToQt("消去"), this);
        a->setObjectName("MenuGazouShoukyo");
        connect(a, &QAction::triggered, this, std::move(clear));
        addAction(a);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release outside the box, after dragging off it, does not count as a click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click_) click_();
        QFrame::mouseReleaseEvent(e);
    }

private:
    std::function<void()> click_;
};

// Checks one radio button of a group and unchecks the others; nullptr
// unchecks all (an exclusive group keeps one checked unless told not to).
void CheckOnly(QGroupBox* g, QRadioButton* on) {
    for (QRadioButton* r : g->findChildren<QRadioButton*>()) {
        if (r == on) continue;
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so the property is
        // lifted for the moment of the change.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    if (on) on->setChecked(true);
}

// The buttons of a radio group in creation order.
QList<QRadioButton*> Buttons(QGroupBox* g) {
    return g->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// Deletes in reverse order of creation. A radio button is created after its group box and is also
// its child, so deleting the group first would free the button and leave a dangling pointer in
// created_. Picture labels go with their boxes. The hooks and the definition pointer stay.
void TCltPanel::Free() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    items_.clear();
    groups_.clear();
    pictures_.clear();
    states_.clear();
    shown_.clear();
}

void TCltPanel::Build(const TCltDef& def, const TPanelParents& pp) {
    Free();
    // Only the address is kept, so the definition must outlive the panel's use of it.
    def_ = &def;
    password_ = pp.password;
    // One slot for each control, because a radio button names its group by the group's index among
    // the controls.
    groups_.assign(def.controls.size(), nullptr);
    for (std::size_t i = 0; i < def.controls.size(); ++i) {
        const TCltControl& c = def.controls[i];
        QWidget* w = nullptr;
        QWidget* parent = pp.body;
        bool own = true;
        switch (c.kind) {
            case TCtl::CellPanel: {
                auto* f = new QFrame(parent);
                f->setFrameStyle(c.raised ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
                if (c.hasColor) SetBackground(f, c.color);
                w = f;
                break;
            }
            case TCtl::Edit: {
                QLineEdit* e = nullptr;
                // The window's own key edits are borrowed: `own` false keeps them out of created_,
                // so Free never deletes them, and they get no edit signal here.
                if (c.place == TEditPlace::KeyEdit) e = pp.keyEdit, own = false;
                else if (c.place == TEditPlace::KeyTextEdit) e = pp.keyTextEdit, own = false;
                else e = new QLineEdit(c.place == TEditPlace::System ? pp.system : parent);
                // The window may supply no such key edit; the control is then left out.
                if (!e) continue;
                e->setText(ToQt(c.text));
                // The "#MATCH" input holds a password: typed, never shown.
                if (own && def.passwordItem != 0 && c.item == def.passwordItem)
                    e->setEchoMode(QLineEdit::Password);
                if (own)
                    QObject::connect(e, &QLineEdit::textEdited, e, [this] {
                        if (onUserEdit_) onUserEdit_();
                    });
                // Applied to the borrowed key edits as well, since it depends on the definition
                // being shown.
                e->setAttribute(Qt::WA_InputMethodEnabled, ImeOpen(def, c.item, pp.checkZokusei));
                w = e;
                break;
            }
            case TCtl::Caption: {
                auto* e = new QLineEdit(ToQt(c.text), parent);
                // A caption is a frameless read-only input that takes no focus, so it reads as a
                // label.
                e->setReadOnly(true);
                e->setFrame(false);
                e->setFocusPolicy(Qt::NoFocus);
                if (c.hasColor) SetBackground(e, c.color);
                if (c.hasFontColor) SetFont(e, c.fontColor);
                w = e;
                break;
            }
            case TCtl::Memo: {
                auto* m = new QPlainTextEdit(parent);
                m->setAttribute(Qt::WA_InputMethodEnabled, ImeOpen(def, c.item, pp.checkZokusei));
                w = m;
                break;
            }
            case TCtl::PicButton: {
                auto* b = new QPushButton(ToQt(c.text), parent);
                const int button = c.tag;
                QObject::connect(b, &QPushButton::clicked, b, [this, button] {
                    if (hooks_.buttonClick) hooks_.buttonClick(button);
                });
                w = b;
                break;
            }
            case TCtl::Check: {
                auto* b = new QCheckBox(ToQt(c.text), parent);
                b->setChecked(c.checked);
                SetBackground(b, c.color);
                // clicked, unlike toggled, stays silent when setChecked is called, so filling the
                // panel from a record does not report a user edit.
                QObject::connect(b, &QCheckBox::clicked, b, [this] {
                    if (onUserEdit_) onUserEdit_();
                });
                w = b;
                break;
            }
            case TCtl::Select: {
                auto* s = new QComboBox(parent);
                // Editable, so that a value outside the list of choices can still be shown and
                // typed.
                s->setEditable(true);
                for (const std::string& t : c.choices) s->addItem(ToQt(t));
                s->setEditText(ToQt(c.text));
                w = s;
                break;
            }
            case TCtl::Picture: {
                const int number = c.number;
                auto* f = new TPictureBox(
                    parent, [this, number] { if (hooks_.pictureClick) hooks_.pictureClick(number); },
                    [this, number] { if (hooks_.clearClick) hooks_.clearClick(number); });
                f->setFrameStyle(QFrame::NoFrame);
                auto* l = new QLabel(f);
                l->setObjectName(QString("Image%1").arg(c.number));
                l->setGeometry(0, 0, c.geom.width, c.geom.height);
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                // Mouse events pass through the label to the box below it, which handles the click
                // and the pop-up menu.
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                // The picture number is the index, so the three vectors grow together. If number 2
                // comes first they get size 3, with null labels at 0 and 1 until those pictures
                // are built.
                if (static_cast<int>(pictures_.size()) <= number) {
                    pictures_.resize(static_cast<std::size_t>(number) + 1, nullptr);
                    states_.resize(static_cast<std::size_t>(number) + 1);
                    shown_.resize(static_cast<std::size_t>(number) + 1);
                }
                pictures_[static_cast<std::size_t>(number)] = l;
                w = f;
                break;
            }
            case TCtl::RdGrp: {
                auto* g = new QGroupBox(parent);
                SetBackground(g, c.color);
                groups_[i] = g;
                w = g;
                break;
            }
            case TCtl::Radio: {
                // The slot is filled only once the loop has passed the group, so a group must
                // precede its radio buttons in the definition; a button without a group is left
                // out.
                QWidget* g = c.group >= 0 ? groups_[static_cast<std::size_t>(c.group)] : nullptr;
                if (!g) continue;
                auto* r = new QRadioButton(ToQt(c.text), g);
                r->setChecked(c.checked);
                w = r;
                break;
            }
        }
        // A borrowed key edit keeps the name and position the window gave it; only its text, input
        // method setting and tag change.
        if (own) {
            w->setObjectName(QString("%1%2").arg(KindName(c.kind)).arg(c.number));
            w->setGeometry(c.geom.left, c.geom.top, c.geom.width, c.geom.height);
            created_.push_back(w);
        }
        w->setProperty("tag", c.tag);
        // Cell panels are backgrounds, so they go beneath their sibling widgets.
        if (c.kind == TCtl::CellPanel) w->lower();
        // A child added to a parent that is already visible stays hidden until it is shown.
        w->show();
        // Radio buttons are left out because their group box stands for the item. If two controls
        // carry the same item number, the later one wins.
        if (c.item > 0 && c.kind != TCtl::Radio) items_[c.item] = w;
    }
    // Every change of a partner's text shows the file it names.
    for (int p = 0; p < PictureCount(); ++p)
        if (QLineEdit* e = PartnerEdit(p))
            QObject::connect(e, &QLineEdit::textChanged, pictures_[static_cast<std::size_t>(p)], [this, p] {
                if (hooks_.partnerChanged) hooks_.partnerChanged(p);
            });
}

QLabel* TCltPanel::PictureLabel(int picture) const {
    return picture >= 0 && picture < PictureCount() ? pictures_[static_cast<std::size_t>(picture)] : nullptr;
}

int TCltPanel::PictureItem(int picture) const {
    if (!def_) return 0;
    // Items count from 1, which leaves 0 free to mean that no item uses this box. The first match
    // wins.
    for (int n = 1; n <= def_->ItemMax(); ++n) {
        const TArKoumoku& k = def_->items[static_cast<std::size_t>(n)];
        if (k.kind == kKoumokuPicture && k.picture == picture) return n;
    }
    return 0;
}

// The cast also gives nullptr for an item shown by another kind of control, such as a memo.
QLineEdit* TCltPanel::LineEdit(int item) const { return item > 0 ? qobject_cast<QLineEdit*>(ItemWidget(item)) : nullptr; }

QLineEdit* TCltPanel::PartnerEdit(int picture) const {
    const int item = PictureItem(picture);
    return item > 0 ? LineEdit(def_->items[static_cast<std::size_t>(item)].partner) : nullptr;
}

void TCltPanel::ShowPicture(int picture, const QImage& image, bool stretchIt) {
    QLabel* l = PictureLabel(picture);
    if (!l) return;
    // The image is kept at its original size, apart from the label's pixmap, so ShownPicture can
    // give the viewer an unscaled copy.
    shown_[static_cast<std::size_t>(picture)] = image;
    l->setScaledContents(stretchIt);
    if (image.isNull()) l->clear();
    else l->setPixmap(QPixmap::fromImage(image));
}

QImage TCltPanel::ShownPicture(int picture) const {
    return picture >= 0 && picture < PictureCount() ? shown_[static_cast<std::size_t>(picture)] : QImage();
}

std::string TCltPanel::PartnerFile(int picture, const std::string& imagesDir) const {
    QLineEdit* e = PartnerEdit(picture);
    if (!e) return std::string();
    std::string file;
    // The text may hold a path that cannot be converted; the caller then sees the same empty
    // result as for a missing partner.
    if (!ConvImagePath(FromQt(e->text()), imagesDir, file)) return std::string();
    return file;
}

bool TCltPanel::SetDispPicture(int item, bool null, const std::string& bytes) {
    // An item outside 1 to ItemMax becomes picture -1, which has no label, so the next line turns
    // it away.
    const int picture = def_ && item > 0 && item <= def_->ItemMax() ? def_->items[static_cast<std::size_t>(item)].picture : -1;
    if (!PictureLabel(picture)) return false;
    // A null column is a valid result: the box and its state are emptied and the call succeeds.
    if (null) {
        Log(" データ : Null ");
        ShowPicture(picture, QImage(), stretch);
        Picture(picture) = TPictureState();
        return true;
    }
    QImage image;
    // The bytes are read as JPEG only. If they do not decode, the box is emptied, the viewer hook
    // is not called and the result is false.
    const bool ok = image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "JPEG");
    ShowPicture(picture, ok ? image : QImage(), stretch);
    Picture(picture) = TPictureState();  // the row's own picture: nothing chosen
    if (ok && hooks_.rowPictureShown) hooks_.rowPictureShown(picture);
    return ok;
}

QWidget* TCltPanel::ItemWidget(int item) const {
    const auto it = items_.find(item);
    return it == items_.end() ? nullptr : it->second;
}

// Gives the raw value, unlike GetDispItem: a memo keeps its line breaks, a check box gives "on"
// rather than its caption, and an empty input is not expanded.
std::string TCltPanel::ItemValue(int item) const {
    QWidget* w = ItemWidget(item);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQt(e->text());
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return FromQt(m->toPlainText());
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? "on" : "";
    if (auto* s = qobject_cast<QComboBox*>(w)) return FromQt(s->currentText());
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        for (QRadioButton* r : g->findChildren<QRadioButton*>())
            if (r->isChecked()) return FromQt(r->text());
    }
    return std::string();
}

bool TCltPanel::DispSetItem(int item, const std::string& value) {
    QWidget* w = ItemWidget(item);
    if (!w) {
        Log(" Error................ " + std::to_string(item));
        return false;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(ToQt(value));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        std::string lines;
        BRToLines(value, lines);
        m->setPlainText(ToQt(lines));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // With the caption "済", the value "済" checks the box and anything else, an empty value
        // included, unchecks it.
        c->setChecked(FromQt(c->text()) == value);
    } else if (auto* s = qobject_cast<QComboBox*>(w)) {
        s->setEditText(ToQt(value));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The first button whose caption is exactly the value is checked; with no match the group
        // stays as it is.
        for (QRadioButton* r : Buttons(g)) {
            if (FromQt(r->text()) != value) continue;
            CheckOnly(g, r);
            break;
        }
    }
    return true;
}

// Handles only the kinds where a database row differs from a text record, and passes edits and
// memos on to DispSetItem.
bool TCltPanel::SetDispItem(int item, const std::string& value) {
    QWidget* w = ItemWidget(item);
    if (!w) {
        Log(" Error................ " + std::to_string(item));
        return false;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Any text checks the box here, whatever its caption says.
        c->setChecked(!value.empty());
    } else if (auto* s = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < s->count(); ++i) {
            if (FromQt(s->itemText(i)) != value) continue;
            s->setCurrentIndex(i);
            break;
        }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QRadioButton* on = nullptr;
        for (QRadioButton* r : Buttons(g)) {
            // Both sides are trimmed, so padding around a stored value does not prevent a match.
            if (JTrim(FromQt(r->text())) != JTrim(value)) continue;
            on = r;
            break;
        }
        // Called even without a match: `on` is then nullptr and the whole group is unchecked.
        CheckOnly(g, on);
    } else {
        return DispSetItem(item, value);
    }
    return true;
}

void TCltPanel::LineToDisplay(const std::string& line) { ListToDisplay(SplitTabs(line)); }

void TCltPanel::ListToDisplay(const std::vector<std::string>& fields) {
    if (!def_) return;
    for (int n = 1; n <= def_->ItemMax(); ++n) {
        const TArKoumoku& k = def_->items[static_cast<std::size_t>(n)];
        if (k.kind == kKoumokuNone || k.kind == kKoumokuPicture) continue;
        // Item n reads field n-1, and a skipped item still uses up its position. If item 2 is a
        // picture, item 3 reads fields[2]; a row of two fields would show item 3 empty.
        const std::size_t f = static_cast<std::size_t>(n - 1);
        DispSetItem(n, f < fields.size() ? fields[f] : std::string());
    }
}

std::string TCltPanel::GetHenkanVariable(int item) const {
    if (!def_ || item < 1 || item >= static_cast<int>(def_->initial.size())) return std::string();
    const std::string& initial = def_->initial[static_cast<std::size_t>(item)];
    if (initial.empty() || initial[0] != '$') return std::string();
    // Variables read other items through ItemValue, which never expands, so two items whose
    // initial values refer to each other cannot recurse.
    TClientVars vars(*def_, [this](int n) { return ItemValue(n); });
    // Entry variables are replaced first and the result is then passed to HenkanLine, so the text
    // they bring in goes through that second step too.
    return HenkanLine(vars, ReplaceAllVariable(vars, initial));
}

bool TCltPanel::GetDispItem(int mode, int item, const std::string& key, std::string& value,
                            bool expand) {
    // Cleared first, so an unchecked box, a group with nothing checked and a picture all give an
    // empty value. The result is false only when the item has no widget.
    value.clear();
    QWidget* w = ItemWidget(item);
    if (!w) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        value = FromQt(e->text());
        // An input left empty takes its "$" initial value, expanded now rather than when the panel
        // was built. Callers that need the bare input pass `expand` as false.
        if (value.empty() && item != 0 && expand) value = GetHenkanVariable(item);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        LinesToBR(FromQt(m->toPlainText()), value);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        if (c->isChecked()) value = FromQt(c->text());
    } else if (auto* s = qobject_cast<QComboBox*>(w)) {
        value = FromQt(s->currentText());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        for (QRadioButton* r : Buttons(g))
            if (r->isChecked()) value = FromQt(r->text());
    } else if (def_ && item <= def_->ItemMax() && def_->items[static_cast<std::size_t>(item)].kind == kKoumokuPicture) {
        // A picture goes to the hook and not into `value`. It needs database mode, a row key to
        // store it under and a picture change made on this panel; otherwise only a log line is
        // written.
        if (mode == kDispDB && !key.empty() && pictureChanged && hooks_.gazouToBlob) hooks_.gazouToBlob(item, key);
        else Log(" 画像は変更されていない");
    }
    return true;
}

void TCltPanel::Shoukyo() {
    if (!def_) return;
    for (int n = 1; n <= def_->ItemMax(); ++n) {
        QWidget* w = ItemWidget(n);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->clear();
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            m->clear();
        } else if (auto* s = qobject_cast<QComboBox*>(w)) {
            s->setCurrentIndex(-1);
            // The index alone is not enough: typed text can stand in the input while no choice is
            // selected, and setting -1 again would leave it there.
            s->setEditText(QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // nullptr unchecks every button of the group.
            CheckOnly(g, nullptr);
        }
    }
    for (int p = 0; p < PictureCount(); ++p) {
        ShowPicture(p, QImage(), stretch);
        // The state is reset along with the box, so an earlier choice is not stored with the next
        // record.
        Picture(p) = TPictureState();
    }
}

// isHidden tests the input's own hidden flag, so an input inside a window not yet shown still
// counts as shown. Without a password input the result is false.
bool TCltPanel::PasswordShown() const { return password_ && !password_->isHidden(); }

std::string TCltPanel::Password() const { return password_ ? FromQt(password_->text()) : std::string(); }

void TCltPanel::Log(const std::string& text) { WriteLog(text); }
