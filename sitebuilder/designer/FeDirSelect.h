#pragma once
// The file and image chooser TFormDir ("ファイル選択"): a folder tree, the
// HTML and image modes, the standard folders, the file list with "削除", and
// in image mode a grid of thumbnails (at most kMaxThumbs). A thumbnail can be
// dragged onto the layout (the designer's drag format), double-clicked to
// return its name to a modal caller or to place a picture on the layout, or
// clicked to choose it. One window for the program, made on first use;
// modal or modeless per showing. The logic is TDirSelectModel.
#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

#include "sitebuilder/designer/model/DirSelect.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeView;

class TFormDir : public QDialog {
    Q_OBJECT
public:
    explicit TFormDir(QWidget* owner = nullptr);

    TDirSelectModel& Model() { return m_; }
    // Shows the chooser: modally (true with OK) when the model's modal flag is
    // set, else modelessly (true).
    bool ShowChooser();

    // The folder list goes to `dir` (DirListBoxChange follows).
    void SetFolder(const std::string& dir);
    // The mode buttons and "標準ディレクトリ".
    void SetMode(bool image);
    void SetStandard(bool on);
    // Fills the file list from the folder and the mask.
    void RefreshList();
    // ShowImage: the grid of the folder's pictures, built one by one while
    // pending events run. It cannot start again, and the window cannot
    // close, while it is being built.
    void ShowImage();
    bool Building() const { return building_; }
    // The grid is to be built again.
    void Invalidate() { built_ = false; }
    // The thumbnails shown.
    const std::vector<QLabel*>& Thumbs() const { return thumbs_; }
    std::string StatusText() const;
    // A thumbnail's click, press and double click.
    void ThumbClick(int index);
    void ThumbPress(int index);
    void ThumbDoubleClick(int index);
    // "削除" of the file list on its selected row.
    bool DeleteListFile();
    // A double click on the file list's selected row: the picture in the
    // image viewer at its own size (stretched with "伸縮表示").
    void ListDoubleClick();
    // F6 in the mask box: the System page (margin, caption and gap of the
    // grid) shown or hidden.
    void ToggleSystemPage();

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    // The folder side (tree, mode buttons, standard folder), the pages
    // (thumbnails, list, the hidden spacing page) and the bottom row (filter,
    // mask, columns, buttons); the remembered settings into the controls;
    // the controls' signals.
    QWidget* BuildFolderSide(QSplitter* split);
    void BuildPages(QSplitter* split);
    QHBoxLayout* BuildBottomRow();
    void LoadSettings();
    void ConnectControls();
    void FolderChanged(const std::string& dir);
    // The folder tree opened down to the folder shown.
    void ShowFolderInTree();
    void AddThumb(int index, const std::string& name, int cell);
    void ClearThumbs();
    void SaveRegistry();
    void CloseClick(bool ok);
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    TDirSelectModel m_;
    QTreeView* dirList_ = nullptr;
    QFileSystemModel* dirs_ = nullptr;
    QPushButton* btHTML_ = nullptr;
    QPushButton* btImage_ = nullptr;
    QCheckBox* checkStandard_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QSpinBox* spDiv_ = nullptr;
    QLabel* divLabel_ = nullptr;
    QCheckBox* checkStretch_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* system_ = nullptr;  // the System page, hidden
    QTimer* regrid_ = nullptr;    // a resize builds the grid again once it settles
    std::vector<QLabel*> thumbs_;  // the pictures' panels
    std::vector<std::string> names_;  // their files
    std::vector<QLabel*> captions_;
    bool built_ = false;
    bool building_ = false;
    bool settingFolder_ = false;
};

TFormDir* EnsureFormDir();
// The item dialog's image value: the chooser in image mode on the user's
// standard folders (<user root>/<user>/HTML and the user's image folder),
// modal, caller mode 6; true with the chosen file's name on OK.
bool ChooseImageFile(const std::string& user, std::string& name);
// The same shown modelessly (the frame's image command).
void ShowImageFolder(const std::string& user);
