#pragma once
// An entry window's region copy: copy or cut of the selected items into the
// window's buffer (TEntryDoc::Buffer), which becomes the program's, and the
// paste of the program's buffer into a window. Texts are Shift_JIS.
#include <string>
#include <vector>

class TEntryDoc;

class TRegionCopy {
public:
    explicit TRegionCopy(TEntryDoc& doc) : doc_(doc) {}

    // Copy (mode 1) or cut (2) the selected items (a Select or RdGrp with its
    // group) into this window's buffer, which becomes the program's.
    void CopyRegion(int mode, const std::vector<int>& selected);
    // Pastes the program's buffer after SpPos as hidden copies; items cut in
    // this window are removed first (once). "貼り付け不可" without a buffer,
    // from a closed window or with a number outside its table.
    bool PasteRegion(std::string& message);

private:
    // The program's buffer can be pasted here: it names items of its
    // window's table and they fit into this one. Otherwise false with the
    // message shown.
    bool Pastable(const TEntryDoc* source, std::string& message) const;
    // The cut items of this window's buffer removed; the paste target as
    // counted afterwards.
    int RemoveCut(const std::vector<int>& buffer, int target);
    // This window's buffer follows what it names after a paste at `target`:
    // the copies after a cut, the shifted originals after a copy.
    void FollowPaste(const std::vector<int>& buffer, int target, bool wasCut);

    TEntryDoc& doc_;
};
