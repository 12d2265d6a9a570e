// The data manager's receiver of the guide's commands, driven through the
// real window-command layer, with the guide and the site builder played by
// peer processes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "datamanager/FeData.h"
#include "datamanager/GuideStepsForm.h"
#include "platform/fs/Fs.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "shared/testing/WinCmdPeer.h"

namespace {

const std::string kYuubin = KEL_SOURCE_DIR "/server/front/testdata/demo/User/Guest/Data/Yuubin.txt";

class TolvaneGuide : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    TWinCmdGuideReporter reporter;
    kel::WinCmdPeer guide;

    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        kel::WriteBytes(root + "/User/Guest/Data/Yuubin.txt", kel::ReadBytes(kYuubin));
        kel::WriteBytes(root + "/User/Guest/Site/USER_0.tre", "");
        std::string err;
        ASSERT_TRUE(guide.Start("ガイド ウィザード", err)) << err;
        SetGuideReporter(&reporter);
    }
    void TearDown() override {
        EndTolvane();
        SetGuideReporter(nullptr);
    }
    TFormData* Start() {
        TFormData* f = StartTolvane(root + "/Home", {});
        QCoreApplication::processEvents();
        EXPECT_TRUE(OpenGuideReceiver(f));
        return f;
    }
    static void Send(const std::string& text) {
        std::string err;
        ASSERT_TRUE(wincmd::SendCommandText("Kelvodra Quentara", text, err)) << err;
    }
};

TEST_F(TolvaneGuide, ChoosesEveryColumnForFirebirdAndAnswersTheGuide) {
    TFormData* f = Start();
    ASSERT_TRUE(f->ReadDataFile(root + "/User/Guest/Data/Yuubin.txt"));
    Send("2!FIREBIRD");
    EXPECT_EQ(f->Import.ListField.size(), f->Import.ListGenerate.size());
    EXPECT_FALSE(f->Import.ListGenerate.empty());
    EXPECT_EQ(1, f->Import.RadioTorikomisaki);
    Send("2!FIREBIRD/BACK");
    EXPECT_TRUE(f->Import.ListGenerate.empty());
    EXPECT_FALSE(f->Import.importVisible);
    Send("99!x");
    EXPECT_EQ((std::vector<std::string>{"Tolvane:FormShow!OK", "Tolvane:Zenken!OK"}), guide.Received());
}

TEST_F(TolvaneGuide, HandOverAppendsTheNodeCallsTheSiteBuilderAndCloses) {
    kel::WinCmdPeer site;
    std::string err;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
    TFormData* f = Start();
    f->findChild<QLineEdit*>("EditDataname")->setText(ToQt("Shop"));
    Send("10!");
    EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Shop/ユーザー/1"}, site.Received());
    EXPECT_EQ("呼出完了", f->PanelText(0));
    EXPECT_FALSE(f->isVisible());
    EXPECT_NE(std::string::npos, kel::ReadBytes(root + "/User/Guest/Site/USER_0.tre").find("\tShop\t\tShop\t"));
}

// "エントリ編集" hands the data over as step 10 does, and the window stays;
// a site list that cannot be read is shown, and nothing is sent.
TEST_F(TolvaneGuide, EntryEditButtonHandsOverAndKeepsTheWindow) {
    kel::WinCmdPeer site;
    std::string err;
    ASSERT_TRUE(site.Start("Kelvodra Marrowby", err)) << err;
    TFormData* f = Start();
    f->findChild<QLineEdit*>("EditDataname")->setText(ToQt("Shop"));
    auto* button = f->findChild<QPushButton*>("Button20");
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(std::vector<std::string>{"11!Tolvane/Guest/Shop/ユーザー/1"}, site.Received());
    EXPECT_EQ("呼出完了", f->PanelText(0));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(dialogs.Unexpected().empty());

    const std::string list = root + "/User/Guest/Site/USER_0.tre";
    pfs::RemoveFile(list);
    dialogs.AnswerNext(idOK);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_EQ("Kelvodra Quentara|Cannot Open :" + list, dialogs.Shown()[0]);
    EXPECT_EQ(1u, site.Received().size());
    EXPECT_TRUE(f->isVisible());
}

}  // namespace
