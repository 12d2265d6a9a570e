#pragma once
// The frame's file commands: new and opened entry windows, saving under a
// new name and saving everything, the browser button, files dropped on the
// frame, and the HTML tab's "ﾌｧｲﾙ名" and "HTMLで保存".
#include <QObject>
#include <string>
#include <vector>

class QLineEdit;
class QWidget;
class TFrame;

class TFrameFileCommands : public QObject {
public:
    explicit TFrameFileCommands(TFrame& frame, QObject* parent = nullptr) : QObject(parent), frame_(frame) {}

    // "新規": a new entry window showing the template entry, owned by the
    // previous window's user. "開く": an entry chosen from the entry list in
    // a new window. "名前を付けて保存(&A)", "全保存" and "ﾌﾞﾗｳｻﾞ".
    void ShinkiClick();
    void OpenNewEntryClick();
    void SaveAsClick();
    void AllSaveClick();
    void BrowserClick();
    // Files dropped on the frame: the first becomes a new member of the
    // current tree.
    void FilesDropped(const std::vector<std::string>& paths);
    // The folder box and the buttons "ﾌｧｲﾙ名" and "HTMLで保存" on the HTML
    // tab "TabEdHTML".
    void BuildHTMLButtons(QWidget* htmlTab);
    // The folder box's text (the folder "HTMLで保存" writes to).
    std::string SaveFolder() const;
    void SetSaveFolder(const std::string& folder);
    // "ﾌｧｲﾙ名": an HTML file chosen, shown and appended to the current
    // record array. "HTMLで保存": the source memo saved as
    // <pbUserDir>/HTML/<the shown member's name>.htm.
    void FileNameClick();
    void SaveHTMLClick();

private:
    TFrame& frame_;
    // The count of entry windows opened by "新規" and "開く".
    int glMaxFM = 0;
    QLineEdit* folder_ = nullptr;
};
