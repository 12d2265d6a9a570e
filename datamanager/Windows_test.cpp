// The data manager started as the program starts it, offscreen, on a
// temporary system root with its own settings folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "datamanager/FeData.h"
#include "platform/fs/Fs.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"

namespace {

const std::string kYuubin = KEL_SOURCE_DIR "/server/front/testdata/demo/User/Guest/Data/Yuubin.txt";

class Reports : public tolvane::TGuideReporter {
public:
    std::vector<std::string> events;
    void SendGuide(const std::string& program, const std::string& event, bool ok) override {
        events.push_back(program + ":" + event + (ok ? "!OK" : "!NG"));
    }
};

class Tolvane : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    TScriptedDialogs dialogs;
    Reports reports;

    void SetUp() override {
        pfs::MakeDirs(home);
        pfs::MakeDirs(root + "/User/Guest/Data");
        kel::WriteBytes(root + "/User/Guest/Data/Yuubin.txt", kel::ReadBytes(kYuubin));
        SetGuideReporter(&reports);
    }
    void TearDown() override {
        EndTolvane();
        SetGuideReporter(nullptr);
    }
    TFormData* Start(const std::vector<std::string>& args = {}) {
        TFormData* f = StartTolvane(home, args);
        QCoreApplication::processEvents();
        return f;
    }
    template <class T> T* Find(TFormData* f, const char* name) {
        T* w = f->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(Tolvane, EmptySettingsFirstDisplayOnceAndKindSurvivesARestart) {
    TFormData* f = Start();
    EXPECT_EQ(FromQt(f->windowTitle()), "Kelvodra Quentara");
    EXPECT_EQ(f->SysRoot, root);
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditUser")->text()), "Guest");
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditDataname")->text()), "Test");
    EXPECT_EQ(f->Settings.EditDBUser, "SYSDBA");
    EXPECT_EQ(f->Settings.EditDatabase, root + "/Firebird/Demo.gdb");
    EXPECT_TRUE(pfs::Exists(root + "/User/Guest/DB"));
    auto* pages = Find<QTabWidget>(f, "PageCon");
    EXPECT_EQ(pages->currentIndex(), tolvane::kTabImport);
    EXPECT_EQ(f->Mode(), 0);
    EXPECT_EQ(reports.events, std::vector<std::string>{"Tolvane:FormShow!OK"});

    f->hide();
    f->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.events.size(), 1u);  // a second display repeats nothing

    f->Import.RadioImport = tolvane::kKindComma;
    EndTolvane();
    f = Start({"2!firebird"});
    EXPECT_EQ(f->Import.RadioImport, tolvane::kKindComma);
    EXPECT_EQ(f->Import.RadioTorikomisaki, 1);
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(Tolvane, SampleFileDroppedOnTheWindowIsAnalysed) {
    TFormData* f = Start();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(root + "/User/Guest/Data/Yuubin.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &drop);
    EXPECT_TRUE(drop.isAccepted()) << f->PanelText(0) << "|" << f->PanelText(1);
    auto* list = Find<QListWidget>(f, "ListField");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(FromQt(list->item(1)->text()), "02 都道府県");
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditDataname")->text()), "Yuubin");
    EXPECT_EQ(FromQt(Find<QLabel>(f, "LabelDataname")->text()), root + "/User/Guest/Data/Yuubin.dat");
    EXPECT_EQ(f->PanelText(0), "分析完了");

    QTest::mouseClick(Find<QPushButton>(f, "BtZenken"), Qt::LeftButton);
    EXPECT_EQ(Find<QListWidget>(f, "ListGenerate")->count(), 4);
    EXPECT_EQ(reports.events.back(), "Tolvane:Zenken!OK");

    // On another page the drop is refused with a message.
    f->BtFirebirdClick(1);
    dialogs.AnswerNext(idOK);
    f->DropFile(root + "/User/Guest/Data/other.csv");
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].find("Drag & Drop は生成方法のタブで実行してください"), std::string::npos);
    EXPECT_EQ(FromQt(Find<QLineEdit>(f, "EditFilename")->text()), root + "/User/Guest/Data/Yuubin.txt");
}

}  // namespace
