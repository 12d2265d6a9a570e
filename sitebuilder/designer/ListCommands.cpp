/*
 * Runs the editing commands of one entry window's item list and makes the menu items that start
 * them. Most editing commands first call PrepareEdit, which loads the current check settings and
 * value box into the document. They then let a model class such as TItemEditor change the
 * document, and hand the resulting message to the window's AfterEdit. Copying changes only the
 * shared buffer and the status text here. That buffer serves the whole program, so copy and paste
 * refresh the paste items of all open entry windows.
 */
#include "sitebuilder/designer/ListCommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <vector>

#include "shared/core/ItemKinds.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/Forms.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/EntryView.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/model/EntryDoc.h"
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/designer/model/RegionCopy.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/SetupModel.h"

namespace {

// Turns list rows into item numbers in ascending order, whatever order the rows were selected in.
// Rows outside the list are dropped: rows {3, 0, -1} showing items 7 and 2 give {2, 7}.
std::vector<int> ItemsOfRows(const TEntryDoc& d, const std::vector<int>& rows) {
    std::vector<int> out;
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(d.Rows().size())) out.push_back(d.Rows()[static_cast<std::size_t>(r)].item);
    std::sort(out.begin(), out.end());
    return out;
}

// The paste commands of every open entry window: enabled while the buffer
// holds items.
void UpdateEveryPaste() {
    // The cast gives null for a slot that is empty or holds another kind of window, and such slots
    // are skipped.
    for (int i = 0; i < TFormSlots<TEntryWindow>::kSlots; ++i)
        if (auto* w = dynamic_cast<TEntryView*>(FrameServices().SlotWindow(i)))
            w->Commands().EnablePaste(TEntryDoc::BufferWindow() != nullptr);
}

}  // namespace

TListCommands::TListCommands(TEntryView& window, const TListControls& controls)
    : w_(window), d_(window.Doc()), controls_(controls) {}

// The one table behind both the pop-up and the edit menu. An entry with nullopt has no menu text
// and appears in the pop-up only; a trailing true marks a paste item. The count is read when the
// command runs, not when the table is built.
std::vector<TListCommands::TCommand> TListCommands::Commands() {
    return {
        {std::nullopt, "PopInsert", nullptr, "追加", [this] { PopInsertClick(std::max(1, controls_.count->value())); }},
        {std::nullopt, "PopDelete", nullptr, "削除", [this] { SakujoClick(); }},
        {TWindowCommand::Copy, "PopCopy", "コピー(&C)", "コピー", [this] { CopyClick(1); }},
        {TWindowCommand::Cut, "PopCut", "切取り(&X)", "切取り", [this] { CopyClick(2); }},
        {TWindowCommand::Paste, "PopPaste", "貼付け(&P)", "貼付け", [this] { PasteClick(); }, true},
        {TWindowCommand::Type, "PopType", "タイプ変更(&T)", "タイプ変更", [this] { TypeHenkouClick(); }},
    };
}

QMenu* TListCommands::BuildPopup() {
    auto* pop = new QMenu(&w_);
    pop->setObjectName("PopList");
    for (const TCommand& c : Commands()) {
        QAction* p = pop->addAction(ToQt(c.popText));
        p->setObjectName(c.popName);
        QObject::connect(p, &QAction::triggered, &w_, c.run);
        if (c.paste) pasteItems_.push_back(p);
    }
    // Runs after the loop so that the new paste items start in the state the buffer has now.
    EnablePaste(TEntryDoc::BufferWindow() != nullptr);
    return pop;
}

void TListCommands::AddEditItems(QMenu* edit, const std::function<void(TWindowCommand, QAction*)>& made) {
    for (const TCommand& c : Commands()) {
        if (!c.menuCommand) continue;
        QAction* a = edit->addAction(ToQt(c.menuText));
        a->setObjectName(WindowCommandName(*c.menuCommand));
        // The caller gets the action already named but not yet connected, and can register it
        // under its window command.
        made(*c.menuCommand, a);
        QObject::connect(a, &QAction::triggered, &w_, c.run);
        if (c.paste) pasteItems_.push_back(a);
    }
    EnablePaste(TEntryDoc::BufferWindow() != nullptr);
}

void TListCommands::EnablePaste(bool on) {
    // The pointers are QPointers, so an action destroyed with its menu reads as null here and is
    // passed over.
    for (QAction* a : pasteItems_)
        if (a) a->setEnabled(on);
}

// Settings are read afresh for each edit, so a change in the settings window counts from the next
// command on. Without settings the document keeps the checks it has.
void TListCommands::PrepareEdit() {
    if (const TSetupModel* settings = FrameServices().Settings()) {
        const TSetupModel& m = *settings;
        d_.SetCheck({m.CheckSeigousei, m.CheckGroupHensei, m.CheckFileAuto});
    }
    d_.SetValueBox(FromQt(controls_.valueBox->text()));
}

std::string TListCommands::ChosenKind() const {
    std::string kind;
    GetTypeFromName(FromQt(controls_.kinds->currentText()), kind);
    return kind;
}

void TListCommands::BtInsertClick(bool ctrl) {
    WriteLog(" BtInsertClick SpPos:" + std::to_string(d_.SpPos()) + "  glIx:" + std::to_string(d_.GlIx()));
    PrepareEdit();
    const std::string kind = ChosenKind();
    if (kind.empty()) return;
    // 0 asks for new items of the chosen kind. A copy needs Ctrl and a current item, so Ctrl at
    // position 0 still inserts a new one.
    const int source = ctrl && d_.SpPos() > 0 ? d_.SpPos() : 0;
    // A position inside the list stays for the next insertion.
    const int position = d_.SpPos();
    // Must be worked out before the insertion, which can raise glCount. With 10 items, position 3
    // is set back to 3 afterwards, while position 10 counts as the end and stays wherever
    // CreateListItem leaves it.
    const bool atEnd = position >= d_.Model().glCount;
    std::string m;
    if (TItemEditor(d_).CreateListItem(source, std::max(1, controls_.count->value()), kind, nullptr, m) && !atEnd)
        d_.SetSpPos(position);
    w_.AfterEdit(m);
}

void TListCommands::PopInsertClick(int count) {
    PrepareEdit();
    // The kind of the item dialog while it shows an item of this window;
    // a hidden dialog has no say.
    std::string kind;
    if (TFormItem* d = FindFormItem(); d && d->isVisible() && d->Bound() == &w_) kind = d->Model().f.column[FM_TYPE];
    if (kind.empty()) kind = ChosenKind();
    if (kind.empty()) return;
    std::string m;
    TItemEditor(d_).CreateListItem(0, count, kind, nullptr, m);
    w_.AfterEdit(m);
}

void TListCommands::SakujoClick() {
    PrepareEdit();
    std::string m;
    TItemEditor(d_).SakujoItem(ItemsOfRows(d_, w_.SelectedRows()), true, m);
    w_.AfterEdit(m);
}

void TListCommands::CtrlDeleteClick() {
    PrepareEdit();
    std::string m;
    const int item = d_.SpPos();
    // Positions count from 1 to glCount; at any other the command ends without a message or a new
    // layout.
    if (item < 1 || item > d_.Model().glCount) return;
    TItemEditor(d_).ItemSakujo(item, 1, m);
    w_.AfterEdit(m);
}

void TListCommands::CopyClick(int mode) {
    TRegionCopy(d_).CopyRegion(mode, ItemsOfRows(d_, w_.SelectedRows()));
    // The count is read after CopyRegion, so it tells what the buffer now holds.
    w_.SetStatus(mode == 2 ? "切取り " + std::to_string(d_.BufferCount()) + " 件"
                        : "コピー " + std::to_string(d_.BufferCount()) + " 件");
    UpdateEveryPaste();
}

void TListCommands::PasteClick() {
    PrepareEdit();
    std::string m;
    TRegionCopy(d_).PasteRegion(m);
    w_.AfterEdit(m);
    UpdateEveryPaste();
}

void TListCommands::TypeHenkouClick() {
    PrepareEdit();
    const std::string kind = ChosenKind();
    if (kind.empty()) return;
    const int n = TItemEditor(d_).ChangeListAll(ItemsOfRows(d_, w_.SelectedRows()), kind, FM_TYPE);
    w_.AfterEdit("タイプ変更 " + std::to_string(n) + " 件");
}

void TListCommands::FieldNoClick() {
    PrepareEdit();
    // Taken before the renumbering so that the snapshot holds the old field numbers.
    d_.Snapshot(1, 0);
    d_.FileAutohensei(true);
    d_.DisplayListView();
    w_.AfterEdit("FieldNo再編成");
}

void TListCommands::SeigouseiClick() {
    PrepareEdit();
    // The forced check lasts for this one run. The saved settings go back before AfterEdit, so
    // that nothing run from there sees the check switched on against the user's choice.
    const TCheckSettings saved = d_.Check();
    TCheckSettings forced = saved;
    forced.seigousei = true;
    d_.SetCheck(forced);
    d_.SeigouseiCheck();
    d_.SetCheck(saved);
    w_.AfterEdit("整合性チェック完了");
}

void TListCommands::LViewEndDrag(int fromRow, int toRow) {
    WriteLog("■EndDrag");
    if (fromRow < 0 || toRow < 0 || fromRow >= static_cast<int>(d_.Rows().size()) ||
        toRow >= static_cast<int>(d_.Rows().size()))
        return;
    PrepareEdit();
    d_.SetSpIndex(0);
    // Both rows are turned into item numbers before the move, since row indexes need not match
    // items once the list changes.
    const int from = d_.Rows()[static_cast<std::size_t>(fromRow)].item;
    const int to = d_.Rows()[static_cast<std::size_t>(toRow)].item;
    std::string m;
    TItemEditor(d_).MoveItem(from, TItemEditor(d_).HyoukaGroupFromIndex(from), to, m);
    w_.AfterEdit(m);
}

bool TListCommands::MakeRadioGroup(std::string& message) {
    PrepareEdit();
    const bool ok = TItemEditor(d_).MakeRadioGroup(message) > 0;
    w_.AfterEdit(message);
    return ok;
}

bool TListCommands::Undo() {
    // When there is nothing to take back, the list and status stay untouched and the caller gets
    // false.
    if (!ProgramRecover().Undo(d_)) return false;
    d_.DisplayListView();
    w_.AfterEdit("元に戻しました");
    return true;
}

bool TListCommands::Redo() {
    if (!ProgramRecover().Redo(d_)) return false;
    d_.DisplayListView();
    w_.AfterEdit("やり直しました");
    return true;
}
