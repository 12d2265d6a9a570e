#pragma once
// The link target dialog TFormLink ("リンク先の指定"): a link to a URL, an
// entry or a mail address, with an HTML target; the call link of an output
// entry. One window for the program, made on first use; shown modally. The
// link texts are composed and parsed by Choosers.h.
#include <QDialog>
#include <string>

#include "sitebuilder/designer/model/Choosers.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

class TFormLink : public QDialog {
    Q_OBJECT
public:
    explicit TFormLink(QWidget* owner = nullptr);

    // The pages from an item's column 12; `item` is the item dialog's item
    // (for the call link).
    void Setup(const std::string& column12, const std::string& user, int item);
    // What the pages hold now.
    TLinkParts Parts() const;
    // The link text OK gives.
    std::string LinkText() const { return linkText_; }
    // "エントリ全体に有効とする" was ticked at OK: the chosen target word.
    bool WholeEntry() const { return wholeEntry_; }
    const std::string& WholeTarget() const { return wholeTarget_; }

    // "設定": the call link into the URL box when a main entry is given.
    void SetCallLink();
    // "参照(&R)" of the URL page: a page of the user's HTML folder.
    void BrowseHtml();

protected:
    void done(int r) override;

private:
    QTabWidget* pages_ = nullptr;
    QLineEdit* editURL_ = nullptr;
    QLineEdit* editMainEntry_ = nullptr;
    QLineEdit* editUser_ = nullptr;
    QLineEdit* editEntry_ = nullptr;
    QLineEdit* editMail_ = nullptr;
    QLineEdit* editSubject_ = nullptr;
    QComboBox* comboTarget_ = nullptr;
    QCheckBox* checkWhole_ = nullptr;
    std::string user_;
    int item_ = 0;
    std::string linkText_;
    bool wholeEntry_ = false;
    std::string wholeTarget_;
};

TFormLink* EnsureFormLink();

// The dialog on an item's column 12 for `user`; on OK `result` is the new
// column 12, and `wholeTarget` (when not nullptr) is set to the target word
// when "エントリ全体に有効とする" was ticked (else left alone). False for
// Cancel.
bool RunLink(const std::string& column12, const std::string& user, int item, std::string& result,
             bool* whole = nullptr, std::string* wholeTarget = nullptr);
