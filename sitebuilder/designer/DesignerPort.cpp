/*
 * Carries out the frame's designer calls by handing them to the current entry window or to one of
 * the designer's own dialogs. Calls on an entry ask CurrentFormMake() afresh, because the current
 * window can change or be gone between two calls, and without one they report failure or an empty
 * value. The dialogs come from Ensure functions and are filled before they are shown. The port has
 * no fields, so what lasts between calls lives in the windows, the dialogs and the two copy
 * buffers.
 */
#include "sitebuilder/designer/DesignerPort.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include "platform/registry/Registry.h"
#include "shared/core/Launcher.h"
#include "shared/gui/FeColor.h"
#include "shared/gui/QtText.h"
#include "sitebuilder/designer/FeDirSelect.h"
#include "sitebuilder/designer/FeEntry.h"
#include "sitebuilder/designer/FeHTTP.h"
#include "sitebuilder/designer/FeItem.h"
#include "sitebuilder/designer/FeKaiseki.h"
#include "sitebuilder/designer/FeLayout.h"
#include "sitebuilder/designer/FeMake.h"
#include "sitebuilder/designer/FwLayout.h"
#include "sitebuilder/designer/FwMouse.h"
#include "sitebuilder/designer/LogWindow.h"
#include "sitebuilder/designer/MakeMenus.h"
#include "sitebuilder/designer/TableBar.h"
#include "shared/core/ItemKinds.h"
#include "sitebuilder/designer/model/DevDump.h"
#include "sitebuilder/designer/model/DirSelect.h"
#include "sitebuilder/designer/model/FuClient.h"
#include "sitebuilder/designer/model/ItemEditor.h"
#include "sitebuilder/frame/FrameModes.h"

// The window is wrapped in an MDI sub-window first, since its position and flags belong to that
// frame. The geometry then goes through three stages: defaults, stored settings, and an adjustment
// against the window of the slot before.
TEntryWindow* TDesignerPort::NewEntryWindow(int slot, QMdiArea* area) {
    EnsureTbItem();
    auto* w = new TFormMake(slot);
    TMakeMenus::Build(*w);
    QMdiSubWindow* sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(QString("SubMake%1").arg(slot));
    // The first window has no close box.
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;
    if (slot != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    sub->setWindowFlags(flags);
    // The signal also comes for other state changes, such as maximizing a window that is already
    // active, so FormActivate can run again without a real change of window. Naming w as the
    // context object ends the connection when w is destroyed.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, w,
                     [w](Qt::WindowStates, Qt::WindowStates now) {
                         if (now & Qt::WindowActive) w->FormActivate();
                     });
    // The sub-window's present position and a size of 760 by 460 are the values LoadWindowSettings
    // starts from.
    TWinGeom g{sub->x(), sub->y(), 760, 460};
    reg::TRegIniFile r(reg::RegKey::Kelvodra);
    w->Doc().LoadWindowSettings(r, slot, g);
    TWinGeom below;
    bool alive = false;
    // Slot 3 looks at slot 2, for example. Slot 0 has none before it, so alive stays false and
    // below stays unused data. The parent widget is measured because it is the MDI frame, in the
    // same area coordinates that setGeometry takes below.
    if (TEntryWindow* before = slot > 0 ? FrameServices().SlotWindow(slot - 1) : nullptr) {
        if (QWidget* bw = before->Widget()->parentWidget()) {
            alive = true;
            below = {bw->x(), bw->y(), bw->width(), bw->height()};
        }
    }
    TEntryDoc::PlaceBeside(alive, below, g);
    sub->setGeometry(g.left, g.top, g.width, g.height);
    return w;
}

// With no current window the entry goes through the frame even when newWindow is false, as there
// is nothing to open it in.
bool TDesignerPort::ReadEntryInWindow(const std::string& user, const std::string& entry, bool newWindow,
                                      std::string& message) {
    if (newWindow || !CurrentFormMake()) return FrameServices().ShowEntry(user, entry, message);
    return CurrentFormMake()->OpenEntry(user, entry, message);
}

std::string TDesignerPort::CurrentUser() { return CurrentFormMake() ? CurrentFormMake()->User() : ""; }
std::string TDesignerPort::CurrentEntry() { return CurrentFormMake() ? CurrentFormMake()->Entry() : ""; }
std::string TDesignerPort::CurrentTitle() { return CurrentFormMake() ? CurrentFormMake()->Doc().Caption() : ""; }

bool TDesignerPort::EntrySave(std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    return w->EntrySave(message);
}

// Saves the window passed in, which need not be the current one. An entry window of another class
// fails the cast and is refused.
bool TDesignerPort::SaveEntryWindow(TEntryWindow& window, std::string& message) {
    auto* w = dynamic_cast<TFormMake*>(&window);
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    return w->EntrySave(message);
}

bool TDesignerPort::SaveEntryAs(const std::string& entry, std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    // EntrySave takes no name, so the window must carry the new one before it is called.
    w->SetEntryName(entry);
    return w->EntrySave(message);
}

bool TDesignerPort::SaveClientAP(std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    // The window must have been laid out.
    TDesignLayout& l = w->LayoutTab()->Layout();
    // Only a result with neither controls nor cells counts as not laid out. An existing layout is
    // used as it stands and is not made again here.
    if (l.Result().controls.empty() && l.Result().cells.empty()) w->LayoutTab()->Designlayout();
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function. MakeFieldTeigi and FirebirdFieldName below need it for the same reason.
    const bool ok = ::SaveClientAP(w->Doc(), l.Result(), l.MaxGnum(), message);
    w->SetStatus(message);
    return ok;
}

bool TDesignerPort::MakeFieldTeigi(std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    const bool ok = ::MakeFieldTeigi(w->Doc(), message);
    w->SetStatus(message);
    return ok;
}

std::string TDesignerPort::FirebirdFieldName(int fieldNumber) { return ::FirebirdFieldName(fieldNumber); }

bool TDesignerPort::ShowDataLayout(std::string& /*message*/) {
    TFormLayout* l = EnsureFormLayout();
    l->show();
    l->raise();
    return true;
}

const TEntryModel* TDesignerPort::CurrentModel() { return CurrentFormMake() ? &CurrentFormMake()->Model() : nullptr; }

int TDesignerPort::CurrentItem() { return CurrentFormMake() ? CurrentFormMake()->Doc().SpIndex() : 0; }

bool TDesignerPort::TensouValue(TEntryWindow* window, int column, const std::string& text,
                                const std::string& value, std::string& message) {
    // A null window means the current one. A window of another class is refused and does not fall
    // back to the current one.
    TFormMake* w = window ? dynamic_cast<TFormMake*>(window) : CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    const bool ok = w->Doc().TensouValue(w->SelectedRows(), column, text, value, message);
    // The rows are redrawn only after a successful change, while the status line gets the message
    // either way.
    if (ok) w->ShowRows();
    w->SetStatus(message);
    return ok;
}

bool TDesignerPort::ChooseColor(std::string& rgb) { return EnsureFormColor()->Run(rgb); }

bool TDesignerPort::Designlayout(int /*mode*/) {
    TFormMake* w = CurrentFormMake();
    if (!w) return false;
    w->LayoutTab()->Designlayout();
    // The layout has run by now in either case; false here tells the caller that the entry has no
    // items.
    return w->Doc().Model().glCount > 0;
}

bool TDesignerPort::DirectUpdate(bool show, bool refresh, int column, const std::string& value) {
    TFormMake* w = CurrentFormMake();
    return w && w->LayoutTab()->DirectUpdate(show, refresh, column, value);
}

bool TDesignerPort::InsertItem(const std::string& kind, std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    // Type number 0 marks an unknown kind. It is turned away before the item editor touches the
    // entry.
    if (GetTypeNumber(kind) == 0) {
        message = "種類が正しくありません: " + kind;
        return false;
    }
    const bool ok = TItemEditor(w->Doc()).CreateListItem(0, 1, kind, nullptr, message);
    // Runs after a failed insertion too, so the window also receives the failure message.
    w->AfterEdit(message);
    return ok;
}

bool TDesignerPort::MakeRadioGroup(std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    return w->Commands().MakeRadioGroup(message);
}

bool TDesignerPort::ShowItemDialog() {
    TFormMake* w = CurrentFormMake();
    if (!w) return false;
    // Without a selected item the position is used instead. With SpIndex 0, SpPos 3 and five
    // items, item 3 is shown. SpPos 6 fails the range check below, and the dialog opens without
    // being given an item.
    const int item = w->Doc().SpIndex() > 0 ? w->Doc().SpIndex() : w->Doc().SpPos();
    TFormItem* d = EnsureFormItem();
    if (item >= 1 && item <= w->Doc().Model().glCount) d->ShowItem(w, item);
    d->show();
    d->raise();
    return true;
}

bool TDesignerPort::ItemFontStyle(int box, bool down) {
    TFormItem* d = FindFormItem();
    // FindFormItem may return null, so this call works only on a dialog that exists, is bound and
    // holds an item with a nonzero index. The boxes are numbered 0 to 2.
    if (!d || !d->Bound() || d->Model().f.index == 0 || box < 0 || box > 2) return false;
    d->FontStyle(box, down);
    return true;
}

// Pressing a copy button fills one of two buffers, the cell colour when column is true and
// otherwise the item's font; releasing it empties that buffer and leaves the other alone.
bool TDesignerPort::CopyButton(bool column, bool down, bool continuous, int& at, std::string& value) {
    TFontCopy& font = FontCopyBuffer();
    TColumnCopy& cell = ColumnCopyBuffer();
    // Release comes before the window check, so a button can still be let go when no entry window
    // is open.
    if (!down) {
        if (column) {
            cell.button.Release();
            cell.color.clear();
        } else {
            font.button.Release();
            font.Clear();
        }
        return true;
    }
    TFormMake* w = CurrentFormMake();
    if (!w) return false;
    TEntryModel& m = w->Model();
    if (column) {
        const int gnum = w->LayoutTab() ? w->LayoutTab()->Layout().GlGnum() : -1;
        // The first four indexes are refused, as is the -1 that stands for no layout tab. With 20
        // entries in arTDParm, 4 to 19 pass.
        if (gnum < 4 || gnum >= static_cast<int>(m.arTDParm.size())) return false;
        cell.color = FixedText(m.arTDParm[static_cast<std::size_t>(gnum)].bgcolor);
        cell.button.down = true;
        cell.button.sticky = continuous;
        at = gnum;
        value = cell.color;
        return true;
    }
    const int item = w->Doc().SpIndex();
    // Items count from 1, so 0 means none is selected. The array size is checked as well as
    // glCount, because the two are separate values and the index below must fit the array.
    if (item < 1 || item > m.glCount || item >= static_cast<int>(m.arForm.size())) return false;
    font.Fill(m.arForm[static_cast<std::size_t>(item)]);
    font.button.down = true;
    font.button.sticky = continuous;
    at = item;
    value = font.option;
    return true;
}

bool TDesignerPort::StartToolDrag(int tag, QWidget* source) {
    TDesignerDrag d{ItemToolKind(tag), {}, {}};
    std::string data;
    if (!source || d.kind.empty() || !EncodeDesignerDrag(d, data)) return false;
    // Created only after the checks, so a refused drag leaves nothing to free. It is then handed
    // to RunCopyDrag and not deleted here. The true below says the drag was run, not that anything
    // was dropped.
    auto* mime = new QMimeData;
    mime->setData(kDesignerDragMime, QByteArray::fromStdString(data));
    FrameServices().RunCopyDrag(source, mime);
    return true;
}

void RegisterEntryDesigner() {
    // The frame keeps a plain pointer, so the object must outlive it. As a static it lasts until
    // the program ends, and a repeated call registers the same object again.
    static TDesignerPort port;
    SetEntryDesignerPort(&port);
}

bool TDesignerPort::WindowCommand(TWindowCommand command, std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    // A command may be tied to an action or to a button. A null control fails both casts and ends
    // at the message below.
    QObject* c = w->CommandControl(command);
    if (auto* a = qobject_cast<QAction*>(c)) {
        // A developer item the window hides still runs from the frame's menu
        // (a hidden action cannot be triggered, so it is shown for the call).
        const bool hidden = !a->isVisible();
        a->setVisible(true);
        // Must be read after setVisible, because Qt counts a hidden action as disabled. It is also
        // kept in a variable, since the triggered command may change the state before the result
        // is decided.
        const bool enabled = a->isEnabled();
        if (enabled) a->trigger();
        if (hidden) a->setVisible(false);
        if (enabled) return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isEnabled()) {
        b->click();
        return true;
    }
    message = std::string("このコマンドは使えません: ") + WindowCommandName(command);
    return false;
}

bool TDesignerPort::ShowWindowPage(int page, std::string& message) {
    TFormMake* w = CurrentFormMake();
    if (!w) {
        message = "エントリ画面がありません";
        return false;
    }
    w->ShowPage(page);
    return true;
}

bool TDesignerPort::ShowImageChooser(const std::string& user, std::string& message) {
    if (user.empty() || !FrameServices().Owner()) {
        message = "ユーザーがありません";
        return false;
    }
    ShowImageFolder(user);
    return true;
}

bool TDesignerPort::ShowKaiseki(bool start, std::string&) {
    TFormKaiseki* k = EnsureFormKaiseki();
    // The window is bound before the optional start, so that StartKaiseki works on the entry just
    // opened.
    k->OpenOn(CurrentFormMake());
    if (start) k->StartKaiseki();
    return true;
}

bool TDesignerPort::ShowHTTP(std::string&) {
    TFormHTTP* h = FetchWindow();
    h->show();
    h->raise();
    return true;
}

bool TDesignerPort::DevDump(int which) {
    TFormMake* w = CurrentFormMake();
    if (!w) return false;
    TDesignLayout& layout = w->LayoutTab()->Layout();
    switch (which) {
        case 0:
            LogLines(DumpFrameCells(w->Slot(), layout, w->Doc().Model()));
            break;
        case 1:
            LogLines(DumpPositions(w->Doc().Model(), layout.ArPos()));
            break;
        case 2:
            LogLines(DumpControls(layout.Result(), true));
            // Returns at once, so unlike the two dumps above this one does not call ShowLog.
            return true;
        default:
            return false;
    }
    ShowLog(false);
    return true;
}

// ---- The frame's quick-edit calls -------------------------------------------------

bool TDesignerPort::SetGamenFromEntry(std::string& message) { return EnsureFormEntry()->SetGamenFromEntry(message); }

bool TDesignerPort::GenerateByLayout(const std::string& file, std::string& message) {
    return EnsureFormEntry()->GenerateByLayout(file, message);
}

bool TDesignerPort::QuickEditImport(const TQuickEditImport& in, std::vector<std::string>& labels,
                                    std::string& /*message*/) {
    EnsureFormEntry()->WizardImport(in.database, in.user, in.entry, labels);
    return true;
}

bool TDesignerPort::RaiseQuickEdit(std::string& /*message*/) {
    TFormEntry* d = EnsureFormEntry();
    d->show();
    d->raise();
    return true;
}

bool TDesignerPort::QuickEditDB(const TQuickEditDB& db, std::string& message) {
    // The database is set before the dialog is raised, so it appears with the new values.
    EnsureFormEntry()->SetDatabase(db);
    return RaiseQuickEdit(message);
}

bool TDesignerPort::SetGamenKoumoku(std::string& message) {
    const bool ok = EnsureFormEntry()->SetGamenKoumoku();
    // The message is cleared on success, so a text left from an earlier call does not remain.
    message = ok ? std::string() : "画像項目がありません";
    return ok;
}

// The flag is kept in the quick-edit dialog's model, so the dialog is obtained here even though it
// is not shown.
void TDesignerPort::SetMemberRebuild(bool rebuild) { EnsureFormEntry()->Model().memberRebuild = rebuild; }

bool TDesignerPort::KanniEntryHozon(std::string& message) { return EnsureFormEntry()->SaveClick(message); }

bool TDesignerPort::ShowQuickEdit(const std::string& user, const std::string& entry, std::string& message,
                                  TEntryWindow* window) {
    TFormEntry* d = EnsureFormEntry();
    d->SetUserEntry(user, entry);
    // Reads the entry after user and entry are set, and shows the dialog only if that works. A
    // given window of another class is passed on as null, not replaced by the current one.
    if (!d->SetGamenFromEntry(message, window ? dynamic_cast<TFormMake*>(window) : CurrentFormMake())) return false;
    d->show();
    d->raise();
    return true;
}
