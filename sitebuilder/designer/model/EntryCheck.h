#pragma once
// The entry window's consistency check over its item table: the radio and
// option groups numbered again, the fields a member does not use cleared,
// the field numbers per data file, the item numbers and stray TABs.
// Texts are Shift_JIS.
#include <functional>
#include <string>
#include <utility>

#include "shared/core/EntryModel.h"

// True when a button of the entry shows, changes or deletes stored records
// (a list, a search, a call, a change or a delete) while the entry has no
// authentication group: anyone who opens the page may do so.
bool OpensRecordsToAll(const TEntryModel& model);

class TEntryCheck {
public:
    // `expanded`: the item list shows every Option and Radio (folded members
    // get no field number). `log` receives the trace lines (may be empty).
    TEntryCheck(TEntryModel& model, bool expanded, std::function<void(const std::string&)> log)
        : model_(model), expanded_(expanded), log_(std::move(log)) {}

    // Numbers each RdGrp's group and gives its Radios that group; the last group number.
    int HenseiRadioGroup();
    // Numbers each Select's group on from `group` and gives its Options that group.
    void HenseiSelectOption(int& group);
    // Clears the file (unless "0" or "-1"), required mark and field number of
    // every Option and Radio.
    void ItemFieldClearValid();
    // Field numbers per data file (1 to 2; others count with file 0); an
    // input item without a file number gets file 1. With `renumberAll` every
    // field is numbered again, else numbers already past the count stay.
    void FileAutohensei(bool renumberAll);
    // The last item whose number (column FM_NO) is not its row, as a message;
    // empty when all agree.
    std::string CheckFMNumber() const;
    // Cuts every column of every item at its first TAB; `message` tells the
    // last cut. Always true.
    bool TabCharCheck(std::string& message);

private:
    void Log(const std::string& s) const {
        if (log_) log_(s);
    }

    TEntryModel& model_;
    bool expanded_;
    std::function<void(const std::string&)> log_;
};
