#pragma once
// The source page of the material notebook ("ソース", MemoText): the text of
// one HTML file. Only a Shift_JIS (or plain ASCII) page is edited and written
// back, with the line ends it had; a page of another code, or one that
// declares UTF-8, is shown converted and read-only.
#include <QPlainTextEdit>
#include <functional>
#include <string>

class TSourcePage : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSourcePage(QWidget* parent);

    // Reads `file` in; unsaved edits of the same file stay unless `force`.
    // True when the file was read (false: edits kept, or the page emptied
    // for a file that cannot be read).
    bool Load(const std::string& file, bool force);
    // True for a page that is shown but never written back.
    bool ReadOnly() const { return readOnly_; }
    // Writes the text to `file` (atomically, Shift_JIS bytes as read);
    // false for a read-only page, no file, or a failed write.
    bool Save(const std::string& file);

    // The owner's edit of a writable page.
    std::function<void()> edited;

private:
    bool readOnly_ = false;
    bool crlf_ = true;
    std::string file_;  // the file the page holds
};
