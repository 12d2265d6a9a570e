#pragma once
// An entry window as the frame sees it: one entry of one user in a numbered
// slot, with its item table. The frame keeps these in its slot table; the
// settings window's item commands work on the current one. The designer's
// entry window implements it; so does the frame's own placeholder
// (TEntryHolder), which the frame uses when no designer is registered.
#include <string>

#include "shared/core/EntryModel.h"

class QWidget;

class TEntryWindow {
public:
    virtual ~TEntryWindow() = default;

    // The widget the frame shows in its window area.
    virtual QWidget* Widget() = 0;
    // The window's own slot number.
    virtual int Slot() const = 0;
    // The user that owns the window's entry, and the entry's name.
    virtual const std::string& User() const = 0;
    virtual void SetUser(const std::string& user) = 0;
    virtual const std::string& Entry() const = 0;
    // The entry box alone takes another name (the items stay).
    virtual void SetEntryName(const std::string& entry) = 0;
    virtual TEntryModel& Model() = 0;

    // Gives the window its user and entry and reads the entry (an entry
    // without files stays empty). False with a message when the user or
    // entry is no bare name or the files cannot be read.
    virtual bool OpenEntry(const std::string& user, const std::string& entry, std::string& message) = 0;
    // Reads another user's entry into this window, which keeps its own user.
    virtual bool ReadEntryOf(const std::string& user, const std::string& entry, std::string& message) = 0;
    // The item list shown again from the table.
    virtual void RebuildList() = 0;
    // Panel 1 of the window's status bar (panel 0 shows the user).
    virtual void SetStatus(const std::string& text) = 0;
    virtual std::string StatusText() const = 0;
    // The index of the window's active page (0 its item list, 1 its layout).
    virtual int ActivePage() const { return 1; }
    // The window's kind box takes an item kind (a keyword of the kind
    // table); a kind it does not list changes nothing.
    virtual void ChooseKind(const std::string& kind) { (void)kind; }
};
