#pragma once
// The material list page (素材一覧, TabSozai) of the material notebook: the
// buttons "全件表示" and "画像一覧", the file-kind check boxes with "HTTP"
// and "整合性チェック", and the list of a folder's members, sorted by a
// click on a column head (a second click turns the order round).
#include <QWidget>
#include <functional>
#include <vector>

#include "sitebuilder/site/SiteShow.h"

class QCheckBox;
class QToolButton;
class QTreeWidget;

class TSozaiListPage : public QWidget {
    Q_OBJECT
public:
    explicit TSozaiListPage(QWidget* parent);

    // The list (LvSozai); a row's record is the data of column 0.
    QTreeWidget* List() const { return list_; }
    // The rows shown, in their given order.
    void Fill(const std::vector<TSozaiRow>& rows);

    // The filter the rows are chosen with.
    const TSozaiFilter& Filter() const { return filter_; }
    // "全件表示" for the next rows: the button's state goes into the filter;
    // ReleaseZenken lets the button up again.
    void TakeZenken();
    void ReleaseZenken();
    // "画像一覧" down: the folder shown as images.
    bool ImagesDown() const;
    // "整合性チェック" on.
    bool ConsistencyCheck() const;

    // The file-kind check boxes (1 HTML, 2 画像, 3 エントリ, 4 データ, 5
    // その他): each stores its state in the filter and tells `kindChanged`,
    // when set here as when clicked.
    void SetKindCheck(int kind, bool on);
    bool KindCheck(int kind) const;
    std::function<void(int kind, bool on)> kindChanged;
    // A click on "画像一覧" (a right-button press only flips it).
    std::function<void()> imagesClicked;

private:
    void SortList(int column);

    QToolButton* btZenken_ = nullptr;
    QToolButton* btGazou_ = nullptr;
    QCheckBox* checks_[6] = {};
    QCheckBox* checkHTTP_ = nullptr;
    QCheckBox* ckSeigousei_ = nullptr;
    QTreeWidget* list_ = nullptr;
    TSozaiFilter filter_;
    TSortState sort_;
};
