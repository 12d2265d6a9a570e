/*
 * Builds the pop-up menu once and then adapts it to the tree member it is opened for. Show decides
 * visibility and check marks, EnableMemberCommands decides enabling, and the two do not touch each
 * other's state. Actions are found by their TItem index.
 */
#include "sitebuilder/frame/TreeMenu.h"

#include <QAction>

#include "shared/gui/QtText.h"
#include "sitebuilder/site/SiteShow.h"

TTreeMenu::TTreeMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("PopTree");
    // Both arrays follow the order of TItem; an item added to the enum needs its text and name at
    // the same place here.
    const char* texts[kItemCount] = {"新しいﾌｫﾙﾀﾞｰの作成", "管理フォルダー", "ＡＰフォルダー", "ウィザード実行",
                                     "エントリ簡易編集", "エントリ編集", "エントリ編集（別ｳｨﾝﾄﾞｳ)", "エントリの解析",
                                     "エディターで編集", "削除", "コピー", "切り取り", "貼り付け", "画像一覧"};
    const char* names[kItemCount] = {"MenuNewFolder", "MenuKanri", "MenuAP", "MenuWizard", "MenuEntryKanni",
                                     "MenuEntryEdit", "MenuEntryEditNew", "MenuEntryKaiseki", "MenuEditor",
                                     "MenuSakujo", "MenuCopy", "MenuCut", "MenuPaste", "MenuGazouIchiran"};
    for (int k = 0; k < kItemCount; ++k) {
        items_[k] = addAction(ToQt(texts[k]));
        items_[k]->setObjectName(names[k]);
    }
    for (TItem k : {kKanri, kAP}) items_[k]->setCheckable(true);
    // Show does not enable these, so they stay grey until the owner does it through Item.
    for (TItem k : {kNewFolder, kKanri, kAP, kPaste}) items_[k]->setEnabled(false);
}

void TTreeMenu::Show(const TPopMenuDesign& d) {
    items_[kNewFolder]->setVisible(d.newFolder);
    items_[kKanri]->setVisible(d.kanri);
    items_[kKanri]->setChecked(d.kanriChecked);
    items_[kAP]->setVisible(d.ap);
    items_[kAP]->setChecked(d.apChecked);
    items_[kWizard]->setVisible(d.wizard);
    for (TItem k : {kEntryKanni, kEntryEdit, kEntryEditNew, kEntryKaiseki}) items_[k]->setVisible(d.entry);
    items_[kEditor]->setVisible(d.editor);
}

void TTreeMenu::EnableMemberCommands(bool on) {
    for (TItem k : {kDelete, kCopy, kCut}) items_[k]->setEnabled(on);
}
