#pragma once
// One entry window's document, free of widgets: the entry model with the
// window's own values (slot, user, entry name, selected item, flags), the
// rows of its item list (TItemListView), the editing commands on the item
// table (TItemEditor), the read and the save of the entry, the window's
// registry values, its region copy (TRegionCopy), the consistency check
// (TEntryCheck) and the entry's own XML settings (TEntryXml). The entry window TFormMake shows it.
// Texts are Shift_JIS.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shared/core/ColorList.h"
#include "shared/core/EntryModel.h"
#include "shared/core/ItemKinds.h"
#include "shared/core/SettingsLines.h"
#include "sitebuilder/designer/model/EntryCheck.h"
#include "sitebuilder/designer/model/EntryXml.h"
#include "sitebuilder/designer/model/FuDesign.h"
#include "sitebuilder/designer/model/ItemBuffer.h"
#include "sitebuilder/designer/model/ItemFields.h"
#include "sitebuilder/designer/model/ItemListView.h"
#include "sitebuilder/designer/model/ItemTable.h"

class TEntryDoc;

namespace reg { class TRegIniFile; }

// The document's calls into the window that shows it (the layout tab);
// without a window each does nothing.
class TDocHooks {
public:
    virtual ~TDocHooks() = default;
    virtual void Designlayout() {}
    virtual void ItemUpdate(int /*item*/) {}
    virtual void AddItemTDMember(int /*item*/) {}
    // No cell of the layout is selected (another entry is being read).
    virtual void ClearSelectedCell() {}
};

// Where a document's undo snapshots go (the program's TRecover).
class TSnapshotStore {
public:
    virtual ~TSnapshotStore() = default;
    // Records the snapshot of `doc` (level `mode`, item `item`).
    virtual void RecoverIn(TEntryDoc& doc, int mode, int item) = 0;
};

// What a save needs from the program: the settings window's "no question"
// check box, the question itself, and the frame's entry history.
struct TSaveContext {
    bool noConfirm = false;
    std::function<bool(const std::string& question)> confirm;
    std::function<void(const std::string& user, const std::string& entry)> rireki;
};

// A window's place and size.
struct TWinGeom {
    int left = 0, top = 0, width = 0, height = 0;
};

// The settings window's switches of the consistency check.
struct TCheckSettings {
    bool seigousei = false;     // "整合性チェックを行う"
    bool noGroupHensei = false; // "ラジオグループ、選択肢の自動編成を行わない"
    bool noFileAuto = false;    // "ファイルＮｏ，フィールド番号を自動設定しない"
};

class TEntryDoc : public TUndoRecorder {
public:
    explicit TEntryDoc(int slot) : glNumber(slot) {}
    // A closed window's paste buffer is no buffer any more.
    ~TEntryDoc() override;
    TEntryDoc(const TEntryDoc&) = delete;
    TEntryDoc& operator=(const TEntryDoc&) = delete;

    TEntryModel model;
    int glNumber;                 // the window's own slot
    std::string glUser;
    std::string entryName;        // the entry box
    std::string storedEntry;      // the name of the entry last read or saved (AddComboHead)
    int glIx = 0;
    bool DispActive = true;
    bool CopyMode = false;
    bool tenkai = false;          // "ラジオ、選択肢を展開"
    bool oldTD = false;           // developer check box "TD"
    bool detail = false;          // "詳細リスト表示"
    bool dbg = false;             // developer check box "DBG": the list's selection moves SpPos
    bool developer = false;       // the developer items are shown (SetDebugMenus)
    int SpList = -1, SpPos = 0, SpIndex = 0;
    std::string curZokusei;       // attribute of the item picked in the layout
    std::string status[2];        // status panels 0 and 1
    std::string caption;          // the window caption
    std::vector<TListRow> rows;   // the item list
    std::array<int, kListColumns> columnWidth{};
    TColorList* colors = nullptr;  // the program's colour list
    TDocHooks* hooks = nullptr;
    std::function<void(const std::string&)> log;
    // A message the owner must see (a message box in the window).
    std::function<void(const std::string&)> messageBox;
    // The value box above the list ("EditValue").
    std::string valueBox;
    // The row and column a drop in the layout chose for the next insertion
    // (empty: the item at the position gives them).
    std::string dropRow, dropColumn;
    TCheckSettings check;
    // The program's undo snapshot and the layout's item positions it records.
    TSnapshotStore* recover = nullptr;
    std::vector<TArPos>* positions = nullptr;

    // DispActive is cleared while a scope of this kind lives and restored
    // when it ends.
    class DispScope {
    public:
        explicit DispScope(TEntryDoc& d) : d_(d), old_(d.DispActive) { d.DispActive = false; }
        ~DispScope() { d_.DispActive = old_; }
        DispScope(const DispScope&) = delete;
        DispScope& operator=(const DispScope&) = delete;

    private:
        TEntryDoc& d_;
        bool old_;
    };

    // ---- The item list ----
    // The list as this window shows it (expanded or not).
    TItemListView ListView() const { return TItemListView(model, tenkai); }
    // Rebuilds the rows; column 17 of every listed item := its row (0-based),
    // of a folded item empty.
    void DisplayListView();
    TListRow LineRow(int item) const { return ListView().Row(item); }
    // Row `listRow` shown again from its item, sub-item 6 from `attrText`.
    void LineChange(int item, int listRow, const std::string& attrText);
    // The list row of an item, -1 when it has none.
    int ListRowOf(int item) const;
    // Widths of the detail columns 14, 15 and 16.
    void SetDetailColumns(int width);
    // ChangeListDisplay: while DispActive is set, the item of list row
    // `listRow` becomes the position (SpPos), the shown item (SpIndex) and the
    // list index (SpList); status panel 1 shows its number. False (nothing
    // changes) for a row that is not there.
    bool ChangeListDisplay(int listRow);

    // ---- Reading and saving ----
    // Reads an entry (the user becomes the window's); the property rows are
    // erased first; a password in the first save file moves to the store.
    bool EntryRead(const std::string& user, const std::string& entry, std::string& message);
    // The caption "タイトル[n] : entry" for a non-empty entry.
    void AddComboHead(const std::string& entry);
    // EntrySave: see the window's F8. True with "保存完了 ( user / entry )".
    // The save also creates the entry's record file, empty, when a text
    // source names one that is missing (the name "保存ファイル名１", else the
    // entry's; ".dat" added when it has no "."), so a new entry's page lists
    // no records instead of a missing file; a failure there is added to the
    // message and to status panel 1, and the save still counts.
    bool EntrySave(TSaveContext& ctx, std::string& message);
    // That record file; true when it exists, is made, or is not a text file
    // the designer can name (another source, a name substituted at run time).
    bool CreateDataFile(std::string& message) const;
    // "開く" with the entry list's choice: the entry is read as the list's
    // user's; unless `takeUser` the window's user is its own again afterwards.
    bool OpenChosen(const std::string& user, const std::string& entry, bool takeUser, std::string& message);
    // "パターン登録": the entry's ".ent" copied into `patternDir`; status panel
    // 1 tells the success.
    bool PatternToroku(const std::string& patternDir, std::string& message);
    // "モジュール登録": the entry saved first ("エントリ保存失敗" when that
    // fails), then its ".ent" copied into `moduleDir`.
    bool ModuleToroku(TSaveContext& ctx, const std::string& moduleDir, std::string& message);

    // ---- The item dialog ----
    void ShowItem(int item, TItemFields& f);
    void EditToLView(int item, int listRow, bool withOption, TItemFields& f);
    // "更新": the dialog's fields into the selected item; a Select's or RdGrp's members follow.
    void KoushinItem(TItemFields& f);

    // The guide's value write: every selected list row's item takes `value`
    // in `column` and the row shows `text`.
    bool TensouValue(const std::vector<int>& selectedRows, int column, const std::string& text,
                     const std::string& value, std::string& message);

    // After the item dialog changed a Select or RdGrp: its members follow.
    void ChangeKouzokumember(int item, const std::string& kind);

    // ---- Editing the item list ----
    // The commands are TItemEditor's and TRegionCopy's, on this document.
    // Selects the item: SpPos, SpIndex and SpList.
    void SelectListForm(int item);

    // ---- The region copy ----
    // The items a copy or a cut picked in this window (TRegionCopy).
    TItemBuffer& Buffer() { return buffer_; }
    // This window's buffer, unless empty, becomes the one the next paste
    // takes.
    void OfferBuffer();
    // The window whose buffer the next paste takes (nullptr: none).
    static TEntryDoc* BufferWindow();
    // The region copy forgotten (the window's entry was erased or replaced
    // by a read): a paste from this window's buffer answers "貼り付け不可".
    void ClearBuffer() { buffer_.Clear(); }
    int BufferCount() const { return buffer_.Count(); }
    int CutCount() const { return buffer_.CutCount(); }

    // The consistency check (only while `check.seigousei`): regrouping,
    // option and radio fields, field numbers, the number check (a message
    // box) and stray TABs.
    bool SeigouseiCheck();
    // The check's steps over this window's table (TEntryCheck).
    TEntryCheck Checker() { return TEntryCheck(model, tenkai, log); }
    // Field numbers per data file; "FieldNo再編成(&F)" renumbers all.
    void FileAutohensei(bool renumberAll) { Checker().FileAutohensei(renumberAll); }

    // TUndoRecorder: the layout's and the table edits' snapshots; inside a
    // command only its first one counts.
    void Snapshot(int mode, int item) override;

    // ---- Registry values ----
    // Reads size, user, check boxes and column widths for `slot`.
    void LoadWindowSettings(reg::TRegIniFile& r, int slot, TWinGeom& g);
    // Writes them at closing under glNumber.
    void SetteiHozon(reg::TRegIniFile& r, const TWinGeom& g) const;
    // The place of a new window: beside the window of the slot below it (30
    // right, 40 down) when that window is open, else unchanged.
    static void PlaceBeside(bool belowAlive, const TWinGeom& below, TWinGeom& g);

    // ---- The entry's XML settings ----
    TEntryXml& Xml() { return xml_; }
    const TEntryXml& Xml() const { return xml_; }

    // ---- What the editing commands share ----
    void Log(const std::string& s) const {
        if (log) log(s);
    }
    // A message the owner must see: logged and shown in a message box.
    void Message(const std::string& s) const {
        Log(s);
        if (messageBox) messageBox(s);
    }
    // One user command: snapshots after the first are ignored.
    class Command {
    public:
        explicit Command(TEntryDoc& d) : d_(d) {
            if (d_.commandDepth_++ == 0) d_.recorded_ = false;
        }
        ~Command() { --d_.commandDepth_; }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        TEntryDoc& d_;
    };
    TItemTable Table() { return TItemTable(model, log); }

private:
    int commandDepth_ = 0;
    bool recorded_ = false;
    TItemBuffer buffer_;
    TEntryXml xml_;
};
