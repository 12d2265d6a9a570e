#pragma once
// The thumbnail grid of a folder (the image page's PanelView): one cell per
// picture, filled one picture per turn of the event loop so the window
// stays responsive; showing another folder stops the fill in progress.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "sitebuilder/frame/FuImages.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QTimer;
class QTreeWidgetItem;
class TEntryList;
class TSiteTrees;

class TImageGrid : public QWidget {
    Q_OBJECT
public:
    explicit TImageGrid(QWidget* parent = nullptr);

    int columns = 4;     // SpRetsu
    int cellSize = 100;  // SpSize
    bool stretch = true; // 伸縮表示

    // Lists the folder's pictures and starts filling the grid (DisplayImageView).
    void DisplayImageView(const std::string& folder);
    // Replaces the cells with those of `list` (names in `folder`) and starts
    // the fill (ShowImage). ".bmp" and other names are listed but not shown.
    void ShowImage(const std::string& folder, const std::vector<std::string>& list);
    // Stops a fill and removes the cells.
    void Clear();

    bool Filling() const;
    const std::string& Folder() const { return folder_; }
    // The cells made, their pictures' full paths and whether each loaded.
    int CellCount() const { return static_cast<int>(cells_.size()); }
    const std::string& CellFile(int i) const { return cells_[static_cast<std::size_t>(i)].file; }
    QLabel* CellPicture(int i) const { return cells_[static_cast<std::size_t>(i)].picture; }
    QLabel* CellLabel(int i) const { return cells_[static_cast<std::size_t>(i)].label; }
    int Loaded() const { return done_; }

    // The status line ("画像表示中 n/m", then "OK_DISP_GAZOU"), a log line,
    // a picture pressed (its full path) and double-clicked.
    std::function<void(const std::string&)> setStatus, log, pictureClicked, pictureDoubleClicked;
    // The picture's context menu at a global position.
    std::function<void(const std::string& file, const QPoint& global)> pictureMenu;

signals:
    void filled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TCell {
        std::string file;
        QWidget* panel = nullptr;
        QLabel* picture = nullptr;
        QLabel* label = nullptr;
    };
    void FillNext();

    std::string folder_;
    std::vector<TCell> cells_;
    std::size_t next_ = 0;
    int done_ = 0;
    QTimer* timer_;
};

// The image page of the frame's notebook: one picture of an image member
// (Image1, stretched to the page by "伸縮表示") or the thumbnail grid of a
// folder (PanelView, SpRetsu columns of SpSize cells), the picture menu
// ("コピー", "切り取り", "貼付け", "削除") on both, and the image viewer on the
// full path of a picture clicked.
class TImagePage : public QWidget {
    Q_OBJECT
public:
    TImagePage(TSiteTrees& trees, const TEntryList& entries, QWidget* parent = nullptr);

    // The frame's status panels and the site's base folder as listed.
    std::function<void(int, const std::string&)> setPanel;
    std::function<std::string()> rootPath;

    // The user of the node shown last (outside the folder trees).
    std::string curUser;

    // An image member (or a user's image group) of tree `tag`: the thumbnails
    // of the user's Images folder for an image group node (image 10 or 0)
    // outside the folder trees, else the one picture.
    void GazouHyouji(int tag, int record, QTreeWidgetItem* node, const std::string& file);
    // The thumbnails of a folder's pictures.
    void DisplayImageView(const std::string& folder);
    // The thumbnails of a list of names in `folder` (full paths with no folder).
    void ShowImageList(const std::string& folder, const std::vector<std::string>& list);
    // The image viewer on a picture (a click); shown (a double click).
    void Image1Click(const std::string& path);
    void Image1DblClick(const std::string& path);

    // The picture menu on the picture `file` (the pressed one).
    void CopyClick(const std::string& file);
    void CutClick(const std::string& file);
    void PasteClick();
    void DeleteClick(const std::string& file);

    TImageGrid* Grid() const { return grid_; }
    QLabel* Image1() const { return image_; }
    QCheckBox* CheckStretch() const { return stretch_; }
    // The box of the grid's number of columns (列).
    QSpinBox* SpRetsu() const { return spRetsu_; }
    QSpinBox* SpSize() const { return spSize_; }
    QMenu* PopImage() const { return menu_; }
    // The picture Image1 shows ("" when none).
    const std::string& Shown() const { return shown_; }
    TPictureClip& Clip() { return clip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetPanel(int i, const std::string& s) { if (setPanel) setPanel(i, s); }
    void PopupMenu(const std::string& file, const QPoint& global);
    void FitImage1();
    void PrepareGrid();
    void Refresh();

    TSiteTrees& trees_;
    const TEntryList& entries_;
    QScrollArea* scroll_ = nullptr;
    QWidget* area_ = nullptr;
    TImageGrid* grid_ = nullptr;
    QLabel* image_ = nullptr;
    QCheckBox* stretch_ = nullptr;
    QSpinBox* spRetsu_ = nullptr;
    QSpinBox* spSize_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* paste_ = nullptr;
    std::string shown_, menuFile_;
    // A refresh after a change fills the grid without reporting in panel 3.
    bool refreshing_ = false, quiet_ = false;
    QImage picture_;
    TPictureClip clip_;
};
