/*
 * Keeps the list of packages and carries out the work on it: editing, sorting, writing it to a
 * file, and saving or loading package archives. Fields is the working copy of one package; a row
 * is copied into it before a run, and the archive path is formed from it and BackupDir. The model
 * has no windows of its own and reports through the Host functions, of which ExecLha does the
 * actual archiving. SaveAll, LoadAll and the command line all end in SaveRecord or LoadRecord, so
 * the rules for one package sit there.
 */
#include "packagetool/TarvelModel.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/Fs.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

// The order is that of Cell. SortByColumn compares these texts, so changing a caption can also
// change whether its column sorts.
const char* const kPackageColumnCaptions[kPackageColumns] = {
    "連番", "マシン", "ディレクトリ", "コメント", "アーカイブ", "拡張子（対象）", "（非対象）", "LOAD", "SAVE",
};
// The serial column is 40 wide rather than 20, so that its caption shows whole.
const int kPackageColumnWidths[kPackageColumns] = {40, 0, 200, -1, 80, 100, 0, -1, -1};

namespace {

// The folder is relative to the root, the extensions are parted by semicolons and have no dot, and
// the archive has no .lzh; DefaultPackages and ArchivePath add what is left out.
struct TBuiltIn {
    const char* comment;
    const char* folder;
    const char* extensions;
    const char* archive;
};
const TBuiltIn kBuiltIn[] = {
    {"マニュアル", "Home/Man", "htm;pdf;jpg;gif", "MANUAL"},
    {"パターン", "Pattern", "ent", "PATTERN"},
    {"ヘルプ", "Doc", "rtf", "HELP"},
    {"ガイド", "Setup", "gid", "GUIDE"},
    {"ウィザード", "Script", "srt", "WIZARD"},
    {"モデル", "User/Model", "ent;ess;ext", "MODEL"},
    {"デモ", "User/Demo", "ent;ess;ext", "DEMO"},
    {"プログラム", "Home/Bin", "ext;com;lzh", "PROGRAM"},
};

// The sort choices; a column sorts when its caption equals one exactly.
const char* const kSortChoices[] = {"連番", "マシン", "ディレクトリ", "コメント", "アーカイブ", "拡張子"};

// Gives a row's text by column number, in the order of the captions and of the list file. The
// column must be 0 to 8, and the reference is valid only as long as the row.
const std::string& Cell(const TPackageRow& r, int column) {
    const std::string* cells[kPackageColumns] = {&r.Serial,   &r.Machine,  &r.Folder,
                                                 &r.Comment,  &r.Archive,  &r.Patterns,
                                                 &r.Exclude,  &r.Load,     &r.Save};
    return *cells[column];
}

// Values with a comma or a quote are put in quotes and inner quotes doubled, so a"b becomes
// "a""b"; others pass unchanged.
std::string CsvValue(const std::string& v) {
    if (v.find(',') == std::string::npos && v.find('"') == std::string::npos) return v;
    std::string q = "\"";
    for (char c : v) {
        q += c;
        if (c == '"') q += '"';
    }
    return q + "\"";
}

// Off is stored as empty text; CopyRowToFields takes only kFlagOn as on.
std::string Flag(bool on) { return on ? kFlagOn : ""; }

}  // namespace

std::string PatternsFromExtensions(const std::string& extensions) {
    // The added semicolon closes the last piece like the others, and the first empty piece ends
    // the loop. "htm;pdf" gives "*.htm *.pdf", and an empty list gives an empty text.
    std::string rest = extensions + ";", result;
    for (;;) {
        const std::string piece = GetToken(";", rest);
        if (piece.empty()) break;
        result += (result.empty() ? "*." : " *.") + piece;
    }
    return result;
}

// Serials count from 1 in table order, here 1 to 8. Load is on and Save stays empty, so SaveAll
// passes these rows by until the user turns Save on.
std::vector<TPackageRow> DefaultPackages(const std::string& sysRoot) {
    std::vector<TPackageRow> rows;
    int serial = 0;
    for (const TBuiltIn& b : kBuiltIn) {
        TPackageRow r;
        r.Serial = std::to_string(++serial);
        r.Folder = pfs::Join(sysRoot, b.folder);
        r.Comment = b.comment;
        r.Archive = b.archive;
        r.Patterns = PatternsFromExtensions(b.extensions);
        r.Load = kFlagOn;
        rows.push_back(r);
    }
    return rows;
}

// Produces nine values with eight commas, also when values are empty, so a position always means
// the same column. The line end is added by SaveItems.
std::string PackageListLine(const TPackageRow& row) {
    std::string line;
    for (int c = 0; c < kPackageColumns; ++c) {
        if (c) line += ",";
        line += CsvValue(Cell(row, c));
    }
    return line;
}

void TPackageList::Status(int panel, const std::string& text) {
    if (Host.Status) Host.Status(panel, text);
}

void TPackageList::ClearFields() { Fields = TPackageFields(); }

// The fields are emptied before the host is told, so the window shows blanks. The rows are
// replaced in memory only; the list file is not written.
void TPackageList::SetDefaultItems() {
    ClearFields();
    if (Host.FieldsChanged) Host.FieldsChanged(true);
    Rows = DefaultPackages(SysRoot);
}

// The position must be valid; callers check it. Machine has no field and is left behind.
void TPackageList::CopyRowToFields(int pos) {
    const TPackageRow& r = Rows[pos];
    Fields.Serial = r.Serial;
    Fields.Folder = r.Folder;
    Fields.Patterns = r.Patterns;
    Fields.Exclude = r.Exclude;
    Fields.Archive = r.Archive;
    Fields.Comment = r.Comment;
    Fields.Load = r.Load == kFlagOn;
    Fields.Save = r.Save == kFlagOn;
    if (Host.FieldsChanged) Host.FieldsChanged(false);
}

void TPackageList::SelectRow(int pos) {
    if (pos < 0 || pos >= static_cast<int>(Rows.size())) return;
    Selected = pos;
    CopyRowToFields(pos);
}

bool TPackageList::SaveItems() {
    std::string data;
    // The whole list is written again on each change, so the file follows the rows and their
    // present order.
    for (const TPackageRow& r : Rows) data += PackageListLine(r) + "\r\n";
    if (!pfs::WriteFileAtomic(ListFile, data)) {
        if (Host.Message) Host.Message("Cannot Write " + ListFile);
        return false;
    }
    // With UTF-8 text the fixed part takes 20 bytes and a count at most 10 digits, 31 with the
    // closing zero, so 32 is enough. A longer text needs a larger buffer.
    char count[32];
    std::snprintf(count, sizeof count, "保存完了 : %d 件 ", static_cast<int>(Rows.size()));
    Status(1, count + ListFile);
    return true;
}

// Machine is always cleared. Exclude is left to the caller: AddRow copies it from the fields,
// while ChangeRow keeps what the row already has.
void TPackageList::FieldsIntoRow(TPackageRow& r) const {
    r.Serial = Fields.Serial;
    r.Machine.clear();
    r.Folder = Fields.Folder;
    r.Comment = Fields.Comment;
    r.Archive = Fields.Archive;
    r.Patterns = Fields.Patterns;
    r.Load = Flag(Fields.Load);
    r.Save = Flag(Fields.Save);
}

void TPackageList::AddRow() {
    // The serial comes from the number of rows, so with 8 rows the new one is "9". FieldsChanged
    // below then shows it in the window.
    Fields.Serial = std::to_string(Rows.size() + 1);
    TPackageRow r;
    FieldsIntoRow(r);
    r.Exclude = Fields.Exclude;
    Rows.push_back(r);
    if (Host.FieldsChanged) Host.FieldsChanged(false);
    SaveItems();
    Status(1, "登録完了");
}

bool TPackageList::ChangeRow() {
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) return false;
    FieldsIntoRow(Rows[Selected]);
    SaveItems();
    Status(1, "変更完了");
    return true;
}

bool TPackageList::DeleteRow() {
    if (Selected < 0 || Selected >= static_cast<int>(Rows.size())) return false;
    Rows.erase(Rows.begin() + Selected);
    // After the erase the old index would mean the following row, or none, so the selection is
    // dropped.
    Selected = -1;
    SaveItems();
    Status(1, "削除完了");
    return true;
}

bool TPackageList::SortByColumn(int column) {
    // The direction turns only when the same column is clicked again with the selection unchanged
    // since. This is noted before the checks below, so a click on a column that does not sort also
    // counts as the last one.
    if (column == LastSortColumn && Selected == LastSortSelected) Ascending = !Ascending;
    LastSortColumn = column;
    LastSortSelected = Selected;
    if (column < 0 || column >= kPackageColumns) return false;
    const char* caption = kPackageColumnCaptions[column];
    // As the captions stand, columns 0 to 4 match a choice and columns 5 to 8 do not.
    const bool sorts = std::any_of(std::begin(kSortChoices), std::end(kSortChoices),
                                   [&](const char* c) { return std::strcmp(c, caption) == 0; });
    if (!sorts) return false;

    auto compare = [column](const TPackageRow& a, const TPackageRow& b) {
        const std::string &x = Cell(a, column), &y = Cell(b, column);
        int ix = 0, iy = 0;
        // Two whole numbers compare by value, so 9 comes before 10. The serial column is kept out
        // of this and compares as text, where "10" comes before "2".
        if (column != 0 && TryStrToInt(x, ix) && TryStrToInt(y, iy)) return ix < iy ? -1 : ix > iy ? 1 : 0;
        return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
    };
    // Row numbers are sorted instead of the rows themselves, so that the new place of the selected
    // row can be found afterwards.
    std::vector<int> order(Rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const bool up = Ascending;
    // Descending order swaps the test instead of reversing the result, so equal rows keep their
    // order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(Rows[a], Rows[b]);
        return up ? c < 0 : c > 0;
    });
    std::vector<TPackageRow> sorted;
    int held = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(Rows[order[i]]);
        if (order[i] == Selected) held = static_cast<int>(i);
    }
    Rows.swap(sorted);
    Selected = held;
    // Without this a second click would not turn the order: if the selected row moved from 2 to 5,
    // the remembered 2 would look like a new selection.
    LastSortSelected = Selected;
    return true;
}

// Uses the package in Fields, so CopyRowToFields must have run for the row in question.
std::string TPackageList::ArchivePath() const { return pfs::Join(BackupDir, Fields.Archive + ".lzh"); }

// Tests the name with .lzh added, exactly as ArchivePath joins it, and must run before that path
// is used.
bool TPackageList::CheckArchiveName() {
    std::string err;
    if (pfs::IsBareName(Fields.Archive + ".lzh", &err)) return true;
    if (Host.Message) Host.Message("アーカイブ名が使えません : " + Fields.Archive);
    return false;
}

// True means no failure, not that an archive was written: a position out of range, or a row
// skipped for its flag, also gives true. Only RunAll passes honourFlags.
bool TPackageList::SaveRecord(int pos, bool honourFlags) {
    if (pos < 0 || pos >= static_cast<int>(Rows.size())) return true;
    CopyRowToFields(pos);
    if (honourFlags && !Fields.Save) return true;
    // A missing package folder is created, so the archiver is started on a folder that exists.
    if (!pfs::IsDir(Fields.Folder) && !pfs::MakeDir(Fields.Folder)) {
        if (Host.Message) Host.Message("Cannot CreateDir " + Fields.Folder);
        return false;
    }
    if (!CheckArchiveName()) return false;
    const std::string path = ArchivePath();
    std::string running = "セーブ " + Fields.Serial + " " + Fields.Archive;
    // The counter is non-zero only during RunAll; the third of the eight built-in rows shows "3/8
    // セーブ 3 HELP".
    if (progressCount_) running = std::to_string(progressRow_) + "/" + std::to_string(progressCount_) + " " + running;
    Status(0, running);
    // ExecLha must be set; unlike the other Host functions it is called without a check.
    const int r = Host.ExecLha(TLhaMode::Compress, Fields.Folder, path, Fields.Patterns);
    Status(0, "");
    // Logged whatever the result, so the log lists attempts, not successes.
    RunLog.push_back(path);
    return r == 0;
}

bool TPackageList::LoadRecord(int pos, bool honourFlags) {
    if (pos < 0 || pos >= static_cast<int>(Rows.size())) return true;
    CopyRowToFields(pos);
    // CopyRowToFields has already filled the window; this second call brings the package tab to
    // the front, even for a row then skipped by its flag.
    if (Host.FieldsChanged) Host.FieldsChanged(true);
    if (honourFlags && !Fields.Load) return true;
    if (!CheckArchiveName()) return false;
    const std::string path = ArchivePath();
    // A missing archive is reported in the panel but counts as no failure, so a command line load
    // of it does not end in ERROR.
    if (!pfs::IsFile(path)) {
        Status(1, "Not Found " + path);
        return true;
    }
    Status(1, "OK " + path);
    std::string running = "ロード " + Fields.Serial + " " + Fields.Archive;
    if (progressCount_) running = std::to_string(progressRow_) + "/" + std::to_string(progressCount_) + " " + running;
    Status(0, running);
    const int r = Host.ExecLha(TLhaMode::Extract, Fields.Folder, path, Fields.Patterns);
    Status(0, "");
    if (r != 0) Status(1, "Error ロードファイル " + path);
    RunLog.push_back(path);
    return r == 0;
}

void TPackageList::RunAll(bool save) {
    // Leaves before the log is cleared, so the log of the previous run remains.
    if (!pfs::IsDir(BackupDir)) {
        Status(1, "ディレクトリが存在しません");
        return;
    }
    RunLog.clear();
    // The list cannot change during the run (the window takes no commands
    // then), but the count is read again on every row all the same.
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        progressRow_ = i + 1;
        progressCount_ = static_cast<int>(Rows.size());
        Status(0, std::to_string(progressRow_) + "/" + std::to_string(progressCount_));
        // The results are not used: a record that fails does not stop the rows after it.
        if (save) SaveRecord(i, true);
        else LoadRecord(i, true);
    }
    // Back to zero, or a later single save or load would still show a count in front.
    progressRow_ = progressCount_ = 0;
    Status(0, "");
    Status(1, save ? "セーブ完了" : "ロード完了");
}

void TPackageList::SaveAll() { RunAll(true); }
void TPackageList::LoadAll() { RunAll(false); }

bool TPackageList::RunCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return true;  // a start without arguments shows no lone ":"
    const std::string a1 = args[0], a2 = args.size() > 1 ? args[1] : "";
    Status(1, a1 + ":" + a2);
    int serial = 0;
    // The number test only filters; the row is found by comparing text, so "01" passes here but
    // does not match the serial "1".
    if (args.size() < 2 || !TryStrToInt(a1, serial)) return true;
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        if (Rows[i].Serial != a1) continue;
        // The words must match in case, and the row's flags are not asked. False is returned only
        // when this save or load fails; an unknown word or serial gives true.
        if (a2 == "Save") return SaveRecord(i, false);
        if (a2 == "Load") return LoadRecord(i, false);
        return true;
    }
    return true;
}
