// The history lists of the desktop programs and the menu that shows one.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QObject>

#include "platform/registry/Registry.h"
#include "shared/gui/QtText.h"
#include "shared/gui/Rireki.h"
#include "shared/gui/RirekiMenu.h"

namespace {

TEST(Rireki, FirstStaysLaterMovesToFrontTenShown) {
    TRireki r;
    r.items = {"A", "B", "C"};
    EXPECT_FALSE(r.Save("A"));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), r.items);
    EXPECT_TRUE(r.Save("C"));
    EXPECT_EQ((std::vector<std::string>{"C", "A", "B"}), r.items);
    for (int i = 0; i < 12; ++i) r.Save("S" + std::to_string(i));
    EXPECT_EQ(15u, r.items.size());  // the list is not cut
    const std::vector<std::string> captions = r.Captions();
    ASSERT_EQ(10u, captions.size());
    EXPECT_EQ("1    S11", captions[0]);
    EXPECT_EQ("10    S2", captions[9]);
}

TEST(Rireki, ReadsAndWritesTheTenKeysOnly) {
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    r.WriteString("Setup", "MenuEntry0", "Demo/Menu");
    r.WriteString("Setup", "MenuEntry1", "");
    r.WriteString("Setup", "MenuEntry2", "Demo/Order");
    r.WriteString("Setup", "MenuEntry10", "Demo/Late");
    TRireki list;
    list.Read(r, "MenuEntry");
    EXPECT_EQ((std::vector<std::string>{"Demo/Menu", "Demo/Order"}), list.items);
    EXPECT_EQ((std::vector<std::string>{"1    Demo/Menu", "2    Demo/Order"}), list.Captions());

    // Written back as read: the gap closes and leaves no second copy.
    list.Write(r, "MenuEntry");
    list.Read(r, "MenuEntry");
    EXPECT_EQ((std::vector<std::string>{"Demo/Menu", "Demo/Order"}), list.items);
    EXPECT_FALSE(r.ValueExists("Setup", "MenuEntry2"));

    // A list grown past ten writes its first ten: no key piles up behind them.
    for (int i = 0; i < 11; ++i) list.Save("U/E" + std::to_string(i));
    list.Write(r, "MenuEntry");
    EXPECT_EQ("U/E10", r.ReadString("Setup", "MenuEntry0", ""));
    EXPECT_EQ("U/E1", r.ReadString("Setup", "MenuEntry9", ""));
    for (const char* past : {"MenuEntry11", "MenuEntry12"}) EXPECT_FALSE(r.ValueExists("Setup", past)) << past;
}

// The menu's items carry its names below its heading (none without one),
// show the list's captions (with accelerators when asked) and hide the rest;
// a chosen item names its value.
TEST(RirekiMenu, ShowsTheListUnderItsNamesAndHeading) {
    TRireki list;
    list.items = {"Guest/Order", "Demo/Menu"};
    for (const QString& heading : {QString(), ToQt("履歴")}) {
        QMenu menu;
        QObject context;
        TRirekiMenu rireki(list);
        int chosen = -1;
        rireki.AddItems(&menu, {"MenuRireki", heading}, &context, [&](int i) { chosen = i; });
        const QList<QAction*> actions = menu.actions();
        ASSERT_EQ(TRireki::kShown + (heading.isEmpty() ? 0 : 1), actions.size());
        if (!heading.isEmpty()) {
            EXPECT_EQ(heading, actions[0]->text());
            EXPECT_FALSE(actions[0]->isEnabled());
        }
        rireki.Show();
        EXPECT_EQ("MenuRireki1", rireki.Item(1)->objectName());
        EXPECT_EQ(ToQt("2    Demo/Menu"), rireki.Item(1)->text());
        EXPECT_TRUE(rireki.Item(1)->isVisible());
        EXPECT_FALSE(rireki.Item(2)->isVisible());
        rireki.Show(true);
        EXPECT_EQ(ToQt("1    Guest/Order(&1)"), rireki.Item(0)->text());
        rireki.Item(1)->trigger();
        EXPECT_EQ(1, chosen);
        std::string value;
        ASSERT_TRUE(rireki.ValueAt(1, value));
        EXPECT_EQ("Demo/Menu", value);
        EXPECT_FALSE(rireki.ValueAt(2, value));
        EXPECT_FALSE(rireki.ValueAt(-1, value));
    }
}

}  // namespace
