#include "shared/gui/FeColor.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"

namespace {
TFormColor* gFormColor = nullptr;
}

TFormColor::TFormColor(QWidget* owner) : QDialog(owner) {
    setObjectName("FormColor");
    setWindowTitle(ToQt("カラー設定"));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* names[3] = {"ScrRed", "ScrGreen", "ScrBlue"};
    const char* captions[3] = {"赤", "緑", "青"};
    for (int i = 0; i < 3; ++i) {
        scr_[i] = new QScrollBar(Qt::Horizontal, this);
        scr_[i]->setObjectName(names[i]);
        scr_[i]->setRange(0, 255);
        scr_[i]->setValue(255);
        scr_[i]->setMinimumWidth(256);
        grid->addWidget(new QLabel(ToQt(captions[i]), this), i, 0);
        grid->addWidget(scr_[i], i, 1);
        connect(scr_[i], &QScrollBar::valueChanged, this, [this] {
            if (!moving_) DisplayRGB();
        });
    }
    box->addLayout(grid);
    auto* row = new QHBoxLayout;
    editRGB_ = new QLineEdit(ToQt("123456"), this);
    editRGB_->setObjectName("EditRGB");
    editColor_ = new QLineEdit(this);
    editColor_->setObjectName("EditColor");
    editColor_->hide();
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setFixedHeight(48);
    row->addWidget(editRGB_);
    row->addWidget(memo_, 1);
    box->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* caption, void (TFormColor::*click)()) {
        auto* b = new QPushButton(ToQt(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        buttons->addWidget(b);
        return b;
    };
    button("BtSelect", "選択(&L)", &TFormColor::SelectClick);
    button("BtCopy", "ｺﾋﾟｰ", &TFormColor::CopyClick);
    button("BtPaste", "貼付", &TFormColor::PasteClick);
    button("BtClear", "消去", &TFormColor::ClearClick);
    box->addLayout(buttons);
    auto* ends = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BtOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(ToQt("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName("BtCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ends->addStretch(1);
    ends->addWidget(ok);
    ends->addWidget(cancel);
    box->addLayout(ends);

    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    move(r.ReadInteger("Window", "fmColor.Left", 200), r.ReadInteger("Window", "fmColor.Top", 200));
    DisplayRGB();
}

bool TFormColor::Run(std::string& rgb) {
    editRGB_->setText(ToQt(rgb));
    if (exec() != QDialog::Accepted) return false;
    rgb = RGBText();
    return true;
}

void TFormColor::SetRGBText(const std::string& text) {
    if (text.empty()) return;
    editRGB_->setText(ToQt(text[0] == '#' ? text.substr(1) : text));
}

std::string TFormColor::RGBText() const { return FromQt(editRGB_->text()); }

void TFormColor::DisplayRGB() {
    for (int i = 0; i < 3; ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%2.2x", scr_[i]->value() & 0xFF);
        channel_[i] = buf;
    }
    ShowRGBText();
}

void TFormColor::ShowRGBText() {
    const std::string text = "#" + channel_[0] + channel_[1] + channel_[2];
    editRGB_->setText(ToQt(text));
    color_ = RGBColor(scr_[0]->value(), scr_[1]->value(), scr_[2]->value());
    QPalette p = memo_->palette();
    p.setColor(QPalette::Base, QColor(RedOf(color_), GreenOf(color_), BlueOf(color_)));
    memo_->setPalette(p);
    setWindowTitle(ToQt("カラー設定 " + text));
}

bool TFormColor::ApplyColorText(const std::string& text) {
    TColor c = 0;
    std::string digits;
    if (!ConvColorTextToWin(text, c, digits)) return false;
    moving_ = true;
    scr_[0]->setValue(RedOf(c));
    scr_[1]->setValue(GreenOf(c));
    scr_[2]->setValue(BlueOf(c));
    moving_ = false;
    DisplayRGB();
    return true;
}

void TFormColor::showEvent(QShowEvent* e) {
    // The text box holds six digits without "#" when the chooser is shown.
    ApplyColorText("#" + RGBText().substr(0, 6));
    QDialog::showEvent(e);
}

void TFormColor::done(int r) {
    reg::TRegIniFile reg(reg::RegKey::Kelvodra);
    reg.WriteInteger("Window", "fmColor.Left", x());
    reg.WriteInteger("Window", "fmColor.Top", y());
    reg.WriteInteger("Window", "fmColor.Width", width());
    reg.WriteInteger("Window", "fmColor.Height", height());
    QDialog::done(r);
}

void TFormColor::SelectClick() {
    TColor c = 0;
    std::string digits;
    if (ConvColorTextToWin(RGBText(), c, digits)) editColor_->setText(ToQt(ColorHashText(c)));
    TColor start = 0xFFFFFF;
    ConvColorTextToWin(FromQt(editColor_->text()), start, digits);
    TColor chosen = 0;
    if (!Dialogs().ChooseColor("色の設定", start, chosen)) return;
    ApplyColorText(ColorHashText(chosen));
}

void TFormColor::CopyClick() {
    const std::string text = RGBText();
    QGuiApplication::clipboard()->setText(ToQt(text));
    clipLength_ = static_cast<int>(text.size()) + 1;
}

void TFormColor::PasteClick() {
    std::string text = FromQt(QGuiApplication::clipboard()->text());
    const std::size_t limit = clipLength_ > 0 ? static_cast<std::size_t>(clipLength_) : 255;
    if (text.size() > limit) text.resize(limit);
    clipLength_ = 0;
    editRGB_->setText(ToQt(text));
    ApplyColorText(text);
}

void TFormColor::ClearClick() { editRGB_->clear(); }

TFormColor* EnsureFormColor() { return EnsureForm(gFormColor, true); }
