#pragma once
// The attribute chooser TFormZokusei ("属性選択"): the attribute texts of one
// item kind (for Pattern the pattern names). One window for the program,
// made on first use; shown modally by the layout's item menu.
#include <QDialog>
#include <string>

class QListWidget;

class TFormZokusei : public QDialog {
    Q_OBJECT
public:
    explicit TFormZokusei(QWidget* owner = nullptr);

    // SetZokuseiList: the list of design kind `kind`.
    void SetZokuseiList(int kind);
    int Count() const;
    // The selected line's text (empty when none).
    std::string Chosen() const;
    // The line with the text selected (none such: the selection stays).
    void Choose(const std::string& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    QListWidget* list_ = nullptr;
};

TFormZokusei* EnsureFormZokusei();
