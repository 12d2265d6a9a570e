// The owner's road on a fresh root made by make-site: an entry designed with
// the designer's model (an auto-numbered key, a text field, a choice, a text
// area, a register button and a data list button, the last three in the
// layout's lower area) is saved; the front program and Quillet (CGI mode, as the web server runs
// them) show every item; a register stores every typed value in its field;
// the list shows the record; the record client and the data manager read the
// record file and show every field.
//
// With KEL_ROAD_LOOK set to a folder (scripts/look road), the root is
// <folder>/root and is kept, and the record client's and the data manager's
// windows are saved as Merrow.png and Tolvane.png in the folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>

#include "client/MerrowStart.h"
#include "client/FeClient.h"
#include "client/CltPanel.h"
#include "datamanager/FeData.h"
#include "datamanager/FeKensaku.h"
#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "shared/core/EntryRead.h"
#include "shared/core/HtmlTag.h"
#include "shared/core/TextUtil.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"
#include "shared/testing/FrontCgi.h"
#include "shared/testing/TempDir.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/FuClient.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/ItemEditor.h"

namespace {

// Lays the entry out and saves it as the designer's save does, asking nothing.
void LayOutAndSave(TEntryDoc& doc, TDesignLayout& layout) {
    ASSERT_TRUE(layout.Designlayout());
    TSaveContext ctx;
    ctx.noConfirm = true;
    std::string message;
    ASSERT_TRUE(doc.EntrySave(ctx, message)) << message;
}

// The one-time token of a rendered form, empty when it has none.
std::string FormToken(const std::string& form) {
    const std::string mark = "name=\"Token\" value=\"";
    const std::size_t at = form.find(mark);
    if (at == std::string::npos) return std::string();
    const std::size_t start = at + mark.size();
    return form.substr(start, form.find('"', start) - start);
}

class Road : public ::testing::Test {
protected:
    kel::TempDir tmp;
    std::string root = tmp / "Kelvodra";
    std::string home = root + "/Home";
    std::string guest = root + "/User/Guest";
    TScriptedDialogs dialogs;

    std::string look;

    void SetUp() override {
        if (const char* folder = std::getenv("KEL_ROAD_LOOK")) {
            look = folder;
            root = look + "/root";
            home = root + "/Home";
            guest = root + "/User/Guest";
        }
        std::string err;
        int code = -1;
        pproc::Process make;
        ASSERT_TRUE(pproc::Spawn({"/bin/bash", KEL_MAKE_SITE, root, KEL_BINDIR}, {}, &make, &err)) << err;
        ASSERT_TRUE(make.Wait(120000, code));
        ASSERT_EQ(0, code);
        setenv("KELVODRA_CONFIG_DIR", (root + "/Settings").c_str(), 1);
        SetEntryRoots(root, root + "/User", root + "/User/Sys/Module");
    }

    // One run of the front program as the web server runs it: its output.
    std::string Cgi(const std::string& entry, const std::string& method, const std::string& body = "") {
        std::string out, err;
        EXPECT_TRUE(kel::RunFrontCgi(home + "/Mordaunt", {"KELVODRA_CONFIG_DIR=" + root + "/Settings"}, method,
                                     "Parm=Guest!" + entry, body, tmp.path(), out, err)) << err;
        return out;
    }
    template <class W>
    W* Find(QWidget* in, const char* name) {
        W* w = in->findChild<W*>(name);
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
};

// The item dialog's edit of one item: its fields shown, changed, applied.
void EditItem(TEntryDoc& doc, int item, const std::function<void(TItemFields&)>& change) {
    TItemFields f;
    doc.ShowItem(item, f);
    change(f);
    doc.EditToLView(item, doc.ListRowOf(item), true, f);
}

// The item dialog's 関連 and 値 of an input item: the record field `field`
// ("%name") it stores and shows.
void NameField(TEntryDoc& doc, int item, const std::string& field) {
    EditItem(doc, item, [&](TItemFields& f) {
        f.column[FM_KANREN] = field;
        f.column[FM_VALUE] = field;
    });
}

// "追加" of one item of `kind` at the end; `row` the layout's drop row
// (empty: beside the last item).
int AddItem(TEntryDoc& doc, const std::string& kind, const std::string& row = "") {
    doc.SetDrop(row, row.empty() ? "" : "1");
    doc.SetSpPos(doc.Model().glCount);
    std::string m;
    EXPECT_TRUE(TItemEditor(doc).CreateListItem(0, 1, kind, nullptr, m)) << m;
    doc.SetDrop("", "");
    return doc.Model().glCount;
}

TEST_F(Road, DesignedEntryServedRegisteredAndReadByTheClientAndTheDataManager) {
    // ---- The designer ----
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("Toiawase");
    doc.SetCheck({true, false, false});
    const int key = AddItem(doc, "Text");
    EditItem(doc, key, [](TItemFields& f) {
        f.column[FM_OPTION] = "#AUTO";  // 数値（自動採番）
        f.attribute[KIND_TEXT] = "HIDDEN";
        f.column[FM_KANREN] = "%key";
        f.column[FM_VALUE] = "%key";
    });
    const int name = AddItem(doc, "Text");
    NameField(doc, name, "%name");
    const int choice = AddItem(doc, "Select");
    {
        TItemFields f;
        doc.ShowItem(choice, f);
        std::string m;
        ASSERT_TRUE(TItemEditor(doc).Hannei(choice, {"りんご", "みかん"}, f, m)) << m;
    }
    NameField(doc, choice, "%choice");
    const int memo = AddItem(doc, "Memo", "LAST");
    NameField(doc, memo, "%memo");
    const int submit = AddItem(doc, "Submit", "LAST");
    EditItem(doc, submit, [](TItemFields& f) {
        f.column[FM_VALUE] = "登録";
        f.attribute[KIND_SUBMIT] = "登録";
    });
    // The quick-edit dialog's data display "一覧表示": a data list button.
    const int listButton = AddItem(doc, "Submit", "LAST");
    EditItem(doc, listButton, [](TItemFields& f) {
        f.column[FM_VALUE] = "一覧表示";
        f.attribute[KIND_SUBMIT] = "データ一覧";
    });
    ASSERT_EQ("LAST", doc.Model().arForm[static_cast<std::size_t>(memo)][FM_GYOU]);
    ASSERT_EQ("LAST", doc.Model().arForm[static_cast<std::size_t>(submit)][FM_GYOU]);
    ASSERT_EQ("1", doc.Model().arForm[static_cast<std::size_t>(submit)][FM_ZOKUSEI]);

    TFixedMeasurer measurer;
    TDesignLayout layout(doc.Model(), measurer);
    ASSERT_NO_FATAL_FAILURE(LayOutAndSave(doc, layout));
    std::string message;
    ASSERT_TRUE(SaveClientAP(doc, layout.Result(), layout.MaxGnum(), message)) << message;
    ASSERT_TRUE(MakeFieldTeigi(doc, message)) << message;
    // The saved entry has its record file.
    ASSERT_TRUE(pfs::IsFile(guest + "/Data/Toiawase.dat"));

    // ---- The web: every item on the page ----
    const std::string form = Cgi("Toiawase", "GET");
    const auto itemName = [&](const char* kind, int item) { return std::string(kind) + ":" + std::to_string(item); };
    for (const std::string& control : {"Name=\"" + itemName("Text", name) + "\"",
                                       "Name=\"" + itemName("Select", choice) + "\"",
                                       "name=\"" + itemName("Memo", memo) + "\"",
                                       "name=\"" + itemName("Submit", submit) + "\""})
        EXPECT_NE(std::string::npos, form.find(control)) << control << "\n" << form;
    EXPECT_NE(std::string::npos, form.find("りんご")) << form;
    EXPECT_NE(std::string::npos, form.find("value=\"登録\"")) << form;
    EXPECT_EQ(std::string::npos, form.find("データが存在しません")) << form;

    // ---- A register stores every typed value in its field ----
    const std::string token = FormToken(form);
    ASSERT_NE("", token);
    const std::string body = itemName("Text", name) + "=" + UrlEncode("山田花子") + "&" +
                             itemName("Select", choice) + "=" + UrlEncode("みかん") + "&" +
                             itemName("Memo", memo) + "=" + UrlEncode("午前中に\r\nお願いします") + "&" +
                             itemName("Submit", submit) + "=" + UrlEncode("登録") +
                             "&Token=" + token;
    const std::string answer = Cgi("Toiawase", "POST", body);
    EXPECT_NE(std::string::npos, answer.find("Done=1-0001")) << answer;
    EXPECT_EQ("0001\t山田花子\tみかん\t午前中に<BR>お願いします\r\n", kel::ReadBytes(guest + "/Data/Toiawase.dat"))
        << kel::ReadBytes(home + "/Tmp/Log/Quillet.log");

    // ---- The list shows the record ----
    const std::string list = Cgi("Toiawase", "GET");
    EXPECT_NE(std::string::npos, list.find("山田花子")) << list;
    EXPECT_NE(std::string::npos, list.find("午前中に")) << list;

    // ---- The record client: the designer's layout shows every field ----
    {
        TFormClient* c = StartMerrow(home, {"Guest", "Toiawase"});
        QCoreApplication::processEvents();
        struct End {
            ~End() { EndMerrow(); }
        } end;
        // No box shows a record field's name before a record is shown.
        for (QLineEdit* box : c->findChildren<QLineEdit*>())
            EXPECT_FALSE(box->text().startsWith('%')) << FromQt(box->objectName()) << " " << FromQt(box->text());
        auto* rows = Find<QTreeWidget>(c, "LView");
        ASSERT_EQ(1, rows->topLevelItemCount()) << c->PanelText(3);
        rows->setCurrentItem(rows->topLevelItem(0));
        const TCltPanel& panel = c->Panel();
        auto* nameBox = qobject_cast<QLineEdit*>(panel.ItemWidget(2));
        ASSERT_NE(nullptr, nameBox);
        EXPECT_EQ(ToQt("山田花子"), nameBox->text());
        auto* choiceBox = qobject_cast<QComboBox*>(panel.ItemWidget(3));
        ASSERT_NE(nullptr, choiceBox);
        EXPECT_EQ(ToQt("みかん"), choiceBox->currentText());
        auto* memoBox = qobject_cast<QPlainTextEdit*>(panel.ItemWidget(4));
        ASSERT_NE(nullptr, memoBox);
        EXPECT_EQ(ToQt("午前中に\nお願いします"), memoBox->toPlainText());
        if (!look.empty()) {
            EXPECT_TRUE(c->grab().save(ToQt(look + "/Merrow.png")));
        }
    }

    // ---- The data manager: the record with every field ----
    {
        TFormData* dm = StartTolvane(home, {"Guest", "Toiawase"});
        QCoreApplication::processEvents();
        struct End {
            ~End() { EndTolvane(); }
        } end;
        Find<QToolButton>(dm, "BtTextBase")->click();
        Find<QPushButton>(dm, "BtKensaku")->click();
        auto* records = Find<QListWidget>(dm, "ListIchiran");
        ASSERT_EQ(1, records->count()) << dm->PanelText(0);
        records->setCurrentRow(0);
        auto* fields = Find<QListWidget>(dm, "ListEdit");
        std::vector<std::string> values;
        for (int i = 0; i < fields->count(); ++i) values.push_back(FromQt(fields->item(i)->text()));
        EXPECT_EQ((std::vector<std::string>{"0001", "山田花子", "みかん", "午前中に<BR>お願いします"}), values);
        EXPECT_LE(dm->frameGeometry().width(), 1600);
        if (!look.empty()) {
            EXPECT_TRUE(dm->grab().save(ToQt(look + "/Tolvane.png")));
        }
    }
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

// An entry left at the designer's defaults names no record field: its page
// shows, and a register says why it stores nothing instead of "登録完了".
TEST_F(Road, ARegisterThatWouldStoreNothingSaysSo) {
    TEntryDoc doc(0);
    doc.SetUser("Guest");
    doc.SetEntryName("Bare");
    const int name = AddItem(doc, "Text");
    const int submit = AddItem(doc, "Submit");
    EditItem(doc, submit, [](TItemFields& f) { f.attribute[KIND_SUBMIT] = "登録"; });
    TFixedMeasurer measurer;
    TDesignLayout layout(doc.Model(), measurer);
    ASSERT_NO_FATAL_FAILURE(LayOutAndSave(doc, layout));

    const std::string form = Cgi("Bare", "GET");
    const std::string token = FormToken(form);
    ASSERT_NE("", token) << form;
    const std::string answer = Cgi("Bare", "POST",
                                   "Text:" + std::to_string(name) + "=" + UrlEncode("山田花子") + "&Submit:" +
                                       std::to_string(submit) + "=x&Token=" + token);
    EXPECT_NE(std::string::npos, answer.find("保存する項目がありません")) << answer;
    EXPECT_EQ(std::string::npos, answer.find("Done=1")) << answer;
    EXPECT_EQ("", kel::ReadBytes(guest + "/Data/Bare.dat"));
}

}  // namespace
