#pragma once
// The thumbnail grid of a folder (the image page's PanelView): one cell per
// picture, filled one picture per turn of the event loop so the window
// stays responsive; showing another folder stops the fill in progress.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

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
