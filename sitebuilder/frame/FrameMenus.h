#pragma once
// The frame's menu bar: the file, entry, edit, view, tools, debug and help
// menus. The entry window's commands go through the designer's port; the
// others to the frame, its file commands and the windows they name.
#include <QObject>
#include <functional>
#include <string>

class QMenu;
class QMenuBar;
class THTMLHelp;
class TFrame;
class TFrameFileCommands;
class TRirekiMenu;
enum class TWindowCommand;

class TFrameMenus : public QObject {
public:
    // What the menus start on the frame beyond TFrame.
    struct TLinks {
        // The upper site box's text: the site the wizard starts on.
        std::function<std::string()> site1;
        // "画面起動(&G)": the record client on the current user and entry.
        std::function<void()> gamenKidou;
        // "画像選択(&G)": the image chooser on the user.
        std::function<void()> imageChooser;
        // "サイトの変更を保存しないで終了(&C)".
        std::function<void()> closeDroppingChanges;
        // A history item chosen (its index).
        std::function<void(int)> siteHistoryChosen, entryHistoryChosen;
    };
    TFrameMenus(TFrame& frame, TFrameFileCommands& files, TLinks links, QObject* parent = nullptr);

    // Every menu onto `bar`; the history items of `sites` end the file menu,
    // those of `entries` the entry menu.
    void Build(QMenuBar* bar, TRirekiMenu& sites, TRirekiMenu& entries);
    // "表示(&V)", which the tool bars' part items fill further.
    QMenu* ViewMenu() const { return viewMenu_; }
    // The view menu's "サイト・ツリー２(&2)" and "ガイド　メッセージ(&G)", and the
    // debug menu "MenuDebug".
    QAction* Tree2Item() const { return tree2Item_; }
    QAction* GuideItem() const { return guideItem_; }
    QMenu* DebugMenu() const { return debugMenu_; }

private:
    void BuildFileMenu(QMenuBar* bar, TRirekiMenu& sites);
    void BuildEntryMenu(QMenuBar* bar, TRirekiMenu& entries);
    void BuildEditMenu(QMenuBar* bar);
    void BuildViewMenu(QMenuBar* bar);
    void BuildToolsMenu(QMenuBar* bar);
    // Hidden (the frame's debug items stay hidden at start).
    void BuildDebugMenu(QMenuBar* bar);
    void BuildHelpMenu(QMenuBar* bar);
    // The entry window's own command run on the current window; false with
    // the message in panel 3 when it cannot.
    bool WindowCommand(TWindowCommand command);
    // An item for the window's command, named after it with "Fm" before it.
    void AddWindowCommand(QMenu* menu, const char* caption, TWindowCommand command);
    // The HTML form importer of the designer, through its port; `entryMode`
    // switches to entry editing first.
    void AddKaiseki(QMenu* menu, const char* caption, const char* name, bool entryMode);
    // "トピックの検索(&H)": the frame's own help connector on
    // <system root>/Brannock.chm.
    void ShowHelpTopics();

    TFrame& frame_;
    TFrameFileCommands& files_;
    TLinks links_;
    QMenu* viewMenu_ = nullptr;
    QAction* tree2Item_ = nullptr;
    QAction* guideItem_ = nullptr;
    QMenu* debugMenu_ = nullptr;
    THTMLHelp* help_ = nullptr;
};
