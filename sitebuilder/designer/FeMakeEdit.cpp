// The list-editing commands of the entry window.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeView>

#include "shared/core/ItemKinds.h"
#include "shared/gui/DialogService.h"
#include "shared/gui/FeMemo.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/TableBar.h"
#include "sitebuilder/designer/model/Recover.h"
#include "sitebuilder/frame/EntryDesignerPort.h"
#include "sitebuilder/frame/FeMain.h"
#include "sitebuilder/frame/FeSetup.h"

// The one TRecover of the program, built on the first call. Entry windows share it: UndoClick and
// RedoClick pass their own doc_ to it, and the developer dumps read the same object.
TRecover& ProgramRecover() {
    static TRecover recover;
    return recover;
}

namespace {

// Turns list rows (counted from 0) into the item numbers stored in them. Rows outside d.rows are
// dropped and the result is ascending whatever the order of selection: rows {4, 1, 99} of a
// six-row list, with item 7 in row 4 and item 2 in row 1, give {2, 7}.
std::vector<int> ItemsOfRows(const TEntryDoc& d, const std::vector<int>& rows) {
    std::vector<int> out;
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(d.rows.size())) out.push_back(d.rows[static_cast<std::size_t>(r)].item);
    std::sort(out.begin(), out.end());
    return out;
}

// Every open entry window.
template <typename F>
void EachWindow(F f) {
    TFormMenu* menu = FormMenu();
    if (!menu) return;
    // The alive flag is tested before the pointer is used, because dynamic_cast reads the object
    // itself. A window that is not a TFormMake is passed over by the cast.
    for (int i = 0; i < static_cast<int>(menu->Slots().arFormMake.size()); ++i)
        if (menu->Slots().arFMAlive[i])
            if (auto* w = dynamic_cast<TFormMake*>(menu->Slots().arFormMake[static_cast<std::size_t>(i)])) f(w);
}

}  // namespace

// Fills the given menu and the list's pop-up from one table, so that a command found in both runs
// the same function. The connections keep their own copies of the functions, so the table may end
// with this method.
void TFormMake::BuildEditCommands(QMenu* edit) {
    struct Cmd {
        const char* menuName;
        const char* popName;
        const char* menuText;
        const char* popText;
        std::function<void()> run;
    };
    const std::vector<Cmd> cmds = {
        {nullptr, "PopInsert", nullptr, "追加", [this] { PopInsertClick(std::max(1, spSuuryo_->value())); }},
        {nullptr, "PopDelete", nullptr, "削除", [this] { SakujoClick(); }},
        {"MenuCopy", "PopCopy", "コピー(&C)", "コピー", [this] { CopyClick(1); }},
        {"MenuCut", "PopCut", "切取り(&X)", "切取り", [this] { CopyClick(2); }},
        {"MenuPaste", "PopPaste", "貼付け(&P)", "貼付け", [this] { PasteClick(); }},
        {"MenuType", "PopType", "タイプ変更(&T)", "タイプ変更", [this] { TypeHenkouClick(); }},
    };
    auto* pop = new QMenu(this);
    pop->setObjectName("PopList");
    for (const Cmd& c : cmds) {
        // A row without a menuName goes into the pop-up only, as adding and deleting do here.
        if (c.menuName) {
            QAction* a = edit->addAction(ToQt(c.menuText));
            a->setObjectName(c.menuName);
            connect(a, &QAction::triggered, this, c.run);
        }
        QAction* p = pop->addAction(ToQt(c.popText));
        // The object name is more than a label: EnablePaste finds its two actions by "MenuPaste"
        // and "PopPaste".
        p->setObjectName(c.popName);
        connect(p, &QAction::triggered, this, c.run);
    }
    QAction* guide = pop->addAction(ToQt("ガイド(&G)"));
    guide->setObjectName("PopGuide");
    guide->setEnabled(FrameServices().Available());
    connect(guide, &QAction::triggered, this, [this] { GuideEntry(); });
    // Has to follow the loop, since the paste actions are looked up by name. The buffer is asked
    // for on TEntryDoc, not on doc_, so a window made after a copy in another one can start with
    // paste enabled.
    EnablePaste(TEntryDoc::BufferWindow() != nullptr);
}

void TFormMake::EnablePaste(bool on) {
    for (const char* n : {"MenuPaste", "PopPaste"})
        if (QAction* a = Act(n)) a->setEnabled(on);
}

void TFormMake::UpdateEditActions() { EnablePaste(TEntryDoc::BufferWindow() != nullptr); }

// Brings the document up to date before a command changes it, since the document's methods see
// only doc_ and not the controls. Without a settings window the three check flags keep the values
// they had.
void TFormMake::PrepareEdit() {
    if (TFormSetup* setup = FormSetupWindow()) {
        const TSetupModel& m = setup->Model();
        doc_.check.seigousei = m.CheckSeigousei;
        doc_.check.noGroupHensei = m.CheckGroupHensei;
        doc_.check.noFileAuto = m.CheckFileAuto;
    }
    doc_.valueBox = FromQt(editValue_->text());
}

// The common end of the edit commands: rows, layout, status, table bar. An empty status leaves the
// text that is already there, so a command without a message does not wipe an earlier one.
void TFormMake::AfterEdit(const std::string& status) {
    ShowRows();
    layoutTab_->Designlayout();
    if (!status.empty()) SetStatus(status);
    UpdateTableBar();
}

std::string TFormMake::ChosenKind() const {
    // Starts empty, and the callers take an empty result as no kind chosen and stop.
    std::string kind;
    GetTypeFromName(FromQt(comboItem_->currentText()), kind);
    return kind;
}

// Compares kinds, not the texts shown, by translating each entry of the box. When several entries
// have the same kind the last one is chosen; when none has it the choice stays as it was.
void TFormMake::ChooseKind(const std::string& kind) {
    for (int i = 0; i < comboItem_->count(); ++i) {
        std::string k;
        GetTypeFromName(FromQt(comboItem_->itemText(i)), k);
        if (k == kind) comboItem_->setCurrentIndex(i);
    }
}

void TFormMake::BtInsertClick(bool ctrl) {
    WriteLog(" BtInsertClick SpPos:" + std::to_string(doc_.SpPos) + "  glIx:" + std::to_string(doc_.glIx));
    PrepareEdit();
    const std::string kind = ChosenKind();
    if (kind.empty()) return;
    // With Ctrl held and SpPos 3 the source is 3; without Ctrl, or with SpPos 0, it is 0, the
    // value PopInsertClick passes too.
    const int source = ctrl && doc_.SpPos > 0 ? doc_.SpPos : 0;
    // A position inside the list stays for the next insertion.
    const int position = doc_.SpPos;
    // Must be read before CreateListItem, which can change glCount. With 5 items and SpPos 3 the
    // position is put back to 3 after a successful insertion; with SpPos 5 the position
    // CreateListItem leaves is kept.
    const bool atEnd = position >= doc_.model.glCount;
    std::string m;
    if (doc_.CreateListItem(source, std::max(1, spSuuryo_->value()), kind, nullptr, m) && !atEnd)
        doc_.SpPos = position;
    AfterEdit(m);
}

void TFormMake::PopInsertClick(int count) {
    PrepareEdit();
    // The kind of the item dialog while it shows an item of this window;
    // a hidden dialog has no say.
    std::string kind;
    if (TFormItem* d = FindFormItem(); d && d->isVisible() && d->Bound() == this) kind = d->Model().f.column[FM_TYPE];
    // Reached with an empty kind when the dialog does not qualify or has no type itself; the combo
    // box then decides.
    if (kind.empty()) kind = ChosenKind();
    if (kind.empty()) return;
    std::string m;
    doc_.CreateListItem(0, count, kind, nullptr, m);
    AfterEdit(m);
}

void TFormMake::SakujoClick() {
    PrepareEdit();
    std::string m;
    doc_.SakujoItem(ItemsOfRows(doc_, SelectedRows()), true, m);
    AfterEdit(m);
}

void TFormMake::CtrlDeleteClick() {
    PrepareEdit();
    std::string m;
    const int item = doc_.SpPos;
    // Items count from 1, so with 5 items only positions 1 to 5 pass. Unlike SakujoClick, this
    // takes the one item at SpPos and ignores the selection.
    if (item < 1 || item > doc_.model.glCount) return;
    doc_.ItemSakujo(item, 1, m);
    AfterEdit(m);
}

// Mode 1 copies and mode 2 cuts; the number goes on to CopyRegion and also picks the status word.
// The count is read after the call, so it tells what the buffer holds now.
void TFormMake::CopyClick(int mode) {
    doc_.CopyRegion(mode, ItemsOfRows(doc_, SelectedRows()));
    SetStatus(mode == 2 ? "切取り " + std::to_string(doc_.BufferCount()) + " 件"
                        : "コピー " + std::to_string(doc_.BufferCount()) + " 件");
    // The buffer is shared while each window has its own paste actions, so every open window is
    // refreshed, not just this one.
    EachWindow([](TFormMake* w) { w->UpdateEditActions(); });
}

void TFormMake::PasteClick() {
    PrepareEdit();
    std::string m;
    doc_.PasteRegion(m);
    AfterEdit(m);
    EachWindow([](TFormMake* w) { w->UpdateEditActions(); });
}

void TFormMake::TypeHenkouClick() {
    PrepareEdit();
    const std::string kind = ChosenKind();
    if (kind.empty()) return;
    // The count in the status is what ChangeListAll returns, which need not be the number of
    // selected rows.
    const int n = doc_.ChangeListAll(ItemsOfRows(doc_, SelectedRows()), kind, FM_TYPE);
    AfterEdit("タイプ変更 " + std::to_string(n) + " 件");
}

void TFormMake::FieldNoClick() {
    PrepareEdit();
    // The snapshot has to come before FileAutohensei; afterwards the earlier state is no longer
    // there to record.
    doc_.Snapshot(1, 0);
    doc_.FileAutohensei(true);
    doc_.DisplayListView();
    AfterEdit("FieldNo再編成");
}

void TFormMake::SeigouseiClick() {
    PrepareEdit();
    // Saved after PrepareEdit, so it is the value from the settings window if there is one. The
    // check is forced on for this one call and the saved value put back, so later edits follow the
    // setting again.
    const bool on = doc_.check.seigousei;
    doc_.check.seigousei = true;
    doc_.SeigouseiCheck();
    doc_.check.seigousei = on;
    AfterEdit("整合性チェック完了");
}

void TFormMake::LViewEndDrag(int fromRow, int toRow) {
    WriteLog("■EndDrag");
    // A drag that starts or ends outside the rows, such as -1 for no row, ends here before
    // anything is changed.
    if (fromRow < 0 || toRow < 0 || fromRow >= static_cast<int>(doc_.rows.size()) ||
        toRow >= static_cast<int>(doc_.rows.size()))
        return;
    PrepareEdit();
    doc_.SpIndex = 0;
    // MoveItem works on item numbers, not rows. Both are looked up before the move, which can
    // change what the rows hold.
    const int from = doc_.rows[static_cast<std::size_t>(fromRow)].item;
    const int to = doc_.rows[static_cast<std::size_t>(toRow)].item;
    std::string m;
    doc_.MoveItem(from, doc_.HyoukaGroupFromIndex(from), to, m);
    AfterEdit(m);
}

// The window is refreshed and the message shown on failure too; the result is true only when the
// document returns a number above 0.
bool TFormMake::MakeRadioGroup(std::string& message) {
    PrepareEdit();
    const bool ok = doc_.MakeRadioGroup(message) > 0;
    AfterEdit(message);
    return ok;
}

// PrepareEdit is left out on purpose of order: it would write the value box and the check flags
// into doc_ just before the restore. When there is nothing to undo, the window stays untouched and
// the result is false.
bool TFormMake::UndoClick() {
    if (!ProgramRecover().Undo(doc_)) return false;
    doc_.DisplayListView();
    AfterEdit("元に戻しました");
    return true;
}

bool TFormMake::RedoClick() {
    if (!ProgramRecover().Redo(doc_)) return false;
    doc_.DisplayListView();
    AfterEdit("やり直しました");
    return true;
}
