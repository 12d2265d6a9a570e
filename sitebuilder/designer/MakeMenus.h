#pragma once
// The menu bar of an entry window: file, edit, erase, view, tools, the
// developer's debug menu and help. Items marked for the developer show only
// with the window's developer items (F6 in the entry box). "Windows
// Client(&L)" and "ヘルプ(&H)", which do nothing, are present and disabled;
// commands that open a window of site management are enabled only while its
// services are there. The items act on the window, which owns them.
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class TFormMake;
enum class TWindowCommand;

class TMakeMenus {
public:
    // Builds the menu bar onto `window`.
    static void Build(TFormMake& window);

private:
    explicit TMakeMenus(TFormMake& window);
    void BuildFile();
    void BuildEdit();
    void BuildErase();
    void BuildView();
    void BuildTool();
    void BuildDebug();
    void BuildHelp();
    // A menu item; `run` empty: present but disabled.
    QAction* Item(QMenu* m, const char* name, const char* text, std::function<void()> run,
                  bool developer = false);
    // The menu item of one of the window's commands the frame's menus run,
    // named after the command and known to the window as its control.
    QAction* CommandItem(QMenu* m, TWindowCommand command, const char* text, std::function<void()> run,
                         bool developer = false);

    TFormMake& w_;
    QMenuBar* bar_;
};
