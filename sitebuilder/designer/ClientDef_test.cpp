// The frame's definition writers on the open demo entry Guest/Order,
// offscreen, and the lines of the client definition written; the data-file
// layout window and the XML settings
// window on the same entry.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "platform/fs/Fs.h"
#include "platform/secret/Secret.h"
#include "shared/core/Clt.h"
#include "shared/core/FmConst.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/DemoDesigner.h"
#include "sitebuilder/designer/DesignerPort.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FeXML.h"
#include "sitebuilder/designer/model/DBPassword.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

namespace {

// The first line of `keyword` (nullptr when none).
const TCltLine* Line(const TCltFile& clt, const std::string& keyword) {
    for (const TCltLine& l : clt.lines)
        if (l.Field(1) == keyword) return &l;
    return nullptr;
}

// The line of a control or a hidden value of field number `field`.
const TCltLine* FieldLine(const TCltFile& clt, int field) {
    for (const TCltLine& l : clt.lines)
        if (l.Field(1) != "Control" && l.Field(1) != "Option" && l.Field(3) == std::to_string(field)) return &l;
    return nullptr;
}

class ClientDefWindow : public TDemoDesigner {
protected:
    std::string dbDir = userDir + "/DB";
    void SetUp() override { StartOn({"Order.ent", "Order.ess"}); }
};

TEST_F(ClientDefWindow, TheMenuWritesTheClientDefinitionInRecordOrder) {
    ASSERT_NE(nullptr, CurrentFormMake());
    Trigger("MenuClientAP");
    const std::string file = dbDir + "/Order.clt";
    EXPECT_EQ("保存完了 " + file, FormMenu()->PanelText(3));
    const TCltFile clt = ReadClt(kel::ReadBytes(file));
    const TCltLine* source = Line(clt, "DBTYPE");
    ASSERT_NE(nullptr, source);
    EXPECT_EQ("0", source->Field(2));
    EXPECT_EQ("Order", source->Field(3));
    // The line of field number k names record field k - 1: the variables in
    // record order, each in the kind of its control.
    const char* kinds[] = {"", "Text", "Text", "Select", "Text", "Text", "Memo"};
    const char* relations[] = {"", "%key", "%name", "%item", "%qty", "%price", "%note"};
    for (int k = 1; k <= 6; ++k) {
        const TCltLine* data = FieldLine(clt, k);
        ASSERT_NE(nullptr, data) << k;
        EXPECT_EQ(kinds[k], data->Field(1)) << k;
        const int relation = k == 3 ? 11 : k == 6 ? 8 : 9;
        EXPECT_EQ(relations[k], data->Field(relation)) << k;
    }
    // The Submits carry their action codes (register 1, delete 8).
    std::vector<std::string> codes;
    for (const TCltLine& l : clt.lines)
        if (l.Field(1) == "Control" && l.Field(2) == "Submit") codes.push_back(l.Field(6));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), "1"));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), "8"));

    Trigger("MenuFieldTeigi");
    EXPECT_EQ("書込完了 : " + dbDir + "/Order.mst", FormMenu()->PanelText(3));
    EXPECT_EQ(6u, SplitLines(kel::ReadBytes(dbDir + "/Order.mst")).size());
}

TEST_F(ClientDefWindow, TheDatabaseSourceIsWrittenWithItsPasswordProtected) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    TPropertyRows& p = w->Doc().Model().props;
    p.SetValue(1, "保存ディレクトリ", "db.example:/srv/m.fdb");
    p.SetValue(1, "保存ファイル名１", "ORDERS/SYSDBA/pa\ts");
    std::string message;
    ASSERT_TRUE(MoveDBPassword(p, "Guest", "Order", message)) << message;
    ASSERT_TRUE(EntryDesignerPort().SaveClientAP(message)) << message;
    const TCltFile clt = ReadClt(kel::ReadBytes(dbDir + "/Order.clt"));
    const TCltLine* source = Line(clt, "DBTYPE");
    ASSERT_NE(nullptr, source);
    EXPECT_EQ("1", source->Field(2));
    EXPECT_EQ("db.example", source->Field(3));
    EXPECT_EQ("/srv/m.fdb", source->Field(4));
    EXPECT_EQ("ORDERS", source->Field(5));
    EXPECT_EQ("SYSDBA", source->Field(6));
    std::string password;
    ASSERT_TRUE(sec::UnprotectText(source->Field(7), password, message)) << message;
    EXPECT_EQ("pa\ts", password);
    EXPECT_EQ(std::string::npos, kel::ReadBytes(dbDir + "/Order.clt").find("pa\ts"));
    EXPECT_EQ("FLD_KEY", EntryDesignerPort().FirebirdFieldName(1));
}

TEST_F(ClientDefWindow, TheFrameMenuOpensTheLayoutWindowThatLoadsADroppedFileAndWritesItsFiles) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    QAction* menu = FormMenu()->findChild<QAction*>("MenuDataTorikomi");
    ASSERT_NE(nullptr, menu);
    ASSERT_TRUE(menu->isEnabled());
    menu->trigger();
    TFormLayout* l = EnsureFormLayout();
    ASSERT_TRUE(l->isVisible());

    const std::string csv = tmp / "goods.csv";
    kel::WriteBytes(csv, "No,Name,\"Note\"\r\n7,apple,\"a, b & <c>\"\r\n8,pear,x\r\n");
    ASSERT_TRUE(l->FileDropped(csv)) << l->StatusText();
    EXPECT_EQ(csv, l->StatusText());
    auto* tabs = Child<QTabWidget>(l, "PageControl");
    EXPECT_EQ("TabLayout", tabs->currentWidget()->objectName());
    auto* labels = Child<QListWidget>(l, "CkListLabel");
    ASSERT_EQ(3, labels->count());
    EXPECT_EQ("Note", labels->item(2)->text());
    EXPECT_EQ(2, Child<QListWidget>(l, "ListData")->count());
    EXPECT_EQ("Order", FromQt(Child<QLineEdit>(l, "EditData")->text()));

    // Another drop while the layout page is shown loads nothing.
    dialogs.AnswerNext(idOK);
    EXPECT_FALSE(l->FileDropped(tmp / "other.csv"));
    ASSERT_EQ(1u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[0].find("Drag & Drop は生成方法のタブで実行してください"));
    EXPECT_EQ(3, labels->count());

    // Name left out, a renamed column, the pages written for the data "Goods".
    labels->item(1)->setCheckState(Qt::Unchecked);
    labels->setCurrentRow(2);
    Child<QLineEdit>(l, "EditValue")->setText("Memo");
    Click(l, "BtUpdate");
    Child<QLineEdit>(l, "EditData")->setText("Goods");
    Child<QCheckBox>(l, "CheckRenban")->setChecked(false);
    Child<QCheckBox>(l, "CheckXML")->setChecked(true);
    Child<QCheckBox>(l, "CheckASP")->setChecked(true);
    Click(l, "Button3");
    EXPECT_EQ("書出完了" + userDir + "/Data/Goods.dat", l->StatusText());
    EXPECT_EQ("0007\ta, b & <c>\t\r\n0008\tx\t\r\n", kel::ReadBytes(userDir + "/Data/Goods.dat"));
    const std::string xml = kel::ReadBytes(userDir + "/XML/Goods.xml");
    EXPECT_NE(std::string::npos, xml.find("<Memo>&quot;a, b &amp; &lt;c&gt;&quot;</Memo>")) << xml;
    for (const char* f : {"Goods.xsl", "Goods-T.xsl", "Goods.asp", "Goods-T.asp"})
        EXPECT_TRUE(pfs::IsFile(userDir + "/XML/" + f)) << f;
    // The entry window's save kind was raised for the pages.
    EXPECT_EQ("XSL(Plain)", w->Doc().Model().props.Value(2, "XML"));

    // The column list round trip, and a refused extension through "実行(&G)".
    ASSERT_TRUE(l->SaveColumnList());
    EXPECT_EQ("No\r\nName\r\nMemo\r\n", kel::ReadBytes(userDir + "/DB/Order.tmp"));
    tabs->setCurrentIndex(0);
    Child<QLineEdit>(l, "EditFileName")->setText(ToQt(tmp / "book.xls"));
    dialogs.AnswerNext(idOK);
    Click(l, "BtExec");
    ASSERT_EQ(2u, dialogs.Shown().size());
    EXPECT_NE(std::string::npos, dialogs.Shown()[1].find("ファイル名（拡張子）が不適当です "));
    EXPECT_EQ(0, labels->count());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST_F(ClientDefWindow, TheXmlWindowEditsTheEntryWindowsValuesAndNames) {
    TFormMake* w = CurrentFormMake();
    ASSERT_NE(nullptr, w);
    QAction* menu = w->findChild<QAction*>("MenuXMLSetup");
    ASSERT_NE(nullptr, menu);
    menu->trigger();
    TFormXML* x = FormXML();
    ASSERT_NE(nullptr, x);
    ASSERT_TRUE(x->isVisible());
    EXPECT_TRUE(pfs::IsDir(userDir + "/XML"));
    // No ".vst" yet: the memo holds the names the items give.
    EXPECT_EQ("Cannot Open : " + userDir + "/XML/Order.vst", x->StatusText(1));
    auto* list = Child<QListWidget>(x, "CListXML");
    auto* memo = Child<QPlainTextEdit>(x, "MemoXML");
    // The Output after the last label has no name of its own.
    ASSERT_EQ(7, list->count());
    EXPECT_EQ("key\nname\nitem\nqty\nprice\n\nnote", memo->toPlainText());

    // The save kind sets the entry's "XML" property; 0 hides the root group.
    auto* group = Child<QGroupBox>(x, "GroupRoot");
    Child<QAbstractButton>(x, "RadioSave_3")->click();
    EXPECT_EQ(3, x->SaveKind());
    EXPECT_EQ("XSL(Table)", w->Doc().Model().props.Value(2, "XML"));
    Child<QAbstractButton>(x, "RadioSave_0")->click();
    EXPECT_TRUE(group->isHidden());
    EXPECT_EQ("XSL(Table)", w->Doc().Model().props.Value(2, "XML"));
    Child<QAbstractButton>(x, "RadioSave_1")->click();
    EXPECT_FALSE(group->isHidden());
    EXPECT_EQ("DTD", w->Doc().Model().props.Value(2, "XML"));

    // Typed values are the entry window's XML values.
    auto* version = Child<QLineEdit>(x, "EditVersion");
    version->selectAll();
    QTest::keyClicks(version, "1.1");
    EXPECT_EQ("1.1", w->Doc().Xml().Get(TXmlSettings::Version));
    EXPECT_EQ("Shift_JIS", w->Doc().Xml().Get(TXmlSettings::Encoding));

    // The names written back into the relations, and the ".vst" round trip.
    memo->setPlainText("code\n\nitem2");
    Click(x, "BtHannei");
    EXPECT_EQ("反映完了", x->StatusText(1));
    std::vector<std::string> relations;
    for (int i = 1; i <= w->Doc().Model().glCount; ++i) {
        const std::string& r = w->Doc().Model().arForm[static_cast<std::size_t>(i)][FM_KANREN];
        if (!r.empty() && r[0] == '%') relations.push_back(r);
    }
    EXPECT_EQ((std::vector<std::string>{"%code", "%name", "%item2", "%qty", "%price", "%note"}), relations);
    Click(x, "BtSave");
    EXPECT_EQ("code\r\n\r\nitem2\r\n", kel::ReadBytes(userDir + "/XML/Order.vst"));
    memo->clear();
    Click(x, "BtRead");
    EXPECT_EQ("code\n\nitem2", memo->toPlainText());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

}  // namespace
