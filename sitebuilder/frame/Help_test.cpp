// The help and guide window: where documents and guide lists are found, the
// column buttons per item kind, the value write into the current entry
// window (a fake designer port), HTML documents saved as Shift_JIS, printing
// and searching. Offscreen, in a temporary root.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cstdlib>

#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/HelpModel.h"

namespace {

// Writes a file together with its missing parent folders. The ASSERT leaves only this helper, so a
// test goes on after a failed write and reports it as a failure.
void Put(const std::string& path, const std::string& text) {
    pfs::MakeDirs(pfs::DirName(path));
    ASSERT_TRUE(pfs::WriteFileAtomic(path, text));
}

// ---- Files and tables -------------------------------------------------------------------------

TEST(HelpModel, OwnFilesFirstThenTheCommonOnes) {
    kel::TempDir tmp;
    const std::string root = tmp / "root";
    const std::string folder = help::GamenFolder(root, 6);
    EXPECT_EQ(root + "/Doc/Gamen-06", folder);
    // No file exists yet: the common paths come back all the same, because the fallback is not
    // checked on disk.
    EXPECT_EQ(folder + "/G5.htm", help::GuideDocument(folder, "テキスト", 5));
    EXPECT_EQ(root + "/Setup/Guide/5.gid", help::GuideListFile(root, "テキスト", 5));
    // Own files are made for column 5 alone, so column 6 below must still give the common
    // document.
    Put(folder + "/テキストG5.htm", "<p>own</p>");
    Put(root + "/Setup/Guide/テキスト5.gid", "1\r\n");
    EXPECT_EQ(folder + "/テキストG5.htm", help::GuideDocument(folder, "テキスト", 5));
    EXPECT_EQ(root + "/Setup/Guide/テキスト5.gid", help::GuideListFile(root, "テキスト", 5));
    EXPECT_EQ(folder + "/G6.htm", help::GuideDocument(folder, "テキスト", 6));
    EXPECT_EQ(root + "/Setup/Guide/システム変数.gid", help::SystemVariableFile(root));

    Put(folder + "/ラベル.htm", "");
    Put(folder + "/notes.txt", "");
    std::vector<std::string> items;
    ASSERT_TRUE(help::ScreenItems(folder, items));
    // "テキストG5" is the guide document written above, which counts as an item here; "notes.txt" is
    // left out for its extension.
    EXPECT_EQ((std::vector<std::string>{"テキストG5", "ラベル"}), items);
    EXPECT_FALSE(help::ScreenItems(root + "/Doc/Gamen-99", items));
}

TEST(HelpModel, ColumnsAndLabelsPerKind) {
    // The wanted columns stand in button order, since the loop below collects them in the order of
    // kGuideColumns. KIND_SYSTEM and 0 stand for the codes that use no column.
    struct Case {
        int kind;
        std::vector<int> enabled;
    } cases[] = {
        {KIND_TEXT, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {KIND_IMAGE, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}},
        {KIND_RDGRP, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {KIND_RADIO, {3, 4, 5, 7, 11}},
        {KIND_OPTION, {4, 5, 7, 11}},
        {KIND_PATTERN, {7, 8, 9, 10, 11, 12, 13, 14, 16}},
        {KIND_SYSTEM, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int col : help::kGuideColumns)
            if (help::GuideColumnEnabled(c.kind, col)) got.push_back(col);
        EXPECT_EQ(c.enabled, got) << "kind " << c.kind;
    }

    // One map passes through four kinds in a row, because captions that a kind does not set must
    // survive from the kind before.
    std::map<int, std::string> labels;
    help::SetButtonLabels(KIND_LABEL, labels);
    EXPECT_EQ((std::map<int, std::string>{{3, "色"}, {5, "SIZE"}, {6, "PARM"}, {12, "LINK"}, {14, "USER"}}),
              labels);
    help::SetButtonLabels(KIND_RADIO, labels);  // column 3 only, and MAX
    // "SIZE", "LINK" and "USER" are left over from the Label call; the Radio changed columns 3 and
    // 6.
    EXPECT_EQ((std::map<int, std::string>{{3, "色"}, {5, "SIZE"}, {6, "MAX"}, {12, "LINK"}, {14, "USER"}}),
              labels);
    // A Select sets all five columns, so nothing of the Label or Radio stays, yet it shares "PARM"
    // on column 6 with the Label.
    help::SetButtonLabels(KIND_SELECT, labels);
    EXPECT_EQ((std::map<int, std::string>{{3, "オプション"}, {5, "LEN"}, {6, "PARM"}, {12, "必須"}, {14, "FileNo"}}),
              labels);
    help::SetButtonLabels(KIND_IMAGE, labels);  // column 12 only
    EXPECT_EQ("LINK", labels[12]);
    // Left by the Select: an Image has no caption of its own for column 5.
    EXPECT_EQ("LEN", labels[5]);
}

TEST(HelpModel, ValueEdits) {
    // A marker that shows whether StepValue wrote to its output; the loop below sets it again
    // before each bad input.
    std::string out = "kept";
    EXPECT_TRUE(help::StepValue("9", 1, out));
    EXPECT_EQ("10", out);
    EXPECT_TRUE(help::StepValue("0", -1, out));
    EXPECT_EQ("-1", out);
    for (const char* bad : {"abc", "", "9a", " 9"}) {
        out = "kept";
        EXPECT_FALSE(help::StepValue(bad, 1, out)) << bad;
        EXPECT_EQ("kept", out);
    }
    // The chooser starts from six characters without the "#", while the picked colour passed to
    // ColorResult carries one.
    EXPECT_EQ("123456", help::ColorStart("abc #123456"));
    EXPECT_EQ("FFFFFF", help::ColorStart("abc"));
    EXPECT_EQ("abc #ff0000", help::ColorResult("abc #123456", "#ff0000"));
    EXPECT_EQ("#ff0000", help::ColorResult("#123456", "#ff0000"));
    EXPECT_EQ("#ff0000", help::ColorResult("", "#ff0000"));
    EXPECT_EQ("$NOW", help::GuideWord("  $NOW 今日の日付"));
    EXPECT_EQ("表示", help::GuideWord("表示"));
    EXPECT_EQ("", help::GuideWord("   "));
}

// ---- The window -------------------------------------------------------------------------------

// The current entry window as the designer would offer it: its item table,
// and what the help window asked of it.
class FakePort : public TNoEntryDesigner {
public:
    // Filled by the fixture's AddItem. Tests may change it between clicks, as CurrentModel hands
    // out this very object.
    TEntryModel model;
    // One recorded TensouValue call. `text` and `value` differ where the window shows a word but
    // stores a code, as column 7 does with "パスワード" and "53".
    struct Write {
        int column;
        std::string text, value;
    };
    std::vector<Write> writes;
    std::string colorAsked;
    std::string colorAnswer = "#abcdef";

    const TEntryModel* CurrentModel() override { return &model; }
    // Records the call and reports success but leaves the model alone, so a test that needs a
    // stored value has to put it into arForm itself.
    bool TensouValue(TEntryWindow*, int column, const std::string& text, const std::string& value,
                     std::string& m) override {
        writes.push_back({column, text, value});
        m = "VALUE :" + value;
        return true;
    }
    bool ChooseColor(std::string& rgb) override {
        // `rgb` carries the start colour in and the answer out, so the start must be saved before
        // it is overwritten.
        colorAsked = rgb;
        rgb = colorAnswer;
        return true;
    }
};

// Gives each window test a fresh root, a fake port with three items and a new help window. The
// usual path is OpenGuide, then clicks on widgets found by name, then a look at the port's writes,
// the status text or the files below the root.
class HelpWindow : public ::testing::Test {
protected:
    // The order of these members matters: `root` is built from `tmp` and `folder` from `root`.
    kel::TempDir tmp;
    std::string root = tmp / "root";
    std::string folder = root + "/Doc/Gamen-06";
    TScriptedDialogs dialogs;
    FakePort port;
    TFormHelp* h = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        SetSysRoots({root, root + "/User", "Guest"});
        SetEntryDesignerPort(&port);
        // The order fixes the item numbers the tests use: 1 is a Text, 2 a Label and 3 a Select.
        // Roots, port and items are all in place before the window is made.
        AddItem("Text", "テキスト");
        AddItem("Label", "ラベル");
        AddItem("Select", "選択項目");
        h = EnsureFormHelp();
    }
    void TearDown() override {
        // The window goes first, so it is never alive without its port and roots; the port is a
        // member of this fixture and must not stay registered after it.
        delete h;
        SetEntryDesignerPort(nullptr);
        SetSysRoots({});
    }
    void AddItem(const std::string& kind, const std::string& value) {
        // Counting up before the write makes the first item number 1; slot 0 stays unused.
        const int n = ++port.model.glCount;
        port.model.arForm[n][FM_TYPE] = kind;
        port.model.arForm[n][FM_VALUE] = value;
    }
    template <class W>
    W* Find(const char* name) {
        // A missing widget is reported by name, but null is still returned and callers use the
        // result directly. Where a widget may rightly be absent, the tests call findChild
        // themselves.
        W* w = h->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
    QLineEdit* Input() { return Find<QLineEdit>("EditInput"); }
    QListWidget* List() { return Find<QListWidget>("ListGuide"); }
    std::vector<std::string> ListLines() {
        std::vector<std::string> out;
        for (int i = 0; i < List()->count(); ++i) out.push_back(FromQt(List()->item(i)->text()));
        return out;
    }
    void OpenGuide(int item, const std::string& koumoku) {
        // `curIX` is the item's number in the port's model and has to be set before the guide
        // opens. The column is not passed here; it comes from `curField`.
        h->curIX = item;
        h->ShowGuide(6, koumoku);
    }
};

TEST_F(HelpWindow, GuideFindsTheItemsFilesOrTheCommonOnes) {
    Put(folder + "/G5.htm", "<p>common five</p>");
    Put(root + "/Setup/Guide/5.gid", "10 common\r\n");
    Put(root + "/Setup/Guide/4.gid", "plain\r\n");
    // One line ends in CR LF and the other in LF, so the list below also shows that both endings
    // are split off.
    Put(root + "/Setup/Guide/システム変数.gid", "$NOW 今日\r\n$USER\n");
    // Chosen before opening, so the guide starts on column 5 without a click on its button.
    h->curField = 5;
    OpenGuide(1, "テキスト");
    EXPECT_EQ(1, Find<QTabWidget>("PageControl")->currentIndex());
    EXPECT_EQ(ToQt("common five"), Find<QTextEdit>("RichGuide")->toPlainText());
    EXPECT_EQ((std::vector<std::string>{"10 common"}), ListLines());

    Put(folder + "/テキストG5.htm", "<p>own five</p>");
    Put(root + "/Setup/Guide/テキスト5.gid", "20 own\r\n");
    // The own files were written after the guide opened; clicking the column again makes the
    // window look for them afresh.
    Find<QPushButton>("BtField5")->click();
    EXPECT_EQ(ToQt("own five"), Find<QTextEdit>("RichGuide")->toPlainText());
    EXPECT_EQ((std::vector<std::string>{"20 own"}), ListLines());

    // "値" lists the system variables for Label, Text and Output, the column's
    // list for the other kinds; the input shows the item's value.
    struct Case {
        // A number from SetUp: Text and Label get the system variables, the Select gets "4.gid".
        int item;
        std::vector<std::string> lines;
    } cases[] = {{1, {"$NOW 今日", "$USER"}}, {2, {"$NOW 今日", "$USER"}}, {3, {"plain"}}};
    for (const Case& c : cases) {
        OpenGuide(c.item, "テキスト");
        Find<QPushButton>("BtField4")->click();
        EXPECT_EQ(4, h->curField);
        EXPECT_EQ(c.lines, ListLines()) << c.item;
        EXPECT_EQ(port.model.arForm[c.item][FM_VALUE], FromQt(Input()->text()));
    }

    // Missing: the status line names the file and the list is empty.
    Find<QPushButton>("BtField8")->click();
    // Neither an own nor a common list exists for column 8, so the name shown is the common one
    // that the fallback returns.
    EXPECT_EQ("読込失敗" + root + "/Setup/Guide/8.gid", h->StatusText());
    EXPECT_EQ(0, List()->count());
}

TEST_F(HelpWindow, TheGuideRunsModallyUntilItsButtonsOrEnter) {
    struct Case {
        const char* control;
        int result;
    } cases[] = {{"BtHozon", 1}, {"BtCancel", 2}, {"ListGuide", 1}};
    for (const Case& c : cases) {
        // ShowHelpWindow returns only once the window closes, so the closing click has to be
        // queued beforehand and runs inside the modal loop. Capturing by reference works because
        // `c` outlives that call.
        QTimer::singleShot(0, [&] {
            // "ListGuide" is not a push button, so the lookup gives null for it and the Enter key
            // is sent to the list instead.
            if (auto* b = h->findChild<QPushButton*>(c.control)) {
                b->click();
            } else {
                QTest::keyClick(List(), Qt::Key_Return);
            }
        });
        ShowHelpWindow(CurrentEntryWindow(), 1, "テキスト", "1");
        EXPECT_EQ(c.result, h->result()) << c.control;
        EXPECT_EQ(1, h->curIX);
        EXPECT_EQ(1, Find<QTabWidget>("PageControl")->currentIndex());
        // Closing only hides the window, which is why the same `h` serves all three rounds.
        EXPECT_FALSE(h->isVisible());
    }
}

TEST_F(HelpWindow, ButtonsFollowTheKind) {
    OpenGuide(2, "ラベル");  // a Label
    h->show();
    // A null label marks a column that must have no button at all, which is column 15.
    struct Case {
        int column;
        const char* label;
        bool enabled;
    } label[] = {{3, "色", true}, {5, "SIZE", true}, {6, "PARM", true}, {12, "LINK", true},
                 {14, "USER", true}, {15, nullptr, false}, {16, "TableNo", true}};
    for (const Case& c : label) {
        // Looked up without Find, which would count the missing button of column 15 as a failure.
        QPushButton* b = h->findChild<QPushButton*>(QString("BtField%1").arg(c.column));
        if (!c.label) {
            EXPECT_EQ(nullptr, b);
            continue;
        }
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(ToQt(c.label), b->text()) << c.column;
        EXPECT_EQ(c.enabled, b->isEnabled()) << c.column;
    }
    // The colour chooser works on a Label's column 3 only; "↑" on 5, 6, 8, 9.
    Find<QPushButton>("BtField3")->click();
    EXPECT_TRUE(Find<QPushButton>("BtColor")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BtUp")->isEnabled());
    // Column 8 turns both buttons round: no colour to choose, but a number to step.
    Find<QPushButton>("BtField8")->click();
    EXPECT_FALSE(Find<QPushButton>("BtColor")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("BtUp")->isEnabled());

    h->hide();
    OpenGuide(3, "選択項目");  // a Select
    h->show();
    // These captions replace the Label's "色" and "LINK", which shows that the buttons are
    // relabelled when another item opens.
    EXPECT_EQ(ToQt("オプション"), Find<QPushButton>("BtField3")->text());
    // A Select's columns start at 4, so this button is relabelled but disabled.
    EXPECT_FALSE(Find<QPushButton>("BtField3")->isEnabled());
    EXPECT_EQ(ToQt("PARM"), Find<QPushButton>("BtField6")->text());
    EXPECT_EQ(ToQt("必須"), Find<QPushButton>("BtField12")->text());
    h->hide();
}

TEST_F(HelpWindow, ValuesGoToTheSelectedItems) {
    OpenGuide(1, "テキスト");
    // Column 7: the list shows the text, the item keeps the code.
    Find<QPushButton>("BtField7")->click();
    // Setting the text writes nothing by itself; the Enter key below causes the single write that
    // is counted.
    Input()->setText(ToQt("パスワード"));
    QTest::keyClick(Input(), Qt::Key_Return);
    ASSERT_EQ(1u, port.writes.size());
    EXPECT_EQ(7, port.writes[0].column);
    EXPECT_EQ("パスワード", port.writes[0].text);
    EXPECT_EQ("53", port.writes[0].value);
    // Showing the column again shows the text of the stored code.
    port.model.arForm[1][FM_ZOKUSEI] = "53";
    // The code was put into the model by hand just before, because the fake port does not store
    // what it records.
    Find<QPushButton>("BtField7")->click();
    EXPECT_EQ(ToQt("パスワード"), Input()->text());

    // "↑" on 9 writes 10; on a text that is no number nothing happens.
    Find<QPushButton>("BtField8")->click();
    Input()->setText("9");
    Find<QPushButton>("BtUp")->click();
    EXPECT_EQ("10", FromQt(Input()->text()));
    EXPECT_EQ("10", port.writes.back().value);
    EXPECT_EQ(8, port.writes.back().column);
    // Counted before the click, so a write of an unchanged "abc" would be noticed as well.
    const std::size_t before = port.writes.size();
    Input()->setText("abc");
    Find<QPushButton>("BtDown")->click();
    EXPECT_EQ("abc", FromQt(Input()->text()));
    EXPECT_EQ(before, port.writes.size());

    // A guide line gives its first word; Cut and Paste go through the
    // clipboard, each writing.
    List()->addItem(ToQt("  right  右寄せ"));
    // The click goes to the viewport because item views receive their mouse events there; the
    // point is the middle of the first row.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(List()->item(0)).center());
    EXPECT_EQ("right", port.writes.back().value);
    List()->setCurrentRow(0);
    Input()->setText("left");
    Find<QPushButton>("BtTsuika")->click();
    // The whole line is appended, not just its first word: one blank as separator plus the line's
    // own two leading blanks make three.
    EXPECT_EQ(ToQt("left   right  右寄せ"), Input()->text());
    EXPECT_EQ("追加完了   right  右寄せ", h->StatusText());
    Input()->setText("right");
    Find<QPushButton>("BtCut")->click();
    // Cut writes an empty value and leaves the old text on the clipboard, from which Paste then
    // writes it back.
    EXPECT_EQ("", port.writes.back().value);
    EXPECT_EQ(ToQt("right"), QApplication::clipboard()->text());
    Find<QPushButton>("BtPaste")->click();
    EXPECT_EQ("right", port.writes.back().value);
}

TEST_F(HelpWindow, ColourChooserStartsAtTheInputsColour) {
    OpenGuide(2, "ラベル");
    // The colour button is enabled on column 3 of a Label, so that column has to be opened before
    // the loop clicks it.
    Find<QPushButton>("BtField3")->click();
    struct Case {
        const char* input;
        const char* start;
        const char* result;
    } cases[] = {{"abc #123456", "123456", "abc #abcdef"}, {"", "FFFFFF", "#abcdef"}, {"abc", "FFFFFF", "#abcdef"}};
    for (const Case& c : cases) {
        Input()->setText(ToQt(c.input));
        Find<QPushButton>("BtColor")->click();
        EXPECT_EQ(c.start, port.colorAsked) << c.input;
        EXPECT_EQ(ToQt(c.result), Input()->text()) << c.input;
    }
}

TEST_F(HelpWindow, DocumentsAreSavedAsShiftJisHtmlAndReadBack) {
    h->SetGamenPage(6, "テキスト", "");
    // No document exists yet, so the page opens empty and the status names the path that the save
    // below will create.
    EXPECT_EQ("見つかりません" + folder + "/テキスト.htm", h->StatusText());
    QTextEdit* doc = Find<QTextEdit>("RichSetsumei");
    // The sample mixes plain, bold and coloured text. "①" belongs to CP932 but not to the basic
    // JIS X 0208 set, so a narrower conversion would lose it.
    doc->setHtml(ToQt("<p>普通 <b>太字</b> <span style=\"color:#ff0000\">赤</span> ①</p>"));
    h->findChild<QAction*>("MenuSaveDoc")->trigger();
    const std::string file = folder + "/テキスト.htm";
    EXPECT_EQ("保存完了 " + file, h->StatusText());
    std::string bytes;
    ASSERT_TRUE(pfs::ReadFile(file, bytes));
    // The charset named in the file must match its bytes, so the Shift_JIS mark has to be there
    // and no utf-8 mark may remain.
    EXPECT_NE(std::string::npos, bytes.find("<meta charset=\"Shift_JIS\""));
    EXPECT_EQ(std::string::npos, bytes.find("utf-8"));
    EXPECT_NE(std::string::npos, bytes.find("太字"));  // CP932 bytes (the literal is CP932)
    EXPECT_NE(std::string::npos, bytes.find("①"));

    // Cleared first, so the text compared below can only come from the file.
    h->findChild<QAction*>("MenuClearDoc")->trigger();
    EXPECT_TRUE(doc->toPlainText().isEmpty());
    ASSERT_TRUE(h->LoadDocumnet());
    EXPECT_EQ(ToQt("普通 太字 赤 ①"), doc->toPlainText());
    bool bold = false, red = false;
    // Walks the first paragraph's fragments, each a run of text in one format. The flags start
    // false, so formatting lost on the way would fail the checks, as would runs that no longer
    // match the words.
    for (QTextBlock::iterator it = doc->document()->begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text() == ToQt("太字")) bold = f.charFormat().fontWeight() == QFont::Bold;
        if (f.text() == ToQt("赤")) red = f.charFormat().foreground().color() == QColor("#ff0000");
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(red);

    // "共通の説明" saves the common guide document of the column.
    h->curField = 5;
    Find<QTabWidget>("PageControl")->setCurrentIndex(1);
    Find<QTextEdit>("RichGuide")->setPlainText("common");
    Find<QCheckBox>("CheckCommon")->setChecked(true);
    // With the guide page in front, this saves RichGuide under the column's name, not the item's
    // description; the ticked box selects "G5.htm" and the item's own file must not appear.
    ASSERT_TRUE(h->SaveDocument());
    EXPECT_TRUE(pfs::IsFile(folder + "/G5.htm"));
    EXPECT_FALSE(pfs::IsFile(folder + "/テキストG5.htm"));
}

TEST_F(HelpWindow, GuideListsAreSavedAsShiftJisLines) {
    h->curField = 9;
    OpenGuide(1, "テキスト");
    // The administration controls start hidden; F6 in the input shows them.
    h->show();
    // isVisible also depends on the window itself, so it had to be shown first: in a hidden window
    // this check would pass for any button, and the later ones would fail.
    EXPECT_FALSE(Find<QPushButton>("BtListSave")->isVisible());
    QTest::keyClick(Input(), Qt::Key_F6);
    EXPECT_TRUE(Find<QPushButton>("BtListSave")->isVisible());
    EXPECT_TRUE(h->findChild<QAction*>("MenuSaveDoc")->isVisible());
    List()->addItem(ToQt("1 左"));
    List()->addItem(ToQt("2 右"));
    Find<QPushButton>("BtListSave")->click();
    // Item name plus column number: "テキスト" and 9.
    const std::string own = root + "/Setup/Guide/テキスト9.gid";
    EXPECT_EQ("保存完了 " + own, h->StatusText());
    std::string bytes;
    ASSERT_TRUE(pfs::ReadFile(own, bytes));
    // Each line ends in CR LF, the last one included, and the file holds nothing else.
    EXPECT_EQ("1 左\r\n2 右\r\n", bytes);
    Find<QCheckBox>("CheckCommon")->setChecked(true);
    // The same lines now go to the common list, whose name is the column number alone.
    Find<QPushButton>("BtListSave")->click();
    EXPECT_TRUE(pfs::IsFile(root + "/Setup/Guide/9.gid"));
    // An item that is no bare name writes nothing.
    Find<QCheckBox>("CheckCommon")->setChecked(false);
    // Joined to the Guide folder, this name would reach Setup/x9.gid, one level up; the last check
    // makes sure that nothing was written there.
    Find<QComboBox>("ComboKoumoku")->setEditText("../x");
    Find<QPushButton>("BtListSave")->click();
    EXPECT_EQ("保存失敗" + root + "/Setup/Guide/../x9.gid", h->StatusText());
    EXPECT_FALSE(pfs::Exists(root + "/Setup/x9.gid"));
}

TEST_F(HelpWindow, OpensAtTheTargetAndSearches) {
    Put(folder + "/テキスト.htm",
        "<html><body><p>始め</p><p>● 入力桁数</p><p>説明 Word word</p></body></html>");
    // The target has blanks around it and lacks the "● " of the paragraph, yet the whole paragraph
    // is what ends up in the keyword field and selected.
    h->SetGamenPage(6, "テキスト", "  入力桁数 ");
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(ToQt("● 入力桁数"), Find<QLineEdit>("EditKeyword")->text());
    QTextEdit* doc = Find<QTextEdit>("RichSetsumei");
    // Polls for a while instead of comparing once, so the selection may also arrive after
    // SetGamenPage has returned.
    QTRY_COMPARE(doc->textCursor().selectedText(), ToQt("● 入力桁数"));
    EXPECT_EQ(ToQt("テキスト"), Find<QComboBox>("ComboKoumoku")->currentText());

    // "検索(&K)" finds the next occurrence after the selection, case-sensitively.
    dialogs.TextNext("word");
    // The prompt's answer is queued before this call because trigger() runs the connected code
    // before it returns.
    h->findChild<QAction*>("MenuFind")->trigger();
    EXPECT_EQ(ToQt("word"), doc->textCursor().selectedText());
    // "Word" stands before "word" in the same paragraph. A search that ignored case would have
    // stopped there, with the cursor no further than the end of "Word".
    EXPECT_GT(doc->textCursor().position(), doc->toPlainText().indexOf("Word") + 4);
    // "検索" starts again from the top.
    Find<QLineEdit>("EditKeyword")->setText(ToQt("説明"));
    // "説明" lies before the current selection, so a search going on from there would not reach it;
    // finding it shows the restart from the top.
    Find<QPushButton>("BtKensaku")->click();
    EXPECT_EQ(ToQt("説明"), doc->textCursor().selectedText());
    h->hide();
}

TEST_F(HelpWindow, PrintsTheDocumentToAPdfFile) {
    Put(folder + "/テキスト.htm", "<p>印刷する説明</p>");
    h->SetGamenPage(6, "テキスト", "");
    const std::string pdf = tmp / "help.pdf";
    // Stands in for the printer dialog: it points the printer at a PDF file and returns true as if
    // the user had accepted, so the test needs neither a printer nor a click.
    h->choosePrinter = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    h->findChild<QAction*>("MenuPrint")->trigger();
    std::string bytes;
    ASSERT_TRUE(pfs::ReadFile(pdf, bytes));
    // rfind with position 0 can match only at the very start, so this tests for the PDF signature
    // as a prefix.
    EXPECT_EQ(0u, bytes.rfind("%PDF", 0));
    EXPECT_NE(std::string::npos, bytes.find("/Type /Page"));
    h->hide();
}

}  // namespace
