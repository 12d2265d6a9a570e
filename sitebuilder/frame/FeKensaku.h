#pragma once
// The keyword search window "検索" (TFormKensaku): keywords, the material
// check boxes, the result form and the target site, kept in the registry;
// "検索(&S)" hands the search to the frame.
#include <QWidget>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The window's values and where they are kept (section "Setting").
struct TKensakuValues {
    std::string keyword;
    bool html = true, image = false, entry = true, data = false, etc = false;
    int kekka = 0;  // 0 "単純リスト", 1 "サイトマップ"
    int site = 4;   // 0 "全サイト" .. 4 "特定のサイト"
    void Read();
    void Write() const;
    // The search kind: 1 (HTML pages) when "HTML文書" is checked, else 2.
    int Kind() const { return html ? 1 : 2; }
};

class TFormKensaku : public QWidget {
    Q_OBJECT
public:
    explicit TFormKensaku(QWidget* owner = nullptr);

    // The frame's search: kind, result form, keywords and site (empty: the
    // frame's first site); true with a message on success.
    std::function<bool(int kind, int resultForm, const std::string& keyword, const std::string& site,
                       std::string& message)>
        search;

    // The site box's names, and its site.
    void SetSites(const std::vector<std::string>& names, const std::string& site);
    void SearchClick();
    void ClearClick();
    // The site box shows only for "特定のサイト".
    void RadioSiteClick();
    TKensakuValues Values() const;
    std::string StatusText() const;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QLineEdit* keyword_;
    QCheckBox* checks_[5];
    QButtonGroup* kekka_;
    QButtonGroup* site_;
    QComboBox* comboSite_;
    QLabel* status_;
};

// The window, made on first use.
TFormKensaku* EnsureFormKensaku();
