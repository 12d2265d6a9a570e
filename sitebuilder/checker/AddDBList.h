#pragma once
// The index folder list of the site search without a display: the extra
// local folders whose HTML files go into the site's index, kept one a line
// in "SaveHTML.mst" (Shift_JIS, CR LF), and the index update over the chosen
// ones. The window (TFormAddDB) moves its controls' values here.
#include <functional>
#include <string>
#include <vector>

class TAddDBList {
public:
    // The list file: the folder the main window gives + "SaveHTML.mst".
    std::string file;
    std::vector<std::string> dirs;

    void SetFolder(const std::string& folder) { file = folder + "SaveHTML.mst"; }
    // Reads the list from the file; false with "Cannot Load :<file>" when it
    // cannot be read (the list keeps what it held). A reload forgets the
    // clicked item.
    bool Load(std::string& message);
    // Writes the list to the file; false with "CANNOT SACE : <file>".
    bool Save(std::string& message) const;

    // The item clicked last (-1: none since the last reload or delete).
    void Click(int index) { clicked_ = index >= 0 && index < static_cast<int>(dirs.size()) ? index : -1; }
    int Clicked() const { return clicked_; }
    // "追加(&I)": appends a text that is not empty.
    bool Add(const std::string& text);
    // "変更(&U)": the clicked item becomes the text (nothing without one, or
    // for an empty text).
    bool Change(const std::string& text);
    // "削除(&D)": deletes the clicked item; nothing is clicked afterwards.
    bool Delete();

    // "ＤＢ更新(&G)": sets the index mode to 3 (setMode), then builds the
    // index of each selected folder in list order and stops at the first
    // build that fails. Returns the number of folders built.
    int Update(const std::vector<int>& selected, const std::function<void(int mode)>& setMode,
               const std::function<bool(const std::string& folder)>& build) const;

private:
    int clicked_ = -1;
};
