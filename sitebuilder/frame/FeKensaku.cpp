/*
 * Builds the keyword search window and keeps its state in the registry. The constructor loads a
 * TKensakuValues into the controls; a search gathers the controls back into such a value and hands
 * kind, result form, keywords and site to the search callback. Hiding the window gathers them
 * again and writes them out, so the next window starts from the same state.
 */
#include "sitebuilder/frame/FeKensaku.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/registry/Registry.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinPlace.h"

namespace {

TFormKensaku* gFormKensaku = nullptr;
// Position is the pairing: name i belongs to flag i in Read and Write, and the check boxes follow
// the same order. Changing the order in one place would load a stored flag into the wrong box.
const char* const kChecks[5] = {"CkHTML", "CkIMAGE", "CkEntry", "CkData", "CkETC"};

}  // namespace

void TKensakuValues::Read() {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    keyword = r.ReadString("Setting", "fmKensaku.Keyword", "");
    bool* flags[5] = {&html, &image, &entry, &data, &etc};
    // Used for keys not stored yet; they agree with the initial values in the struct.
    const bool defs[5] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) *flags[i] = r.ReadBool("Setting", std::string("fmKensaku.") + kChecks[i], defs[i]);
    kekka = r.ReadInteger("Setting", "fmKensaku.RdKekka", 0);
    site = r.ReadInteger("Setting", "fmKensaku.RdSite", 4);
}

void TKensakuValues::Write() const {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setting", "fmKensaku.Keyword", keyword);
    const bool flags[5] = {html, image, entry, data, etc};
    for (int i = 0; i < 5; ++i) r.WriteBool("Setting", std::string("fmKensaku.") + kChecks[i], flags[i]);
    r.WriteInteger("Setting", "fmKensaku.RdKekka", kekka);
    r.WriteInteger("Setting", "fmKensaku.RdSite", site);
}

TFormKensaku::TFormKensaku(QWidget* owner) : QWidget(owner) {
    setObjectName("FormKensaku");
    setWindowTitle(ToQt("検索"));
    auto* box = new QVBoxLayout(this);
    auto* words = new QGroupBox(ToQt("サイト内検索(　キーワードは　スペース区切りで　AND条件　）"), this);
    auto* wrow = new QHBoxLayout(words);
    keyword_ = new QLineEdit(words);
    keyword_->setObjectName("EditSiteKeyword");
    auto* go = new QPushButton(ToQt("検索(&S)"), words);
    go->setObjectName("BtKensaku");
    auto* clear = new QPushButton(ToQt("消去"), words);
    clear->setObjectName("BtClear");
    wrow->addWidget(keyword_, 1);
    wrow->addWidget(go);
    wrow->addWidget(clear);
    box->addWidget(words);

    auto* kinds = new QHBoxLayout;
    const char* captions[5] = {"HTML文書", "画像", "エントリ", "データ", "その他"};
    const char* names[5] = {"CheckHTML", "CheckImage", "CheckEntry", "CheckData", "CheckETC"};
    for (int i = 0; i < 5; ++i) {
        checks_[i] = new QCheckBox(ToQt(captions[i]), this);
        checks_[i]->setObjectName(names[i]);
        // Disabled, so a user cannot click them: their state comes from the stored values and goes
        // back with them on hiding.
        checks_[i]->setEnabled(false);
        kinds->addWidget(checks_[i]);
    }
    box->addLayout(kinds);

    auto* kekka = new QGroupBox(ToQt("結果表示方法"), this);
    kekka->setObjectName("RadioKekka");
    auto* krow = new QHBoxLayout(kekka);
    kekka_ = new QButtonGroup(this);
    int id = 0;
    for (const char* c : {"単純リスト", "サイトマップ"}) {
        auto* b = new QRadioButton(ToQt(c), kekka);
        b->setEnabled(false);
        kekka_->addButton(b, id++);
        krow->addWidget(b);
    }
    box->addWidget(kekka);

    auto* site = new QGroupBox(ToQt("対象サイト"), this);
    site->setObjectName("RadioSite");
    auto* srow = new QHBoxLayout(site);
    site_ = new QButtonGroup(this);
    // Ids restart at 0 for this group, so the fifth caption gets id 4, the number RadioSiteClick
    // and SearchClick compare with.
    id = 0;
    for (const char* c : {"全サイト", "公開用", "管理用", "ワーク", "特定のサイト"}) {
        auto* b = new QRadioButton(ToQt(c), site);
        b->setObjectName(QString("RadioSite%1").arg(id));
        site_->addButton(b, id++);
        srow->addWidget(b);
    }
    comboSite_ = new QComboBox(site);
    comboSite_->setObjectName("ComboSite");
    comboSite_->setEditable(true);
    srow->addWidget(comboSite_, 1);
    box->addWidget(site);
    status_ = new QLabel(this);
    status_->setObjectName("StatusBar1");
    box->addWidget(status_);

    TKensakuValues v;
    v.Read();
    keyword_->setText(ToQt(v.keyword));
    const bool flags[5] = {v.html, v.image, v.entry, v.data, v.etc};
    for (int i = 0; i < 5; ++i) checks_[i]->setChecked(flags[i]);
    // button() gives null for a stored number that is no id, such as 7. No button is checked then,
    // and Values falls back to 0 for the result form and 4 for the site.
    if (QAbstractButton* b = kekka_->button(v.kekka)) b->setChecked(true);
    if (QAbstractButton* b = site_->button(v.site)) b->setChecked(true);
    ReadWinPlace(this, "fmKensaku", false, QRect(100, 100, 560, 200));
    // idClicked reports clicks by the user, not setChecked, so the site box's visibility has to be
    // set once by hand for the loaded choice.
    RadioSiteClick();

    connect(go, &QPushButton::clicked, this, &TFormKensaku::SearchClick);
    connect(keyword_, &QLineEdit::returnPressed, this, &TFormKensaku::SearchClick);
    connect(clear, &QPushButton::clicked, this, &TFormKensaku::ClearClick);
    connect(site_, &QButtonGroup::idClicked, this, [this] { RadioSiteClick(); });
}

TKensakuValues TFormKensaku::Values() const {
    TKensakuValues v;
    v.keyword = FromQt(keyword_->text());
    bool* flags[5] = {&v.html, &v.image, &v.entry, &v.data, &v.etc};
    for (int i = 0; i < 5; ++i) *flags[i] = checks_[i]->isChecked();
    // checkedId is -1 while no button of the group is checked.
    v.kekka = kekka_->checkedId() < 0 ? 0 : kekka_->checkedId();
    v.site = site_->checkedId() < 0 ? 4 : site_->checkedId();
    return v;
}

std::string TFormKensaku::StatusText() const { return FromQt(status_->text()); }

void TFormKensaku::SetSites(const std::vector<std::string>& names, const std::string& site) {
    comboSite_->clear();
    for (const std::string& n : names) comboSite_->addItem(ToQt(n));
    // Comes last, because the first item added to an empty combo box becomes current and puts its
    // own text into the edit line.
    comboSite_->setEditText(ToQt(site));
}

void TFormKensaku::RadioSiteClick() { comboSite_->setVisible(site_->checkedId() == 4); }

void TFormKensaku::ClearClick() { keyword_->clear(); }

void TFormKensaku::SearchClick() {
    if (!search) return;
    const TKensakuValues v = Values();
    // The box is hidden for ids 0 to 3 but may still hold text, so its content is passed on for id
    // 4 alone.
    const std::string site = v.site == 4 ? FromQt(comboSite_->currentText()) : std::string();
    std::string message;
    // After a failed search the old status text stays and the main window is not brought forward.
    if (!search(v.Kind(), v.kekka, v.keyword, site, message)) return;
    status_->setText(ToQt(message));
    if (QWidget* main = MainForm()) {
        main->raise();
        main->activateWindow();
    }
}

void TFormKensaku::hideEvent(QHideEvent* e) {
    // Closing hides the window: its values and place are kept then.
    Values().Write();
    WriteWinPlace(this, "fmKensaku", true);
    QWidget::hideEvent(e);
}

TFormKensaku* EnsureFormKensaku() { return EnsureForm(gFormKensaku, true); }
