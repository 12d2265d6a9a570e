#pragma once
// The member panel (the header tab "サイト設定", TabSetSite): the "◆" drag
// button in the colour of the shown member's type, the member's type, name,
// title and date, and "削除".
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QToolButton;

class TMemberPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMemberPanel(QWidget* parent);

    // The "◆" button (its drag is the owner's).
    QToolButton* DragButton() const { return btDrag_; }
    // The "削除" button (BtSakujo).
    QToolButton* DeleteButton() const { return btSakujo_; }
    // A member of type `type` named `name`: title and date emptied.
    void ShowMember(int type, const std::string& name);
    void ShowTitle(const std::string& title, const std::string& date);
    void EnableDelete(bool on);
    // "削除" clicked.
    std::function<void()> deleteClicked;

private:
    QToolButton* btDrag_ = nullptr;
    QLabel* labelExt_ = nullptr;
    QLabel* labelSozai_ = nullptr;
    QLabel* labelTitle_ = nullptr;
    QLabel* labelYMD_ = nullptr;
    QToolButton* btSakujo_ = nullptr;
};
