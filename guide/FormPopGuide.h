#pragma once
// "ガイド・ウィザード　のテーマの選択": the category list and the theme list
// of the guide folder's theme files; ＯＫ (also Enter and a double click on a
// theme) or ｷｬﾝｾﾙ. Its place and size live in registry section "Window"
// under "fmPopGuide.*".
#include <QDialog>

#include "guide/GuideFiles.h"

class QComboBox;
class QListWidget;
class QPushButton;

class TFormPopGuide : public QDialog {
    Q_OBJECT
public:
    // `themes` (owned by the panel) holds the guide folder and the tables.
    TFormPopGuide(TGuideThemes& themes, QWidget* owner = nullptr);

    // Fills the category list from the category table just read, selects
    // item 0 and reads its theme list.
    void FillCategories();
    // The category list's selection: reads and shows that category's themes
    // (a message box when the list cannot be read).
    void ComboShubetsuSelect();
    int SelectedCategory() const;
    int SelectedTheme() const;  // equal to the theme number

    // The category (種別) box.
    QComboBox* ComboShubetsu() const { return combo_; }
    QListWidget* ListTheme() const { return list_; }
    QPushButton* BtOK() const { return ok_; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OkClick();
    TGuideThemes& themes_;
    QComboBox* combo_;
    QListWidget* list_;
    QPushButton* ok_;
};
