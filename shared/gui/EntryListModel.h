#pragma once
// The entry list window's data, free of widgets: the lines of one user's
// entry files (newest first or by name, modules optionally left out), the
// chosen entry, the deletion of entries and the copy of an entry into the
// module folder. The entry folder is the one GetEntryFileName gives
// (<user root>/<user>/Entry). Texts and paths are Shift_JIS.
#include <functional>
#include <string>
#include <vector>

// One listed entry: the line shown ("yy/mm/dd  <name padded to 12> <comment>")
// and the entry name it stands for.
struct TEntryListLine {
    std::string line, entry;
};

class TEntryListModel {
public:
    std::function<void(const std::string&)> log;

    std::string User;             // EditUser
    std::string Folder = "Entry"; // the folder listed below the user's folder
    int Mode = 0;                 // 0, 1 (settings window's transfer tab), 5 (chooser)
    int RadioPGM = 1;             // 0 "ブラウザ", 1 "選択"
    int RadioHyouji = 0;          // 0 "アルファベット", 1 "日付"
    bool CheckModule = false;     // "モジュールを除外"
    int RadioBrowser = 0;         // 0 "ブラウザ１", 1 "ブラウザ２"
    // The status line and the chosen entry (set by a click on a line, cleared
    // by a listing).
    std::string Status, Chosen;

    const std::vector<TEntryListLine>& Lines() const { return lines_; }
    // GetListEntryName: the entry of the line (empty for no line).
    std::string GetListEntryName(int index) const;

    // The user of the built-in choice: 0 "Form", 1 "Demo" ("デモ"), 2 "Samp"
    // ("チュートリアル"), 3 "Model" ("モデル"); empty for another index.
    static std::string BuiltInUser(int index);

    // ListEntryFiles: the ".ent" files of the user's folder (made when
    // missing) as lines. False with the fault in the status line when the
    // user is no bare name or the folder cannot be made.
    bool ListEntryFiles();
    // A click on a line: it becomes the chosen entry, shown in the status line.
    void Choose(int index);

    // SakujoEntryList: deletes ".ent", ".ess" and ".ext" of the entries of
    // the lines; an entry whose ".ent" cannot be deleted is not counted.
    // Lists again; the status line shows "削除完了 <n> 件 ". Returns n.
    int SakujoEntryList(const std::vector<int>& indexes);
    // Ctrl+Delete: deletes ".ent", ".mst", ".ess" and ".ext" of the line's
    // entry (failures ignored) and takes the line out of the list.
    void DeleteEntryNow(int index);
    // "モジュールに登録(&A)": copies the chosen entry's ".ent" into the folder;
    // the status line shows "登録完了 <entry>", or the two paths joined by
    // " : ". False with "エントリ名を指定してください" in `box` when no entry is
    // chosen.
    bool RegisterModule(const std::string& moduleDir, std::string& box);

    // The folder listed (empty when the user is no bare name).
    std::string ListFolder() const;

private:
    void Log(const std::string& text) const {
        if (log) log(text);
    }
    std::vector<TEntryListLine> lines_;
};
