// The shared windows, driven offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTranslator>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "platform/browser/BrowserHost.h"
#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FcsMan.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtJapanese.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "shared/gui/WinCmdWindow.h"
#include "shared/testing/TempDir.h"

namespace {

TEST(QtText, JapaneseCrossesTheWidgetBoundary) {
    QLineEdit e;
    e.setText(ToQt("ガイド ウィザード①"));
    EXPECT_EQ(QString::fromUtf16(u"ガイド ウィザード①"), e.text());
    EXPECT_EQ("ガイド ウィザード①", FromQt(e.text()));
    // A character of four UTF-8 bytes, two units in a QString. The strict conversion refuses it,
    // while the plain one puts a single "?" in its place, not one for each unit.
    std::string out;
    EXPECT_FALSE(FromQtStrict(QString::fromUtf8("\xF0\x9F\x98\x80"), out));
    EXPECT_EQ("?", FromQt(QString::fromUtf8("\xF0\x9F\x98\x80")));
}

// A bare window, just enough to fill the slots of TFormSlots in the test below.
struct TSlotForm : QWidget {
    explicit TSlotForm(QWidget* owner = nullptr) : QWidget(owner) {}
};

// Qt's own buttons speak Japanese once its translation is loaded.
TEST(QtText, QtsOwnButtonsSpeakJapanese) {
    QTranslator* t = LoadQtJapanese(*QCoreApplication::instance());
    ASSERT_NE(nullptr, t) << "qtbase_ja is missing (scripts/deps installs it)";
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // The button text may carry a shortcut mark and letter after the word, so the mark is removed
    // and the first two characters are compared.
    EXPECT_EQ(ToQt("はい"), box.button(QDialogButtonBox::Yes)->text().remove('&').left(2));
    EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().contains(ToQt("キャンセル")));
    // A translator works for the whole application, so it is taken out again before other tests
    // look at button texts.
    QCoreApplication::removeTranslator(t);
    delete t;
}

TEST(Forms, SlotsTakeTheLowestFreeOneAndRefuseATwelfth) {
    TFormSlots<TSlotForm> table;
    // Owns every window made, also the one whose slot is closed below. That gives 3 + 1 + 8 = 12
    // windows in the end, though the table has eleven slots, 0 to 10.
    std::vector<std::unique_ptr<TSlotForm>> made;
    auto make = [&](int) {
        made.push_back(std::make_unique<TSlotForm>());
        return made.back().get();
    };
    std::string msg;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(i, table.CreateNew(make, msg));
    // Slot 1 becomes free between two used ones, so the next window must land there and not in
    // slot 3. The first log line still names curFM 2, the slot taken last before this call.
    table.Closed(1);
    EXPECT_EQ(1, table.CreateNew(make, msg, [&](const std::string& l) { log.push_back(l); }));
    EXPECT_EQ(1, table.curFM);
    EXPECT_EQ(made.back().get(), table.Current());
    EXPECT_EQ(std::vector<std::string>({"▲.CreateNewFormMake( FuCommon ) curFM:2", "● arFMAlive[1] : True",
                                        " End (CreateNewFormMake"}),
              log);
    for (int i = 3; i < 11; ++i) ASSERT_EQ(i, table.CreateNew(make, msg));
    TSlotForm* current = table.Current();
    // All eleven slots are taken now. The refusal gives -1 and a message, leaves the current
    // window as it was and does not raise cntFormMake.
    EXPECT_EQ(-1, table.CreateNew(make, msg));
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(current, table.Current());  // nothing taken over
    EXPECT_EQ(12, table.cntFormMake);
    EXPECT_EQ(12u, made.size());
}

TEST(Forms, ACreatorCalledTwiceGivesTheSameWindow) {
    {
        QWidget main;
        // The Ensure functions take the main form as the owner of a window they make. It is a
        // plain pointer to a local here, so it is reset before the block ends and the widget is
        // destroyed.
        SetMainForm(&main);
        TFormImage* a = EnsureFormImage();
        EXPECT_EQ(a, EnsureFormImage());
        EXPECT_EQ(&main, a->parentWidget());
        EXPECT_TRUE(a->isWindow());
        EXPECT_EQ(EnsureFormVersion(), EnsureFormVersion());
        EXPECT_EQ(EnsureFormMemo(), EnsureFormMemo());
        SetMainForm(nullptr);
    }
    // The owner gone with its window, the next call makes a new one.
    EXPECT_EQ(nullptr, EnsureFormImage()->parentWidget());
}

TEST(Forms, AWindowFreedWithItsOwnerIsMadeAgain) {
    auto* main = new QWidget;
    SetMainForm(main);
    EnsureFormImage()->File();
    SetMainForm(nullptr);
    delete main;  // the viewer goes with it
    QWidget other;
    SetMainForm(&other);
    // The parent is compared and not the address of the viewer: a new object may be given the
    // memory of the freed one, so differing pointers would prove nothing.
    TFormImage* again = EnsureFormImage();
    EXPECT_EQ(&other, again->parentWidget());
    SetMainForm(nullptr);
}

TEST(Forms, RootsFromTheStoredValueOrTheProgramFolder) {
    kel::TempDir dir;
    // A fresh configuration folder, so no root is stored yet. The root is then the parent of the
    // program folder: "/opt/kel/Home" gives "/opt/kel", and the user root is "User" below it.
    setenv("KELVODRA_CONFIG_DIR", dir.path().c_str(), 1);
    EXPECT_EQ("/opt/kel", SettleRoots("/opt/kel/Home").sysRoot);
    EXPECT_EQ("/opt/kel/User", SysRoots().userRoot);
    EXPECT_EQ("Guest", SysRoots().user);
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    ASSERT_TRUE(r.WriteString("Form", "sys_ROOT", "/srv/ケル"));
    // The same program folder as before, but the stored value now comes first and the user root
    // follows it.
    EXPECT_EQ("/srv/ケル", SettleRoots("/opt/kel/Home").sysRoot);
    EXPECT_EQ("/srv/ケル/User", SysRoots().userRoot);
}

// A program in a folder that is no root asks before it makes one, and makes
// it only in the folder the user picks.
TEST(Forms, WithoutARootTheProgramAsksAndMakesOneWhereTheUserPicks) {
    kel::TempDir dir;
    setenv("KELVODRA_CONFIG_DIR", dir.path().c_str(), 1);
    const std::string bin = dir.path() + "/build/bin";
    ASSERT_TRUE(pfs::MakeDirs(bin));
    {
        TScriptedDialogs d;
        // The first round answers No: one question is shown, no folder dialog follows, and the
        // call reports that there is no root. Shown() keeps a message box as "caption|text", so
        // the start of the entry is compared.
        d.AnswerNext(idNo);
        EXPECT_FALSE(EnsureSysRoot(bin));
        ASSERT_EQ(1u, d.Shown().size());
        EXPECT_EQ(0u, d.Shown()[0].find("システムルート|システムルートが設定されていません。")) << d.Shown()[0];
        EXPECT_TRUE(d.Unexpected().empty());
    }
    {
        TScriptedDialogs d;  // Yes, then the folder dialog is cancelled
        d.AnswerNext(idYes);
        EXPECT_FALSE(EnsureSysRoot(bin));
    }
    // Neither refusal may leave anything behind in the program's own folder, so it has to be empty
    // still. It is listed again after the root has been made elsewhere.
    std::vector<pfs::DirEntry> inBin;
    ASSERT_TRUE(pfs::ListDir(bin, inBin));
    EXPECT_TRUE(inBin.empty());
    const std::string root = dir.path() + "/ルート";
    {
        // The answers are queued in the order the dialogs ask for them: first the Yes to the
        // question, then the path for the folder picker.
        TScriptedDialogs d;
        d.AnswerNext(idYes);
        d.PathNext(root);
        EXPECT_TRUE(EnsureSysRoot(bin));
        EXPECT_TRUE(d.Unexpected().empty());
    }
    EXPECT_TRUE(pfs::IsDir(root + "/User"));
    EXPECT_TRUE(pfs::IsDir(root + "/Home/Tmp/Log"));
    ASSERT_TRUE(pfs::ListDir(bin, inBin));
    EXPECT_TRUE(inBin.empty());
    // The picked root was stored by EnsureSysRoot. Without that the result would be the parent of
    // the program folder, "build".
    EXPECT_EQ(root, SettleRoots(bin).sysRoot);
    TScriptedDialogs quiet;  // the next start asks nothing
    EXPECT_TRUE(EnsureSysRoot(bin));
    EXPECT_TRUE(quiet.Shown().empty());
}

TEST(Forms, ScriptedDialogsAnswerWithoutBlocking) {
    // The scripted dialogs take the place of real ones while `d` lives. Each dialog uses up one
    // queued answer; one that finds none counts as cancelled and is also listed in Unexpected().
    TScriptedDialogs d;
    d.AnswerNext(idYes);
    EXPECT_TRUE(ConfirmYesNo("上書きしますか？", "確認"));
    EXPECT_FALSE(ConfirmYesNo("もう一度？", "確認"));  // nothing queued: cancel
    EXPECT_EQ(std::vector<std::string>({"確認|もう一度？"}), d.Unexpected());

    TBrowseFolder bf;
    bf.InitDir = "/";
    d.PathNext("/srv/サイト");
    ASSERT_TRUE(bf.Execute());
    EXPECT_EQ("", d.LastDir());  // a one-character start folder preselects nothing
    EXPECT_EQ("/srv/サイト", bf.Path);
    EXPECT_EQ("サイト", bf.DisplayName);
    EXPECT_EQ("フォルダを選択してください", d.Shown().back());
    bf.InitDir = "/srv";
    // An empty path stands for a cancelled folder dialog. The start folder was still handed over,
    // as LastDir shows, because "/srv" is longer than one character.
    d.PathNext("");
    EXPECT_FALSE(bf.Execute());
    EXPECT_EQ("/srv", d.LastDir());
}

// Gives each focus test a form with three edits in a row at x = 10, 140 and 270, a fourth edit
// directly under the second, and a button under that one. The arrow test relies on this layout:
// Down from Edit2 has two controls below it and must take the nearer.
class FocusTest : public testing::Test {
protected:
    void SetUp() override {
        form.setObjectName("form");
        form.resize(400, 200);
        for (int i = 0; i < 3; ++i) {
            edits[i] = new QLineEdit(&form);
            edits[i]->setObjectName(QString("Edit%1").arg(i + 1));
            edits[i]->setGeometry(10 + 130 * i, 10, 120, 22);
        }
        below = new QLineEdit(&form);
        below->setObjectName("Below");
        below->setGeometry(140, 60, 120, 22);
        button = new QPushButton("OK", &form);
        button->setObjectName("Button");
        button->setGeometry(140, 110, 120, 22);
        fm = new TFocusManager(&form);
        form.show();
        // QApplication::focusWidget() reports a control only in the active window, so the form has
        // to be active before a test moves the focus.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Pending events are run so that the focus change has arrived before it is checked. The ASSERT
    // leaves this helper only; the calling test goes on.
    void Focus(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(w, QApplication::focusWidget());
    }
    QWidget form;
    QLineEdit* edits[3];
    QLineEdit* below;
    QPushButton* button;
    TFocusManager* fm;
};

TEST_F(FocusTest, ReturnWalksTheListAndWrapsAround) {
    fm->ReturnMoveEnabled = true;
    // The empty name is dropped from the list. Return on the last entry goes on to the first, and
    // Shift+Return walks the other way, from the first back to the last.
    fm->SetReturnMoveList({"Edit1", "", "Edit2", "Edit3"});
    EXPECT_EQ(QStringList({"Edit1", "Edit2", "Edit3"}), fm->ReturnMoveList());
    Focus(edits[2]);
    QTest::keyClick(edits[2], Qt::Key_Return);
    EXPECT_EQ(edits[0], QApplication::focusWidget());
    QTest::keyClick(edits[0], Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(edits[2], QApplication::focusWidget());
    // Without the switch Return stays with the control.
    fm->ReturnMoveEnabled = false;
    QTest::keyClick(edits[2], Qt::Key_Return);
    EXPECT_EQ(edits[2], QApplication::focusWidget());
}

TEST_F(FocusTest, ArrowsMoveToTheNearestControlExceptWithinTheText) {
    fm->CursorMoveEnabled = true;
    Focus(edits[1]);
    QTest::keyClick(edits[1], Qt::Key_Down);
    EXPECT_EQ(below, QApplication::focusWidget());
    QTest::keyClick(below, Qt::Key_Up);
    EXPECT_EQ(edits[1], QApplication::focusWidget());
    // The edits are empty here, so the caret is at both ends of the text and an arrow key leaves
    // the control at once.
    QTest::keyClick(edits[1], Qt::Key_Right);
    EXPECT_EQ(edits[2], QApplication::focusWidget());
    QTest::keyClick(edits[2], Qt::Key_Right);  // nothing further right
    EXPECT_EQ(edits[2], QApplication::focusWidget());

    edits[2]->setText("abc");
    // With the caret at 1 in "abc" the first Left belongs to the text and brings it to 0. Only at
    // the edge does the next Left move the focus.
    edits[2]->setCursorPosition(1);
    QTest::keyClick(edits[2], Qt::Key_Left);  // the caret moves, not the focus
    EXPECT_EQ(edits[2], QApplication::focusWidget());
    EXPECT_EQ(0, edits[2]->cursorPosition());
    QTest::keyClick(edits[2], Qt::Key_Left);
    EXPECT_EQ(edits[1], QApplication::focusWidget());

    // With a key mode only that shift state moves, and then even within text.
    fm->CursorKeyMode = Qt::ControlModifier;
    Focus(edits[2]);
    edits[2]->setCursorPosition(2);
    QTest::keyClick(edits[2], Qt::Key_Left);
    EXPECT_EQ(edits[2], QApplication::focusWidget());
    QTest::keyClick(edits[2], Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(edits[1], QApplication::focusWidget());
}

TEST(FormMemo, SuppressedAtStartThenLinesFromAnyThreadArriveOnce) {
    TFormMemo* memo = EnsureFormMemo();
    // The log window is shared by all tests of the program, so lines written earlier are cleared
    // before anything is counted.
    memo->ClearClick();
    ASSERT_NE(nullptr, memo->MenuLogStop());
    memo->MenuLogStop()->setChecked(true);
    // Written while logging is stopped, so this line is dropped and not kept for later: it is
    // missing from the list of texts below too.
    WriteLog("before");
    EXPECT_TRUE(memo->MemoLog()->toPlainText().isEmpty());
    memo->MenuLogStop()->trigger();  // unchecks
    EXPECT_FALSE(memo->MenuLogStop()->isChecked());
    SetupLog(".SaveClientAP");
    // Four equal lines give three in the log: the text once, then two continuation marks for the
    // second and third. The fourth adds nothing.
    for (int i = 0; i < 4; ++i) SetupLog("同じ行");
    std::thread worker([] { WriteLogFromThread("from worker"); });
    worker.join();
    // The worker's line is put into the window by the window thread, so it appears once the
    // pending events have run. The join before makes sure it was handed over.
    QApplication::processEvents();
    QApplication::processEvents();
    const QStringList lines = memo->MemoLog()->toPlainText().split('\n');
    QStringList texts;
    // Cuts off the time stamp: "dd/dd dd:dd:dd " is 5 + 1 + 8 + 1 = 15 characters. The form of the
    // stamp is checked separately on the first line.
    for (const QString& l : lines) texts << l.mid(15);
    EXPECT_EQ(QStringList({".SaveClientAP", ToQt("同じ行"), ToQt("  ●.....(Continue).....●"),
                           ToQt("  ●.....(Continue).....●"), "from worker"}),
              texts);
    EXPECT_TRUE(lines[0].contains(QRegularExpression("^\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d ")));

    kel::TempDir root;
    // SaveClick writes below the system root, so that is pointed at a temporary folder first. The
    // status text shows the file used.
    SetSysRoots({root.path(), root / "User", "Guest"});
    memo->SaveClick();
    EXPECT_EQ(ToQt("OK " + root / "Log/Logfile.log"), memo->statusBar()->currentMessage());
    memo->ClearClick();
    EXPECT_TRUE(memo->MemoLog()->toPlainText().isEmpty());

    // Closing only hides the window and keeps its placement.
    kel::TempDir config;
    // An empty configuration folder, so that the values read below can only come from closing the
    // window here. The default of 0 makes a missing size fail the comparison.
    setenv("KELVODRA_CONFIG_DIR", config.path().c_str(), 1);
    memo->show();
    memo->setGeometry(50, 60, 470, 490);
    memo->close();
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(memo, EnsureFormMemo());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ(470, r.ReadInteger("Window", "fmFormMemo.Width", 0));
    EXPECT_EQ(490, r.ReadInteger("Window", "fmFormMemo.Height", 0));
    EXPECT_TRUE(r.ValueExists("Window", "fmFormMemo.Left"));
}

TEST(FormMemo, DebugLogWritesOnlyWhileTheDebugBoxIsChecked) {
    TFormMemo* memo = EnsureFormMemo();
    // An earlier test or a stored setting may have left logging stopped, which would hide the
    // lines this test counts.
    memo->MenuLogStop()->setChecked(false);
    memo->ClearClick();
    DebugLog("unset");  // no entry window yet
    bool checked = false;
    // The switch is asked at each DebugLog call, so changing `checked` afterwards takes effect
    // without setting the switch again. It refers to a local variable and must not stay set after
    // the test.
    SetDebugLogSwitch([&] { return checked; });
    DebugLog("unchecked");
    checked = true;
    DebugLog("デバッグ");
    DebugLog("デバッグ");  // collapsed like any SetupLog line
    // A switch that throws counts as unchecked: the exception stays inside DebugLog and "failing"
    // is not written.
    SetDebugLogSwitch([]() -> bool { throw std::runtime_error("entry window gone"); });
    EXPECT_NO_THROW(DebugLog("failing"));
    SetDebugLogSwitch(nullptr);
    DebugLog("unset again");
    QStringList texts;
    for (const QString& l : memo->MemoLog()->toPlainText().split('\n', Qt::SkipEmptyParts)) texts << l.mid(15);
    // Of the six calls two leave a line: the first with the box checked and its repeat, which
    // turns into the continuation mark.
    EXPECT_EQ(QStringList({ToQt("デバッグ"), ToQt("  ●.....(Continue).....●")}), texts);
}

TEST(FormImage, ShowsStretchesRenamesAndDeletesThePictureShown) {
    kel::TempDir dir;
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::blue);
    std::string disk;
    // QImage writes the file without going through pfs, so the name is first converted to the form
    // pfs uses on disk. Otherwise the viewer might not find the Japanese name.
    ASSERT_TRUE(pfs::ToDisk(dir / "絵.png", disk));
    ASSERT_TRUE(img.save(QString::fromUtf8(disk.c_str())));
    TFormImage f;
    ASSERT_TRUE(f.LoadPicture(dir / "絵.png"));
    EXPECT_EQ(ToQt("絵.png"), f.EditFname()->text());
    EXPECT_EQ(QSize(400, 200), f.PanelImage()->size());

    // With stretch on, the height of the image is kept and the width follows from the picture's
    // shape: 500 * 400 / 200 = 1000. The width of 300 set here has no influence.
    f.Image1()->resize(300, 500);
    QTest::mouseClick(f.CheckStretch(), Qt::LeftButton);
    EXPECT_TRUE(f.Image1()->hasScaledContents());
    EXPECT_EQ(QSize(1000, 500), f.PanelImage()->size());

    f.EditFname()->setText(ToQt("新しい.png"));
    // Button1 renames the picture shown to the name in the box. The viewer must then follow the
    // new name, since the delete below has to find the file under it.
    QTest::mouseClick(f.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(ToQt("名称変更完了 新しい.png"), f.StatusBar()->currentMessage());
    EXPECT_TRUE(pfs::IsFile(dir / "新しい.png"));
    // The name box now names another file: delete still acts on the picture shown.
    kel::WriteBytes(dir / "keep.png", "k");
    f.EditFname()->setText("keep.png");
    QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    EXPECT_EQ(ToQt("削除完了新しい.png"), f.StatusBar()->currentMessage());
    EXPECT_FALSE(pfs::Exists(dir / "新しい.png"));
    EXPECT_EQ("k", kel::ReadBytes(dir / "keep.png"));
    EXPECT_TRUE(f.File().Changed());
}

TEST(SmallForms, VersionDialogAndWaitMessage) {
    TFormVersion* v = EnsureFormVersion();
    // The text reaches the label when the dialog is shown, so it has to be set before show().
    v->VersionText = "Ver 2.01";
    v->show();
    EXPECT_EQ(QString("Ver 2.01"), v->LabelVersion()->text());
    EXPECT_EQ(ToQt("バージョン情報"), v->windowTitle());
    QTest::mouseClick(v->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());

    // The pop-up must be visible as soon as the call returns, without the test running the event
    // loop, because the caller goes straight into its long operation.
    ShowWaitMessage("検索中");
    EXPECT_TRUE(EnsureFormMessage()->isVisible());
    EXPECT_EQ(ToQt("検索中"), EnsureFormMessage()->windowTitle());
    CloseWaitMessage();
    EXPECT_FALSE(EnsureFormMessage()->isVisible());
}

TEST(BrowserHost, LocalPagesShowAndOutsideAddressesGoToTheShell) {
    kel::TempDir dir;
    // This page declares no character set, unlike the second one, and its Japanese text must still
    // come out right. The script element is there to show that its source does not turn up as
    // text.
    kel::WriteBytes(dir / "index.htm",
                    std::string("<html><body><p>目次</p><a href=\"p2.htm\">next</a> "
                                "<a href=\"http://example.com/x\">out</a><script>bad()</script></body></html>"));
    kel::WriteBytes(dir / "p2.htm", "<html><head><meta charset=\"utf-8\"></head><body>\xE4\xBA\x8C</body></html>");
    std::vector<std::string> opened;
    // Replaces the shell's opener with one that records the address, so that no real browser
    // starts.
    SetShellOpener([&](const std::string& a, std::string&) {
        opened.push_back(a);
        return true;
    });
    QWidget w;
    TBrowserHost* host = NewTextBrowserHost(&w);
    std::string err;
    ASSERT_TRUE(host->Navigate(dir / "index.htm", err)) << err;
    auto* tb = qobject_cast<QTextBrowser*>(host->Widget());
    ASSERT_NE(nullptr, tb);
    EXPECT_TRUE(tb->toPlainText().contains(QString::fromUtf16(u"目次")));
    EXPECT_FALSE(tb->toPlainText().contains("bad()"));
    // Emitting the signal stands for a click on the link. The outside address goes to the opener
    // and the host stays on its page, as the unchanged location shows.
    emit tb->anchorClicked(QUrl("http://example.com/x"));
    EXPECT_EQ(std::vector<std::string>({"http://example.com/x"}), opened);
    EXPECT_EQ(dir / "index.htm", host->LocationURL());
    // A relative link is resolved against the folder of the current page.
    emit tb->anchorClicked(QUrl("p2.htm"));
    EXPECT_EQ(dir / "p2.htm", host->LocationURL());
    EXPECT_TRUE(tb->toPlainText().contains(QString::fromUtf16(u"二")));
    EXPECT_FALSE(host->Navigate(dir / "missing.htm", err));
    SetShellOpener(nullptr);
    // With no opener set an outside address cannot be opened, and the caller is told so by false.
    EXPECT_FALSE(OpenOutside("http://example.com/", err));
}

TEST(HTMLHelp, PagesComeFromTheHelpFolder) {
    kel::TempDir dir;
    kel::WriteBytes(dir / "Brannock_Help/index.htm", "<html><body>ヘルプ目次</body></html>");
    kel::WriteBytes(dir / "Brannock_Help/11.htm", "<html><body>十一</body></html>");
    TScriptedDialogs d;
    THTMLHelp help;
    // No file of this name is made: the pages come from the folder derived from it,
    // "Brannock_Help" beside "Brannock.chm".
    help.HelpFile = dir / "Brannock.chm";
    EXPECT_EQ(dir / "Brannock_Help", help.HelpFolder());
    ASSERT_TRUE(help.ShowContents());
    EXPECT_EQ(dir / "Brannock_Help/index.htm", THTMLHelp::Window()->LocationURL());
    ASSERT_TRUE(help.ShowContext(11));
    EXPECT_EQ(dir / "Brannock_Help/11.htm", THTMLHelp::Window()->LocationURL());
    // Topic 12 has no page, and the failure shows a message box. The queued OK answers it, so it
    // does not count as unexpected.
    d.AnswerNext(idOK);
    EXPECT_FALSE(help.ShowContext(12));
    EXPECT_EQ(1u, d.Shown().size());
    EXPECT_TRUE(d.Unexpected().empty());
}

// Stands for a control with an F1 action of its own: installed as its event filter, it returns
// true for the key press, which ends the event before the control or its parents see it.
struct TTakeF1 : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1;
    }
};

// Sets up a help folder and a form for the handler tests. `inPanel` sits in a panel with context
// number 11 and has none itself, so its number must come from the parent; `plain` sits directly on
// the form and has no number on the way up.
class HelpHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        kel::WriteBytes(dir / "Brannock_Help/index.htm", "<html><body>ヘルプ目次</body></html>");
        kel::WriteBytes(dir / "Brannock_Help/11.htm", "<html><body>十一</body></html>");
        kel::WriteBytes(dir / "Brannock_Help/cshelp.txt", "7\tほか\r\n12\tポップアップの説明\r\n");
        SetApplicationHelpFile(dir / "Brannock.chm");
        form.resize(300, 200);
        panel = new QWidget(&form);
        panel->setGeometry(0, 0, 300, 100);
        inPanel = new QLineEdit(panel);
        plain = new QLineEdit(&form);
        plain->move(0, 120);
        SetHelpContext(panel, 11);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The application's help file is a global setting, and the temporary folder it points into
    // goes away with the test.
    void TearDown() override { SetApplicationHelpFile(""); }
    void F1On(QWidget* w) {
        QApplication::setActiveWindow(&form);  // the help window may have taken it
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w, Qt::Key_F1);
    }
    std::string Shown() { return THTMLHelp::Window()->LocationURL(); }
    kel::TempDir dir;
    TScriptedDialogs dialogs;
    QWidget form;
    QWidget* panel;
    QLineEdit* inPanel;
    QLineEdit* plain;
};

TEST_F(HelpHandlerTest, F1OpensTheFocusedControlsTopicAndCommandsReachTheHandler) {
    THTMLHelp help;
    // Constructing the object is not enough. It becomes the application's handler in Loaded(),
    // once the owner has set its properties.
    EXPECT_FALSE(HelpCommand(HELP_FINDER));  // not loaded yet
    help.Loaded();
    ASSERT_TRUE(HelpCommand(HELP_FINDER));
    EXPECT_EQ(dir / "Brannock_Help/index.htm", Shown());
    F1On(inPanel);  // the number is the panel's
    EXPECT_EQ(dir / "Brannock_Help/11.htm", Shown());
    // Brings the help window back to the contents, away from the page of topic 11.
    ASSERT_TRUE(HelpCommand(HELP_CONTENTS));
    // No number up to the window: the page of the window, else the contents.
    kel::WriteBytes(dir / "Brannock_Help/FormTest.htm", "<html><body>この画面</body></html>");
    // The page is named after the window's object name. With the name cleared below there is no
    // such page to look for, and the same key opens the contents.
    form.setObjectName("FormTest");
    F1On(plain);
    EXPECT_EQ(dir / "Brannock_Help/FormTest.htm", Shown());
    form.setObjectName("");
    F1On(plain);
    EXPECT_EQ(dir / "Brannock_Help/index.htm", Shown());
    // The window shows the contents at this point. Had F1 got through to the handler it would show
    // "11.htm", so the unchanged location proves that the key was kept.
    TTakeF1 own;  // a control with F1 of its own keeps it
    inPanel->installEventFilter(&own);
    F1On(inPanel);
    EXPECT_EQ(dir / "Brannock_Help/index.htm", Shown());
    inPanel->removeEventFilter(&own);
    EXPECT_TRUE(dialogs.Shown().empty());

    // A missing topic: the error text in a message box with the program's title.
    SetHelpContext(plain, 99);
    dialogs.AnswerNext(idOK);
    F1On(plain);
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ(0u, dialogs.Shown()[0].find(FromQt(QApplication::applicationName()) + "|"));
    EXPECT_TRUE(dialogs.Unexpected().empty());

    // Another kind of help file is not served.
    help.HelpFile = dir / "Brannock.hlp";
    EXPECT_FALSE(HelpCommand(HELP_CONTEXT, 11));
    help.HelpFile.clear();
}

TEST_F(HelpHandlerTest, APopupWithoutATopicShowsItsTextAtTheRememberedPlace) {
    THTMLHelp help;
    help.Loaded();
    // The position is sent first as a command of its own and kept in the handler; the pop-up
    // command carries none.
    ASSERT_TRUE(HelpCommand(HELP_SETPOPUP_POS, 0, QPoint(120, 80)));
    // Topic 12 has no page but a line in "cshelp.txt", so its text is shown. That line is the
    // second one, so the lookup has to go by the number and pass over the line of 7.
    ASSERT_TRUE(HelpCommand(HELP_CONTEXTPOPUP, 12));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(ToQt("ポップアップの説明"), QToolTip::text());
    QWidget* tip = nullptr;
    // QToolTip does not give access to its window, so it is looked for among the top-level widgets
    // by Qt's internal class name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(nullptr, tip);
    // Qt shifts a tip a little away from the point it is given, so the distance, horizontal plus
    // vertical, has to be below 40 pixels and not zero.
    EXPECT_LT((tip->pos() - QPoint(120, 80)).manhattanLength(), 40);
    QToolTip::hideText();
    ASSERT_TRUE(HelpCommand(HELP_CONTEXTPOPUP, 11));  // a topic opens as a page
    EXPECT_EQ(dir / "Brannock_Help/11.htm", Shown());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(HelpHandlerTest, OnlyAnAutoInstalledLiveHandlerServes) {
    {
        THTMLHelp manual;
        manual.AutoInstall = false;
        // Loaded() without AutoInstall does not make it the application's handler, so commands
        // still find none.
        manual.Loaded();
        EXPECT_FALSE(HelpCommand(HELP_FINDER));
        // Both objects die at the end of the block. The handler must take itself out then, or the
        // command and the F1 after the block would reach a destroyed object.
        THTMLHelp installed;
        installed.Loaded();
        EXPECT_TRUE(HelpCommand(HELP_FINDER));
    }
    EXPECT_FALSE(HelpCommand(HELP_FINDER));  // the handler is gone
    F1On(inPanel);                           // and F1 reaches nothing freed
    EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace

namespace {

TEST(WinCmdWindow, TheWindowLoopHandsCommandsToTheHandler) {
    std::vector<std::string> got;
    TWinCmdWindow w;
    std::string err;
    ASSERT_TRUE(w.Open("Kelvodra Marrowby", [&](const std::string& t) { got.push_back(t); }, err)) << err;
    // The sender is a process of its own, as it would be between two programs. The child ends with
    // _exit, so it does not run the parent's Qt and test clean-up, and tells through its exit code
    // whether the send succeeded.
    const pid_t pid = fork();
    if (pid == 0) {
        std::string e;
        _exit(wincmd::SendCommandText("Kelvodra Marrowby", "11!Tolvane/Guest/住所/ユーザー/1", e) ? 0 : 1);
    }
    // Runs the event loop until the command has arrived or 5 seconds have passed. This comes
    // before waitpid, which would block this thread and keep the notifier from serving the sender.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !got.empty(); }, 5000));
    int status = -1;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(std::vector<std::string>({"11!Tolvane/Guest/住所/ユーザー/1"}), got);
}

}  // namespace
