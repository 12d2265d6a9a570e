/*
 * Holds an entry between its file, the item table in model_, the list rows in rows_ and the item
 * dialog. A read fills the model, rebuilds the rows, runs the consistency check and then has the
 * window lay out the page; an edit goes from the dialog into the table first and from there into
 * the row. The rows are a copy, so whatever changes the table must refresh them. The selection is
 * kept as list row, position and shown item, and DispScope stops list events from moving it during
 * a rebuild or an edit.
 */
#include "sitebuilder/designer/model/EntryDoc.h"

#include "platform/fs/Fs.h"
#include "platform/registry/Registry.h"
#include "shared/core/EntryRead.h"
#include "shared/core/EntrySave.h"
#include "shared/core/EntryText.h"
#include "shared/core/JStr.h"
#include "shared/core/NumConv.h"
#include "sitebuilder/designer/model/DBPassword.h"

namespace {

// Shared by all documents and not owning: it points to the window that last offered its region
// copy, and the destructor resets it so that no paste reaches a document that is gone.
TEntryDoc* gBufferWindow = nullptr;

bool IsBare(const std::string& name) { return pfs::IsBareName(name, nullptr); }

}  // namespace

TEntryDoc::~TEntryDoc() {
    // Another window's offer must outlive this one.
    if (gBufferWindow == this) gBufferWindow = nullptr;
}

// ---- The item list -------------------------------------------------------------------------

void TEntryDoc::DisplayListView() {
    Log("DisplayListView " + std::to_string(model_.glCount));
    // Until the rows are complete, ChangeListDisplay answers false, so the selection does not
    // follow a half-built list.
    DispScope scope(*this);
    rows_.clear();
    const TItemListView list = ListView();
    int n = 0;
    const int last = std::min(model_.glCount, static_cast<int>(model_.arForm.size()) - 1);
    for (int i = 1; i <= last; ++i) {
        TArFormData& r = model_.arForm[i];
        int code = 0;
        std::string display;
        // Folded items and items of an unknown type get no row. Their FM_TEMP is emptied so that
        // no row number of an earlier build stays behind.
        if (list.IsFolded(i) || !GetTypeName(r[FM_TYPE], code, display)) {
            r[FM_TEMP].clear();
            continue;
        }
        // The count runs in step with rows_, so the number is the index of the row pushed next.
        // With item 2 of 3 folded, FM_TEMP becomes "0", "", "1".
        r[FM_TEMP] = std::to_string(n++);
        rows_.push_back(list.Row(i));
    }
    // The position moves to the last item, while SpList and SpIndex keep their values. A caller
    // that still needs the old position must use it before the rebuild.
    spPos_ = model_.glCount;
    Log(" End(DisplayListView)  glCount:" + std::to_string(model_.glCount));
}

void TEntryDoc::LineChange(int item, int listRow, const std::string& attrText) {
    if (listRow < 0 || listRow >= static_cast<int>(rows_.size())) return;
    TListRow row = LineRow(item);
    // The row shows the attribute's name; the table keeps its code.
    row.Column(FM_ZOKUSEI) = attrText;
    rows_[listRow] = row;
}

int TEntryDoc::ListRowOf(int item) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].item == item) return static_cast<int>(i);
    // Folded items end here, as they have no row.
    return -1;
}

void TEntryDoc::SetDetailColumns(int width) {
    for (int c = kListDetailFirst; c <= kListDetailLast; ++c) columnWidth_[c] = width;
}

bool TEntryDoc::ChangeListDisplay(int listRow) {
    // False while a DispScope lives.
    if (!dispActive_) return false;
    if (listRow < 0 || listRow >= static_cast<int>(rows_.size())) {
        Log(" error SpPos");
        return false;
    }
    const int item = rows_[listRow].item;
    if (item <= 0) {
        Log(" Invalid :" + std::to_string(item));
        return false;
    }
    spPos_ = spIndex_ = item;
    spList_ = listRow;
    status_[1] = std::to_string(item);
    Log("ChangeListIndex: ListIdx:" + std::to_string(listRow));
    return true;
}

void TEntryDoc::SelectListForm(int item) {
    Log(" SelectListForm[" + std::to_string(item) + "] ");
    const int row = ListRowOf(item);
    // A folded item leaves the selection as it was. Unlike ChangeListDisplay, this works inside a
    // DispScope too.
    if (row < 0) return;
    spList_ = row;
    spPos_ = spIndex_ = item;
}

void TEntryDoc::Snapshot(int mode, int item) {
    // Within a command the first snapshot holds the state before any change, which is what an undo
    // has to return to; later ones would record half-done work. Outside a command every call is
    // passed on.
    if (commandDepth_ > 0 && recorded_) return;
    if (recover_) recover_->RecoverIn(*this, mode, item);
    if (commandDepth_ > 0) recorded_ = true;
}

void TEntryDoc::OfferBuffer() {
    // With an empty buffer the earlier offer of another window stands.
    if (!buffer_.Empty()) gBufferWindow = this;
}

// The window may have cleared its buffer since it made the offer, so the caller still has to look
// whether it is empty.
TEntryDoc* TEntryDoc::BufferWindow() { return gBufferWindow; }

// ---- Consistency ------------------------------------------------------------------------------

bool TEntryDoc::SeigouseiCheck() {
    Log("SeigouseiCheck");
    // True also when the check is switched off: the result does not tell whether anything was
    // checked.
    if (!check_.seigousei) return true;
    TEntryCheck checker = Checker();
    if (!check_.noGroupHensei) {
        // The radios go first because the options' numbering starts from their last group.
        int group = checker.HenseiRadioGroup();
        checker.HenseiSelectOption(group);
    }
    // Before the numbering, since it empties file and field numbers of the members.
    checker.ItemFieldClearValid();
    if (!check_.noFileAuto) checker.FileAutohensei(true);
    // Shows the new groups and field numbers in the list.
    DisplayListView();
    const std::string m = checker.CheckFMNumber();
    if (!m.empty() && messageBox_) messageBox_(m);
    std::string tabs;
    checker.TabCharCheck(tabs);
    Log("  End SeigouseiCheck");
    return true;
}

// ---- Reading and saving ----------------------------------------------------------------------

void TEntryDoc::AddComboHead(const std::string& entry) {
    // Slots count from 0 and the caption from 1, so slot 0 shows "タイトル[1]". An empty name leaves
    // the old caption.
    if (!entry.empty()) caption_ = "タイトル[" + std::to_string(glNumber_ + 1) + "] : " + entry;
    Log("AddComboHead[" + std::to_string(glNumber_) + "] " + entry);
}

bool TEntryDoc::EntryRead(const std::string& user, const std::string& entry, std::string& message) {
    Log("EntryRead[" + std::to_string(glNumber_) + "](FeMake) user:" + user + " entry:" + entry);
    DispScope scope(*this);
    // Tested before anything is touched: a refused name leaves the open entry, the user and the
    // region copy as they were.
    if (!IsBare(user) || !IsBare(entry)) {
        message = "ユーザー、エントリ名が正しくありません: " + user + "/" + entry;
        return false;
    }
    if (hooks_) hooks_->ClearSelectedCell();
    // A region copy names items of the entry read before.
    ClearBuffer();
    model_.props.Erase();
    // Set before the read, so they name the requested entry even when the read fails.
    entryName_ = entry;
    glUser_ = user;
    status_[0] = user;
    int cells = 0;
    bool fromExt = false;
    bool ok = ReadEntry(model_, user, entry, message, cells, &xml_, colors_, fromExt, oldTD_);
    if (ok) {
        std::string m;
        // A password that cannot be moved is only logged; the entry counts as read.
        if (!MoveDBPassword(model_.props, user, entry, m)) Log(m);
    }
    AddComboHead(entry);
    // Runs after a failed read as well, so that the list agrees with what the model holds now. It
    // is needed beside SeigouseiCheck, which rebuilds the rows only when the check is switched on.
    DisplayListView();
    SeigouseiCheck();
    // After the check, so that the layout is drawn from the regrouped and renumbered table.
    if (hooks_ && ok) hooks_->Designlayout();
    Log(" End (EntryRead)");
    return ok;
}

bool TEntryDoc::EntrySave(TSaveContext& ctx, std::string& message) {
    Log("EntrySave");
    if (entryName_.empty()) {
        message = "エントリ名が指定されていません";
        return false;
    }
    // SetUser and SetEntryName take any text, so the names are tested again here before they
    // become part of a path.
    if (!IsBare(glUser_) || !IsBare(entryName_)) {
        message = "ユーザー、エントリ名が正しくありません: " + glUser_ + "/" + entryName_;
        return false;
    }
    if (!ctx.noConfirm && pfs::IsFile(GetEntryFileName(glUser_, entryName_, ".ent"))) {
        // Without a function to ask, the answer is no. A refusal returns false and leaves
        // `message` as it was.
        if (!ctx.confirm || !ctx.confirm("エントリ　上書き保存ＯＫ？")) return false;
    }
    // The password leaves the properties before they are written. If that fails, the entry file is
    // not written at all.
    bool ok = MoveDBPassword(model_.props, glUser_, entryName_, message);
    if (ok) ok = SaveEntry(model_, &xml_, message, entryName_, glUser_);
    if (ok) {
        message = "保存完了 ( " + glUser_ + " / " + entryName_ + " )";
        status_[0] = glUser_;
        status_[1] = "保存完了 " + entryName_;
        AddComboHead(entryName_);
        std::string dataMessage;
        if (!CreateDataFile(dataMessage)) {
            message += " " + dataMessage;
            status_[1] = dataMessage;
            Log(dataMessage);
        }
    }
    if (ctx.rireki) ctx.rireki(glUser_, entryName_);
    return ok;
}

bool TEntryDoc::CreateDataFile(std::string& message) const {
    const std::string& kind = model_.props.Value(1, "種別");
    // An empty source kind counts as a text file.
    if (!kind.empty() && kind != "TEXT") return true;
    std::string name = model_.props.Value(1, "保存ファイル名１");
    // A name the server program substitutes names its file only at run time.
    if (JPos("$", name) > 0 || JPos("%", name) > 0) return true;
    // For an entry "order", an empty name gives "order.dat", while "list.csv" stays as it is.
    name = EntryDataFileName(name, entryName_);
    std::string entryDir, dataDir, err;
    if (!pfs::IsBareName(name, &err) || !SetUpEntryDir(glUser_, entryDir, dataDir)) {
        message = "データファイル名が正しくありません: " + name;
        return false;
    }
    const std::string path = pfs::Join(dataDir, name);
    // A file that is there is left alone, so saving an entry again keeps its records.
    if (pfs::Exists(path)) return true;
    if (!pfs::MakeDirs(dataDir, &err) || !pfs::WriteFileAtomic(path, std::string(), &err)) {
        message = "データファイルを作成できません: " + path + " (" + err + ")";
        return false;
    }
    return true;
}

bool TEntryDoc::OpenChosen(const std::string& user, const std::string& entry, bool takeUser,
                           std::string& message) {
    Log(".OpenEntry");
    // EntryRead puts the list's user in place of the window's, so the own one is kept aside.
    const std::string own = glUser_;
    const bool ok = EntryRead(user, entry, message);
    // Also after a failed read, which may have changed the user already. A window without a user
    // keeps the list's.
    if (!takeUser && !own.empty()) {
        glUser_ = own;
        status_[0] = own;
        status_[1] = own;
    }
    return ok;
}

bool TEntryDoc::PatternToroku(const std::string& patternDir, std::string& message) {
    // Copies the ".ent" as it was last saved; unlike ModuleToroku, nothing is saved first.
    if (!CopyEntryFile(patternDir, glUser_, entryName_, message)) return false;
    status_[1] = "パターン登録完了 " + entryName_;
    message = status_[1];
    return true;
}

bool TEntryDoc::ModuleToroku(TSaveContext& ctx, const std::string& moduleDir, std::string& message) {
    if (!EntrySave(ctx, message)) {
        // Replaces the save's own message, also when the user declined to overwrite.
        message = "エントリ保存失敗";
        return false;
    }
    if (!CopyEntryFile(moduleDir, glUser_, entryName_, message)) return false;
    status_[1] = "モジュール登録完了 " + entryName_;
    Log("モジュール登録完了 " + moduleDir + "/" + entryName_);
    message = status_[1];
    return true;
}

// ---- The item dialog -------------------------------------------------------------------------

void TEntryDoc::ShowItem(int item, TItemFields& f) {
    Log("ShowItem(arItemへの移送) [" + std::to_string(item) + "]:");
    // The dialog's fields stay untouched for an item that is not there. Row 0 is no item.
    if (item < 1 || item >= static_cast<int>(model_.arForm.size())) return;
    const TArFormData& r = model_.arForm[item];
    f.page = GetTypeNumber(r[FM_TYPE]);
    f.index = item;
    spIndex_ = spPos_ = item;
    f.modified = false;
    for (int k = 1; k <= kListedItemColumns; ++k) f.column[k] = r[k];
    f.column6Width = KindOf(r[FM_TYPE]) == KIND_SUBMIT ? 99 : 33;
    // The type number may lie outside the dialog's pages. Pattern and module show the raw
    // attribute, the other pages its name.
    if (f.page >= 0 && f.page < static_cast<int>(f.attribute.size()))
        f.attribute[f.page] = f.page == KIND_PATTERN || f.page == KIND_MODULE ? r[FM_ZOKUSEI] : GetZokuseiName(f.page, r[FM_ZOKUSEI]);
    f.required = r[FM_LINK] == "on";
    f.hidden = r[FM_HIDE] == "on";
    f.modified = false;
}

void TEntryDoc::EditToLView(int item, int listRow, bool withOption, TItemFields& f) {
    Log("EditToLView: idx:" + std::to_string(item) + "  ix:" + std::to_string(listRow) + " ");
    if (item < 1 || item >= static_cast<int>(model_.arForm.size())) return;
    DispScope scope(*this);
    TArFormData& r = model_.arForm[item];
    for (int k = 1; k <= kListedItemColumns; ++k) {
        // Without `withOption` the item keeps the option text it has.
        if (k == FM_OPTION && !withOption) continue;
        r[k] = f.column[k];
    }
    std::string text, code;
    // Comes after the loop because it is given the table with the new columns in place. It yields
    // the name for the row and the code for the table.
    HanneiZokusei(model_.arForm, item, f, text, code);
    r[FM_ZOKUSEI] = code;
    const TItemKind kind = KindOf(r[FM_TYPE]);
    // Labels and images take no required mark; their FM_LINK stays as the loop left it.
    if (kind != KIND_LABEL && kind != KIND_IMAGE) r[FM_LINK] = f.required ? "on" : "";
    r[FM_HIDE] = f.hidden ? "on" : "";
    // The attribute set through SetCurZokusei fills in only when the dialog yields no code. It is
    // cleared below in either case, so it serves one edit at most.
    if (r[FM_ZOKUSEI].empty() && !curZokusei_.empty()) {
        Log(" Savein:" + curZokusei_);
        r[FM_ZOKUSEI] = curZokusei_;
    }
    curZokusei_.clear();
    // Last, because the row is built from the table.
    LineChange(item, listRow, text);
    Log("  End of EditToLView");
}

void TEntryDoc::KoushinItem(TItemFields& f) {
    Log(".KoushinItem");
    if (spList_ < 0) return;
    EditToLView(spPos_, spList_, true, f);
    const TItemKind kind = KindOf(model_.arForm[spPos_][FM_TYPE]);
    // The members must have their new kind and cell before the layout updates the item.
    if (IsGroupKind(kind)) ChangeKouzokumember(spPos_, MemberKindOf(kind));
    if (hooks_) hooks_->ItemUpdate(spPos_);
    // At the end, because its rebuild of the list moves SpPos away from the item the steps above
    // work on.
    SeigouseiCheck();
}

bool TEntryDoc::TensouValue(const std::vector<int>& selectedRows, int column, const std::string& text,
                            const std::string& value, std::string& message) {
    Log("TensouValue");
    if (column < 1 || column > kListedItemColumns) {
        message = "列が正しくありません";
        return false;
    }
    // Doubles as the sign that a selected row was valid: rows out of range are skipped, and if it
    // is still 0 nothing was written.
    int last = 0;
    for (int listRow : selectedRows) {
        if (listRow < 0 || listRow >= static_cast<int>(rows_.size())) continue;
        rows_[listRow].Column(column) = text;
        last = rows_[listRow].item;
        model_.arForm[last][column] = value;
    }
    if (last == 0) {
        message = "アイテムが選択されていません";
        return false;
    }
    message = "VALUE :" + value;
    // The members and the layout are brought up to date for the item at SpPos, whichever rows took
    // the value.
    if (spPos_ >= 1 && spPos_ <= model_.glCount) {
        const TItemKind kind = KindOf(model_.arForm[spPos_][FM_TYPE]);
        if (IsGroupKind(kind)) ChangeKouzokumember(spPos_, MemberKindOf(kind));
        // A hidden item is not put into the layout.
        if (hooks_ && model_.arForm[spPos_][FM_HIDE] != "on") hooks_->AddItemTDMember(spPos_);
    }
    return true;
}

void TEntryDoc::ChangeKouzokumember(int item, TItemKind member) {
    Log("ChangeKouzokumember");
    if (item < 1 || item > model_.glCount) return;
    TArFormData& boss = model_.arForm[static_cast<std::size_t>(item)];
    // A group of the data file attribute keeps its own FM_HAICHI, but its members are still given
    // the item number below.
    if (boss[FM_ZOKUSEI] != ATTR_DATA_FILE) boss[FM_HAICHI] = std::to_string(item);
    for (int i = item + 1; i <= model_.glCount; ++i) {
        TArFormData& r = model_.arForm[static_cast<std::size_t>(i)];
        // Members are the unbroken run behind their owner. With a Select at 5, Options at 6 and 7
        // and a text field at 8, items 6 and 7 get "5" and the walk ends at 8.
        if (!IsMemberKind(KindOf(r[FM_TYPE]))) break;
        // When a Select was turned into a RdGrp, its Options become Radios this way, and the other
        // way round.
        r[FM_TYPE] = KeywordOf(member);
        r[FM_HAICHI] = std::to_string(item);
        r[FM_GYOU] = boss[FM_GYOU];
        r[FM_RETSU] = boss[FM_RETSU];
    }
}

// ---- Registry values ---------------------------------------------------------------------------

void TEntryDoc::LoadWindowSettings(reg::TRegIniFile& r, int slot, TWinGeom& g) {
    const std::string n = std::to_string(slot);
    g.width = r.ReadInteger("Window", "fmWinMake.Width" + n, g.width);
    g.height = r.ReadInteger("Window", "fmWinMake.Height" + n, g.height);
    // A user set before the call wins over the stored one.
    if (glUser_.empty()) glUser_ = r.ReadString("Setting", "fmWinMake.User", "");
    // 1 stands for on and 7 for off, as SetteiHozon writes them; a missing value reads as off.
    tenkai_ = r.ReadInteger("Setting", "fmWinMake.Tenkai", 7) == 1;
    oldTD_ = r.ReadInteger("Setting", "fmWinMake.oldTD", 7) == 1;
    for (int i = 0; i < kListColumns; ++i)
        columnWidth_[i] = r.ReadInteger("Setting", "fmNsMain.LView" + std::to_string(i), kListDesignWidth[i]);
    // Overrides the widths just read, so the detail columns start at width 0.
    SetDetailColumns(0);
}

void TEntryDoc::SetteiHozon(reg::TRegIniFile& r, const TWinGeom& g) const {
    Log(" SetteiHozon");
    const std::string n = std::to_string(glNumber_);
    r.WriteInteger("Window", "fmWinMake.Left" + n, g.left);
    r.WriteInteger("Window", "fmWinMake.Top" + n, g.top);
    r.WriteInteger("Window", "fmWinMake.Width" + n, g.width);
    r.WriteInteger("Window", "fmWinMake.Height" + n, g.height);
    // The entry is kept per slot, but the user under one name for all windows: the window closed
    // last decides it.
    r.WriteString("Setting", "fmWinMake.Entry" + n, entryName_);
    r.WriteString("Setting", "fmWinMake.User", glUser_);
    r.WriteInteger("Setting", "fmWinMake.Tenkai", tenkai_ ? 1 : 7);
    r.WriteInteger("Setting", "fmWinMake.OldTD", oldTD_ ? 1 : 7);
    for (int i = 0; i < kListColumns; ++i)
        r.WriteInteger("Setting", "fmNsMain.LView" + std::to_string(i), columnWidth_[i]);
}

void TEntryDoc::PlaceBeside(bool belowAlive, const TWinGeom& below, TWinGeom& g) {
    // With the lower window at left 100, top 50, the new one goes to 130, 90. Width and height are
    // not touched.
    if (!belowAlive) return;
    g.left = below.left + 30;
    g.top = below.top + 40;
}
