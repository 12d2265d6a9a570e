/*
 * Stores records as TAB-separated lines in one text file per slot and rewrites the whole file for
 * each change to an existing one. Every insert, change and delete by slot runs through Update,
 * which takes the lock file, reads the data, builds the new list of lines, sorts it without regard
 * to case, refuses equal lines and then replaces the file. Searching and numbering take no lock
 * and read through the shared text slot 0. SetTextDBCount and then InitialTextDB must run before a
 * slot is used, and the slots, the held lock and the settings are shared by the whole process.
 */
#include "shared/core/pgTextDB.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <exception>
#include <set>
#include <string_view>
#include <vector>

#include "platform/fs/Fs.h"
#include "shared/core/CompareText.h"
#include "shared/core/FileUtil.h"
#include "shared/core/Journal.h"
#include "shared/core/NumConv.h"
#include "shared/core/WaitOpen.h"

namespace {

// keyPos 1 is a plain key in field 1. Above 1 it is the field of a two-part key's second part, so
// matching starts one field earlier: keyPos 3 with keyCount 2 compares fields 2 and 3.
struct TTextDBSlot {
    int keyPos = 1;
    int keyCount = 1;
    std::string dataFile;
    std::string lockFile;
};

// Indexed directly by slot number; SetTextDBCount(n) makes entries 0 to n. A resize may move them,
// so a pointer from Slot must not be kept across one.
std::vector<TTextDBSlot> gSlots;
pfs::File gLock;  // the one lock this process may hold
// Only the value 1 has an effect, and only in GetNextKeyTextDB for two-part keys.
int gFileOrder = 0;
// The original's 40 attempts 500 ms apart (about 20 s), polled every few
// milliseconds so a writer goes on as soon as the holder lets go.
int gLockAttempts = 4000;
// With the defaults LockTextDB keeps trying a busy lock for 3999 times 5 ms, or 19.995 seconds.
std::chrono::milliseconds gLockDelay{5};
// Runs in WriteSorted after the last line is written and before the commit; an empty function
// turns it off.
std::function<void()> gBeforeReplace;

const char* const kBusy = "サーバー Ｂｕｓｙ Ｔｒｙ Ａｇａｉｎ ";

TTextDBSlot* Slot(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= gSlots.size()) return nullptr;
    return &gSlots[static_cast<std::size_t>(slot)];
}

// Field n (from 1) of a TAB-separated line; empty when the line has fewer.
// TAB is never part of a double-byte character, so a byte search splits the
// line exactly as GetToken does.
std::string_view Field(std::string_view line, int n) {
    // For "a TAB b TAB c" and n = 2 the loop leaves start at 2, and the text up to the next TAB is
    // "b". The result points into the caller's line, and an empty result may mean an empty field
    // or a missing one.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    const std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
}

// True when fields from..from+count-1 of the line, joined, equal the key.
bool KeyMatches(std::string_view line, int from, int count, std::string_view key) {
    if (count == 1) return Field(line, from) == key;
    std::size_t used = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view f = Field(line, from + i);
        // Each match proves that the key still had f.size() bytes, so `used` cannot pass the end
        // of the key and substr cannot throw. Fields "A1" and "7" use up the key "A17" in steps of
        // 2 and 1.
        if (key.substr(used, f.size()) != f) return false;
        used += f.size();
    }
    // Refuses a key with text left over after the last field.
    return used == key.size();
}

// Only blanks and control characters.
bool IsBlankLine(std::string_view line) {
    // Read as unsigned, bytes of 0x80 and above count as text; as signed char they could be
    // negative and look like control characters.
    for (unsigned char c : line)
        if (c > 0x20) return false;
    return true;
}

// A key field read as a number (TryStrToInt: an optional sign and digits).
bool ParseKey(std::string_view text, long long& value) {
    // The value is handed out as long long so that callers can add 1 to the largest int without
    // overflow. On failure `value` keeps what it had.
    int v = 0;
    if (!TryStrToInt(text, v)) return false;
    value = v;
    return true;
}

// The lines of a file's text: ended by CR LF, LF alone or CR alone; a last
// line without an end counts.
std::vector<std::string_view> SplitLines(const std::string& data) {
    // The views point into `data`, which must outlive them unchanged. "a", CR LF, LF, "b" gives
    // three lines: "a", an empty one and "b". Empty text gives none.
    std::vector<std::string_view> lines;
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n') ++q;
        lines.emplace_back(p, static_cast<std::size_t>(q - p));
        if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
        p = q + 1;
    }
    return lines;
}

// Where an entry of the new list came from.
enum : unsigned char { kFromFile = 0, kReplacement = 1, kAppended = 2 };

using R = TTextDBResult;

// The message of the first duplicate met when the entries are added one by
// one, in order, to a list that refuses equal lines; empty when none is.
std::string FirstDuplicate(const std::vector<std::string_view>& entries,
                           const std::vector<unsigned char>& kinds, const std::string& key) {
    // Update calls this only after SortUnique has failed. It goes through the entries in file
    // order, so the message names the first clash a reader of the file would meet.
    std::set<std::string_view, TextLessCI> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (seen.insert(entries[i]).second) continue;
        // The kind is that of the later of the two equal lines. A replacement that comes before an
        // equal stored line is therefore reported with the stored line's message.
        switch (kinds[i]) {
            case kReplacement:
                return "重複データ(a)" + key;
            case kAppended:
                return "重複データ(pgTextDB) " + std::string(entries[i]);
            default:
                return "重複データ  key(" + key + ") [" + std::string(entries[i]) + "]";
        }
    }
    return {};
}

// Sorts the entries ascending without regard to case. False when two of them
// compare equal. A file in either sorted order costs one pass.
bool SortUnique(const std::vector<std::string_view>& entries,
                const std::vector<unsigned char>& kinds, std::vector<std::string_view>& sorted) {
    sorted.clear();
    sorted.reserve(entries.size());
    // New lines are kept apart because a replacement stands where the old line stood and could
    // break the order of a file that is otherwise sorted.
    std::vector<std::string_view> added;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (kinds[i] == kFromFile) {
            sorted.push_back(entries[i]);
        } else {
            added.push_back(entries[i]);
        }
    }
    // Equal neighbours clear both flags and so force the full sort. If either flag survives, the
    // order is strict and no two stored lines can be equal, which is why those paths need no
    // duplicate check.
    bool ascending = true, descending = true;
    for (std::size_t i = 1; i < sorted.size() && (ascending || descending); ++i) {
        const int c = CompareTextCI(sorted[i - 1], sorted[i]);
        if (c >= 0) ascending = false;
        if (c <= 0) descending = false;
    }
    if (!ascending) {
        if (descending) {
            std::reverse(sorted.begin(), sorted.end());
        } else {
            // After sorting, equal lines stand next to each other, so comparing neighbours finds
            // every duplicate.
            std::sort(sorted.begin(), sorted.end(), TextLessCI());
            for (std::size_t i = 1; i < sorted.size(); ++i)
                if (CompareTextCI(sorted[i - 1], sorted[i]) == 0) return false;
        }
    }
    // lower_bound gives the first line not less than the new one, so only that line can be equal
    // to it. Earlier additions are already in the list, which catches two equal new lines as well.
    for (const std::string_view& a : added) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), a, TextLessCI());
        if (at != sorted.end() && CompareTextCI(*at, a) == 0) return false;
        sorted.insert(at, a);
    }
    return true;
}

// Releases the lock when the update leaves, on every path.
class TLockHold {
public:
    // Create it before LockTextDB and call Held only after that succeeds. Otherwise a failed
    // attempt made while this process already holds the lock would release the outer holder's lock
    // on leaving.
    explicit TLockHold(int slot) : slot_(slot) {}
    ~TLockHold() {
        if (held_) UnlockTextDB(slot_);
    }
    TLockHold(const TLockHold&) = delete;
    TLockHold& operator=(const TLockHold&) = delete;
    void Held() { held_ = true; }

private:
    int slot_;
    bool held_ = false;
};

// Count("削除完了", 3) gives "削除完了 : 3 件".
std::string Count(const char* label, long long count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " : %lld 件", count);
    return label + std::string(buf);
}

bool WriteSorted(const std::string& dataFile, const std::vector<std::string_view>& lines,
                 bool descending, bool durable = true) {
    pfs::AtomicWriter w(durable);
    if (!w.Open(dataFile)) return false;
    // Lines are gathered into blocks of about 1 MiB to keep the number of writes low; the extra
    // 4096 bytes reserved let a usual last line pass the limit without a reallocation.
    constexpr std::size_t kChunk = 1 << 20;
    std::string buf;
    buf.reserve(kChunk + 4096);
    bool ok = true;
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n && ok; ++i) {
        // The list is in ascending order here, so descending output just walks it from the end:
        // with three lines the indexes are 2, 1, 0.
        const std::string_view& line = lines[descending ? n - 1 - i : i];
        buf.append(line.data(), line.size());
        buf += "\r\n";
        if (buf.size() >= kChunk) {
            ok = w.Write(buf);
            buf.clear();
        }
    }
    if (ok && !buf.empty()) ok = w.Write(buf);
    if (!ok) return false;  // the writer removes its temporary file
    if (gBeforeReplace) gBeforeReplace();
    return w.Commit();
}

// The sorted lines replace the data file: alone, or with the other files of
// `also` as one change through the slot's journal.
bool ReplaceData(const std::string& dataFile, const std::vector<std::string_view>& sorted, bool descending,
                 const TTextDBAlso* also) {
    if (!also) return WriteSorted(dataFile, sorted, descending);
    const std::string temp = TJournal::TempOf(dataFile);
    // Each pair is the temporary file and the file it replaces. The caller's pairs are added after
    // the data file's own.
    std::vector<TJournalFile> files = {{temp, dataFile}};
    files.insert(files.end(), also->files.begin(), also->files.end());
    TJournal journal(TextDBJournalFile(dataFile));
    std::string m;
    // The order matters: the journal must know the files before they are written, and all of them
    // must be written before Commit. The first step that fails stops the rest. The detail in `m`
    // is dropped, as Update sets its own message.
    return journal.Begin(files, m) && WriteSorted(temp, sorted, descending, false) && (!also->stage || also->stage(journal, m)) &&
           journal.Commit(m);
}

// `makeNew` (an insert only): the key is chosen under the lock and the line
// made for it; the number goes to `keyOut`.
R Update(int slot, int mode, int descending, const std::string& keyArg, const std::string& lineArg,
         const TTextDBMerge* merge, const TTextDBNewLine* makeNew, int* keyOut,
         const TTextDBAlso* also, std::string& message) {
    std::string newLine = lineArg;  // a merge makes it from the stored line
    const TTextDBSlot* s = Slot(slot);
    if (!s || s->dataFile.empty()) {
        message = "(UpdateTextDB) Cannot Read : ";
        return R::Failed;
    }
    const std::string dataFile = s->dataFile;
    const int keyPos = s->keyPos;
    const int keyCount = s->keyCount;

    // A two-part key arrives as part 1, TAB, part 2; it is shown as part 1.
    std::string key = keyArg, joined = keyArg;
    int from = 1;
    // With keyPos 2 the argument "5 TAB 12" gives key "5" for messages and joined "512" for
    // KeyMatches. Without a TAB both are the whole argument.
    if (keyPos > 1) {
        from = keyPos - 1;
        const std::size_t tab = keyArg.find('\t');
        key = keyArg.substr(0, tab);
        joined = tab == std::string::npos ? key : key + keyArg.substr(tab + 1);
    }
    // The range test relies on kTextDBInsert being the lowest mode and kTextDBInsertOrReplace the
    // highest. It comes before the lock, so a bad mode does not wait.
    if (mode < kTextDBInsert || mode > kTextDBInsertOrReplace) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(UpdateTextDB) Mode Error : %d", mode);
        message = buf;
        return R::Failed;
    }

    TLockHold hold(slot);
    R locked = R::Ok;
    if (!LockTextDB(slot, message, &locked)) return locked;
    hold.Held();
    // Leftover temporary files are cleared only under the lock, after LockTextDB has settled any
    // unfinished journal.
    const std::string dataName = pfs::BaseName(dataFile), journalName = pfs::BaseName(TextDBJournalFile(dataFile));
    RemoveStaleFiles(pfs::DirName(dataFile),
                     [&](const std::string& name) {
                         return pfs::IsTempNameOf(name, dataName) || pfs::IsTempNameOf(name, journalName);
                     },
                     kStaleSeconds, std::time(nullptr));
    // The caller's check runs under the lock and before the data is read, so what it finds cannot
    // be changed by another writer that takes the same lock before this update ends.
    if (also && also->check && !also->check(message)) return R::Failed;

    // The entries and the sorted list hold views into this string, so it must not change until the
    // file has been written.
    std::string data;
    const bool exists = pfs::Exists(dataFile);
    if (exists) {
        pfs::File f;
        if (f.Open(dataFile, pfs::OpenMode::Read) != pfs::OpenResult::Ok || !f.ReadAll(data)) {
            message = "(UpdateTextDB) Cannot Read : " + dataFile;
            return R::Failed;
        }
    }

    if (makeNew) {
        // The highest numeric key in field 1, plus 1; other keys are skipped. Keys 3, 7 and "x"
        // give 8, while an empty file or one with only negative keys gives 1.
        long long next = 1, k = 0;
        for (const std::string_view& line : SplitLines(data))
            if (ParseKey(Field(line, 1), k)) next = std::max(next, k + 1);
        if (next > INT_MAX) {
            message = "(InsertTextDBNext) Key Over : " + dataFile;
            return R::Failed;
        }
        if (!(*makeNew)(static_cast<int>(next), newLine, message)) return R::Failed;
        // The key is taken back from the line the callback made, so the test for an existing key
        // uses what will really be stored. keyOut is set before the write, so the caller's number
        // may have changed even when the insert then fails.
        key = joined = std::string(Field(newLine, 1));
        *keyOut = static_cast<int>(next);
    }

    if (!exists) {
        // With companion files even the first line of a new data file goes through the journal, so
        // that all of them change together.
        if ((mode == kTextDBInsert || mode == kTextDBInsertOrReplace) && also) {
            if (!ReplaceData(dataFile, {newLine}, false, also)) {
                message = "Cannot Write " + dataFile;
                return R::WriteFailed;
            }
            message = "新規作成 " + dataFile;
            return R::Ok;
        }
        if (mode == kTextDBInsert || mode == kTextDBInsertOrReplace)
            return CreateTextDB(dataFile, newLine, message) ? R::Ok : R::WriteFailed;
        message = (mode == kTextDBChange ? "変更失敗 （該当なし）: " : "削除失敗 （該当なし）: ") + key;
        return R::NotFound;
    }

    // The callback sees the first matching line only, and its result then stands for every match
    // in the loop below. Returning false ends the update with nothing written.
    if (merge) {
        bool found = false;
        for (const std::string_view& line : SplitLines(data)) {
            if (!KeyMatches(line, from, keyCount, joined)) continue;
            found = true;
            if (!(*merge)(std::string(line), newLine, message)) return R::Failed;
            break;
        }
        if (!found) {
            message = "変更失敗 （該当なし）: " + key;
            return R::NotFound;
        }
    }

    // Views into `data` or `newLine`, with `kinds` running parallel to them; newLine must not
    // change from here on.
    std::vector<std::string_view> entries;
    std::vector<unsigned char> kinds;
    bool matched = false, keyPresent = false;
    long long deleted = 0;
    {
        const std::vector<std::string_view> lines = SplitLines(data);
        entries.reserve(lines.size() + 1);
        kinds.reserve(lines.size() + 1);
        for (const std::string_view& line : lines) {
            if (KeyMatches(line, from, keyCount, joined)) {
                // The rest of the file is not needed, since nothing will be written. The entries
                // gathered so far still go through SortUnique, so a duplicate among them is
                // reported before the existing key.
                if (mode == kTextDBInsert) {
                    keyPresent = true;
                    break;
                }
                matched = true;
                if (mode == kTextDBDelete) {
                    ++deleted;
                } else {
                    // If two lines match, the new line goes in twice and SortUnique refuses it. A
                    // change therefore never folds two stored lines into one.
                    entries.emplace_back(newLine);
                    kinds.push_back(kReplacement);
                }
                continue;
            }
            // Blank lines are left out, so a successful rewrite removes them from the file.
            // Without this, two empty lines would count as duplicates.
            if (IsBlankLine(line)) continue;
            entries.push_back(line);
            kinds.push_back(kFromFile);
        }
    }
    if ((mode == kTextDBInsert && !keyPresent) || (mode == kTextDBInsertOrReplace && !matched)) {
        entries.emplace_back(newLine);
        kinds.push_back(kAppended);
    }

    std::vector<std::string_view> sorted;
    // Checked before the key results below: a file that already holds equal lines gives Duplicate
    // even when the key to change or delete is not found.
    if (!SortUnique(entries, kinds, sorted)) {
        message = FirstDuplicate(entries, kinds, key);
        return R::Duplicate;
    }
    if (keyPresent) {
        message = "キー登録済み : " + key;
        return R::Duplicate;
    }
    if (!matched && mode == kTextDBChange) {
        message = "変更失敗 （該当なし）: " + key;
        return R::NotFound;
    }
    if (!matched && mode == kTextDBDelete) {
        message = "削除失敗 （該当なし）: " + key;
        return R::NotFound;
    }

    if (!ReplaceData(dataFile, sorted, descending != 0, also)) {
        message = "Cannot Write " + dataFile;
        return R::WriteFailed;
    }
    const long long written = static_cast<long long>(sorted.size());
    switch (mode) {
        case kTextDBChange: message = Count("変更完了", 1); break;
        case kTextDBDelete: message = Count("削除完了", deleted); break;
        default: message = Count("登録完了", written - 1); break;
    }
    return R::Ok;
}

// Hands the code to a caller that asked for it; true for Ok.
bool Report(R code, TTextDBResult* result) {
    if (result) *result = code;
    return code == R::Ok;
}

// Leading blanks and control characters.
std::size_t SkipBlanks(const std::string& text, std::size_t i) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
    return i;
}

}  // namespace

// ---- Slots -----------------------------------------------------------------------

void SetTextDBCount(int n) { gSlots.resize(n < 0 ? 0 : static_cast<std::size_t>(n) + 1); }

// Cuts at the first dot: "data/user.main.txt" gives "data/user.lck". Data files in one folder
// whose names agree up to the first dot therefore share a lock and a journal.
std::string TextDBLockFile(const std::string& dataFile) {
    // "." is never part of a double-byte character.
    std::string name = pfs::BaseName(dataFile);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    const std::size_t slash = dataFile.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : dataFile.substr(0, slash + 1);
    return dir + name + ".lck";
}

// The lock file's name ends in ".lck", so there are four characters to replace.
std::string TextDBJournalFile(const std::string& dataFile) {
    std::string path = TextDBLockFile(dataFile);
    return path.replace(path.size() - 4, 4, ".jnl");
}

// Fails for a slot outside the range made by SetTextDBCount and then leaves the slots untouched.
// The data file need not exist yet.
bool InitialTextDB(int slot, int keyPos, int keyCount, const std::string& dataFile,
                   std::string& message) {
    TTextDBSlot* s = Slot(slot);
    if (!s || dataFile.empty() || keyPos < 1 || keyCount < 1) {
        message = "Cannot InitialTextDB " + dataFile;
        return false;
    }
    s->keyPos = keyPos;
    s->keyCount = keyCount;
    s->dataFile = dataFile;
    s->lockFile = TextDBLockFile(dataFile);
    return true;
}

// ---- Lock ------------------------------------------------------------------------

bool LockTextDB(int slot, std::string& message, TTextDBResult* result) {
    message.clear();
    const TTextDBSlot* s = Slot(slot);
    if (!s || s->lockFile.empty()) {
        message = "Cannot Open LockFile : ";
        return Report(R::Failed, result);
    }
    // The whole wait is measured on the clock: the waits of a lock held all
    // the time, however slowly a loaded machine gets round to each attempt.
    const auto deadline = std::chrono::steady_clock::now() + gLockDelay * (gLockAttempts - 1);
    for (int attempt = 1;; ++attempt) {
        pfs::File f;  // a lock this process holds already shows as busy too
        const pfs::OpenResult r = f.TryLockFile(s->lockFile);
        if (r == pfs::OpenResult::Ok) {
            gLock = std::move(f);
            // A writer that stopped in the middle of a change of several
            // files: its change is carried out or undone before anything else.
            std::string note;
            // If recovery fails the lock must be given back here, because the caller sees only a
            // failure and will not unlock.
            if (!RecoverJournal(TextDBJournalFile(s->dataFile), note)) {
                UnlockTextDB(slot);
                message = "Cannot Recover : " + note;
                return Report(R::WriteFailed, result);
            }
            // An earlier attempt may have left an open error in the message although this one
            // succeeded.
            message.clear();
            return Report(R::Ok, result);
        }
        const bool busy = r == pfs::OpenResult::Busy;
        if (!busy) message = "Cannot Open LockFile : " + s->lockFile;
        const auto now = std::chrono::steady_clock::now();
        // A busy lock is limited by the clock alone. Other errors are retried without a pause, so
        // they also need the limit on attempts. With one attempt the deadline has already come
        // after the first try.
        if (now >= deadline || (!busy && attempt >= gLockAttempts)) break;
        if (busy) {  // else at once
            // The cast drops part of a millisecond, so 1 is added: with 0.4 ms left the wait is 1
            // ms, not 0.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            pfs::WaitLockFileGone(s->lockFile, static_cast<int>(std::min<long long>(gLockDelay.count(), left)));
        }
    }
    // An open error on any attempt leaves its message, so Busy is returned only when every attempt
    // found the lock busy.
    if (!message.empty()) return Report(R::WriteFailed, result);
    message = kBusy;
    return Report(R::Busy, result);
}

// The process holds one lock at most, so the slot number plays no part.
void UnlockTextDB(int /*slot*/) {
    gLock.ReleaseLockFile();
    RemoveSetAside();
}

// ---- Reading ---------------------------------------------------------------------

bool SearchTextDB(int slot, const std::string& key1, const std::string& key2,
                  std::string& line) {
    line.clear();
    const TTextDBSlot* s = Slot(slot);
    if (!s || s->dataFile.empty() || !pfs::Exists(s->dataFile)) return false;
    std::string message;
    if (!WaitOpen(0, 1, s->dataFile, message)) return false;
    TTextFile& f = TextSlot(0);
    // These two words are commands and are not looked up as keys. "#LAST" reads to the end and
    // leaves the last line in `line`; an empty file gives false for both.
    const bool first = key1 == "#FIRST", last = key1 == "#LAST";
    bool found = false;
    // Reading into a second string keeps the failed read at the end of the file from touching the
    // last line.
    std::string next;
    while (f.ReadLn(next)) {
        line.swap(next);  // `line` keeps the last line read
        if (first || last) {
            found = true;
            if (first) break;
        } else if (s->keyPos <= 1) {
            if (Field(line, 1) == key1) {
                found = true;
                break;
            }
        } else if (Field(line, s->keyPos - 1) == key1 && Field(line, s->keyPos) == key2) {
            found = true;
            break;
        }
    }
    f.Close();
    return found;
}

bool GetNextKeyTextDB(int slot, int group, const std::string& dispOrder, int& keyNumber,
                      std::string& buffer) {
    const TTextDBSlot* s = Slot(slot);
    if (!s || s->dataFile.empty()) return false;
    if (!pfs::Exists(s->dataFile)) {
        keyNumber = 1;
        return true;
    }
    std::string message;
    if (!WaitOpen(0, 1, s->dataFile, message)) return false;
    TTextFile& f = TextSlot(0);
    long long k = 0;
    if (s->keyPos <= 1) {
        long long next = 1;
        while (f.ReadLn(buffer))
            if (ParseKey(Field(buffer, 1), k)) next = std::max(next, k + 1);
        f.Close();
        if (next > INT_MAX) return false;
        // keyNumber is also an input: if the file gives 8 and the caller passed 20, it stays 20.
        // Nothing is reserved here, whereas InsertTextDBNext picks its number under the lock.
        keyNumber = std::max(keyNumber, static_cast<int>(next));
        return true;
    }
    // The first line of the group with a numeric key decides, so the result depends on the file's
    // order. If that line is group 2, key 15, the number becomes 16, or 14 when dispOrder is "on".
    bool decided = false;
    while (!decided && f.ReadLn(buffer)) {
        long long g = 0;
        // A group field that is not a number counts as group 0.
        if (!ParseKey(Field(buffer, s->keyPos - 1), g)) g = 0;
        if (g != group || !ParseKey(Field(buffer, s->keyPos), k)) continue;
        k += dispOrder == "on" ? -1 : 1;
        // A number outside int leaves keyNumber as the caller passed it, apart from the adjustment
        // below.
        if (k < INT_MIN || k > INT_MAX) break;
        keyNumber = static_cast<int>(k);
        decided = true;
    }
    f.Close();
    if (!decided && gFileOrder == 1 && keyNumber < 1) keyNumber = 1;
    return true;
}

// ---- Writing ---------------------------------------------------------------------

bool CreateTextDB(const std::string& dataFile, const std::string& line, std::string& message) {
    // Takes no lock itself; Update calls it while holding one.
    if (!pfs::WriteFileAtomic(dataFile, line + "\r\n")) {
        message = "Cannot Write " + dataFile;
        return false;
    }
    message = "新規作成 " + dataFile;
    return true;
}

bool UpdateTextDB(int slot, int mode, int descending, const std::string& key,
                  const std::string& line, std::string& message, TTextDBResult* result,
                  const TTextDBAlso* also) {
    message.clear();
    // By the time an exception arrives here, TLockHold has released the lock while Update was
    // being left.
    try {
        return Report(Update(slot, mode, descending, key, line, nullptr, nullptr, nullptr, also, message),
                      result);
    } catch (const std::exception& e) {
        message = std::string("(UpdateTextDB) ") + e.what();
        return Report(R::Failed, result);
    }
}

// The merge gets the stored line under the lock, so reading, changing and writing it are one step
// for other writers.
bool ChangeTextDBWith(int slot, int descending, const std::string& key, const TTextDBMerge& merge,
                      std::string& message, TTextDBResult* result, const TTextDBAlso* also) {
    message.clear();
    try {
        return Report(Update(slot, kTextDBChange, descending, key, std::string(), &merge, nullptr,
                             nullptr, also, message),
                      result);
    } catch (const std::exception& e) {
        message = std::string("(ChangeTextDBWith) ") + e.what();
        return Report(R::Failed, result);
    }
}

bool InsertTextDBNext(int slot, int descending, const TTextDBNewLine& makeLine, int& keyNumber,
                      std::string& message, TTextDBResult* result, const TTextDBAlso* also) {
    message.clear();
    const TTextDBSlot* s = Slot(slot);
    // The number is searched for in field 1 only, so two-part keys are refused. A bad slot passes
    // this test and is reported by Update.
    if (s && s->keyPos > 1) {
        message = "(InsertTextDBNext) Key Position : " + std::to_string(s->keyPos);
        return Report(R::Failed, result);
    }
    try {
        return Report(Update(slot, kTextDBInsert, descending, std::string(), std::string(), nullptr,
                             &makeLine, &keyNumber, also, message),
                      result);
    } catch (const std::exception& e) {
        message = std::string("(InsertTextDBNext) ") + e.what();
        return Report(R::Failed, result);
    }
}

bool HoldTextDBLock(int slot, const std::function<bool(std::string& message)>& work,
                    std::string& message, TTextDBResult* result) {
    message.clear();
    // `work` must not call a function that locks again: this process's own lock shows as busy, so
    // the inner call would wait out the whole time and fail.
    TLockHold hold(slot);
    if (!LockTextDB(slot, message, result)) return false;
    hold.Held();
    try {
        return Report(work(message) ? R::Ok : R::Failed, result);
    } catch (const std::exception& e) {
        message = std::string("(HoldTextDBLock) ") + e.what();
        return Report(R::Failed, result);
    }
}

// ---- Settings --------------------------------------------------------------------

void SetTextDBFileOrder(int order) { gFileOrder = order; }
int TextDBFileOrder() { return gFileOrder; }

void SetTextDBLockRetry(int attempts, std::chrono::milliseconds delay) {
    // At least 1, so that attempts minus 1 in the deadline is never negative.
    gLockAttempts = attempts < 1 ? 1 : attempts;
    gLockDelay = delay;
}

void GetTextDBLockRetry(int& attempts, std::chrono::milliseconds& delay) {
    attempts = gLockAttempts;
    delay = gLockDelay;
}

void SetTextDBBeforeReplaceHook(std::function<void()> hook) { gBeforeReplace = std::move(hook); }

// ---- Line breaks in stored values ------------------------------------------------

void LinesToBR(const std::string& text, std::string& result) {
    // CR and LF are never part of a double-byte character.
    result.clear();
    // `text` and `result` must be different strings, as the result is cleared first. `start` marks
    // the beginning of the piece not yet copied.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        result.append(text, start, i - start);
        result += "<BR>";
        // CR LF is one break: "a", CR LF, "b" gives "a<BR>b", not two marks.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Leading blanks are dropped from the last piece only, which is the whole text when it has no
    // break. At the end of the text this adds nothing.
    result.append(text, SkipBlanks(text, start), std::string::npos);
}

void BRToLines(const std::string& text, std::string& result) {
    // "<" is never part of a double-byte character, and the letters after it
    // then begin characters of their own: a byte search finds "<BR>" exactly.
    result.clear();
    std::size_t i = SkipBlanks(text, 0);
    while (i < text.size()) {
        // Setting bit 0x20 turns "B" and "R" into small letters, so "<br>" counts too. The size
        // test lets a mark at the very end match without reading past it.
        if (text[i] == '<' && i + 3 < text.size() && (text[i + 1] | 0x20) == 'b' &&
            (text[i + 2] | 0x20) == 'r' && text[i + 3] == '>') {
            result += "\r\n";
            // Blanks after a mark are dropped: "a<BR>  b" becomes "a", CR LF, "b".
            i = SkipBlanks(text, i + 4);
            continue;
        }
        result += text[i++];
    }
}

std::string StoredValue(const std::string& value) {
    std::string noTab = value;
    // A TAB would start a new field and a line break a new record. "a TAB b LF c" is stored as "a
    // b<BR>c"; BRToLines brings back the break but not the TAB.
    for (char& c : noTab)
        if (c == '\t') c = ' ';  // TAB is never part of a double-byte character
    std::string result;
    LinesToBR(noTab, result);
    return result;
}
