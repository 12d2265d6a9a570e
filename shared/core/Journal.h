#pragma once
// A change of several files made as one step, for a writer that holds the
// lock of the files it changes.
//
// The writer names every file it will write before it writes any (Begin):
// the journal file then lists each temporary file and the file it is to
// replace. The new texts go to the temporary files; Commit marks the journal
// complete, renames every temporary file over its file and removes the
// journal. A writer that stops anywhere on the way leaves the journal
// behind, and the next holder of the lock, before anything else, calls
// RecoverJournal: a complete journal is carried out (the renames still to
// do), an incomplete one is undone (its temporary files removed). So the
// files hold either every change or none, whenever the writer stops.
//
// The journal: one line per file, temporary path TAB final path (an empty
// final path for a scratch file that is removed at the end), then, once
// every temporary file is written, the line "commit". Lines end with CR LF;
// paths are Shift_JIS full paths.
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
    // Marks the journal complete and makes the renames. False with a message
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
    bool begun_ = false;
};

// Carries out or undoes the change a stopped writer left in the journal
// `path` (see above); call it holding the lock of the files. True when there
// was no journal or it was dealt with; `note` then says what was done (empty
// when nothing). False with a message when a rename or removal fails.
bool RecoverJournal(const std::string& path, std::string& note);

// For tests: called at each point of a change where a writer could stop:
// "begun" (the journal written), "staged" (the first temporary file
// written), "committed" (the journal marked complete), "renamed" (after each
// rename) and "done" (before the journal is removed). nullptr: none.
void SetJournalStopHook(std::function<void(const std::string& point)> hook);
