/*
 * Builds the settings window as tab pages over a model read from the registry. The controls take
 * their start values from the model and write each change straight back to it, so code that reads
 * the model sees a change before it is saved. Only Button1Click writes the options to the
 * registry; closeEvent stores just the window's position, however the window is closed.
 */
#include "client/FeSettei.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"

TFormSettei::TFormSettei(QWidget* owner) : QWidget(owner) {
    setObjectName("FormSettei");
    setWindowTitle(ToQt("設定"));
    {
        // Read before any control exists, because the controls below take their first values from
        // the model. The block lets go of the registry object before the window is built.
        reg::TRegIniFile r(reg::RegKey::Common);
        model_.Read(r);
    }
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("PageControl1");
    layout->addWidget(tabs);

    // Gives each page a QVBoxLayout. The static_casts below depend on that, since addStretch and
    // addLayout are not members of QLayout.
    const auto page = [tabs](const char* caption) {
        auto* w = new QWidget(tabs);
        new QVBoxLayout(w);
        tabs->addTab(w, ToQt(caption));
        return w;
    };
    QWidget* dousa = page("動作に関して");
    Check(dousa, "CheckAuto", "起動時に自動的にデータベース・グループに接続する", &model_.CheckAuto);
    Check(dousa, "CheckZokusei", "Kelvodra 指定の属性チェックを行う", &model_.CheckZokusei);
    Check(dousa, "CkZenken", "起動時に全件を表示する", &model_.CkZenken);
    Check(dousa, "CkAfterDel", "削除後に再表示を行う", &model_.CkAfterDel);
    // Built without Check because it has no option behind it: the box is disabled and its tooltip
    // says that the function is not supported.
    auto* mail = new QCheckBox(ToQt("メール転送を行う"), dousa);
    mail->setObjectName("CkMail");
    mail->setEnabled(false);
    mail->setToolTip(ToQt("（未対応）"));
    dousa->layout()->addWidget(mail);
    static_cast<QVBoxLayout*>(dousa->layout())->addStretch();

    QWidget* hyouji = page("表示関連");
    Check(hyouji, "CkWakusen", "入力画面の枠線を表示する", &model_.CkWakusen);
    static_cast<QVBoxLayout*>(hyouji->layout())->addStretch();
    QWidget* gazou = page("画像");
    Check(gazou, "CkStretch", "伸縮表示を行う", &model_.CkStretch);
    static_cast<QVBoxLayout*>(gazou->layout())->addStretch();

    QWidget* jouken = page("検索条件");
    auto* form = new QFormLayout;
    static_cast<QVBoxLayout*>(jouken->layout())->addLayout(form);
    const auto edit = [this, jouken, form](const char* name, const char* caption, std::string* option) {
        auto* e = new QLineEdit(ToQt(*option), jouken);
        e->setObjectName(name);
        // The lambda copies the pointer, not the local variable, so it stays valid after the
        // constructor; it points into model_, which lives as long as the window. textEdited fires
        // for typing only, not for setText.
        connect(e, &QLineEdit::textEdited, this, [option, e] { *option = FromQt(e->text()); });
        form->addRow(ToQt(caption), e);
    };
    edit("EditNotEmpty", "空白以外", &model_.EditNotEmpty);
    edit("EditEmpty", "空白", &model_.EditEmpty);
    static_cast<QVBoxLayout*>(jouken->layout())->addStretch();

    QWidget* text = page("ﾃｷｽﾄﾍﾞｰｽ");
    auto* count = new QLabel(ToQt("リストへの表示件数"), text);
    text->layout()->addWidget(count);
    auto* row = new QHBoxLayout;
    static_cast<QVBoxLayout*>(text->layout())->addLayout(row);
    ckMuseigen_ = new QCheckBox(ToQt("無制限"), text);
    ckMuseigen_->setObjectName("CkMuseigen");
    // Set before the connection: toggled would call ShowPageSize, which uses spKen_ and labelKen_,
    // and these are not created yet.
    ckMuseigen_->setChecked(model_.CkMuseigen);
    connect(ckMuseigen_, &QCheckBox::toggled, this, [this](bool on) {
        model_.CkMuseigen = on;
        ShowPageSize();
    });
    spKen_ = new QSpinBox(text);
    spKen_->setObjectName("SpKen");
    // The range must come before the value. A new QSpinBox ends at 99, so a stored 500 would be
    // cut to 99.
    spKen_->setRange(1, 99999);
    spKen_->setValue(model_.SpKen);
    connect(spKen_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { model_.SpKen = v; });
    labelKen_ = new QLabel(ToQt("件ずつ"), text);
    labelKen_->setObjectName("LabelKen");
    row->addWidget(ckMuseigen_);
    row->addWidget(spKen_);
    row->addWidget(labelKen_);
    row->addStretch();
    text->layout()->addWidget(new QLabel(ToQt("データ更新順"), text));
    // Passed without an option because a change has to go through SetFileOrder instead of being
    // written to the field. The start value is set before connecting, so it does not call the
    // setter. The display order below works the same way.
    QCheckBox* fileOrder = ckFileOrder_ = Check(text, "CkFileOrder", "降順", nullptr);
    fileOrder->setChecked(model_.CkFileOrder);
    connect(fileOrder, &QCheckBox::toggled, this, [this](bool on) { model_.SetFileOrder(on); });
    text->layout()->addWidget(new QLabel(ToQt("リスト表示順"), text));
    QCheckBox* dispOrder = ckDispOrder_ = Check(text, "CkDispOrder", "降順", nullptr);
    dispOrder->setChecked(model_.CkDispOrder);
    connect(dispOrder, &QCheckBox::toggled, this, [this](bool on) { model_.SetDispOrder(on); });
    static_cast<QVBoxLayout*>(text->layout())->addStretch();
    // Brings the page size controls in line with the stored choice, now that both exist.
    ShowPageSize();

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* save = new QPushButton(ToQt("設定を保存して終了(&C)"), this);
    save->setObjectName("Button1");
    connect(save, &QPushButton::clicked, this, [this] { Button1Click(); });
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ(&Q)"), this);
    cancel->setObjectName("Button2");
    connect(cancel, &QPushButton::clicked, this, [this] { Button2Click(); });
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    resize(420, 280);
    // Both values must be 0 or more. A window left at x = -800, on a screen to the left, is
    // therefore not put back there and gets the default place.
    if (model_.Left >= 0 && model_.Top >= 0) move(model_.Left, model_.Top);
}

// `option` must outlive the box, as each toggle writes through it. With null the caller sets the
// start value and connects the box itself.
QCheckBox* TFormSettei::Check(QWidget* page, const char* name, const char* caption, bool* option) {
    auto* c = new QCheckBox(ToQt(caption), page);
    c->setObjectName(name);
    if (option) {
        c->setChecked(*option);
        connect(c, &QCheckBox::toggled, this, [option](bool on) { *option = on; });
    }
    page->layout()->addWidget(c);
    return c;
}

// Without a limit the page size has no use, so it is hidden; its value stays in the model for when
// the limit returns.
void TFormSettei::ShowPageSize() {
    spKen_->setVisible(!model_.CkMuseigen);
    labelKen_->setVisible(!model_.CkMuseigen);
}

// Goes through the controls, whose signals carry the values into the model; a value equal to the
// one shown signals nothing. The spin box limits the page size to 1 to 99999, so 0 becomes 1.
void TFormSettei::SetTextSettings(bool fileDescending, int pageSize, bool dispDescending) {
    ckFileOrder_->setChecked(fileDescending);
    spKen_->setValue(pageSize);
    ShowDispOrder(dispDescending);
}

void TFormSettei::ShowDispOrder(bool descending) {
    ckDispOrder_->setChecked(descending);
}

void TFormSettei::Button1Click() {
    reg::TRegIniFile r(reg::RegKey::Common);
    model_.Write(r);
    // Runs closeEvent, which adds the position to the options just written.
    close();
}

void TFormSettei::Button2Click() { close(); }

void TFormSettei::closeEvent(QCloseEvent* e) {
    // x() and y() include the window frame, as move() in the constructor does, so the window comes
    // back to the same spot.
    model_.Left = x();
    model_.Top = y();
    reg::TRegIniFile r(reg::RegKey::Common);
    model_.WritePosition(r);
    QWidget::closeEvent(e);
}
