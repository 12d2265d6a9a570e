#pragma once
// Windows created on first use, the program's main window, the system root
// settled at start, and the table of entry-window slots.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// The program's main window (owner of the windows created "owned by the
// main window"); nullptr until the program sets it.
QWidget* MainForm();
void SetMainForm(QWidget* form);

// The lazy creator: makes the window when `ref` is empty and keeps it there;
// a later call returns the same window. With `owned` the window belongs to
// the main window (it stays a window of its own, above it) and goes with it:
// `ref` (a variable that outlives the window) is then emptied, so the next
// call makes a new one. Windows made here live until the program ends, or
// their owner goes; closing one only hides it.
template <class TForm>
TForm* EnsureForm(TForm*& ref, bool owned) {
    if (!ref) {
        QWidget* owner = owned ? MainForm() : nullptr;
        ref = new TForm(owner);
        if (owner) ref->setWindowFlags(ref->windowFlags() | Qt::Window);
        // Freed with its owner: the next call makes it again.
        QObject::connect(ref, &QObject::destroyed, [&ref] { ref = nullptr; });
    }
    return ref;
}

// The folders a desktop program settles when its first window is made.
struct TSysRoots {
    std::string sysRoot;   // system root
    std::string userRoot;  // folder of the user folders
    std::string user;      // current user
};
// Reads "sys_ROOT" and "USER_ROOT" (section "Form" of the product key) and
// applies the root rule with the program folder given (the running
// program's folder in the programs, a test folder in tests). The result is
// kept as the program's roots.
const TSysRoots& SettleRoots(const std::string& programDir);
// Run by a desktop program before its first window: true when the stored
// "sys_ROOT" or the program folder's root with its "Home/Setup.dat" names a
// system root (FindSysRoot). Otherwise a message box (through the dialog
// service) says so and offers to make a root in a folder the user picks; on
// Yes and a chosen folder the root's folders are made, the folder is stored
// as "sys_ROOT" and the result is true. False (the program ends) when the
// user declines or the root cannot be made, which a message says; nothing
// is written in the program's folder.
bool EnsureSysRoot(const std::string& programDir);
// The roots last settled (empty before SettleRoots).
const TSysRoots& SysRoots();
void SetSysRoots(const TSysRoots& roots);

// The entry-window slots: at most kSlots entry windows are open at once,
// each in a numbered slot; `curFM` is the current one (-1 while none).
template <class TForm>
class TFormSlots {
public:
    static constexpr int kSlots = 11;

    std::vector<TForm*> arFormMake = std::vector<TForm*>(kSlots, nullptr);
    bool arFMAlive[kSlots] = {};
    int curFM = -1;
    int cntFormMake = 0;  // windows made since start, never lowered

    // Puts a new window into the lowest free slot: `make` creates it for the
    // slot. When all slots are in use nothing is made and the result is -1
    // with a message (taking over a slot would leave its open window outside
    // the table). `log` receives the progress lines.
    int CreateNew(const std::function<TForm*(int slot)>& make, std::string& message,
                  const std::function<void(const std::string&)>& log = nullptr) {
        if (log) log("▲.CreateNewFormMake( FuCommon ) curFM:" + std::to_string(curFM));
        int slot = -1;
        for (int i = 0; i < kSlots && slot < 0; ++i)
            if (!arFMAlive[i]) slot = i;
        if (slot < 0) {
            message = "エントリ画面は同時に" + std::to_string(kSlots) +
                      "個までです。どれかを閉じてから開いてください。";
            if (log) log(message);
            return -1;
        }
        curFM = slot;
        ++cntFormMake;
        arFMAlive[slot] = true;
        if (log) log("● arFMAlive[" + std::to_string(slot) + "] : True");
        arFormMake[slot] = make(slot);
        if (log) log(" End (CreateNewFormMake");
        return slot;
    }
    // The window of the slot closed: the slot is free for the next one.
    void Closed(int slot) {
        if (slot >= 0 && slot < kSlots) arFMAlive[slot] = false;
    }
    TForm* Current() const { return curFM >= 0 && arFMAlive[curFM] ? arFormMake[curFM] : nullptr; }
};
