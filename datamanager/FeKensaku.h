#pragma once
// The page "検索・編集" of the main window, bound to the model TKensakuModel;
// the user, entry and data-name boxes are the main window's top panel.
#include <QWidget>
#include <string>

#include "datamanager/Kensaku.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QButtonGroup;
class QSpinBox;
class QVBoxLayout;
class TFormKoumoku;
class TPageHost;

class TKensakuPage : public QWidget {
public:
    TKensakuPage(TPageHost* host, QWidget* parent);
    tolvane::TKensakuModel& Model() { return model_; }
    // The field editor ("項目編集") of the page.
    TFormKoumoku* Koumoku() { return koumoku_; }
    // The keyword box "EditKeyword".
    std::string Keyword() const;

    void BtKensakuClick();       // "検索(&S)", Enter in the keyword box
    void RecordClicked(int row);
    void FieldClicked(int row);
    void BtKoushinClick();       // "更新(&K)"
    void BtHenkouClick();        // "変更(&U)"
    void BtShinkiClick();        // "新規登録(&I)"
    void BtSakujoClick();        // "削除(&D)"
    void ShowKoumoku();          // "表示(&P)"
    void BtCheckClick();         // "チェック(&C)"
    // Enter in the entry box, or an entry chosen with "エントリ(&L)".
    bool EntryChosen();
    // The records shown again (after the joining of "改行変換").
    void ShowRecords();

private:
    void BuildSearchRow(QVBoxLayout* v);
    void BuildLists(QVBoxLayout* v);
    void BuildButtons(QVBoxLayout* v);
    void ShowFields();
    // Reads the headings (見出し) file of the data name into the index memo;
    // message := "読込完了:" or "読込失敗:" and the file's path.
    void LoadMidashi(std::string& message);
    std::string User() const;
    std::string Entry() const;
    std::string DataName() const;

    TPageHost* host_;
    tolvane::TKensakuModel model_;
    TFormKoumoku* koumoku_;
    std::vector<std::string> midashi_;
    QLineEdit* editKeyword_;
    QButtonGroup* radioJouken_;
    QCheckBox* checkKakuchou_;
    QListWidget* listIchiran_;
    QListWidget* listEdit_;
    QPlainTextEdit* memoIndex_;
    QLabel* labelMidashi_;
    QLineEdit* editLine_;
    QPushButton* btKoushin_;
    QPushButton* btHyouji_;
    QPushButton* btHenkou_;
    QPushButton* btSakujo_;
    QSpinBox* spLimit_;
};
