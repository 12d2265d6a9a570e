// The site wizard: the prefix replacement, and the page machine and its
// steps run on the frame offscreen (a fake designer port with the frame's
// placeholder entry windows, scripted dialogs, the guide's real window
// command receiver).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/fs/Fs.h"
#include "shared/core/EntryFiles.h"
#include "shared/core/EntryRead.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/gui/WinCmdWindow.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/FeAlias.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSiteKinds.h"
#include "sitebuilder/frame/FeSiteName.h"
#include "sitebuilder/frame/FeSiteShow.h"
#include "sitebuilder/frame/FeWizard.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/FrameTestRoot.h"
#include "sitebuilder/frame/SiteTrees.h"

namespace {

// Runs the text replacements over tables of a text and its expected result. The cases fix where a
// match has to stand: at the very start for a value, between two blanks for a word, and right
// after "!" for a line of an embedded page.
TEST(WizardReplace, PrefixBlankWordAndEmbeddedLines) {
    struct {
        std::string value, target, newPrefix;
        int n;
        // The count is in characters, not bytes: "予約" is 2 characters in 4 Shift_JIS bytes, so
        // dropping 2 characters from "予約表" leaves "表" and gives "XY表". "ABNorder" holds the target
        // but does not begin with it, so it stays.
        std::string want;
    } prefix[] = {
        {"BNorder", "BN", "XY", 2, "XYorder"},
        {"ABNorder", "BN", "XY", 2, "ABNorder"},
        {"BNorder", "BN", "ABC", CharLength("BN"), "ABCorder"},
        {"予約表", "予約", "XY", CharLength("予約"), "XY表"},
        {"", "BN", "XY", 2, ""},
    };
    for (const auto& c : prefix) {
        std::string v = c.value;
        // The expected return value is derived from the row: where the wanted text equals the
        // input, the function must also report false.
        EXPECT_EQ(c.want != c.value, ReplaceValue(v, c.target, c.newPrefix, c.n)) << c.value;
        EXPECT_EQ(c.want, v) << c.value;
    }
    struct {
        bool kumikomi;
        std::string text, want;
    } words[] = {
        {false, "Entry=BN BN ", "Entry=BN XY "},
        {false, "a BN b BN c", "a XY b BN c"},
        {false, "aBN b", "aBN b"},
        {true, "<a href='?!BNlist'>!BN</a>", "<a href='?!XYlist'>!BN</a>"},
        {true, "BN only", "BN only"},
    };
    for (const auto& c : words) {
        std::string t = c.text;
        if (c.kumikomi) ReplaceKumikomiLine(t, "BN", "XY");
        else ReplaceBlankWord(t, "BN", "XY");
        EXPECT_EQ(c.want, t) << c.text;
    }
}

// Corrects an entry whose fields differ in attribute and in how the prefix occurs, first with the
// three checks on, then with them off.
TEST(WizardReplace, EntryCorrectionsFollowTheChecks) {
    TEntryModel e;
    e.glCount = 4;
    e.arForm[1][FM_ZOKUSEI] = "12";
    e.arForm[1][FM_INIT] = "x BN y BN";
    e.arForm[2][FM_ZOKUSEI] = "38";
    // The initial value is searched as blank-enclosed words, so a bare "BN" is no match and has to
    // survive the run with the checks on.
    e.arForm[2][FM_INIT] = "BN";  // no blanks around it
    e.arForm[3][FM_ZOKUSEI] = "13";
    // For attribute 13 the name is in FM_CONT and is treated as a value that begins with the
    // prefix: "BNlist" becomes "XYlist" without any blanks around it.
    e.arForm[3][FM_CONT] = "BNlist";
    // The text would match as a blank-enclosed word, but a field with attribute 11 is not
    // corrected, so the attribute decides before the text does.
    e.arForm[4][FM_ZOKUSEI] = "11";
    e.arForm[4][FM_INIT] = " BN ";
    e.props.SetValue(1, "保存ファイル名１", "BNorder.dat");
    e.props.SetValue(1, "保存ファイル名３", "other.dat");
    e.props.SetValue(2, "組込HTML", "BNorder.htm");

    TShuuseiOptions o;
    o.target = "BN";
    o.newPrefix = "XY";
    // The corrections change the model in place. Working on copies keeps `e` untouched as the
    // input, and as the comparison value, of the second run.
    TEntryModel all = e;
    const TShuuseiResult r = DealEntryShuusei(all, o);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ("x XY y BN", all.arForm[1][FM_INIT]);
    EXPECT_EQ("BN", all.arForm[2][FM_INIT]);
    EXPECT_EQ("XYlist", all.arForm[3][FM_CONT]);
    EXPECT_EQ(" BN ", all.arForm[4][FM_INIT]);
    EXPECT_EQ("XYorder.dat", all.props.Value(1, "保存ファイル名１"));
    EXPECT_EQ("other.dat", all.props.Value(1, "保存ファイル名３"));
    EXPECT_EQ("XYorder.htm", all.props.Value(2, "組込HTML"));
    // The result carries the page's old and new name because correcting the entry only changes the
    // name stored in it; the caller needs both names to write the page file itself again.
    EXPECT_EQ("BNorder.htm", r.kumikomiOld);
    EXPECT_EQ("XYorder.htm", r.kumikomiNew);

    o.linkParm = o.hozonFile = o.kumikomi = false;
    TEntryModel none = e;
    EXPECT_FALSE(DealEntryShuusei(none, o).changed);
    // The whole model is compared, so with the checks off a change to any compared field would
    // show, not just one to the fields set above.
    EXPECT_EQ(e, none);
}

// Checks which parts of the window are shown for the three ways and the registration box. With a
// new site the box swaps the two radio groups: ticked shows the first, not ticked the second.
TEST(WizardShownParts, ByWayAndRegistrationBox) {
    struct {
        int shori;
        bool touroku;
        bool siteTouroku, radioSite, radioSite2, groupTaishou, btShinki;
    } cases[] = {
        {0, false, true, false, true, false, true},
        {0, true, true, true, false, false, true},
        {1, false, true, false, true, true, false},
        {2, false, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        TWizardState s;
        s.RadioShori = c.shori;
        s.CkSiteTouroku = c.touroku;
        const TWizardShown w = WizardShown(s);
        EXPECT_EQ(c.siteTouroku, w.siteTouroku) << c.shori << c.touroku;
        EXPECT_EQ(c.radioSite, w.radioSite) << c.shori << c.touroku;
        EXPECT_EQ(c.radioSite2, w.radioSite2) << c.shori << c.touroku;
        EXPECT_EQ(c.groupTaishou, w.groupTaishou) << c.shori;
        // The select button has no column of its own: it must appear together with the target
        // group, that is for the ways that work on an existing site.
        EXPECT_EQ(c.groupTaishou, w.btSentaku) << c.shori;
        EXPECT_EQ(c.btShinki, w.btShinki) << c.shori;
    }
    // Here the way stays at its default and RadioSite2 alone changes, so the model group is seen
    // to follow that choice: hidden for the entry copy, shown for the model.
    TWizardState s;
    s.RadioSite2 = 1;
    EXPECT_FALSE(WizardShown(s).groupModel);
    s.RadioSite2 = 0;
    EXPECT_TRUE(WizardShown(s).groupModel);
}

// The designer's port with placeholder windows: reads need the entry's
// file; saves, layouts and the quick-edit calls are noted.
struct FakePort : TNoEntryDesigner {
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, TEntryModel>> saved;
    TQuickEditImport imported;
    // Reports "Not Found" when the entry has no .ent file. Otherwise the entry is loaded into the
    // current window, or the frame opens a window for it when there is none. Tests therefore have
    // to create an entry's files before a step can read it.
    bool ReadEntryInWindow(const std::string& user, const std::string& entry, bool, std::string& m) override {
        if (!pfs::IsFile(GetEntryFileName(user, entry, ".ent"))) {
            m = "Not Found";
            return false;
        }
        TEntryWindow* w = CurrentEntryWindow();
        if (!w) return FormMenu()->ShowEntry(user, entry) != nullptr;
        return w->OpenEntry(user, entry, m);
    }
    std::string CurrentTitle() override { return "タイトル"; }
    // Keeps the entry's name and a copy of its model as they are at the moment of the save and
    // writes no file. A test has to look for saved corrections in `saved`, not in the .ent file.
    bool EntrySave(std::string& m) override {
        TEntryWindow* w = CurrentEntryWindow();
        saved.emplace_back(w->Entry(), w->Model());
        m = "保存完了";
        return true;
    }
    bool Designlayout(int) override {
        calls.push_back("layout");
        return true;
    }
    bool SetGamenFromEntry(std::string&) override {
        calls.push_back("gamen");
        return true;
    }
    // Notes the file's base name only, so a test can compare the layout without the folder of its
    // temporary root.
    bool GenerateByLayout(const std::string& file, std::string&) override {
        calls.push_back("layout:" + pfs::BaseName(file));
        return true;
    }
    // Answers with two fixed labels. The import test expects them again, joined, as the header of
    // the new entry, and reads the passed request back from `imported`.
    bool QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels, std::string&) override {
        imported = in;
        labels = {"品名", "価格"};
        return true;
    }
};

class Wizard : public ::testing::Test {
protected:
    // Must stay declared before `root`: members are initialised in the order of their declaration,
    // and `root` is built from this folder's path.
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    FakePort port;
    TWinCmdWindow guide;
    std::vector<std::string> answers;
    TFormMenu* menu = nullptr;
    TFormWizard* form = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        // The port is set before the frame starts, so the fake is already in place for whatever
        // the start asks of the designer.
        SetEntryDesignerPort(&port);
        std::string err;
        // The guide is a real command window; what it receives is collected in `answers`, which is
        // how the tests see whether a step told the guide.
        ASSERT_TRUE(guide.Open("ガイド ウィザード", [this](const std::string& t) { answers.push_back(t); }, err))
            << err;
        menu = StartBrannock(root + "/Home", {});
        // Lets events queued by the start run now, so that they do not fall into the middle of a
        // test.
        QCoreApplication::processEvents();
        form = EnsureFormWizard();
        // Start-up may already have sent something to the guide; the tests compare the list
        // exactly, so it has to begin empty.
        answers.clear();
    }
    void TearDown() override {
        // The frame ends while the port is still set, and the port is taken away afterwards
        // because it is a member of this fixture and goes away with it.
        EndBrannock();
        SetEntryDesignerPort(nullptr);
    }
    TWizard& W() { return form->Wizard(); }
    TSiteModel& Model() { return menu->SiteTrees()->model; }
    std::string UserDir(const std::string& user) { return root + "/User/" + user; }
    // The assertion sits in a void helper, so a failed write is reported and leaves this helper,
    // but the calling test runs on.
    void Write(const std::string& file, const std::string& text) {
        pfs::MakeDirs(pfs::DirName(file));
        ASSERT_TRUE(pfs::WriteFileAtomic(file, text));
    }
    void MakeEntry(const std::string& user, const std::string& name, const TEntryModel& e) {
        const std::string dir = pfs::DirName(GetEntryFileName(user, name, ".ent"));
        pfs::MakeDirs(dir);
        std::string m;
        ASSERT_TRUE(SaveEntryFiles(e, nullptr, dir, name, nullptr, m)) << m;
        Write(dir + "/" + name + ".ext", "");
    }
    // Appends a record as the last child of `parent` (-1 for a root) and returns its index, which
    // serves as the parent of later calls. Types 0 and 8 are marked as folders; the others are
    // leaves.
    int Add(int a, int parent, int type, const std::string& user, const std::string& name) {
        TArCommon r = ZeroRecord();
        r.AcType = type;
        r.AcFolder = type == 0 || type == 8;
        StrToFixedBuf(user, r.AcUser);
        StrToFixedBuf(name, r.AcName);
        return Model().AddAt(a, r, kLastChild, parent);
    }
    // Fills the site fields directly, as if a site had been chosen, so the steps can run without
    // the site dialog. The base path in LabelKijun becomes the name of the site's root record.
    void NewSite(const std::string& id) {
        W().s.EditSiteName = "新サイト";
        W().s.LabelShikibetsu = id;
        W().s.LabelKijun = tmp / "site";
    }
    std::string Read(const std::string& file) {
        std::string d;
        pfs::ReadFile(file, d);
        return d;
    }
    TEntryWindow* WindowOf(const std::string& entry) {
        // The alive flag is tested first, so the window pointer of an empty slot is not followed.
        for (int i = 0; i < menu->Slots().kSlots; ++i)
            if (menu->Slots().arFMAlive[i] && menu->Slots().arFormMake[i]->Entry() == entry) return menu->Slots().arFormMake[i];
        return nullptr;
    }
};

TEST_F(Wizard, PagesFollowTheChoicesAndEachSuccessAnswersTheGuide) {
    NewSite("PAGES");
    struct {
        bool touroku;
        // The registration box wins over the site choice and leads to page 5. Without it, choices
        // 0 to 2 (model, entry copy, outside data) lead to page 2, 3 (folder only) to the last
        // page, 6, and 4 (AP folder) to page 3.
        int site2, next;
    } cases[] = {{true, 0, 5}, {false, 0, 2}, {false, 1, 2}, {false, 2, 2}, {false, 3, 6}, {false, 4, 3}};
    for (const auto& c : cases) {
        answers.clear();
        W().s.page = 1;
        W().s.CkSiteTouroku = c.touroku;
        W().s.RadioSite2 = c.site2;
        // Starts as true so that the check below proves that Exec sets it to false itself.
        bool closes = true;
        EXPECT_EQ(c.next, W().Exec(closes)) << c.site2;
        EXPECT_FALSE(closes);
        EXPECT_EQ(c.next, W().s.page);
        EXPECT_EQ((std::vector<std::string>{"Brannock:Wizard!OK"}), answers) << c.site2;
    }
    // The folder-only way left the site's root record in tree 0, saved.
    EXPECT_EQ(1, Model().Count(0));
    EXPECT_EQ(tmp / "site", std::string(Model().Rec(0, 0).AcName));
    EXPECT_TRUE(pfs::IsDir(tmp / "site"));
    EXPECT_NE(std::string::npos, Read(Model().TreeFilePath(0)).find("PAGES"));

    // The outside-data way checked the import box and shows the source entry.
    W().s.page = 1;
    W().s.RadioSite2 = 2;
    W().s.RadioSite = 0;
    // Cleared first, so that finding it set afterwards can only come from the step.
    W().s.CkTorikomi = false;
    bool closes = false;
    W().Exec(closes);
    EXPECT_TRUE(W().s.CkTorikomi);
    EXPECT_TRUE(WizardShown(W().s).groupOrg);

    // Failed steps keep the page and tell the guide nothing.
    answers.clear();
    W().s.page = 2;
    W().s.RadioSite2 = 0;
    // An index of -1 stands for no model record selected, which the step of page 2 has to refuse.
    menu->SiteShow()->SetCurWizard(-1);
    EXPECT_EQ(-1, W().Exec(closes));
    EXPECT_EQ(2, W().s.page);
    EXPECT_EQ("モデルが選択されていません", W().s.status);
    W().s.page = 3;
    // The system name is checked before the folder selection: with an empty name the first message
    // appears, and once the name is filled in the same call gets as far as the missing folder.
    W().s.EditSysName.clear();
    EXPECT_EQ(-1, W().Exec(closes));
    EXPECT_EQ("システム名称条件設定エラー", W().s.status);
    W().s.EditSysName = "XY";
    EXPECT_EQ(-1, W().Exec(closes));
    EXPECT_EQ("対象となるAPフォルダーを選択してください", W().s.status);
    W().s.page = 0;
    W().s.RadioShori = 2;
    // Changing an existing site looks its name up in the site list; the message repeats the name
    // that was not found.
    W().s.EditSiteName = "無いサイト";
    EXPECT_EQ(-1, W().Exec(closes));
    EXPECT_EQ("サイトが見つかりません 無いサイト", W().s.status);
    EXPECT_TRUE(answers.empty());

    // The last page closes the wizard and answers once.
    W().s.page = 6;
    // Exec returns -1 both for a failure and for the end of the wizard. Here `closes` is true and
    // the guide is told, which is what sets the end apart from the failures above.
    EXPECT_EQ(-1, W().Exec(closes));
    EXPECT_TRUE(closes);
    EXPECT_EQ((std::vector<std::string>{"Brannock:Wizard!OK"}), answers);
}

// Generates a site from an AP folder of the models and follows what is copied: pages to the site's
// base path, the embedded page and images to the user's folders, and the entry into a window.
TEST_F(Wizard, GenerateCopiesTheModelsDirectMembers) {
    const std::string user = menu->User();
    // The model: an AP folder with an HTML page and an entry, then a page
    // of the root that is no member of it.
    Model().Clear(3);
    Add(3, -1, 0, "", "models");
    const int ap = Add(3, 0, 8, "", "受注");
    const int page = Add(3, ap, 1, "Model", "top.htm");
    Add(3, ap, 3, "Model", "BNorder");
    // This page comes right after the folder's members but its parent is the root, so gathering
    // the members has to go by the parent, not by the position in the array.
    Add(3, 0, 1, "Model", "other.htm");
    Write(UserDir("Model") + "/HTML/top.htm", "<p>top</p>");
    Write(UserDir("Model") + "/HTML/other.htm", "<p>other</p>");
    Write(UserDir("Model") + "/HTML/BNkumi.htm", "<p>kumi</p>");
    Write(UserDir("Model") + "/Images/logo.gif", "GIF-new");
    Write(UserDir("Model") + "/Images/bg.gif", "GIF-model");
    // The user already has a bg.gif. It must keep its content, while logo.gif, which the user
    // lacks, is copied from the model's user.
    Write(UserDir(user) + "/Images/bg.gif", "GIF-mine");
    TEntryModel e;
    e.glCount = 2;
    e.arForm[1][FM_TYPE] = "Image";
    e.arForm[1][FM_VALUE] = "logo.gif";
    e.arForm[2][FM_TYPE] = "Image";
    e.arForm[2][FM_VALUE] = "bg.gif";
    e.props.SetValue(2, "組込HTML", "BNkumi.htm");
    MakeEntry("Model", "BNorder", e);

    NewSite("GEN");
    W().s.RadioShori = 1;
    menu->SiteShow()->SetCurSX(3);
    menu->SiteShow()->SetCurWizard(ap);
    std::string message;
    ASSERT_TRUE(W().GenerateExec(message)) << message;
    EXPECT_EQ("生成完了", message);

    EXPECT_EQ("<p>top</p>", Read(tmp / "site/top.htm"));
    EXPECT_FALSE(pfs::Exists(tmp / "site/other.htm"));
    TEntryWindow* w = WindowOf("BNorder");
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(user, w->User());
    EXPECT_EQ(2, w->Model().glCount);
    // The model entry had no saved file name; the generated one gets its own entry name there.
    EXPECT_EQ("BNorder", w->Model().props.Value(1, "保存ファイル名１"));
    EXPECT_EQ("<p>kumi</p>", Read(UserDir(user) + "/HTML/BNkumi.htm"));
    EXPECT_EQ("GIF-new", Read(UserDir(user) + "/Images/logo.gif"));
    EXPECT_EQ("GIF-mine", Read(UserDir(user) + "/Images/bg.gif"));
    // The wizard leaves the entry to its window: nothing saved.
    EXPECT_FALSE(pfs::Exists(GetEntryFileName(user, "BNorder", ".ent")));
    EXPECT_TRUE(port.saved.empty());

    // Root, page and entry: the site's tree mirrors the two members and not the AP folder itself.
    // The entry's record belongs to the current user, and its title comes from the port.
    ASSERT_EQ(3, Model().Count(0));
    EXPECT_EQ(1, Model().Rec(0, 1).AcType);
    EXPECT_EQ(3, Model().Rec(0, 2).AcType);
    EXPECT_EQ(user, std::string(Model().Rec(0, 2).AcUser));
    EXPECT_EQ("タイトル", std::string(Model().Rec(0, 2).AcTitle));
    const std::string tree = Read(Model().TreeFilePath(0));
    EXPECT_EQ(3u, SplitLines(tree).size()) << tree;

    // A model whose next record hangs elsewhere: the root record alone.
    menu->SiteShow()->SetCurWizard(page);
    NewSite("ALONE");
    ASSERT_TRUE(W().GenerateExec(message)) << message;
    EXPECT_EQ(1, Model().Count(0));
    EXPECT_EQ(1u, SplitLines(Read(Model().TreeFilePath(0))).size());
}

TEST_F(Wizard, GenerateAsksBeforeReplacingAPageUnlessOverwriting) {
    Model().Clear(3);
    Add(3, -1, 0, "", "models");
    const int ap = Add(3, 0, 8, "", "受注");
    Add(3, ap, 1, "Model", "top.htm");
    Write(UserDir("Model") + "/HTML/top.htm", "model");
    menu->SiteShow()->SetCurSX(3);
    menu->SiteShow()->SetCurWizard(ap);
    NewSite("ASK");
    Write(tmp / "site/top.htm", "mine");
    std::string message;
    W().s.RadioShori = 2;
    // A declined question keeps the site's own page, and the generation as a whole still counts as
    // successful.
    dialogs.AnswerNext(idNo);
    ASSERT_TRUE(W().GenerateExec(message)) << message;
    EXPECT_EQ("mine", Read(tmp / "site/top.htm"));
    EXPECT_EQ(1u, dialogs.Shown().size());
    W().s.RadioShori = 1;
    ASSERT_TRUE(W().GenerateExec(message)) << message;
    EXPECT_EQ("model", Read(tmp / "site/top.htm"));
    // Still one dialog after the second run: in the overwrite way the page is replaced without a
    // question.
    EXPECT_EQ(1u, dialogs.Shown().size());
}

// Imports a layout twice, once by a name ending in "_text", which gives a text entry, and once
// without it, which gives a database entry. Then it runs the step of page 4 and the inputs the
// import refuses.
TEST_F(Wizard, ImportBuildsATextOrDatabaseEntryFromTheLayout) {
    const std::string user = menu->User();
    Write(UserDir(user) + "/DB/sales_text.mst", "x");
    Write(UserDir(user) + "/DB/sales.mst", "x");
    TEntryModel general;
    general.glCount = 1;
    general.arForm[1][FM_TYPE] = "Label";
    MakeEntry("Model", "General", general);

    struct {
        const char* layout;
        bool database;
    } cases[] = {{"sales_text", false}, {"sales", true}};
    for (const auto& c : cases) {
        W().s.CkTorikomi = true;
        // LayoutChanged fills in the name only when it is empty, so it has to be cleared for each
        // row. "sales_text" is cut at its first "_" and gives "sales"; "sales" has none and is
        // taken whole.
        W().s.EditTrEntry.clear();
        W().s.EditLayout = c.layout;
        W().LayoutChanged();
        EXPECT_EQ("sales", W().s.EditTrEntry);
        // This source entry does not exist, so the import falls back to Model/General and writes
        // that choice back into the state.
        W().s.EditOrgUser = "Nobody";
        W().s.EditOrgEntry = "Missing";
        std::string message;
        ASSERT_TRUE(W().TorikomiData(false, message)) << message;
        EXPECT_EQ("Model", W().s.EditOrgUser);
        EXPECT_EQ("General", W().s.EditOrgEntry);
        EXPECT_EQ(c.database, port.imported.database) << c.layout;
        EXPECT_EQ("sales", port.imported.entry);
        EXPECT_EQ(user, port.imported.user);
        EXPECT_EQ("layout:" + std::string(c.layout) + ".mst", port.calls.back());
        ASSERT_NE(nullptr, CurrentEntryWindow());
        // Each label is followed by ";", the last one too, so two labels give two separators.
        EXPECT_EQ("品名;価格;", CurrentEntryWindow()->Model().props.Value(3, "Header"));
    }

    // Through the page: a new site gets its root and the entry member.
    NewSite("IMPORT");
    // The state left by the last row is used again here; with a new site, the step creates the
    // root record and then the entry's record below it.
    W().s.RadioShori = 0;
    W().s.page = 4;
    bool closes = false;
    answers.clear();
    EXPECT_EQ(6, W().Exec(closes));
    EXPECT_EQ((std::vector<std::string>{"Brannock:Wizard!OK"}), answers);
    ASSERT_EQ(2, Model().Count(0));
    EXPECT_EQ("sales", std::string(Model().Rec(0, 1).AcName));
    EXPECT_TRUE(pfs::IsFile(Model().TreeFilePath(0)));

    struct {
        const char* layout;
        const char* trEntry;
        const char* want;
    } failures[] = {
        {"nothing", "sales", "Not Found "},
        {"sales", "", "エントリ名が指定されていません"},
        {"sales", "../x", "名前が正しくありません"},
    };
    for (const auto& f : failures) {
        W().s.EditLayout = f.layout;
        W().s.EditTrEntry = f.trEntry;
        std::string message;
        EXPECT_FALSE(W().TorikomiData(false, message));
        // Position 0 means that the message begins with the wanted text; more, such as a path, may
        // follow it.
        EXPECT_EQ(0u, message.find(f.want)) << message;
    }
    W().s.EditTrEntry = "sales";
    // Without its file the fallback entry cannot be read either, and the message names the pair
    // that was tried last.
    pfs::RemoveFile(GetEntryFileName("Model", "General", ".ent"));
    std::string message;
    EXPECT_FALSE(W().TorikomiData(false, message));
    EXPECT_EQ("コピー元エントリが読み込めません Model/General", message);
    W().s.CkTorikomi = false;
    // With the import box off the step does nothing and counts as successful; the text in
    // `message` is compared exactly as it stands.
    EXPECT_TRUE(W().TorikomiData(false, message));
    EXPECT_EQ("Torikomi Not CHecked", message);
}

// Moves the entries below an AP folder from prefix BN to XY. The three entries cover a plain move,
// a target name that is already taken, and a name that merely contains the prefix.
TEST_F(Wizard, APFolderEntriesMoveToTheNewPrefix) {
    const std::string user = "Shop";
    TEntryModel order;
    order.glCount = 2;
    order.arForm[1][FM_ZOKUSEI] = "12";
    order.arForm[1][FM_INIT] = "Entry= BN ";
    order.arForm[2][FM_ZOKUSEI] = "13";
    order.arForm[2][FM_CONT] = "BNlist";
    order.props.SetValue(1, "保存ファイル名１", "BNorder.dat");
    order.props.SetValue(2, "組込HTML", "BNorder.htm");
    MakeEntry(user, "BNorder", order);
    TEntryModel list;
    list.glCount = 1;
    MakeEntry(user, "BNlist", list);
    MakeEntry(user, "ABNorder", list);
    TEntryModel mine;
    mine.glCount = 1;
    mine.arForm[1][FM_VALUE] = "mine";
    MakeEntry(user, "XYlist", mine);
    // Kept to prove later that the entry already using the new name has not been touched.
    const std::string mineEnt = Read(GetEntryFileName(user, "XYlist", ".ent"));
    Write(UserDir(user) + "/HTML/BNorder.htm", "<a href='?!BNlist'>!BN</a>\r\nplain\r\n");

    Model().Clear(0);
    Add(0, -1, 0, "", tmp / "site");
    const int ap = Add(0, 0, 8, "", "受注");
    const int rOrder = Add(0, ap, 3, user, "BNorder");
    const int rList = Add(0, ap, 3, user, "BNlist");
    const int rOther = Add(0, ap, 3, user, "ABNorder");
    // The selection is made in the tree widget, so its nodes have to be built from the records
    // before the folder's node can be looked up and made current.
    menu->SiteTrees()->Refresh(0);
    menu->SiteTrees()->curTG = 1;
    QTreeWidget* t = menu->SiteTrees()->Tree(1);
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if (TSiteTrees::NodeRecord(*it) == ap) t->setCurrentItem(*it);

    W().s.EditTaishou = "BN";
    W().s.EditSysName = "XY";
    W().PrefixChanged();
    EXPECT_EQ(2, W().s.SpKeta);
    dialogs.AnswerNext(idNo);  // XYlist exists: keep it
    W().s.page = 3;
    bool closes = false;
    answers.clear();
    EXPECT_EQ(6, W().Exec(closes));
    EXPECT_EQ((std::vector<std::string>{"Brannock:Wizard!OK"}), answers);

    EXPECT_EQ("XYorder", std::string(Model().Rec(0, rOrder).AcName));
    // Declining the question leaves both the tree record and the entry under the old name.
    EXPECT_EQ("BNlist", std::string(Model().Rec(0, rList).AcName));
    EXPECT_EQ("ABNorder", std::string(Model().Rec(0, rOther).AcName));
    EXPECT_TRUE(pfs::IsFile(GetEntryFileName(user, "XYorder", ".ent")));
    // The entry is copied to its new name, so the files under the old name stay.
    EXPECT_TRUE(pfs::IsFile(GetEntryFileName(user, "BNorder", ".ent")));
    EXPECT_EQ(mineEnt, Read(GetEntryFileName(user, "XYlist", ".ent")));
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("XYlist"));

    // One save in all: BNlist was declined and ABNorder does not begin with the prefix.
    ASSERT_EQ(1u, port.saved.size());
    EXPECT_EQ("XYorder", port.saved[0].first);
    const TEntryModel& s = port.saved[0].second;
    EXPECT_EQ("Entry= XY ", s.arForm[1][FM_INIT]);
    // The link changes by its prefix alone, whether or not the entry it names was moved. It now
    // leads to the XYlist that was there before.
    EXPECT_EQ("XYlist", s.arForm[2][FM_CONT]);
    EXPECT_EQ("XYorder.dat", s.props.Value(1, "保存ファイル名１"));
    EXPECT_EQ("XYorder.htm", s.props.Value(2, "組込HTML"));
    // Per line the first "!BN" changes, so the link follows the new prefix while the visible text
    // stays. The line without a match and the line ends are kept.
    EXPECT_EQ("<a href='?!XYlist'>!BN</a>\r\nplain\r\n", Read(UserDir(user) + "/HTML/XYorder.htm"));
    EXPECT_TRUE(Model().Changed(0));
}

TEST_F(Wizard, FrameStartsTheWizardOnTheUpperSite) {
    Model().Clear(3);
    Add(3, -1, 0, "", "models");
    const int ap = Add(3, 0, 8, "", "受注");
    const int entry = Add(3, ap, 3, "Model", "BNorder");
    menu->SiteShow()->SetCurSX(3);
    // The selected record is an entry, which is why the wizard takes its user and name as the
    // source entry below.
    menu->SiteShow()->SetCurWizard(entry);
    menu->findChild<QComboBox*>("ComboSite1")->setEditText(ToQt("手元"));
    // Set to the new-site way so that the later value 2 shows that starting from the frame
    // switches to changing the site named in the upper box.
    form->State().RadioShori = 0;
    form->StateToControls();
    QAction* site = menu->findChild<QAction*>("MenuNewSite");
    ASSERT_NE(nullptr, site);
    ASSERT_TRUE(site->isEnabled());
    site->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ("手元", form->State().EditSiteName);
    EXPECT_EQ(2, form->State().RadioShori);
    EXPECT_EQ("Model", form->State().EditOrgUser);
    EXPECT_EQ("BNorder", form->State().EditOrgEntry);
    EXPECT_TRUE(menu->ToolAction("ｳｨｻﾞｰﾄﾞ")->isEnabled());
    // The data manager's hand-over reaches the wizard's import.
    ASSERT_NE(nullptr, WizardPort());
    std::string message;
    EXPECT_FALSE(WizardPort()->ImportExternal("sales", root + "/User/x/DB/none.mst", message));
    EXPECT_EQ(0u, message.find("Not Found ")) << message;
}

TEST_F(Wizard, WindowShowsPageZeroWithItsDetailText) {
    Write(root + "/Doc/Wizard/WZ_DOC0.txt", "サイトの作り方を選びます");
    form->SetPage(0);
    EXPECT_EQ("サイトの作り方を選びます", form->DetailText());
    form->SetPage(3);
    // Page 3 has no detail file in this root; the status line then names the path that was looked
    // for.
    EXPECT_EQ("Not Found :" + root + "/Doc/Wizard/WZ_DOC3.txt", form->StatusText());
}

// The wizard's own windows from "新規サイトの作成" on: the button registers
// the site, "進む" goes on with it (no second site dialog), the model list
// offers the shipped model trees.
TEST_F(Wizard, StepsFromANewSiteOnInTheWindows) {
    CopyModelTrees(root);
    for (const std::string& n : TSetupModel::ModelTreeNames())
        pfs::CopyFile(root + "/Setup/Site/" + n, UserDir("Guest") + "/Site/" + n);
    std::string message;
    for (int tree : {3, 8}) ASSERT_TRUE(menu->SiteTrees()->ReadKinou(tree, message)) << message;
    form->show();
    const auto button = [this](const char* name) {
        auto* b = form->findChild<QAbstractButton*>(name);
        EXPECT_NE(nullptr, b) << name;
        return b;
    };
    for (QRadioButton* r : form->findChildren<QRadioButton*>())
        if (r->text() == ToQt("新しいサイトを作成する")) r->click();
    ASSERT_EQ(0, form->State().RadioShori);
    // Every site dialog that opens is counted and filled with `name`, or
    // cancelled when there is none.
    int aliasShown = 0;
    std::string name = "ウィザードのサイト";
    // The site dialog is modal and keeps the click from returning, so a timer firing inside the
    // dialog's own event loop has to fill and close it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TFormAlias* a = EnsureFormAlias(EnsureFormSiteName()->Model());
        if (!a->isVisible()) return;
        ++aliasShown;
        // Once `name` is cleared, a site dialog that opens against expectation is counted and
        // cancelled instead of blocking the test.
        if (name.empty()) {
            a->reject();
            return;
        }
        a->findChild<QLineEdit*>("EditSiteMeishou")->setText(ToQt(name));
        a->findChild<QLineEdit*>("EditShikibetsu")->setText("NEWSITE");
        a->findChild<QPushButton*>("BtOK")->click();
    });
    watch.start(20);
    button("BtShinki")->click();
    ASSERT_EQ(1, aliasShown);
    EXPECT_EQ("ウィザードのサイト", form->State().LabelSiteName);
    EXPECT_EQ(0, form->State().page);

    name.clear();
    button("BtExec")->click();
    // The count stays at 1: the step of page 0 went on with the site the button had registered.
    EXPECT_EQ(1, aliasShown);
    EXPECT_EQ(1, form->State().page);
    EXPECT_EQ("ウィザードのサイト", form->State().LabelSiteName);
    EXPECT_TRUE(dialogs.Unexpected().empty());
    watch.stop();

    // Page 1, the model way: page 2, where the model list is filled from
    // the model trees.
    for (QRadioButton* r : form->findChildren<QRadioButton*>())
        if (r->text() == ToQt("モデル（ひな型）サイトから流用")) r->click();
    button("BtExec")->click();
    EXPECT_EQ(2, form->State().page);
    // Stays -1 if the model window's handler never runs, so the check for more than 0 also fails
    // in that case.
    int models = -1;
    // Queued before the click, because the click does not return until the model window is closed;
    // the handler runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        TFormModel* m = EnsureFormModel();
        auto* list = m->findChild<QListWidget*>("ListModel");
        models = list->count();
        if (models > 0) list->setCurrentRow(0);
        m->findChild<QPushButton*>("BtOK")->click();
    });
    button("BtModel")->click();
    EXPECT_GT(models, 0);
    EXPECT_EQ("掲示板", form->State().EditModel);
}

}  // namespace
