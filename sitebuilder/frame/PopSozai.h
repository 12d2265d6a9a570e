#pragma once
// The material editor "素材　/ フォルダー　の編集": one member record shown as
// the editor's fields and taken back from them (TSozaiEdit, without
// widgets), and the dialog TFormSozai over it, made on first use.
#include <QDialog>
#include <functional>
#include <string>

#include "shared/core/TreeLine.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class TSiteModel;

// The editor's fields. `type` and `kind` are the chosen entries of the type
// and kind boxes (both hold the nine type labels).
struct TSozaiFields {
    bool folder = false, info = false, sakujo = false;
    int type = 0, kind = 0;
    int renban = 0, oyaNo = 0, rootNo = 0;
    std::string ymd, user, name, path, title, comment, page;
};

class TSozaiEdit {
public:
    // Loads a record (SozaiToEdit); a date of 0 (none) shows as an empty text.
    void Load(const TArCommon& rec);
    // The record back from the fields: texts are cut at their widths with
    // whole characters, a TAB, CR or LF in them becomes a blank; an empty
    // date text is no date (0), one that cannot be read keeps the loaded
    // date. The type is the chosen type; the kind is the one last chosen in
    // the kind box, else the loaded record's own.
    TArCommon Record() const;

    // Choosing a type moves the kind box to the same entry (shown) without
    // changing the kind that is stored.
    void SelectType(int type);
    // Choosing a kind sets the stored kind.
    void SelectKind(int kind);
    // The kind box's shown entry.
    int ShownKind() const { return shownKind_; }

    TSozaiFields fields;

private:
    TArCommon loaded_ = ZeroRecord();
    int shownKind_ = 0;
    bool kindChosen_ = false;
};

// The dialog. Its position is kept in Common.ini, section "Window", values
// "fmSozai.Left" and "fmSozai.Top". Shown modally for a record (EditModal),
// or without waiting as a live view of the member the frame shows
// (ShowLive; the frame loads each member shown into it while it is open).
class TFormSozai : public QDialog {
    Q_OBJECT
public:
    explicit TFormSozai(QWidget* owner = nullptr);

    // The site model the records come from and the site's base folder as
    // listed (for "最新情報(&F)" and "PATH").
    TSiteModel* model = nullptr;
    std::function<std::string()> rootPath;

    // Loads record `record` of the tree tag's array; "ERROR" in the status
    // bar when there is no such record.
    void SozaiToEdit(int tag, int record);
    // The record from the fields.
    TArCommon Record();
    // Loads the record, shows the editor modally; true with the record taken
    // from the fields when it closed with "完了(&C)".
    bool EditModal(int tag, int record, TArCommon& out);
    // Shows the editor without waiting, on the record.
    void ShowLive(int tag, int record);
    // True while shown without waiting.
    bool Live() const { return isVisible() && !isModal(); }

    void ComboTypeSelect(int index);
    void ComboExtentSelect(int index);
    void Button3Click();  // 最新情報(&F)
    void Button4Click();  // PATH
    TSozaiEdit& Edit() { return edit_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void ModelToControls();
    void ControlsToModel();

    TSozaiEdit edit_;
    int tag_ = -1, record_ = -1;
    QTabWidget* page_ = nullptr;
    QCheckBox* checkFolder_ = nullptr;
    QCheckBox* checkInfo_ = nullptr;
    QCheckBox* checkSakujo_ = nullptr;
    QComboBox* comboType_ = nullptr;
    QComboBox* comboExtent_ = nullptr;
    QSpinBox* spRenban_ = nullptr;
    QSpinBox* spOyaNo_ = nullptr;
    QSpinBox* spRootNo_ = nullptr;
    QLineEdit* editYMD_ = nullptr;
    QLineEdit* editUser_ = nullptr;
    QLineEdit* editName_ = nullptr;
    QLineEdit* editPath_ = nullptr;
    QLineEdit* editTitle_ = nullptr;
    QLineEdit* editComment_ = nullptr;
    QLineEdit* editPage_ = nullptr;
    QStatusBar* status_ = nullptr;
};

TFormSozai* EnsureFormSozai();
// The editor when it has been made, else nullptr.
TFormSozai* FormSozai();
