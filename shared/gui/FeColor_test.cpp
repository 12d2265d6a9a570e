// The colour chooser, offscreen, with the system colour dialog scripted.
#include "shared/gui/FeColor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "shared/gui/DialogService.h"
#include "shared/gui/QtText.h"

namespace {

struct Chooser {
    TFormColor form;
    QScrollBar* Scr(const char* name) { return form.findChild<QScrollBar*>(name); }
    std::string Text() { return FromQt(form.findChild<QLineEdit*>("EditRGB")->text()); }
    void Click(const char* name) { QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton); }
};

TEST(FormColor, ShowsItsTextAndTakesTheSystemColour) {
    TScriptedDialogs dialogs;
    Chooser c;
    c.form.SetRGBText("#00ff00");
    c.form.show();
    EXPECT_EQ(0, c.Scr("ScrRed")->value());
    EXPECT_EQ(255, c.Scr("ScrGreen")->value());
    EXPECT_EQ("#00ff00", c.Text());
    EXPECT_EQ(ToQt("カラー設定 #00ff00"), c.form.windowTitle());

    c.form.SetRGBText("ff0000");
    c.form.ApplyColorText("#ff0000");
    dialogs.ColorNext(RGBColor(0, 255, 0));
    c.Click("BtSelect");
    EXPECT_EQ("#00ff00", c.Text());
    EXPECT_EQ(255, c.Scr("ScrGreen")->value());
    EXPECT_EQ(0, c.Scr("ScrRed")->value());
    EXPECT_EQ(RGBColor(0, 255, 0), c.form.ColorValue());

    dialogs.ColorCancelNext();  // cancelled: nothing moves
    c.Click("BtSelect");
    EXPECT_EQ("#00ff00", c.Text());
    EXPECT_TRUE(dialogs.Unexpected().empty());
}

TEST(FormColor, ModalRunGivesTheTextBackOnOKOnly) {
    Chooser c;
    std::string rgb = "0000ff";
    QTimer::singleShot(0, [&] { c.Click("BtOK"); });
    ASSERT_TRUE(c.form.Run(rgb));
    EXPECT_EQ("#0000ff", rgb);
    rgb = "123456";
    QTimer::singleShot(0, [&] {
        c.Click("BtClear");
        c.Click("BtCancel");
    });
    EXPECT_FALSE(c.form.Run(rgb));
    EXPECT_EQ("123456", rgb);
}

}  // namespace
