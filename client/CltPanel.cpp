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

#include "shared/core/ColorText.h"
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

}  // namespace

void TCltPanel::Free() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) delete *it;
    created_.clear();
    items_.clear();
    groups_.clear();
}

void TCltPanel::Build(const TCltDef& def, const TPanelParents& pp) {
    Free();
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
