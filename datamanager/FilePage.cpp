/*
 * Lets the user compose a search parameter from a folder, an extension and a prefix, runs the
 * search and lists the names found. The choices only write the parameter field through Refresh,
 * and the search reads only that field. A parameter typed by hand or set through SetParm is
 * therefore used as it stands, until the next choice or prefix edit overwrites it.
 */
#include "datamanager/FilePage.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamanager/Henkan.h"
#include "datamanager/PageHost.h"
#include "platform/fs/Fs.h"
#include "shared/core/SysRoot.h"
#include "shared/gui/FormControls.h"
#include "shared/gui/QtText.h"

TFilePage::TFilePage(TPageHost* host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* v = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    radioDir_ = AddRadioGroup(this, choices, "RadioDir", "対象ディレクトリ",
                              {"エントリ", "データ", "ＨＴＭＬ", "画像", "モジュール"}, Qt::Vertical);
    radioExtent_ = AddRadioGroup(this, choices, "RadioExtent", "対象ファイル（拡張子）",
                                 {"エントリ（編集）", "データ(.dat)", "ＨＴＭＬファイル", "イメージ", "テキスト"},
                                 Qt::Vertical);
    // Set before the connections below, and idClicked answers only to user clicks, so these
    // defaults do not fill in the parameter.
    radioDir_->button(1)->setChecked(true);
    radioExtent_->button(1)->setChecked(true);
    v->addLayout(choices);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(ToQt("プレフィックス"), this));
    editPrefix_ = AddEdit(this, row, "EditPrefix");
    row->addWidget(new QLabel(ToQt("パラメータ"), this));
    editParm_ = AddEdit(this, row, "EditParm");
    connect(AddButton(this, row, "BtFileSearch", "検索実行(&J)"), &QPushButton::clicked, this,
            [this] { BtSearchClick(); });
    v->addLayout(row);
    memoFileList_ = new QPlainTextEdit(this);
    memoFileList_->setObjectName("MemoFileList");
    memoFileList_->setReadOnly(true);
    v->addWidget(memoFileList_, 1);

    connect(radioDir_, &QButtonGroup::idClicked, this, [this](int i) {
        // Choosing a folder also selects the matching extension. setChecked raises no idClicked,
        // so Refresh has to be called here.
        radioExtent_->button(tolvane::SearchKindOfDir(i))->setChecked(true);
        Refresh();
    });
    connect(radioExtent_, &QButtonGroup::idClicked, this, [this] { Refresh(); });
    connect(editPrefix_, &QLineEdit::textEdited, this, [this] { Refresh(); });
}

void TFilePage::Refresh() {
    editParm_->setText(ToQt(tolvane::FileSearchParm(radioDir_->checkedId(), radioExtent_->checkedId(),
                                                    FromQt(editPrefix_->text()))));
}

void TFilePage::SetParm(const std::string& parm) { editParm_->setText(ToQt(parm)); }
std::string TFilePage::Parm() const { return FromQt(editParm_->text()); }

bool TFilePage::BtSearchClick() {
    const std::string user = host_->User();
    std::vector<std::string> list;
    std::string message;
    // The user name becomes part of a folder path, so a name that is not a bare one is refused
    // before the path is built. The memo then keeps its earlier list.
    if (!pfs::IsBareName(user)) {
        host_->SetPanel(0, "ユーザー名が不正です : " + user);
        return false;
    }
    const bool ok = tolvane::ExecFileSearch(1, UserFolder(host_->UserRoot(), user), Parm(), message, list,
                                            [] { QCoreApplication::processEvents(); });
    std::string text;
    for (const std::string& name : list) text += name + "\n";
    // The memo is replaced even when the search fails, with whatever names were collected.
    memoFileList_->setPlainText(ToQt(text));
    host_->SetPanel(0, message);
    return ok;
}
