// The input panel's values by item kind, on real widgets offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

#include "client/CltPanel.h"
#include "shared/core/DateTime.h"
#include "shared/gui/QtText.h"

namespace {

// Builds a panel from a small definition before each test. The widgets are declared before the
// panel, so the panel is destroyed while they still exist.
class PanelValues : public ::testing::Test {
protected:
    QWidget body, system;
    QLineEdit password;
    TCltDef def;
    TCltPanel panel;

    void SetUp() override {
        // The third column is the item number the tests use. Radio lines carry their group's
        // number there: Radio 0 and 1 belong to item 4, Radio 2 and 3 to item 5. The Option lines
        // supply the choices of item 6, with "M" given twice on purpose.
        const char* lines[] = {
            "Text\t0\t1\t10\t10\t20\t60\t\t%key\t0\t\t\t",
            "Memo\t0\t2\t10\t40\t40\t100\t%note\t0",
            "Check\t0\t3\t10\t90\t20\t80\t0\t\t%gift\t0\tgift",
            "RdGrp\t0\t4\t150\t10\t60\t120\t0\t\tA\t%colour\t0",
            "RdGrp\t1\t5\t150\t80\t60\t120\t0\t\tB\t%size\t0",
            "Radio\t0\t4\t5\t5\t20\t50\tred\tA\t",
            "Radio\t1\t4\t5\t25\t20\t50\tblue\tA\t",
            "Radio\t2\t5\t5\t5\t20\t50\tS\tB\t",
            "Radio\t3\t5\t5\t25\t20\t50\t M \tB\t",
            "Select\t0\t6\t300\t10\t20\t100\t\t0\tx\t%kind",
            "Option\tS",
            "Option\tM",
            "Option\tM",
            "Text\t1\t7\t10\t120\t20\t100\t$TODAY\t%day\t0\t\t\t",
            "Text\t2\t8\t10\t150\t20\t100\t\t%plain\t0\t\t\t",
        };
        std::string text;
        for (const char* l : lines) text += std::string(l) + "\r\n";
        ReadCltText(text, "t.clt", {}, def);
        TPanelParents pp;
        pp.body = &body;
        pp.system = &system;
        pp.password = &password;
        panel.Build(def, pp);
    }
    // Uses EXPECT because a gtest ASSERT needs a function returning void; the item number in the
    // message tells which call failed.
    std::string Get(int item, int mode = kDispText) {
        std::string v;
        EXPECT_TRUE(panel.GetDispItem(mode, item, "", v)) << item;
        return v;
    }
    // Finds the button by object name, whose number is the second column of its Radio line, so
    // Radio(1) is "blue".
    QRadioButton* Radio(int i) { return body.findChild<QRadioButton*>(QString("Radio%1").arg(i)); }
};

// Both spellings of the tag become line breaks going in, and the blanks before "b" are dropped.
// Coming out, each line break becomes the upper-case tag.
TEST_F(PanelValues, MemoLinesInAndOut) {
    auto* memo = qobject_cast<QPlainTextEdit*>(panel.ItemWidget(2));
    ASSERT_NE(nullptr, memo);
    panel.DispSetItem(2, "a<br>  b<BR>c");
    EXPECT_EQ("a\nb\nc", memo->toPlainText());
    EXPECT_EQ("a<BR>b<BR>c", Get(2));
    memo->setPlainText("a\nb\nc");  // the widget gives LF alone
    EXPECT_EQ("a<BR>b<BR>c", Get(2));
}

// The two setters read a check box differently. DispSetItem compares with the item's own value, so
// "gift" checks it and "1" unchecks it, while SetDispItem takes "1" as checked.
TEST_F(PanelValues, CheckBoxFromATextLineAndFromARow) {
    auto* check = qobject_cast<QCheckBox*>(panel.ItemWidget(3));
    ASSERT_NE(nullptr, check);
    panel.DispSetItem(3, "gift");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ("gift", Get(3));
    panel.DispSetItem(3, "1");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ("", Get(3));
    panel.SetDispItem(3, "1");
    EXPECT_TRUE(check->isChecked());
}

TEST_F(PanelValues, RadioGroupsKeepTheirOwnSelection) {
    panel.SetDispItem(4, "blue");
    panel.SetDispItem(5, "M");  // trimmed captions compare equal
    EXPECT_EQ("blue", Get(4));
    // The match ignores the blanks around the caption, but the value read back keeps them.
    EXPECT_EQ(" M ", Get(5));
    EXPECT_TRUE(Radio(1)->isChecked());
    panel.SetDispItem(5, "XL");  // no match: the group is unchecked, the other keeps its choice
    EXPECT_EQ("", Get(5));
    EXPECT_EQ("blue", Get(4));
    panel.DispSetItem(4, "red");
    EXPECT_EQ("red", Get(4));
}

// The choices are S, M, M, so "M" must give index 1 and not 2.
TEST_F(PanelValues, DropDownFromARowSelectsTheFirstEqualChoice) {
    auto* s = qobject_cast<QComboBox*>(panel.ItemWidget(6));
    ASSERT_NE(nullptr, s);
    panel.SetDispItem(6, "M");
    EXPECT_EQ(1, s->currentIndex());
    panel.SetDispItem(6, "L");
    EXPECT_EQ(1, s->currentIndex()) << "no such choice: the selection stays";
    // DispSetItem, unlike SetDispItem, takes a text that is not among the choices.
    panel.DispSetItem(6, "free");
    EXPECT_EQ("free", Get(6));
}

TEST_F(PanelValues, EmptyInputsTheInitialVariableAndTheClear) {
    // A fixed clock makes the expansion of $TODAY predictable; the added half day must not show in
    // the date.
    SetClock([] { return EncodeDate(2024, 3, 7) + 0.5; });
    EXPECT_EQ("2024/03/07", Get(7));
    EXPECT_EQ("", Get(8));
    std::string v;
    EXPECT_TRUE(panel.GetDispItem(kDispText, 7, "", v, false));
    EXPECT_EQ("", v) << "no expansion when asked for none";
    // The clock is set through a free function and would outlast this fixture, so the override is
    // removed here. A failed EXPECT does not end the test, so this line is still reached.
    SetClock(nullptr);
    // Fills a text input, a check box and a radio group, so that the clear is tried on three kinds
    // of item.
    panel.DispSetItem(8, "x");
    panel.DispSetItem(3, "gift");
    panel.SetDispItem(4, "red");
    panel.Shoukyo();
    EXPECT_EQ("", Get(8));
    EXPECT_EQ("", Get(3));
    EXPECT_EQ("", Get(4));
}

TEST_F(PanelValues, ChecksThatAcceptEverything) {
    std::string value = "any thing", message;
    EXPECT_TRUE(ZokuseiCheck(def, panel, 8, value, message));
    EXPECT_EQ("any thing", value);
    // The same wrong input is judged by its state: a hidden password box lets the operation pass,
    // a shown one holding "other" fails against "secret", and an empty first argument passes
    // again.
    password.hide();
    EXPECT_TRUE(SousaCheck(panel, "#MATCH", "secret"));
    password.show();
    password.setText("other");
    EXPECT_FALSE(SousaCheck(panel, "#MATCH", "secret"));
    EXPECT_TRUE(SousaCheck(panel, "", "secret"));
}

}  // namespace

namespace {

TEST(PanelPassword, TheMatchInputIsMaskedAndTheOthersAreNot) {
    TCltDef def;
    std::string message;
    ASSERT_TRUE(ReadCltFile(KEL_TESTDATA "/Writer.clt", {}, def, message)) << message;
    // Item numbers start at 1, so 0 would mean the definition has no password item and the test
    // would check nothing.
    ASSERT_NE(0, def.passwordItem);
    QWidget body, system;
    QLineEdit keyEdit, keyTextEdit, password;
    TPanelParents pp;
    pp.body = &body;
    pp.system = &system;
    pp.keyEdit = &keyEdit;
    pp.keyTextEdit = &keyTextEdit;
    pp.password = &password;
    TCltPanel panel;
    panel.Build(def, pp);
    auto* match = qobject_cast<QLineEdit*>(panel.ItemWidget(def.passwordItem));
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(QLineEdit::Password, match->echoMode());
    EXPECT_EQ(QLineEdit::Normal, keyEdit.echoMode());
    // Goes through the items before the password item; those that are not line edits give a null
    // cast and are passed over.
    for (int item = 1; item < def.passwordItem; ++item)
        if (auto* e = qobject_cast<QLineEdit*>(panel.ItemWidget(item))) {
            EXPECT_EQ(QLineEdit::Normal, e->echoMode()) << item;
        }
}

}  // namespace
