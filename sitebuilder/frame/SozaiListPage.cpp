/*
 * Builds the material list page and keeps its buttons and boxes in step with the filter that the
 * owner reads. The owner chooses rows with Filter and hands them to Fill; the page itself does not
 * drop rows. Kind boxes report through kindChanged, while the HTTP box just stores its state.
 * Clicks on a column head reorder the items already shown.
 */
#include "sitebuilder/frame/SozaiListPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "shared/gui/QtText.h"

namespace {

// A list item that sorts by the frame's compare.
class TSozaiItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the column being sorted through SozaiCompare instead of Qt's plain text order. An
    // item outside a tree has no sort column and falls back to column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return SozaiCompare(FromQt(text(c)), FromQt(other.text(c))) < 0;
    }
};

}  // namespace

TSozaiListPage::TSozaiListPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TabSozai");
    auto* lbox = new QVBoxLayout(this);
    lbox->setContentsMargins(0, 0, 0, 0);
    auto* crow = new QHBoxLayout;
    btZenken_ = new QToolButton(this);
    btZenken_->setObjectName("BtZenken");
    btZenken_->setText(ToQt("全件表示"));
    btZenken_->setCheckable(true);
    btGazou_ = new QToolButton(this);
    btGazou_->setObjectName("BtGazouIchiran");
    btGazou_->setText(ToQt("画像一覧"));
    btGazou_->setCheckable(true);
    connect(btGazou_, &QToolButton::clicked, this, [this] {
        if (imagesClicked) imagesClicked();
    });
    btGazou_->setContextMenuPolicy(Qt::CustomContextMenu);
    // setChecked emits no clicked signal, so this flip does not reach imagesClicked.
    connect(btGazou_, &QToolButton::customContextMenuRequested, this,
            [this] { btGazou_->setChecked(!btGazou_->isChecked()); });
    crow->addWidget(btZenken_);
    crow->addWidget(btGazou_);
    // Slot 0 is a filler, so that the kind numbers 1 to 5 index these arrays, checks_ and
    // filter_.kind alike.
    const char* checkNames[6] = {"", "CheckHTML", "CheckImage", "CheckEntry", "CheckData", "CheckSonota"};
    const char* checkTexts[6] = {"", "HTML", "画像", "エントリ", "データ", "その他"};
    for (int k = 1; k <= 5; ++k) {
        checks_[k] = new QCheckBox(ToQt(checkTexts[k]), this);
        checks_[k]->setObjectName(checkNames[k]);
        // Checked before the connect, so the starting state reaches neither filter_ nor
        // kindChanged.
        checks_[k]->setChecked(true);
        connect(checks_[k], &QCheckBox::toggled, this, [this, k](bool on) { SetKindCheck(k, on); });
        crow->addWidget(checks_[k]);
    }
    checkHTTP_ = new QCheckBox("HTTP", this);
    checkHTTP_->setObjectName("CheckHTTP");
    connect(checkHTTP_, &QCheckBox::toggled, this, [this](bool on) { filter_.http = on; });
    ckSeigousei_ = new QCheckBox(ToQt("整合性チェック"), this);
    ckSeigousei_->setObjectName("CkSeigousei");
    crow->addWidget(checkHTTP_);
    crow->addWidget(ckSeigousei_);
    crow->addStretch(1);
    lbox->addLayout(crow);
    list_ = new QTreeWidget(this);
    list_->setObjectName("LvSozai");
    list_->setRootIsDecorated(false);
    QStringList heads;
    for (const char* h : {"名称", "種類", "タイトル", "親No", "更新日", "ｻｲｽﾞ(KB)", "フォルダー", "パス", "No"})
        heads << ToQt(h);
    list_->setHeaderLabels(heads);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &TSozaiListPage::SortList);
    lbox->addWidget(list_, 1);
}

void TSozaiListPage::Fill(const std::vector<TSozaiRow>& rows) {
    list_->setUpdatesEnabled(false);
    // Sorting is off while items go in, which keeps the given order and stops rows from moving as
    // their texts are set.
    list_->setSortingEnabled(false);
    list_->clear();
    for (const TSozaiRow& r : rows) {
        auto* it = new TSozaiItem(list_);
        const std::string cols[9] = {r.name, r.kind, r.title, r.oyaNo, r.ymd, r.sizeKB, r.folder, r.path, r.no};
        for (int c = 0; c < 9; ++c) it->setText(c, ToQt(cols[c]));
        it->setData(0, Qt::UserRole, r.record);
    }
    list_->setUpdatesEnabled(true);
}

void TSozaiListPage::SortList(int column) {
    // Click updates the state first, because the direction read on the next line depends on it.
    sort_.Click(column);
    list_->sortItems(column, sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// The filter changes when the owner calls this, not when the button is pressed, so ReleaseZenken
// leaves the stored value as it was.
void TSozaiListPage::TakeZenken() { filter_.zenken = btZenken_->isChecked(); }
void TSozaiListPage::ReleaseZenken() { btZenken_->setChecked(false); }
bool TSozaiListPage::ImagesDown() const { return btGazou_->isChecked(); }
bool TSozaiListPage::ConsistencyCheck() const { return ckSeigousei_->isChecked(); }

void TSozaiListPage::SetKindCheck(int kind, bool on) {
    if (kind < 1 || kind > 5) return;
    if (checks_[kind]->isChecked() != on) {
        // SetKindCheck(2, false) on a checked box unchecks it here; toggled then calls again with
        // the same values, the states agree, and the filter and callback are served once.
        checks_[kind]->setChecked(on);  // the toggle comes back here
        return;
    }
    filter_.kind[kind] = on;
    if (kindChanged) kindChanged(kind, on);
}

// The range test comes first and keeps a bad kind from indexing checks_.
bool TSozaiListPage::KindCheck(int kind) const { return kind >= 1 && kind <= 5 && checks_[kind]->isChecked(); }
