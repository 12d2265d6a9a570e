#pragma once
// The input panel built from a client definition: one widget per control of
// the model, at its geometry, with its caption, colours, initial state and
// tag; the window's own key edits bound where the definition says. Widgets
// are named after their kind and number ("Edit3", "Caption0", "PopBtn0",
// "Select0", "RdGrp0", "Radio1", "Picture0", "Memo0", "Check0", "Panel0")
// and carry the tag as the property "tag".
//
// The panel is the record operations' screen: it moves values between its
// controls and records by item kind. From a text record (DispSetItem): a
// memo shows "<BR>" in any case as a line break, each line without its
// leading blanks; a check box is checked when the value is its caption; a
// drop-down list shows the value; a radio group checks its first button
// captioned with the value. From a database row (SetDispItem): a check box is
// checked when the value is not empty; a drop-down list selects the first
// choice equal to the value (none: the selection stays); a radio group
// checks the first button whose trimmed caption equals the trimmed value and
// unchecks the others (none: all unchecked). Read back (GetDispItem): a memo
// gives its lines joined by "<BR>", a check box its caption when checked, a
// radio group the checked button's caption.
#include <QImage>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "client/CltReader.h"
#include "client/Gazou.h"
#include "client/RecordScreen.h"

class QLabel;
class QLineEdit;

// What the window does with the panel's pictures. The partner of a picture
// is the one-line input holding its path.
struct TPictureHooks {
    std::function<void(int button)> buttonClick;      // a picture button (its number)
    std::function<void(int picture)> pictureClick;    // a click on a picture box
    std::function<void(int picture)> clearClick;      // its pop-up "消去"
    std::function<void(int picture)> partnerChanged;  // the partner's text changed
    // A row's picture was shown in a picture box (ShowBlobImage).
    std::function<void(int picture)> rowPictureShown;
    // GazouToBlob for picture item n of the row being stored under `key`.
    std::function<bool(int item, const std::string& key)> gazouToBlob;
};

struct TPanelParents {
    QWidget* body = nullptr;       // the input panel PanelBody
    QWidget* system = nullptr;     // the hidden system panel PanelSystem
    QLineEdit* keyEdit = nullptr;  // EditKEY
    QLineEdit* keyTextEdit = nullptr;  // EditKeyText
    bool checkZokusei = true;      // "Kelvodra 指定の属性チェックを行う" (input method rule)
    QLineEdit* password = nullptr; // EditPassword
};

class TCltPanel : public TRecordScreen {
public:
    TCltPanel() = default;
    TCltPanel(const TCltPanel&) = delete;
    TCltPanel& operator=(const TCltPanel&) = delete;
    ~TCltPanel() { Free(); }

    // Frees the previous screen's widgets, then builds the definition's.
    void Build(const TCltDef& def, const TPanelParents& parents);
    // Frees every widget built (the window's own key edits stay).
    void Free();
    // The widget of item n's data (an edit, memo, check box, list, radio
    // group or picture); nullptr when none.
    QWidget* ItemWidget(int item) const;
    // The current value of item n as text ("on"/"" for a check box, the
    // checked radio's caption for a radio group).
    std::string ItemValue(int item) const;
    const std::vector<QWidget*>& Widgets() const { return created_; }

    // A value of a text record shown in item n's control; false when the
    // item has no control.
    bool DispSetItem(int item, const std::string& value);
    // A text record line, its TAB-separated fields shown in items 1, 2, ...
    void LineToDisplay(const std::string& line);
    // A record as its fields (a list row: the caption, then its sub-items);
    // items past the row's end show empty values.
    void ListToDisplay(const std::vector<std::string>& fields);
    // The expansion of item n's initial value when that begins with "$"
    // (entry variables, then system variables); otherwise empty.
    std::string GetHenkanVariable(int item) const;
    // Runs on every change the user makes to a value of the panel (a key
    // in a one-line input, a check box click): the window clears its
    // database search condition there.
    void SetOnUserEdit(std::function<void()> f) { onUserEdit_ = std::move(f); }

    // Pictures, by picture number (the order of the "Image" lines).
    void SetPictureHooks(TPictureHooks h) { hooks_ = std::move(h); }
    int PictureCount() const { return static_cast<int>(pictures_.size()); }
    QLabel* PictureLabel(int picture) const;
    TPictureState& Picture(int picture) { return states_[static_cast<std::size_t>(picture)]; }
    // The picture item of a picture box, and the one-line input of its
    // partner (nullptr for none).
    int PictureItem(int picture) const;
    QLineEdit* PartnerEdit(int picture) const;
    // The one-line input of item n (nullptr for none).
    QLineEdit* LineEdit(int item) const;
    // Shows a picture in the box: stretched to the box or at its own size
    // from the top left. A null picture empties the box.
    void ShowPicture(int picture, const QImage& image, bool stretch);
    // The picture shown (null when none).
    QImage ShownPicture(int picture) const;
    // The partner's text as a file: a "/Usr" path names the file of its
    // last piece in `imagesDir` (EditGazouChange). Empty when none.
    std::string PartnerFile(int picture, const std::string& imagesDir) const;

    // TRecordScreen.
    bool GetDispItem(int mode, int item, const std::string& key, std::string& value,
                     bool expand = true) override;
    bool SetDispItem(int item, const std::string& value) override;
    bool SetDispPicture(int item, bool null, const std::string& bytes) override;
    bool stretch = false;  // "伸縮表示を行う"
    void Shoukyo() override;
    bool PasswordShown() const override;
    std::string Password() const override;
    void Log(const std::string& text) override;

private:
    const TCltDef* def_ = nullptr;
    QLineEdit* password_ = nullptr;
    std::function<void()> onUserEdit_;
    TPictureHooks hooks_;
    std::vector<QLabel*> pictures_;
    std::vector<TPictureState> states_;
    std::vector<QImage> shown_;
    std::vector<QWidget*> created_;
    std::map<int, QWidget*> items_;
    std::vector<QWidget*> groups_;  // by index in the definition's controls
};
