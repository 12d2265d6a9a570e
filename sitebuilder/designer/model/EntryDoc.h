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
#include <utility>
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
    explicit TEntryDoc(int slot) : glNumber_(slot) {}
    // A closed window's paste buffer is no buffer any more.
    ~TEntryDoc() override;
    TEntryDoc(const TEntryDoc&) = delete;
    TEntryDoc& operator=(const TEntryDoc&) = delete;

    // ---- The window's values ----
    TEntryModel& Model() { return model_; }
    const TEntryModel& Model() const { return model_; }
    int Slot() const { return glNumber_; }  // the window's own slot
    const std::string& User() const { return glUser_; }
    void SetUser(const std::string& user) { glUser_ = user; }
    // The entry box.
    const std::string& EntryName() const { return entryName_; }
    void SetEntryName(const std::string& entry) { entryName_ = entry; }
    // The item the layout's mouse picked.
    int GlIx() const { return glIx_; }
    void SetGlIx(int item) { glIx_ = item; }
    bool DispActive() const { return dispActive_; }
    void SetDispActive(bool on) { dispActive_ = on; }
    bool CopyMode() const { return copyMode_; }
    void SetCopyMode(bool on) { copyMode_ = on; }
    // "ラジオ、選択肢を展開".
    bool Tenkai() const { return tenkai_; }
    void SetTenkai(bool on) { tenkai_ = on; }
    // The developer check box "TD".
    bool OldTD() const { return oldTD_; }
    void SetOldTD(bool on) { oldTD_ = on; }
    // The developer check box "DBG": the list's selection moves SpPos.
    bool Dbg() const { return dbg_; }
    void SetDbg(bool on) { dbg_ = on; }
    // The developer items are shown (SetDebugMenus).
    bool Developer() const { return developer_; }
    void SetDeveloper(bool on) { developer_ = on; }
    // The selection: the list row (-1 none), the position and the shown item.
    int SpList() const { return spList_; }
    void SetSpList(int row) { spList_ = row; }
    int SpPos() const { return spPos_; }
    void SetSpPos(int item) { spPos_ = item; }
    int SpIndex() const { return spIndex_; }
    void SetSpIndex(int item) { spIndex_ = item; }
    // The attribute of the item picked in the layout.
    void SetCurZokusei(const std::string& code) { curZokusei_ = code; }
    // Status panels 0 and 1.
    const std::string& Status(int panel) const { return status_[panel]; }
    void SetStatus(int panel, const std::string& text) { status_[panel] = text; }
    // The window caption.
    const std::string& Caption() const { return caption_; }
    // The item list.
    const std::vector<TListRow>& Rows() const { return rows_; }
    void SetRow(int listRow, const TListRow& row) { rows_[static_cast<std::size_t>(listRow)] = row; }
    int ColumnWidth(int column) const { return columnWidth_[column]; }
    void SetColumnWidth(int column, int width) { columnWidth_[column] = width; }
    // The value box above the list ("EditValue").
    const std::string& ValueBox() const { return valueBox_; }
    void SetValueBox(const std::string& value) { valueBox_ = value; }
    // The row and column a drop in the layout chose for the next insertion
    // (empty: the item at the position gives them).
    const std::string& DropRow() const { return dropRow_; }
    const std::string& DropColumn() const { return dropColumn_; }
    void SetDrop(const std::string& row, const std::string& column) {
        dropRow_ = row;
        dropColumn_ = column;
    }
    const TCheckSettings& Check() const { return check_; }
    void SetCheck(const TCheckSettings& check) { check_ = check; }

    // ---- The program around the document ----
    // The program's colour list.
    TColorList* Colors() const { return colors_; }
    void SetColors(TColorList* colors) { colors_ = colors; }
    TDocHooks* Hooks() const { return hooks_; }
    void SetHooks(TDocHooks* hooks) { hooks_ = hooks; }
    // Where the document's log lines go.
    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    // A message the owner must see (a message box in the window).
    void SetMessageBox(std::function<void(const std::string&)> box) { messageBox_ = std::move(box); }
    // The program's undo snapshot and the layout's item positions it records.
    void SetRecover(TSnapshotStore* recover) { recover_ = recover; }
    std::vector<TArPos>* Positions() const { return positions_; }
    void SetPositions(std::vector<TArPos>* positions) { positions_ = positions; }

    // DispActive is cleared while a scope of this kind lives and restored
    // when it ends.
    class DispScope {
    public:
        explicit DispScope(TEntryDoc& d) : d_(d), old_(d.dispActive_) { d.dispActive_ = false; }
        ~DispScope() { d_.dispActive_ = old_; }
        DispScope(const DispScope&) = delete;
        DispScope& operator=(const DispScope&) = delete;

    private:
        TEntryDoc& d_;
        bool old_;
    };

    // ---- The item list ----
    // The list as this window shows it (expanded or not).
    TItemListView ListView() const { return TItemListView(model_, tenkai_); }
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

    // After the item dialog changed a Select or RdGrp: its members follow
    // and take the kind `member`.
    void ChangeKouzokumember(int item, TItemKind member);

    // ---- Editing the item list ----
    // The commands are TItemEditor's and TRegionCopy's, on this document.
    // Selects the item: SpPos, SpIndex and SpList.
    void SelectListForm(int item);

    // ---- The region copy ----
    // The items a copy or a cut picked in this window (TRegionCopy).
    TItemBuffer& Buffer() { return buffer_; }
    const TItemBuffer& Buffer() const { return buffer_; }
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
    TEntryCheck Checker() { return TEntryCheck(model_, tenkai_, log_); }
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
        if (log_) log_(s);
    }
    // A message the owner must see: logged and shown in a message box.
    void Message(const std::string& s) const {
        Log(s);
        if (messageBox_) messageBox_(s);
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
    TItemTable Table() { return TItemTable(model_, log_); }

private:
    TEntryModel model_;
    int glNumber_;
    std::string glUser_;
    std::string entryName_;
    int glIx_ = 0;
    bool dispActive_ = true;
    bool copyMode_ = false;
    bool tenkai_ = false;
    bool oldTD_ = false;
    bool dbg_ = false;
    bool developer_ = false;
    int spList_ = -1, spPos_ = 0, spIndex_ = 0;
    std::string curZokusei_;
    std::string status_[2];
    std::string caption_;
    std::vector<TListRow> rows_;
    std::array<int, kListColumns> columnWidth_{};
    std::string valueBox_;
    std::string dropRow_, dropColumn_;
    TCheckSettings check_;
    TColorList* colors_ = nullptr;
    TDocHooks* hooks_ = nullptr;
    std::function<void(const std::string&)> log_;
    std::function<void(const std::string&)> messageBox_;
    TSnapshotStore* recover_ = nullptr;
    std::vector<TArPos>* positions_ = nullptr;
    int commandDepth_ = 0;
    bool recorded_ = false;
    TItemBuffer buffer_;
    TEntryXml xml_;
};
