#pragma once
// Cell member lists on an entry model.
//
// A member list is a text of tokens, each followed by ";": an item number or
// "-", a line break inside the cell. It holds at most kMemberBytes bytes, as
// the ".ext" carries it to the server program: an item that would not fit
// stays out with a message naming the cell (once per command), a renumbering
// that would overflow drops whole tokens from the end with a message; no
// number is ever cut.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shared/core/EntryModel.h"

constexpr int kMemberBytes = 50;

// The messages of one command; a full cell is named once.
struct TEditNotes {
    std::vector<std::string> lines;
    std::set<int> fullCells;
    void Full(int cell);
};

std::vector<std::string> MemberTokens(const std::string& list);
// Joins tokens into a list, dropping a break that stands first or doubles
// another one.
std::string JoinMembers(const std::vector<std::string>& tokens);
// The cell's list := tokens, whole tokens dropped from the end (with a note)
// when they pass kMemberBytes.
void StoreMembers(TEntryModel& m, int cell, const std::vector<std::string>& tokens, TEditNotes& notes);

bool ExstsMember(int item, const std::string& list);
// Appends the item; nothing for item 0, an item already listed, a Radio or
// an Option; false with a note when it would not fit.
bool AddItemTDMember(TEntryModel& m, int item, int cell, TEditNotes& notes,
                     const std::function<void(const std::string&)>& log = {});
// Every shown item (not hidden, not a Radio or an Option) that no cell from
// 0 to lastCell lists and whose row and column name a table cell (4 to
// lastCell) joins that cell's list, before the first higher item number
// there, so a new item stands where its row and column put it. Items of the
// areas around the table keep their lists as they are; a full cell is
// noted. Returns the number of items placed.
int PlaceUnlistedItems(TEntryModel& m, int columns, int lastCell, TEditNotes& notes,
                       const std::function<void(const std::string&)>& log = {});
// Removes every token equal to the item.
void KaijoTDMember(TEntryModel& m, int item, int cell);
// Item n deleted: its tokens dropped, higher numbers one lower.
void CompressMemberList(TEntryModel& m, int n, TEditNotes& notes);
// An item inserted behind item n: higher numbers one higher.
void ExpandMemberList(TEntryModel& m, int n, TEditNotes& notes);
// Item `from` moved behind item `to`.
void MoveMemberNumber(TEntryModel& m, int from, int to, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log = {});
// Every number n of the cell's list becomes conv[n]; a number without a
// mapping (or mapped to 0) is dropped with a log line.
void RenumberTDMember(TEntryModel& m, int cell, const std::vector<int>& conv, TEditNotes& notes,
                      const std::function<void(const std::string&)>& log = {});
