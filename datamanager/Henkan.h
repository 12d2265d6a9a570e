#pragma once
// The maintenance tools of the text base free of widgets: rewriting a text
// record file with its fields in another order, joining records that were
// broken over several lines, and the file search in the user's folders.
//
// The reorder and the joining hold the data file's record lock (the ".lck"
// lock of pgTextDB, on kTextRecordSlot) for the whole run, so that no other
// writer changes the file meanwhile. Each writes the new content to the
// file's ".tmp" file in the same folder, copies the old content to its ".bk"
// file and then renames the ".tmp" file over the data file: the data file is
// never missing, and a failed step leaves it as it was. Texts and paths are
// Shift_JIS; paths use "/".
#include <functional>
#include <string>
#include <vector>

class TTextFile;

namespace tolvane {

// The slot of the text record database that the data manager's writers use.
constexpr int kTextRecordSlot = 5;

// Progress of a long run: `pump` lets pending window messages run, `count`
// shows the number of records done so far. Either may be empty.
struct THenkanProgress {
    std::function<void()> pump;
    std::function<void(int records)> count;
};

// The temporary and backup files of a data file: its path up to the first
// "." of its file name (a "." in a folder name never cuts it), followed by
// ".tmp" and ".bk".
void HenkanFiles(const std::string& dataFile, std::string& tmpFile, std::string& bkFile);

// Under the record lock of `dataFile`: `write` fills its ".tmp" file; with
// `backup` the old content is then copied to the ".bk" file; the ".tmp" file
// is renamed over the data file (which need not exist). Any failure leaves
// the data file as it was and removes the ".tmp" file. False with the lock's
// message, `write`'s message or "Cannot Write :" / "Cannot Rename : " + the
// paths.
bool RewriteRecordFile(const std::string& dataFile, bool backup,
                       const std::function<bool(TTextFile& out, std::string& message)>& write,
                       std::string& message);

// Rewrites `dataFile` with the fields `columns` (source column numbers from 1,
// in their new order): every line of the file, split at the separator of the
// file kind `kind` (see Bunseki.h: "," for the comma kinds, TAB otherwise),
// gives one record line of the chosen fields joined by TAB; a field the line
// lacks is empty, each value is stored through StoredValue, and a line whose
// chosen fields are all empty is dropped. `count` := the records written. The
// previous content stays in the backup file. False with `message` when no
// file is named ("データ名称が指定されていません"), no field is chosen, the
// file cannot be read, the lock cannot be taken, or a file cannot be written
// or renamed; the data file is then unchanged.
bool ReorderDataFile(const std::string& dataFile, int kind, const std::vector<int>& columns,
                     int& count, std::string& message, const THenkanProgress& progress = {});

// Joins the records of <userRoot>/<user>/Data/<dataName>.dat that were broken
// over several lines: a line whose text before its first TAB is not a whole
// number of 0 or more continues the pending record (joined with "<BR>").
// `records` := the records written; message := "読込完了 :%d 件" with their
// number. The previous content stays in the ".bk" file. False with `message`
// when the user or data name is no bare name, the file is missing ("Not
// Exists:" + path) or cannot be read, the lock cannot be taken, or a file
// cannot be written ("Cannot Write :" + path) or renamed; the data file is
// then unchanged.
bool DataHenkan(const std::string& userRoot, const std::string& user, const std::string& dataName,
                std::vector<std::string>& records, std::string& message,
                const THenkanProgress& progress = {});

// ---- File search ------------------------------------------------------------------

// The folders of "対象ディレクトリ" and the patterns of "対象ファイル（拡張子）",
// by index.
constexpr int kSearchKinds = 5;
extern const char* const kSearchDirs[kSearchKinds];
extern const char* const kSearchPatterns[kSearchKinds];

// The file kind chosen with a folder kind: the same index, except that
// "モジュール" (4) selects "エントリ（編集）" (0).
int SearchKindOfDir(int dirIndex);

// The parameter for a folder kind, a file kind and a prefix: folder, "/",
// prefix and pattern ("Data/abc*.dat").
std::string FileSearchParm(int dirIndex, int extIndex, const std::string& prefix);

// Lists the files of one folder of `userFolder` (<root>/User/<user>) that the
// parameter names: the text before its "/" must be one of kSearchDirs; the
// text between "/" and the first "*" is the name prefix; the rest gives up to
// three extensions separated by ";", each lower-cased; a parameter without
// "*" is folder "/" prefix with the extension ".dat". `list` := the bare
// names, sorted; message := "検索完了  %d 件". False with `message` when the
// folder part or the prefix is refused or the folder does not exist
// ("ディレクトリが見つかりません" + folder). `kind` is logged only.
bool ExecFileSearch(int kind, const std::string& userFolder, const std::string& parameter,
                    std::string& message, std::vector<std::string>& list,
                    const std::function<void()>& pump = nullptr);

// For tests: called before each rename of the reorder and the joining with
// its source and target; returning false makes that rename fail.
void SetHenkanRenameHook(std::function<bool(const std::string& from, const std::string& to)> hook);

}  // namespace tolvane
