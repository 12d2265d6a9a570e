#pragma once
// The paged record engine: one page of the entry's record list from its
// record file (a text record database file, read line by line without the
// database's lock, never held whole in memory). Lines are filtered by the
// keywords, classified as root or reference records, skipped up to the
// resume key, collected into a ring of page-size slots (the newest page when
// the list is shown newest first) and grown to the end of a thread in
// time-reference mode; each record of the page is then written by loading
// its fields into the items (DealRec). After the records come the hidden
// fields SYSKEY, SYSKEYMAX, SYSKEYMIN, the next-page button and the footers.
//
// Record lines reach the page only through the strict forbidden-tag filter.
// A page that shows no record writes the entry's items once, with plain
// field names ("Text:5"): the blank input form.
#include <string>

#include "server/entry/RunState.h"

namespace quillet {

// Reads the link entry's text file for the entry variables (ReadEntryText of
// the shared library) into the run state: arValue, arIndex, arData (empty
// values), GyakuRec, etKeyNumber, masterFile, entryFile, the tag level, and
// column 17 of the items that carry a variable.
bool LoadEntryText(TRunState& rs, const std::string& path, std::string& message);

// The list settings of the items: page size and page mode ("820"),
// time-reference mode ("291" on a System item valued "時刻参照型"), list
// header ("370"), page footer ("373"), record header ("380") and record
// footer ("381": Label values and Submit buttons).
void KaisekiEntryData(TRunState& rs);

// Writes one page of the record file `path` into the output buffer. False
// with " No Data " + path (no file), " ReadDataFile: " + the opener's text,
// or "Error Break件数" (page size below 1); true otherwise. The keys written,
// the hidden fields and the button name are kept in rs.list.
bool ReadDataFile(TRunState& rs, const std::string& path, std::string& message);

// Writes one record: its fields into the items, then the TOP items, the
// tables and the row-"0" items, then the items' designed values back.
// `tableOpen` tells whether the list table is open (it stays open across
// records when TBL_ALL_VALID is set).
void DealRec(TRunState& rs, const std::string& key, const std::string& nextKey,
             const std::string& line, bool& tableOpen);

// Writes the entry's items once outside any record (the blank form).
void WriteForm(TRunState& rs);

// True without keywords; otherwise when any keyword occurs in the line,
// compared without regard to the case of ASCII letters (double-byte
// characters stepped over).
bool ExistKeyword(const TRunState& rs, const std::string& line);

// REC_ROOT: second field empty, equal to the key or "0000"; REC_REFERENCE:
// second field a non-zero integer other than the key; REC_OTHER otherwise.
int RootRefHantei(const std::string& line);

// The record's fields into the entry variables and the items' working values.
void MoveDataToOutput(TRunState& rs, const std::string& line);

// Writes the items whose row (column 8) is `rowText` and appends them as one
// line.
void NonTableItem(TRunState& rs, const std::string& rowText);
// The items below the tables: those of row "0", then those the designer
// placed in the area below the table (row "LAST", then "BOTTOM").
void NonTableItems(TRunState& rs);

// SYSKEY (time-reference growth only), SYSKEYMAX and SYSKEYMIN.
void SetKeyMax(TRunState& rs, int keyMax, const std::string& lastKey, bool grown);

// "<hr>" without table layout, the next-page button on a break, the record
// footer and SYSREC.
void DispFooter(TRunState& rs, bool pageBreak);

// The button of a record-footer Submit item.
std::string GetWriteSubmit(const TRunState& rs, int item);

}  // namespace quillet
