#pragma once
// The layout tab of the demo entry Guest/Order driven by mouse (one table
// row of eight cells: the Text %name in cell 5, the Select %item in cell 6,
// the Text %qty in cell 7, the Memo %note in cell 10): the window shown on
// its layout, and helpers to find controls and cells and to press, drag and
// release with QTest's synthesized mouse events.
#include <QTabWidget>
#include <QWindow>

#include "DemoDesigner.h"
#include "shared/core/EntryModel.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"

class TDemoLayout : public TDemoDesigner {
protected:
    TFormMake* w = nullptr;
    TLayoutTab* tab = nullptr;
    TLayoutMouse* mouse = nullptr;

    void SetUp() override {
        StartOn({"Order.ent", "Order.ess"});
        w = CurrentFormMake();
        ASSERT_NE(nullptr, w);
        w->window()->resize(1300, 700);
        w->window()->show();
        Child<QTabWidget>(w, "PageItemCon")->setCurrentIndex(1);
        tab = w->LayoutTab();
        tab->Designlayout();
        mouse = w->findChild<TLayoutMouse*>();
        ASSERT_NE(nullptr, mouse);
        QCoreApplication::processEvents();
    }
    // The control widget of an item, the panel of a cell.
    QWidget* Control(int item) const {
        for (QWidget* c : tab->View()->ControlWidgets())
            if (c->property(kPropItem).toInt() == item) return c;
        ADD_FAILURE() << "no control of item " << item;
        return nullptr;
    }
    QWidget* Cell(int cell) const {
        return tab->View()->CellPanel(cell);
    }
    // A point of `panel` on none of its children.
    static QPoint FreePoint(QWidget* panel) {
        for (int y = panel->height() - 3; y > 1; y -= 4)
            for (int x = panel->width() - 3; x > 1; x -= 4)
                if (!panel->childAt(x, y)) return QPoint(x, y);
        ADD_FAILURE() << "no free point on " << FromQt(panel->objectName());
        return QPoint(1, 1);
    }
    const TArFormData& Item(int i) const { return w->Model().arForm[static_cast<std::size_t>(i)]; }
    std::string Members(int cell) const { return FixedText(w->Model().arTDParm[static_cast<std::size_t>(cell)].sMember); }
    // A press at `from` inside `c`, moves to `to` (in the same control's
    // space at the press) and a release there, with `button`.
    void Drag(QWidget* c, QPoint from, QPoint to, Qt::MouseButton button) {
        QWindow* win = c->window()->windowHandle();
        const QPoint a = c->mapTo(c->window(), from), b = c->mapTo(c->window(), to);
        QTest::mousePress(win, button, {}, a);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(win, a + (b - a) * step / 4);
        QTest::mouseRelease(win, button, {}, b);
    }
    // The re-layout that a mouse command leaves to TimerLayout, and the end
    // of the double-click time (a next release on the item is a new click).
    void Settle() {
        QTRY_VERIFY_WITH_TIMEOUT(!tab->TimerLayout()->isActive() && !mouse->TimerDoubleOff()->isActive(), 5000);
        QCoreApplication::processEvents();
    }
};
