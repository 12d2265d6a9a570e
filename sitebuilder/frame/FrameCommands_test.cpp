// Window commands reaching the frame running offscreen, sent through real
// window-command endpoints, with fakes of the designer's port and the
// wizard's import.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "platform/secret/Secret.h"
#include "platform/wincmd/WinCmd.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/WinCmdWindow.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/frame/EntryHolder.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FrameCommands.h"
#include "sitebuilder/frame/FrameTestRoot.h"

namespace {

struct FakePort : TEntryDesignerPort {
    std::vector<std::string> calls;
    TQuickEditDB db;
    bool saveOk = true;
    TEntryWindow* NewEntryWindow(int slot, QMdiArea* area) override {
        auto* w = new TEntryHolder(slot);
        area->addSubWindow(w)->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
    bool EntrySave(std::string& m) override {
        calls.push_back("save");
        m = saveOk ? "保存しました" : "保存できません";
        return saveOk;
    }
    bool SaveClientAP(std::string& m) override {
        calls.push_back("client");
        m = "作成しました";
        return true;
    }
    bool QuickEditDB(const TQuickEditDB& d, std::string&) override {
        db = d;
        calls.push_back("db");
        return true;
    }
    bool ShowQuickEdit(const std::string& user, const std::string& entry, std::string&) override {
        calls.push_back("quick:" + user + "/" + entry);
        return true;
    }
};

struct FakeWizard : TWizardPort {
    std::vector<std::string> imports;
    bool ImportExternal(const std::string& entry, const std::string& layout, std::string& m) override {
        imports.push_back(entry + "|" + layout);
        m = "取込完了";
        return true;
    }
};

class FrameCommands : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    TScriptedDialogs dialogs;
    FakePort port;
    FakeWizard wizard;
    TWinCmdWindow guide;
    std::vector<std::string> answers;
    TFormMenu* menu = nullptr;

    void SetUp() override {
        PrepareFrameRoot(tmp.path(), root);
        SetEntryDesignerPort(&port);
        SetWizardPort(&wizard);
        std::string err;
        ASSERT_TRUE(guide.Open("ガイド ウィザード", [this](const std::string& t) { answers.push_back(t); }, err))
            << err;
        menu = StartBrannock(root + "/Home", {"Demo", "Sample"});
        QCoreApplication::processEvents();
        answers.clear();  // the first show's answers
    }
    void TearDown() override {
        EndBrannock();
        SetWizardPort(nullptr);
        SetEntryDesignerPort(nullptr);
    }
    bool Send(const std::string& text) {
        std::string err;
        const bool ok = wincmd::SendCommandText("Kelvodra Marrowby", text, err);
        EXPECT_TRUE(ok) << err;
        return ok;
    }
};

TEST_F(FrameCommands, SaveLayoutIsAnsweredBeforeTheSendReturns) {
    Send("13!x");
    EXPECT_EQ((std::vector<std::string>{"save", "client"}), port.calls);
    EXPECT_EQ((std::vector<std::string>{"Brannock:SaveLayout!OK"}), answers);
    EXPECT_EQ("作成しました", menu->PanelText(3));

    port.saveOk = false;
    Send("13!x");
    EXPECT_EQ(1u, answers.size());
}

TEST_F(FrameCommands, HandOverPutsTheProtectedPasswordIntoTheDialogOnly) {
    EnsureFormMemo()->Model().SetStopped(false);
    {
        reg::TRegIniFile r(reg::RegKey::Kelvodra);
        r.WriteString("Setting", "fmWizard.EditLayout", root + "/User/Demo/DB/Goods.mst");
        r.WriteString("Setting", "fmDataDB.EditDBUser", "SYSDBA");
        std::string sealed, err;
        ASSERT_TRUE(sec::ProtectText("合言葉42", sealed, err)) << err;
        r.WriteString("Setting", "fmDataDB.EditPassword", sealed);
    }
    Send("11!Tolvane/Demo/Goods/ユーザー/4");
    EXPECT_EQ((std::vector<std::string>{"Goods|" + root + "/User/Demo/DB/Goods.mst"}), wizard.imports);
    EXPECT_EQ("合言葉42", port.db.password);
    EXPECT_EQ("SYSDBA", port.db.user);
    EXPECT_EQ((std::vector<std::string>{"Brannock:Brannock!OK"}), answers);
    EXPECT_EQ(root + "/User/Demo", menu->pbUserDir);
    EXPECT_FALSE(menu->SiteMode());
    // The focus timer opens the quick edit for the guide, once.
    EXPECT_TRUE(menu->GuideFlag);
    QTRY_VERIFY_WITH_TIMEOUT(!menu->GuideFlag, 5000);
    EXPECT_EQ("quick:Demo/Sample", port.calls.back());
    EXPECT_FALSE(EnsureFormMemo()->Model().Lines().empty());
    for (const std::string& line : EnsureFormMemo()->Model().Lines())
        EXPECT_EQ(std::string::npos, line.find("合言葉42")) << line;
}

TEST_F(FrameCommands, ClientStartAnswersOnceThenTheFrameCloses) {
    const std::string bin = tmp / "bin", report = tmp / "report.txt";
    pfs::MakeDirs(bin);
    ASSERT_TRUE(pfs::CopyFile(KEL_TESTBINDIR "/ArgvReport", bin + "/Merrow"));
    chmod((bin + "/Merrow").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    setenv("KEL_ARGV_REPORT", report.c_str(), 1);
    Send("14!x");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ((std::vector<std::string>{"Brannock:Merrow!OK"}), answers);
    QTRY_VERIFY_WITH_TIMEOUT(kel::ReadBytes(report).find("#end") != std::string::npos, 5000);
    unsetenv("KEL_ARGV_REPORT");
    EXPECT_EQ(0u, kel::ReadBytes(report).find(menu->User + "\nSample\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 5000);
    EXPECT_FALSE(wincmd::FindWindowTitle("Kelvodra Marrowby"));
}

TEST_F(FrameCommands, AFailedClientStartNeitherAnswersNorCloses) {
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (tmp / "nothing").c_str(), 1);
    Send("14!x");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(answers.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
}

}  // namespace
