#pragma once
// The page "データ入替" of the main window: the field reorder of a text
// record file and the joining "改行変換", bound to the tools of Henkan.h.
#include <QWidget>
#include <string>

#include "datamanager/Bunseki.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TPageHost;

class THenkanPage : public QWidget {
public:
    THenkanPage(TPageHost* host, QWidget* parent);
    // The analysis of the named file; its fields in the source list.
    tolvane::TImportModel& Lists() { return lists_; }
    void SetName(const std::string& name);
    std::string Name() const;
    void NameChanged();          // the label follows the data name
    void BtBunsekiClick();       // "分析(&B)"
    bool BtExecClick();          // "入替実行(&J)"
    bool BtKaigyouClick();       // "改行変換"
    // The button "改行変換" (line-break conversion).
    QPushButton* KaigyouButton() const { return btKaigyou_; }

private:
    void BuildNameRow(QVBoxLayout* v);
    void BuildLists(QVBoxLayout* v);
    void BuildRunRow(QVBoxLayout* v);
    void ShowLists();
    TPageHost* host_;
    tolvane::TImportModel lists_;
    QLineEdit* editFname_;
    QLabel* labelFname_;
    QListWidget* listOrg_;
    QListWidget* listNew_;
    QPushButton* btRight_;
    QPushButton* btExec_;
    QPushButton* btKaigyou_;
};
