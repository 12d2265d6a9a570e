#pragma once
// The text record database: the records one entry collected, kept in one text
// record file (".dat"), with search, the next free record key, and insert,
// change and delete under a lock file that keeps two writers apart.
//
// The record file: Shift_JIS text, one record per line ended by CR LF (LF or
// CR alone are read as line ends too), fields separated by TAB, the record
// key in the first field (written "%4.4d" by the desktop programs), no header
// or trailer line. After every successful update the file is sorted by the
// whole line without regard to case (CompareTextCI), ascending or descending,
// holds no two lines that compare equal and no blank lines. Line breaks inside
// values are stored as "<BR>" (LinesToBR, BRToLines).
//
// The lock file lies beside the data file, named like it up to the first "."
// of its file name, with the extension ".lck" ("Shop.dat" -> "Shop.lck"). It
// exists while a writer holds it open and locked; a lock file that nobody
// holds (its writer ended without removing it) is taken over. Only writers
// take it; readers (SearchTextDB, GetNextKeyTextDB, the server programs) never
// wait for a writer: a writer replaces the data file whole, through a
// temporary file in the same folder, so a reader sees the old or the new file.
//
// The routines keep process-wide state (the slot table, the one lock handle,
// the file-order setting) and run on the program's main thread. Each returns
// true on success and puts its message into `message`; the writers and the
// lock also give what their call came to as a result code (`result`, when
// not nullptr), so that a caller never has to read the message to tell a
// busy lock from a missing record.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/Journal.h"

// What a write or a lock attempt came to.
enum class TTextDBResult {
    Ok,           // done
    Busy,         // another writer held the lock through every attempt
    NotFound,     // a change or delete found no record with the key (or no data file)
    Duplicate,    // the key is taken, or the file would hold two lines that compare equal
    WriteFailed,  // the data file or the lock file could not be written
    Failed,       // anything else: a slot not set up, a bad mode, an unreadable data
                  // file, a refusal of the caller's own routine, an exception
};

// ---- Slots -----------------------------------------------------------------------

// Sizes the slot table to slots 0..n; rows that exist keep their values.
void SetTextDBCount(int n);

// Fills slot `slot`: the key is `keyCount` fields from field `keyPos` (1-based)
// of each line, in the data file `dataFile` (a full path); the lock file is
// derived from it. False with message "Cannot InitialTextDB " + dataFile when
// the slot is outside the table, the data file is empty or the key position
// or count is below 1.
//
// Key of a line: keyPos 1: fields 1..keyCount joined without a separator.
// keyPos p > 1 (a two-part key): the caller passes the key as part 1, TAB,
// part 2; the line's key is fields p-1..p+keyCount-2 joined, and it matches
// when it equals part 1 joined with part 2.
bool InitialTextDB(int slot, int keyPos, int keyCount, const std::string& dataFile,
                   std::string& message);

// The lock file of a data file (see above).
std::string TextDBLockFile(const std::string& dataFile);

// The journal of a change of several files under a data file's lock
// (Journal.h): the lock file's name with ".jnl" in place of ".lck".
std::string TextDBJournalFile(const std::string& dataFile);

// ---- Lock ------------------------------------------------------------------------

// Takes the slot's lock: 4000 attempts 5 ms apart (SetTextDBLockRetry);
// after an attempt that finds the lock held it waits until the holder lets
// it go, at most 5 ms, after one that cannot make the lock file it tries
// again at once (at most 4000 times). A held lock is tried until the waits
// of all attempts have passed on the clock (about 20 s in all), however
// slowly a loaded machine comes round to each attempt. Once the lock is
// held, a journal that a stopped writer left under it (TextDBJournalFile) is
// carried out or undone (RecoverJournal); when that fails the lock is let go
// with "Cannot Recover : " + why (WriteFailed). False when all attempts failed, with
// message "サーバー Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ " (held all the time; Busy) or
// "Cannot Open LockFile : " + the lock file (it could not be made at least
// once; WriteFailed); a slot not set up gives "Cannot Open LockFile : "
// (Failed). A process holds at most one lock: a second LockTextDB while one
// is held fails as busy.
bool LockTextDB(int slot, std::string& message, TTextDBResult* result = nullptr);

// Releases the lock this process holds: removes its lock file and closes it;
// then deletes what the changes made under it set aside (RemoveSetAside).
// Nothing happens when this process holds no lock. Never fails.
void UnlockTextDB(int slot);

// ---- Reading ---------------------------------------------------------------------

// Finds a record without the lock, reading the data file in file order
// (WaitOpen slot 0). key1 "#FIRST": the first line; "#LAST": the last line.
// Otherwise, key position 1: the first line whose first field equals key1;
// key position p > 1: whose field p-1 equals key1 and field p equals key2.
// Fields are compared exactly. `line` receives the found line; when nothing
// is found, the last line read (empty for an empty file). False when the file
// is missing or cannot be opened, or holds no such line ("#FIRST" and "#LAST"
// find nothing in an empty file).
bool SearchTextDB(int slot, const std::string& key1, const std::string& key2,
                  std::string& line);

// The number for a new record's key, read without the lock (WaitOpen slot 0).
// `keyNumber` carries in the number the user asked for (0 for none) and
// returns the number to use.
// Key position 1: the highest integer first field of all lines + 1, or the
// number asked for when it is higher (a field that is not an integer, such as
// "abc", is passed over). No data file: 1.
// Two-part key (position p > 1): the lines of the group `group` (field p-1,
// read as an integer, 0 when not a number) are looked at; the first one with
// an integer key (field p) decides: its key + 1, or its key - 1 when
// `dispOrder` is "on". A group without such a line keeps the number asked for,
// raised to at least 1 when the file-order setting is 1.
// `buffer` receives the lines as they are read. False when the file exists
// but cannot be opened (`keyNumber` unchanged).
bool GetNextKeyTextDB(int slot, int group, const std::string& dispOrder, int& keyNumber,
                      std::string& buffer);

// ---- Writing ---------------------------------------------------------------------

// Writes the data file anew holding the one line (and CR LF), replacing it
// whole. message := "新規作成 " + dataFile; on failure "Cannot Write " +
// dataFile and false. Takes no lock.
bool CreateTextDB(const std::string& dataFile, const std::string& line, std::string& message);

// Other files that a write changes in the same step as the data file (a
// record of what was written, kept beside it). Under the write's hold of the
// lock, `check` runs before the data file is read (false: nothing is
// written, its message, Failed); once the new data file is made, the change
// goes through the slot's journal (Journal.h, TextDBJournalFile): `files`
// are named in it beside the data file's temporary file, `stage` writes
// their temporary files, and the data file and they replace the old ones
// together.
struct TTextDBAlso {
    std::function<bool(std::string& message)> check;
    std::vector<TJournalFile> files;
    std::function<bool(TJournal& journal, std::string& message)> stage;
};

// Update modes.
enum { kTextDBInsert = 0, kTextDBChange = 1, kTextDBDelete = 2, kTextDBInsertOrReplace = 3 };

// Inserts, changes or deletes the record with `key` under the slot's lock and
// rewrites the whole file, sorted ascending (descending 0) or descending (any
// other value). Modes: 0 insert `line`; 1 change: replace the record(s) with
// the key by `line`; 2 delete every record with the key (`line` unused);
// 3 insert or replace.
// A missing data file: modes 0 and 3 create it holding `line` (message
// "新規作成 " + dataFile); modes 1 and 2 report the key as not found.
// Success messages: "登録完了 : N 件" (modes 0 and 3, N = lines written - 1),
// "変更完了 : 1 件", "削除完了 : N 件" (N = lines removed).
// Refusals, each leaving the data file as it was, with their result codes:
//   "キー登録済み : " + key            Duplicate, mode 0, a line holds the key
//   "変更失敗 （該当なし）: " + key     NotFound, mode 1, no line holds it
//   "削除失敗 （該当なし）: " + key     NotFound, mode 2, no line holds it
//   "重複データ(a)" + key              Duplicate, the replacement equals another line
//   "重複データ  key(<key>) [<line>]"  Duplicate, two lines of the file compare equal
//   "重複データ(pgTextDB) " + line      Duplicate, the inserted line equals a line
//   "Cannot Write " + dataFile         WriteFailed
//   "(UpdateTextDB) Cannot Read : " + dataFile, a bad mode   Failed
//   and the messages and codes of LockTextDB.
// Blank lines (only blanks and control characters) are dropped. Holding the
// lock, the writer first removes the temporary files of the data file and of
// its journal older than kStaleSeconds (left by writers that stopped). The
// lock is released on every path.
bool UpdateTextDB(int slot, int mode, int descending, const std::string& key,
                  const std::string& line, std::string& message, TTextDBResult* result = nullptr,
                  const TTextDBAlso* also = nullptr);

// Makes a changed record from the stored one: `stored` is the line as the
// data file holds it; `line` receives the new line. False, with a message,
// to write nothing.
using TTextDBMerge =
    std::function<bool(const std::string& stored, std::string& line, std::string& message)>;

// A change (mode 1 of UpdateTextDB) whose new line `merge` makes from the
// stored line, both under one hold of the slot's lock, so that no other
// writer can change the record between the read and the write. `merge` gets
// the first line holding `key` (the key as UpdateTextDB takes it); the
// record(s) holding the key are then replaced by its line and the file is
// rewritten as UpdateTextDB does, with its messages and refusals. A missing
// data file or no line holding the key: "変更失敗 （該当なし）: " + key
// (NotFound), and `merge` is not called. `merge` returning false: its
// message (Failed), the file as it was. The lock is released on every path.
bool ChangeTextDBWith(int slot, int descending, const std::string& key, const TTextDBMerge& merge,
                      std::string& message, TTextDBResult* result = nullptr,
                      const TTextDBAlso* also = nullptr);

// Makes a new record's line for the key number chosen for it: `line`
// receives the whole line, its first field the record key. False, with a
// message, to write nothing.
using TTextDBNewLine =
    std::function<bool(int keyNumber, std::string& line, std::string& message)>;

// An insert (mode 0 of UpdateTextDB) whose key is chosen under the same hold
// of the slot's lock as the insert, so that two writers inserting at once get
// different keys: the number is the highest integer first field of the lines
// + 1 (1 for a missing or empty data file), as GetNextKeyTextDB gives it
// without a number asked for; `makeLine` makes the line for it and
// `keyNumber` returns it. The insert then goes as UpdateTextDB's, with its
// messages and refusals. `makeLine` returning false: its message (Failed),
// the file as it was. Slots of key position 1 only (else "(InsertTextDBNext)
// Key Position : " + the position, Failed). The lock is released on every
// path.
bool InsertTextDBNext(int slot, int descending, const TTextDBNewLine& makeLine, int& keyNumber,
                      std::string& message, TTextDBResult* result = nullptr,
                      const TTextDBAlso* also = nullptr);

// Runs `work` under one hold of the slot's lock, taken as LockTextDB takes it
// and released on every path, for a writer that reads and rewrites files of
// its own that share the slot's lock file. The lock is not re-entrant: `work`
// must not call LockTextDB, UpdateTextDB or ChangeTextDBWith. False with the
// lock's message and code when it cannot be taken, with `work`'s message when
// `work` returns false, with "(HoldTextDBLock) " + the text of an exception
// that `work` throws (both Failed).
bool HoldTextDBLock(int slot, const std::function<bool(std::string& message)>& work,
                    std::string& message, TTextDBResult* result = nullptr);

// ---- Settings --------------------------------------------------------------------

// The file-order setting: 0 (initially) for files kept ascending, 1 for
// descending. The record client passes it to UpdateTextDB as `descending`;
// GetNextKeyTextDB reads it for two-part keys.
void SetTextDBFileOrder(int order);
int TextDBFileOrder();

// Lock attempts and the wait after a busy attempt (4000 and 5 ms unless set).
void SetTextDBLockRetry(int attempts, std::chrono::milliseconds delay);
void GetTextDBLockRetry(int& attempts, std::chrono::milliseconds& delay);

// For tests: called by UpdateTextDB after the new file is written to its
// temporary file and before it replaces the data file (nullptr: none).
void SetTextDBBeforeReplaceHook(std::function<void()> hook);

// ---- Line breaks in stored values ------------------------------------------------

// A multi-line value as one line: every line break (CR LF, LF alone or CR
// alone) becomes "<BR>"; the text after the last line break, or the whole text
// when it has none, loses its leading blanks.
void LinesToBR(const std::string& text, std::string& result);

// The reverse, for showing a stored value: "<BR>" in any letter case becomes
// CR LF, and every resulting line loses its leading blanks.
void BRToLines(const std::string& text, std::string& result);

// A value as a record field: TAB becomes a blank, and every line break (CR
// LF, CR alone, LF alone) "<BR>" as LinesToBR makes it, so that no value can
// add a field or a line to a record. Every program that stores a typed or
// posted value into a record line goes through it.
std::string StoredValue(const std::string& value);
