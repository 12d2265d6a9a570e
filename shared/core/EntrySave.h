#pragma once
// The save of an entry: its ".ess", ".ent" and ".ext" files, in that order.
// The ".ext" is the entry expanded (EntryRead.h) from the new ".ent", with one
// System item per settings group after the items and the GNUM block whose
// member lists follow the expansion. The model being saved never changes.
#include <string>
#include <vector>

#include "shared/core/EntryFiles.h"

// `list` with each member renumbered through the expansion shifts of `items`:
// with `shift` false the list unchanged; else a member n (1..799) becomes n +
// column 18 of item n (0 when not a number) followed by ";"; a break "-" is
// kept as "-;"; 0, empty and other tokens are dropped.
std::string ShiftMemberList(bool shift, const TArForm& items, const std::string& list);

// Folds one settings line ("%4.4d\t%s\t%d\t%s") into the System items after
// item `count`: a group number other than `group` starts a new System item
// (count + 1; columns 1 to 18 empty, column 2 "System", column 7 the code);
// the value goes into the column the line names, a column-4 value that begins
// with "%" into column 11. A line whose group or column is not a decimal, or
// whose column is outside 0..20, is logged (" Error :No ") and skipped: true.
// False with "MAX Item Over" when the new item would be item 800 (or beyond
// the table).
bool AddSystemItem(TArForm& items, const std::string& line, int& group, int& count,
                   std::string& message);

// The ".ext" text of `model` as saved: the entry at `entPath` read back with
// expansion (the occurrence data of `user`), the settings lines folded into
// System items, and the GNUM block of the model's cells whose member lists
// are renumbered by the expansion shifts and hold the expanded members. With
// no items `write` is cleared (no ".ext"). False with the reader's message,
// or "MAX Item Over" when the items and System items pass kMaxItems.
bool MakeExtentFile(const TEntryModel& model, const std::vector<std::string>& settingsLines,
                    const std::string& entPath, const std::string& user, bool& write,
                    std::string& text, std::string& message);

// The ".ext" maker of an entry save.
class TExtentMaker : public TExtFileMaker {
public:
    explicit TExtentMaker(std::string user) : user_(std::move(user)) {}
    bool MakeExt(const TEntryModel& model, const std::string& newEntPath,
                 const std::vector<std::string>& settingsLines, bool& write, std::string& text,
                 std::string& message) override {
        return MakeExtentFile(model, settingsLines, newEntPath, user_, write, text, message);
    }

private:
    std::string user_;
};

// Saves the entry `entry` of `user` from `model` (SaveEntryFiles with the
// ".ext" of MakeExtentFile) into <user root>/<user>/Entry. True with
// "保存完了"; false with the failure's message, the old files left in place.
bool SaveEntry(const TEntryModel& model, const TXmlSettings* xml, std::string& message,
               const std::string& entry, const std::string& user);

// Copies <user root>/<user>/Entry/<entry>.ent to <folder>/<entry>.ent,
// overwriting, and makes the folder when missing. False with
// "ディレクトリ作成エラー " + folder, "レコードが見つかりません " + source or
// "Error CopyFile " + target.
bool CopyEntryFile(const std::string& folder, const std::string& user, const std::string& entry,
                   std::string& message);
