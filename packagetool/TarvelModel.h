#pragma once
// The package tool's state free of widgets: the package list with its input
// fields and held row, the package list file "FmTarvel.dat", sorting by a
// column, and the package runs (save and load of one row or of every row)
// over the archiver window. Texts are Shift_JIS; paths use "/".
#include <functional>
#include <string>
#include <vector>

// The flag mark of the Load and Save columns.
constexpr const char* kFlagOn = "○";

// One package, in the column order of the list.
struct TPackageRow {
    std::string Serial, Machine, Folder, Comment, Archive, Patterns, Exclude, Load, Save;
};

// The input fields of the tab "個別条件" (serial and exclude patterns hidden).
struct TPackageFields {
    std::string Serial, Folder, Patterns, Exclude, Archive, Comment;
    bool Load = false, Save = false;
};

constexpr int kPackageColumns = 9;
// "連番", "マシン", "ディレクトリ", "コメント", "アーカイブ", "拡張子（対象）",
// "（非対象）", "LOAD", "SAVE".
extern const char* const kPackageColumnCaptions[kPackageColumns];
// The design widths of the columns (0: hidden, -1: the default width).
extern const int kPackageColumnWidths[kPackageColumns];

// "htm;pdf;jpg;gif" -> "*.htm *.pdf *.jpg *.gif"; an empty piece ends the
// list ("htm;;pdf" -> "*.htm").
std::string PatternsFromExtensions(const std::string& extensions);

// The eight built-in packages below the system root, serials 1 to 8.
std::vector<TPackageRow> DefaultPackages(const std::string& sysRoot);

// One line of the package list file, without its line end: the nine values
// joined by ","; a value holding "," or a double quote is written in double
// quotes with its inner quotes doubled.
std::string PackageListLine(const TPackageRow& row);

enum class TLhaMode { Compress, Extract };

// What the package runs ask of the windows.
struct TPackageHost {
    // Runs the archiver window's compress or extract; its result (0: success).
    std::function<int(TLhaMode, const std::string& folder, const std::string& archive,
                      const std::string& patterns)>
        ExecLha;
    // Panel 0 or 1 of the status bar.
    std::function<void(int panel, const std::string& text)> Status;
    // A message box.
    std::function<void(const std::string& text)> Message;
    // The input fields changed: the window shows them, and the tab
    // "個別条件" when asked (loading a row, the start).
    std::function<void(bool showDetailTab)> FieldsChanged;
};

class TPackageList {
public:
    std::vector<TPackageRow> Rows;
    TPackageFields Fields;
    // The held row of the single-row commands: 0 at start, the row pressed
    // last, -1 after a delete until another row is pressed.
    int Selected = 0;
    std::string SysRoot, BackupDir;
    // The package list file.
    std::string ListFile;
    // The archive path of every package run since the last all-rows run.
    std::vector<std::string> RunLog;
    // Sort state: the ascending flag, and the column and held row of the
    // last header click.
    bool Ascending = true;
    int LastSortColumn = -1, LastSortSelected = -1;

    TPackageHost Host;

    // Empties the fields and fills the list with the built-in packages.
    void SetDefaultItems();
    void ClearFields();
    // A row was pressed: it becomes the held row and fills the fields.
    void SelectRow(int pos);
    void CopyRowToFields(int pos);

    // Rewrites the package list file: status "保存完了 : %d 件 " + the file
    // name, or the message "Cannot Write " + the file name (false).
    bool SaveItems();
    // "登録": a new row from the fields with the next serial.
    void AddRow();
    // "変更": the held row takes the fields (its exclude patterns stay).
    // False, and nothing changes, when no row is held.
    bool ChangeRow();
    // "削除" after the owner said yes: removes the held row; no row is held
    // afterwards. False when no row is held.
    bool DeleteRow();

    // A header click: sorts by the column when its caption is one of "連番",
    // "マシン", "ディレクトリ", "コメント", "アーカイブ" and reverses the
    // order when the same header is clicked again with no other row pressed
    // in between. The held row moves with its row. False when the column
    // does not sort.
    bool SortByColumn(int column);

    // One package (flags honoured in all-rows runs only). False when the run
    // failed (the folder cannot be made, the archive name is no bare name, or
    // the archiver failed); a skipped row or a missing archive on load is no
    // failure.
    bool SaveRecord(int pos, bool honourFlags);
    bool LoadRecord(int pos, bool honourFlags);
    // Every row whose flag is set, row by row with the progress in panel 0.
    void SaveAll();
    void LoadAll();

    // The command line: a serial and "Save" or "Load". False when the run
    // failed (the caller shows "ERROR").
    bool RunCommandLine(const std::vector<std::string>& args);

private:
    // Every value of the row but its exclude patterns from the fields.
    void FieldsIntoRow(TPackageRow& r) const;
    std::string ArchivePath() const;
    bool CheckArchiveName();
    void Status(int panel, const std::string& text);
    void RunAll(bool save);
    int progressRow_ = 0, progressCount_ = 0;
};
