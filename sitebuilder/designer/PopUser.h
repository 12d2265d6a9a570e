#pragma once
// The change-user dialog TFormUser ("ユーザー変更"): the user box, kept in the
// registry between runs. One window for the program, made on first use;
// shown modally. OK takes a bare user name only.
#include <QDialog>
#include <string>

class QLineEdit;

class TFormUser : public QDialog {
    Q_OBJECT
public:
    explicit TFormUser(QWidget* owner = nullptr);

    std::string User() const;
    void SetUser(const std::string& user);
    // "OK": a user box that is no bare name is refused with a message.
    void OkClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLineEdit* editUser_ = nullptr;
};

TFormUser* EnsureFormUser();
// The dialog modally; true with the chosen user on OK.
bool RunChangeUser(std::string& user);
