#pragma once
// Test helper: a window's help page. F1 on the window opens
// "<objectName>.htm" of the program's help folder; the page names every
// control of the window: each button, check box and radio button, group box,
// tab and menu item by its caption as the window shows it (menu items kept
// hidden, such as the developer's menu, aside).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/encoding/Encoding.h"
#include "platform/fs/Fs.h"
#include "shared/gui/QtText.h"
#include "shared/gui/SmallForms.h"
#include "shared/testing/TempDir.h"

namespace kel {

// A caption as the page names it: without its accelerator ("(&X)", "&"), its
// trailing "..." and surrounding blanks.
inline std::string CaptionText(QString text) {
    text.remove(QRegularExpression("\\(&.\\)"));
    text.remove('&');
    text.remove("...");
    return FromQt(text.trimmed());
}

// Whether a control belongs to the window itself, not to a window it owns
// (a menu belongs to the window of its menu bar).
inline bool OnWindow(const QWidget* w, const QWidget* window) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() && !qobject_cast<const QMenu*>(w)) return w == window;
    return false;
}

// The captions of a window's controls, each once, in the order found; the
// history items of a menu (the owner's recent entries, "MenuRireki<n>") aside.
inline std::vector<std::string> ControlCaptions(QWidget* window) {
    std::vector<std::string> out;
    const auto add = [&out](const QString& text) {
        const std::string c = CaptionText(text);
        if (c.empty() || c == "-") return;
        for (const std::string& o : out)
            if (o == c) return;
        out.push_back(c);
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (OnWindow(b, window)) add(b->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (OnWindow(g, window)) add(g->title());
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        if (OnWindow(t, window))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) add(t->tabText(i));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (OnWindow(bar, window))
            for (QAction* a : bar->actions())
                if (a->isVisible()) add(a->text());
    for (QMenu* m : window->findChildren<QMenu*>()) {
        if (!OnWindow(m, window) || !m->menuAction()->isVisible()) continue;
        add(m->title());
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator() && !a->menu() && !a->objectName().startsWith("MenuRireki"))
                add(a->text());
    }
    return out;
}

// The captions (Shift_JIS, as the program holds them) a page does not name
// (the page as the source tree keeps it, UTF-8), joined with "|".
inline std::string UnnamedCaptions(const std::string& utf8Page, const std::vector<std::string>& captions) {
    std::string page, out;
    if (!enc::FromUtf8(utf8Page, page)) return "(the page is no UTF-8 text)";
    for (const auto& [entity, ch] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at; (at = page.find(entity)) != std::string::npos;) page.replace(at, entity.size(), ch);
    for (const std::string& c : captions)
        if (page.find(c) == std::string::npos) out += c + "|";
    return out;
}

// F1 on the window with `help` the application's help handler: the page the
// help window shows.
inline std::string PageOfF1(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QTest::keyClick(window, Qt::Key_F1);
    return THTMLHelp::Window()->LocationURL();
}

// F1 on the window opens `folder`/`page`, and that page names each of the
// window's controls: empty, else the faults (UTF-8, for a test's message).
inline std::string HelpPageFaults(QWidget* window, const std::string& folder, const std::string& page) {
    std::string faults;
    const std::string shown = PageOfF1(window);
    if (shown != folder + "/" + page) faults += "F1 opened \"" + shown + "\"; ";
    const std::string unnamed = UnnamedCaptions(ReadBytes(folder + "/" + page), ControlCaptions(window));
    if (!unnamed.empty()) faults += page + " does not name: " + enc::ToUtf8Lossy(unnamed);
    return faults;
}

}  // namespace kel
