// The frame's definition writers on the open demo entry Guest/Order,
// offscreen, and what the record client reads back from the client
// definition written.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "client/CltReader.h"
#include "platform/fs/Fs.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

class ClientDefWindow : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string dbDir = root + "/User/Guest/DB";
    TScriptedDialogs dialogs;

    void SetUp() override {
        pfs::MakeDirs(root + "/Home");
        pfs::MakeDirs(root + "/Setup/Site");
        pfs::MakeDirs(root + "/User/Guest/Entry");
        for (const std::string& n : TSetupModel::ModelTreeNames())
            pfs::CopyFile(std::string(KEL_SHIPPED_TREES) + "/" + n, root + "/Setup/Site/" + n);
        for (const char* f : {"Order.ent", "Order.ess"})
            ASSERT_TRUE(pfs::CopyFile(KEL_DEMO "/User/Guest/Entry/" + std::string(f),
                                      root + "/User/Guest/Entry/" + f));
        RegisterEntryDesigner();
        StartBrannock(root + "/Home", {"Guest", "Order"});
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        EndBrannock();
        SetEntryDesignerPort(nullptr);
        SetFrameServices(nullptr);
    }
    static void Trigger(const char* name) {
        QAction* a = FormMenu()->findChild<QAction*>(name);
        ASSERT_NE(nullptr, a) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
};

TEST_F(ClientDefWindow, TheMenuWritesWhatTheRecordClientReads) {
    ASSERT_NE(nullptr, CurrentFormMake());
    Trigger("MenuClientAP");
    const std::string file = dbDir + "/Order.clt";
    EXPECT_EQ("保存完了 " + file, FormMenu()->PanelText(3));
    TCltDef def;
    std::string message;
    ASSERT_TRUE(ReadCltFile(file, TCltReadOptions(), def, message)) << message;
    EXPECT_EQ(0, def.source.choice);
    EXPECT_EQ("Order", def.source.dataName);
    // Item k holds record field k - 1: the variables in record order.
    ASSERT_GE(def.ItemMax(), 6);
    const char* fields[] = {"", "key", "name", "item", "qty", "price", "note"};
    const int kinds[] = {0, kKoumokuLine, kKoumokuLine, kKoumokuSelect, kKoumokuLine, kKoumokuLine, kKoumokuMemo};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(fields[k], def.items[k].field) << k;
        EXPECT_EQ(kinds[k], def.items[k].kind) << k;
    }
    // The Select brings its choices; the Submits enable their buttons.
    int select = -1;
    for (std::size_t i = 0; i < def.controls.size(); ++i)
        if (def.controls[i].kind == TCtl::Select) select = static_cast<int>(i);
    ASSERT_GE(select, 0);
    EXPECT_EQ(3, def.controls[select].item);
    EXPECT_TRUE(def.buttons.touroku);
    EXPECT_TRUE(def.buttons.sakujo);

    Trigger("MenuFieldTeigi");
    EXPECT_EQ("書込完了 : " + dbDir + "/Order.mst", FormMenu()->PanelText(3));
    EXPECT_EQ(6u, SplitLines(kel::ReadBytes(dbDir + "/Order.mst")).size());
}

TEST_F(ClientDefWindow, TheDatabaseSourceReachesTheRecordClient) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TPropertyRows& p = w->Doc().model.props;
    p.SetValue(1, "保存ディレクトリ", "db.example:/srv/m.fdb");
    p.SetValue(1, "保存ファイル名１", "ORDERS/SYSDBA/pa\ts");
    std::string message;
    ASSERT_TRUE(MoveDBPassword(p, "Guest", "Order", message)) << message;
    ASSERT_TRUE(EntryDesignerPort()->SaveClientAP(message)) << message;
    TCltDef def;
    ASSERT_TRUE(ReadCltFile(dbDir + "/Order.clt", TCltReadOptions(), def, message)) << message;
    EXPECT_EQ(1, def.source.choice);
    EXPECT_EQ("db.example", def.source.server);
    EXPECT_EQ("/srv/m.fdb", def.source.database);
    EXPECT_EQ("ORDERS", def.source.table);
    EXPECT_EQ("SYSDBA", def.source.user);
    EXPECT_EQ("pa\ts", def.source.password);
    EXPECT_EQ(std::string::npos, kel::ReadBytes(dbDir + "/Order.clt").find("pa\ts"));
    EXPECT_EQ("FLD_KEY", EntryDesignerPort()->FirebirdFieldName(1));
}

}  // namespace
