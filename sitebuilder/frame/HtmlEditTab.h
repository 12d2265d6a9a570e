#pragma once
// The header tab "HTML編集": the HTML file shown (EditHTMLFile), "上書保存"
// saving the source page's edits to it (enabled while there are edits),
// "再読込" reading it into the source page again, and the editor on it.
#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class TSourcePage;

class THtmlEditTab : public QWidget {
    Q_OBJECT
public:
    struct TLinks {
        std::function<void(int, const std::string&)> setPanel;
        // The source page on `file`, read again whatever its edits.
        std::function<void(const std::string& file)> reload;
        std::function<bool(const std::string& file)> startEditor;
    };
    THtmlEditTab(TLinks links, QWidget* parent);

    // The source page whose edits "上書保存" writes.
    void SetSource(TSourcePage* source) { source_ = source; }
    std::string File() const;
    void SetFile(const std::string& file);
    void ClearFile();
    void SetSaveEnabled(bool on);
    void BtHTMLSaveClick();
    void Button6Click();

private:
    void SetPanel(int i, const std::string& s);

    TLinks links_;
    TSourcePage* source_ = nullptr;
    QLineEdit* editHTMLFile_ = nullptr;
    QPushButton* btHTMLSave_ = nullptr;
};
