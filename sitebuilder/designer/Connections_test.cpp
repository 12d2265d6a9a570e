// The entry windows' commands that reach the site management, on the real
// frame and designer: each command opens its window with the right argument
// or leaves its effect on disk; with services that offer nothing, the same
// commands are disabled.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <functional>

#include "shared/gui/FeEntList.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/RelayServices.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/FeHTTP.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeLink.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/model/DirSelect.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeWizard.h"
#include "shared/core/FuConst.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// The entry list, once it is shown modally, chooses `entry` and closes with OK;
// `meanwhile` runs first (the owner's clicks elsewhere while the list is open).
void ChooserAnswers(const char* entry, std::function<void()> meanwhile = nullptr) {
    QTimer::singleShot(0, [entry, meanwhile] {
        if (meanwhile) meanwhile();
        QListWidget* lines = EnsureFormEntryList()->findChild<QListWidget*>("ListEntry");
        for (int i = 0; i < lines->count(); ++i)
            if (lines->item(i)->text().contains(entry)) lines->setCurrentRow(i);
        QTest::keyClick(lines, Qt::Key_Return);
    });
}

class Connections : public TDemoDesigner {
protected:
    void SetUp() override { StartOn({"Order.ent", "Order.ess", "Order.ext", "Inquiry.ent", "Inquiry.ess", "Inquiry.ext"}); }

public:
    // A folder site on the first side with one of its records deleted: its
    // tree changed and not yet written.
    std::string ChangedSite() {
        const std::string site = tmp / "site";
        kel::WriteBytes(site + "/index.html", "<html></html>");
        kel::WriteBytes(site + "/docs/a.html", "<html></html>");
        TSiteTrees* trees = FormMenu()->SiteTrees();
        std::string message;
        EXPECT_TRUE(trees->ScanSite(0, "Local", site, message)) << message;
        const std::string file = userDir + "/Site/Local_0.tre";
        TSiteModel& m = trees->model;
        for (int i = m.Count(0) - 1; i > 0; --i)
            if (std::string(m.Rec(0, i).AcName) == "docs") m.Delete(0, i);
        m.SetChanged(0, true);
        return file;
    }
};

struct TRow {
    const char* what;
    // The command's control in the current entry window or the frame.
    std::function<QObject*(TFormMake*)> control;
    // Prepares the answer, triggers the command and checks its target.
    std::function<void(Connections&, TFormMake*, QObject*)> run;
};

void Press(QObject* c) {
    if (auto* a = qobject_cast<QAction*>(c))
        a->trigger();
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        QTest::mouseClick(b, Qt::LeftButton);
}

QObject* Named(QObject* w, const char* name) { return w->findChild<QObject*>(name); }

// The first Text item of the window's entry shown in the item dialog, which
// is shown; returns the item.
int ItemDialogOnText(TFormMake* w) {
    int item = 1;
    while (item < w->Model().glCount && w->Model().arForm[item][FM_TYPE] != "Text") ++item;
    TFormItem* d = EnsureFormItem();
    d->ShowItem(w, item);
    d->show();
    return item;
}

const std::vector<TRow>& Rows() {
    static const std::vector<TRow> rows = {
        {"開く", [](TFormMake* w) { return Named(w, "BtOpen"); },
         [](Connections&, TFormMake* w, QObject* c) {
             std::string m;
             ASSERT_TRUE(EntryDesignerPort().ReadEntryInWindow("Guest", "Inquiry", false, m)) << m;
             ChooserAnswers("Order");
             Press(c);
             EXPECT_EQ("Order", w->Entry());
         }},
        {"エントリ コピー(&E)", [](TFormMake* w) { return Named(w, "MenuEntryCopy"); }, nullptr},
        {"リンク先の参照(&R)", [](TFormMake*) { return Named(EnsureFormLink(), "BtEntryList"); },
         [](Connections&, TFormMake*, QObject* c) {
             EnsureFormLink()->Setup("", "Guest", 3);
             ChooserAnswers("Order");
             Press(c);
             EXPECT_EQ(QString("Order"), EnsureFormLink()->findChild<QLineEdit*>("EditEntry")->text());
         }},
        {"F1 on an item row", [](TFormMake* w) { return Named(w, "MenuGuide"); },
         [](Connections&, TFormMake* w, QObject*) {
             QTreeView* list = w->ListView();
             list->setCurrentIndex(list->model()->index(1, 0));
             QTest::keyClick(list, Qt::Key_F1);
             TFormHelp* h = EnsureFormHelp();
             EXPECT_TRUE(h->isVisible());
             EXPECT_FALSE(h->Koumoku().empty());
         }},
        {"ガイド(&G) in the list's pop-up", [](TFormMake* w) { return Named(w, "PopGuide"); },
         [](Connections&, TFormMake* w, QObject* c) {
             QTreeView* list = w->ListView();
             list->setCurrentIndex(list->model()->index(1, 0));
             TFormHelp* h = EnsureFormHelp();
             h->hide();
             bool shown = false;
             QTimer::singleShot(0, [h, &shown] {
                 shown = h->isVisible() && h->isModal();
                 h->reject();
             });
             Press(c);
             EXPECT_TRUE(shown);
             EXPECT_EQ(w->Doc().Rows()[1].item, h->curIX);
         }},
        {"属性 in the item dialog", [](TFormMake* w) {
             ItemDialogOnText(w);
             return Named(FindFormItem(), "BtZokusei");
         }, nullptr},
        {"値 on a Text item", [](TFormMake* w) {
             ItemDialogOnText(w);
             return Named(FindFormItem(), "BtValue");
         },
         [](Connections&, TFormMake* w, QObject* c) {
             const int item = ItemDialogOnText(w);
             ASSERT_EQ("Text", w->Model().arForm[item][FM_TYPE]);
             QTimer::singleShot(0, [] {
                 TFormHelp* h = EnsureFormHelp();
                 EXPECT_TRUE(h->isVisible());
                 EXPECT_EQ(FM_VALUE, h->curField);
                 h->findChild<QLineEdit*>("EditInput")->setText(ToQt("初期値"));
                 QTest::mouseClick(h->findChild<QPushButton*>("BtHozon"), Qt::LeftButton);
             });
             Press(c);
             EXPECT_EQ("初期値", w->Model().arForm[item][FM_VALUE]);
             EXPECT_EQ(QString(ToQt("初期値")), FindFormItem()->findChild<QLineEdit*>("EditITValue")->text());
             FindFormItem()->hide();
         }},
        {"ウィザード(&W)", [](TFormMake* w) { return Named(w, "MenuWizard"); },
         [](Connections&, TFormMake*, QObject* c) {
             Press(c);
             TFormWizard* f = EnsureFormWizard();
             EXPECT_TRUE(f->isVisible());
             EXPECT_EQ(0, f->findChild<QTabWidget*>()->currentIndex());
         }},
        {"簡易編集(&K)", [](TFormMake* w) { return Named(w, "BtKanni"); },
         [](Connections&, TFormMake*, QObject* c) {
             Press(c);
             TFormEntry* d = FindFormEntry();
             ASSERT_NE(nullptr, d);
             EXPECT_TRUE(d->isVisible());
             EXPECT_EQ(ToQt("ご注文"), d->findChild<QLineEdit*>("EditTitle")->text());
         }},
        {"簡易編集's apply: entry-editing mode", [](TFormMake* w) { return Named(w, "BtKanni"); },
         [](Connections&, TFormMake*, QObject* c) {
             FormMenu()->SetSiteMode(true);
             Press(c);
             TFormEntry* d = FindFormEntry();
             ASSERT_NE(nullptr, d);
             QAbstractButton* apply = d->findChild<QAbstractButton*>("Button5");
             ASSERT_NE(nullptr, apply);
             apply->click();
             EXPECT_FALSE(FormMenu()->SiteMode());
         }},
        {"エントリをダウンロードします", [](TFormMake*) { return static_cast<QObject*>(FormMenu()->ToolAction("ﾀﾞｳﾝﾛｰﾄﾞ")); },
         [](Connections&, TFormMake*, QObject* c) {
             Press(c);
             EXPECT_TRUE(FormSetupWindow()->isVisible());
             EXPECT_EQ("Order", FormSetupWindow()->Transfer().EditASPEntry);
             EXPECT_EQ(1, FormSetupWindow()->Transfer().Direction);
             
         }},
        {"サイトの上書き保存(&S)", [](TFormMake* w) { return Named(w, "MenuSaveSites"); },
         [](Connections& t, TFormMake*, QObject* c) {
             const std::string file = t.ChangedSite();
             const std::string before = kel::ReadBytes(file);
             Press(c);
             EXPECT_NE(before, kel::ReadBytes(file));
             EXPECT_EQ(std::string::npos, kel::ReadBytes(file).find("a.html"));
         }},
        {"ツールボタン(&N)", [](TFormMake* w) { return Named(w, "MenuTB"); },
         [](Connections&, TFormMake*, QObject* c) {
             QToolBar* bar = FormMenu()->findChild<QToolBar*>("ToolBarMain");
             Press(c);
             EXPECT_FALSE(bar->isVisible());
             Press(c);
             EXPECT_TRUE(bar->isVisible());
         }},
    };
    return rows;
}

TEST_F(Connections, EachCommandReachesItsWindowWithItsArgument) {
    for (const TRow& row : Rows()) {
        SCOPED_TRACE(row.what);
        TFormMake* w = CurrentFormMake();
        ASSERT_NE(nullptr, w);
        QObject* c = row.control(w);
        ASSERT_NE(nullptr, c);
        EXPECT_TRUE(c->property("enabled").toBool());
        if (row.run) row.run(*this, w, c);
    }
}

TEST_F(Connections, WithoutSiteManagementEveryCommandIsDisabled) {
    // Site management gone, the frame's other services kept; outlives the
    // windows the fixture ends.
    static struct : TRelayServices {
        bool Available() const override { return false; }
    } none;
    SetFrameServices(&none);
    ASSERT_NE(nullptr, FormMenu()->ShowEntry("Guest", "Inquiry"));  // made under the bare services
    for (const TRow& row : Rows()) {
        SCOPED_TRACE(row.what);
        QObject* c = row.control(CurrentFormMake());
        ASSERT_NE(nullptr, c);
        EXPECT_FALSE(c->property("enabled").toBool());
    }
}

// "閉じる(&X)" writes the changed site trees and closes the frame.
TEST_F(Connections, CloseSavesTheChangedTreesAndClosesTheFrame) {
    const std::string file = ChangedSite();
    const std::string before = kel::ReadBytes(file);
    QObject* close = Named(CurrentFormMake(), "MenuClose");
    ASSERT_NE(nullptr, close);
    Press(close);
    EXPECT_NE(before, kel::ReadBytes(file));
    EXPECT_EQ(std::string::npos, kel::ReadBytes(file).find("a.html"));
    EXPECT_FALSE(FormMenu()->isVisible());
}

// A command that answers later: started from one entry window, answered
// after another has become current.
struct TLateRow {
    const char* what;
    // Starts the command from `from`, the current window.
    std::function<void(TFormMake* from)> start;
    // The answer, given while another window is current; returns the status
    // the answering window shows.
    std::function<std::string()> answer;
    // True when `w` holds the answer.
    std::function<bool(TFormMake* w)> received;
};

const std::vector<TLateRow>& LateRows() {
    static const std::vector<TLateRow> rows = {
        {"簡易編集(&K)",
         [](TFormMake* from) {
             QTest::mouseClick(from->findChild<QPushButton*>("BtKanni"), Qt::LeftButton);
             TFormEntry* d = FindFormEntry();
             ASSERT_NE(nullptr, d);
             EXPECT_EQ(ToQt("ご注文"), d->findChild<QLineEdit*>("EditTitle")->text());
         },
         [] {
             TFormEntry* d = FindFormEntry();
             d->findChild<QLineEdit*>("EditTitle")->setText(ToQt("注文票"));
             d->findChild<QAbstractButton*>("Button5")->click();
             return d->StatusText();
         },
         [](TFormMake* w) { return w->Model().props.Value(2, "<TITLE>") == "注文票"; }},
        {"ガイド(&G)'s value",
         [](TFormMake* from) {
             QTreeView* list = from->ListView();
             list->setCurrentIndex(list->model()->index(1, 0));
             ASSERT_EQ(std::vector<int>{1}, from->SelectedRows());
             qobject_cast<QAction*>(Named(from, "MenuGuide"))->trigger();
             TFormHelp* h = EnsureFormHelp();
             h->curIX = 1;
             h->curField = FM_VALUE;
             h->findChild<QLineEdit*>("EditInput")->setText(ToQt("案内の値"));
         },
         [] {
             TFormHelp* h = EnsureFormHelp();
             QTest::mouseClick(h->findChild<QPushButton*>("BtSettei"), Qt::LeftButton);
             const std::string status = h->StatusText();
             h->hide();
             return status;
         },
         [](TFormMake* w) { return w->Model().arForm[w->Doc().Rows()[1].item][FM_VALUE] == "案内の値"; }},
    };
    return rows;
}

TEST_F(Connections, AnAnswerGoesToTheWindowThatAskedNotTheCurrentOne) {
    TFormMake* first = CurrentFormMake();
    ASSERT_NE(nullptr, first);
    for (const TLateRow& row : LateRows()) {
        SCOPED_TRACE(row.what);
        for (bool closeIt : {false, true}) {
            SCOPED_TRACE(closeIt ? "asking window closed" : "asking window open");
            TFormMake* from = dynamic_cast<TFormMake*>(FormMenu()->ShowEntry("Guest", "Order"));
            TFormMake* other = dynamic_cast<TFormMake*>(FormMenu()->ShowEntry("Guest", "Inquiry"));
            ASSERT_TRUE(from && other && from != other);
            from->FormActivate();
            row.start(from);
            if (HasFatalFailure()) return;
            other->FormActivate();
            ASSERT_EQ(other, CurrentFormMake());
            EXPECT_EQ("Inquiry", other->Entry());
            const TEntryModel before = other->Model();
            if (closeIt) {
                qobject_cast<QMdiSubWindow*>(from->parentWidget())->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ("エントリ画面が閉じられました", row.answer());
            } else {
                row.answer();
                EXPECT_TRUE(row.received(from));
            }
            EXPECT_TRUE(other->Model() == before);
            EXPECT_FALSE(row.received(other));
            qobject_cast<QMdiSubWindow*>(other->parentWidget())->close();
            if (!closeIt) qobject_cast<QMdiSubWindow*>(from->parentWidget())->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    first->FormActivate();
}

// The frame's menu items that run the current entry window's own command:
// each reaches the window's control (its own effect held back, so no dialog
// opens); a hidden developer item stays hidden; a disabled command leaves
// the window alone and says so.
TEST_F(Connections, FrameMenuItemsRunTheEntryWindowsCommands) {
    struct TCase {
        TWindowCommand command;
        bool enabled;
    };
    const TCase cases[] = {
        {TWindowCommand::Open, true},
        {TWindowCommand::EntryCopy, true},
        {TWindowCommand::User, true},
        {TWindowCommand::PatternToroku, true},
        {TWindowCommand::ModuleToroku, true},
        {TWindowCommand::XMLSetup, true},
        {TWindowCommand::Copy, true},
        {TWindowCommand::Cut, true},
        {TWindowCommand::Paste, false},  // nothing copied
        {TWindowCommand::Type, true},
        {TWindowCommand::Editor, true},
        {TWindowCommand::EraseItems, true},
        {TWindowCommand::ResetLayout, true},
        {TWindowCommand::ResetTable, true},
    };
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    // Every command's control is the window's control of the command's name.
    for (int i = 0; i < kWindowCommands; ++i) {
        const auto command = static_cast<TWindowCommand>(i);
        SCOPED_TRACE(WindowCommandName(command));
        ASSERT_NE(nullptr, w->CommandControl(command));
        EXPECT_EQ(Named(w, WindowCommandName(command)), w->CommandControl(command));
    }
    // A developer item, hidden while the developer items are.
    ASSERT_FALSE(qobject_cast<QAction*>(w->CommandControl(TWindowCommand::PatternToroku))->isVisible());
    for (const TCase& c : cases) {
        const char* name = WindowCommandName(c.command);
        SCOPED_TRACE(name);
        QObject* control = w->CommandControl(c.command);
        const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
        const char* signal = button ? SIGNAL(clicked(bool)) : SIGNAL(triggered(bool));
        QObject::disconnect(control, signal, w, nullptr);
        QSignalSpy ran(control, signal);
        auto* action = qobject_cast<QAction*>(control);
        const bool visible = action ? action->isVisible() : true;
        FormMenu()->SetPanel(3, "");
        auto* item = FormMenu()->menuBar()->findChild<QAction*>(QString("Fm") + name);
        ASSERT_NE(nullptr, item);
        item->trigger();
        EXPECT_EQ(c.enabled ? 1 : 0, ran.count());
        EXPECT_EQ(c.enabled ? "" : std::string("このコマンドは使えません: ") + name, FormMenu()->PanelText(3));
        if (action) {
            EXPECT_EQ(visible, action->isVisible());
        }
    }
    EXPECT_EQ(w->User(), FormMenu()->PanelText(0));

    // The detail list keeps its own effect: the window shows its detail columns.
    FormMenu()->menuBar()->findChild<QAction*>("FmMenuDetail")->trigger();
    EXPECT_TRUE(Child<QAction>(w, "MenuDetail")->isChecked());

    // Without the designer the command reports that there is no window.
    SetEntryDesignerPort(nullptr);
    FormMenu()->menuBar()->findChild<QAction*>("FmMenuCopy")->trigger();
    EXPECT_EQ("エントリ画面がありません", FormMenu()->PanelText(3));
    RegisterEntryDesigner();
}

// The frame's page items turn the current entry window to its item list, its
// layout, or its layout with the property panel; its image items show the
// image chooser modelessly on the frame user's folders.
TEST_F(Connections, FramePageAndImageItemsReachTheEntryWindowAndTheChooser) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    auto* pages = Child<QTabWidget>(w, "PageItemCon");
    auto* property = Child<QAbstractButton>(w, "BtProperty");
    const struct {
        const char* item;
        int page;
        bool property;
    } cases[] = {{"MenuShowPage1", 1, false}, {"MenuShowPage0", 0, false}, {"MenuShowPage2", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(c.item);
        EXPECT_EQ(c.page, pages->currentIndex());
        EXPECT_EQ(c.property, property->isChecked());
    }

    QAction* button = FormMenu()->ToolAction("画像");
    ASSERT_NE(nullptr, button);
    button->setVisible(true);  // the mode table keeps it hidden
    for (QAction* image : {FormMenu()->findChild<QAction*>("MenuImageChooser"), button}) {
        ASSERT_NE(nullptr, image);
        ASSERT_TRUE(image->isEnabled());
        TFormDir* dir = EnsureFormDir();
        dir->hide();
        image->trigger();
        EXPECT_TRUE(dir->isVisible()) << FormMenu()->PanelText(3);
        EXPECT_FALSE(dir->isModal());
        EXPECT_TRUE(dir->Model().imageMode);
        EXPECT_EQ(FormMenu()->UserRoot() + "/Guest/HTML", dir->Model().stdHTML);
        dir->hide();
    }
    SetEntryDesignerPort(nullptr);
    Trigger("MenuImageChooser");
    EXPECT_EQ("画像選択はまだ使えません", FormMenu()->PanelText(3));
    RegisterEntryDesigner();
}

// The tool buttons the mode table keeps hidden still do their work: "XML"
// runs the window's XML settings and "ｱｲﾃﾑ" shows the item tool bar while
// down. "HTML解析(&K)" turns the frame to entry editing before the analysis;
// the settings window's "HTTP(&H)" shows the page fetch window.
TEST_F(Connections, HiddenToolButtonsAndTheHTTPItemReachTheirWindows) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    QObject* xmlSetup = Named(w, "MenuXMLSetup");
    ASSERT_NE(nullptr, xmlSetup);
    QObject::disconnect(xmlSetup, SIGNAL(triggered(bool)), w, nullptr);
    QSignalSpy ran(xmlSetup, SIGNAL(triggered(bool)));
    QAction* xml = FormMenu()->ToolAction("XML");
    xml->setVisible(true);  // the mode table keeps it hidden
    ASSERT_TRUE(xml->isEnabled());
    xml->trigger();
    EXPECT_EQ(1, ran.count()) << FormMenu()->PanelText(3);

    FormMenu()->SetSiteMode(true);
    ASSERT_FALSE(FormMenu()->PartShown("TbItem"));
    QAction* items = FormMenu()->ToolAction("ｱｲﾃﾑ");
    items->setVisible(true);
    ASSERT_TRUE(items->isEnabled());
    items->setChecked(true);
    EXPECT_TRUE(FormMenu()->PartShown("TbItem"));
    items->setChecked(false);
    EXPECT_FALSE(FormMenu()->PartShown("TbItem"));

    Trigger("MenuHTMLKaiseki");
    EXPECT_FALSE(FormMenu()->SiteMode());
    EXPECT_TRUE(EnsureFormKaiseki()->isVisible());
    EnsureFormKaiseki()->hide();

    QAction* http = FormSetupWindow()->findChild<QAction*>("MenuHTTP");
    ASSERT_NE(nullptr, http);
    ASSERT_TRUE(http->isEnabled());
    http->trigger();
    ASSERT_NE(nullptr, FormHTTP());
    EXPECT_TRUE(FormHTTP()->isVisible());
    FormHTTP()->hide();
}

}  // namespace
