#pragma once
// The site trees' pop-up menu (PopTree): its items by name, which of them a
// tree member shows, and the member commands enabled for a pressed member.
// What an item does is the owner's, connected to Item(...)'s triggered.
#include <QMenu>

struct TPopMenuDesign;

class TTreeMenu : public QMenu {
    Q_OBJECT
public:
    enum TItem {
        kNewFolder, kKanri, kAP, kWizard, kEntryKanni, kEntryEdit, kEntryEditNew, kEntryKaiseki, kEditor,
        kDelete, kCopy, kCut, kPaste,
        kImages,  // "画像一覧": the pictures of the member's folder
        kItemCount
    };

    explicit TTreeMenu(QWidget* parent);

    QAction* Item(TItem item) const { return items_[item]; }
    // The items a member shows (ChangePopMenuDesign's answer).
    void Show(const TPopMenuDesign& design);
    // "削除", "コピー" and "切り取り": on for a pressed member, off for an
    // entry-list record.
    void EnableMemberCommands(bool on);

private:
    QAction* items_[kItemCount] = {};
};
