#pragma once
// The editing commands of an entry window's item list (TEntryDoc): insert,
// delete, renumber, move, kinds and groups, and the choices editor.
//
// Every command records one undo snapshot of the whole entry before its
// first change (a refused command records none), rewrites the item-number
// references of columns 3 and 11 and the cells' member lists through its
// renumbering, and ends with the list rebuilt. False with `message` when it
// changes nothing. Texts are Shift_JIS.
#include <string>
#include <vector>

#include "sitebuilder/designer/model/ItemFields.h"

class TEntryDoc;

class TItemEditor {
public:
    explicit TItemEditor(TEntryDoc& doc) : doc_(doc) {}
    TItemEditor(const TItemEditor&) = delete;
    TItemEditor& operator=(const TItemEditor&) = delete;

    // ---- Insertion ----
    // Inserts `count` items of `kind` after item `position` (after the last
    // member when it names a Select or RdGrp). `copySource` (0 none) gives
    // the new items its columns except 2, 8, 9 and 11; `dialog` (nullptr
    // none) gives them the item dialog's fields except the option. Refused
    // with "MAX Item Over" when the table would pass 799 items.
    bool TsuikaItem(int position, int copySource, int count, const std::string& kind,
                    const TItemFields* dialog, std::string& message);
    // "追加(&I)": `count` items of `kind` after SpPos; SpPos moves past them
    // unless the position was the end.
    bool CreateListItem(int copySource, int count, const std::string& kind, const TItemFields* dialog,
                        std::string& message);
    // The value a new item of `kind` starts with.
    static std::string SetDefaultValue(const std::string& kind, const std::string& valueBox);
    // A Select or RdGrp at `position` moves it to its last member.
    bool CheckInsert(int& position) const;
    // The item and the members directly after it (1 while expanded).
    int HyoukaGroupFromIndex(int item) const;

    // ---- Deletion and numbers ----
    // Deletes the selected items; with groups, a Select or RdGrp takes the
    // Options or Radios directly after it; without, the items marked "on" in
    // column 16 go. Status panel 1 "削除完了:%d件".
    bool SakujoItem(const std::vector<int>& selected, bool withGroups, std::string& message);
    // Removes `count` items from `first` on and renumbers (Ctrl+Delete).
    bool ItemSakujo(int first, int count, std::string& message);
    // Drops the rows marked "on" in column 16 and numbers the rest "%3.3d";
    // an Option under the Select before it takes that Select's row and
    // column. Returns old number -> new number (0 for a dropped row).
    std::vector<int> BangouFurinaoshi();
    // Marks the Options or Radios of `item`'s group for removal.
    void DeleteOptionRadio(int item, const std::string& kind);

    // ---- Moving ----
    // Moves the group `from` .. `from` + `size` - 1 right after item `to`.
    // A move onto one of the group's own members is refused.
    bool MoveItem(int from, int size, int to, std::string& message);

    // ---- Kinds and groups ----
    // Every selected item's column := value (column 2 also changes the
    // members after a Select or RdGrp); the number of changed items.
    int ChangeListAll(const std::vector<int>& selected, const std::string& value, int column);
    // The Options (or Radios) from `first` on become the members of a
    // `kind` group.
    void ChangeMemberType(const std::string& kind, int first);
    // A radio button of the layout clicked: it becomes its group's default.
    void Radio1Click(int item);
    // A group item before every run of loose radio buttons; the number made
    // (0 with "MAX Item Over" when they would pass 799 items).
    int MakeRadioGroup(std::string& message);

    // ---- The choices editor ----
    // The apply on Select or RdGrp `item`: its Option or Radio members are
    // replaced by one member per non-empty line (values from the lines, the
    // other fields from the dialog `f`); the group keeps its relation, and
    // the options (column 3) of its old members go onto the new ones by
    // position. `f`'s value field is kept. False with a message for an item
    // that is no Select or RdGrp, or when the lines would pass 799 items.
    bool Hannei(int item, const std::vector<std::string>& lines, TItemFields& f, std::string& message);

private:
    // The table's references and the region copy rewritten through old ->
    // new; what the cells' rewrite tells is shown.
    void Renumber(const std::vector<int>& conv);
    // The item table's moves, each followed by Renumber when items moved.
    std::vector<int> OpenRows(int position, int count);
    std::vector<int> Reorder(const std::vector<int>& order);

    TEntryDoc& doc_;
};
