#pragma once
// The choices editor TFormSelect ("選択肢の設定"): one choice per line of the
// memo; a text file dropped on it (".txt" or ".dat") replaces the lines. One
// window for the program, made on first use; shown modally. "完了(&C)" hands
// the lines to the opener's apply (Hannei) and ends with OK.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

class TFormSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelect(QWidget* owner = nullptr);

    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    std::string StatusText() const;

    // Files dropped on the window: only the first counts, read when it is a
    // ".txt" or ".dat" file.
    void DropFiles(const std::vector<std::string>& paths);
    // ReadChoiceFile: the file's lines replace the memo's; a file that cannot
    // be read gives the message box "Cannot Read " and the path.
    bool ReadChoiceFile(const std::string& path);

    // Run by "完了(&C)" with the lines; false keeps the editor open.
    std::function<bool(const std::vector<std::string>& lines, std::string& message)> apply;
    // "完了(&C)": runs `apply` on the lines and closes when it succeeds.
    void KanryouClick();

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void done(int r) override;

private:
    QPlainTextEdit* memo_ = nullptr;
    QLabel* status_ = nullptr;
};

TFormSelect* EnsureFormSelect();
// The editor on `lines` with `apply` for "完了(&C)"; true when it ended with OK.
bool RunChoices(const std::vector<std::string>& lines,
                const std::function<bool(const std::vector<std::string>&, std::string&)>& apply);
