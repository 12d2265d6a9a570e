#include "client/CltPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "client/ClientModel.h"
#include "shared/core/ColorText.h"
#include "shared/core/Hensuu.h"
#include "shared/core/JStr.h"
#include "shared/core/pgTextDB.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"

namespace {

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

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
    if (item < 1 || item >= static_cast<int>(def.doubleByte.size()) || !def.doubleByte[item]) return false;
    const unsigned a = def.zokusei[item];
    return checkZokusei && (a == 0 || (a >= 700 && a <= 799));
}

// Checks one radio button of a group and unchecks the others; nullptr
// unchecks all (an exclusive group keeps one checked unless told not to).
void CheckOnly(QGroupBox* g, QRadioButton* on) {
    for (QRadioButton* r : g->findChildren<QRadioButton*>()) {
        if (r == on) continue;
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

void TCltPanel::Free() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    items_.clear();
    groups_.clear();
}

void TCltPanel::Build(const TCltDef& def, const TPanelParents& pp) {
    Free();
    def_ = &def;
    password_ = pp.password;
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
                if (c.place == TEditPlace::KeyEdit) e = pp.keyEdit, own = false;
                else if (c.place == TEditPlace::KeyTextEdit) e = pp.keyTextEdit, own = false;
                else e = new QLineEdit(c.place == TEditPlace::System ? pp.system : parent);
                if (!e) continue;
                e->setText(ToQt(c.text));
                // The "#MATCH" input holds a password: typed, never shown.
                if (own && def.passwordItem != 0 && c.item == def.passwordItem)
                    e->setEchoMode(QLineEdit::Password);
                if (own)
                    QObject::connect(e, &QLineEdit::textEdited, e, [this] {
                        if (onUserEdit_) onUserEdit_();
                    });
                e->setAttribute(Qt::WA_InputMethodEnabled, ImeOpen(def, c.item, pp.checkZokusei));
                w = e;
                break;
            }
            case TCtl::Caption: {
                auto* e = new QLineEdit(ToQt(c.text), parent);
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
                // Choosing a picture comes with the picture commands.
                b->setEnabled(false);
                w = b;
                break;
            }
            case TCtl::Check: {
                auto* b = new QCheckBox(ToQt(c.text), parent);
                b->setChecked(c.checked);
                SetBackground(b, c.color);
                QObject::connect(b, &QCheckBox::clicked, b, [this] {
                    if (onUserEdit_) onUserEdit_();
                });
                w = b;
                break;
            }
            case TCtl::Select: {
                auto* s = new QComboBox(parent);
                s->setEditable(true);
                for (const std::string& t : c.choices) s->addItem(ToQt(t));
                s->setEditText(ToQt(c.text));
                w = s;
                break;
            }
            case TCtl::Picture: {
                auto* f = new QFrame(parent);
                f->setFrameStyle(QFrame::Box | QFrame::Plain);
                auto* l = new QLabel(f);
                l->setObjectName(QString("Image%1").arg(c.number));
                l->setGeometry(1, 1, std::max(0, c.geom.width - 2), std::max(0, c.geom.height - 2));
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
                QWidget* g = c.group >= 0 ? groups_[static_cast<std::size_t>(c.group)] : nullptr;
                if (!g) continue;
                auto* r = new QRadioButton(ToQt(c.text), g);
                r->setChecked(c.checked);
                w = r;
                break;
            }
        }
        if (own) {
            w->setObjectName(QString("%1%2").arg(KindName(c.kind)).arg(c.number));
            w->setGeometry(c.geom.left, c.geom.top, c.geom.width, c.geom.height);
            created_.push_back(w);
        }
        w->setProperty("tag", c.tag);
        if (c.kind == TCtl::CellPanel) w->lower();
        w->show();
        if (c.item > 0 && c.kind != TCtl::Radio) items_[c.item] = w;
    }
}

QWidget* TCltPanel::ItemWidget(int item) const {
    const auto it = items_.find(item);
    return it == items_.end() ? nullptr : it->second;
}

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
        c->setChecked(FromQt(c->text()) == value);
    } else if (auto* s = qobject_cast<QComboBox*>(w)) {
        s->setEditText(ToQt(value));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        for (QRadioButton* r : Buttons(g)) {
            if (FromQt(r->text()) != value) continue;
            CheckOnly(g, r);
            break;
        }
    }
    return true;
}

bool TCltPanel::SetDispItem(int item, const std::string& value) {
    QWidget* w = ItemWidget(item);
    if (!w) {
        Log(" Error................ " + std::to_string(item));
        return false;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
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
            if (JTrim(FromQt(r->text())) != JTrim(value)) continue;
            on = r;
            break;
        }
        CheckOnly(g, on);
    } else {
        return DispSetItem(item, value);
    }
    return true;
}

void TCltPanel::LineToDisplay(const std::string& line) { ListToDisplay(SplitTabFields(line)); }

void TCltPanel::ListToDisplay(const std::vector<std::string>& fields) {
    if (!def_) return;
    for (int n = 1; n <= def_->ItemMax(); ++n) {
        const TArKoumoku& k = def_->items[static_cast<std::size_t>(n)];
        if (k.kind == kKoumokuNone || k.kind == kKoumokuPicture) continue;
        const std::size_t f = static_cast<std::size_t>(n - 1);
        DispSetItem(n, f < fields.size() ? fields[f] : std::string());
    }
}

std::string TCltPanel::GetHenkanVariable(int item) const {
    if (!def_ || item < 1 || item >= static_cast<int>(def_->initial.size())) return std::string();
    const std::string& initial = def_->initial[static_cast<std::size_t>(item)];
    if (initial.empty() || initial[0] != '$') return std::string();
    TClientVars vars(*def_, [this](int n) { return ItemValue(n); });
    return HenkanLine(vars, ReplaceAllVariable(vars, initial));
}

bool TCltPanel::GetDispItem(int mode, int item, const std::string& key, std::string& value,
                            bool expand) {
    value.clear();
    QWidget* w = ItemWidget(item);
    if (!w) return false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        value = FromQt(e->text());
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
    } else if (mode == kDispDB && !key.empty()) {
        // Storing a chosen picture into the row comes with the picture commands.
        Log(" 画像は変更されていない");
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
            s->setEditText(QString());
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setChecked(false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            CheckOnly(g, nullptr);
        }
    }
}

bool TCltPanel::PasswordShown() const { return password_ && !password_->isHidden(); }

std::string TCltPanel::Password() const { return password_ ? FromQt(password_->text()) : std::string(); }

void TCltPanel::Log(const std::string& text) { WriteLog(text); }
