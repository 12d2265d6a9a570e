// The item dialog and the small choosers, offscreen, on the front program's
// demo entry Guest/Order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/ItemKinds.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeImage.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeLink.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/PopSelect.h"
#include "sitebuilder/designer/PopUser.h"
#include "sitebuilder/designer/PopZokusei.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

// Inherits root, userDir, tmp, dialogs and the Child and Click helpers. A test binds the item
// dialog with Open, drives widgets by object name, and compares two states: the dialog's own
// fields and the window's model, arForm[item][column]. Whether a control writes to the model at
// once or waits for "BtKanryou" is what several tests pin down.
class ItemWindows : public TDemoDesigner {
protected:
    void SetUp() override {
        // The folder is there, and empty, before the designer starts; the pattern chooser test
        // puts its files into it. The other tests rely on Order being the current window after
        // StartOn.
        pfs::MakeDirs(root + "/Pattern");
        StartOn({"Order.ent", "Order.ess", "Inquiry.ent", "Inquiry.ess"});
    }
    // The item dialog on item `item` of the current window.
    TFormItem* Open(int item) {
        TFormMake* w = CurrentFormMake();
        EXPECT_NE(nullptr, w);
        // The selection comes first because ShowItemDialog takes no item number: the dialog binds
        // to the item selected in the current window. EXPECT is used here since a gtest ASSERT can
        // only leave a function that returns void.
        w->Doc().SelectListForm(item);
        EXPECT_TRUE(EntryDesignerPort().ShowItemDialog());
        TFormItem* d = FindFormItem();
        EXPECT_NE(nullptr, d);
        return d;
    }
    // Runs `step` once the next modal dialog's loop runs.
    static void WhenModal(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
};

// Choosing an option fills the dialog's edit field at once, but the model keeps its old value
// until "BtKanryou". For item 3 the dialog opens at page 1 and hides the tab of page 0.
TEST_F(ItemWindows, KeyOptionGoesIntoTheItemAndItsRowOnCompletion) {
    TFormItem* d = Open(3);
    TFormMake* w = CurrentFormMake();
    EXPECT_EQ(1, Child<QTabWidget>(d, "PageCon")->currentIndex());
    EXPECT_EQ(ToQt("入力文字数"), Child<QLabel>(d, "LabelEditMax")->text());
    EXPECT_FALSE(Child<QTabWidget>(d, "PageCon")->isTabVisible(0));
    Click(d, "RadioOption_2");
    EXPECT_EQ(QString("#AUTO"), Child<QLineEdit>(d, "EditOption")->text());
    EXPECT_EQ("", w->Model().arForm[3][FM_OPTION]);  // not yet applied
    Click(d, "BtKanryou");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ("#AUTO", w->Model().arForm[3][FM_OPTION]);
    // Rows of the list and item numbers are different counts, so the row is looked up with
    // ListRowOf. The column constant serves both the list's model and arForm.
    const int row = w->Doc().ListRowOf(3);
    EXPECT_EQ(QString("#AUTO"), w->ListView()->model()->index(row, FM_OPTION).data().toString());

    // "キャンセル(&E)" applies nothing.
    d = Open(3);
    Click(d, "RadioOption_0");
    Child<QLineEdit>(d, "EditKanren")->setText("%other");
    // setText does not emit textEdited, so a real key press follows to make the change count as
    // typing. Even then Cancel must leave both columns as the first pass left them: "#AUTO" and
    // "%key".
    QTest::keyClick(Child<QLineEdit>(d, "EditKanren"), Qt::Key_A);
    Click(d, "BtCancel");
    EXPECT_EQ("#AUTO", w->Model().arForm[3][FM_OPTION]);
    EXPECT_EQ("%key", w->Model().arForm[3][FM_KANREN]);
}

// Unlike the option of item 3, a Label's target and font styles are written to the model without
// "BtKanryou".
TEST_F(ItemWindows, TargetAndStylesGoStraightIntoTheLabel) {
    TFormMake* w = CurrentFormMake();
    ASSERT_EQ("TalkInfo", w->Model().arForm[2][FM_LINK]);
    TFormItem* d = Open(2);
    EXPECT_EQ(0, Child<QTabWidget>(d, "PageCon")->currentIndex());
    auto* target = Child<QComboBox>(d, "ComboTarget");
    target->setCurrentIndex(3);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it itself. The target joins the link in the same column after a space: "TalkInfo"
    // becomes "TalkInfo _top".
    emit target->activated(3);
    EXPECT_EQ("TalkInfo _top", w->Model().arForm[2][FM_LINK]);
    // Another row selected in the list does not take the dialog's writes.
    w->Doc().SelectListForm(3);
    Click(d, "CheckB2");
    // The dialog stays bound to item 2 although the list now has item 3 selected, so "U" lands in
    // item 2 and item 3 stays empty.
    EXPECT_EQ("U", w->Model().arForm[2][FM_CONT]);
    EXPECT_EQ("", w->Model().arForm[3][FM_CONT]);
    // The frame's underline button through the port.
    EXPECT_TRUE(EntryDesignerPort().ItemFontStyle(0, true));
    // Style 0 is added after "U" yet stands before it: the text follows the order of the check
    // boxes, not the order of the clicks. The port call also ticks CheckB0, so dialog and model
    // agree.
    EXPECT_EQ("B;U", w->Model().arForm[2][FM_CONT]);
    EXPECT_TRUE(Child<QCheckBox>(d, "CheckB0")->isChecked());
}

// The dialog belongs to one window's item. When another window is activated it drops that binding
// and clears its fields, so that later input cannot reach either window.
TEST_F(ItemWindows, AnotherCurrentWindowEmptiesTheDialog) {
    TFormItem* d = Open(4);
    TFormMake* first = CurrentFormMake();
    EXPECT_EQ(QString("%name"), Child<QLineEdit>(d, "EditITValue")->text());
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Inquiry"));
    TFormMake* second = CurrentFormMake();
    ASSERT_NE(first, second);
    second->FormActivate();
    EXPECT_EQ(nullptr, d->Bound());
    EXPECT_EQ(QString(), Child<QLineEdit>(d, "EditITValue")->text());
    // Enter in the value box writes nowhere now.
    Child<QLineEdit>(d, "EditITValue")->setText("x");
    // Return in the value box would normally write the value. With nothing bound, the first window
    // keeps "%name", and the second window's item of the same number must not receive "x" either.
    QTest::keyClick(Child<QLineEdit>(d, "EditITValue"), Qt::Key_Return);
    EXPECT_EQ("%name", first->Model().arForm[4][FM_VALUE]);
    EXPECT_NE("x", second->Model().arForm[4][FM_VALUE]);
}

TEST_F(ItemWindows, ChoicesEditorReplacesTheSelectsOptions) {
    TFormMake* w = CurrentFormMake();
    ASSERT_EQ("Select", w->Model().arForm[5][FM_TYPE]);
    TFormItem* d = Open(5);
    EXPECT_TRUE(Child<QPushButton>(d, "BtSentaku")->isVisible());
    const int before = w->Model().glCount;
    // The step has to be queued before the click on BtSentaku, since that click does not return
    // until the modal editor has ended. The zero timer fires inside the editor's own event loop.
    WhenModal([] {
        TFormSelect* s = EnsureFormSelect();
        s->findChild<QPlainTextEdit*>("MemoMember")->setPlainText(ToQt("りんご\nみかん\n"));
        QTest::mouseClick(s->findChild<QPushButton*>("BtKanryou"), Qt::LeftButton);
    });
    Click(d, "BtSentaku");
    // Two lines give two Option items directly behind the Select at 5, at 6 and 7, and the Text
    // follows at 8. The line break at the end of the memo makes no third, empty option.
    ASSERT_EQ(before + 2, w->Model().glCount);
    EXPECT_EQ("Option", w->Model().arForm[6][FM_TYPE]);
    EXPECT_EQ("りんご", w->Model().arForm[6][FM_VALUE]);
    EXPECT_EQ("みかん", w->Model().arForm[7][FM_VALUE]);
    EXPECT_EQ("Text", w->Model().arForm[8][FM_TYPE]);
    EXPECT_FALSE(d->isVisible());
}

// Only the first file of a drop counts, and its extension decides whether the lines are replaced.
TEST_F(ItemWindows, ChoicesEditorTakesTheFirstDroppedTextFile) {
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp / "a.txt", "赤\r\n青\r\n"));
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp / "b.txt", "x\r\n"));
    ASSERT_TRUE(pfs::WriteFileAtomic(tmp / "c.csv", "y\r\n"));
    TFormSelect* s = EnsureFormSelect();
    s->SetLines({"old"});
    // The .csv comes first, so the drop changes nothing, even though a usable .txt follows it.
    s->DropFiles({tmp / "c.csv", tmp / "a.txt"});
    EXPECT_EQ((std::vector<std::string>{"old"}), s->Lines());
    // a.txt replaces the old line instead of adding to it, b.txt is ignored, and the CR LF line
    // ends do not remain in the lines.
    s->DropFiles({tmp / "a.txt", tmp / "b.txt"});
    EXPECT_EQ((std::vector<std::string>{"赤", "青"}), s->Lines());
    EXPECT_EQ("Drag & Drop ", s->StatusText());
    s->DropFiles({tmp / "gone.txt"});
    // A file that cannot be read shows a message and keeps the lines already there. The / operator
    // binds tighter than +, so the path is joined before the message text is put in front of it.
    EXPECT_EQ("確認|Cannot Read " + tmp / "gone.txt", dialogs.Shown().back());
    EXPECT_EQ((std::vector<std::string>{"赤", "青"}), s->Lines());
}

// The link dialog is one shared instance, so each use must start without leftovers from the one
// before.
TEST_F(ItemWindows, LinkDialogComposesAndKeepsItsTargets) {
    TFormLink* l = EnsureFormLink();
    // The first pass sets a subject and a target, the second neither. The second must return the
    // bare address, and the target list must still have 4 entries, which shows that Setup does not
    // append them again.
    for (int use = 0; use < 2; ++use) {
        l->Setup("mailto:a@b.example", "Guest", 3);
        EXPECT_EQ(4, l->findChild<QComboBox*>("ComboTarget")->count());
        l->findChild<QComboBox*>("ComboTarget")->setCurrentIndex(use == 0 ? 3 : -1);
        l->findChild<QLineEdit*>("EditSubject")->setText(use == 0 ? ToQt("件名") : QString());
        l->accept();
        // The subject is attached as "?Subject=" and the target follows after a space. With both
        // empty neither separator is written.
        EXPECT_EQ(use == 0 ? "mailto:a@b.example?Subject=件名 _top" : "mailto:a@b.example", l->LinkText());
        EXPECT_EQ(-1, l->findChild<QComboBox*>("ComboTarget")->currentIndex());
    }
    // The call link of an output entry.
    l->Setup("x.htm", "Guest", 12);
    l->findChild<QLineEdit*>("EditMainEntry")->setText("Order");
    l->SetCallLink();
    // User and entry are joined with "!", and the 12 given to Setup comes back as the "$12" at the
    // end.
    EXPECT_EQ(QString("/bn/Mordaunt.exe?Parm=Guest!Order&Init=CALL&SYSKEY=$12"),
              l->findChild<QLineEdit*>("EditURL")->text());
    // A page of the user's HTML folder.
    dialogs.PathNext(userDir + "/HTML/a.htm");
    // The path for the file dialog is queued beforehand. The chosen file lies under the user's
    // folder on disk, but the link gets the site path beginning with /Usr/Guest.
    l->BrowseHtml();
    EXPECT_EQ(QString("/Usr/Guest/HTML/a.htm"), l->findChild<QLineEdit*>("EditURL")->text());

    // From the item dialog: the entry page, and the whole entry's target.
    TFormItem* d = Open(2);
    WhenModal([] {
        TFormLink* l = EnsureFormLink();
        // The link of item 2 names an entry, "TalkInfo", so the dialog opens at page 1.
        EXPECT_EQ(1, l->findChild<QTabWidget*>("PageLink")->currentIndex());
        l->findChild<QComboBox*>("ComboTarget")->setCurrentIndex(1);
        l->findChild<QCheckBox*>("CheckWhole")->setChecked(true);
        l->accept();
    });
    Click(d, "BtLink");
    TFormMake* w = CurrentFormMake();
    EXPECT_EQ("TalkInfo _blank", w->Model().arForm[2][FM_LINK]);
    // With CheckWhole ticked the target goes to two places: the item's link column and property
    // (1, 16) of the entry.
    EXPECT_EQ("_blank", w->Model().props.Value(1, 16));
}

TEST_F(ItemWindows, PatternChooserAndTheMenu) {
    ASSERT_TRUE(pfs::WriteFileAtomic(root + "/Pattern/head.ent", "x"));
    ASSERT_TRUE(pfs::WriteFileAtomic(root + "/Pattern/foot.ent", "x"));
    TFormPattern* p = EnsureFormPattern();
    p->DisplayList();
    ASSERT_EQ(2u, p->Lines().size());
    // Nothing clicked: "選択(&C)" cancels; the first line clicked: OK.
    WhenModal([p] { QTest::mouseClick(p->findChild<QPushButton*>("BtSelect"), Qt::LeftButton); });
    EXPECT_EQ(QDialog::Rejected, p->exec());
    WhenModal([p] {
        p->LineClick(0);
        QTest::mouseClick(p->findChild<QPushButton*>("BtSelect"), Qt::LeftButton);
    });
    EXPECT_EQ(QDialog::Accepted, p->exec());
    // "foot" is the first line although head.ent was written first, so the order is not that of
    // creation.
    EXPECT_EQ("foot", p->ChosenName());
    EXPECT_EQ(p->Lines()[0].text, p->StatusText());
    EXPECT_EQ("foot ", p->StatusText().substr(0, 5));
    // The attribute chooser offers the names.
    TFormZokusei* z = EnsureFormZokusei();
    // For 11 the list holds the names of the two pattern files made above; for 5 it holds 26
    // entries that do not depend on them.
    z->SetZokuseiList(11);
    EXPECT_EQ(2, z->Count());
    z->SetZokuseiList(5);
    EXPECT_EQ(26, z->Count());
    // Deleting the line deletes its file.
    ASSERT_TRUE(p->DeleteEntry());
    EXPECT_FALSE(pfs::Exists(root + "/Pattern/foot.ent"));
    EXPECT_TRUE(pfs::Exists(root + "/Pattern/head.ent"));
    // The module chooser makes its folder.
    TFormModule* m = EnsureFormModule();
    m->show();
    EXPECT_TRUE(pfs::IsDir(FormSetupWindow()->Model().GetModuleDir()));
    m->close();
}

// A name with a path in it is refused and leaves the chooser open; a bare name closes it and
// becomes the user everywhere.
TEST_F(ItemWindows, ChangeUserTakesABareNameOnly) {
    TFormMake* w = CurrentFormMake();
    dialogs.AnswerNext(idOK);
    WhenModal([] {
        TFormUser* u = EnsureFormUser();
        u->SetUser("../x");
        u->OkClick();
        EXPECT_TRUE(u->isVisible());
        u->SetUser("Ann");
        u->OkClick();
    });
    // Blocks until the queued step has closed the chooser with "Ann". The checks below then find
    // the name in the window, the setup model, the menu and the registry.
    w->ChangeUserClick();
    EXPECT_EQ("Ann", w->User());
    EXPECT_EQ("Ann", FormSetupWindow()->Model().EditUser);
    EXPECT_EQ("Ann", FormMenu()->User());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    EXPECT_EQ("Ann", r.ReadString("Setting", "fmPopUser.User", ""));
    // Exactly one message box appeared over both attempts, the one answered by the queued OK.
    EXPECT_EQ(1u, dialogs.Shown().size());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// ---- The file and image chooser ----

void MakePictures(const std::string& dir, int count) {
    pfs::MakeDirs(dir);
    for (int i = 0; i < count; ++i) {
        QImage img(64, 48, QImage::Format_RGB32);
        // The hue steps by 12 degrees, so up to 30 pictures differ in colour. Numbering the names
        // from 100 keeps them at three digits, so p100 to p129 sort by name in the order they were
        // made.
        img.fill(QColor::fromHsv(i * 12 % 360, 200, 220));
        // A failing ASSERT here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(img.save(ToQt(dir + "/p" + std::to_string(100 + i) + ".jpg")));
    }
}

TEST_F(ItemWindows, ImageValueFromTheChoosersDoubleClick) {
    MakePictures(userDir + "/Images", 3);
    // Two extra files that hold no picture. The second cell must still be p101.jpg: with names in
    // order, a cell for notes.bmp would push p100.jpg into that place.
    ASSERT_TRUE(pfs::WriteFileAtomic(userDir + "/Images/notes.bmp", "x"));
    ASSERT_TRUE(pfs::WriteFileAtomic(userDir + "/Images/p101.png", "x"));
    TFormMake* w = CurrentFormMake();
    // An Image item to choose for.
    std::string message;
    ASSERT_TRUE(EntryDesignerPort().InsertItem("Image", message)) << message;
    // The insert leaves the new item selected, so SpPos gives its number.
    const int item = w->Doc().SpPos();
    ASSERT_EQ("Image", w->Model().arForm[item][FM_TYPE]);
    TFormItem* d = Open(item);
    EXPECT_EQ(10, Child<QTabWidget>(d, "PageCon")->currentIndex());
    bool sawGrid = false;
    // Runs inside the modal chooser and looks again every 10 ms until the grid is built, then
    // double-clicks the second picture, which ends the chooser. It is a std::function because it
    // has to name itself, and it is captured by reference, so it must outlive the dialog's loop.
    std::function<void()> pick = [&] {
        TFormDir* dir = EnsureFormDir();
        if (dir->Building() || dir->Thumbs().size() < 3) {
            QTimer::singleShot(10, pick);
            return;
        }
        sawGrid = true;
        EXPECT_EQ(userDir + "/Images", dir->Model().folder);
        QTest::mouseDClick(dir->Thumbs()[1], Qt::LeftButton);
    };
    QTimer::singleShot(0, pick);
    QTimer guard;
    guard.setSingleShot(true);
    // If the pictures do not appear within 20 seconds the chooser is cancelled, so the test fails
    // at sawGrid instead of hanging in Click. The timer is a local and goes away with the test.
    QObject::connect(&guard, &QTimer::timeout, [] { EnsureFormDir()->reject(); });
    guard.start(20000);
    Click(d, "BtValue");
    EXPECT_TRUE(sawGrid);
    // The item gets the bare file name without the folder. Afterwards callerMode is back at -1, no
    // longer set for this caller.
    EXPECT_EQ(QString("p101.jpg"), Child<QLineEdit>(d, "EditITValue")->text());
    EXPECT_EQ(-1, EnsureFormDir()->Model().callerMode);
}

// Building the grid handles events between pictures, so a close or a second ShowImage can arrive
// in the middle of it. Both must be turned away until the build has ended.
TEST_F(ItemWindows, TheGridKeepsTheWindowAliveAndCannotBeClosedMeanwhile) {
    const std::string dir = tmp / "pics";
    MakePictures(dir, 30);
    TFormDir* d = EnsureFormDir();
    d->Model().modal = false;
    d->SetMode(true);
    d->SetFolder(dir);
    d->show();
    QCoreApplication::processEvents();
    int ticks = 0, refused = 0;
    QTimer t;
    // No event loop runs in this test itself, so ticks above 0 can come only from events handled
    // within ShowImage. Each tick during the build tries to close the window and counts a refusal
    // if it is still visible.
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++ticks;
        if (d->Building() && d->isVisible()) {
            d->close();
            if (d->isVisible()) ++refused;
            d->ShowImage();  // no second build inside the first
        }
    });
    t.start(0);
    d->Invalidate();
    d->ShowImage();
    t.stop();
    // 30 and not more: the nested ShowImage calls added no cells of their own.
    EXPECT_EQ(30u, d->Thumbs().size());
    EXPECT_GT(ticks, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ("画像表示完了", d->StatusText());
    // Two columns: the third picture starts the second row.
    const int cell = d->Thumbs()[0]->width();
    EXPECT_EQ(0, d->Thumbs()[2]->x());
    // A cell is as high as it is wide plus the caption height, so the second row starts at that
    // offset. Index 2 at x 0 confirms the two columns.
    EXPECT_EQ(cell + d->Model().capHeight, d->Thumbs()[2]->y());
    // The grid is built; it may close now.
    d->close();
    EXPECT_FALSE(d->isVisible());
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    // After the close the registry holds the folder that was shown.
    EXPECT_EQ(dir, r.ReadString("Setting", "fmDirect.DirList", ""));
}

}  // namespace

namespace {

TEST_F(ItemWindows, TheFolderTreeOpensDownToTheFolderShown) {
    const std::string dir = tmp / "a/b/pics";
    MakePictures(dir, 1);
    TFormDir* d = EnsureFormDir();
    d->Model().modal = false;
    d->SetFolder(dir);
    d->show();
    auto* tree = d->findChild<QTreeView*>("DirListBox");
    ASSERT_NE(nullptr, tree);
    // The cast is unchecked: it holds as long as the tree sits directly on a QFileSystemModel,
    // with no proxy model between them.
    auto* model = static_cast<QFileSystemModel*>(tree->model());
    const QModelIndex shown = model->index(ToQt(dir));
    // The tree reads its folders in the background: wait, bounded, until
    // every parent of the folder is open.
    const auto open = [&] {
        // Walks from the parent up to the top level. The folder itself need not be expanded, only
        // be the current one.
        for (QModelIndex p = shown.parent(); p.isValid(); p = p.parent())
            if (!tree->isExpanded(p)) return false;
        return true;
    };
    // Handles events while waiting and returns as soon as the condition holds; 10 seconds is just
    // the upper limit.
    EXPECT_TRUE(QTest::qWaitFor(open, 10000));
    EXPECT_EQ(shown, tree->currentIndex());
    d->close();
}

}  // namespace

namespace {

TEST_F(ItemWindows, ChooserKeysViewerAndResizedGrid) {
    const std::string dir = tmp / "pics";
    MakePictures(dir, 4);
    TFormDir* d = EnsureFormDir();
    d->Model().modal = false;
    d->SetMode(true);
    d->SetFolder(dir);
    d->resize(500, 400);
    d->show();
    auto* pages = Child<QTabWidget>(d, "PageDir");
    // F6 in the mask box shows the System page, whose spins set the grid's
    // margin; F6 again hides it.
    QTest::keyClick(Child<QLineEdit>(d, "FileEdit"), Qt::Key_F6);
    EXPECT_TRUE(pages->isTabVisible(2));
    // The spin box writes to the model at once, with no button to confirm.
    Child<QSpinBox>(d, "SpMargin")->setValue(6);
    EXPECT_EQ(6, d->Model().margin);
    QTest::keyClick(Child<QLineEdit>(d, "FileEdit"), Qt::Key_F6);
    EXPECT_FALSE(pages->isTabVisible(2));

    // A wider window builds the grid again with wider cells.
    d->Invalidate();
    d->ShowImage();
    ASSERT_EQ(4u, d->Thumbs().size());
    const int cell = d->Thumbs()[0]->width();
    d->resize(900, 400);
    // The resize rebuilds the grid later, from the event loop, so the test waits. The count is
    // tested before the width because the list may be short during the rebuild, and && then keeps
    // index 0 from being read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d->Thumbs().size() == 4 && d->Thumbs()[0]->width() > cell; }, 10000));

    // A double click in the file list shows the picture in the viewer.
    auto* list = Child<QListWidget>(d, "FileList");
    pages->setCurrentWidget(list);
    list->setCurrentRow(1);
    // The handler is called directly with row 1 current. It fills chosenName and chosenPath, which
    // is the folder, "/" and the name, and opens the viewer on that picture.
    d->ListDoubleClick();
    TFormImage* viewer = EnsureFormImage();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(ToQt(d->Model().chosenName), viewer->EditFname()->text());
    EXPECT_EQ(dir + "/" + d->Model().chosenName, d->Model().chosenPath);
    EXPECT_EQ("OK " + d->Model().chosenPath, d->StatusText());
    viewer->close();

    // Esc in the folder tree ends with Cancel, Enter with OK.
    auto* tree = Child<QTreeView>(d, "DirListBox");
    // Either key hides the chooser, so each round shows it again first. Only the result code tells
    // the two keys apart.
    for (const auto& [key, result] : {std::pair{Qt::Key_Escape, QDialog::Rejected}, {Qt::Key_Return, QDialog::Accepted}}) {
        d->show();
        QTest::keyClick(tree, key);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(result, d->result());
    }
}

}  // namespace

namespace {

// The spin box changes only the dialog's copy and the file buttons, while a click on a file button
// applies to the window at once.
TEST_F(ItemWindows, FileSpinMirrorsTheFileButtonsUntilApplied) {
    TFormMake* w = CurrentFormMake();
    const std::string before = w->Model().arForm[3][FM_FILE];
    TFormItem* d = Open(3);
    auto* spin = Child<QSpinBox>(d, "SpFileNo");
    spin->setValue(2);
    EXPECT_EQ("2", d->Model().f.column[FM_FILE]);
    EXPECT_TRUE(Child<QAbstractButton>(d, "BtFile2")->isChecked());
    EXPECT_EQ(before, w->Model().arForm[3][FM_FILE]);  // a mirror: not applied by itself
    // A button applies at once; two make a list the spin has no number for.
    Click(d, "BtFile3");
    // The 2 set by the spin box was still pending; the click on button 3 adds to it and applies
    // both as "2;3". A list has no single number, so the spin box falls back to 0.
    EXPECT_EQ("2;3", w->Model().arForm[3][FM_FILE]);
    EXPECT_EQ(0, spin->value());
    EXPECT_EQ("2;3", d->Model().f.column[FM_FILE]);
}

// The check boxes sit in the item dialog but are inputs of the bound window's layout; a click lays
// the window out again.
TEST_F(ItemWindows, LayoutReadsTheStretchAndAlignChecks) {
    TFormMake* w = CurrentFormMake();
    std::string message;
    ASSERT_TRUE(EntryDesignerPort().InsertItem("Image", message)) << message;
    TFormItem* d = Open(w->Doc().SpPos());
    EXPECT_FALSE(w->LayoutTab()->Layout().In().checkStretch);
    Click(d, "CheckStretch");
    // The window is laid out again with its pictures stretched.
    EXPECT_TRUE(w->LayoutTab()->Layout().In().checkStretch);
    // With no image control in the result this loop would check nothing, hence the Image item
    // inserted above.
    for (const TLayoutControl& c : w->LayoutTab()->Layout().Result().controls)
        if (c.kind == kKindImage) {
            EXPECT_TRUE(c.stretch);
        }
    d->findChild<QCheckBox*>("CheckSeiretsu")->click();
    EXPECT_TRUE(w->LayoutTab()->Layout().In().checkSeiretsu);
}

TEST_F(ItemWindows, RadioGroupSpinGoesIntoColumn6) {
    std::string message;
    ASSERT_TRUE(EntryDesignerPort().InsertItem("Radio", message)) << message;
    TFormItem* d = Open(CurrentFormMake()->Doc().SpPos());
    Child<QSpinBox>(d, "SpGroupNo")->setValue(7);
    EXPECT_EQ(QString("7"), Child<QLineEdit>(d, "EditMax")->text());
    // The same column means different things by item type: the group number for a Radio, but a
    // style list such as "B;U" for a Label.
    EXPECT_EQ("7", d->Model().f.column[FM_CONT]);
}

// While the item dialog is shown, the pop-up insert takes the kind of the dialog's item and not
// the one chosen in the kind list.
TEST_F(ItemWindows, PopUpInsertTakesTheDialogsKind) {
    TFormMake* w = CurrentFormMake();
    Open(2);  // a Label
    auto* kinds = Child<QComboBox>(w, "ComboItem");
    // The kind list shows another kind than the dialog's.
    kinds->setCurrentIndex(kinds->count() - 1);
    std::string listKind;
    GetTypeFromName(FromQt(kinds->currentText()), listKind);
    // If the last kind in the list were Label too, the two counts below could not tell which
    // source was used.
    ASSERT_NE("Label", listKind);
    const auto count = [w](const std::string& kind) {
        int n = 0;
        // Items are numbered from 1 to glCount inclusive. The comparison adds 1 for each match.
        for (int i = 1; i <= w->Model().glCount; ++i) n += w->Model().arForm[static_cast<std::size_t>(i)][FM_TYPE] == kind;
        return n;
    };
    const int labels = count("Label"), others = count(listKind);
    QAction* add = w->findChild<QAction*>("PopInsert");
    ASSERT_NE(nullptr, add);
    add->trigger();
    EXPECT_EQ(labels + 1, count("Label"));
    EXPECT_EQ(others, count(listKind));
}

// The kind list decides "追加(&I)" and "タイプ変更" always, and the pop-up
// "追加" once the item dialog is hidden again.
TEST_F(ItemWindows, TheKindListDecidesOnceTheDialogIsHidden) {
    TFormMake* w = CurrentFormMake();
    TFormItem* d = Open(2);  // a Label
    auto* kinds = Child<QComboBox>(w, "ComboItem");
    const auto choose = [kinds](const std::string& kind) {
        int code = 0;
        std::string display;
        // The combo box shows display names, so the kind is translated before the search. These
        // ASSERTs leave only the lambda, not the test.
        ASSERT_TRUE(GetTypeName(kind, code, display));
        const int index = kinds->findText(ToQt(display));
        ASSERT_GE(index, 0) << kind;
        kinds->setCurrentIndex(index);
    };
    choose("Check");
    const auto count = [w](const std::string& kind) {
        int n = 0;
        for (int i = 1; i <= w->Model().glCount; ++i) n += w->Model().arForm[static_cast<std::size_t>(i)][FM_TYPE] == kind;
        return n;
    };
    const int labels = count("Label"), checks = count("Check");
    Click(w, "BtInsert");  // the dialog is shown: the button still takes the list's kind
    EXPECT_EQ(checks + 1, count("Check"));
    d->hide();
    w->findChild<QAction*>("PopInsert")->trigger();
    // One Check came from the button while the dialog was shown and one from the pop-up after it
    // was hidden, hence + 2. Labels stay as counted before.
    EXPECT_EQ(checks + 2, count("Check"));
    EXPECT_EQ(labels, count("Label"));

    // タイプ変更 on the Label's row makes it a Text.
    choose("Text");
    auto* list = Child<QTreeView>(w, "LView");
    int row = -1;
    // Searches for the list row that shows item 2, since a row index is not an item number, and
    // stops at the first match. PopType then works on the selected row.
    for (int r = 0; r < static_cast<int>(w->Doc().Rows().size()) && row < 0; ++r)
        if (w->Doc().Rows()[static_cast<std::size_t>(r)].item == 2) row = r;
    ASSERT_GE(row, 0);
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->findChild<QAction*>("PopType")->trigger();
    EXPECT_EQ("Text", w->Model().arForm[2][FM_TYPE]);
    EXPECT_EQ("タイプ変更 1 件", w->StatusText());
}

TEST_F(ItemWindows, TheHiddenNextNumbersFollowTheBoundWindowsLayout) {
    TFormItem* d = Open(3);
    const TLayoutResult& r = CurrentFormMake()->LayoutTab()->Layout().Result();
    ASSERT_GE(r.lastSlot[kKindText], 0);  // Order lays out text boxes
    // The next number of a kind is its last used slot plus 1. The check above makes sure text
    // boxes give at least 1, so the 0 after Initial() is a real change.
    for (int k = 0; k < kKindCodes; ++k) EXPECT_EQ(r.lastSlot[static_cast<std::size_t>(k)] + 1, d->NextNumber(k)) << k;
    d->Initial();  // no window bound any more
    EXPECT_EQ(0, d->NextNumber(kKindText));
}

}  // namespace
