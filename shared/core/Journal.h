#pragma once
// A change of several files made as one step, for a writer that holds the
// lock of the files it changes.
//
// The writer names every file it will write before it writes any (Begin):
// the journal file then lists each temporary file and the file it is to
// replace. The new texts go to the temporary files; Commit marks the journal
// complete, renames every temporary file over its file and ends the
// journal. A writer that stops anywhere on the way leaves the journal
// behind, and the next holder of the lock, before anything else, calls
// RecoverJournal: a complete journal is carried out (the renames still to
// do), an incomplete one is undone (its temporary files removed). So the
// files hold either every change or none, whenever the writer stops.
//
// Freeing a file's blocks can take the file system far longer than a
// rename, so Commit frees nothing: before a file is replaced, its old data
// gets a second name, and the finished journal is renamed instead of
// removed, each to a temporary name of the atomic writers' form beside it
// (pfs::TempNameOf of the file, of the journal). The writer deletes them
// after letting go of the lock (RemoveSetAside). Those names are never read:
// a finished journal under one is never carried out again. The recovery of
// a stopped writer's journal removes the second names it lists; what a
// writer that stopped after ending its journal left goes with the stale
// temporary files.
//
// The journal: one line per file, temporary path TAB final path TAB the
// second name of the final file's old data (a scratch file, removed at the
// end, has an empty final path and no second name), then, once every
// temporary file is written, the line "commit". Lines end with CR LF; paths
// are Shift_JIS full paths.
#include <functional>
#include <string>
#include <vector>

// One file of a change: its temporary file and the file it replaces (empty
// for a scratch file).
struct TJournalFile {
    std::string temp;
    std::string target;
};

class TJournal {
public:
    // The journal file `path`; nothing is written until Begin.
    explicit TJournal(std::string path);
    // An uncommitted change is undone.
    ~TJournal();
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // The temporary file of `target` beside it: "." + its name + ".new".
    static std::string TempOf(const std::string& target);

    // Writes the journal listing the files. False with a message when it
    // cannot be written (nothing is then changed).
    bool Begin(const std::vector<TJournalFile>& files, std::string& message);
    // Writes `data` to the temporary file `temp` (one of Begin's).
    bool Stage(const std::string& temp, const std::string& data, std::string& message);
    // Marks the journal complete, makes the renames and sets the journal and
    // the replaced files' old data aside (see above). False with a message
    // when a temporary file is missing or the mark cannot be written (the
    // change is then undone). True once the mark is written: the change is
    // made; a rename that fails then leaves the journal for the next holder
    // of the lock to complete, with `message` saying why (empty otherwise).
    bool Commit(std::string& message);
    // Undoes a change not committed: removes the temporary files and the
    // journal.
    void Abort();

private:
    std::string path_;
    std::vector<TJournalFile> files_;
    std::vector<std::string> asides_;  // the second names, one per file of files_
    bool begun_ = false;
};

// Carries out or undoes the change a stopped writer left in the journal
// `path` (see above); call it holding the lock of the files. True when there
// was no journal or it was dealt with; `note` then says what was done (empty
// when nothing). False with a message when a rename or removal fails.
bool RecoverJournal(const std::string& path, std::string& note);

// Deletes what the changes of this process set aside; call it after letting
// go of the lock under which they were made.
void RemoveSetAside();

// For tests: called at each point of a change where a writer could stop:
// "begun" (the journal written), "staged" (the first temporary file
// written), "committed" (the journal marked complete), "renamed" (after each
// rename), "done" (before the journal is ended) and "set aside" (in
// RemoveSetAside, before anything is deleted). nullptr: none.
void SetJournalStopHook(std::function<void(const std::string& point)> hook);
