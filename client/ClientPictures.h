#pragma once
// The record client's pictures: the picture buttons and a dropped file, the
// partner inputs, the pop-up "消去", the viewer, a picture stored into the
// row being written, and the pictures of a table written into the user's
// Images folder. It hooks itself into the input panel.
#include <string>
#include <vector>

#include "client/CltPanel.h"
#include "client/CltReader.h"
#include "client/Gazou.h"

class QLineEdit;
class QTimer;
class TDM;

// What the pictures ask of their window.
class TPictureHost {
public:
    virtual ~TPictureHost() = default;
    // Status bar panel i (0..3).
    virtual void SetPanel(int i, const std::string& text) = 0;
    virtual std::string PanelText(int i) const = 0;
    // The system Tmp folder and the user's Images folder (empty without a user).
    virtual TGazouFolders GazouFolders() const = 0;
    // True when pictures are stretched to their boxes (the settings window's choice).
    virtual bool Stretch() const = 0;
    // The database source's chosen table.
    virtual std::string TableName() const = 0;
    virtual TDM& Database() = 0;
    // After a drop: the window comes to the front.
    virtual void BringToFront() = 0;
};

class TClientPictures {
public:
    // `openDir` is the picture dialog's last folder (kept in the settings);
    // `dataEdit` takes the path of a button without an input of its own;
    // `displayTimer` turns the record display back on after a choice.
    TClientPictures(TPictureHost& host, const TCltDef& def, TCltPanel& panel, std::string& openDir,
                    QLineEdit* dataEdit, QTimer* displayTimer);
    TClientPictures(const TClientPictures&) = delete;
    TClientPictures& operator=(const TClientPictures&) = delete;

    // Sets the input panel's picture hooks to this object.
    void Hook();

    // A picture button (its number; a negative number is a file dropped,
    // whose path is in status panel 3).
    void BtGazouClick(int tag);
    // A picture's partner input changed: its picture box shows that file.
    void EditGazouChange(int picture);
    // Pop-up "消去": the picture box is emptied and marked cleared.
    void GazouShoukyo(int picture);
    // A click on a picture box: the viewer shows its picture.
    void PictureClick(int picture);
    // A dropped file list: ignored unless the first is a picture and the
    // screen has a picture button.
    bool DropFiles(const std::vector<std::string>& files);
    // Writes the pictures (画像) of the chosen table's rows into the user's Images folder.
    bool GazouIchiranHyouji(std::string& message);
    bool ViewerShown() const { return viewerShown_; }

private:
    // A row's picture shown in its box goes to the viewer too.
    void RowPictureShown(int picture);
    // GazouToBlob for picture item `item` of the row stored under `key`.
    bool GazouToBlob(int item, const std::string& key);

    TPictureHost& host_;
    const TCltDef& def_;
    TCltPanel& panel_;
    std::string& openDir_;
    QLineEdit* dataEdit_;
    QTimer* displayTimer_;
    bool viewerShown_ = false;
    bool writingPictures_ = false;
};
