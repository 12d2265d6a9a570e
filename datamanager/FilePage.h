#pragma once
// The page "ファイル検索" of the main window: the files of the user's
// folders by folder, extension and prefix, bound to the search of Henkan.h.
#include <QWidget>
#include <string>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class TPageHost;

class TFilePage : public QWidget {
public:
    TFilePage(TPageHost* host, QWidget* parent);
    void SetParm(const std::string& parm);
    std::string Parm() const;
    bool BtSearchClick();        // "検索実行(&J)"

private:
    void Refresh();              // the parameter follows the choices
    TPageHost* host_;
    QButtonGroup* radioDir_;
    QButtonGroup* radioExtent_;
    QLineEdit* editPrefix_;
    QLineEdit* editParm_;
    QPlainTextEdit* memoFileList_;
};
