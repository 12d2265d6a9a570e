#pragma once
// The site map window "サイトマップ作成" (TFormTree): draws the ".map" file
// the frame wrote (SiteMap()) into MemoHTML and saves it as an HTML page.
// Controls: CheckLink "リンクを表示", "作成＆保存", EditHTML "HTML名称",
// "前回", "開く"; pages "サイトマップ" (MemoHTML), "設定" (ComboTarget,
// EditBGColor, CheckGazou "画像を表示") and "検索結果" (MemoKekka); menu
// "閉じる(&C)" and "サイトマップ(&S)" ("作成(&M)", "保存(&S)",
// "作成＆保存(&G)"). Made on first use, it lives until the program ends; its
// geometry ("fmTree.*", section "Window") and settings (section "Setting")
// are read at creation and written at close, "fmTree.EditHTML" too, which
// only "前回" reads.
#include <QMainWindow>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class TFormTree : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormTree(QWidget* owner = nullptr);

    // The output name becomes "<userDir>/Site/<siteId>.htm", the map file is
    // kept, the window is shown.
    void ShowInit(const std::string& userDir, const std::string& siteId, const std::string& mapFile);
    // Draws the map file (search mode off) with the link mode of
    // "リンクを表示"; on success shows the page "サイトマップ".
    bool GenerateSiteMap(std::string& message);
    // Shows a search's result map (the lines of its page) with links on.
    void ShowKekkaMap(const std::vector<std::string>& lines);
    // A search's result lines into the page "検索結果" (MemoKekka).
    void ShowKekkaLines(const std::vector<std::string>& lines);
    // Writes the page text to the output file.
    bool SaveClick(std::string& message);
    // A menu item or "作成＆保存": draws and/or saves (no save after a failed
    // drawing) and shows the last message.
    void Run(bool draw, bool save);
    // "前回": the stored output name into EditHTML.
    void ZenkaiClick();
    // F6 or Enter in EditHTML: that file into the page text (errors ignored).
    void LoadHTML();

    // True while "画像を表示" (show pictures) is checked.
    bool Gazou() const;
    std::string StatusText() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetStatus(const std::string& message);

    QCheckBox *checkLink_, *checkGazou_;
    QLineEdit *editHTML_, *editBGColor_;
    QComboBox* comboTarget_;
    QPlainTextEdit *memoHTML_, *memoKekka_;
    QTabWidget* pages_;
    QLabel* status_;
};

TFormTree* EnsureFormTree();
