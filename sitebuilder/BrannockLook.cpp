// BrannockLook: starts the site builder as the program does (from its own
// folder, so installed in <root>/Home it works on that root), opens the
// settings window beside the frame, the current entry window with its
// property panel shown, then the site list window (its first site selected),
// the site definition dialog for that site and the entry list of the current
// user, and saves a picture of each into the folder given as the first
// argument ("Brannock.png", "FormSetup.png", "FormMake.png",
// "FormSiteName.png", "FormAlias.png", "FormEntryList.png"), the frame with
// its trees (the user site "USER" on the first side, the user folder scanned
// as a folder site on the second, the first site's material list beside
// them: "BrannockTrees.png"), the material kinds
// window and the model list ("FormExtent.png", "FormModel.png"), the site
// wizard on its first page ("FormWizard.png") and the entry
// window's layout tab ("FormMakeLayout.png", and "FormMakeMouse.png" after
// the mouse moved a Text into another cell and sized the Memo larger) and the table dialog on its
// first cell ("FormDesign.png") and on the whole table's page ("FormDesignTable.png"), the item dialog on the entry's second item
// and, with all tabs, on its Select ("FormItem.png", "FormItemAll.png"), the
// link, choices, pattern, attribute and user dialogs ("FormLink.png",
// "FormSelect.png", "FormPattern.png", "FormZokusei.png", "FormUser.png"),
// the image chooser's grid on the user's Images folder, where a few sample
// pictures are made when it holds none ("FormDir.png"), the frame's image
// page with the thumbnail grid of a fixture folder of pictures drawn here
// ("BrannockImages.png"; one file is no picture, one a ".bmp" that is listed
// but not shown), one of its pictures as an image member shows it
// ("BrannockImage1.png"), the material editor on the link site's first
// member ("FormSozai.png"), the keyword search window ("FormKensaku.png"),
// the quick-edit dialog on its input page ("FormEntry.png"), the entry
// window beside the help window of F1 on an item row and the quick-edit
// dialog of its "簡易編集(&K)" ("BrannockJoin.png"), and the HTML
// form importer beside the entry it made from a sample page
// ("FormKaiseki.png"), then ends.
// Further arguments are the site builder's own command line (a user and an
// entry).
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/ItemKinds.h"
#include <QTreeWidget>

#include "shared/gui/FeEntList.h"
#include "sitebuilder/checker/form/SiteChecker.h"
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QPainter>

#include "shared/gui/QtText.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/FeKensaku.h"
#include "sitebuilder/frame/FeHelp.h"
#include "sitebuilder/frame/FeSiteCommands.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeLink.h"
#include "sitebuilder/designer/PopPattern.h"
#include "sitebuilder/designer/PopSelect.h"
#include "sitebuilder/designer/PopUser.h"
#include "sitebuilder/designer/PopZokusei.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/frame/EntryChooser.h"
#include "sitebuilder/frame/FeAlias.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeImages.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/PopSozai.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// A fixture folder of pictures: landscapes and portraits of a few colours,
// a file that is no picture and a ".bmp".
std::string DrawPictures(const std::string& folder) {
    pfs::MakeDirs(folder);
    struct Pic {
        const char* name;
        int w, h, hue;
    } pics[] = {{"夕焼け.jpg", 320, 200, 20},  {"海.png", 300, 200, 200},   {"森.jpg", 200, 300, 110},
                {"花.gif", 240, 240, 320},     {"砂丘.jpg", 320, 180, 45},  {"夜景.png", 320, 240, 250},
                {"雪山.jpg", 240, 320, 190},   {"空.png", 320, 200, 210},   {"紅葉.jpg", 300, 220, 10},
                {"湖.png", 280, 200, 170},     {"bitmap.bmp", 100, 100, 0}};
    for (const Pic& p : pics) {
        QImage img(p.w, p.h, QImage::Format_RGB32);
        QPainter painter(&img);
        QLinearGradient sky(0, 0, 0, p.h);
        sky.setColorAt(0, QColor::fromHsv(p.hue, 120, 250));
        sky.setColorAt(1, QColor::fromHsv((p.hue + 30) % 360, 220, 120));
        painter.fillRect(img.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((p.hue + 180) % 360, 200, 90));
        const QPoint hills[] = {{0, p.h}, {0, p.h * 2 / 3}, {p.w / 3, p.h / 2}, {p.w * 2 / 3, p.h * 3 / 4},
                                {p.w, p.h / 2}, {p.w, p.h}};
        painter.drawPolygon(hills, 6);
        painter.setBrush(QColor(255, 240, 180));
        painter.drawEllipse(QPoint(p.w * 3 / 4, p.h / 4), p.h / 10, p.h / 10);
        painter.end();
        std::string disk;
        pfs::ToDisk(folder + "/" + p.name, disk);
        img.save(QString::fromUtf8(disk.c_str()));
    }
    pfs::WriteFileAtomic(folder + "/壊れた.jpg", "no picture");
    return folder;
}

void Save(QWidget* w, const QString& file, int& rc) {
    QCoreApplication::processEvents();
    if (!w->grab().save(file)) {
        std::fprintf(stderr, "BrannockLook: cannot save %s\n", qPrintable(file));
        rc = 1;
    }
}

// Pictures of several windows in one, left to right, 8 pixels apart on white.
QImage SideBySide(std::initializer_list<QPixmap> parts) {
    int width = 0, height = 0;
    for (const QPixmap& p : parts) {
        width += p.width() + 8;
        height = std::max(height, p.height());
    }
    QImage all(width - 8, height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int x = 0;
    for (const QPixmap& p : parts) {
        painter.drawPixmap(x, 0, p);
        x += p.width() + 8;
    }
    return all;
}

// The quick-edit dialog on the current entry, its input page with the first
// row shown.
void QuickEdit(const QString& out, int& rc) {
    std::string message;
    TFormMake* w = CurrentFormMake();
    if (!w || !EntryDesignerPort().ShowQuickEdit(w->User(), w->Entry(), message)) {
        std::fprintf(stderr, "BrannockLook: no quick-edit dialog\n");
        rc = 1;
        return;
    }
    TFormEntry* d = FindFormEntry();
    d->resize(820, 600);
    d->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    auto* list = d->findChild<QTreeWidget*>("LvInput");
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    Save(d, out + "/FormEntry.png", rc);
    d->hide();
}

// The entry window beside the help window that F1 on its second item row
// opens and the quick-edit dialog of its "簡易編集(&K)", as a person meets
// them ("BrannockJoin.png").
void JoinLook(TFormMake* w, const QString& out, int& rc) {
    QWidget* make = w->parentWidget() ? w->parentWidget() : w;
    if (auto* pages = w->findChild<QTabWidget*>("PageItemCon")) pages->setCurrentIndex(0);
    QTreeView* list = w->ListView();
    list->setCurrentIndex(list->model()->index(1, 0));
    list->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &f1);
    w->findChild<QPushButton*>("BtKanni")->click();
    TFormHelp* h = EnsureFormHelp();
    TFormEntry* d = FindFormEntry();
    if (!h->isVisible() || !d || !d->isVisible()) {
        std::fprintf(stderr, "BrannockLook: F1 or 簡易編集 opened nothing\n");
        rc = 1;
        return;
    }
    d->resize(820, 600);
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    if (!SideBySide({make->grab(), h->grab(), d->grab()}).save(out + "/BrannockJoin.png")) rc = 1;
    h->hide();
    d->hide();
}

// A few sample pictures for the image chooser.
void SamplePictures(const std::string& dir) {
    pfs::MakeDirs(dir);
    std::vector<pfs::DirEntry> entries;
    pfs::ListDir(dir, entries);
    if (!entries.empty()) return;
    for (int i = 0; i < 7; ++i) {
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 50 % 360, 120, 240));
        QPainter p(&img);
        p.setBrush(QColor::fromHsv(i * 50 % 360, 220, 160));
        p.drawEllipse(20 + i * 8, 20, 80, 80);
        p.end();
        img.save(ToQt(dir + "/sample" + std::to_string(i + 1) + (i % 2 ? ".png" : ".jpg")));
    }
}

// The designer's dialogs on the current entry window.
// A press, moves and a release sent to `c` as a person's mouse would make
// them: from `from` inside it to `to` (both in its space at the press).
void MouseDrag(QWidget* c, QPoint from, QPoint to) {
    const QPoint a = c->mapToGlobal(from), b = c->mapToGlobal(to);
    auto send = [c](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(c->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(c, &e);
    };
    send(QEvent::MouseButtonPress, a, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, a + (b - a) * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::NoButton);
}

// The layout after the mouse moved the Text %name (item 4) into the fourth
// cell and made the Memo %note (item 9) larger from its corner.
void MouseLook(TFormMake* w, const QString& out, int& rc) {
    TLayoutTab* tab = w->LayoutTab();
    auto control = [tab](int item) -> QWidget* {
        for (QWidget* c : tab->View()->ControlWidgets())
            if (c->property(kPropItem).toInt() == item) return c;
        return nullptr;
    };
    // The re-layout that TimerLayout runs after each gesture.
    auto settle = [tab] {
        for (int i = 0; i < 100 && (i == 0 || tab->TimerLayout()->isActive()); ++i) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
    };
    QWidget* cell = tab->View()->PanelBase()->findChild<QWidget*>("Group7");
    if (QWidget* text = control(4); text && cell)
        MouseDrag(text, QPoint(5, 5), text->mapFrom(tab->View()->PanelBase(), cell->geometry().topLeft() + QPoint(15, 30)));
    settle();
    if (QWidget* memo = control(9)) {
        const QPoint corner(memo->width() - 5, memo->height() - 5);
        MouseDrag(memo, corner, corner + QPoint(70, 40));
    }
    settle();
    Save(w, out + "/FormMakeMouse.png", rc);
}

void Designer(TFormMake* w, const QString& out, int& rc) {
    w->Doc().SelectListForm(2);
    EntryDesignerPort().ShowItemDialog();
    TFormItem* item = FindFormItem();
    item->move(40, 40);
    Save(item, out + "/FormItem.png", rc);
    for (int i = 1; i <= w->Doc().Model().glCount; ++i) {
        if (w->Doc().Model().arForm[static_cast<std::size_t>(i)][FM_TYPE] != "Select") continue;
        w->Doc().SelectListForm(i);
        EntryDesignerPort().ShowItemDialog();
        break;
    }
    if (auto* all = item->findChild<QAbstractButton*>("BtAll")) all->setChecked(true);
    Save(item, out + "/FormItemAll.png", rc);
    item->close();

    TFormLink* link = EnsureFormLink();
    link->Setup("mailto:info@example.com?Subject=注文 _blank", w->User(), 2);
    link->show();
    Save(link, out + "/FormLink.png", rc);
    link->hide();
    TFormSelect* select = EnsureFormSelect();
    select->SetLines({"りんご", "みかん", "ぶどう"});
    select->show();
    Save(select, out + "/FormSelect.png", rc);
    select->hide();
    TFormPattern* pattern = EnsureFormPattern();
    pattern->DisplayList();
    if (pattern->Lines().empty() && FormSetupWindow()) {
        // The entry registered as a pattern, as "パターン登録" does.
        std::string message;
        w->Doc().PatternToroku(FormSetupWindow()->Model().GetPatternDir(), message);
        pattern->DisplayList();
    }
    pattern->LineClick(0);
    pattern->show();
    Save(pattern, out + "/FormPattern.png", rc);
    pattern->hide();
    TFormZokusei* zokusei = EnsureFormZokusei();
    zokusei->SetZokuseiList(2);
    zokusei->show();
    Save(zokusei, out + "/FormZokusei.png", rc);
    zokusei->hide();
    TFormUser* user = EnsureFormUser();
    user->SetUser(w->User());
    user->show();
    Save(user, out + "/FormUser.png", rc);
    user->hide();

    const std::string images = UserImageDir(w->User());
    SamplePictures(images);
    TFormDir* dir = EnsureFormDir();
    dir->Model().modal = false;
    dir->SetMode(true);
    dir->SetFolder(images);
    dir->resize(760, 460);
    dir->show();
    QCoreApplication::processEvents();
    dir->Invalidate();
    dir->ShowImage();
    // The folder tree reads its folders in the background.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Save(dir, out + "/FormDir.png", rc);
    dir->close();
}

}  // namespace

// The HTML form importer beside the entry it made from a sample page, in a
// new entry window of its own ("FormKaiseki.png").
void Importer(TFormMenu* menu, const std::string& outDir, const QString& out, int& rc) {
    const std::string page =
        "<html><head><title>資料請求</title></head><body bgcolor=\"#FFFFF0\"><form action=send>"
        "<table border=1 cellpadding=4><tr><th colspan=2>資料請求</th></tr>"
        "<tr><td>お名前</td><td><input name=name size=24></td></tr>"
        "<tr><td>メール</td><td><input name=mail size=30></td></tr>"
        "<tr><td>ご用件</td><td><input type=radio name=kind value=1 checked>資料"
        "<input type=radio name=kind value=2>見積</td></tr>"
        "<tr><td>地域</td><td><select name=area><option>東日本<option>西日本</select></td></tr>"
        "<tr><td>ご意見</td><td><textarea name=note rows=3 cols=30></textarea></td></tr>"
        "<tr><td colspan=2 align=center><input type=submit value=\"送信\"></td></tr></table></form></body></html>";
    const std::string file = outDir + "/KaisekiSample.htm";
    if (!pfs::WriteFileAtomic(file, page)) {
        rc = 1;
        return;
    }
    menu->ShowEntry(FormSetupWindow() ? FormSetupWindow()->Model().EditUser : std::string("Guest"), "");
    TFormMake* w = CurrentFormMake();
    if (!w) {
        rc = 1;
        return;
    }
    TFormKaiseki* k = EnsureFormKaiseki();
    k->OpenOn(w);
    k->findChild<QLineEdit*>("EditTarget")->setText(ToQt(file));
    k->findChild<QLineEdit*>("EditEntry")->setText("Shiryou");
    k->StartKaiseki();
    QWidget* make = w->parentWidget() ? w->parentWidget() : w;
    make->resize(720, 460);
    if (auto* pages = w->findChild<QTabWidget*>("PageItemCon")) pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    w->LayoutTab()->Designlayout();
    QCoreApplication::processEvents();
    if (!SideBySide({k->grab(), make->grab()}).save(out + "/FormKaiseki.png")) rc = 1;
}

// The help window on the main screen's document at a heading, and on the
// guide of the entry window's first item.
void HelpLook(const QString& out, int& rc) {
    TFormHelp* h = EnsureFormHelp();
    h->move(80, 60);
    h->resize(560, 600);
    h->SetupVisible(false, false);
    h->SetGamenPage(0, "メイン画面", "エントリ画面");
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    if (!h->grab().save(out + "/FormHelp.png")) rc = 1;
    const TEntryModel* m = EntryDesignerPort().CurrentModel();
    if (m && m->glCount > 0) {
        int code = 0;
        std::string display;
        GetTypeName(m->arForm[1][FM_TYPE], code, display);
        h->hide();
        h->curIX = 1;
        h->curField = 3;
        h->SetupVisible(true, true);
        h->ShowGuide(6, display);
        h->show();
        QCoreApplication::processEvents();
        if (!h->grab().save(out + "/FormHelpGuide.png")) rc = 1;
    }
    h->hide();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: BrannockLook <picture folder> [user entry]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string a;
        pfs::FromDisk(argv[i], a);
        args.push_back(a);
    }
    RegisterEntryDesigner();
    RegisterSiteChecker();
    TFormMenu* menu = StartBrannock(pfs::ProgramDir(), args);
    menu->move(10, 10);
    TFormSetup* setup = FormSetupWindow();
    setup->move(menu->x() + menu->width() + 10, 10);
    setup->ShowSystemTab();
    QWidget* make = nullptr;
    if (TFormMake* w = CurrentFormMake()) {
        w->findChild<QToolButton*>("BtProperty")->setChecked(true);
        make = w->parentWidget() ? w->parentWidget() : w;
        make->setGeometry(0, 0, 1000, 560);
    }
    TFormSiteName* sites = EnsureFormSiteName();
    sites->move(30, 60);
    sites->show();
    if (QTreeWidgetItem* first = sites->findChild<QTreeWidget*>("LvSite")->topLevelItem(0))
        sites->findChild<QTreeWidget*>("LvSite")->setCurrentItem(first);
    TFormAlias* alias = EnsureFormAlias(sites->Model());
    sites->Model().HanneiData(alias->Alias());
    alias->ModelToControls();
    alias->move(sites->x() + sites->width() + 10, 60);
    alias->show();
    TFormEntryList* entries = FrameEntryList();
    entries->Model().User = menu->User();
    entries->ModelToControls();
    entries->move(60, 460);
    entries->show();
    TSiteTrees* trees = menu->SiteTrees();
    std::string message;
    // The demo site chosen in the first site box, as a person chooses it.
    menu->SiteCommands()->ChooseSite("ユーザー");
    if (!trees->ScanSite(1, "GuestFolder", menu->pbUserDir(), message))
        std::fprintf(stderr, "BrannockLook: %s\n", message.c_str());
    // The link tree's site selected with "全件表示" down: its material list.
    if (QTreeWidget* link = trees->Tree(0); link->topLevelItemCount() > 0) {
        if (auto* all = menu->findChild<QToolButton*>("BtZenken")) all->setChecked(true);
        link->setCurrentItem(link->topLevelItem(0));
    }
    menu->SiteCommands()->ShowKensaku();
    TFormKensaku* kensaku = EnsureFormKensaku();
    kensaku->move(150, 240);
    TFormExtent* kinds = EnsureFormExtent();
    kinds->move(90, 120);
    kinds->show();
    TFormModel* models = EnsureFormModel();
    models->ListModels(trees->model);
    models->move(120, 180);
    models->show();
    // The site wizard on its first page with the page's detail text.
    TFormWizard* wizard = EnsureFormWizard();
    wizard->move(200, 60);
    wizard->show();
    int rc = 0;
    QTimer::singleShot(1000, [&] {
        std::vector<std::pair<QWidget*, const char*>> shots = {
            {menu, "Brannock.png"}, {setup, "FormSetup.png"}, {sites, "FormSiteName.png"},
            {alias, "FormAlias.png"}, {entries, "FormEntryList.png"}, {kinds, "FormExtent.png"},
            {models, "FormModel.png"}, {kensaku, "FormKensaku.png"}, {wizard, "FormWizard.png"}};
        if (make) shots.push_back({make, "FormMake.png"});
        // The frame again, with the entry window out of the way of the trees.
        if (make) make->hide();
        shots.push_back({menu, "BrannockTrees.png"});
        for (const auto& s : shots) {
            if (!s.first->grab().save(out + "/" + s.second)) {
                std::fprintf(stderr, "BrannockLook: cannot save %s\n", s.second);
                rc = 1;
            }
        }
        // The frame in each of its modes.
        for (const bool site : {true, false}) {
            menu->SetSiteMode(site);
            QCoreApplication::processEvents();
            if (!menu->grab().save(out + (site ? "/BrannockSite.png" : "/BrannockEntry.png"))) rc = 1;
        }
        if (TFormMake* w = CurrentFormMake()) {
            // The layout tab of the same window.
            make->show();
            if (auto* pages = w->findChild<QTabWidget*>("PageItemCon")) pages->setCurrentIndex(1);
            QCoreApplication::processEvents();
            w->LayoutTab()->Designlayout();
            QCoreApplication::processEvents();
            if (!make->grab().save(out + "/FormMakeLayout.png")) rc = 1;
            // The table dialog on the first cell's page.
            w->LayoutTab()->Layout().GlGnum() = 4;
            TFormDesign* design = EnsureFormDesign();
            design->ShowCellPage();
            design->show();
            QCoreApplication::processEvents();
            if (!design->grab().save(out + "/FormDesign.png")) rc = 1;
            // And on the whole table's page.
            design->ShowTablePage();
            QCoreApplication::processEvents();
            if (!design->grab().save(out + "/FormDesignTable.png")) rc = 1;
            design->hide();
            Designer(w, out, rc);
            MouseLook(w, out, rc);
            QuickEdit(out, rc);
            JoinLook(w, out, rc);
            make->hide();
        }
        // The image page: a fixture folder's thumbnails, filled as they decode.
        std::string outDir;
        pfs::FromDisk(out.toUtf8().constData(), outDir);
        const std::string pictures = DrawPictures(outDir + "/Pictures");
        menu->resize(1180, 820);
        TSiteShow* show = menu->SiteShow();
        static_cast<QStackedWidget*>(show->Notebook())->setCurrentIndex(2);
        TImagePage* page = show->ImagePage();
        QEventLoop wait;
        QObject::connect(page->Grid(), &TImageGrid::filled, &wait, &QEventLoop::quit);
        page->DisplayImageView(pictures);
        if (page->Grid()->Filling()) wait.exec();
        QCoreApplication::processEvents();
        if (!menu->grab().save(out + "/BrannockImages.png")) rc = 1;
        // One picture of the folder, as an image member shows it.
        page->GazouHyouji(1, -1, nullptr, pictures + "/海.png");
        QCoreApplication::processEvents();
        if (!menu->grab().save(out + "/BrannockImage1.png")) rc = 1;
        // The material editor on the link site's first member.
        TFormSozai* sozai = EnsureFormSozai();
        sozai->model = &trees->model;
        sozai->move(menu->x() + 200, 120);
        sozai->ShowLive(0, trees->model.Count(0) > 1 ? 1 : 0);
        QCoreApplication::processEvents();
        if (!sozai->grab().save(out + "/FormSozai.png")) rc = 1;
        sozai->hide();
        Importer(menu, outDir, out, rc);
        HelpLook(out, rc);
        QCoreApplication::exit(rc);
    });
    app.exec();
    EndBrannock();
    return rc;
}
