#pragma once
// The image viewer "画像表示": one picture, stretched to the window or at
// its natural size, with a name box and rename and delete for the file shown
// (the site builder's use; the record client hides that panel).
#include <QWidget>
#include <functional>
#include <string>

#include "shared/gui/ImageView.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFormImage : public QWidget {
    Q_OBJECT
public:
    explicit TFormImage(QWidget* owner = nullptr);

    // Shows the picture file: the name box takes its name. False when it
    // cannot be read as a picture.
    bool LoadPicture(const std::string& path);
    // Shows a picture without a file (the record client's copy).
    void SetPicture(const QPixmap& picture);

    // Applies (反映) the stretch box: the picture fitted to the panel or at its own size.
    void HanneiStretch();
    void Button1Click();  // rename
    void Button2Click();  // delete

    TImageFile& File() { return file_; }
    QCheckBox* CheckStretch() const { return stretch_; }
    QLineEdit* EditFname() const { return fname_; }
    QWidget* PanelEdit() const { return panelEdit_; }
    QWidget* PanelImage() const { return panelImage_; }
    QLabel* Image1() const { return image_; }
    QStatusBar* StatusBar() const { return status_; }

    // Called when the window closes (the record client clears its flag).
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QCheckBox* stretch_;
    QLineEdit* fname_;
    QWidget* panelEdit_;
    QWidget* panelImage_;
    QLabel* image_;
    QStatusBar* status_;
    TImageFile file_;
};

// Sets the picture control's stretch and sizes the panel (FitPanelSize).
void FitImagePanel(QLabel* image, bool stretch, QWidget* panel, int width, int height, bool fit);

TFormImage* EnsureFormImage();
