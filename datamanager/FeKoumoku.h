#pragma once
// The item edit window "項目編集" of the search page.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

// "項目編集": the selected field's lines in a memo; "更新(&U)" stores them
// into the field, "ｷｬﾝｾﾙ(&E)" closes without change.
class TFormKoumoku : public QDialog {
public:
    explicit TFormKoumoku(QWidget* parent);
    void SetLines(const std::vector<std::string>& lines);
    std::string Text() const;
    // What "更新(&U)" does with the memo's text before the window closes.
    void OnUpdate(std::function<void(const std::string& text)> update) { update_ = std::move(update); }

private:
    QPlainTextEdit* memo_;
    std::function<void(const std::string& text)> update_;
};
